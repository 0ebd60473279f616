/*
 * Turns the stored settings and text of a 2D symbol into painted pixels. Setters store a changed
 * value and call DoUpdate, which tells the listeners unless the update lock is held. Encoding is
 * repeated on each paint: PaintBarCode resets the error holder, PaintGuarded checks and lays out,
 * EncodeBarCode picks the branch and EncodeMatrix fills FPixels. Errors travel as
 * psBarcodeException, which PaintBarCode catches and passes to the holder to draw or raise.
 * MinWidth has no such catch, so its callers must expect the exception.
 */
#include "psBarcode.h"

#include "FontSubstitution.h"
#include "psDataMatrix.h"
#include "psQRCode.h"

#include <QPainter>

// ---------------------------------------------------------------- engine

TpsBarcodeComponent::TpsBarcodeComponent()
    : FCaptionUpper(std::make_unique<TpsBarcodeCaption>(this, cpUpper)),
      FCaptionBottom(std::make_unique<TpsBarcodeCaption>(this, cpBottom)),
      FCaptionHuman(std::make_unique<TpsBarcodeCaption>(this, cpHuman)),
      FHorzLines(std::make_unique<TpsHorzLines>([this] { DoUpdate(); })),
      FQuietZone(std::make_unique<TpsQuietZone>(this)), FParams(std::make_unique<TpsParams>(this)),
      FPixels(std::make_unique<TpsMatrix>()), FErrorInfo(std::make_unique<TpsBarcodeError>(this)),
      FFont(SubstitutedFamily(QStringLiteral("Arial")), 16)
{
    KeepPlatformHinting(FFont);
    FBarCode = QStringLiteral("9771210107001");
}

TpsBarcodeComponent::TpsBarcodeComponent(TNotifyEvent updateCallback) : TpsBarcodeComponent()
{
    FOnUpdateBarcodeParent = std::move(updateCallback);
}

TpsBarcodeComponent::~TpsBarcodeComponent()
{
    // The companions must not call back into a half-destroyed engine.
    FOnUpdateBarcodeParent = nullptr;
    OnUpdate = nullptr;
    // Never lowered again, so DoUpdate returns at its first test while the members are destroyed
    // after this body.
    ++FUpdateLock;
}

QString TpsBarcodeComponent::About() const
{
    return QStringLiteral("Plakato 8 2D barcode engine: QR Code, Micro QR Code and Data Matrix ECC 200.");
}

// The lock is a counter, so blocks may nest. A change made while it is held is not remembered:
// whoever lowers it must call DoUpdate afterwards, as Assign does.
void TpsBarcodeComponent::DoUpdate()
{
    if (FUpdateLock > 0)
        return;
    if (OnUpdate)
        OnUpdate();
    if (FOnUpdateBarcodeParent)
        FOnUpdateBarcodeParent();
}

void TpsBarcodeComponent::SetBarCode(const QString &value)
{
    if (value == FBarCode)
        return;
    FBarCode = value;
    // The text is stored before the caption and the listeners run, so they read the new value.
    // FUpdateLock does not hold back OnChangeBarCode.
    BarcodeComplete();
    FCaptionUpper->UpdateCaption();
    DoUpdate();
    if (OnChangeBarCode)
        OnChangeBarCode();
}

void TpsBarcodeComponent::SetBarcodeSymbology(TpsBarcodeSymbology value)
{
    if (value == bcCodablockF || value == bcCode16K || value == FBarcodeSymbology)
        return;
    FBarcodeSymbology = value;
    // Without the option the new symbology's InitValue replaces the text, so a caller with a text
    // of its own must set the symbology first and the text second.
    if (!(FOptions & boNoUpdateAfterSymbologyChange)) {
        TpsBarCodeInfo info;
        pskit::SymbologyInfo(value, FBarCode, info);
        SetBarCode(info.InitValue);
    }
    if (OnChangeTypCode)
        OnChangeTypCode();
    DoUpdate();
}

void TpsBarcodeComponent::SetLinesColor(TColor value)
{
    if (value == FLinesColor)
        return;
    FLinesColor = value;
    DoUpdate();
}

void TpsBarcodeComponent::SetBackgroundColor(TColor value)
{
    if (value == FBackgroundColor)
        return;
    FBackgroundColor = value;
    DoUpdate();
}

void TpsBarcodeComponent::SetAngle(int value)
{
    if (value == FAngle)
        return;
    // Cuts towards zero to a quarter turn and drops full turns: 135 and 450 give 90, -100 gives
    // -90. SymbolRectFor folds the negative ones itself.
    FAngle = (value / 90) * 90 % 360;
    DoUpdate();
}

void TpsBarcodeComponent::SetOptions(TpsBarcodeOptions value)
{
    if (value == FOptions)
        return;
    FOptions = value;
    DoUpdate();
}

void TpsBarcodeComponent::SetFont(const QFont &value)
{
    QFont font = value;
    KeepPlatformHinting(font);
    if (font == FFont)
        return;
    FFont = font;
    DoUpdate();
}

