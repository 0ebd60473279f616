#pragma once
// The print tokens "{DATE}", "{TIME}", "{PAGE}" and "{NUMPAGES}" and their
// values. A text is broken into rows as typed, each token one unit measured
// with the value the page shows (a print's first page); each device fills
// its own values into those rows as it draws them, so a value never moves
// its row.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// Text with every token filled in; Page and NumPages are asked only when
// their token is there.
QString FillPrintTokens(const QString &Text, const std::function<int()> &Page,
                        const std::function<int()> &NumPages);

// Text as the first page of a print of one page fills it in.
QString FirstPageTokensFilled(const QString &Text);

// Text with each date and time token whose value (Width of it) is wider than
// Limit filled in; page numbers and counts stay as typed.
QString WideClockTokensFilled(const QString &Text, const std::function<qreal(const QString &)> &Width,
                              qreal Limit);

// Rows, each with its tokens filled in by Fill; Rows itself where none may
// hold a token.
QStringList TokensFilledRows(const QStringList &Rows, const std::function<QString(const QString &)> &Fill);

// Text with the date and the time filled in and the page number and count
// left as typed: the room a box fitted to its text leaves a counter, which a
// print of any length fills without narrowing its row.
QString CountersTypedTokensFilled(const QString &Text);
