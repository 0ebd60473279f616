/*
 * Holds the last barcode error, words it and shows it in the manner the mode asks for. The Execute
 * overloads store a code with its parameters and throw the finished text. The stored fields stay
 * behind, so that HandleException, called after the catch, can word the error again and then draw,
 * stay silent or raise. BarcodeErrorText does the wording from a table of templates and depends on
 * no holder. Each overload writes just its own fields, so Init must run before a new attempt, or
 * values of an earlier error show through.
 */
#include "psBarcodeError.h"

#include "FontSubstitution.h"
#include "Numbers.h"
#include "psBarcodeOwner.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");

std::vector<TpsBarcodeErrorInfo> BuildTable()
{
    // The place in this list is the numeric value of the code, so texts must move together with
    // the enum. Those of erNotSupported, er2DOutOfSymbolSpace and erItalianPharmaBad come from the
    // switch below.
    const char *const msgs[psErrorCodeCount] = {
        "O.K",
        nullptr,
        "Char(s) at(from) position %d must be (equal or in range) %s",
        "Unspecified error, no code generated",
        "Unvailable char for this barcode symbology (%d.char - %s)",
        "Rectangle for painting is very small.",
        "Rectangle for secure painting is very small.",
        "Invalid length of barcode, must be in [%s].",
        "Invalid length of barcode, must be between %d and %d.",
        "ITF14 - first char must be 0.",
        "%d. char must be space.",
        "2of5 Interleaved/ITF - count of digits must be even.",
        "Empty code.",
        "Bad barcode prefix, must  be %s",
        "Bad barcode sufix , must  be %s",
        "Mode Code16K must be -1 for automatic mode selection or between 0..6",
        "Bad columns count, you have %d, must be 0 or in %s .",
        "Bad rows count, you have %d, must be 0 or in %s .",
        nullptr,
        "Error in CPC/Postbar code %s at %d position.",
        "Barcode value must be between %d and %d",
        nullptr,
        "Barcode symbology is accept only digits.",
        "Chars from position %d to %d must be digits.",
        "Empty barcode.",
        "Max.codeword capacity ( %d codewords) overcome.",
        "Error in GS1 syntax",
        "GS1 Application identifier must be integer",
        "GS1 unknown Application identifier",
        "Value length must be between %d and %d",
        "Value must be integer"};
    std::vector<TpsBarcodeErrorInfo> t;
    for (int i = 0; i < psErrorCodeCount; ++i) {
        QString m;
        switch (i) {
        case erNotSupported:
            m = QStringLiteral("Sorry, this feature (%s) not supported now.") + kCRLF +
                QStringLiteral("This barcode engine is part of the program; please ask the program's support for details.") +
                kCRLF + QStringLiteral("Thanks.");
            break;
        case er2DOutOfSymbolSpace:
            m = QStringLiteral("Symbol data capacity is smaller than you need.") + kCR +
                QStringLiteral("Need/Have codewords : (%s).");
            break;
        case erItalianPharmaBad:
            m = QStringLiteral("Italian Pharmacode value bad.") + kCR + QStringLiteral("Must be in format ANNNNNNNN .");
            break;
        default:
            m = QString::fromLatin1(msgs[i]);
        }
        t.push_back({static_cast<TpsBarcodeErrorCode>(i), m, 0, QString()});
    }
    return t;
}

// Fills %d and %s placeholders in order.
QString FillTemplate(const QString &templ, const QStringList &args)
{
    QString out;
    int next = 0;
    for (int i = 0; i < templ.size(); ++i) {
        // Arguments arrive as finished text, so %d and %s are treated alike: "%d. char must be
        // space." with 4 gives "4. char must be space." A placeholder without an argument stays as
        // written. Inserted text is not scanned again, so a percent sign in a barcode is copied as
        // it is.
        if (templ[i] == QLatin1Char('%') && i + 1 < templ.size() &&
            (templ[i + 1] == QLatin1Char('d') || templ[i + 1] == QLatin1Char('s')) && next < args.size()) {
            out += args[next++];
            ++i;
        } else {
            out += templ[i];
        }
    }
    return out;
}

} // namespace

const TpsBarcodeErrorInfo &BarcodeErrorInfo(TpsBarcodeErrorCode code)
{
    static const std::vector<TpsBarcodeErrorInfo> table = BuildTable();
    const int i = static_cast<int>(code);
    // A code outside the table is answered with entry 0, "O.K". The table is built on the first
    // call and lives until the program ends, so the reference may be kept.
    return table[static_cast<size_t>(i >= 0 && i < psErrorCodeCount ? i : 0)];
}

