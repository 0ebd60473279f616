// Texts of thousands of letters at the largest size, of every kind a design
// holds, drawn on the page, into the label thumbnail, onto a preview page and
// into a PDF: what each road hands to the painter or writes into the PDF
// stays what the box shows, however long the text, and a text a box shows
// whole is drawn whole.
#include "XQDFxLabel.h"
#include "XQDRichLabel.h"
#include "XQDWordArt.h"
#include "objects_test_helpers.h"
#include "RtfDraw.h"
#include "ShownText.h"
#include "pdf_readback.h"
#include "reused_image.h"
#include "hostile_texts.h"
#include "test_support.h"
#include "text_kinds.h"
#include "TextMeasure.h"
#include "TextRows.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <climits>
#include "ink_box.h"
#include <gtest/gtest.h>

namespace {

// Paints nothing; counts the letters of the texts handed to it.
class LetterCountingEngine : public QPaintEngine {
public:
    LetterCountingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        letters += item.text().size();
        for (const QChar c : item.text())
            inked += !c.isSpace();
    }
    Type type() const override { return QPaintEngine::User; }
    qsizetype letters = 0;
    qsizetype inked = 0; // of them, those that are no blank
};

class LetterCounter : public QPaintDevice {
public:
    LetterCounter(int w, int h, int ppi)
        : m_w(w)
        , m_h(h)
        , m_ppi(ppi)
    {
    }
    ~LetterCounter() override = default;
    QPaintEngine *paintEngine() const override { return &m_engine; }
    qsizetype Letters() const { return m_engine.letters; }
    qsizetype InkedLetters() const { return m_engine.inked; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_w;
        case PdmHeight: return m_h;
        case PdmWidthMM: return static_cast<int>(m_w * 25.4 / m_ppi);
        case PdmHeightMM: return static_cast<int>(m_h * 25.4 / m_ppi);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_ppi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_w, m_h, m_ppi;
    mutable LetterCountingEngine m_engine;
};

class HugeSurface : public FakeSurface {
public:
    HugeSurface()
    {
        info.SheetWidth = 80;
        info.SheetHeight = 60;
    }
    int LabelImageWidth() const override { return 160; }
};

enum Kind { kLabel, kVLabel, kMemo, kAutoLabel, kRich, kWordArtLine, kWordArtArc };

const char *Name(Kind k)
{
    static const char *names[] = {"label", "vertical label", "memo", "auto-sized label", "rich text",
                                  "word art on a line", "word art round a circle"};
    return names[k];
}

// The kind with a caption of `letters` letters M, at the largest size (word
// art round a circle at a size it can run round with) or at `size`, which a
// rich text carries in itself, in a box of 60 x 40 mm (40 x 40 round a
// circle).
std::unique_ptr<TXQCustomLabel> Make(Kind k, HugeSurface &page, int letters, int size = 0)
{
    static const TObjectType types[] = {otLabel, otVLabel, otMemo, otLabel, otRichLabel, otWordArt, otWordArt};
    auto t = MakeKind<TXQCustomLabel>(types[k], page);
    const QString text(letters, QLatin1Char('M'));
    t->SetFontName(QStringLiteral("Arial"));
    t->SetFontSize(size > 0 ? size : k == kWordArtArc ? 10 : 1638);
    t->SetObjectBounds(10, 20, k == kWordArtArc ? 40 : 60, 40);
    t->SetWordWrap(true);
    if (k == kRich)
        t->SetCaption(
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs%1 ").arg(size > 0 ? 2 * size : 3276) + text +
            QStringLiteral("\\par}"));
    else
        t->SetCaption(text);
    if (k == kAutoLabel)
        t->SetAutoSize(true);
    if (k == kWordArtArc)
        static_cast<TXQWordArt *>(t.get())->SetWordartType(wtArc);
    return t;
}

enum Road { kDesigner, kThumbnail, kPreviewPage, kPdf };

const char *Name(Road r)
{
    static const char *names[] = {"designer", "thumbnail", "preview page", "PDF at 300 ppi"};
    return names[r];
}

// The letters the road draws of the object.
qsizetype LettersDrawn(TXQCustomLabel &t, Road road)
{
    if (road == kDesigner) {
        LetterCounter device(t.Left() + t.Width() + 1, t.Top() + t.Height() + 1, 96);
        QPainter painter(&device);
        t.PaintOn(painter);
        painter.end();
        return device.Letters();
    }
    if (road == kThumbnail) {
        LetterCounter device(400, 300, 96);
        {
            TCanvas canvas(&device);
            t.Draw(canvas, 2);
        }
        return device.Letters();
    }
    TXQPDocument doc;
    doc.Clear();
    doc.Header()->SetVisible(false);
    doc.Footer()->SetVisible(false);
    t.Print(*doc.Canvas(), 0, 0, 0, 0);
    if (road == kPreviewPage) {
        LetterCounter device(2000, 2000, 96);
        {
            TCanvas canvas(&device);
            for (const auto &o : doc.CurrentPageObject()->Objects())
                o->Draw(canvas, 96, TPoint(0, 0), nullptr);
        }
        return device.Letters();
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("huge.pdf"));
    if (!testsupport::PrintA4Pdf(doc, pdf, 300))
        return -1;
    // The PDF shows each glyph of a text on its own (a reader drops those
    // off the page, which a glyph of 1,638 pt mostly is).
    return testsupport::PdfOperators(pdf).value("Tj");
}

} // namespace

