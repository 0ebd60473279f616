#pragma once
// Tokens of a text replaced in one pass from its start. Replacing the first
// occurrence again and again searches the text from its start, and moves
// all of it, once for each token: a text of many tokens costs the square of
// their count.
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <functional>
#include <optional>

// Text with each of the Count Tokens replaced by Value(its index) wherever it
// begins, the first of them that fits taken, or nothing once the result would
// pass Limit characters. Tokens that begin with "{", end with "}" and hold no
// brace between never overlap; so long as no value makes one of them with
// the text around it either, the text comes out as replacing each token in
// turn, first occurrence after first occurrence, would leave it.
inline std::optional<QString> ReplaceTokensWithin(const QString &Text, const QLatin1String *Tokens, int Count,
                                                  const std::function<QString(int)> &Value, qsizetype Limit)
{
    QString out;
    out.reserve(std::min(Text.size(), Limit));
    const auto add = [&](QStringView part) {
        if (part.size() > Limit - out.size())
            return false;
        out.append(part);
        return true;
    };
    const QStringView all(Text);
    qsizetype done = 0;
    for (qsizetype at; (at = Text.indexOf(QLatin1Char('{'), done)) >= 0;) {
        if (!add(all.mid(done, at - done)))
            return std::nullopt;
        const QStringView rest = all.mid(at);
        int k = 0;
        while (k < Count && !rest.startsWith(Tokens[k]))
            ++k;
        if (k == Count) {
            if (!add(all.mid(at, 1)))
                return std::nullopt;
            done = at + 1;
            continue;
        }
        if (!add(Value(k)))
            return std::nullopt;
        done = at + Tokens[k].size();
    }
    if (!add(all.mid(done)))
        return std::nullopt;
    return out;
}
