// Which measure a text's box keeps its rows by. A box read from a file keeps
// the rows it was fitted to before (in the face at whole pixels at 96 ppi)
// until its text, face, size or box changes: through opening, paper, its
// property dialog confirmed as it opened, and a save and another opening. A
// box drawn in this program is measured in true units alone. Auto size
// reaches one box from any start, fitted to its rows' ink, and no wider
// than the wider of its start and its widest unit.
#include "Numbers.h"
#include "PrintTokens.h"
#include "TextBoxDraw.h"
#include "TextRows.h"
#include "ModalRunner.h"
#include "XQDLabel.h"
#include "XQDRichLabel.h"
#include "XQPDocument.h"
#include "XQPObjects.h"
#include "XQPPage.h"
#include "designer_test_helpers.h"
#include "dialog_ok.h"
#include "fitted_designs.h"
#include "row_recorder.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace text_fit_rules_test {

namespace {

// The rows the page paints of the text at zoom 100, and how much narrower
// than laid out it draws the narrowest of them.
struct TPainted {
    QStringList Rows;
    qreal Narrowest = 1;
};

TPainted Painted(TXQCustomLabel &t)
{
    testsupport::RowRecorder device(t.Left() + t.Width() + 400, t.Top() + t.Height() + 400, 96);
    {
        QPainter painter(&device);
        t.PaintOn(painter);
    }
    TPainted p;
    p.Rows = device.Rows();
    for (const qreal narrow : device.Narrowings())
        p.Narrowest = std::min(p.Narrowest, narrow);
    return p;
}

// The text printed alone at 300 ppi: the rows drawn, and for a plain text
// the rows its print layer's box breaks into.
struct TPrinted {
    QStringList Broken, Drawn;
};

TPrinted Printed(TXQCustomLabel &t)
{
    TXQPDocument doc;
    doc.Clear();
    doc.Header()->SetVisible(false);
    doc.Footer()->SetVisible(false);
    t.Print(*doc.Canvas(), 0, 0, 0, 0);
    TPrinted printed;
    const int ppi = 300;
    const long double reach = t.LeftMM() + t.WidthMM() + t.TopMM() + t.HeightMM() + 50;
    testsupport::RowRecorder device(static_cast<int>(reach * ppi / 25.4L), static_cast<int>(reach * ppi / 25.4L), ppi);
    {
        TCanvas canvas(&device);
        for (const auto &o : doc.CurrentPageObject()->Objects()) {
            if (const auto *box = dynamic_cast<const TXQPTextBoxObject *>(o.get()))
                if (!box->FCaption.contains(QLatin1String("{\\rtf")))
                    printed.Broken << TextBoxRows(*box, box->FCaption);
            o->Draw(canvas, ppi, TPoint(0, 0), nullptr);
        }
    }
    printed.Drawn = device.Rows();
    return printed;
}

TXQLabel *PlacedLabel(TXQDesigner &page, const QString &text, const QString &face, int size, TFontStyles style = 0)
{
    auto *t = static_cast<TXQLabel *>(AddShape(page, otLabel, 3, 3));
    t->SetCaption(text);
    TFont f;
    f.SetName(face);
    f.SetSize(size);
    f.SetStyle(style);
    t->SetFont(f);
    return t;
}

std::shared_ptr<TXQDesigner> LabelPage()
{
    auto page = std::make_shared<TXQDesigner>();
    page->resize(1600, 1200);
    ShowLabel(*page, A4Labels3x7());
    return page;
}

long double BoxOf(const TXQCustomLabel &t, int i)
{
    const long double box[] = {t.LeftMM(), t.TopMM(), t.WidthMM(), t.HeightMM()};
    return box[i];
}

} // namespace

