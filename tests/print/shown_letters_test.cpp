// Letters of a script that needs its face's own shaping tables, where no
// installed face offers the script, show as empty boxes on every road that
// measures or draws design text: the font library would otherwise search
// every installed face for them again at each new size.
#include <gtest/gtest.h>

#include "GdiCanvas.h"
#include "RtfDraw.h"
#include "rtf_in_pixels.h"
#include "TextBoxDraw.h"
#include "TextRows.h"
#include "XQPObjects.h"
#include "XQPTypes.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <functional>

namespace {

const QChar kBox(0x25A1);

// The scripts the cases below use; a machine with a face for any of them
// shapes it, and the cases do not apply there.
bool NoFaceForTheCases()
{
    for (const QFontDatabase::WritingSystem ws :
         {QFontDatabase::Bengali, QFontDatabase::Devanagari, QFontDatabase::Khmer, QFontDatabase::Sinhala})
        if (!QFontDatabase::families(ws).isEmpty())
            return false;
    return true;
}

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(ShownLetters, ALetterNoFaceOffersBecomesABoxAndNothingElseMoves)
{
    if (!NoFaceForTheCases())
        GTEST_SKIP() << "a face for these scripts is installed";
    const QString box(kBox);
    struct Case {
        QString text, shown;
    } cases[] = {
        {U("가나 abc 123"), U("가나 abc 123")},
        // Arabic is shaped by any face that has its letters.
        {U("مرحبا"), U("مرحبا")},
        // Bengali rupee sign between Hangul: only the letter goes.
        {U("가৳나"), U("가") + box + U("나")},
        // A Devanagari letter with its vowel sign: both halves of the cluster.
        {U("कि 1"), box + box + U(" 1")},
        {U("ក"), box},
        // A Sinhala number beyond the basic plane: a box for each half.
        {U("a\xF0\x91\x87\xA1z"), U("a") + box + box + U("z")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        const QString shown = ShownLetters(c.text);
        EXPECT_EQ(shown, c.shown) << qPrintable(c.text);
        EXPECT_EQ(shown.size(), c.text.size());
    }
}

// One table over every road: the text with the letters and the same text with
// boxes in their place measure, break and draw alike.
TEST(ShownLetters, EveryRoadThatMeasuresOrDrawsTextShowsTheBoxes)
{
    if (!NoFaceForTheCases())
        GTEST_SKIP() << "a face for these scripts is installed";
    // Several letters of scripts without a face, a blank to break at, and
    // digits beside them that show as digits.
    const QString letters = U("가৳나 12কি ক ab ক্ষ 가나다 ក");
    QString boxes = letters;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i).unicode() >= 0x980 && boxes.at(i).unicode() < 0x1800)
            boxes[i] = kBox;
    ASSERT_NE(boxes, letters);

    const auto image = [](const std::function<void(TCanvas &)> &paint) {
        QImage img(400, 120, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            TCanvas canvas(&img);
            canvas.Font.SetName(QStringLiteral("NanumGothic"));
            canvas.Font.SetSize(23);
            canvas.Brush.SetStyle(bsClear);
            paint(canvas);
        }
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        img.save(&out, "PNG");
        return bytes;
    };
    const auto number = [](qreal v) { return QByteArray::number(v, 'f', 6); };
    const TTextRowMeasure measure(QStringLiteral("NanumGothic"), 37, 0);

