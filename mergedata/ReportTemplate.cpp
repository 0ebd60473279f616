/*
 * Turns report settings and columns into a text template in code page 949 and back. Saving leaves
 * out the fields the format cannot hold, builds all the bytes in memory and writes them to a part
 * file that then takes the real name. Loading reads key=value lines through two tables of
 * functions that store straight into a page record and a column record; the first FieldName line
 * ends the page's part, and each further one starts the next column. A bad number ends the
 * reading, but what was read before it is kept.
 */
#include "ReportTemplate.h"

#include "CodePage949.h"
#include "NamedFileRead.h"
#include "PartFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

// Gives the fewest digits that read back as the same double, so 0.1 is written as 0.1. The decimal
// sign is a point in every locale, as ReadLength expects.
QString Length(long double v)
{
    return QString::number(static_cast<double>(v), 'g', QLocale::FloatingPointShortest);
}

bool IsLineBreak(QChar ch)
{
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar(0x2028) || ch == QChar(0x2029);
}

bool HasLineBreak(const QString &text)
{
    return std::any_of(text.begin(), text.end(), IsLineBreak);
}

// A value written as one line: a line break of its own would start a line
// that reads as another key.
QString OneLine(QString text)
{
    for (QChar &ch : text)
        if (IsLineBreak(ch))
            ch = QLatin1Char(' ');
    return text;
}

// Encodes the text just to learn whether it can be done; the bytes are thrown away.
bool FitsCodePage(const QString &text)
{
    Cp949Result r;
    EncodeCp949(text, &r);
    return r.ok;
}

// Whether the file gives the text back as it is: one line, every character
// in the code page, and no blanks at the ends, which reading trims.
bool TemplateHolds(const QString &text)
{
    return !HasLineBreak(text) && FitsCodePage(text) && text == text.trimmed();
}

QString Flag(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// The prefix tells the page's three fonts apart; a column's own font is written without one. The
// names have to match those FontKeys registers, apart from case.
void PutFont(QStringList &lines, const QString &prefix, const TXQReportFont &f)
{
    lines << prefix + QStringLiteral("FontName=") + f.Name << prefix + QStringLiteral("FontSize=") + QString::number(f.Size)
          << prefix + QStringLiteral("FontColor=") + QString::number(f.Color)
          << prefix + QStringLiteral("FontStyle=") + QString::number(f.Style & 15);
}

// Carries a message ready to show from the reading functions, through the key table's call, to the
// one catch in ParseReportTemplate.
class BadNumber {
public:
    QString Text;
};

long double ReadLength(const QString &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw BadNumber{QStringLiteral("'%1'은(는) 올바른 숫자가 아닙니다.").arg(v)};
    // A file from elsewhere holds lengths the page's boxes would never take:
    // a column far narrower than a letter breaks every letter into a row of
    // its own, one far wider than the paper, or a margin past it, leaves the
    // page nothing to print on.
    if (!(d >= kReportLengthMin && d <= kReportLengthMax))
        throw BadNumber{
            QStringLiteral("'%1'은(는) %2에서 %3 사이의 길이가 아닙니다.").arg(v).arg(kReportLengthMin).arg(kReportLengthMax)};
    return d;
}

// Text such as "1.5" or a number too large for an int is refused, not rounded or cut.
int ReadInt(const QString &v)
{
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!ok)
        throw BadNumber{QStringLiteral("'%1'은(는) 올바른 정수가 아닙니다.").arg(v)};
    return i;
}

// Sizes as the font dialog takes them.
int ReadFontSize(const QString &v)
{
    const int size = ReadInt(v);
    if (size < kReportFontSizeMin || size > kReportFontSizeMax)
        throw BadNumber{QStringLiteral("'%1'은(는) %2에서 %3 사이의 글꼴 크기가 아닙니다.")
                            .arg(v)
                            .arg(kReportFontSizeMin)
                            .arg(kReportFontSizeMax)};
    return size;
}

// Values outside what the program knows are passed over.
void ReadAlignment(const QString &v, int &target)
{
    // Text that is no integer still throws; only a number out of range leaves target as it was.
    const int a = ReadInt(v);
    if (a >= kReportLeft && a <= kReportCentre)
        target = a;
}

