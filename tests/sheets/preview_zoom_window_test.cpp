// The print-preview window shows what prints at every zoom its buttons
// reach: a sheet of ten labels, turned (가로용지) or not, each label's text
// on screen where the PDF printed from the window holds it, page by page
// and record by record.
#include "road_test_helpers.h"

#include "ModalRunner.h"
#include "UPrnPreview.h"
#include "XQDCustomLabel.h"
#include "XQDData.h"
#include "XQDObjectFactory.h"
#include "XQPPageImage.h"
#include "XQPPreview.h"
#include "reused_image.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Mean darkness (0 white .. 1 black) of each cell of a grid laid over a page
// image, after shrinking it to a fixed width (an average over the pixels,
// so that the resolution drawn at matters little).
std::vector<double> GridInk(const QImage &page, int across, int down)
{
    const QImage small = page.convertToFormat(QImage::Format_RGB32)
                             .scaled(across * 20, down * 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<double> ink(size_t(across * down), 0);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            ink[size_t((y / 20) * across + x / 20)] += (255 - qGray(small.pixel(x, y))) / 255.0 / 400;
    return ink;
}

// The page as the preview paints it, without gutter, outline and shadow,
// at 240 x 240 pixels (the widget's own painting, shrunk).
QImage ShownPage(TXQPPreview &p)
{
    QApplication::processEvents();
    TXQPPageImage &image = *p.PageImage();
    const int g = image.Gutter() + 1, s = image.Shadow()->Width();
    // Two pixels short on the right and at the bottom, where the outline may
    // round into the page.
    const QRect page(g, g, image.width() - s - 2 * g - 2, image.height() - s - 2 * g - 2);
    // Painted at its own size in the memory of the zoom before: a picture of
    // a page at 400 % mapped afresh at every zoom was most of this table's
    // time.
    static testsupport::ReusedImage store;
    QImage whole = store.Take(page.width(), page.height());
    image.render(&whole, QPoint(), QRegion(page));
    QImage shown(240, 240, QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    painter.scale(240.0 / page.width(), 240.0 / page.height());
    painter.drawImage(0, 0, whole);
    return shown;
}

// A label text of the design at (x, y) mm into the label.
void AddText(TXQDesigner &d, const QString &caption, long double x, long double y)
{
    auto text = CreateDesignObject(otLabel, &d);
    auto &label = static_cast<TXQCustomLabel &>(*text);
    label.SetCaption(caption);
    label.SetFontSize(16);
    text->SetObjectBounds(d.SheetGeometry().Left + x, d.SheetGeometry().Top + y, 40, 10);
    d.Content().Add(std::move(text))->SetParented(true);
}

} // namespace

TEST(PrintPreviewWindow, EveryZoomShowsTheTextsThePdfHolds)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    ScopedPrinters none;
    QTemporaryDir dir;
    SqliteMembers members(dir.filePath("m.db"), {"이름"},
                          {{"KIM"}, {"LEE"}, {"PARK"}, {"CHOI"}, {"JUNG"}, {"KANG"}, {"CHO"}, {"YOON"}, {"JANG"}, {"LIM"}});
    for (const bool landscape : {false, true})
        for (const bool data : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(landscape ? "가로용지" : "세로용지", data ? "data" : "pages").toStdString());
            // Ten labels of 50 x 30 mm, two across and five down.
            FakeRoadLink link(data ? 1 : 2, 2, 5);
            for (int i = 0; i < link.SlotCount(); ++i) {
                TXQDesigner &page = *link.Page(i);
                page.SetPrinterOrientation(landscape ? 1 : 0);
                page.PrintSettings().PrintRepeatGubun = 2;
                page.PrintState.DGMPrn = true;
                // Outlines on screen alone would tell nothing about the texts.
                page.PrintSettings().LabelOutlineColor = clWhite;
            }
            if (data) {
                link.Bind(0);
                link.table = &members;
                TXQDesigner &page = *link.Page(0);
                page.SetDataSource(&members);
                // A record a label.
                page.PrintSettings().PrintRepeatGubun = 3;
                page.PrintState.DGMPrn = false;
                auto made = CreateDesignObject(otData, &page);
                static_cast<TXQData &>(*made).SetDataField(QStringLiteral("이름"));
                made->SetObjectBounds(page.SheetGeometry().Left + 4, page.SheetGeometry().Top + 4, 40, 10);
                page.Content().Add(std::move(made))->SetParented(true);
                AddText(page, QStringLiteral("TXT"), 4, 16);
            } else {
                AddText(*link.Page(0), QStringLiteral("PAGE ONE"), 4, 10);
                AddText(*link.Page(1), QStringLiteral("PAGE TWO"), 4, 10);
            }
            link.state.mnPrnMode = 1;
            TfrmPrnPreview w(link, nullptr);
            QString message;
            ASSERT_TRUE(w.PreparePages(true, message)) << message.toStdString();
            w.resize(1400, 1300);
            w.show();
            w.acZoomToFitExecute();
            // The last page is the one with the words looked for.
            if (!data)
                w.PageMove(TfrmPrnPreview::pmNext);
            TXQPPreview &p = *w.CurrentPreview();
            std::vector<std::pair<int, std::vector<double>>> shown;
            shown.emplace_back(p.Zoom(), GridInk(ShownPage(p), 6, 6));
            while (p.Zoom() > p.MinZoom()) {
                w.tbZMinus->click();
                shown.emplace_back(p.Zoom(), GridInk(ShownPage(p), 6, 6));
            }
            while (p.Zoom() < p.MaxZoom()) {
                w.tbZPlus->click();
                shown.emplace_back(p.Zoom(), GridInk(ShownPage(p), 6, 6));
            }
            EXPECT_EQ(shown.back().first, 400);

            const QString pdf = dir.filePath(QStringLiteral("zoom%1%2.pdf").arg(landscape).arg(data));
            w.AskPdfFileName = [&] { return pdf; };
            ASSERT_TRUE(w.acPrintExecute());
            const QString words = PdfText(pdf);
            EXPECT_EQ(words.count(data ? QStringLiteral("TXT") : QStringLiteral("PAGE TWO")), 10) << words.toStdString();
            if (data) {
                EXPECT_TRUE(words.contains(QStringLiteral("KIM")) && words.contains(QStringLiteral("LIM")))
                    << words.toStdString();
            }
            const std::vector<QImage> printed = RenderPdfPages(pdf, 40);
            ASSERT_EQ(printed.size(), data ? 1u : 2u);
            const std::vector<double> want = GridInk(printed.back(), 6, 6);
            for (const auto &[zoom, ink] : shown)
                for (size_t c = 0; c < want.size(); ++c) {
                    EXPECT_GE(ink[c], want[c] * 0.45 - 0.005) << "cell " << c << " at " << zoom << " %";
                    EXPECT_LE(ink[c], want[c] * 1.8 + 0.005) << "cell " << c << " at " << zoom << " %";
                }
        }
}
