// What the page shows of a text is what prints, on the real main window:
// auto-sized texts in another face and size print every letter, right after
// they are made, after the page shows another label and comes back, after two
// zoom steps, after the design is saved, closed and opened again, and on a
// turned page; and a box drawn snugly round its text with word wrap prints
// every letter too.
#include "ModalRunner.h"
#include "UImageInfo.h"
#include "UPrnPreview.h"
#include "XQDFxLabel.h"
#include "XQDImage.h"
#include "XQDLabel.h"
#include "XQDPvLabel.h"
#include "XQDesigner.h"
#include "XQPPreview.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "ink_box.h"
#include "label_sheet_helpers.h"
#include "pdf_readback.h"
#include "pdf_tools.h"
#include "picture_test_helpers.h"
#include "print_range_answers.h"
#include "row_recorder.h"
#include "text_kinds.h"

#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace text_rows_window_test {

namespace {

// The letters of texts, in order, without blanks or forced breaks.
QString SortedLetters(const QStringList &texts)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s|]+"));
    QString all = texts.join(QString()).remove(blanks);
    std::sort(all.begin(), all.end());
    return all;
}

class TextRowsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope = std::make_unique<ScopedModalRunner>(runner);
        runner.onDialog = [this](QDialog &dlg) { return Answer(dlg); };
        w = std::make_unique<Tfrm_Main>();
        w->show();
        Page().ApplySheetRecord(labeltest::A4Labels3x7());
        w->Doc().NameDocument(dir.filePath(QStringLiteral("new.dgf")));
        w->SetFileMenuEnabled();
        w->xqPrvLabel[0]->SyncFromDesigner();
    }
    void TearDown() override
    {
        w.reset();
        scope.reset();
    }
    TXQDesigner &Page() { return *w->CurrentDesigner(); }

    int Answer(QDialog &dlg)
    {
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            if (fileAnswer.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(fileAnswer);
            fileAnswer.clear();
            return int(QDialog::Accepted);
        }
        // The picture's dialog as it opens: its first rule.
        if (qobject_cast<TfrmImageInfo *>(&dlg))
            return int(QDialog::Accepted);
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
            return testsupport::PrintLabels(*range, 1);
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg))
            printed = testsupport::PrintA4Pdf(preview->CurrentPreview()->Document(), pdf, 300);
        return int(QDialog::Rejected);
    }

    // The words of label 1 printed through "인쇄", read back from the PDF.
    QStringList Print(const QString &name)
    {
        pdf = dir.filePath(name);
        printed = false;
        w->Commands().Execute("FilePrnRange", w.get());
        EXPECT_TRUE(printed) << name.toStdString();
        return testsupport::WordsOnFirstPage(pdf);
    }

    // The design saved under name, closed and opened again.
    bool SaveCloseOpen(const QString &name)
    {
        const QString file = dir.filePath(name);
        fileAnswer = file;
        if (!w->FileSaveAsCmdExecute(w.get()))
            return false;
        w->Commands().Execute("FileCloseCmd", w.get());
        fileAnswer = file;
        w->Commands().Execute("FileOpenCmd", w.get());
        return w->DocumentOpen();
    }

    void ClickLabel(int slot)
    {
        TXQPvLabel &v = *w->xqPrvLabel[0];
        const int across = v.SheetInfo().LabelRows;
        const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
        Click(&v, QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
    }

    // A text of the kind on label 1, its box as the user drew it.
    TXQCustomLabel &Text(TObjectType kind, const QString &text, long double top, long double width)
    {
        TXQDesigner &d = Page();
        d.CreateToDesigner = true;
        auto *t = static_cast<TXQCustomLabel *>(d.CreateObject(kind));
        t->SetObjectBounds(d.Sheet().LeftMM() + 2, d.Sheet().TopMM() + top, width, 8);
        testsupport::GiveText(*t, text);
        return *t;
    }

    ScopedTestHome home;
    ScriptedModalRunner runner;
    std::unique_ptr<ScopedModalRunner> scope;
    std::unique_ptr<Tfrm_Main> w;
    QTemporaryDir dir;
    QString pdf, fileAnswer;
    bool printed = false;
};

} // namespace