// Every kind on every road: doubling a text the box cannot show whole draws
// no more letters, and what is drawn is a small part of the text. A memo
// never reaches paper.
TEST(HugeText, EveryKindDrawsOnEveryRoadWhatItsBoxShows)
{
    HugeSurface page;
    const int n = 12000;
    for (const Kind k : {kLabel, kVLabel, kMemo, kAutoLabel, kRich, kWordArtLine, kWordArtArc}) {
        auto text = Make(k, page, n);
        auto twice = Make(k, page, 2 * n);
        for (const Road road : {kDesigner, kThumbnail, kPreviewPage, kPdf}) {
            SCOPED_TRACE(testing::Message() << Name(k) << " on the " << Name(road));
            const qsizetype once = LettersDrawn(*text, road);
            const qsizetype doubled = LettersDrawn(*twice, road);
            ASSERT_GE(once, 0);
            EXPECT_NEAR(static_cast<double>(doubled), static_cast<double>(once), 2);
            EXPECT_LT(once, n / 4);
            if (k == kMemo && road >= kPreviewPage)
                EXPECT_EQ(once, 0);
            else
                EXPECT_GT(once, 0);
        }
    }
}

// A rich text at the largest size, or at 100 pt, in its box of 60 x 40 mm:
// on every road, each layout made of it breaks no more rows than a box of
// plain text lays out, whether the text is a letter longer than one laid
// out whole or twenty times that, and wherever it stands in its box.
TEST(HugeText, ARichTextLaysOutTheRowsItsBoxShows)
{
    HugeSurface page;
    for (const int size : {1638, 100})
        for (const int letters : {kShownWholeUpTo + 1, 20 * kShownWholeUpTo})
            for (const TTextLayout layout : {tlTop, tlCenter, tlBottom}) {
                // The rows of the box are a row of its text apart.
                const TRtfLayout rows(Make(kRich, page, letters, size)->Caption(), 6000, 4000, TFont());
                const auto places = rows.PlaceRows(TRtfTextFormat());
                ASSERT_FALSE(places.empty());
                const int bound = TextRowBound(4000, static_cast<int>(places[0].Height));
                for (const Road road : {kDesigner, kThumbnail, kPreviewPage, kPdf}) {
                    SCOPED_TRACE(testing::Message() << size << " pt, " << letters << " letters, layout " << layout
                                                    << ", on the " << Name(road));
                    auto fresh = Make(kRich, page, letters, size);
                    fresh->SetLayout(layout);
                    const int layouts = RtfLayoutsMade(), laidOut = RtfRowsLaidOut();
                    EXPECT_GT(LettersDrawn(*fresh, road), 0);
                    EXPECT_GE(RtfLayoutsMade() - layouts, 1);
                    EXPECT_LE(RtfRowsLaidOut() - laidOut, bound * (RtfLayoutsMade() - layouts));
                }
            }
}

