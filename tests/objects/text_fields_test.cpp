// Serial-number and date texts (tokens on a frozen clock, numbering over a
// print run, their dialog and the page's repeat switch) and data-field texts
// bound to a record source with rows.
#include "ModalRunner.h"
#include "UFieldInfo.h"
#include "UFxLabelInfo.h"
#include "XQDData.h"
#include "XQDFxLabel.h"
#include "XQRecordSource.h"
#include "dialog_ok.h"
#include "objects_test_helpers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <utility>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace text_fields_test {

namespace {

// Returns a clock that gives the same moment at each call. The time is captured by value, so the
// function can be kept after this one returns; without a time it is 09:00:00.
std::function<QDateTime()> FrozenAt(int y, int m, int d, int hh = 9, int mm = 0, int ss = 0)
{
    const QDateTime at(QDate(y, m, d), QTime(hh, mm, ss));
    return [at] { return at; };
}

// Holds the page-wide repeat switch, the repeat count and the record source in plain members, so a
// test can set them up directly and read back what a dialog wrote.
class RepeatSurface : public FakeSurface {
public:
    bool repeat = false;
    int repeatNo = 0;
    // Not owned: the test keeps the source alive, or sets this back to null once the source is
    // gone.
    TXQRecordSource *source = nullptr;
    bool IsFXLabelRepeat() const override { return repeat; }
    void SetFXLabelRepeat(bool v) override { repeat = v; }
    int FxLabelRepeatNo() const override { return repeatNo; }
    void SetFxLabelRepeatNo(int v) override { repeatNo = v; }
    TXQRecordSource *DataSource() const override { return source; }
};

template <class T> T *Child(QDialog &d, const char *name)
{
    T *w = d.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Member rows in a table of named columns, with a current row.
class RowSource : public TXQRecordSource {
public:
    QStringList fields;
    std::vector<QStringList> rows;
    bool open = false;
    size_t current = 0;

    bool Active() const override { return open; }
    QStringList FieldNames() const override { return fields; }
    // Gives an empty text when the source is closed, the field is unknown (indexOf gives -1) or
    // the current row lies past the end; with three rows, current 3 gives "".
    QString DisplayText(const QString &Name) const override
    {
        const int col = fields.indexOf(Name);
        return open && col >= 0 && current < rows.size() ? rows[current][col] : QString();
    }
    // The flag changes before the signals go out, because listeners read the source while they
    // handle them.
    void SetOpen(bool v)
    {
        open = v;
        emit ActiveChange();
        emit DataChange();
    }
    // Sends the data signal alone, as the source stays open or closed as it was. The row is not
    // checked here; DisplayText answers for one past the end.
    void MoveTo(size_t row)
    {
        current = row;
        emit DataChange();
    }
};

// Each row lists its values in the order of fields, since DisplayText uses the field's position as
// the column. Nothing is signalled and the source stays closed, so a test opens it when it needs
// to.
void FillMembers(RowSource &s)
{
    s.fields = {"선택", "구성원일련번호", "이름", "주소", "그룹일련번호", "우편번호"};
    s.rows = {{"1", "1", "김", "서울 중구", "1", "04524"},
              {"0", "2", "이", "부산 해운대구", "1", "48094"},
              {"1", "3", "박", "대전 서구", "2", "35233"}};
}

// The member rows, open, bound to a page.
struct OpenMembers {
    // Declared before the page that points to it, so the source is destroyed after the page.
    RowSource source;
    RepeatSurface page;
    OpenMembers()
    {
        FillMembers(source);
        // Set directly rather than through SetOpen: nothing is linked to the source yet, so there
        // is no one to tell.
        source.open = true;
        page.source = &source;
    }
};

} // namespace

// ---------------------------------------------------------------- serial-number and date texts

TEST(TextFx, TokensOnAFrozenClock)
{
    FakeSurface page;
    auto fx = MakeKind<TXQFxLabel>(otFxLabel, page);
    EXPECT_EQ(fx->ObjectName(), "사용자정의 문자열");
    EXPECT_EQ(fx->Alignment(), taCenter);
    EXPECT_TRUE(fx->Caption().isEmpty());
    // The width is a minimum number of digits. The sign is not counted (-5 at width 3 is "-005"),
    // longer numbers are not cut (255 at width 1 is "FF"), and a small negative number in hex
    // comes out as its 32-bit pattern.
    const struct {
        const char *text;
        int no, width;
        std::function<QDateTime()> clock;
        const char *expected;
    } cases[] = {
        {"No.{SERIALNO}", 7, 4, FrozenAt(2025, 3, 2), "No.0007"},
        {"{SERIALNO}", -5, 3, FrozenAt(2025, 3, 2), "-005"},
        {"{HEX-SERIALNO}", 255, 4, FrozenAt(2025, 3, 2), "00FF"},
        {"{HEX-SERIALNO}", 255, 1, FrozenAt(2025, 3, 2), "FF"},
        {"{HEX-SERIALNO}", -1, 1, FrozenAt(2025, 3, 2), "FFFFFFFF"},
        {"{SERIALNO}{SERIALNO}", 5, 1, FrozenAt(2025, 3, 2), "55"},
        // A width of 0 or below behaves as 1.
        {"{SERIALNO}", 5, 0, FrozenAt(2025, 3, 2), "5"},
        {"{SERIALNO}", 5, -3, FrozenAt(2025, 3, 2), "5"},
        {"{DATE:1}", 1, 1, FrozenAt(2025, 3, 2), "25-03-02"},
        {"{DATE:2}", 1, 1, FrozenAt(2025, 3, 2), "2025-03-02"},
        {"{DATE:3}", 1, 1, FrozenAt(2025, 3, 2), "2025년 3월 2일 일요일"},
        {"{DATE:4}", 1, 1, FrozenAt(2025, 3, 2), "Sun, March 2nd, 2025"},
        {"{DATE:4}", 1, 1, FrozenAt(2025, 2, 1), "Sat, February 1st, 2025"},
        {"{DATE:4}", 1, 1, FrozenAt(2025, 9, 11), "Thu, September 11th, 2025"},
        {"{DATE:4}", 1, 1, FrozenAt(2025, 9, 23), "Tue, September 23rd, 2025"},
        {"{TIME:1}", 1, 1, FrozenAt(2025, 3, 2, 0, 5), "00:05"},
        {"{TIME:2}", 1, 1, FrozenAt(2025, 3, 2, 0, 5), "AM 12:05"},
        {"{TIME:2}", 1, 1, FrozenAt(2025, 3, 2, 13, 30), "PM 01:30"},
        {"{TIME:2}", 1, 1, FrozenAt(2025, 3, 2, 12, 0), "PM 12:00"},
        {"{TIME:3}", 1, 1, FrozenAt(2025, 3, 2, 13, 30, 9), "13:30:09"},
        // Misspelt tokens stay as they are.
        {"{serialno} {SERIALNO", 5, 1, FrozenAt(2025, 3, 2), "{serialno} {SERIALNO"},
        {"{DATE:2} #{SERIALNO}", 12, 3, FrozenAt(2024, 12, 31), "2024-12-31 #012"},
    };
    for (const auto &c : cases) {
        // Tokenize reads both the width and the clock from the object, so they are set before the
        // call.
        fx->SetNumberWidth(c.width);
        fx->Clock = c.clock;
        EXPECT_EQ(fx->Tokenize(QString::fromUtf8(c.text), c.no), QString::fromUtf8(c.expected)) << c.text;
    }
}

namespace {

// The template as the serial-text rule states it: each kind in the order of
// the token table, its first occurrence replaced again and again until none
// is left, with the kind's value for the number on the clock.
QString ReplacedKindByKind(QString s, long long no, int width, const QDateTime &at)
{
    // Pulls the width into the allowed range as the object does: 0 and -3 become 1.
    const int w = std::clamp(width, 1, MaxSerialNumberWidth);
    const QDate d = at.date();
    const QTime t = at.time();
    const auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    // Twelve-hour clock: hours 0 and 12 both show as 12, and 13 shows as 1.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    // The order matters: the serial numbers come first, so the digit they leave can complete a
    // date or time token whose turn is still to come. The precision in the formats gives the
    // minimum digits without counting a sign. The 32-bit cast is enough for the small numbers this
    // reference is used with.
    const std::pair<QString, QString> kinds[] = {
        {"{SERIALNO}", QString::asprintf("%.*lld", w, no)},
        {"{HEX-SERIALNO}", QString::asprintf("%.*X", w, static_cast<unsigned>(no))},
        {"{DATE:1}", two(d.year() % 100) + '-' + two(d.month()) + '-' + two(d.day())},
        {"{DATE:2}", d.toString("yyyy-MM-dd")},
        {"{DATE:3}", QLocale(QLocale::Korean, QLocale::SouthKorea).toString(d, QLocale::LongFormat)},
        {"{DATE:4}", EnglishDate(d)},
        {"{TIME:1}", two(t.hour()) + ':' + two(t.minute())},
        {"{TIME:2}", QString(t.hour() < 12 ? "AM " : "PM ") + two(h12) + ':' + two(t.minute())},
        {"{TIME:3}", two(t.hour()) + ':' + two(t.minute()) + ':' + two(t.second())},
    };
    // Each search starts again from the front, so a token that a replacement has just completed is
    // found as well. The loop ends because no value contains the token it replaces, and a kind is
    // not visited again after its turn.
    for (const auto &[token, value] : kinds)
        for (qsizetype i; (i = s.indexOf(token)) >= 0;)
            s.replace(i, token.size(), value);
    return s;
}

} // namespace

// Tokens in every company, as replacing them kind by kind leaves them: a
// number of one digit makes a date or time token of the text around it.
TEST(TextFx, TokensComeOutAsReplacedKindByKind)
{
    FakeSurface page;
    auto fx = MakeKind<TXQFxLabel>(otFxLabel, page);
    const QDateTime at(QDate(2025, 3, 2), QTime(13, 30, 9));
    fx->Clock = [at] { return at; };
    // In the first case number 2 turns the text into "{DATE:2}", which then becomes the date. At
    // width 2 it is "{DATE:02}" and two numbers side by side give "{DATE:11}"; neither is a known
    // token, so both stay as text.
    const struct {
        const char *text;
        long long no;
        int width;
        const char *expected;
    } cases[] = {
        {"{DATE:{SERIALNO}}", 2, 1, "2025-03-02"},
        {"{TIME:{HEX-SERIALNO}}", 3, 1, "13:30:09"},
        {"{DATE:{SERIALNO}}", 2, 2, "{DATE:02}"},
        {"{DATE:{SERIALNO}{SERIALNO}}", 1, 1, "{DATE:11}"},
        {"{{SERIALNO}}", 7, 1, "{7}"},
        {"{HEX-{SERIALNO}", 7, 1, "{HEX-7"},
    };
    for (const auto &c : cases) {
        fx->SetNumberWidth(c.width);
        EXPECT_EQ(fx->Tokenize(QString::fromUtf8(c.text), c.no), QString::fromUtf8(c.expected)) << c.text;
    }
    // Templates of token pieces strung together at random (a fixed seed), for
    // numbers of one digit and more, against the rule.
    const char *const pieces[] = {
        "{SERIALNO}", "{HEX-SERIALNO}", "{DATE:1}", "{DATE:2}", "{DATE:3}", "{DATE:4}", "{TIME:1}", "{TIME:2}",
        "{TIME:3}",   "{DATE:",         "{TIME:",   "{HEX-",    "{",        "}",        "1",        "가",
        " ",          "SERIALNO}"};
    // The generator's sequence is laid down by the C++ standard, and the remainders below avoid
    // the library's distributions, so the same templates are tried on each platform.
    std::mt19937 rng(20261216);
    for (int i = 0; i < 600; ++i) {
        QString text;
        // Between 0 and 9 pieces, so an empty template is possible too.
        for (int n = static_cast<int>(rng() % 10); n > 0; --n)
            text += QString::fromUtf8(pieces[rng() % std::size(pieces)]);
        // Numbers from -5 to 34: negative, one digit and two digits.
        const long long no = static_cast<long long>(rng() % 40) - 5;
        // Widths 0 to 3, so the lift from 0 to 1 is compared as well.
        const int width = static_cast<int>(rng() % 4);
        fx->SetNumberWidth(width);
        // Stops at the first difference; the message gives the template, number and width needed
        // to repeat it.
        ASSERT_EQ(fx->Tokenize(text, no), ReplacedKindByKind(text, no, width, at))
            << text.toStdString() << " " << no << " " << width;
    }
}

// A template is expanded only as far as a limit: past it nothing comes back,
// and what the limit holds comes back whole.
TEST(TextFx, TemplatesAreExpandedWithinALimit)
{
    const auto clock = FrozenAt(2025, 3, 2);
    // Four numbers of five digits and "ab" make 4 * 5 + 2 = 22 characters, so 22 just fits and 21
    // is one short. At 19 the digits alone are already too many.
    const QString tokens = QStringLiteral("{SERIALNO}").repeated(4) + QStringLiteral("ab");
    // value_or turns a refused expansion into an empty text, so the comparison fails instead of
    // the test reading an empty optional.
    EXPECT_EQ(TokenizeTemplateWithin(tokens, 7, 5, clock, 22).value_or(QString()),
              QStringLiteral("00007").repeated(4) + "ab");
    EXPECT_FALSE(TokenizeTemplateWithin(tokens, 7, 5, clock, 21));
    EXPECT_FALSE(TokenizeTemplateWithin(tokens, 7, 5, clock, 19));
    EXPECT_EQ(TokenizeTemplateWithin(QStringLiteral("{DATE:2}"), 1, 1, clock, 10).value_or(QString()),
              QStringLiteral("2025-03-02"));
    // The limit applies to the expanded text: the template has 8 characters and would pass 9, but
    // the date it becomes has 10.
    EXPECT_FALSE(TokenizeTemplateWithin(QStringLiteral("{DATE:2}"), 1, 1, clock, 9));
    EXPECT_FALSE(TokenizeTemplateWithin(QStringLiteral("plain"), 1, 1, clock, 4));
    // The longest template the dialog's edit holds makes a caption within the
    // limit of a serial text at the widest width.
    const QString longest = QStringLiteral("{SERIALNO}").repeated(MaxSerialTemplateLength / 10) +
                            QString(MaxSerialTemplateLength % 10, QLatin1Char('x'));
    // The token is 10 characters long, so the template is as many whole tokens as fit, filled up
    // with x to the exact length. At the widest width each token grows to the full number of
    // digits.
    const std::optional<QString> caption =
        TokenizeTemplateWithin(longest, 1, MaxSerialNumberWidth, clock, MaxSerialCaptionLength);
    ASSERT_TRUE(caption);
    // Equal, not merely within: the caption limit is exactly what the longest template can
    // produce, so changing one of the three constants alone breaks this check.
    EXPECT_EQ(caption->size(), MaxSerialCaptionLength);
}

TEST(TextFx, PrintedLabelsStepTheNumberWhenAutoStepIsOn)
{
    FakeSurface page;
    page.sheet = LabelWithHole();
    auto fx = MakeKind<TXQFxLabel>(otFxLabel, page);
    fx->SetTokenStr("No.{SERIALNO}");
    // Label i, counted from 0, carries 7 + 3 * i in four digits: 0007, 0010, 0013, 0016, 0019.
    fx->SetStartNo(7);
    fx->SetStepNo(3);
    fx->SetNumberWidth(4);
    fx->SetObjectBounds(12, 22, 30, 8);
    for (bool autoStep : {true, false}) {
        RecordedPage paper;
        fx->SetAutoStep(autoStep);
        // Takes the numbering back to the start number; without it the second pass would carry on
        // from where the first one stopped.
        fx->StartPrint();
        for (int i = 0; i < 5; ++i)
            fx->Print(paper.Canvas(), 0, 0, 0, 0);
        // Fatal, because the loop below reads five objects by index.
        ASSERT_EQ(paper.Objects().size(), 5u);
        QStringList texts;
        // Compared as one list, so a failure shows the whole run of numbers.
        for (size_t i = 0; i < 5; ++i)
            texts << paper.At<TXQPTextBoxObject>(i)->FCaption;
        if (autoStep)
            EXPECT_EQ(texts, QStringList({"No.0007", "No.0010", "No.0013", "No.0016", "No.0019"}));
        else
            EXPECT_EQ(texts, QStringList(5, "No.0007"));
    }
}

TEST(TextFx, DialogWritesNumberingTemplateAndThePagesRepeatSwitch)
{
    // A count of 3 must turn the page's repeat switch on and a count of 1 must leave it off, since
    // one copy is no repeat.
    for (int repeat : {3, 1}) {
        RepeatSurface page;
        auto fx = MakeKind<TXQFxLabel>(otFxLabel, page);
        fx->Clock = FrozenAt(2025, 3, 2, 13, 30);
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        runner.onDialog = [&](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), "사용자정의 문자열 등록정보");
            // The digit and repeat controls are members of this dialog class, so the handler uses
            // them directly instead of searching by name.
            auto &f = static_cast<TfrmFxLabelInfo &>(d);
            // Shown: item 0 with its description, digits and repeat count.
            EXPECT_EQ(f.cbFunctions->count(), 9);
            EXPECT_EQ(f.cbFunctions->currentIndex(), 0);
            EXPECT_EQ(f.lbFuncDesc->text(), "일련번호, 예) 1, 2, 3, ...");
            EXPECT_FALSE(f.txtW->isHidden());
            EXPECT_FALSE(f.seFxRepeat->isHidden());
            EXPECT_TRUE(f.seEndNo->isHidden());
            EXPECT_EQ(f.seFxRepeat->value(), 1); // 0 shows as 1
            EXPECT_EQ(f.edTokenStr->text(), "");
            f.edTokenStr->setText("No.");
            // Adds the token of the chosen item to the text already typed: "No." becomes
            // "No.{SERIALNO}".
            f.btAddClick();
            EXPECT_EQ(f.edTokenStr->text(), "No.{SERIALNO}");
            f.seStartNo->setValue(7);
            f.seStepNo->setValue(3);
            f.txtW->setValue(3);
            // The example in the description follows the digit count as soon as it changes, before
            // OK is pressed.
            EXPECT_EQ(f.lbFuncDesc->text(), "일련번호, 예) 001, 002, 003, ...");
            f.seFxRepeat->setValue(repeat);
            return int(QDialog::Accepted);
        };
        EXPECT_TRUE(fx->ShowPropertyEditor(2));
        EXPECT_EQ(fx->TokenStr(), "No.{SERIALNO}");
        EXPECT_EQ(fx->StartNo(), 7);
        EXPECT_EQ(fx->StepNo(), 3);
        EXPECT_EQ(fx->NumberWidth(), 3);
        // OK rebuilds the caption from the template, the start number 7 and three digits, without
        // a print run.
        EXPECT_EQ(fx->Caption(), "No.007");
        EXPECT_EQ(fx->IsLabelRepeat(), repeat > 1);
        EXPECT_EQ(fx->FxLabelRepeatNo(), repeat);
        // The repeat settings belong to the page, not to the one object, so they are checked there
        // as well as through the object.
        EXPECT_EQ(page.repeat, repeat > 1);
        EXPECT_EQ(page.repeatNo, repeat);
        EXPECT_TRUE(page.modified);
    }
}