// Keys of one record (the page or a column) and what each does.
using TKeyTable = QHash<QString, std::function<void(const QString &)>>;

// The functions keep references to f and styleSeen, so both must outlive the table. Keys are
// registered in capitals because the parser raises each key before looking it up.
void FontKeys(TKeyTable &t, const QString &prefix, TXQReportFont &f, bool &styleSeen)
{
    t.insert(prefix + QStringLiteral("FONTNAME"), [&f](const QString &v) { f.Name = v; });
    t.insert(prefix + QStringLiteral("FONTSIZE"), [&f](const QString &v) { f.Size = ReadFontSize(v); });
    t.insert(prefix + QStringLiteral("FONTCOLOR"), [&f](const QString &v) { f.Color = ReadInt(v); });
    t.insert(prefix + QStringLiteral("FONTSTYLE"), [&f, &styleSeen](const QString &v) {
        // Bits add up over repeated lines.
        f.Style = (styleSeen ? f.Style : 0) | (ReadInt(v) & 15);
        // The first line of a record replaces the default style and later ones add to it:
        // FontStyle=2 and then FontStyle=4 give 6.
        styleSeen = true;
    });
}

} // namespace

void SetDefaultPreviewInfo(TXQPreviewInfo &info)
{
    info = TXQPreviewInfo();
    // Copied once: a Title line read later changes the title but not this caption.
    info.HeaderCaption = info.Title;
}

TXQColumnInfo DefaultColumnInfo(const QString &fieldName)
{
    TXQColumnInfo c;
    c.FieldName = fieldName;
    // Stands as the title until a ColumnHeaderName line replaces it.
    c.ColumnHeaderName = fieldName;
    return c;
}

// Lists a field once at most: one whose name cannot be written is dropped whole, so its title is
// not looked at. Blanks at the ends of a title are not counted as a change.
TTemplateLosses ReportTemplateLosses(const TReportColumns &columns)
{
    TTemplateLosses losses;
    for (const TXQColumnInfo &c : columns) {
        if (!TemplateHolds(c.FieldName))
            losses.droppedFields << c.FieldName;
        else if (HasLineBreak(c.ColumnHeaderName) || !FitsCodePage(c.ColumnHeaderName))
            losses.changedTitles << c.FieldName;
    }
    return losses;
}

QString ReportTemplateLossText(const TTemplateLosses &losses)
{
    const auto names = [](const QStringList &fields) {
        QStringList quoted;
        // A dropped name may hold the very line break that kept it out, so it is flattened for the
        // message.
        for (const QString &f : fields)
            quoted << QStringLiteral("'") + OneLine(f) + QStringLiteral("'");
        return quoted.join(QStringLiteral(", "));
    };
    QStringList lines;
    if (!losses.droppedFields.isEmpty())
        lines << names(losses.droppedFields)
                     + QStringLiteral(" 필드는 이름에 줄바꿈이나 서식 파일에 쓸 수 없는 문자가 있어 서식 파일에 넣지 못했습니다.");
    if (!losses.changedTitles.isEmpty())
        lines << names(losses.changedTitles)
                     + QStringLiteral(" 필드의 제목은 서식 파일에 그대로 쓸 수 없어 바뀐 채로 저장되었습니다.");
    // No losses give empty text, so the caller can test the result for something to show.
    return lines.join(QLatin1Char('\r'));
}

