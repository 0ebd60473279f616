#include "PrintTokens.h"

#include "TextTokens.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The date and the time come first (TPrintToken): a text that keeps its
// counters as typed fills in these two alone.
constexpr int kClockTokens = ptTime + 1;

QString FillTokens(const QString &Text, int Count, const std::function<int()> &Page,
                   const std::function<int()> &NumPages)
{
    if (!Text.contains(QLatin1Char('{')))
        return Text;
    // No value holds a brace or a token's word, so none makes a token with
    // the text around it. Each is worked out once, at its first token.
    const TPrintTokenValue values = PrintTokenValues(Page, NumPages);
    std::optional<QString> made[kPrintTokenCount];
    const auto value = [&](int k) {
        if (!made[k])
            made[k] = values(static_cast<TPrintToken>(k));
        return *made[k];
    };
    return *ReplaceTokensWithin(Text, kPrintTokens, Count, value, std::numeric_limits<qsizetype>::max());
}

} // namespace

QString FillPrintTokens(const QString &Text, const std::function<int()> &Page,
                        const std::function<int()> &NumPages)
{
    return FillTokens(Text, kPrintTokenCount, Page, NumPages);
}

QString FirstPageTokensFilled(const QString &Text)
{
    return FillPrintTokens(Text, [] { return 1; }, [] { return 1; });
}

QString CountersTypedTokensFilled(const QString &Text)
{
    return FillTokens(Text, kClockTokens, [] { return 1; }, [] { return 1; });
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