    struct Road {
        const char *name;
        std::function<QByteArray(const QString &)> result;
    } roads[] = {
        {"design row width", [&](const QString &t) { return number(measure.Width(t)); }},
        {"design row fit",
         [&](const QString &t) {
             QByteArray fits;
             for (const int w : {300, 900, 1500, 2500, 4000})
                 fits += QByteArray::number(measure.FitCount(t, w)) + ' ';
             return fits;
         }},
        {"design rows",
         [&](const QString &t) {
             QStringList rows;
             BreakTextLines(SplitSourceLines(t), rows, measure, 1800, true);
             QByteArray lengths;
             for (const QString &r : rows)
                 lengths += QByteArray::number(r.size()) + ' ';
             return lengths;
         }},
        {"canvas width",
         [&](const QString &t) {
             QByteArray w;
             image([&](TCanvas &c) { w = QByteArray::number(c.TextWidth(t)); });
             return w;
         }},
        {"text out and pen",
         [&](const QString &t) {
             QByteArray pen;
             QByteArray drawn = image([&](TCanvas &c) {
                 c.TextOut(4, 4, t);
                 pen = QByteArray::number(c.PenPos().x());
             });
             return drawn + pen;
         }},
        {"clipped text", [&](const QString &t) { return image([&](TCanvas &c) { c.TextRect(TRect(0, 0, 150, 60), 4, 4, t); }); }},
        {"text as a path",
         [&](const QString &t) {
             return image([&](TCanvas &c) {
                 c.BeginPath();
                 c.TextOut(4, 4, t);
                 c.EndPath();
                 c.Brush.SetColor(clBlack);
                 c.FillPath();
             });
         }},
        {"printed text box",
         [&](const QString &t) {
             return image([&](TCanvas &c) {
                 TXQPTextBoxObject o;
                 o.FCaption = t;
                 o.FX2 = 9000;
                 o.FY2 = 3000;
                 o.FBrush.Style = bsClear;
                 o.FFont.Name = QStringLiteral("NanumGothic");
                 o.FFont.Size = 20;
                 DrawTextBoxObject(o, c, 96, TPoint(0, 0), nullptr);
             });
         }},
        {"plain text through the rich text road",
         [&](const QString &t) {
             return image([&](TCanvas &c) {
                 testsupport::DrawRtfInPixels(c, TRect(0, 0, 300, 110), t, {rtfWordBreak});
             });
         }},
        {"rich text",
         [&](const QString &t) {
             QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 NanumGothic;}}\\f0\\fs44 ");
             for (const QChar ch : t)
                 rtf += ch.unicode() < 0x80 ? QString(ch) : QStringLiteral("\\u%1?").arg(static_cast<short>(ch.unicode()));
             rtf += QStringLiteral("\\par}");
             return image([&](TCanvas &c) {
                 testsupport::DrawRtfInPixels(c, TRect(0, 0, 300, 110), rtf, {rtfWordBreak});
             });
         }},
    };
    for (const Road &road : roads)
        EXPECT_EQ(road.result(letters), road.result(boxes)) << road.name;
}

// Of a run of letters that take no room (marks on the letter before them,
// joiners and other format characters, mixed), the first thirty show and
// the rest are left out, on every road alike; a letter that takes room, or
// a box, starts a new run. A letter beyond the basic plane is one letter.
TEST(ShownLetters, ARunOfLettersWithoutRoomShowsItsFirstThirty)
{
    const QString acute(QChar(0x301)), joiner(QChar(0x200D)), space(QChar(0x200B));
    // A mark beyond the basic plane (a musical tremolo), two characters.
    const QString stem = U("\xF0\x9D\x85\xA7");
    ASSERT_EQ(stem.size(), 2);
    const int most = kMostLettersWithoutRoom;
    ASSERT_EQ(most, 30);
    struct Case {
        const char *what;
        QString text, shown;
    } cases[] = {
        {"thirty marks stay", U("a") + acute.repeated(30) + U("b"), U("a") + acute.repeated(30) + U("b")},
        {"a hundred thousand marks", U("a") + acute.repeated(100000) + U("b"), U("a") + acute.repeated(30) + U("b")},
        {"joiners alone", joiner.repeated(100000), joiner.repeated(30)},
        {"joiners and spaces of no width mixed", U("x") + (joiner + space).repeated(40) + U("y"),
         U("x") + (joiner + space).repeated(15) + U("y")},
        {"each letter starts a run", (U("e") + acute.repeated(31)).repeated(3), (U("e") + acute.repeated(30)).repeated(3)},
        {"marks beyond the basic plane", U("a") + stem.repeated(40), U("a") + stem.repeated(30)},
        {"a soft hyphen is one of them", U("a") + QString(QChar(0xAD)).repeated(31), U("a") + QString(QChar(0xAD)).repeated(30)},
        {"Korean text is untouched", U("가나다 라마"), U("가나다 라마")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownLetters(c.text), c.shown);
    }
    // A box takes room: a mark of a script without a face breaks the run.
    if (NoFaceForTheCases()) {
        const QString bengaliSign = U("\xE0\xA6\x81"); // U+0981, a mark shown as a box
        const QString text = U("a") + acute.repeated(20) + bengaliSign + acute.repeated(20);
        EXPECT_EQ(ShownLetters(text), U("a") + acute.repeated(20) + QString(kBox) + acute.repeated(20));
    }
}
