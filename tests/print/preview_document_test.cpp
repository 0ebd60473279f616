// The preview document on its own: recorded, printed to a PDF and saved and
// loaded without any window, and shown by a control that forwards to it.
#include "preview_helpers.h"
#include "pdf_tools.h"
#include "print_test_helpers.h"

#include "XQPDocument.h"

#include "Numbers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace printtest;

namespace {

// Labels of a merge run: n labels, 3 x 7 a page, each a framed rectangle
// with a black square in its corner.
void RecordLabels(TXQPDocument &d, int n)
{
    d.Header()->SetVisible(false);
    d.Footer()->SetVisible(false);
    TXQPCanvas &c = *d.Canvas();
    for (int i = 0; i < n; ++i) {
        const int slot = i % 21;
        if (slot == 0 && i > 0)
            d.NewPage();
        const long double x = (slot % 3) * 70, y = (slot / 3) * 42.3L;
        c.Brush().SetStyle(bsClear);
        c.Rectangle(x + 2, y + 2, x + 68, y + 40, XQPMillimeters);
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(clBlack);
        c.Rectangle(x + 5, y + 5, x + 10, y + 10, XQPMillimeters);
    }
}

TEST(PreviewDocument, MergePrintingToPdfMakesNoWindow)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    const auto widgetsBefore = QApplication::allWidgets().size();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    {
        TXQPDocument d;
        RecordLabels(d, 30);
        ASSERT_EQ(d.NumPages(), 2);
        EXPECT_EQ(d.Page(1)->Objects().size(), 18u);
        TXQPPdfTarget target(pdf, 210, 297, 300);
        d.SetPrintTarget(&target);
        ASSERT_TRUE(d.DirectPrint());
        d.SetPrintTarget(nullptr);
        EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    }
    EXPECT_TRUE(runner.messages.isEmpty());
    const std::vector<QImage> pages = testsupport::RenderPdfPages(pdf, 72);
    ASSERT_EQ(pages.size(), 2u);
    const QImage &second = pages[1];
    auto dark = [&](long double xmm, long double ymm) { return qGray(second.pixel(Px(xmm, 72), Px(ymm, 72))) < 60; };
    // Page 2 holds labels 22 to 30: slots 0 to 8, the last one in row 2, column 2.
    EXPECT_TRUE(dark(7.5L, 7.5L));
    EXPECT_TRUE(dark(140 + 7.5L, 2 * 42.3L + 7.5L));
    EXPECT_FALSE(dark(7.5L, 3 * 42.3L + 7.5L)) << "no tenth label";
}

TEST(PreviewDocument, SavedAndLoadedWithoutAControl)
{
    TXQPDocument a;
    RecordLabels(a, 25);
    a.Header()->SetCaption(QStringLiteral("{PAGE}"));
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    a.SaveToStream(buf);
    buf.seek(10);
    TXQPDocument b;
    b.LoadFromStream(buf);
    ASSERT_EQ(b.NumPages(), 2);
    EXPECT_EQ(b.Page(0)->Objects().size(), 42u);
    EXPECT_EQ(b.Header()->Caption(), QStringLiteral("{PAGE}"));
    EXPECT_EQ(b.RenderPageImage(2, 96), a.RenderPageImage(2, 96));
}

TEST(PreviewDocument, TheControlShowsAndForwardsToItsDocument)
{
    previewtest::EventLog log;
    TXQPPreview p;
    previewtest::Watch(p, log);
    TXQPDocument &d = p.Document();
    d.Canvas()->Brush().SetColor(clRed);
    d.Canvas()->Rectangle(10, 10, 50, 50, XQPMillimeters);
    d.NewPage();
    EXPECT_EQ(p.NumPages(), 2);
    EXPECT_EQ(p.CurrentPage(), 2);
    p.ClippingEnabled = false;
    EXPECT_FALSE(d.ClippingEnabled);
    p.FirstPage();
    // The page image shows the document's current page.
    const TXQPPageMetafile &shown = p.PageImage()->PageImage();
    QImage img(shown.Width(), shown.Height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        shown.Play(painter, QRectF(0, 0, img.width(), img.height()));
    }
    EXPECT_TRUE(Is(img, Px(30, 96), Px(30, 96), clRed));
    EXPECT_EQ(log.entries.filter(QStringLiteral("PageChange")), (QStringList{"PageChange(2)", "PageChange(1)", "PageChange(1)"}));
    d.Clear();
    EXPECT_TRUE(log.entries.contains(QStringLiteral("CanvasChange(control)"))) << "events name the control";
}

// An empty or blank face name (set in code or read from a damaged file) draws
// with the default face instead of a font without a family.
TEST(PreviewDocument, UnusableFaceNamesDrawWithTheDefaultFace)
{
    for (const QString &face : {QString(), QStringLiteral("   "), QStringLiteral("\t\x01")}) {
        TXQPDocument d;
        d.Header()->Font().SetName(face);
        d.Header()->SetCaption(QStringLiteral("HEAD"));
        d.Canvas()->Font().SetName(face);
        d.Canvas()->Font().SetColor(clBlack);
        d.Canvas()->TextOut(30, 60, QStringLiteral("WWWW"), XQPMillimeters);
        const QImage page = d.RenderPageImage(1, 96);
        EXPECT_FALSE(Ink(page.copy(Px(30, 96), Px(60, 96), Px(40, 96), Px(10, 96)), clBlack).isEmpty());
        EXPECT_FALSE(Ink(page.copy(0, Px(20, 96), page.width(), Px(8, 96)), clBlack).isEmpty()) << "header";

        // Saved with that face and read back, the page still draws.
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        d.SaveToStream(buf);
        buf.seek(10);
        TXQPDocument back;
        back.LoadFromStream(buf);
        EXPECT_EQ(back.RenderPageImage(1, 96), page);
    }
}

} // namespace
