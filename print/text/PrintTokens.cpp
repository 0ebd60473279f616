#include "PrintTokens.h"

#include "TextTokens.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <limits>
#include <optional>
#include <utility>

TPrintTokenValue PrintTokenValues(std::function<int()> Page, std::function<int()> NumPages)
{
    return [Page = std::move(Page), NumPages = std::move(NumPages)](TPrintToken token) {
        switch (token) {
        case ptDate:
            return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
        case ptTime:
            return QTime::currentTime().toString(QStringLiteral("hh:mm"));
        case ptPage:
            return QString::number(Page());
        case ptNumPages:
            break;
        }
        return QString::number(NumPages());
    };
}

TPrintTokenValue FirstPageTokenValues()
{
    return PrintTokenValues([] { return 1; }, [] { return 1; });
}

QString FillPrintTokens(const QString &Text, const std::function<int()> &Page,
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
    return *ReplaceTokensWithin(Text, kPrintTokens, kPrintTokenCount, value, std::numeric_limits<qsizetype>::max());
}

QString FirstPageTokensFilled(const QString &Text)
{
    return FillPrintTokens(Text, [] { return 1; }, [] { return 1; });
}