// Rich texts whose letters take no room: zero-width joiners make no row
// deeper and fill none, so no beginning of theirs ever reaches below the
// box. On every road each layout lays out no more letters than the box can
// show, twice over for its beginnings, however many the text holds: 70,000
// joiners more cost nothing more. A text of fewer is laid out whole. So too
// unwrapped, where its one paragraph is one row.
TEST(HugeText, ARichTextOfLettersWithoutRoomLaysOutWhatItsBoxCanShow)
{
    HugeSurface page;
    // A box of 40 x 20 mm: its width, and the depth it lays out to, in
    // pixels of a 96-ppi canvas, where the bound counts them.
    const int bound = ShownLetterBound(static_cast<int>(std::ceil(4000 / kWholePixelUnitsPerPixel)),
                                       static_cast<int>(std::ceil(ShownTextDepth(2000) / kWholePixelUnitsPerPixel)));
    ASSERT_LT(bound, 30000);
    // Letters laid out a layout, and layouts made, drawing the text.
    bool wrapped = true;
    const auto laidOut = [&page, &wrapped](const QString &rtf, Road road) {
        auto t = MakeKind<TXQCustomLabel>(otRichLabel, page);
        t->SetObjectBounds(10, 20, 40, 20);
        t->SetWordWrap(wrapped);
        t->SetCaption(rtf);
        const int layouts = RtfLayoutsMade();
        const qint64 letters = RtfLettersLaidOut();
        LettersDrawn(*t, road);
        const int made = RtfLayoutsMade() - layouts;
        EXPECT_GE(made, 1);
        return std::make_pair((RtfLettersLaidOut() - letters) / std::max(made, 1), made);
    };
    for (const bool wrap : {true, false})
    for (const Road road : {kDesigner, kThumbnail, kPreviewPage, kPdf}) {
        SCOPED_TRACE(testing::Message() << Name(road) << (wrap ? ", wrapped" : ", unwrapped"));
        wrapped = wrap;
        const auto few = laidOut(hostile::JoinersRtf(100), road);
        EXPECT_LE(few.first, 3 * 103);
        const auto many = laidOut(hostile::JoinersRtf(30000), road);
        // The rich layout's fuzzing lays it out in the same box: 40 x 20 mm, wrapped.
        if (road == kDesigner && wrap)
            testsupport::FuzzSeed("fuzz_richlayout", QByteArray("\x27\x13") + hostile::JoinersRtf(30000).toLatin1());
        const auto more = laidOut(hostile::JoinersRtf(100000), road);
        EXPECT_LE(many.first, 2 * bound + 2);
        EXPECT_EQ(more, many);
    }
}

namespace {

// Texts of letters without room, as plain text and as RTF at 10 pt: what a
// road does with them does not grow with their length past the first run.
const struct {
    const char *what;
    QString plain;
} kWithoutRoom[] = {
    {"one letter under 30,000 marks", hostile::MarkedLetter(30000)},
    {"30,000 joiners", QString(30000, QChar(0x200D))},
    {"two runs of 30,000 spaces of no width among three words",
     QStringLiteral("AB") + QString(30000, QChar(0x200B)) + QStringLiteral("CD") + QString(30000, QChar(0x200B)) +
         QStringLiteral("EF")},
};

QString TenPointRtf(const QString &plain)
{
    QString body;
    for (const QChar c : plain)
        body += c.unicode() < 0x80 ? QString(c) : QStringLiteral("\\u%1?").arg(static_cast<short>(c.unicode()));
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + body + QStringLiteral("\\par}");
}

} // namespace

