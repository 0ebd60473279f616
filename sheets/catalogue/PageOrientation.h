#pragma once
// Lays a page's label outline out from its sheet description for portrait or
// landscape: the label size of a grid product or the current part of a mixed
// one, turned a quarter turn for landscape with its corners and hole, and the
// outline picture for that orientation.
#include "XQDPvSheet.h"

class TXQDesigner;

void ApplyPrinterOrientation(TXQDesigner &page, TPrinterOrientation orientation);
