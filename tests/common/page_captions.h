#pragma once
// What a page holds, told by its objects in order: a text by its caption,
// anything else by "#" and its kind.
#include "XQDCustomLabel.h"
#include "XQDesigner.h"

#include <QStringList>

namespace testsupport {

inline QStringList PageCaptions(const TXQDesigner &page)
{
    QStringList s;
    for (TXQGraphic *o : page.Objects())
        if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
            s << t->Caption();
        else
            s << QStringLiteral("#%1").arg(int(o->ObjectType()));
    return s;
}

// The same joined by "|".
inline QString Captions(const TXQDesigner &page)
{
    return PageCaptions(page).join(QLatin1Char('|'));
}

} // namespace testsupport
