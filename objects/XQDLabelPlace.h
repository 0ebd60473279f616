#pragma once
// Where a design object lies on its label, which the print, the label
// pictures and the tests all ask.
#include "XQDObject.h"

struct TLabelPlace {
    long double Left = 0, Top = 0;
};

// The object's millimetres from the top left corner of its page's label
// outline (of the page itself, for an object on no page).
TLabelPlace PlaceOnLabel(const TXQGraphic &obj);
