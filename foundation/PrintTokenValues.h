#pragma once
// The print tokens "{DATE}", "{TIME}", "{PAGE}" and "{NUMPAGES}": a text
// holds them as typed and shows their values where it is drawn, the page it
// lies on and the time it is printed at.
#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <functional>

enum TPrintToken { ptDate, ptTime, ptPage, ptNumPages };
constexpr int kPrintTokenCount = 4;

// The tokens as a text spells them, indexed by TPrintToken, in the order
// their values are filled in.
extern const QLatin1String kPrintTokens[kPrintTokenCount];

// A token's value where a text is drawn, asked only for the tokens it holds.
using TPrintTokenValue = std::function<QString(TPrintToken)>;

// The tokens' values on a page: the date and time as they are now; Page and
// NumPages are asked only for their token.
TPrintTokenValue PrintTokenValues(std::function<int()> Page, std::function<int()> NumPages);

// The values on the first page of a print of one page: those the page
// shows, and those every text's rows are broken with, plain and rich.
TPrintTokenValue FirstPageTokenValues();

// RTF with every token written as a group of its own ("{DATE}", its braces
// bare) written as the text it stands for ("\{DATE\}"): RTF written by hand
// spells a token so, and would otherwise read as the word alone.
QString RtfTokenGroupsAsText(const QString &Rtf);
QByteArray RtfTokenGroupsAsText(const QByteArray &Rtf);