// Page settings have to come before the columns, because the reader takes no page key after the
// first FieldName.
QByteArray ReportTemplateBytes(const TXQPreviewInfo &info, const TReportColumns &columns)
{
    QStringList lines{QStringLiteral("# Lumitra Plakato 7 Report Template File"), QString()};
    // Sizes past Letter have no entry in the name table. Their line is left out, and reading then
    // keeps the default paper.
    if (info.PaperSize <= Letter)
        lines << QStringLiteral("PaperSize=") + QString::fromLatin1(kReportPaperNames[info.PaperSize]);
    lines << QStringLiteral("Orientation=") + QString::number(info.Orientation == XQPLandscape ? 1 : 0)
          << QStringLiteral("Title=") + info.Title << QStringLiteral("RowHeight=") + Length(info.RowHeight)
          << QStringLiteral("LeftMargin=") + Length(info.LeftMargin) << QStringLiteral("TopMargin=") + Length(info.TopMargin)
          << QStringLiteral("RightMargin=") + Length(info.RightMargin)
          << QStringLiteral("BottomMargin=") + Length(info.BottomMargin);
    PutFont(lines, QStringLiteral("ColumnHeader"), info.ColumnHeaderFont);
    lines << QStringLiteral("HeaderDistance=") + Length(info.HeaderDistance)
          << QStringLiteral("HeaderVisible=") + Flag(info.HeaderVisible)
          << QStringLiteral("HeaderAlignment=") + QString::number(info.HeaderAlignment)
          << QStringLiteral("HeaderCaption=") + info.HeaderCaption
          << QStringLiteral("HeaderShowLine=") + Flag(info.HeaderShowLine);
    PutFont(lines, QStringLiteral("Header"), info.HeaderFont);
    lines << QStringLiteral("HeaderDistance=") + Length(info.HeaderDistance)
          << QStringLiteral("FooterVisible=") + Flag(info.FooterVisible)
          << QStringLiteral("FooterAlignment=") + QString::number(info.FooterAlignment)
          << QStringLiteral("FooterCaption=") + info.FooterCaption
          << QStringLiteral("FooterShowLine=") + Flag(info.FooterShowLine);
    PutFont(lines, QStringLiteral("Footer"), info.FooterFont);
    lines << QStringLiteral("OddEvenBackColor=") + Flag(info.isOddEvenBackColor);
    for (const TXQColumnInfo &c : columns) {
        // The same test as in ReportTemplateLosses, so the fields reported as dropped are the ones
        // missing here.
        if (!TemplateHolds(c.FieldName))
            continue;
        // The line with # is for people who open the file. The reader skips it even when the name
        // holds an equals sign: "# a=b" yields the key "# A", which starts with #.
        lines << QString() << QStringLiteral("# ") + c.FieldName << QString()
              << QStringLiteral("FieldName=") + c.FieldName << QStringLiteral("ColumnHeaderName=") + c.ColumnHeaderName
              << QStringLiteral("ColumnHeaderAlignment=") + QString::number(c.ColumnHeaderAlignment)
              << QStringLiteral("ColumnWidth=") + Length(c.ColumnWidth)
              << QStringLiteral("ColumnMargin=") + Length(c.ColumnMargin)
              << QStringLiteral("Alignment=") + QString::number(c.Alignment);
        PutFont(lines, QString(), c.Font);
    }
    QByteArray out;
    // Flattening each finished line covers titles and captions alike, so none of them can start a
    // line of its own.
    for (const QString &l : lines)
        out += EncodeCp949(OneLine(l)) + "\r\n";
    return out;
}