TpsBarCodeInfo TpsBarcodeComponent::GetBarcodeInfo() const
{
    TpsBarCodeInfo info;
    pskit::SymbologyInfo(FBarcodeSymbology, FBarCode, info);
    return info;
}

QString TpsBarcodeComponent::GetSetOfChars() const
{
    // The 2D symbologies take every character; spare the table look-up.
    if (FBarcodeSymbology == bcQRCode || FBarcodeSymbology == bcDataMatrix)
        return QString();
    return GetBarcodeInfo().Chars;
}

QString TpsBarcodeComponent::SolveGS1()
{
    TpsErrRecord err;
    err.Err = erOK;
    const QString r = FParams->GS1().SolveGS1(FBarCode, err);
    if (err.Err != erOK)
        BarcodeRaise(err);
    return r;
}

// Returns true or throws, since Execute does not come back. Positions count from 1: with digits as
// the allowed set, "12A" fails at i = 2 and is reported as position 3 with the text A.
bool TpsBarcodeComponent::CheckBarCode(const QString &s)
{
    if (s.isEmpty())
        FErrorInfo->Execute(erEmptyCode, -1, QString());
    const QString chars = GetSetOfChars();
    if (!chars.isEmpty())
        for (int i = 0; i < s.size(); ++i)
            if (!chars.contains(s[i]))
                FErrorInfo->Execute(erCharOutOfSet, i + 1, QString(s[i]));
    return true;
}

void TpsBarcodeComponent::EncodeMatrix()
{
    // The one adapter between the engine and the encoders: the settings go
    // in as values, the symbol and what it used come back, and an encoder's
    // error record goes to the error holder.
    const std::string bytes = pskit::TextToUtf8Bytes(SolveGS1());
    try {
        if (FBarcodeSymbology == bcQRCode) {
            const TpsQRParams &q = FParams->QRCode();
            TpsQRSettings settings;
            settings.Version = q.Version();
            settings.Mode = q.Mode();
            settings.EccLevel = q.EccLevel();
            settings.Mask = q.Mask();
            settings.MicroQR = q.MicroQR();
            settings.FNC1 = FParams->GS1().FNC1Type();
            settings.ECI = FParams->ECI();
            settings.SegmentCount = FParams->SegmentCount();
            settings.SegmentIndex = FParams->SegmentIndex();
            settings.Checksum = q.Checksum();
            TpsQRSymbol symbol = EncodeQR(bytes, settings);
            FParams->QRCode().SetUsed(symbol.Version, symbol.EccLevel, symbol.MicroQR, symbol.Mode);
            FParams->QRCode().SetUsedMask(symbol.Mask);
            *FPixels = std::move(symbol.Matrix);
        } else {
            TpsDataMatrixSettings settings;
            settings.Encoding = FParams->DataMatrix().Encoding();
            settings.Version = FParams->DataMatrix().Version();
            settings.ECI = FParams->ECI();
            settings.SegmentCount = FParams->SegmentCount();
            settings.SegmentIndex = FParams->SegmentIndex();
            settings.FileID = FParams->QRCode().FileName();
            settings.FNC1 = FParams->GS1().FNC1Type();
            *FPixels = std::move(EncodeDataMatrix(bytes, settings).Matrix);
        }
    } catch (const psBarcodeException &e) {
        // A record at erOK means the encoder threw a message of its own, which passes on untouched
        // for PaintBarCode to keep. Otherwise the holder takes over the record and raises again
        // with the text built from it.
        if (e.Record.Err == erOK)
            throw;
        FErrorInfo->Execute(e.Record);
    }
}

// The returned string is empty on every path; the outcome is in FBars and FPixels. FBars is
// emptied first and gets its row last, so an empty list means that no encoder took the symbology
// or something threw.
QString TpsBarcodeComponent::EncodeBarCode(const QString &s)
{
    FBars.clear();
    if (!CheckBarCode(s))
        return QString();
    switch (FBarcodeSymbology) {
    case bcDataMatrix:
    case bcQRCode:
        // A failed encoding must never leave the previous symbol to be painted.
        FPixels->InitializeWH(0, 0);
        if (!FBarCode.isEmpty())
            EncodeMatrix();
        break;
    case bcNone:
        break;
    default:
        // No encoder of this program serves the other symbologies.
        return QString();
    }
    FBars.append(QString());
    return QString();
}

int TpsBarcodeComponent::MinWidth()
{
    EncodeBarCode(FBarCode);
    if (FBars.isEmpty())
        return 100;
    return FBars.first().size();
}

QRect SymbolRectFor(const QRect &r, int angle)
{
    const pskit::psRect pr = pskit::psRect::FromQRect(r);
    const QPoint c = pskit::RectCenter(pr);
    const int w = pskit::RectWidth(pr), h = pskit::RectHeight(pr);
    const int a = ((angle % 360) + 360) % 360;
    const bool quarter = a == 90 || a == 270;
    const int W = quarter ? h : w, H = quarter ? w : h;
    // A rectangle of 100 by 40 with centre (50, 20) at 90 degrees gives W = 40 and H = 100, from
    // (30, -30) to (69, 69). The -1 is needed because QRect includes its bottom right corner.
    // Halving drops a remainder, so a width of 41 becomes 40.
    return QRect(QPoint(c.x() - W / 2, c.y() - H / 2), QPoint(c.x() + W / 2 - 1, c.y() + H / 2 - 1));
}