TpsBarcodeError::TpsBarcodeError(TpsBarcodeOwner *owner) : FBarcode(owner)
{
    // Set directly, as SetMode would call DoUpdate on an owner whose FUpdateLock, declared after
    // its error holder, is not initialised yet.
    FMode = emDrawErrorString;
    Init();
}

void TpsBarcodeError::Init()
{
    FCode = erOK;
    FIdx = -1;
    FPar1 = 1;
    FPar2 = 1;
    FErrorChar.clear();
    FHelpIndex = 0;
}

void TpsBarcodeError::SetMode(TpsBarcodeErrorMode mode)
{
    FMode = mode;
    if (FBarcode)
        FBarcode->DoUpdate();
}

// The other overloads all end here, so none of them returns.
void TpsBarcodeError::Execute() { throw psBarcodeException(ExceptionString()); }

void TpsBarcodeError::ExecuteStr(TpsBarcodeErrorCode code, const QString &text, int helpIndex)
{
    FCode = code;
    FErrorChar = text;
    FHelpIndex = helpIndex;
    Execute();
}

void TpsBarcodeError::Execute(TpsBarcodeErrorCode code, int index, const QString &text, int helpIndex)
{
    FCode = code;
    FIdx = index;
    FErrorChar = text;
    FHelpIndex = helpIndex;
    Execute();
}

// Fills the range pair and leaves position and text alone: 3 and 20 turn "between %d and %d" into
// "between 3 and 20".
void TpsBarcodeError::Execute(TpsBarcodeErrorCode code, int p1, int p2)
{
    FCode = code;
    FPar1 = p1;
    FPar2 = p2;
    Execute();
}

void TpsBarcodeError::Execute(const TpsErrRecord &record)
{
    FCode = record.Err;
    FIdx = record.Position;
    // A record names either one character or a longer text (a size, an AI).
    FErrorChar = !record.Char.isNull() ? QString(record.Char) : record.StrPar;
    FPar1 = record.Par1;
    FPar2 = record.Par2;
    Execute();
}

QString BarcodeErrorText(const TpsErrRecord &record, const QString &symbologyName)
{
    const QString templ = BarcodeErrorInfo(record.Err).msg;
    const QString idx = QString::number(record.Position);
    const QString p1 = QString::number(record.Par1), p2 = QString::number(record.Par2);
    const QString text = !record.Char.isNull() ? QString(record.Char) : record.StrPar;
    // Each case lists the arguments in the order of the placeholders in its template, which is why
    // erCPCBadCode puts the text before the position. A new template with placeholders needs a
    // case here, or default shows them unfilled.
    switch (record.Err) {
    case erNotSupported:
        return FillTemplate(templ, {text.isEmpty() ? symbologyName : text});
    case erMustBe: case erCharOutOfSet: case er2DBadColCount: case er2DBadRowCount:
        return FillTemplate(templ, {idx, text});
    case erBarcodeLengthInvalid: case erBadPrefix: case erBadSuffix: case er2DOutOfSymbolSpace:
        return FillTemplate(templ, {text});
    case erBarcodeLengthRange: case erBarcodeValueOutOfRange: case erNumericRange: case erGS1_BadValueLength:
        return FillTemplate(templ, {p1, p2});
    case erCharMustBeSpace: case erOutOfMaxCapacity:
        return FillTemplate(templ, {idx});
    case erCPCBadCode:
        return FillTemplate(templ, {text, idx});
    default:
        return templ;
    }
}

QString TpsBarcodeError::ExceptionString() const
{
    TpsErrRecord record;
    record.Err = FCode;
    record.Position = FIdx;
    // Char is not set here, because Execute has already folded a single character into FErrorChar.
    record.StrPar = FErrorChar;
    record.Par1 = FPar1;
    record.Par2 = FPar2;
    QString name;
    if (FCode == erNotSupported && FErrorChar.isEmpty() && FBarcode) {
        TpsBarCodeInfo info;
        pskit::SymbologyInfo(FBarcode->BarcodeSymbology(), FBarcode->BarCode(), info);
        name = info.Name;
    }
    return BarcodeErrorText(record, name);
}

QString TpsBarcodeError::ExceptionStringFull() const
{
    TpsBarCodeInfo info;
    if (FBarcode)
        pskit::SymbologyInfo(FBarcode->BarcodeSymbology(), FBarcode->BarCode(), info);
    return info.Name + QStringLiteral("( ") + pskit::SymbologyEnumName(info.SelectedSymbology) +
           QStringLiteral(" ) : ") + kCRLF + kCRLF + ExceptionString();
}

