// Texts printed through "인쇄" on the real main window into a PDF, read back
// with pdftotext: page numbers and counts take each sheet's own values, every
// digit of them, and letters come out at their point size.
#include "DataModule.h"
#include "MainSheetCommands.h"
#include "ModalRunner.h"
#include "PrintTokenValues.h"
#include "RtfDraw.h"
#include "TextRows.h"
#include "UCharacterEdit.h"
#include "UPrnPreview.h"
#include "XQDCustomLabel.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"
#include "label_sheet_helpers.h"
#include "pdf_tools.h"
#include "print_range_answers.h"
#include "session_job_helpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace printed_tokens_window_test {

namespace {

class PrintedTextsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString built = QFileInfo(QStringLiteral(PLAKATO8_EXE)).absolutePath() + "/Lumitra/Plakato8/Lumitra.mdb";
        ASSERT_TRUE(QFile::copy(built, dir.filePath(QStringLiteral("Lumitra.mdb"))));
        dm = std::make_unique<TfrmDM>(TCatalogueFolders{dir.path(), dir.path(), dir.path()});
        ASSERT_TRUE(dm->connLumitra.Connected());
        w = std::make_unique<Tfrm_Main>();
        w->resize(1000, 700);
        w->show();
        selection = InstallSheetSelection(*w, *dm);
        runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
        runner.onMessage = [](const MessageRequest &) { return int(mrOk); };
        // What the window's start posts (the notice, the sheet dialog) comes
        // now, not in the middle of a print.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        frm_SelectSheet = nullptr;
    }
    TXQDesigner &Page() { return *w->CurrentDesigner(); }

    int Answer(QDialog &dlg)
    {
        // The sheet dialog the window's start posts is closed as it comes.
        if (&dlg == selection && product.isEmpty())
            return int(mrCancel);
        if (&dlg == selection) {
            EXPECT_TRUE(selection->LocateSheet(QStringLiteral("Lumitra"), QStringLiteral("주소용라벨"), product));
            selection->btnOK->click();
            return selection->result();
        }
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
            return testsupport::PrintLabels(*range, labels);
        // The rich-text editor a new rich text opens: the text typed, "확인".
        if (auto *editor = qobject_cast<TfrmCharacterEdit *>(&dlg)) {
            editor->RichEdit->insertPlainText(richTyped);
            editor->btnDesignerDEL->click();
            return editor->result();
        }
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg)) {
            // The preview window's print button, onto a PDF file.
            preview->ChoosePrinter(kPdfPrinterName);
            preview->AskPdfFileName = [this] { return pdf; };
            printed = preview->acPrintExecute();
        }
        return int(QDialog::Rejected);
    }

    // A new design on the catalogue's product of that code.
    void NewDesign(const QString &code)
    {
        product = code;
        w->Commands().Execute("FileNewCmd", w->Action("FileNewCmd"));
        product.clear();
        ASSERT_TRUE(w->CurrentPageShowsOutline());
        ASSERT_EQ(Page().Sheet().CodeName, code);
    }

    // A text of the kind on the shown label, Top mm below its top edge.
    TXQCustomLabel &Text(TObjectType kind, const QString &text, long double top, long double width, long double height)
    {
        TXQDesigner &d = Page();
        d.CreateToDesigner = true;
        auto *t = static_cast<TXQCustomLabel *>(d.CreateObject(kind));
        t->SetObjectBounds(d.Sheet().LeftMM() + 2, d.Sheet().TopMM() + top, width, height);
        t->SetCaption(text);
        return *t;
    }

    // The first Labels labels printed through "인쇄" into the PDF name.
    QString Print(const QString &name, int Labels)
    {
        pdf = dir.filePath(name);
        labels = Labels;
        printed = false;
        w->Commands().Execute("FilePrnRange", w.get());
        EXPECT_TRUE(printed) << name.toStdString();
        return pdf;
    }

    QTemporaryDir dir;
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    std::unique_ptr<TfrmDM> dm;
    std::unique_ptr<Tfrm_Main> w;
    Tfrm_SelectSheet *selection = nullptr;
    QString product, pdf, richTyped;
    int labels = 1;
    bool printed = false;
};

// A word's width in millimetres at Size points, from the advances the face
// file's own metrics give at a large size, unhinted.
double AdvanceMm(const QString &family, const QString &word, int size)
{
    QFont font(family);
    font.setPixelSize(2000);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(font);
    EXPECT_EQ(raw.familyName(), family);
    const QList<quint32> glyphs = raw.glyphIndexesForString(word);
    const QList<QPointF> advances =
        raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
    qreal pixels = 0;
    for (const QPointF &a : advances)
        pixels += a.x();
    return pixels / raw.pixelSize() * size * 25.4 / 72;
}