// Auto-sized, then given 바탕 13 pt: every road the design takes between the
// page and paper prints every letter the page shows.
TEST_F(TextRowsWindow, AnAutoSizedTextPrintsWholeOnEveryRoad)
{
    const QStringList texts = {QStringLiteral("Jump over the lazy dog 라벨인쇄"), QStringLiteral("세로글자 AB"),
                               QStringLiteral("NO-0001")};
    const TObjectType kinds[] = {otLabel, otVLabel, otFxLabel};
    for (int i = 0; i < 3; ++i) {
        TXQCustomLabel &t = Text(kinds[i], texts[i], 2 + 12 * i, i == 1 ? 12 : 30);
        t.SetAutoSize(true);
        t.SetFontName(QStringLiteral("바탕"));
        t.SetFontSize(13);
    }
    const QString letters = SortedLetters(texts);
    ASSERT_EQ(SortedLetters(Print("made.pdf")), letters);

    ClickLabel(5);
    ASSERT_EQ(Page().CurrentLabel(), 5);
    EXPECT_EQ(SortedLetters(Print("label5.pdf")), letters) << "label 5 shown";
    ClickLabel(1);
    ASSERT_EQ(Page().CurrentLabel(), 1);
    EXPECT_EQ(SortedLetters(Print("back.pdf")), letters) << "back on label 1";

    w->Commands().Execute("ViewZinCmd", w.get());
    w->Commands().Execute("ViewZinCmd", w.get());
    ASSERT_GT(Page().Zoom(), 100);
    EXPECT_EQ(SortedLetters(Print("zoomed.pdf")), letters) << "zoomed in";

    ASSERT_TRUE(SaveCloseOpen(QStringLiteral("rows.dgf")));
    EXPECT_EQ(SortedLetters(Print("reopened.pdf")), letters) << "reopened";
    ClickLabel(5);
    ClickLabel(1);
    EXPECT_EQ(SortedLetters(Print("reopened-back.pdf")), letters) << "reopened, label 5 and back";

    w->Commands().Execute("FileSheetScapeCmd", w.get());
    EXPECT_EQ(SortedLetters(Print("turned.pdf")), letters) << "turned page";
    ClickLabel(5);
    ClickLabel(1);
    EXPECT_EQ(SortedLetters(Print("turned-back.pdf")), letters) << "turned page, label 5 and back";
}

// A box fitted to its text, then fixed with word wrap on, as a user drags it
// snugly round the text: paper prints every letter and row the page shows.
TEST_F(TextRowsWindow, ASnugBoxWithWordWrapPrintsEveryLetter)
{
    const QStringList texts = {QStringLiteral("MMMMM"), QStringLiteral("0123456789"),
                               QStringLiteral("서울특별시 강남구 테헤란로 152 KIM MINJUN 귀하")};
    for (int i = 0; i < 3; ++i) {
        TXQCustomLabel &t = Text(otLabel, texts[i], 2 + 10 * i, 25);
        t.SetFontName(QStringLiteral("Arial"));
        t.SetFontSize(7 + 3 * i);
        t.SetAutoSize(true);
        t.SetAutoSize(false);
        t.SetWordWrap(true);
    }
    EXPECT_EQ(SortedLetters(Print("snug.pdf")), SortedLetters(texts));
    ClickLabel(2);
    ClickLabel(1);
    EXPECT_EQ(SortedLetters(Print("snug-back.pdf")), SortedLetters(texts));
}