void TpsBarcodeError::HandleException(QPainter &painter, const QRect &r, const QString &caughtMessage)
{
    const bool empty = FBarcode ? FBarcode->BarCode().isEmpty() : true;
    // A missing owner counts as empty text. Returning here leaves the area with whatever was
    // painted before the failure, such as the background.
    if ((empty && FMode == emHideIfEmpty) || FMode == emHideOnError)
        return;
    // An encoder that raised with its own message left this holder at erOK.
    const QString message = (FCode == erOK && !caughtMessage.isEmpty()) ? caughtMessage : ExceptionString();
    switch (FMode) {
    case emStandardRaise:
        // Leaves through PaintBarCode to its caller, with the symbology named in front of a
        // message worded here and the help index attached.
        throw psException(FCode == erOK && !caughtMessage.isEmpty() ? caughtMessage : ExceptionStringFull(), FHelpIndex);
    case emDrawErrorString:
        DrawErrorGraphic(painter, r, gsBorder | gsMSG, message);
        break;
    case emPaintRedCross:
        DrawErrorGraphic(painter, r, gsBorder | gsCross, message);
        break;
    case emPaintRedBrush:
        DrawErrorGraphic(painter, r, gsBorder | gsBrush, message);
        break;
    case emExtendedRaise:
        throw psAbort();
    default:
        break;
    }
}

void TpsBarcodeError::DrawErrorGraphic(QPainter &painter, const QRect &qr, TpsGrShapes shapes, const QString &message)
{
    const pskit::psRect r = pskit::psRect::FromQRect(qr);
    const QPoint c = pskit::RectCenter(r);
    const int w = pskit::RectWidth(r), h = pskit::RectHeight(r);
    const double angle = FBarcode ? FBarcode->Angle() : 0;
    painter.save();
    const QColor red = TColorToQColor(clRed);
    const QColor green = TColorToQColor(0xC0DCC0);
    if (shapes & gsBorder) {
        painter.fillRect(qr, green);
        painter.setPen(QPen(red, 1));
        painter.setBrush(Qt::NoBrush);
        // A one pixel pen draws a rectangle one pixel wider and higher than its size, so 1 is
        // taken off to keep the border inside r.
        painter.drawRect(QRect(r.Left, r.Top, w - 1, h - 1));
    }
    if (shapes & gsCross) {
        painter.setPen(QPen(red, 1));
        painter.drawLine(r.Left, r.Top, r.Right, r.Bottom);
        painter.drawLine(r.Left, r.Bottom, r.Right, r.Top);
    }
    if (shapes & gsBrush) {
        painter.fillRect(qr, QBrush(red, Qt::DiagCrossPattern));
        painter.setPen(QPen(red, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(r.Left, r.Top, w - 1, h - 1));
    }
    if ((shapes & gsMSG) && !message.isEmpty()) {
        QFont font = painter.font();
        font.setFamily(SubstitutedFamily(font.family()));
        // The size follows the height of the area: 300 gives 20, while 5 rounds to 0 and is raised
        // to 1, since Qt refuses a point size of 0.
        int size = static_cast<int>(Round(static_cast<long double>(h) / 15.0L));
        if (size < 1)
            size = 1;
        font.setPointSize(size);
        font.setBold(false);
        font.setUnderline(false);
        painter.setFont(font);
        painter.setPen(shapes & gsBrush ? TColorToQColor(clYellow) : red);
        const int L = MulDiv(QFontMetrics(font).height(), 11, 10);
        // Starts one and a half lines above the centre. With L = 20 the heading is at c.y() - 30,
        // and after it and a blank line the message begins at c.y() + 10.
        int y = c.y() - L * 30 / 20;
        auto line = [&](const QString &text, bool bold) {
            QFont f = font;
            f.setBold(bold);
            f.setUnderline(bold);
            painter.setFont(f);
            int tw = QFontMetrics(f).horizontalAdvance(text);
            // Message lines too wide for the area are scaled down: at size 20, a line of 400 in a
            // width of 200 gets size 10. The width is measured again because the centring below
            // uses it. The heading keeps its size.
            if (!bold && tw >= w && tw > 0) {
                f.setPointSize(std::max(1, MulDiv(f.pointSize(), w, tw)));
                painter.setFont(f);
                tw = QFontMetrics(f).horizontalAdvance(text);
            }
            pskit::RotatedTextOut(painter, c.x() - tw / 2, y, text, angle, c);
        };
        line(QStringLiteral("ERROR :"), true);
        y += L;
        y += L;
        // CRLF must be folded first; replacing the lone line feeds before it would make two breaks
        // of one and print an empty line.
        const QStringList parts = QString(message).replace(kCRLF, kCR).replace(QLatin1Char('\n'), QLatin1Char('\r')).split(kCR);
        for (const QString &p : parts) {
            line(p, false);
            y += L;
        }
    }
    painter.restore();
}
