// Designs an earlier build saved with its texts fitted to their rows (auto
// size on): label, vertical label, data field and serial text in five faces
// at 6 to 72 pt (tests/data/fitted-243c4d8). Opened by today's reader, every
// text keeps the rows that build showed (a bar, which it showed as a letter,
// stays one where its box shows no row for it to start), in the box it stored,
// shows every one of them, and every
// letter reaches the page and the printed PDF; the opened document saves to
// bytes that open and save to the same bytes.
#include "Numbers.h"
#include "PathJoin.h"
#include "TextRows.h"
#include "XQDCustomLabel.h"
#include "XQDesignDocument.h"
#include "XQDPrintRun.h"
#include "XQDesigner.h"
#include "XQPDocument.h"
#include "XQPPrint.h"
#include "XQSheet.h"
#include "pdf_tools.h"
#include "row_recorder.h"
#include "test_support.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

QString FittedFolder()
{
    return JoinPath(QStringLiteral(PLAKATO_FIXTURES_DIR), QStringLiteral("fitted-243c4d8"));
}

// One text of the fixtures as the build that saved it stored and showed it.
struct TFittedText {
    QString File;
    int Page = 0;   // from 1
    int Object = 0; // from 1, in the page's order
    QString Kind, Face;
    int Size = 0;
    long double Left = 0, Top = 0, Width = 0, Height = 0;
    QStringList Rows;

    QString Name() const
    {
        return QStringLiteral("%1 page %2 #%3 %4 %5 %6 pt").arg(File).arg(Page).arg(Object).arg(Kind, Face).arg(Size);
    }
};

long double LongDouble(const QString &s)
{
    return std::strtold(s.toLatin1().constData(), nullptr);
}

// expected-rows.txt, as its header says.
const std::vector<TFittedText> &FittedTexts()
{
    static const std::vector<TFittedText> texts = [] {
        std::vector<TFittedText> out;
        QFile f(JoinPath(FittedFolder(), QStringLiteral("expected-rows.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList c = line.split(QLatin1Char('\t'));
            if (c.size() != 11)
                continue;
            out.push_back({c[0], c[1].toInt(), c[2].toInt(), c[3], c[4], c[5].toInt(), LongDouble(c[6]),
                           LongDouble(c[7]), LongDouble(c[8]), LongDouble(c[9]), c[10].split(QStringLiteral(" ⏎ "))});
        }
        return out;
    }();
    return texts;
}

QStringList FittedFiles()
{
    QStringList files;
    for (const TFittedText &t : FittedTexts())
        if (!files.contains(t.File))
            files << t.File;
    return files;
}

// Letters alone: blanks and bars take no ink. A PDF's text may give a word
// space as a control character; that is a blank too.
QString Letters(const QString &s)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s|\\x{1}-\\x{1f}]+"));
    return QString(s).remove(blanks);
}

QString Sorted(QString s)
{
    std::sort(s.begin(), s.end());
    return s;
}

// Every fixture opened in turn; Visit sees each listed text with its page
// and the object the reader made of it. False (and a failure) when a file
// does not open or holds other objects than the list says.
bool ForEachFittedText(const std::function<void(const TFittedText &, TXQDesigner &, TXQCustomLabel &)> &Visit,
                       const std::function<void(const QString &, TXQDesigner &)> &AfterPage = {})
{
    if (FittedTexts().empty()) {
        ADD_FAILURE() << "no texts in expected-rows.txt";
        return false;
    }
    for (const QString &file : FittedFiles()) {
        TXQDesignDocument doc;
        if (!doc.LoadFromLumitraFile(JoinPath(FittedFolder(), file))) {
            ADD_FAILURE() << file.toStdString() << ": " << doc.LastError().toStdString();
            return false;
        }
        std::map<int, int> listed;
        for (const TFittedText &e : FittedTexts())
            if (e.File == file)
                ++listed[e.Page];
        if (doc.PageCount() != static_cast<int>(listed.size())) {
            ADD_FAILURE() << file.toStdString() << ": " << doc.PageCount() << " pages";
            return false;
        }
        for (int p = 0; p < doc.PageCount(); ++p) {
            TXQDesigner &page = *doc.Page(p);
            const QVector<TXQGraphic *> objects = page.Objects();
            if (objects.size() != listed[p + 1]) {
                ADD_FAILURE() << file.toStdString() << " page " << p + 1 << ": " << objects.size() << " objects";
                return false;
            }
            for (const TFittedText &e : FittedTexts()) {
                if (e.File != file || e.Page != p + 1)
                    continue;
                auto *t = dynamic_cast<TXQCustomLabel *>(objects[e.Object - 1]);
                if (!t || t->FontName() != e.Face || t->FontSize() != e.Size) {
                    ADD_FAILURE() << e.Name().toStdString() << ": another object";
                    return false;
                }
                Visit(e, page, *t);
            }
            if (AfterPage)
                AfterPage(file, page);
        }
    }
    return true;
}

// One line for the texts a property fails for: how many of all, then each.
std::string Report(const QStringList &bad)
{
    return QStringLiteral("%1 of %2 texts:\n%3")
        .arg(bad.size())
        .arg(FittedTexts().size())
        .arg(bad.join(QLatin1Char('\n')))
        .toStdString();
}

QString Shown(const QStringList &rows)
{
    return QLatin1Char('"') + rows.join(QStringLiteral("\" \"")) + QLatin1Char('"');
}

} // namespace

TEST(FittedDesigns, EveryTextKeepsTheRowsItWasFittedTo)
{
    QStringList bad;
    ASSERT_TRUE(ForEachFittedText([&](const TFittedText &e, TXQDesigner &, TXQCustomLabel &t) {
        const QStringList &want = e.Rows;
        if (t.Rows() != want)
            bad << e.Name() + QStringLiteral(": ") + Shown(t.Rows()) + QStringLiteral(", fitted to ") + Shown(want);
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
            bad << e.Name() + QStringLiteral(": hides ") + Shown(hidden) + QStringLiteral(" of ") + Shown(rows);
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
        if (Letters(painted.join(QString())) != Letters(t.Caption()))
            bad << e.Name() + QStringLiteral(": paints ") + Shown(painted);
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
            page.PrintRepeatGubun = 2;
            page.PrintSheetCount = 1;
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
                if (Sorted(Letters(read[i])) != Sorted(Letters(onPage[i].second)))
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
    for (const QString &file : FittedFiles()) {
        SCOPED_TRACE(file.toStdString());
        const QString first = dir.filePath(QStringLiteral("first-") + file);
        const QString second = dir.filePath(QStringLiteral("second-") + file);
        {
            TXQDesignDocument doc;
            ASSERT_TRUE(doc.LoadFromLumitraFile(JoinPath(FittedFolder(), file))) << doc.LastError().toStdString();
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
