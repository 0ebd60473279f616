// Designs the build of 243c4d8 saved with texts holding two to four bars,
// fitted to two and three rows (auto size on): label, vertical label, data
// field and serial text in seven faces at 6 to 48 pt
// (tests/data/fitted-243c4d8-bars). That build showed every bar as a letter
// of its row. Opened by today's reader, each text keeps its box and shows the
// very rows it showed then, on the page and on paper, so no letter of them is
// lost below the box.
#include "TextBoxDraw.h"
#include "XQPDocument.h"
#include "XQPObjects.h"
#include "XQPPage.h"
#include "fitted_designs.h"
#include "row_recorder.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

const TFittedFixture &FittedBars()
{
    static const TFittedFixture fixture(QStringLiteral("fitted-243c4d8-bars"));
    return fixture;
}

// The rows the page paints of the text, at zoom 100.
QStringList PaintedRows(TXQCustomLabel &t)
{
    testsupport::RowRecorder device(t.Left() + t.Width() + 400, t.Top() + t.Height() + 400, 96);
    QPainter painter(&device);
    t.PaintOn(painter);
    painter.end();
    return device.Rows();
}

// The text printed alone: the rows its print layer's box breaks into, and
// the rows a printer of ppi pixels an inch draws.
struct TPrintedRows {
    QStringList Broken, Drawn;
};

TPrintedRows PrintedRows(TXQCustomLabel &t, int ppi)
{
    TXQPDocument doc;
    doc.Clear();
    doc.Header()->SetVisible(false);
    doc.Footer()->SetVisible(false);
    t.Print(*doc.Canvas(), 0, 0, 0, 0);
    TPrintedRows printed;
    const long double reach = t.LeftMM() + t.WidthMM() + t.TopMM() + t.HeightMM() + 50;
    testsupport::RowRecorder device(static_cast<int>(reach * ppi / 25.4L), static_cast<int>(reach * ppi / 25.4L), ppi);
    {
        TCanvas canvas(&device);
        for (const auto &o : doc.CurrentPageObject()->Objects()) {
            if (const auto *box = dynamic_cast<const TXQPTextBoxObject *>(o.get()))
                printed.Broken << TextBoxRows(*box, box->FCaption);
            o->Draw(canvas, ppi, TPoint(0, 0), nullptr);
        }
    }
    printed.Drawn = device.Rows();
    return printed;
}

} // namespace

TEST(FittedBarDesigns, EveryTextShowsAndPrintsTheRowsItWasFittedTo)
{
    QStringList bad;
    ASSERT_TRUE(FittedBars().ForEachText([&](const TFittedText &e, TXQDesigner &page, TXQCustomLabel &t) {
        QStringList wrong;
        const long double box[] = {t.LeftMM() - page.Sheet().LeftMM(), t.TopMM() - page.Sheet().TopMM(), t.WidthMM(),
                                   t.HeightMM()};
        const long double stored[] = {e.Left, e.Top, e.Width, e.Height};
        for (int i = 0; i < 4; ++i)
            if (std::abs(static_cast<double>(box[i] - stored[i])) > 1e-9) {
                bad << e.Name() + QStringLiteral(": another box");
                return;
            }
        if (FittedLetters(e.Rows.join(QString())) != FittedLetters(t.Caption()))
            wrong << QStringLiteral("the fixture's rows lack letters of ") + t.Caption();
        if (t.Rows() != e.Rows)
            wrong << QStringLiteral("rows ") + QuotedRows(t.Rows()) + QStringLiteral(", fitted to ") +
                       QuotedRows(e.Rows);
        const QStringList painted = PaintedRows(t);
        if (painted != e.Rows)
            wrong << QStringLiteral("paints ") + QuotedRows(painted);
        for (const int ppi : {300, 1200}) {
            const TPrintedRows printed = PrintedRows(t, ppi);
            if (printed.Broken != e.Rows)
                wrong << QStringLiteral("paper's box breaks into ") + QuotedRows(printed.Broken);
            if (printed.Drawn != e.Rows)
                wrong << QStringLiteral("prints at %1 ppi ").arg(ppi) + QuotedRows(printed.Drawn);
        }
        if (!wrong.isEmpty())
            bad << e.Name() + QStringLiteral(": ") + wrong.join(QStringLiteral("; "));
    }));
    EXPECT_TRUE(bad.isEmpty()) << FittedBars().Report(bad);
}