// The digit count stops at what a label can show (500 digits: a 420 mm line
// of 4-point digits), typed or stored; the number counts on past the 32-bit
// range instead of wrapping to negative.
TEST(TextFx, DigitCountIsBoundedAndTheNumberCountsPastTheIntRange)
{
    {
        // The dialog is used without being run, so FormShow is called by hand to fill the
        // controls.
        TfrmFxLabelInfo f;
        f.FormShow();
        ASSERT_EQ(f.txtW->maximum(), 500);
        // A spin box pulls a value above its maximum down to the maximum, so 1000000 becomes 500.
        f.txtW->setValue(1000000);
        EXPECT_EQ(f.txtW->value(), 500);
        EXPECT_TRUE(f.lbFuncDesc->text().startsWith("일련번호, 예) " + QString(499, '0') + "1, "));
    }
    FakeSurface page;
    auto fx = MakeKind<TXQFxLabel>(otFxLabel, page);
    // The object has to bound the width itself, since a stored value does not pass through the
    // spin box. With 500 digits, 7 gets 499 zeros and the two-digit FF gets 498.
    fx->SetNumberWidth(100000);
    EXPECT_EQ(fx->Tokenize("{SERIALNO}", 7), QString(499, '0') + "7");
    EXPECT_EQ(fx->Tokenize("{HEX-SERIALNO}", 255), QString(498, '0') + "FF");

    fx->SetNumberWidth(1);
    fx->SetTokenStr("{SERIALNO} {HEX-SERIALNO}");
    // The second case counts 2147483647, then twice that, 4294967294 (FFFFFFFE), then three times,
    // 6442450941 (17FFFFFFD). In hex a number down to -2147483648 keeps eight digits, and one
    // below it is written as its 64-bit pattern, FFFFFFFF7FFFFFFF.
    const struct {
        int start, step;
        std::vector<const char *> labels;
    } cases[] = {
        {2147483646, 1, {"2147483646 7FFFFFFE", "2147483647 7FFFFFFF", "2147483648 80000000"}},
        {2147483647, 2147483647, {"2147483647 7FFFFFFF", "4294967294 FFFFFFFE", "6442450941 17FFFFFFD"}},
        {-2147483647, -1, {"-2147483647 80000001", "-2147483648 80000000", "-2147483649 FFFFFFFF7FFFFFFF"}},
    };
    for (const auto &c : cases) {
        fx->SetStartNo(c.start);
        fx->SetStepNo(c.step);
        fx->SetAutoStep(true);
        // Called after the start and step are set, so that the run counts from this case's start
        // number.
        fx->StartPrint();
        RecordedPage paper;
        for (size_t i = 0; i < c.labels.size(); ++i)
            fx->Print(paper.Canvas(), 0, 0, 0, 0);
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(paper.At<TXQPTextBoxObject>(i)->FCaption, c.labels[i]) << c.start << " label " << i;
    }
}