// "MMMM MMMM" in a box the user draws 5 % narrower than its row breaks into
// its two words at every size, in both faces, and paper breaks it alike.
// Read from a file, the same box keeps its row where the measure boxes were
// fitted with before fits it, until the box changes.
TEST(TextFitRules, ADrawnBoxIsMeasuredInTrueUnitsAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int keptOnOneRow = 0;
    QStringList bad;
    const QStringList want = {QStringLiteral("MMMM"), QStringLiteral("MMMM")};
    for (const QString &face : {QStringLiteral("Arial"), QStringLiteral("굴림")})
        for (const int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20}) {
            TXQDesignDocument doc;
            TXQDesigner *page = doc.CreateXQDesigner(0, 420);
            ShowLabel(*page, A4Labels3x7());
            TXQLabel *t = PlacedLabel(*page, QStringLiteral("MMMM MMMM"), face, size);
            const TTextRowMeasure m(face, size, 0);
            const long double width = std::floor(m.Width(QStringLiteral("MMMM MMMM")) * 0.95) / 100.0L;
            const long double height = std::ceil(TextBlockHeight(2, m.RowHeight(), 0, 1)) / 100.0L;
            t->SetObjectBounds(t->LeftMM(), t->TopMM(), width, height);
            page->UpdateSelectedObject(t);
            const QString name = QStringLiteral("%1 %2 pt: ").arg(face).arg(size);
            if (t->Rows() != want)
                bad << name + QStringLiteral("rows ") + QuotedRows(t->Rows());
            const TPrinted printed = Printed(*t);
            if (printed.Broken != want || printed.Drawn != want)
                bad << name + QStringLiteral("paper ") + QuotedRows(printed.Broken) + QLatin1Char('/') +
                           QuotedRows(printed.Drawn);
            // Saved and read, the box keeps its rows by the measure boxes
            // were fitted with before, page and paper alike, until its box
            // changes.
            const QString file = dir.filePath(QStringLiteral("mmmm.dgf"));
            ASSERT_TRUE(doc.SaveToLumitraFile(file)) << doc.LastError().toStdString();
            TXQDesignDocument back;
            ASSERT_TRUE(back.LoadFromLumitraFile(file)) << back.LastError().toStdString();
            auto *read = dynamic_cast<TXQCustomLabel *>(back.Page(0)->Objects().front());
            ASSERT_NE(read, nullptr);
            const QStringList stored = read->Rows();
            if (Printed(*read).Drawn != stored)
                bad << name + QStringLiteral("read: shows ") + QuotedRows(stored) + QStringLiteral(", prints ") +
                           QuotedRows(Printed(*read).Drawn);
            keptOnOneRow += stored.size() == 1 ? 1 : 0;
            read->SetObjectBounds(read->LeftMM(), read->TopMM(), read->WidthMM(), read->HeightMM() + 0.01L);
            back.Page(0)->UpdateSelectedObject(read);
            if (read->Rows() != want || Printed(*read).Drawn != want)
                bad << name + QStringLiteral("read, its box changed: ") + QuotedRows(read->Rows());
        }
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
    // Where the earlier measure fitted the row, the box read keeps it.
    EXPECT_GT(keptOnOneRow, 0);
}

namespace {

// The fixtures of builds before, each text's page, object and what that
// build showed of it.
const TFittedFixture &Fixture(const QString &folder)
{
    static std::map<QString, std::unique_ptr<TFittedFixture>> kept;
    auto &f = kept[folder];
    if (!f)
        f = std::make_unique<TFittedFixture>(folder);
    return *f;
}

// What a text of a stored design shows: its box (from the label's corner)
// and its rows on the page and on paper.
struct TShown {
    long double Box[4] = {};
    QStringList Page, Paper;
};

TShown ShownOf(TXQDesigner &page, TXQCustomLabel &t)
{
    TShown s;
    s.Box[0] = t.LeftMM() - page.Sheet().LeftMM();
    s.Box[1] = t.TopMM() - page.Sheet().TopMM();
    s.Box[2] = t.WidthMM();
    s.Box[3] = t.HeightMM();
    s.Page = Painted(t).Rows;
    s.Paper = Printed(t).Drawn;
    return s;
}

QString Differs(const TFittedText &e, const TShown &s)
{
    QStringList wrong;
    const long double stored[] = {e.Left, e.Top, e.Width, e.Height};
    for (int i = 0; i < 4; ++i)
        if (std::abs(static_cast<double>(s.Box[i] - stored[i])) > 1e-9) {
            wrong << QStringLiteral("box %1 x %2 mm").arg(static_cast<double>(s.Box[2])).arg(static_cast<double>(s.Box[3]));
            break;
        }
    if (s.Page != e.Rows)
        wrong << QStringLiteral("shows ") + QuotedRows(s.Page);
    if (s.Paper != e.Rows)
        wrong << QStringLiteral("prints ") + QuotedRows(s.Paper);
    return wrong.join(QStringLiteral("; "));
}

// Every text of every design of Folder, opened: as opened; after its
// property dialog confirmed as it opened; and after the design so confirmed
// is saved and opened again. Bad gets what changed.
void StoredTextsStay(const QString &folder, QStringList &bad)
{
    const TFittedFixture &fixture = Fixture(folder);
    ASSERT_FALSE(fixture.Texts().empty()) << folder.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    int confirmed = 0;
    runner.onDialog = [&](QDialog &d) {
        confirmed += testsupport::ClickOk(d) ? 1 : 0;
        return d.result();
    };
    for (const QString &file : fixture.Files()) {
        const QString saved = dir.filePath(file);
        {
            TXQDesignDocument doc;
            ASSERT_TRUE(doc.LoadFromLumitraFile(fixture.Path(file))) << doc.LastError().toStdString();
            for (const TFittedText &e : fixture.Texts()) {
                if (e.File != file)
                    continue;
                TXQDesigner &page = *doc.Page(e.Page - 1);
                auto *t = dynamic_cast<TXQCustomLabel *>(page.Objects().at(e.Object - 1));
                ASSERT_NE(t, nullptr) << e.Name().toStdString();
                if (const QString d = Differs(e, ShownOf(page, *t)); !d.isEmpty())
                    bad << e.Name() + QStringLiteral(" opened: ") + d;
                t->ShowPropertyEditor(2);
                if (const QString d = Differs(e, ShownOf(page, *t)); !d.isEmpty())
                    bad << e.Name() + QStringLiteral(" confirmed as opened: ") + d;
            }
            ASSERT_TRUE(doc.SaveToLumitraFile(saved)) << doc.LastError().toStdString();
        }
        TXQDesignDocument doc;
        ASSERT_TRUE(doc.LoadFromLumitraFile(saved)) << doc.LastError().toStdString();
        for (const TFittedText &e : fixture.Texts()) {
            if (e.File != file)
                continue;
            TXQDesigner &page = *doc.Page(e.Page - 1);
            auto *t = dynamic_cast<TXQCustomLabel *>(page.Objects().at(e.Object - 1));
            ASSERT_NE(t, nullptr) << e.Name().toStdString();
            if (const QString d = Differs(e, ShownOf(page, *t)); !d.isEmpty())
                bad << e.Name() + QStringLiteral(" saved and opened: ") + d;
        }
    }
    // The dialogs ran: every kind but the data field, which shows none
    // without merge data.
    EXPECT_GT(confirmed, 0) << folder.toStdString();
}

} // namespace