// Both results are reset first, so nothing of the caller's old settings survives. False does not
// mean empty: info has the page settings read so far and columns the columns completed so far.
// error may be null.
bool ParseReportTemplate(const QByteArray &bytes, TXQPreviewInfo &info, TReportColumns &columns, QString *error)
{
    SetDefaultPreviewInfo(info);
    columns.clear();
    // The page functions below write into this copy, so each way out of the function has to hand
    // it to info.
    TXQPreviewInfo page = info;
    // One mark each for the column heading, header and footer fonts, whose style bits add up
    // separately.
    bool pageStyle[3] = {false, false, false};
    TKeyTable pageKeys;
    pageKeys.insert(QStringLiteral("PAPERSIZE"), [&page](const QString &v) {
        // Unlike the keys, paper names must match in case. An unknown name leaves the default.
        for (int p = 0; p <= Letter; ++p)
            if (v == QLatin1String(kReportPaperNames[p]))
                page.PaperSize = static_cast<TXQPPaperSize>(p);
    });
    pageKeys.insert(QStringLiteral("ORIENTATION"), [&page](const QString &v) {
        const int o = ReadInt(v);
        if (o == 0 || o == 1)
            page.Orientation = o ? XQPLandscape : XQPPortrait;
    });
    pageKeys.insert(QStringLiteral("TITLE"), [&page](const QString &v) { page.Title = v; });
    pageKeys.insert(QStringLiteral("ROWHEIGHT"), [&page](const QString &v) { page.RowHeight = ReadLength(v); });
    pageKeys.insert(QStringLiteral("LEFTMARGIN"), [&page](const QString &v) { page.LeftMargin = ReadLength(v); });
    pageKeys.insert(QStringLiteral("TOPMARGIN"), [&page](const QString &v) { page.TopMargin = ReadLength(v); });
    pageKeys.insert(QStringLiteral("RIGHTMARGIN"), [&page](const QString &v) { page.RightMargin = ReadLength(v); });
    pageKeys.insert(QStringLiteral("BOTTOMMARGIN"), [&page](const QString &v) { page.BottomMargin = ReadLength(v); });
    pageKeys.insert(QStringLiteral("HEADERDISTANCE"), [&page](const QString &v) { page.HeaderDistance = ReadLength(v); });
    pageKeys.insert(QStringLiteral("HEADERVISIBLE"), [&page](const QString &v) { page.HeaderVisible = ReadInt(v) != 0; });
    pageKeys.insert(QStringLiteral("HEADERALIGNMENT"), [&page](const QString &v) { ReadAlignment(v, page.HeaderAlignment); });
    pageKeys.insert(QStringLiteral("HEADERCAPTION"), [&page](const QString &v) { page.HeaderCaption = v; });
    pageKeys.insert(QStringLiteral("HEADERSHOWLINE"), [&page](const QString &v) { page.HeaderShowLine = ReadInt(v) != 0; });
    pageKeys.insert(QStringLiteral("FOOTERVISIBLE"), [&page](const QString &v) { page.FooterVisible = ReadInt(v) != 0; });
    pageKeys.insert(QStringLiteral("FOOTERALIGNMENT"), [&page](const QString &v) { ReadAlignment(v, page.FooterAlignment); });
    pageKeys.insert(QStringLiteral("FOOTERCAPTION"), [&page](const QString &v) { page.FooterCaption = v; });
    pageKeys.insert(QStringLiteral("FOOTERSHOWLINE"), [&page](const QString &v) { page.FooterShowLine = ReadInt(v) != 0; });
    pageKeys.insert(QStringLiteral("ODDEVENBACKCOLOR"), [&page](const QString &v) { page.isOddEvenBackColor = ReadInt(v) != 0; });
    FontKeys(pageKeys, QStringLiteral("COLUMNHEADER"), page.ColumnHeaderFont, pageStyle[0]);
    FontKeys(pageKeys, QStringLiteral("HEADER"), page.HeaderFont, pageStyle[1]);
    FontKeys(pageKeys, QStringLiteral("FOOTER"), page.FooterFont, pageStyle[2]);

    // The column functions refer to this one variable. Each new column is assigned into it, and
    // push_back stores a copy, so the references stay good for the whole file.
    TXQColumnInfo column;
    bool inColumn = false, columnStyle = false;
    TKeyTable columnKeys;
    columnKeys.insert(QStringLiteral("COLUMNHEADERNAME"), [&column](const QString &v) { column.ColumnHeaderName = v; });
    columnKeys.insert(QStringLiteral("COLUMNHEADERALIGNMENT"),
                      [&column](const QString &v) { ReadAlignment(v, column.ColumnHeaderAlignment); });
    columnKeys.insert(QStringLiteral("COLUMNWIDTH"), [&column](const QString &v) { column.ColumnWidth = ReadLength(v); });
    columnKeys.insert(QStringLiteral("COLUMNMARGIN"), [&column](const QString &v) { column.ColumnMargin = ReadLength(v); });
    columnKeys.insert(QStringLiteral("ALIGNMENT"), [&column](const QString &v) { ReadAlignment(v, column.Alignment); });
    FontKeys(columnKeys, QString(), column.Font, columnStyle);

    // Splitting at the line feed and dropping a carriage return below accepts both kinds of line
    // ending.
    const QStringList lines = DecodeCp949(bytes).split(QLatin1Char('\n'));
    try {
        for (QString line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // Only the first equals sign divides the line: "Title=a=b" sets the title "a=b".
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString key = line.left(eq).trimmed().toUpper();
            // At most 255 characters after the sign are used, blanks before the text included; the
            // rest of a longer value is dropped without an error.
            const QString value = line.mid(eq + 1).left(255).trimmed();
            // An empty value is passed over, so it leaves the default in place, and an empty
            // FieldName starts no column.
            if (key.isEmpty() || value.isEmpty() || key.startsWith(QLatin1Char('#')))
                continue;
            if (key == QLatin1String("FIELDNAME")) {
                // The column before is complete only now. It has to be stored ahead of the count
                // below, or the limit would be noticed one column late.
                if (inColumn)
                    columns.push_back(column);
                if (columns.size() >= static_cast<size_t>(kReportColumnsMax)) {
                    // Reached on the first FieldName past the limit, with exactly
                    // kReportColumnsMax columns stored; they stay usable though the result is
                    // false.
                    info = page;
                    if (error)
                        *error = QStringLiteral("서식 파일의 필드가 한 페이지에 들어가는 %1개를 넘어 처음 %1개만 읽었습니다.")
                                     .arg(kReportColumnsMax);
                    return false;
                }
                column = DefaultColumnInfo(value);
                inColumn = true;
                // Cleared so that this column's first FontStyle replaces the default and does not
                // add to the bits of the column before.
                columnStyle = false;
                continue;
            }
            // Once a column has begun, page keys are no longer known, and unknown keys are skipped
            // silently, so lines from other sources do no harm to the reading.
            const TKeyTable &keys = inColumn ? columnKeys : pageKeys;
            const auto it = keys.constFind(key);
            if (it != keys.constEnd())
                it.value()(value);
        }
    } catch (const BadNumber &bad) {
        // The column in which the bad number stood is not stored; the completed ones before it
        // are.
        info = page;
        if (error)
            *error = bad.Text;
        return false;
    }
    // The last column has no FieldName after it that would store it.
    if (inColumn)
        columns.push_back(column);
    info = page;
    return true;
}

