// Designs an earlier build saved with its texts fitted to their rows (auto
// size on): label, vertical label, data field and serial text in five faces
// at 6 to 72 pt (tests/data/fitted-243c4d8). Opened by today's reader, every
// text keeps the rows that build showed (a bar, which it showed as a letter,
// stays one where its box shows no row for it to start), in the box it stored,
// shows every one of them, and every
// letter reaches the page and the printed PDF; the opened document saves to
// bytes that open and save to the same bytes.
#include "Numbers.h"
#include "TextRows.h"
#include "XQDPrintRun.h"
#include "XQPDocument.h"
#include "XQPPrint.h"
#include "XQSheet.h"
#include "fitted_designs.h"
#include "pdf_tools.h"
#include "row_recorder.h"
#include "test_support.h"

#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

const TFittedFixture &Fitted()
{
    static const TFittedFixture fixture(QStringLiteral("fitted-243c4d8"));
    return fixture;
}

bool ForEachFittedText(const std::function<void(const TFittedText &, TXQDesigner &, TXQCustomLabel &)> &Visit,
                       const std::function<void(const QString &, TXQDesigner &)> &AfterPage = {})
{
    return Fitted().ForEachText(Visit, AfterPage);
}

std::string Report(const QStringList &bad)
{
    return Fitted().Report(bad);
}

QString Sorted(QString s)
{
    std::sort(s.begin(), s.end());
    return s;
}

} // namespace

TEST(FittedDesigns, EveryTextKeepsTheRowsItWasFittedTo)
{
    QStringList bad;
    ASSERT_TRUE(ForEachFittedText([&](const TFittedText &e, TXQDesigner &, TXQCustomLabel &t) {
        const QStringList &want = e.Rows;
        if (t.Rows() != want)
            bad << e.Name() + QStringLiteral(": ") + QuotedRows(t.Rows()) + QStringLiteral(", fitted to ") + QuotedRows(want);
    }));
    EXPECT_TRUE(bad.isEmpty()) << Report(bad);
}

// Which rows a box shows is decided once for the page and paper alike.
TEST(FittedDesigns, EveryRowShowsInTheBoxItWasFittedTo)
{
    QStringList bad;
    ASSERT_TRUE(ForEachFittedText([&](const TFittedText &e, TXQDesigner &, TXQCustomLabel &t) {
        const QStringList rows = t.Rows();
        const TTextRowMeasure m(t.FontName(), t.FontSize(), t.FontStyle());
        const auto places = PlaceTextRows(static_cast<int>(rows.size()), static_cast<qreal>(Round(t.HeightMM() * 100)),
                                          m.RowHeight(), RowDistUnits(t.RowDist()), t.WordWrapBase(), t.Layout());
        QStringList hidden;
        for (size_t i = 0; i < places.size(); ++i)
            if (!places[i].Shown)
                hidden << rows[static_cast<int>(i)];
        if (!hidden.isEmpty())
            bad << e.Name() + QStringLiteral(": hides ") + QuotedRows(hidden) + QStringLiteral(" of ") + QuotedRows(rows);
    }));
    EXPECT_TRUE(bad.isEmpty()) << Report(bad);
}

TEST(FittedDesigns, EveryLetterIsOnThePage)
{
    QStringList bad;
    ASSERT_TRUE(ForEachFittedText([&](const TFittedText &e, TXQDesigner &, TXQCustomLabel &t) {
        testsupport::RowRecorder device(t.Left() + t.Width() + 400, t.Top() + t.Height() + 400, 96);
        {
            QPainter painter(&device);
            t.PaintOn(painter);
        }
        const QStringList painted = device.Rows();
        if (FittedLetters(painted.join(QString())) != FittedLetters(t.Caption()))
            bad << e.Name() + QStringLiteral(": paints ") + QuotedRows(painted);
    }));
    EXPECT_TRUE(bad.isEmpty()) << Report(bad);
}