TEST(TextFitRules, StoredTextsKeepRowsAndBoxThroughDialogsSavesAndOpenings)
{
    for (const QString &folder : {QStringLiteral("fitted-243c4d8"), QStringLiteral("fitted-243c4d8-bars"),
                                   QStringLiteral("fitted-fa8773d-rich")}) {
        SCOPED_TRACE(folder.toStdString());
        QStringList bad;
        StoredTextsStay(folder, bad);
        EXPECT_TRUE(bad.isEmpty()) << Fixture(folder).Report(bad);
    }
}

namespace {

// Letters without blanks, bars and the figures of a date or a time, which
// may pass a minute between two drawings.
QString LettersapartFromClock(const QString &s)
{
    static const QRegularExpression clock(QStringLiteral("[0-9:.\\-]"));
    return FittedLetters(s).remove(clock);
}

QStringList ApartFromClock(const QStringList &rows)
{
    QStringList out;
    for (const QString &r : rows)
        out << LettersapartFromClock(r);
    return out;
}

// The width a unit takes alone: its value's advance or its typed room,
// whichever is wider, and its letters' ink, the slant included.
qreal UnitWidth(const TTextRowMeasure &m, const QString &unit, bool blank)
{
    const QString shown = FirstPageTokensFilled(unit);
    qreal width = std::max(m.Width(shown), m.Width(CountersTypedTokensFilled(unit)));
    // A row set at the right in italics is drawn with a blank after it.
    const TTextRowMeasure::TPlacedRow placed = m.Placed(blank ? shown + QLatin1Char(' ') : shown);
    if (!placed.Ink.isEmpty())
        width = std::max(width, std::max(placed.Advance, placed.InkRight) - std::min<qreal>(0, placed.InkLeft));
    return width;
}

} // namespace