// How often each word occurs.
std::map<std::string, int> Counted(const std::vector<testsupport::PdfWord> &words)
{
    std::map<std::string, int> out;
    for (const testsupport::PdfWord &word : words)
        ++out[word.text.toStdString()];
    return out;
}

// A one-row rich text in 굴림 10 pt.
QString Rich(const char *text)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 굴림;}}"
                          "\\pard\\f0\\fs20 %1\\par}")
        .arg(QLatin1String(text));
}

struct TCountersCase {
    const char *what;
    TObjectType kind;
    // The two texts as stored: "{PAGE}/{NUMPAGES}" and "No. {PAGE}".
    QString count, number;
    bool autoSize;
};

const TCountersCase kCountersCases[] = {
    {"plain, auto-sized", otLabel, QStringLiteral("{PAGE}/{NUMPAGES}"), QStringLiteral("No. {PAGE}"), true},
    {"rich, the braces as the editor writes them", otRichLabel, Rich("\\{PAGE\\}/\\{NUMPAGES\\}"),
     Rich("No. \\{PAGE\\}"), false},
};

class PageCountersWindow : public PrintedTextsWindow, public ::testing::WithParamInterface<int> {};

} // namespace

// "{PAGE}/{NUMPAGES}" and "No. {PAGE}" on the address product, printed over
// 190 labels (21 a sheet, so ten sheets, the last with one label): every
// label of sheet k reads "k/10" and "No. k", every digit whole and at its
// full size, on every sheet, though the page lays the texts out with page
// one's values.
TEST_P(PageCountersWindow, EverySheetPrintsItsOwnNumberAndTheCountWhole)
{
    const TCountersCase &c = kCountersCases[GetParam()];
    SCOPED_TRACE(c.what);
    NewDesign(QStringLiteral("LT3021"));
    ASSERT_EQ(Page().SheetInfo().LabelCount(), 21);
    for (const auto &[text, top] : {std::pair{c.count, 3.0L}, std::pair{c.number, 12.0L}}) {
        TXQCustomLabel &t = Text(c.kind, text, top, 30, 6);
        t.SetFontName(QStringLiteral("굴림"));
        t.SetFontSize(10);
        if (c.autoSize)
            t.SetAutoSize(true);
    }
    const QString printedPdf = Print(QStringLiteral("counters.pdf"), 190);
    for (int sheet = 1; sheet <= 10; ++sheet) {
        SCOPED_TRACE(testing::Message() << "sheet " << sheet);
        bool ran = false;
        const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(printedPdf, sheet, &ran);
        ASSERT_TRUE(ran);
        const int onSheet = sheet < 10 ? 21 : 1;
        const std::string k = std::to_string(sheet);
        const std::map<std::string, int> expected = {{k + "/10", onSheet}, {"No.", onSheet}, {k, onSheet}};
        EXPECT_EQ(Counted(words), expected);
        // Each value at its full size: an auto-sized box left it the room
        // of its typed token, and no row was narrowed to hold it.
        for (const testsupport::PdfWord &word : words) {
            const double full = AdvanceMm(QStringLiteral("NanumBarunGothic"), word.text, 10);
            EXPECT_NEAR(word.widthMm, full, full * 0.005) << word.text.toStdString();
        }
    }
    EXPECT_TRUE(testsupport::PdfWords(printedPdf, 11).empty()) << "ten sheets";
}

INSTANTIATE_TEST_SUITE_P(Cases, PageCountersWindow, ::testing::Range(0, static_cast<int>(std::size(kCountersCases))));

namespace {

struct TFace {
    const char *face;   // as the user picks it
    const char *family; // the face installed here that draws it
    const char *word;
};

const TFace kFaces[] = {{"Arial", "Liberation Sans", "MMMMMM"}, {"굴림", "NanumBarunGothic", "가나다라마바"}};
// The sizes whose whole pixels at 96 ppi lay furthest from the point size.
const int kSizes[] = {7, 8, 10, 11, 16, 20};

} // namespace