// Plain and rich texts whose letters take no room: a run of them shows its
// first kMostLettersWithoutRoom, and that is all any road lays out, shapes
// or draws of it, in a box of 100 x 100 mm (whose area would let 285,768
// letters be laid out), wrapped or not: breaking and placing a plain text's
// rows shapes its shown letters a few dozen times (the search for where a
// row ends), and a rich layout lays out what shows. Paper is the preview
// page's road up to the device.
TEST(HugeText, LettersWithoutRoomAreLaidOutAsFarAsARunOfThemShows)
{
    HugeSurface page;
    page.info.SheetWidth = page.info.SheetHeight = 120;
    // Two runs at most, and the letters beside them.
    const int run = 2 * kMostLettersWithoutRoom + 8;
    for (const auto &text : kWithoutRoom)
        for (const Kind k : {kLabel, kVLabel, kAutoLabel, kRich})
            for (const bool wrap : {true, false})
                for (const Road road : {kDesigner, kThumbnail, kPreviewPage}) {
                    SCOPED_TRACE(testing::Message() << text.what << ", " << Name(k) << ", "
                                                    << (wrap ? "wrapped" : "unwrapped") << ", on the " << Name(road));
                    auto t = Make(k, page, 1, 10);
                    t->SetObjectBounds(10, 10, 100, 100);
                    t->SetWordWrap(wrap);
                    t->SetCaption(k == kRich ? TenPointRtf(text.plain) : text.plain);
                    const qint64 shaped = TextLettersShaped(), laid = RtfLettersLaidOut();
                    const int layouts = RtfLayoutsMade();
                    EXPECT_LE(LettersDrawn(*t, road), run);
                    if (k == kRich) {
                        EXPECT_GE(RtfLayoutsMade() - layouts, 1);
                        EXPECT_LE(RtfLettersLaidOut() - laid, 2 * run * std::max(RtfLayoutsMade() - layouts, 1));
                    } else {
                        EXPECT_LE(TextLettersShaped() - shaped, 64 * run);
                    }
                }
}

// The letters beside runs of letters without room print as they stand: the
// words before, between and after two runs of 30,000 spaces of no width,
// plain and rich, read back from the PDF.
TEST(HugeText, TheLettersBesideARunWithoutRoomPrint)
{
    HugeSurface page;
    const QString &plain = kWithoutRoom[2].plain;
    for (const Kind k : {kLabel, kRich}) {
        SCOPED_TRACE(Name(k));
        auto t = Make(k, page, 1, 10);
        t->SetCaption(k == kRich ? TenPointRtf(plain) : plain);
        TXQPDocument doc;
        doc.Clear();
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
        t->Print(*doc.Canvas(), 0, 0, 0, 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("beside.pdf"));
        ASSERT_TRUE(testsupport::PrintA4Pdf(doc, pdf, 300));
        QString text = testsupport::PdfText(pdf);
        ASSERT_FALSE(text.isNull());
        text.remove(QChar(0x200B));
        EXPECT_TRUE(text.contains(QStringLiteral("ABCDEF"))) << text.toStdString();
    }
}

// A text its box shows whole is drawn whole on every road, a box fitted to
// its text at the screen's resolution on paper of 300 ppi too.
TEST(HugeText, AShortTextIsDrawnWholeOnEveryRoad)
{
    HugeSurface page;
    for (const Kind k : {kLabel, kVLabel, kMemo, kAutoLabel, kRich, kWordArtLine, kWordArtArc}) {
        auto text = Make(k, page, 5, 10);
        for (const Road road : {kDesigner, kThumbnail, kPreviewPage, kPdf}) {
            SCOPED_TRACE(testing::Message() << Name(k) << " on the " << Name(road));
            EXPECT_EQ(LettersDrawn(*text, road), k == kMemo && road >= kPreviewPage ? 0 : 5);
        }
    }
}

namespace {

// The page drawn as a device of ppi pixels an inch draws it (a printer, or
// the preview at that zoom): its picture of 100 x 80 mm, drawn in the
// store's memory (valid until its next use), or the letters that are no
// blank of the texts handed to the painter.
QImage PaperAt(TXQPDocument &doc, int ppi, testsupport::ReusedImage &store)
{
    QImage img = store.Take(100 * ppi * 10 / 254, 80 * ppi * 10 / 254);
    img.setDotsPerMeterX(static_cast<int>(ppi / 0.0254 + 0.5));
    img.setDotsPerMeterY(img.dotsPerMeterX());
    TCanvas canvas(&img);
    for (const auto &o : doc.CurrentPageObject()->Objects())
        o->Draw(canvas, ppi, TPoint(0, 0), nullptr);
    return img;
}

// The label thumbnail the text draws itself into, at 2 pixels a millimetre.
QImage Thumbnail(TXQCustomLabel &t)
{
    QImage img(200, 160, QImage::Format_RGB32);
    img.fill(Qt::white);
    TCanvas canvas(&img);
    t.Draw(canvas, 2);
    return img;
}

// Every dark pixel of b is dark in a: nothing b shows is cut from a.
bool Covers(const QImage &a, const QImage &b)
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (Dark(b, x, y) && !Dark(a, x, y))
                return false;
    return true;
}

