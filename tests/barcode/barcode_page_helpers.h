#pragma once
// Placing barcodes on a real page the way a user does: the kind's tool, then
// a click.
#include "XQDesigner.h"

inline void ClickWithTool(TXQDesigner &page, TObjectType kind, int x, int y)
{
    page.SetDrawObjectType(kind);
    page.XQMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, x, y, otDesigner);
    page.XQMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, x, y, otDesigner);
}
