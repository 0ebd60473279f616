/*
 * Supplies the values of print tokens and rewrites RTF in which tokens stand as bare groups. The
 * function PrintTokenValues returns reads the clock or calls a page callback anew at each request,
 * keeping no value. Both RtfTokenGroupsAsText overloads run one template, which tests each
 * unescaped brace against kPrintTokens and copies the text between matches unchanged.
 */
#include "PrintTokenValues.h"

#include <QByteArrayView>
#include <QDate>
#include <QLocale>
#include <QStringView>
#include <QTime>
#include <utility>

const QLatin1String kPrintTokens[kPrintTokenCount] = {QLatin1String("{DATE}"), QLatin1String("{TIME}"),
                                                      QLatin1String("{PAGE}"), QLatin1String("{NUMPAGES}")};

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

namespace {

bool StartsWith(QStringView text, QLatin1String token)
{
    return text.startsWith(token);
}

bool StartsWith(QByteArrayView text, QLatin1String token)
{
    return text.startsWith(QByteArrayView(token.data(), token.size()));
}

template <class Text, class View>
Text TokenGroupsAsText(const Text &rtf)
{
    Text out;
    qsizetype done = 0;
    for (qsizetype at = rtf.indexOf('{'); at >= 0; at = rtf.indexOf('{', at + 1)) {
        // A brace after an odd run of backslashes is a letter, not a group.
        qsizetype slashes = 0;
        // Two backslashes are an escaped backslash, so the brace in "\\{DATE}" still opens a
        // group, while the one in "\{DATE\}" does not.
        while (at - slashes > 0 && rtf.at(at - slashes - 1) == '\\')
            ++slashes;
        if (slashes % 2)
            continue;
        const View rest = View(rtf).sliced(at);
        for (const QLatin1String &token : kPrintTokens)
            if (StartsWith(rest, token)) {
                out.append(View(rtf).sliced(done, at - done));
                out.append('\\');
                // All but the closing brace: "{DATE}" gives "{DATE" here, and "\{DATE\}" with the
                // pieces around it.
                out.append(View(rest).first(token.size() - 1));
                out.append('\\');
                out.append('}');
                done = at + token.size();
                // The outer loop searches from at + 1, which is then done, so a token following
                // directly is found too.
                at = done - 1;
                break;
            }
    }
    // A match leaves done at least a token's length, so zero means nothing was replaced.
    if (done == 0)
        return rtf;
    out.append(View(rtf).sliced(done));
    return out;
}

} // namespace

QString RtfTokenGroupsAsText(const QString &Rtf)
{
    return TokenGroupsAsText<QString, QStringView>(Rtf);
}

QByteArray RtfTokenGroupsAsText(const QByteArray &Rtf)
{
    return TokenGroupsAsText<QByteArray, QByteArrayView>(Rtf);
}