qsizetype InkedLettersAt(TXQPDocument &doc, int ppi)
{
    LetterCounter device(300 * ppi / 25, 300 * ppi / 25, ppi);
    {
        TCanvas canvas(&device);
        for (const auto &o : doc.CurrentPageObject()->Objects())
            o->Draw(canvas, ppi, TPoint(0, 0), nullptr);
    }
    return device.InkedLetters();
}

} // namespace

// A text sized to its rows is fitted where the screen measures them; drawn
// at another resolution its letters take a little more or less room, and
// still every one of them reaches the output, whole: in faces, sizes and
// scripts that grow or shrink there, on its own lines or in rows its box
// was fitted to, aligned and laid out any way, in the label thumbnail, on
// the preview page and paper of 96 to 600 ppi and in the PDF, of every text
// kind that sizes itself to its rows.
TEST(HugeText, AnAutoSizedTextIsDrawnWholeAtEveryResolution)
{
    HugeSurface page;
    const QString texts[] = {
        QStringLiteral("MMMMM"),
        QStringLiteral("라벨인쇄기"),
        QStringLiteral("0123456789"),
        QStringLiteral("Jump\nover the\nlazy dog WWW"),
        // Wider than the box it is fitted in: rows broken by word.
        QStringLiteral("서울특별시 강남구 테헤란로 152 KIM MINJUN 귀하"),
    };
    const TAlignment aligns[] = {taLeftJustify, taCenter, taRightJustify};
    const TTextLayout layouts[] = {tlTop, tlCenter, tlBottom};
    const TObjectType kinds[] = {otLabel, otVLabel, otData, otFxLabel, otDF};
    int n = 0;
    for (const char *face : {"Arial", "굴림", "바탕"})
        for (const int size : {7, 10, 11, 16})
            for (const QString &text : texts) {
                // Every kind meets every text, and the alignments in turn;
                // a text aligned to the left stays at the top, where it is
                // drawn as the roomy box below draws it, and the others take
                // the layouts in turn.
                const TAlignment align = aligns[n % 3];
                const TTextLayout layout = align == taLeftJustify ? tlTop : layouts[n / 3 % 3];
                const TObjectType kind = kinds[(n + n / 5) % 5];
                ++n;
                SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", " << face << " " << size
                                                << " pt, aligned " << static_cast<int>(align) << ", layout "
                                                << static_cast<int>(layout) << ": " << text.toStdString());
                auto t = MakeLaidText(kind, page, QString::fromUtf8(face), size, 30, align, layout, text);
                t->SetAutoSize(true);
                // The rows it was fitted to hold the whole text.
                const QStringList rows = t->Rows();
                const QRegularExpression blanks(QStringLiteral("\\s+"));
                EXPECT_EQ(rows.join(QString()).remove(blanks), QString(text).remove(blanks));
                qsizetype inked = 0;
                for (const QChar c : text)
                    inked += !c.isSpace();
                const auto doc = Printed(*t);

                // The same rows in a box far larger than they are, where
                // nothing breaks at any resolution, nor is cut at the
                // right or the bottom.
                auto roomy = MakeKind<TXQCustomLabel>(otLabel, page);
                roomy->SetFontName(QString::fromUtf8(face));
                roomy->SetFontSize(size);
                roomy->SetObjectBounds(t->LeftMM(), t->TopMM(), 80, 60);
                roomy->SetCaption(rows.join(QLatin1Char('\n')));
                const auto whole = Printed(*roomy);

                // A row whose letters reach past the box's sides (kept a
                // little wider by the fit allowance, or a letter hanging
                // past its advance) is narrowed into it, and drawn so only
                // there.
                // A device of few pixels draws its letters from faces hinted
                // at its size, whose ink it keeps within the box too.
                const auto measure = TTextRowMeasure::Of(QString::fromUtf8(face), size, 0);
                QImage probe(1, 1, QImage::Format_RGB32);
                QPainter raster(&probe);
                const qreal width = std::round(t->WidthMM() * 100);
                const auto asRoomyAt = [&](qreal pixelsPerUnit) {
                    return align == taLeftJustify && std::all_of(rows.begin(), rows.end(), [&](const QString &row) {
                               const TTextRowMeasure::TPlacedRow p = measure->Placed(row);
                               const QRectF drawn =
                                   EndGlyphsDrawnInk(raster, p.Glyphs, pixelsPerUnit * kTextUnitsPerPixel);
                               return p.InkLeft >= 0 && std::max(p.Advance, p.InkRight) <= width &&
                                      (drawn.isEmpty() ||
                                       (drawn.left() >= 0 && drawn.right() * kTextUnitsPerPixel <= width));
                           });
                };
                const bool asRoomy = asRoomyAt(2 / 100.0);
                if (asRoomy) {
                    EXPECT_TRUE(Covers(Thumbnail(*t), Thumbnail(*roomy)));
                }
                const auto &printed = dynamic_cast<const TXQPTextBoxObject &>(*doc->CurrentPageObject()->Objects().front());
                // Page-sized pictures, a pair at each resolution of each
                // text: drawn in memory kept from the last pair.
                static testsupport::ReusedImage roomyStore, fittedStore;
                for (const int ppi : {96, 150, 300, 600}) {
                    SCOPED_TRACE(testing::Message() << ppi << " ppi");
                    EXPECT_EQ(InkedLettersAt(*doc, ppi), inked);
                    // So too a row whose letters reach past its box's top or
                    // bottom is moved into it.
                    const QImage roomyPaper = PaperAt(*whole, ppi, roomyStore);
                    const QRect ink = testsupport::InkBox(roomyPaper);
                    const bool within = ink.top() >= printed.FY * ppi / 2540.0 + 1 &&
                                        ink.bottom() <= printed.FY2 * ppi / 2540.0 - 2;
                    if (asRoomyAt(ppi / 2540.0) && within) {
                        EXPECT_TRUE(PaperAt(*doc, ppi, fittedStore) == roomyPaper);
                    }
                }
                {
                    QTemporaryDir dir;
                    const QString pdf = dir.filePath(QStringLiteral("fitted.pdf"));
                    ASSERT_TRUE(testsupport::PrintA4Pdf(*doc, pdf, 300));
                    EXPECT_EQ(testsupport::WordsOnFirstPage(pdf),
                              rows.join(QLatin1Char(' ')).split(blanks, Qt::SkipEmptyParts));
                }
            }
}

