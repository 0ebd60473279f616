#include "XQDFxLabel.h"

#include "TextTokens.h"
#include "UFxLabelInfo.h"
#include "XQLanguageResource.h"

#include <QLocale>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

QString TwoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString EnglishDate(const QDate &Date)
{
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const int d = Date.day();
    const char *suffix = "th";
    if (d == 1 || d == 21 || d == 31)
        suffix = "st";
    else if (d == 2 || d == 22)
        suffix = "nd";
    else if (d == 3 || d == 23)
        suffix = "rd";
    // Qt counts Monday as 1 and Sunday as 7.
    return QStringLiteral("%1, %2 %3%4, %5")
        .arg(QLatin1String(days[Date.dayOfWeek() % 7]), QLatin1String(months[Date.month() - 1]))
        .arg(d)
        .arg(QLatin1String(suffix))
        .arg(Date.year());
}

TXQFxLabel::TXQFxLabel(TXQDesignSurface *AOwner)
    : TXQCustomLabel(AOwner)
{
    FObjectType = otFxLabel;
    FObjectName = GetLangText(16);
    FAlignment = taCenter;
}

QString TXQFxLabel::Tokenize(const QString &AText, long long ANo) const
{
    return TokenizeTemplate(AText, ANo, FNumberWidth, Clock);
}

QString TokenizeTemplate(const QString &AText, long long ANo, int NumberWidth,
                         const std::function<QDateTime()> &Clock)
{
    return *TokenizeTemplateWithin(AText, ANo, NumberWidth, Clock, std::numeric_limits<qsizetype>::max());
}

std::optional<QString> TokenizeTemplateWithin(const QString &AText, long long ANo, int NumberWidth,
                                              const std::function<QDateTime()> &Clock, qsizetype Limit)
{
    // A width of 0 or below reads as one digit.
    const int width = std::clamp(NumberWidth, 1, MaxSerialNumberWidth);
    // A negative number within the 32-bit range shows its 32-bit two's
    // complement, as it always did; one stepped beyond it, its 64-bit one.
    const unsigned long long hex = ANo < 0 && ANo >= std::numeric_limits<int32_t>::min()
                                       ? static_cast<uint32_t>(ANo)
                                       : static_cast<unsigned long long>(ANo);
    const QString serial = QString::asprintf("%.*lld", width, ANo);
    const QString hexSerial = QString::asprintf("%.*llX", width, hex);
    static const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    const std::function<QString()> values[] = {
        [&] { return serial; },
        [&] { return hexSerial; },
        [&] {
            const QDate d = Clock().date();
            return TwoDigits(d.year() % 100) + '-' + TwoDigits(d.month()) + '-' + TwoDigits(d.day());
        },
        [&] { return Clock().date().toString(QStringLiteral("yyyy-MM-dd")); },
        [&] { return korean.toString(Clock().date(), QLocale::LongFormat); },
        [&] { return EnglishDate(Clock().date()); },
        [&] {
            const QTime t = Clock().time();
            return TwoDigits(t.hour()) + ':' + TwoDigits(t.minute());
        },
        [&] {
            const QTime t = Clock().time();
            const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
            return QString::fromLatin1(t.hour() < 12 ? "AM " : "PM ") + TwoDigits(h12) + ':' + TwoDigits(t.minute());
        },
        [&] {
            const QTime t = Clock().time();
            return TwoDigits(t.hour()) + ':' + TwoDigits(t.minute()) + ':' + TwoDigits(t.second());
        },
    };
    static const QLatin1String tokens[] = {
        QLatin1String("{SERIALNO}"), QLatin1String("{HEX-SERIALNO}"), QLatin1String("{DATE:1}"),
        QLatin1String("{DATE:2}"),   QLatin1String("{DATE:3}"),       QLatin1String("{DATE:4}"),
        QLatin1String("{TIME:1}"),   QLatin1String("{TIME:2}"),       QLatin1String("{TIME:3}")};
    // A number of one digit may make a date or time token of the text around
    // it ("{DATE:{SERIALNO}}"), which the kinds after the numbers then take:
    // the numbers go first, the dates and times over what they leave. No
    // value makes a token of its own kinds. Each is read afresh.
    const std::optional<QString> numbered = ReplaceTokensWithin(
        AText, tokens, 2, [&](int k) { return values[k](); }, Limit);
    if (!numbered)
        return std::nullopt;
    return ReplaceTokensWithin(
        *numbered, tokens + 2, 7, [&](int k) { return values[k + 2](); }, Limit);
}

void TXQFxLabel::StepIt()
{
    // Stops at the end of the range rather than wrapping round.
    long long next = 0;
    if (!__builtin_add_overflow(FCurrentNo, static_cast<long long>(FStepNo), &next))
        FCurrentNo = next;
}

void TXQFxLabel::StartPrint()
{
    FCurrentNo = FStartNo;
}

bool TXQFxLabel::ShowPropertyEditor(int)
{
    return RunFxLabelInfoDialog(*this, FDesigner ? FDesigner->DialogOwner() : nullptr);
}

void TXQFxLabel::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY)
{
    PrintText(Canvas, Tokenize(FTokenStr, FCurrentNo), OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    if (FAutoStep)
        StepIt();
}
