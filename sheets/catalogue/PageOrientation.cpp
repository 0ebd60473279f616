#include "PageOrientation.h"

#include "XQDesigner.h"

void ApplyPrinterOrientation(TXQDesigner &page, TPrinterOrientation orientation)
{
    // The page keeps its orientation (its design file stores it) and re-lays
    // its outline, picture and thumbnails itself.
    page.SetPrinterOrientation(orientation == poLandscape ? 1 : 0);
}