namespace {

// A box as the builds before fitted it to a one-row text: the font at whole
// pixels on a 96-ppi canvas, the row's whole-pixel width and the height of
// its "M", into millimetres; Narrower takes that much off its width, as a
// system whose letters measure a little wider would have fitted it.
std::pair<long double, long double> FittedOfOld(const QString &face, int size, const QString &text, qreal narrower)
{
    QImage image(8, 8, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.Font.SetPixelsPerInch(96);
    canvas.Font.SetName(face);
    canvas.Font.SetSize(size);
    const long double mmPerPixel = 25.4L / 96;
    return {canvas.TextWidth(text.trimmed()) * mmPerPixel * (1 - narrower),
            canvas.TextHeight(QStringLiteral("M")) * mmPerPixel};
}

} // namespace

// A design saved before holds texts fitted by the earlier measure, a token
// whose value is longer than itself and texts with leading blanks: saved,
// closed and opened again (which fixes every box as it was stored), each
// prints every letter the page shows, the token's value whole, and the
// stored boxes stay as they were.
TEST_F(TextRowsWindow, StoredFittedTextsTokensAndBlanksPrintEveryLetter)
{
    struct Old {
        const char *face;
        int size;
        const char *text;
        qreal narrower;
    } olds[] = {
        {"바탕", 10, "Jump over the lazy dog", 0},       {"굴림", 10, "전화|팩스 02-123-4567", 0},
        {"Arial", 13, "Jump over the lazy dog", 0},      {"굴림", 13, "라벨 인쇄 주소록", 0},
        {"바탕", 11, "02-123-4567 라벨", 0.02},          {"Arial", 14, "Quick brown fox", 0.02},
    };
    QStringList texts;
    std::vector<std::array<long double, 4>> stored;
    long double top = 1;
    for (const Old &o : olds) {
        const QString text = QString::fromUtf8(o.text);
        TXQCustomLabel &t = Text(otLabel, text, top, 30);
        t.SetFontName(QString::fromUtf8(o.face));
        t.SetFontSize(o.size);
        const auto [width, height] = FittedOfOld(QString::fromUtf8(o.face), o.size, text, o.narrower);
        t.SetObjectBounds(t.LeftMM(), t.TopMM(), width, height);
        stored.push_back({t.LeftMM(), t.TopMM(), t.WidthMM(), t.HeightMM()});
        texts << text;
        top += 5;
    }
    for (const char *blanks : {"   Hello world", "  가나다 라마"}) {
        TXQCustomLabel &t = Text(otLabel, QString::fromUtf8(blanks), top, 30);
        t.SetFontName(QStringLiteral("굴림"));
        t.SetFontSize(10);
        t.SetAutoSize(true);
        texts << QString::fromUtf8(blanks);
        top += 5;
    }
    TXQCustomLabel &dated = Text(otLabel, QStringLiteral("작성일 {DATE}"), top, 30);
    dated.SetFontName(QStringLiteral("굴림"));
    dated.SetFontSize(10);
    dated.SetAutoSize(true);
    texts << QStringLiteral("작성일 ") + QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);

    ASSERT_TRUE(SaveCloseOpen(QStringLiteral("stored.dgf")));
    EXPECT_EQ(SortedLetters(Print("stored.pdf")), SortedLetters(texts));

    // The boxes fitted before are those stored, to the hundredth of a millimetre.
    int k = 0;
    for (TXQGraphic *g : Page().Objects()) {
        auto *t = dynamic_cast<TXQCustomLabel *>(g);
        if (!t || k >= static_cast<int>(stored.size()))
            continue;
        SCOPED_TRACE(t->Caption().toStdString());
        EXPECT_FALSE(t->AutoSize());
        EXPECT_NEAR(static_cast<double>(t->WidthMM()), static_cast<double>(stored[k][2]), 0.01);
        EXPECT_NEAR(static_cast<double>(t->HeightMM()), static_cast<double>(stored[k][3]), 0.01);
        EXPECT_EQ(t->Rows().size(), 1) << "one row in its one-row box";
        ++k;
    }
    EXPECT_EQ(k, static_cast<int>(stored.size()));
}