// A word in Arial and in 굴림 at 7 to 20 pt, each auto-sized on one large
// label, printed through "인쇄": each word on paper is as wide as the face's
// own advances make it at exactly its point size, within half a per cent.
TEST_F(PrintedTextsWindow, LettersPrintAtTheirPointSize)
{
    Page().ApplySheetRecord(labeltest::Sheet("A4-1", 1, 1));
    w->Doc().NameDocument(dir.filePath(QStringLiteral("sizes.dgf")));
    w->SetFileMenuEnabled();
    struct TShown {
        const TFace *face;
        int size;
    };
    std::vector<TShown> shown;
    long double top = 2;
    for (const TFace &f : kFaces)
        for (const int size : kSizes) {
            TXQCustomLabel &t = Text(otLabel, QString::fromUtf8(f.word), top, 60, 10);
            t.SetFontName(QString::fromUtf8(f.face));
            t.SetFontSize(size);
            t.SetAutoSize(true);
            shown.push_back({&f, size});
            top += 12;
        }
    const QString printedPdf = Print(QStringLiteral("sizes.pdf"), 1);
    bool ran = false;
    std::vector<testsupport::PdfWord> words = testsupport::PdfWords(printedPdf, 1, &ran);
    ASSERT_TRUE(ran);
    ASSERT_EQ(words.size(), shown.size());
    std::sort(words.begin(), words.end(), [](const auto &a, const auto &b) { return a.yMm < b.yMm; });
    for (size_t i = 0; i < shown.size(); ++i) {
        const TFace &f = *shown[i].face;
        SCOPED_TRACE(testing::Message() << f.face << " " << shown[i].size << " pt");
        const QString word = QString::fromUtf8(f.word);
        ASSERT_EQ(words[i].text, word);
        const double expected = AdvanceMm(QString::fromUtf8(f.family), word, shown[i].size);
        EXPECT_NEAR(words[i].widthMm, expected, expected * 0.005)
            << "off by " << (words[i].widthMm / expected - 1) * 100 << " %";
    }
}

// "No.{PAGE}" placed with the text tool and typed in place, its box dragged
// round the "No.1" the page shows, and the same typed in a new rich text:
// printed over a hundred sheets, every label of sheet 100 reads "No.100"
// whole, inside its box.
TEST_F(PrintedTextsWindow, ACounterInABoxSizedRoundPageOnesValuePrintsEveryDigit)
{
    Page().ApplySheetRecord(labeltest::Sheet("A4-4", 2, 2));
    w->Doc().NameDocument(dir.filePath(QStringLiteral("counter.dgf")));
    w->SetFileMenuEnabled();
    TXQDesigner &d = Page();
    jobtest::Pointer hand(d);
    const QString typed = QStringLiteral("No.{PAGE}");
    w->Action("XQLabelCmd")->trigger();
    ASSERT_TRUE(hand.TypeInPlace(typed));
    ASSERT_EQ(d.ObjectCount(), 1);
    auto &plain = static_cast<TXQCustomLabel &>(*d.Objects().last());
    plain.SetFontName(QStringLiteral("Arial"));
    plain.SetFontSize(10);
    richTyped = typed;
    w->Action("XqRichLabelcmd")->trigger();
    ASSERT_EQ(d.ObjectCount(), 2);
    auto &rich = static_cast<TXQCustomLabel &>(*d.Objects().last());
    ASSERT_TRUE(rich.Caption().startsWith(QLatin1String("{\\rtf")));
    // Each box a pixel or two wider than the row the page shows.
    const long double pixel = d.Pixel2Unit(1);
    const long double plainRow = TTextRowMeasure::Of(QStringLiteral("Arial"), 10, 0)->ShownWidth(typed) / 100.0L;
    TFont gulim;
    gulim.SetName(QStringLiteral("굴림"));
    gulim.SetSize(10);
    const long double richRow = TRtfLayout(rich.Caption(), 0, 0, gulim, false, FirstPageTokenValues()).Width() / 100.0L;
    plain.SetObjectBounds(d.Sheet().LeftMM() + 3, d.Sheet().TopMM() + 3, 20, 10);
    hand.SizeTo(&plain, plainRow + 2 * pixel, 4.5L);
    rich.SetObjectBounds(d.Sheet().LeftMM() + 3, d.Sheet().TopMM() + 15, 20, 10);
    hand.SizeTo(&rich, richRow + 2 * pixel, 5);
    ASSERT_LT(plain.WidthMM(), plainRow + 3 * pixel);
    ASSERT_LT(rich.WidthMM(), richRow + 3 * pixel);

    const QString printedPdf = Print(QStringLiteral("counter.pdf"), 400);
    for (const int sheet : {1, 100}) {
        SCOPED_TRACE(testing::Message() << "sheet " << sheet);
        bool ran = false;
        const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(printedPdf, sheet, &ran);
        ASSERT_TRUE(ran);
        const std::string value = "No." + std::to_string(sheet);
        EXPECT_EQ(Counted(words), (std::map<std::string, int>{{value, 8}}));
        for (const testsupport::PdfWord &word : words) {
            // The plain box of a label lies above its rich one.
            const bool upper = std::any_of(words.begin(), words.end(), [&](const testsupport::PdfWord &w) {
                return w.yMm > word.yMm + 5 && w.yMm < word.yMm + 15;
            });
            const long double box = upper ? plain.WidthMM() : rich.WidthMM();
            EXPECT_LE(word.widthMm, static_cast<double>(box) + 0.1) << word.text.toStdString();
        }
    }
    EXPECT_TRUE(testsupport::PdfWords(printedPdf, 101).empty()) << "a hundred sheets";
}

} // namespace printed_tokens_window_test