// Auto size from starts of 2 to 200 mm, texts with print tokens and without,
// 6 to 72 pt, upright and in the italics of faces that have none of their
// own: from every start one box, a fixed point (auto size turned off and on
// again leaves it), no wider than the wider of its start and its widest unit
// (a word, a token's value), every row shown whole and drawn at its size.
// A row that holds a page number or count beside other words takes the room
// of its tokens as typed, which the rows are not broken by: such a text is
// held to the rest.
TEST(TextFitRules, AutoSizeReachesOneBoxFromAnyStart)
{
    const QString counters = QStringLiteral("작성일 {DATE} {TIME} 쪽 {PAGE}/{NUMPAGES}");
    const QStringList texts = {QStringLiteral("Keep dry and away from heat"), QStringLiteral("작성일 {DATE} {TIME}"),
                               counters,
                               QStringLiteral("No. {PAGE}|Jump over the lazy dog"),
                               QStringLiteral("라벨 인쇄 주소록 WWW 0123456789")};
    const std::tuple<QString, TFontStyles> faces[] = {{QStringLiteral("NanumMyeongjo"), 0},
                                                      {QStringLiteral("NanumMyeongjo"), fsItalic},
                                                      {QStringLiteral("DejaVu Serif"), 0},
                                                      {QStringLiteral("Arial"), fsItalic},
                                                      {QStringLiteral("굴림"), fsItalic}};
    const long double starts[] = {2, 6, 40, 108, 170, 200};
    auto page = LabelPage();
    QStringList bad;
    int fits = 0;
    for (const QString &text : texts)
        for (const auto &[face, style] : faces)
            for (const int size : {6, 10, 36, 72})
                for (const TAlignment align : {taLeftJustify, taRightJustify}) {
                    TXQLabel *t = PlacedLabel(*page, text, face, size, style);
                    t->SetAlignment(align);
                    const TTextRowMeasure m(face, size, style);
                    qreal unit = 0;
                    for (const QString &u : text.split(QRegularExpression(QStringLiteral("[ |]")), Qt::SkipEmptyParts))
                        unit = std::max(unit, UnitWidth(m, u, style & fsItalic && align == taRightJustify));
                    for (const long double start : starts) {
                        t->SetAutoSize(false);
                        t->SetObjectBounds(page->Sheet().LeftMM() + 2, page->Sheet().TopMM() + 2, start, 10);
                        t->SetAutoSize(true);
                        ++fits;
                        const QString name = QStringLiteral("\"%1\" %2%3 %4 pt %5 from %6 mm: ")
                                                 .arg(text, face, style ? QStringLiteral(" italic") : QString())
                                                 .arg(size)
                                                 .arg(align == taLeftJustify ? QStringLiteral("left") : QStringLiteral("right"))
                                                 .arg(static_cast<double>(start));
                        const long double box[] = {t->LeftMM(), t->TopMM(), t->WidthMM(), t->HeightMM()};
                        const QStringList first = t->Rows();
                        const long double most = std::max<long double>(start, std::ceil(unit - 1e-6) / 100.0L);
                        // A row of short words leaning as the engine slants a face
                        // without italics may take more than the widest word alone,
                        // though it was broken at that word's advance.
                        const long double slack = style && face != QLatin1String("Arial") ? 1.2L : 1.01L;
                        if (box[2] > (text == counters ? 420 : most * slack) + 1e-9)
                            bad << name + QStringLiteral("%1 mm wide, past %2: ").arg(static_cast<double>(box[2]))
                                              .arg(static_cast<double>(most)) + QuotedRows(t->Rows());
                        t->SetAutoSize(false);
                        t->SetAutoSize(true);
                        for (int i = 0; i < 4; ++i)
                            if (BoxOf(*t, i) != box[i]) {
                                bad << name + QuotedRows(t->Rows()) + QStringLiteral("fitted again: %1 x %2 mm, first %3 x %4")
                                                  .arg(static_cast<double>(t->WidthMM()))
                                                  .arg(static_cast<double>(t->HeightMM()))
                                                  .arg(static_cast<double>(box[2]))
                                                  .arg(static_cast<double>(box[3])) + QuotedRows(first);
                                break;
                            }
                        const QStringList rows = ApartFromClock(t->Rows());
                        const TPainted painted = Painted(*t);
                        const TPrinted printed = Printed(*t);
                        if (LettersapartFromClock(t->Rows().join(QString())) !=
                            LettersapartFromClock(FirstPageTokensFilled(text)))
                            bad << name + QStringLiteral("rows ") + QuotedRows(t->Rows());
                        if (ApartFromClock(painted.Rows) != rows || ApartFromClock(printed.Drawn) != rows)
                            bad << name + QStringLiteral("shows ") + QuotedRows(painted.Rows) +
                                       QStringLiteral(", prints ") + QuotedRows(printed.Drawn);
                        if (painted.Narrowest < 0.995)
                            bad << name + QStringLiteral("a row narrowed to %1").arg(painted.Narrowest);
                    }
                    page->DeleteAll();
                }
    EXPECT_GT(fits, 0);
    EXPECT_TRUE(bad.isEmpty()) << bad.size() << " of " << fits << " fits:\n"
                               << bad.mid(0, 60).join(QLatin1Char('\n')).toStdString();
}

} // namespace text_fit_rules_test