// A PDF's text reads as the page's: in every face, blanks read as blanks
// (a Korean face whose control codes share the blank's glyph used to give
// them to the text layer), so the words can be searched and copied.
TEST_F(TextRowsWindow, APdfsTextReadsItsWordsInEveryFace)
{
    const QString text = QStringLiteral("가나 다라 AB CD 0001");
    long double top = 1;
    const char *faces[] = {"NanumGothic", "나눔명조", "굴림", "바탕", "Arial", "Liberation Sans"};
    for (const char *face : faces) {
        TXQCustomLabel &t = Text(otLabel, text, top, 40);
        t.SetFontName(QString::fromUtf8(face));
        t.SetFontSize(9);
        t.SetAutoSize(true);
        top += 4;
    }
    Print(QStringLiteral("words.pdf"));
    const QString read = testsupport::PdfText(pdf);
    ASSERT_FALSE(read.isNull());
    EXPECT_FALSE(read.contains(QChar(1))) << read.toStdString();
    EXPECT_EQ(read.simplified().count(text), static_cast<int>(std::size(faces))) << read.toStdString();
}

// A rich text holding a token, in a box a row deep: the page lays it out
// with the value paper fills in, and paper prints the row the page shows,
// inside the box, not the text laid out again.
TEST_F(TextRowsWindow, ARichTextsTokenPrintsTheRowThePageShows)
{
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    TXQCustomLabel &t = Text(otRichLabel,
                             QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 굴림;}}"
                                            "\\pard\\f0\\fs20 작성일 {DATE} 발행\\par}"),
                             2, 30);
    t.SetObjectBounds(t.LeftMM(), t.TopMM(), 30, 4.7L);
    testsupport::RowRecorder device(t.Left() + t.Width() + 100, t.Top() + t.Height() + 100, 96);
    {
        QPainter painter(&device);
        t.PaintOn(painter);
    }
    const QStringList rows = device.Rows();
    ASSERT_EQ(rows.size(), 1) << rows.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rows.front().startsWith(QStringLiteral("작성일 ") + date.left(3))) << rows.front().toStdString();
    EXPECT_FALSE(rows.front().contains(QLatin1String("{DATE}")));
    const QStringList words = Print(QStringLiteral("rich.pdf"));
    EXPECT_EQ(SortedLetters(words), SortedLetters(rows));
    const QImage paper = testsupport::RenderPdfPage(pdf, 300);
    ASSERT_FALSE(paper.isNull());
    const QRect ink = testsupport::InkBox(paper);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.width(), 30 * 300 / 25.4 + 2);
    EXPECT_LE(ink.height(), 4.7 * 300 / 25.4 + 2);
}

// A picture placed by a click with the picture tool, in the rule its dialog
// offers (the largest box of its proportions), prints in that box: the disc
// in its middle is round on paper.
TEST_F(TextRowsWindow, AClickedPicturePrintsInItsProportions)
{
    const QString file = dir.filePath(QStringLiteral("disc.png"));
    ASSERT_TRUE(DiscPicture().save(file, "PNG"));
    fileAnswer = file;
    TXQDesigner &d = Page();
    const TXQSheetGeometry label = d.SheetGeometry();
    d.SetDrawObjectType(otImage);
    QTest::mouseClick(d.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(d.MMToPixel(label.Left + 4), d.MMToPixel(label.Top + 2)));
    ASSERT_EQ(d.ObjectCount(), 1);
    auto *img = dynamic_cast<TXQImage *>(d.Objects().back());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->ImageAlign(), TXQImage::iaProportional);
    const double boxAspect = static_cast<double>(img->WidthMM() / img->HeightMM());
    EXPECT_NEAR(boxAspect, 200.0 / 120, 0.02);
    Print(QStringLiteral("picture.pdf"));
    ASSERT_TRUE(printed);
    const int ppi = 200;
    const QImage paper = testsupport::RenderPdfPage(pdf, ppi);
    ASSERT_FALSE(paper.isNull());
    const QRect area = labeltest::A4Label3x7Px(0, ppi);
    QRect all, red;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = paper.pixel(x, y);
            const bool isRed = qRed(c) > 160 && qGreen(c) < 90 && qBlue(c) < 90;
            if (isRed || (qBlue(c) > 160 && qGreen(c) < 90 && qRed(c) < 90))
                all |= QRect(x, y, 1, 1);
            if (isRed)
                red |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(red.isEmpty());
    EXPECT_NEAR(red.width(), red.height(), 2) << "a disc, not an ellipse";
    EXPECT_NEAR(all.width(), img->WidthMM() * ppi / 25.4L, 2);
    EXPECT_NEAR(all.height(), img->HeightMM() * ppi / 25.4L, 2);
}