namespace {

QImage OnThePage(TXQCustomLabel &t)
{
    QImage img(t.Width() + 20, t.Height() + 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.translate(10 - t.Left(), 10 - t.Top());
    t.PaintOn(painter);
    return img;
}

QString Rtf(const QString &align, int letters)
{
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard%1\\f0\\fs144 ").arg(align) +
           QStringLiteral("MW").repeated(letters / 2) + QStringLiteral("\\par}");
}

} // namespace

// A rich text cut short keeps the paragraph's alignment and letters: its
// box shows what the box of a text short enough to be laid out whole shows
// from the top, and with the layout at the middle or the bottom it stays at
// the top, having no end to move up to.
TEST(HugeText, ARichTextCutShortDrawsItsBeginningAsAWholeTextDoes)
{
    HugeSurface page;
    for (const char *align : {"\\ql", "\\qc", "\\qr"}) {
        SCOPED_TRACE(align);
        auto rich = [&](int letters, TTextLayout layout) {
            auto t = MakeKind<TXQCustomLabel>(otRichLabel, page);
            t->SetObjectBounds(10, 20, 60, 40);
            t->SetCaption(Rtf(QString::fromLatin1(align), letters));
            t->SetLayout(layout);
            return OnThePage(*t);
        };
        const QImage huge = rich(20000, tlTop);
        EXPECT_EQ(huge, rich(200, tlTop));
        EXPECT_EQ(huge, rich(20000, tlBottom));
        EXPECT_EQ(huge, rich(20000, tlCenter));
        EXPECT_NE(huge, rich(200, tlBottom));
    }
}

// Word art on a line cut to its middle puts its letters where the whole text
// puts them: the middle of a long text, marked, looks as the middle of one
// just short enough to be drawn whole, but for a pixel of rounding of
// letters measured one by one.
TEST(HugeText, WordArtCutToItsMiddleDrawsItAsTheWholeText)
{
    HugeSurface page;
    for (const int angle : {0, 30, 90, 200}) {
        SCOPED_TRACE(testing::Message() << angle << " degrees");
        auto art = [&](int side) {
            auto t = MakeKind<TXQWordArt>(otWordArt, page);
            t->SetFontName(QStringLiteral("Arial"));
            t->SetFontSize(72);
            t->SetObjectBounds(10, 20, 60, 40);
            t->SetAngle(angle);
            const QString half(side, QLatin1Char('M'));
            t->SetCaption(half + QStringLiteral("IHI") + half);
            return OnThePage(*t);
        };
        const QImage whole = art((kShownWholeUpTo - 3) / 2);
        const QImage cut = art(2 * kShownWholeUpTo);
        ASSERT_EQ(cut.size(), whole.size());
        // The pictures alike within a shift of two pixels either way, each
        // letter's edges a pixel apart at the most: a letter misplaced by
        // its width or more would change a third of the ink.
        int ink = 0, differ = INT_MAX;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int n = 0, d = 0;
                for (int y = 2; y < whole.height() - 2; ++y)
                    for (int x = 2; x < whole.width() - 2; ++x) {
                        const bool a = qGray(whole.pixel(x, y)) < 128, b = qGray(cut.pixel(x + dx, y + dy)) < 128;
                        n += a;
                        d += a != b;
                    }
                ink = std::max(ink, n);
                differ = std::min(differ, d);
            }
        EXPECT_GT(ink, 1000);
        EXPECT_LE(differ, ink / 10);
    }
}

