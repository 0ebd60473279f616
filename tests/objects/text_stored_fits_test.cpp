// Texts in boxes the builds before this one fitted to them, read back as a
// stored design holds them. Those builds measured a row on a 96-ppi screen
// with the font at whole pixels: the row's width in whole pixels (the single
// row without its blanks at either end), the height of "M" a row plus the
// row distance, in whole pixels turned into millimetres. Every kind that
// fits itself, five faces, 6 to 72 pt, and each box also 2 % narrower, as a
// system whose faces measure a little wider fitted it: the page shows every
// letter in the rows the box was fitted to (a print token's whole value in
// its token's row), and paper of 300 and 600 ppi prints every letter the
// page shows.
#include "Numbers.h"
#include "PrintTokens.h"
#include "TextRows.h"
#include "text_kinds.h"
#include "text_rows_helpers.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A box in millimetres.
struct TBoxMM {
    long double Width = 0, Height = 0;
};

// The box the builds before fitted Caption to in the font, each line of it
// one row: the screen's whole pixels turned into millimetres.
TBoxMM OldFittedBox(const QString &Face, int Size, const QString &Caption, long double RowDistMM, int WordWrapBase)
{
    QImage screen(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(Round(96 / 0.0254L));
    screen.setDotsPerMeterX(dotsPerMetre);
    screen.setDotsPerMeterY(dotsPerMetre);
    TCanvas canvas(&screen);
    canvas.Font.SetPixelsPerInch(96);
    canvas.Font.SetName(Face);
    canvas.Font.SetSize(Size);
    const QStringList rows = SplitSourceLines(Caption);
    const int n = static_cast<int>(rows.size());
    const int H = canvas.TextHeight(QStringLiteral("M"));
    const int D = static_cast<int>(Round(RowDistMM * 96 / 25.4L));
    int width = 0;
    if (n == 1)
        width = canvas.TextWidth(rows.front().trimmed());
    else
        for (const QString &row : rows)
            width = std::max(width, canvas.TextWidth(row));
    const int height = std::max(WordWrapBase == 1 ? n * H + (n - 1) * D : H + (n - 1) * D, 0);
    return {width * 25.4L / 96, height * 25.4L / 96};
}

// One text of the table: a kind in a face and size, its text, and whether
// its box was fitted 2 % narrower.
struct TStoredFit {
    TObjectType Kind;
    const char *Face;
    int Size;
    QString Text;
    bool Narrower;

    std::string Name() const
    {
        const char *kind = Kind == otLabel    ? "label"
                           : Kind == otVLabel ? "vertical label"
                           : Kind == otData   ? "data field"
                                              : "serial text";
        return QStringLiteral("%1, %2 %3 pt%4: %5")
            .arg(QString::fromUtf8(kind), QString::fromUtf8(Face))
            .arg(Size)
            .arg(Narrower ? QStringLiteral(", 2 % narrower") : QString(),
                 QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral(" ⏎ ")))
            .toStdString();
    }
};

std::vector<TStoredFit> StoredFits()
{
    const TObjectType kinds[] = {otLabel, otVLabel, otData, otFxLabel};
    const char *faces[] = {"바탕", "굴림", "돋움", "Arial", "나눔고딕"};
    const int sizes[] = {6, 8, 9, 10, 11, 12, 13, 14, 18, 24, 36, 48, 72};
    const QString texts[] = {QStringLiteral("Jump over the lazy dog"), QStringLiteral("라벨 인쇄 주소록"),
                             QStringLiteral("02-123-4567"), QStringLiteral("전화|팩스 02-123-4567"),
                             QStringLiteral("첫째 줄\r\n둘째 줄 Second\r\n3"),
                             // Fitted with their tokens as typed: each value
                             // shows whole in its token's one row.
                             QStringLiteral("작성일 {DATE}"), QStringLiteral("{PAGE}/{NUMPAGES}")};
    std::vector<TStoredFit> table;
    for (const TObjectType kind : kinds)
        for (const char *face : faces)
            for (const int size : sizes)
                for (const QString &text : texts)
                    for (const bool narrower : {false, true})
                        table.push_back({kind, face, size, text, narrower});
    return table;
}

// The text as a design stored with it reads back: caption, settings and font
// in place before the stored box; auto size as the reader sets it, off for
// labels and vertical labels, kept for the other kinds, which were stored
// with it on. At (10, 20) mm on the page.
std::unique_ptr<TXQCustomLabel> ReadBackFitted(const TStoredFit &row, RowsPage &page)
{
    auto t = MakeKind<TXQCustomLabel>(row.Kind, page);
    t->SetReading(true);
    testsupport::GiveText(*t, row.Text);
    t->SetAutoSize(row.Kind != otLabel && row.Kind != otVLabel);
    TFont font;
    font.SetPixelsPerInch(t->Font().PixelsPerInch());
    font.SetName(QString::fromUtf8(row.Face));
    font.SetSize(row.Size);
    font.SetColor(clBlack);
    t->SetFont(font);
    TBoxMM box = OldFittedBox(t->FontName(), t->FontSize(), t->Caption(), t->RowDist(), t->WordWrapBase());
    if (row.Narrower)
        box.Width *= 0.98L;
    t->SetReading(false);
    t->SetObjectBounds(10, 20, box.Width, box.Height);
    return t;
}

} // namespace

TEST(TextStoredFits, ThePageShowsEveryLetter)
{
    RowsPage page;
    const std::vector<TStoredFit> table = StoredFits();
    QStringList bad;
    for (const TStoredFit &row : table) {
        const auto t = ReadBackFitted(row, page);
        const QStringList shown = RowsOnThePage(*t, page, 100);
        if (Letters(shown.join(QString())) != Letters(FirstPageTokensFilled(t->Caption())) ||
            (!t->Caption().contains(QLatin1Char('|')) && shown.size() != SplitSourceLines(t->Caption()).size()))
            bad << QString::fromStdString(row.Name()) + QStringLiteral(" shows \"") +
                       shown.join(QStringLiteral("\" \"")) + QLatin1Char('"');
    }
    EXPECT_TRUE(bad.isEmpty()) << bad.size() << " of " << table.size() << " texts:\n"
                               << bad.join(QLatin1Char('\n')).toStdString();
}

TEST(TextStoredFits, PaperPrintsEveryLetterThePageShows)
{
    RowsPage page;
    const std::vector<TStoredFit> table = StoredFits();
    QStringList bad;
    for (const TStoredFit &row : table) {
        const auto t = ReadBackFitted(row, page);
        const QString shown = Letters(RowsOnThePage(*t, page, 100).join(QString()));
        const auto doc = Printed(*t);
        for (const int ppi : {300, 600}) {
            const QStringList printed = RowsOnPaper(*doc, ppi);
            if (Letters(printed.join(QString())) != shown)
                bad << QString::fromStdString(row.Name()) + QStringLiteral(", %1 ppi prints \"").arg(ppi) +
                           printed.join(QStringLiteral("\" \"")) + QStringLiteral("\", the page shows ") + shown;
        }
    }
    EXPECT_TRUE(bad.isEmpty()) << bad.size() << " of " << 2 * table.size() << " prints:\n"
                               << bad.join(QLatin1Char('\n')).toStdString();
}
