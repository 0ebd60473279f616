#pragma once
// The print tokens "{DATE}", "{TIME}", "{PAGE}" and "{NUMPAGES}" and their
// values. Paper fills them in before a text is laid out; the page lays the
// text out with the values paper would give on the print's first page, so
// the rows it shows are the rows paper prints.
#include <QString>
#include <functional>

// Text with every token filled in; Page and NumPages are asked only when
// their token is there.
QString FillPrintTokens(const QString &Text, const std::function<int()> &Page,
                        const std::function<int()> &NumPages);

// Text as the first page of a print of one page fills it in.
QString FirstPageTokensFilled(const QString &Text);
