#include "PrintTokens.h"

#include "TextTokens.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <iterator>
#include <limits>
#include <optional>

QString FillPrintTokens(const QString &Text, const std::function<int()> &Page,
                        const std::function<int()> &NumPages)
{
    if (!Text.contains(QLatin1Char('{')))
        return Text;
    // No value holds a brace or a token's word, so none makes a token with
    // the text around it. Each is worked out once, at its first token.
    static const QLatin1String tokens[] = {QLatin1String("{DATE}"), QLatin1String("{TIME}"), QLatin1String("{PAGE}"),
                                           QLatin1String("{NUMPAGES}")};
    std::optional<QString> made[std::size(tokens)];
    const auto value = [&](int k) {
        if (!made[k])
            made[k] = k == 0   ? QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat)
                      : k == 1 ? QTime::currentTime().toString(QStringLiteral("hh:mm"))
                      : k == 2 ? QString::number(Page())
                               : QString::number(NumPages());
        return *made[k];
    };
    return *ReplaceTokensWithin(Text, tokens, static_cast<int>(std::size(tokens)), value,
                                std::numeric_limits<qsizetype>::max());
}

QString FirstPageTokensFilled(const QString &Text)
{
    return FillPrintTokens(Text, [] { return 1; }, [] { return 1; });
}