// Letters at the rule of 30, many of them: a plain label of 190 x 270 mm at
// 10 pt holding 6,000 letters each followed by 30 zero-width joiners
// (186,000 characters), or 6,000 Korean syllables each under 30 marks. On
// the page and on paper the letters its rows are broken, laid out and drawn
// with grow with the marks and joiners they carry, no more: where a row ends
// is searched from where its letters' own advances end, marks and joiners
// taking no room, as for the letters alone (before, a row's end was searched
// for from its first letter: 180 times the letters alone).
TEST(HugeText, LettersAtTheRuleOfThirtyCostNoMoreThanTheyAdd)
{
    HugeSurface page;
    page.info.SheetWidth = 210;
    page.info.SheetHeight = 297;
    const auto text = [](char16_t first, int span, char16_t mark, int marks) {
        QString t;
        for (int i = 0; i < 6000; ++i) {
            t += QChar(static_cast<char16_t>(first + i % span));
            for (int m = 0; m < marks; ++m)
                t += QChar(static_cast<char16_t>(mark + (mark == 0x200D ? 0 : m % 16)));
        }
        return t;
    };
    const struct {
        const char *what;
        QString alone, carried;
    } kinds[] = {
        {"letters under joiners", text(u'a', 26, 0x200D, 0), text(u'a', 26, 0x200D, kMostLettersWithoutRoom)},
        {"syllables under marks", text(0xAC00, 11172, 0x0300, 0), text(0xAC00, 11172, 0x0300, kMostLettersWithoutRoom)},
    };
    for (const auto &k : kinds)
        for (const Road road : {kDesigner, kPreviewPage}) {
            SCOPED_TRACE(testing::Message() << k.what << " on the " << Name(road));
            const auto shaped = [&](const QString &caption) {
                auto t = Make(kLabel, page, 1, 10);
                t->SetObjectBounds(10, 10, 190, 270);
                t->SetCaption(caption);
                const qint64 before = TextLettersShaped();
                EXPECT_GT(LettersDrawn(*t, road), 0);
                return TextLettersShaped() - before;
            };
            const qint64 alone = shaped(k.alone);
            const qint64 carried = shaped(k.carried);
            EXPECT_LE(carried, (kMostLettersWithoutRoom + 1) * alone * 5 / 4) << alone;
        }
}
