// The label copied on one page, waiting for a paste on another.
#include "XQLabelCopy.h"

#include <QFileInfo>

bool TXQLabelCopy::PastesOn(int Page) const
{
    return FCopied && !FPath.isEmpty() && Page != FOldPage && QFileInfo::exists(FPath);
}
