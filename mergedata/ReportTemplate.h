#pragma once
// The data-list report's settings and columns, and their template file
// ".dgp": a code page 949 text of "key=value" lines ended by CR LF, written
// in a fixed order and read by forgiving rules (unknown keys and values are
// passed over, a value is cut to 255 characters, a style given twice adds
// its bits). Numbers use "." as decimal separator whatever the locale.
#include "XQPTypes.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

struct TXQReportFont {
    QString Name = QStringLiteral("굴림");
    int Size = 9;
    qint32 Color = 0; // TColor, black
    int Style = 0;    // 1 bold, 2 italic, 4 underline, 8 strikeout
};

// Alignments as the template writes them.
enum : int { kReportLeft = 0, kReportRight = 1, kReportCentre = 2 };

struct TXQPreviewInfo {
    TXQPPaperSize PaperSize = A4;
    TXQPOrientation Orientation = XQPPortrait;
    QString Title = QStringLiteral("Lumitra Report");
    long double RowHeight = 4;
    long double LeftMargin = 15, TopMargin = 20, RightMargin = 15, BottomMargin = 20;
    TXQReportFont ColumnHeaderFont{QStringLiteral("굴림"), 12, 0, 0};
    bool HeaderVisible = true;
    int HeaderAlignment = kReportCentre;
    QString HeaderCaption = QStringLiteral("Lumitra Report");
    bool HeaderShowLine = false;
    TXQReportFont HeaderFont{QStringLiteral("굴림"), 16, 0, 0};
    long double HeaderDistance = 5;
    bool FooterVisible = true;
    int FooterAlignment = kReportLeft;
    QString FooterCaption = QStringLiteral("Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}");
    bool FooterShowLine = true;
    TXQReportFont FooterFont{QStringLiteral("굴림"), 11, 0, 0};
    bool isOddEvenBackColor = true;
};

struct TXQColumnInfo {
    QString FieldName;
    QString ColumnHeaderName;
    int ColumnHeaderAlignment = kReportLeft;
    long double ColumnWidth = 32;
    long double ColumnMargin = 3; // gap after the column
    int Alignment = kReportLeft;
    TXQReportFont Font;
};

// Columns are kept and addressed by position: a field may be a column twice.
using TReportColumns = std::vector<TXQColumnInfo>;

// The paper sizes by TXQPPaperSize, as templates store them and the report's
// paper list shows them.
inline constexpr const char *kReportPaperNames[] = {"A3", "A4", "A5", "A6", "B4", "B5", "C5", "Legal", "Letter"};
static_assert(sizeof kReportPaperNames / sizeof *kReportPaperNames == Letter + 1, "a name for every paper size");

// What the page's boxes take, and what a template may hold: lengths in
// millimetres as the width, gap and distance boxes take them (a fraction is
// kept), font sizes as the font dialog takes them. A template with a number
// outside is refused at that number.
constexpr int kReportLengthMin = 0, kReportLengthMax = 999;
constexpr int kReportFontSizeMin = 1, kReportFontSizeMax = 512;

// The columns a report page holds side by side, given the width between its
// margins in millimetres: one a millimetre, and the one cut at the right
// edge. The width box makes no column narrower than a millimetre but an
// empty one, and empty columns without a gap would stand on one another
// without end, each laid out for every member. A template holds no more than
// the widest page does (A3 across, without margins).
constexpr int ReportColumnsAPageHolds(long double width)
{
    return width > 0 ? static_cast<int>(std::min<long double>(width, 1e6L)) + 1 : 1;
}
constexpr int kReportColumnsMax = ReportColumnsAPageHolds(420);

void SetDefaultPreviewInfo(TXQPreviewInfo &info);
TXQColumnInfo DefaultColumnInfo(const QString &fieldName);

// What of the columns a template cannot hold, each column named by its field
// name: a field name with a line break or a character outside code page 949
// would come back as another field, so its column is left out of the file;
// a title that cannot be written as it is comes back changed.
struct TTemplateLosses {
    QStringList droppedFields;
    QStringList changedTitles;
    bool Any() const { return !droppedFields.isEmpty() || !changedTitles.isEmpty(); }
};
TTemplateLosses ReportTemplateLosses(const TReportColumns &columns);
// The message that names them.
QString ReportTemplateLossText(const TTemplateLosses &losses);

// The template's bytes, without the columns it cannot hold. A text with a
// line break is written on one line, the break as a blank.
QByteArray ReportTemplateBytes(const TXQPreviewInfo &info, const TReportColumns &columns);
// Reads a template's bytes from the defaults. False with the message when a
// number cannot be read: what came before it stays, its column is dropped;
// or when it holds more columns than a page can: the first that many stay.
bool ParseReportTemplate(const QByteArray &bytes, TXQPreviewInfo &info, TReportColumns &columns, QString *error);

// Files: written beside the target and renamed into place; nothing is
// written without a column it can hold. False with the message on failure.
bool SaveReportTemplate(const QString &fileName, const TXQPreviewInfo &info, const TReportColumns &columns,
                        QString *error);
bool LoadReportTemplate(const QString &fileName, TXQPreviewInfo &info, TReportColumns &columns, QString *error);