TEST(TextFx, DialogItemsDescriptionsAndVisibility)
{
    TfrmFxLabelInfo f;
    // Set before FormShow, so the date and time examples come from the frozen moment from the
    // beginning.
    f.Clock = FrozenAt(2025, 3, 2, 13, 30, 5);
    f.FormShow();
    // Digits matter to the two serial-number items, and the repeat count goes with item 0 alone.
    // For the date and time items both are put away.
    const struct {
        int index;
        const char *description;
        bool digits, repeat;
    } cases[] = {{0, "일련번호, 예) 1, 2, 3, ...", true, true},
                 {1, "16진수 일련번호, 예) 1, 2, 3, ...", true, false},
                 {2, "날짜, 예) 25-03-02", false, false},
                 {3, "날짜, 예) 2025-03-02", false, false},
                 {5, "Date, 예) Sun, March 2nd, 2025", false, false},
                 {7, "시간, 예) PM 01:30", false, false},
                 {8, "시간, 예) 13:30:05", false, false}};
    for (const auto &c : cases) {
        // The change of index alone has to update the description and the controls; no handler is
        // called by hand.
        f.cbFunctions->setCurrentIndex(c.index);
        EXPECT_EQ(f.lbFuncDesc->text(), QString::fromUtf8(c.description)) << c.index;
        // isHidden is asked because the dialog is not on the screen: isVisible would be false for
        // each control, whatever the form had decided.
        EXPECT_EQ(!f.txtW->isHidden(), c.digits) << c.index;
        EXPECT_EQ(!f.lblCap->isHidden(), c.digits) << c.index;
        // Without the digit controls the description takes over their room and grows from 248 to
        // 306.
        EXPECT_EQ(f.lbFuncDesc->width(), c.digits ? 248 : 306) << c.index;
        EXPECT_EQ(!f.seFxRepeat->isHidden(), c.repeat) << c.index;
    }
    EXPECT_EQ(f.cbFunctions->itemText(5), "날짜4-Eng  {DATE:4} : WEEK, MM DD, YYYY");
    // The tabs show one panel at a time.
    EXPECT_TRUE(f.pnSort->isHidden());
    // Changing the tab has to swap the panels by itself.
    f.tabPage->setCurrentIndex(1);
    EXPECT_TRUE(f.pnNormal->isHidden());
    EXPECT_FALSE(f.pnSort->isHidden());
}