void TpsBarcodeComponent::PaintGuarded(QPainter &painter, const QRect &r)
{
    if (FBarCode.isEmpty())
        FErrorInfo->Execute(erEmptyCode, -1, QString());
    if (!GetBarcodeInfo().Supported)
        FErrorInfo->Execute(erNotSupported, -1, QString());
    const pskit::psRect pr = pskit::psRect::FromQRect(r);
    const QPoint center = pskit::RectCenter(pr);
    if (!(FOptions & boTransparent)) {
        painter.setBrush(TColorToQColor((FOptions & boReflectanceReversal) ? FLinesColor : FBackgroundColor));
        pskit::RotatedRect(painter, pr, center, true, FAngle);
    }
    QRect symbol = SymbolRectFor(r, FAngle);
    EncodeBarCode(FBarCode);
    if (FBars.isEmpty())
        FErrorInfo->Execute(erErrorInBarCode, -1, QString());
    // Each leading space moves the left edge in by one pixel and narrows the width passed on
    // below. The row of a matrix symbol is empty, so nothing moves.
    for (QChar ch : FBars.first()) {
        if (ch != QLatin1Char(' '))
            break;
        symbol.setLeft(symbol.left() + 1);
    }
    FCaptionUpper->PaintCaption(painter, symbol, symbol.width(), center);
    FCaptionBottom->PaintCaption(painter, symbol, symbol.width(), center);
    FQuietZone->Paint(painter, symbol);
    // EncodeBarCode resets FPixels for these two symbologies only; under another one it may still
    // hold an earlier symbol.
    if (FBarcodeSymbology == bcQRCode || FBarcodeSymbology == bcDataMatrix)
        FPixels->Paint(painter, symbol, center, this);
}

void TpsBarcodeComponent::PaintBarCode(QPainter &painter, const QRect &r)
{
    // HandleException recognises an encoder's own message by FCode being erOK, so a code left from
    // the last paint would hide it.
    FErrorInfo->Init();
    // The painter comes back as the caller left it on every way out, a raise
    // by the error holder included.
    struct SavedPainter {
        QPainter &p;
        explicit SavedPainter(QPainter &painter) : p(painter)
        {
            p.save();
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        ~SavedPainter() { p.restore(); }
    };
    // Kept so that the error graphic is drawn after the first guard has restored the painter, free
    // of the brushes and fonts of the failed attempt.
    QString caught;
    try {
        SavedPainter saved(painter);
        painter.setFont(FFont);
        PaintGuarded(painter, r);
        return;
    } catch (const psBarcodeException &e) {
        caught = e.Message;
    }
    // A second guard is needed because HandleException itself throws in the raising modes.
    SavedPainter saved(painter);
    painter.setFont(FFont);
    FErrorInfo->HandleException(painter, r, caught);
}

void TpsBarcodeComponent::Assign(const TpsBarcodeComponent &source)
{
    // The lock folds whatever the companions report into the one DoUpdate at the end. Fields are
    // written directly, so a new symbology does not replace the text, and OnChangeBarCode and
    // OnChangeTypCode stay silent. Bars and pixels are not copied; the next paint encodes anew.
    ++FUpdateLock;
    FBackgroundColor = source.FBackgroundColor;
    FOptions = source.FOptions;
    FBarcodeSymbology = source.FBarcodeSymbology;
    FLinesColor = source.FLinesColor;
    FBarCode = source.FBarCode;
    FAngle = source.FAngle;
    FFont = source.FFont;
    FCaptionUpper->Assign(*source.FCaptionUpper);
    FCaptionBottom->Assign(*source.FCaptionBottom);
    FCaptionHuman->Assign(*source.FCaptionHuman);
    FErrorInfo->Assign(*source.FErrorInfo);
    FHorzLines->Assign(*source.FHorzLines);
    FQuietZone->Assign(*source.FQuietZone);
    FParams->Assign(*source.FParams);
    --FUpdateLock;
    DoUpdate();
}

// Like Assign, but the error holder and HorzLines keep their own settings. A null source changes
// nothing and notifies nobody.
void TpsBarcodeComponent::AssignOnlyBarcode(const TpsBarcodeComponent *source)
{
    if (!source)
        return;
    ++FUpdateLock;
    FBackgroundColor = source->FBackgroundColor;
    FOptions = source->FOptions;
    FBarcodeSymbology = source->FBarcodeSymbology;
    FLinesColor = source->FLinesColor;
    FBarCode = source->FBarCode;
    FAngle = source->FAngle;
    FFont = source->FFont;
    FCaptionUpper->Assign(*source->FCaptionUpper);
    FCaptionBottom->Assign(*source->FCaptionBottom);
    FCaptionHuman->Assign(*source->FCaptionHuman);
    FQuietZone->Assign(*source->FQuietZone);
    FParams->Assign(*source->FParams);
    --FUpdateLock;
    DoUpdate();
}

