#include "PrintTokens.h"

#include "TextTokens.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// The date and the time come first: a text that keeps its counters as typed
// fills in these two alone.
const QLatin1String kTokens[] = {QLatin1String("{DATE}"), QLatin1String("{TIME}"), QLatin1String("{PAGE}"),
                                 QLatin1String("{NUMPAGES}")};
constexpr int kClockTokens = 2;

QString FillTokens(const QString &Text, int Count, const std::function<int()> &Page,
                   const std::function<int()> &NumPages)
{
    if (!Text.contains(QLatin1Char('{')))
        return Text;
    // No value holds a brace or a token's word, so none makes a token with
    // the text around it. Each is worked out once, at its first token.
    std::optional<QString> made[std::size(kTokens)];
    const auto value = [&](int k) {
        if (!made[k])
            made[k] = k == 0   ? QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat)
                      : k == 1 ? QTime::currentTime().toString(QStringLiteral("hh:mm"))
                      : k == 2 ? QString::number(Page())
                               : QString::number(NumPages());
        return *made[k];
    };
    return *ReplaceTokensWithin(Text, kTokens, Count, value, std::numeric_limits<qsizetype>::max());
}

} // namespace

QString FillPrintTokens(const QString &Text, const std::function<int()> &Page,
                        const std::function<int()> &NumPages)
{
    return FillTokens(Text, static_cast<int>(std::size(kTokens)), Page, NumPages);
}

QString FirstPageTokensFilled(const QString &Text)
{
    return FillPrintTokens(Text, [] { return 1; }, [] { return 1; });
}

QString CountersTypedTokensFilled(const QString &Text)
{
    return FillTokens(Text, kClockTokens, [] { return 1; }, [] { return 1; });
}

QString WideClockTokensFilled(const QString &Text, const std::function<qreal(const QString &)> &Width,
                              qreal Limit)
{
    if (!Text.contains(QLatin1Char('{')))
        return Text;
    QString out = Text;
    for (int k = 0; k < kClockTokens; ++k) {
        if (!out.contains(kTokens[k]))
            continue;
        const QString value = FillTokens(QString(kTokens[k]), kClockTokens, [] { return 1; }, [] { return 1; });
        if (Width(value) > Limit)
            out.replace(kTokens[k], value);
    }
    return out;
}

QStringList TokensFilledRows(const QStringList &Rows, const std::function<QString(const QString &)> &Fill)
{
    const auto holds = [](const QString &row) { return row.contains(QLatin1Char('{')); };
    if (std::none_of(Rows.cbegin(), Rows.cend(), holds))
        return Rows;
    QStringList filled;
    filled.reserve(Rows.size());
    for (const QString &row : Rows)
        filled.append(holds(row) ? Fill(row) : row);
    return filled;
}