TEST(TextFx, CancelOnANewObjectDiscardsIt)
{
    RepeatSurface page;
    auto fx = MakeKind<TXQFxLabel>(otFxLabel, page);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    // Fills in both a template and a repeat count, so the checks show that neither the object nor
    // the page receives anything on Cancel.
    runner.onDialog = [](QDialog &d) {
        static_cast<TfrmFxLabelInfo &>(d).edTokenStr->setText("{SERIALNO}");
        static_cast<TfrmFxLabelInfo &>(d).seFxRepeat->setValue(4);
        return int(QDialog::Rejected);
    };
    // In mode 1, for a new object, the false result tells the caller that the object was not
    // confirmed.
    EXPECT_FALSE(fx->ShowPropertyEditor(1));
    EXPECT_TRUE(fx->TokenStr().isEmpty());
    EXPECT_FALSE(page.repeat);
    EXPECT_FALSE(page.modified);
}

// ---------------------------------------------------------------- data-field texts

TEST(TextData, CaptionFollowsTheDataAndTheRecord)
{
    // Starts closed, so the first captions show the field's name in brackets in place of data.
    RowSource source;
    FillMembers(source);
    RepeatSurface page;
    page.source = &source;
    auto data = MakeKind<TXQData>(otData, page);
    EXPECT_EQ(data->ObjectName(), "필드");
    EXPECT_EQ(data->Caption(), "[]");
    data->SetDataField("주소");
    EXPECT_EQ(data->Caption(), "[주소]");

    // Opening the source gives the object the current record's text without a further call on the
    // object.
    source.SetOpen(true);
    EXPECT_EQ(data->Caption(), "서울 중구");
    source.MoveTo(2);
    EXPECT_EQ(data->Caption(), "대전 서구");
    // A field the source does not have shows an error while the data is open; it is not treated as
    // an empty value, and moving to another record does not clear it.
    data->SetDataField("전화");
    EXPECT_EQ(data->Caption(), "[전화] ERROR !!");
    source.MoveTo(1);
    EXPECT_EQ(data->Caption(), "[전화] ERROR !!");
    data->SetDataField("주소");
    EXPECT_EQ(data->Caption(), "부산 해운대구");

    // On closing, the record's text gives way to the bracketed name again, so no old data stays in
    // view.
    source.SetOpen(false);
    EXPECT_EQ(data->Caption(), "[주소]");

    // A new object on open data, before its dialog: no field yet.
    source.SetOpen(true);
    auto fresh = MakeKind<TXQData>(otData, page);
    EXPECT_EQ(fresh->Caption(), "[] ERROR !!");
}

