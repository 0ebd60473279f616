#pragma once
// The values of the print tokens "{DATE}", "{TIME}", "{PAGE}" and
// "{NUMPAGES}" (PrintTokenValues.h). Paper fills them in before a text is
// laid out; the page lays the text out with the values paper would give on
// the print's first page, so the rows it shows are the rows paper prints.
#include "PrintTokenValues.h"

#include <QString>
#include <functional>

// The tokens' values on a page: the date and time as they are now; Page and
// NumPages are asked only for their token.
TPrintTokenValue PrintTokenValues(std::function<int()> Page, std::function<int()> NumPages);

// The values on the first page of a print of one page.
TPrintTokenValue FirstPageTokenValues();

// Text with every token filled in; each value is asked for once, at its
// first token.
QString FillPrintTokens(const QString &Text, const std::function<int()> &Page,
                        const std::function<int()> &NumPages);

// Text as the first page of a print of one page fills it in.
QString FirstPageTokensFilled(const QString &Text);