namespace {

struct TAloneCase {
    const char *what;
    QString text;
    const char *face;
    int size;
    bool autoSize;
    long double width, height;
    TAlignment align;
};

const TAloneCase kAloneCases[] = {
    {"a token in a narrow box", QStringLiteral("작성일 {DATE}"), "굴림", 10, false, 22, 14, taLeftJustify},
    {"a token auto-sized", QStringLiteral("{DATE}"), "굴림", 10, true, 20, 8, taLeftJustify},
    {"a token at 36 pt, right-aligned", QStringLiteral("{DATE}"), "바탕", 36, false, 40, 100, taRightJustify},
    {"a token centred", QStringLiteral("발행 {DATE} {TIME}"), "Arial", 14, false, 30, 30, taCenter},
    {"a tab auto-sized", QStringLiteral("No.\t0001"), "굴림", 20, true, 20, 8, taLeftJustify},
    {"tabs in a narrow box", QStringLiteral("A\tB\tC\tD\tEEEE"), "Arial", 12, false, 25, 30, taLeftJustify},
    {"72 pt auto-sized", QStringLiteral("라벨 Jump"), "굴림", 72, true, 20, 8, taLeftJustify},
};

class TextAloneWindow : public TextRowsWindow, public ::testing::WithParamInterface<int> {};

} // namespace

// Each text alone on label 1, printed through "인쇄" onto a PDF: its ink is
// no wider than its box, and paper prints the words the page shows: a
// token's value broken into the box's rows, a tab where the measure counts
// it, and a 72 pt text auto size fitted.
TEST_P(TextAloneWindow, PrintsInsideItsBoxWhatThePageShows)
{
    const TAloneCase &c = kAloneCases[GetParam()];
    SCOPED_TRACE(c.what);
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
    TXQCustomLabel &t = Text(otLabel, c.text, 2, c.width);
    t.SetFontName(QString::fromUtf8(c.face));
    t.SetFontSize(c.size);
    t.SetAlignment(c.align);
    if (c.autoSize) {
        t.SetAutoSize(true);
    } else {
        t.SetObjectBounds(t.LeftMM(), t.TopMM(), c.width, c.height);
        t.SetWordWrap(true);
    }
    // The page lays the text out with the value paper fills in.
    const QStringList rows = t.Rows();
    if (!c.text.contains(QLatin1String("{TIME}"))) {
        EXPECT_EQ(SortedLetters(rows), SortedLetters({QString(c.text).replace(QLatin1String("{DATE}"), date)}));
    }
    const QStringList words = Print(QStringLiteral("alone.pdf"));
    EXPECT_EQ(SortedLetters(words), SortedLetters(rows));
    const QImage paper = testsupport::RenderPdfPage(pdf, 300);
    ASSERT_FALSE(paper.isNull());
    const QRect ink = testsupport::InkBox(paper);
    ASSERT_FALSE(ink.isEmpty());
    const qreal boxPixels = static_cast<qreal>(t.WidthMM()) * 300 / 25.4;
    EXPECT_LE(ink.width(), boxPixels + 2) << "ink " << ink.width() << " px, box " << boxPixels << " px";
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAloneWindow, ::testing::Range(0, static_cast<int>(std::size(kAloneCases))));

}  // namespace text_rows_window_test