TEST(TextData, AutoSizedFieldsTellThePageOfRecordMoves)
{
    OpenMembers m;
    RowSource &source = m.source;
    RepeatSurface &page = m.page;
    auto data = MakeKind<TXQData>(otData, page);
    data->SetDataField("주소");
    data->SetAutoSize(true);
    // Cleared after the set-up, so an entry found below comes from the record move.
    page.updated.clear();
    const TRect before = data->BoundsRect();
    source.MoveTo(1);
    EXPECT_EQ(page.updated.count(data.get()), 1);
    // Fitted to the new record's text.
    EXPECT_FALSE(data->BoundsRect() == before);
    // The words are joined and the spaces tidied, so the check holds wherever the line was broken.
    EXPECT_EQ(data->Rows().join(" ").simplified(), QStringLiteral("부산 해운대구"));
}

TEST(TextData, DialogOnlyWithOpenDataListsFieldsAndPreselects)
{
    RowSource source;
    FillMembers(source);
    RepeatSurface page;
    page.source = &source;
    auto data = MakeKind<TXQData>(otData, page);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    // With the data closed there are no fields to offer, so neither mode opens a dialog and both
    // return false.
    EXPECT_FALSE(data->ShowPropertyEditor(1));
    EXPECT_FALSE(data->ShowPropertyEditor(2));
    EXPECT_EQ(runner.dialogCount, 0);

    source.SetOpen(true);
    data->SetDataField("우편번호");
    QStringList listed;
    QString preselected;
    runner.onDialog = [&](QDialog &d) {
        auto *fields = Child<QComboBox>(d, "cbFields");
        // The handler runs once for each of the two calls below, so the list starts empty each
        // time.
        listed.clear();
        for (int i = 0; i < fields->count(); ++i)
            listed << fields->itemText(i);
        preselected = fields->currentText();
        EXPECT_TRUE(fields->isEditable());
        // A data field's dialog has no choice of vertical layout, unlike the label's.
        EXPECT_EQ(d.findChild<TRadioGroup *>("rgLayout"), nullptr);
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(data->ShowPropertyEditor(2));
    // Three of the six fields are offered: 선택, 구성원일련번호 and 그룹일련번호 are left out.
    EXPECT_EQ(listed, QStringList({"이름", "주소", "우편번호"}));
    EXPECT_EQ(preselected, "우편번호");
    EXPECT_FALSE(data->ShowPropertyEditor(1));
    // Mode 1 starts on the first field offered, even though the object is already bound to
    // another; mode 2 starts on the bound one.
    EXPECT_EQ(preselected, "이름");
    EXPECT_EQ(data->DataField(), "우편번호");

    // OK binds the typed field, known or not.
    data->SetLayout(tlBottom);
    runner.onDialog = [&](QDialog &d) {
        Child<QComboBox>(d, "cbFields")->setEditText("주소");
        Child<TRadioGroup>(d, "rgAlignment")->SetItemIndex(2);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(data->ShowPropertyEditor(2));
    EXPECT_EQ(data->DataField(), "주소");
    // The source still stands on its first row, so the new field shows that member's address.
    EXPECT_EQ(data->Caption(), "서울 중구");
    EXPECT_EQ(data->Alignment(), taRightJustify);
    EXPECT_EQ(data->Layout(), tlBottom);
    runner.onDialog = [&](QDialog &d) {
        // The name is stored as typed, and the caption then reports that the source has no such
        // field.
        Child<QComboBox>(d, "cbFields")->setEditText("없는필드");
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(data->ShowPropertyEditor(2));
    EXPECT_EQ(data->Caption(), "[없는필드] ERROR !!");
}

TEST(TextData, PrintingByRecordsPrintsEachRecordsText)
{
    RowSource source;
    FillMembers(source);
    source.open = true;
    RepeatSurface page;
    page.sheet = LabelWithHole();
    page.source = &source;
    auto data = MakeKind<TXQData>(otData, page);
    data->SetDataField("이름");
    data->SetObjectBounds(12, 22, 30, 8);
    RecordedPage paper;
    // The record is moved first and printed second. A printed object keeps the text of its own
    // moment, so the later moves must not change the earlier ones.
    for (size_t r = 0; r < source.rows.size(); ++r) {
        source.MoveTo(r);
        data->Print(paper.Canvas(), 0, 0, 0, 0);
    }
    ASSERT_EQ(paper.Objects().size(), 3u);
    EXPECT_EQ(paper.At<TXQPTextBoxObject>(0)->FCaption, "김");
    EXPECT_EQ(paper.At<TXQPTextBoxObject>(1)->FCaption, "이");
    EXPECT_EQ(paper.At<TXQPTextBoxObject>(2)->FCaption, "박");
}

TEST(TextData, LinksOutliveTheirSourceAndSourcesTheirLinks)
{
    RepeatSurface page;
    // Held by pointer so that the source can be destroyed while the object bound to it is still in
    // use.
    auto source = std::make_unique<RowSource>();
    FillMembers(*source);
    source->open = true;
    page.source = source.get();
    auto data = MakeKind<TXQData>(otData, page);
    data->SetDataField("주소");
    {
        auto other = MakeKind<TXQData>(otData, page);
        other->SetDataField("이름");
    }
    source->MoveTo(1); // the freed object is no longer told
    EXPECT_EQ(data->Caption(), "부산 해운대구");
    // Now the other way round: the source goes first, and the remaining object's link has to
    // become inactive instead of pointing at freed memory.
    source.reset();
    // The page holds a plain pointer, which does not clear itself, so it is reset before the
    // object is used again.
    page.source = nullptr;
    EXPECT_FALSE(data->DataLink().Active());
    // Binding the same field again makes the object work out its caption without a source, which
    // gives the bracketed name.
    data->SetDataField("주소");
    EXPECT_EQ(data->Caption(), "[주소]");
}

// Writes both dialogs to /tmp; run by hand.
TEST(TextFx, DISABLED_Screenshots)
{
    OpenMembers m;
    RepeatSurface &page = m.page;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [](QDialog &d) {
        d.adjustSize();
        d.grab().save(QStringLiteral("/tmp/text_%1.png").arg(d.objectName()));
        // The serial-text dialog has a second tab and gets a second picture; for the data dialog
        // the cast gives null and this is skipped.
        if (auto *f = qobject_cast<TfrmFxLabelInfo *>(&d)) {
            f->tabPage->setCurrentIndex(1);
            d.grab().save(QStringLiteral("/tmp/text_%1_sort.png").arg(d.objectName()));
        }
        return int(QDialog::Rejected);
    };
    auto fx = MakeKind<TXQFxLabel>(otFxLabel, page);
    fx->SetTokenStr("No.{SERIALNO}");
    fx->ShowPropertyEditor(2);
    auto data = MakeKind<TXQData>(otData, page);
    // Mode 1 is enough to bring up the data dialog, which opens here because the source is already
    // open.
    data->ShowPropertyEditor(1);
}

// ---------------------------------------------------------------- text dialogs confirmed untouched

// Word wrap and automatic size have no box in the text dialogs: OK leaves
// both as they were, in every pairing a stored design can hold, and the text
// keeps its box.
TEST(TextDialogs, UntouchedOkKeepsAutoSizeWordWrapAndBox)
{
    OpenMembers m;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    int confirmed = 0;
    // Presses the dialog's own OK button instead of returning Accepted, so whatever the button
    // does before closing is tested too.
    runner.onDialog = [&](QDialog &d) {
        d.show();
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("확인")) {
                // Counted at the press, so a dialog without such a button shows up in the check
                // after the call and cannot pass as confirmed.
                ++confirmed;
                b->click();
                break;
            }
        // The click has closed the dialog and set its result, which is handed on unchanged.
        return d.result();
    };
    // Four kinds with both settings on and off: 4 * 2 * 2 = 16 cases, each named by the trace
    // below if it fails.
    for (TObjectType kind : {otLabel, otVLabel, otFxLabel, otData})
        for (const bool autoSize : {false, true})
            for (const bool wordWrap : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " auto size " << autoSize << " word wrap "
                                                << wordWrap);
                auto text = MakeKind<TXQCustomLabel>(kind, m.page);
                // The cast gives null for the other kinds; a data text needs a field that exists,
                // so that it has a real text to fit.
                if (auto *data = dynamic_cast<TXQData *>(text.get()))
                    data->SetDataField("주소");
                text->SetObjectBounds(TRect(10, 10, 130, 60));
                text->SetWordWrap(wordWrap);
                text->SetAutoSize(autoSize);
                // Read after the word wrap and automatic size are set, because fitting may already
                // have changed the box given above; OK must keep this one.
                const TRect bounds = text->BoundsRect();
                const int before = confirmed;
                text->ShowPropertyEditor(2);
                EXPECT_EQ(confirmed, before + 1) << "the dialog's own OK was pressed";
                EXPECT_EQ(text->WordWrap(), wordWrap);
                EXPECT_EQ(text->AutoSize(), autoSize);
                EXPECT_TRUE(text->BoundsRect() == bounds);
            }
}

}  // namespace text_fields_test