// Each page printed by its own print run into a PDF of its sheet; the words
// pdftotext reads whose corner lies in a text's box (on its label, with a
// millimetre to spare) are that text's.
TEST(FittedDesigns, EveryLetterIsPrinted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList bad;
    std::vector<std::pair<TFittedText, QString>> onPage; // the page's texts and captions
    std::vector<QRectF> boxes;
    int pdfs = 0;
    const bool opened = ForEachFittedText(
        [&](const TFittedText &e, TXQDesigner &page, TXQCustomLabel &t) {
            onPage.push_back({e, t.Caption()});
            const TXQSheetInfo &s = page.SheetInfo();
            boxes.push_back(QRectF(static_cast<qreal>(s.LeftMargin + t.LeftMM() - page.Sheet().LeftMM()),
                                   static_cast<qreal>(s.TopMargin + t.TopMM() - page.Sheet().TopMM()),
                                   static_cast<qreal>(t.WidthMM()), static_cast<qreal>(t.HeightMM())));
        },
        [&](const QString &, TXQDesigner &page) {
            page.PrintSettings().PrintRepeatGubun = 2;
            page.PrintSettings().PrintSheetCount = 1;
            TXQPDocument doc;
            doc.Header()->SetVisible(false);
            doc.Footer()->SetVisible(false);
            const TXQPrintEnd end = page.Print(doc, false, true, false, nullptr).End;
            const QString pdf = dir.filePath(QStringLiteral("page%1.pdf").arg(++pdfs));
            const TXQSheetInfo &s = page.SheetInfo();
            bool printed = false;
            {
                TXQPPdfTarget target(pdf, s.SheetWidth, s.SheetHeight, 300);
                doc.SetPrintTarget(&target);
                printed = doc.DirectPrint();
                doc.SetPrintTarget(nullptr);
            }
            EXPECT_TRUE(end == TXQPrintEnd::Done || end == TXQPrintEnd::FirstSheet);
            EXPECT_TRUE(printed);
            bool ran = false;
            const std::vector<testsupport::PdfWord> words = testsupport::PdfWords(pdf, 1, &ran);
            EXPECT_TRUE(ran) << "pdftotext";
            std::vector<QString> read(onPage.size());
            for (const testsupport::PdfWord &w : words)
                for (size_t i = 0; i < boxes.size(); ++i)
                    if (boxes[i].adjusted(-1, -1, 1, 1).contains(QPointF(w.xMm, w.yMm))) {
                        read[i] += w.text;
                        break;
                    }
            for (size_t i = 0; i < onPage.size(); ++i)
                if (Sorted(FittedLetters(read[i])) != Sorted(FittedLetters(onPage[i].second)))
                    bad << onPage[i].first.Name() + QStringLiteral(": prints \"") + read[i] + QLatin1Char('"');
            onPage.clear();
            boxes.clear();
        });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(bad.isEmpty()) << Report(bad);
}

TEST(FittedDesigns, OpeningKeepsEveryBoxAsStored)
{
    QStringList bad;
    ASSERT_TRUE(ForEachFittedText([&](const TFittedText &e, TXQDesigner &page, TXQCustomLabel &t) {
        const long double got[] = {t.LeftMM() - page.Sheet().LeftMM(), t.TopMM() - page.Sheet().TopMM(), t.WidthMM(),
                                   t.HeightMM()};
        const long double stored[] = {e.Left, e.Top, e.Width, e.Height};
        for (int i = 0; i < 4; ++i)
            if (std::abs(static_cast<double>(got[i] - stored[i])) > 1e-9) {
                bad << e.Name() + QStringLiteral(": box %1 %2 %3 %4 mm")
                                      .arg(static_cast<double>(got[0]))
                                      .arg(static_cast<double>(got[1]))
                                      .arg(static_cast<double>(got[2]))
                                      .arg(static_cast<double>(got[3]));
                break;
            }
    }));
    EXPECT_TRUE(bad.isEmpty()) << Report(bad);
}

TEST(FittedDesigns, SavedAfterOpeningTheyOpenAndSaveToTheSameBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &file : Fitted().Files()) {
        SCOPED_TRACE(file.toStdString());
        const QString first = dir.filePath(QStringLiteral("first-") + file);
        const QString second = dir.filePath(QStringLiteral("second-") + file);
        {
            TXQDesignDocument doc;
            ASSERT_TRUE(doc.LoadFromLumitraFile(Fitted().Path(file))) << doc.LastError().toStdString();
            ASSERT_TRUE(doc.SaveToLumitraFile(first)) << doc.LastError().toStdString();
        }
        {
            TXQDesignDocument doc;
            ASSERT_TRUE(doc.LoadFromLumitraFile(first)) << doc.LastError().toStdString();
            ASSERT_TRUE(doc.SaveToLumitraFile(second)) << doc.LastError().toStdString();
        }
        const QByteArray a = testsupport::ReadAll(first), b = testsupport::ReadAll(second);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_TRUE(a == b) << a.size() << " bytes, then " << b.size();
    }
}