bool SaveReportTemplate(const QString &fileName, const TXQPreviewInfo &info, const TReportColumns &columns,
                        QString *error)
{
    // True also for an empty column list, as 0 >= 0. Nothing is written then and error stays
    // untouched, so this refusal brings no message.
    if (static_cast<size_t>(ReportTemplateLosses(columns).droppedFields.size()) >= columns.size())
        return false;
    const QFileInfo fi(fileName);
    // The bytes go to the part path first, and the move comes only after a complete write, so a
    // write that breaks off does not leave half a template under the real name.
    TPartFile part(fileName);
    const QByteArray bytes = ReportTemplateBytes(info, columns);
    bool ok = false;
    {
        QFile f(part.Path());
        // A short write, as on a full disk, counts as failure because the number of bytes is
        // compared.
        ok = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.write(bytes) == bytes.size() && f.flush();
        f.close();
        // Asked after close, so that an error showing up only then still prevents the move.
        ok = ok && f.error() == QFile::NoError;
    }
    ok = ok && part.MoveTo(fileName);
    if (!ok) {
        if (error)
            *error = QStringLiteral("'") + fi.fileName() + QStringLiteral("' 파일을 저장할 수 없습니다.");
    }
    return ok;
}

bool LoadReportTemplate(const QString &fileName, TXQPreviewInfo &info, TReportColumns &columns, QString *error)
{
    // A template is a few kilobytes; anything far larger is no template.
    QByteArray bytes;
    QString why;
    TNamedFileRefusal refusal = TNamedFileRefusal::None;
    // A refusal here leaves info and columns as the caller had them, whereas a failed parse has
    // already replaced them.
    if (!ReadNamedFile(fileName, 4 * 1024 * 1024, bytes, why, &refusal)) {
        if (error) {
            *error = QStringLiteral("'") + QFileInfo(fileName).fileName() + QStringLiteral("' 파일을 읽을 수 없습니다.");
            // The detailed reason goes on a second line, and only for the kinds of refusal that
            // RefusedForWhatItIs picks out.
            if (RefusedForWhatItIs(refusal))
                *error += QLatin1Char('\n') + why;
        }
        return false;
    }
    return ParseReportTemplate(bytes, info, columns, error);
}
