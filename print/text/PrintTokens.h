#pragma once
// The values of the print tokens "{DATE}", "{TIME}", "{PAGE}" and
// "{NUMPAGES}" (PrintTokenValues.h). A plain text is broken into rows as
// typed, each token one unit measured with the value the page shows (a
// print's first page); each device fills its own values into those rows as
// it draws them, so a value never moves its row. A rich text finds its
// tokens in the text its document reads (TRtfLayout).
#include "PrintTokenValues.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// Text with every token filled in; each value is asked for once, at its
// first token.
QString FillPrintTokens(const QString &Text, const std::function<int()> &Page,
                        const std::function<int()> &NumPages);

// Text as the first page of a print of one page fills it in.
QString FirstPageTokensFilled(const QString &Text);

// Rows, each with its tokens filled in by Fill; Rows itself where none may
// hold a token.
QStringList TokensFilledRows(const QStringList &Rows, const std::function<QString(const QString &)> &Fill);

// Text with the date and the time filled in and the page number and count
// left as typed: the room a box fitted to its text leaves a counter, which a
// print of any length fills without narrowing its row.
QString CountersTypedTokensFilled(const QString &Text);
