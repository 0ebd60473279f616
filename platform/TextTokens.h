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

// Where the first token at or after From begins, and which of the Count
// Tokens it is (the first of them that fits there).
struct TTokenAt {
    qsizetype At = 0;
    int Token = 0;
};
inline std::optional<TTokenAt> NextToken(QStringView Text, qsizetype From, const QLatin1String *Tokens, int Count)
{
    for (qsizetype at; (at = Text.indexOf(QLatin1Char('{'), From)) >= 0; From = at + 1) {
        const QStringView rest = Text.mid(at);
        for (int k = 0; k < Count; ++k)
            if (rest.startsWith(Tokens[k]))
                return TTokenAt{at, k};
    }
    return std::nullopt;
}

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
    for (std::optional<TTokenAt> token; (token = NextToken(all, done, Tokens, Count));) {
        if (!add(all.mid(done, token->At - done)) || !add(Value(token->Token)))
            return std::nullopt;
        done = token->At + Tokens[token->Token].size();
    }
    if (!add(all.mid(done)))
        return std::nullopt;
    return out;
}
