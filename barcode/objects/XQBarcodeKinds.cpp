#include "XQBarcodeKinds.h"

#include "XQBarcode.h"
#include "XQDObjectFactory.h"
#include "XQZipBarcode.h"

namespace {

template <class T> std::unique_ptr<TXQGraphic> Make(TXQDesignSurface *surface)
{
    return std::make_unique<T>(surface);
}

} // namespace

void RegisterBarcodeObjectKinds()
{
    RegisterDesignObjectKind(otBarcode, &Make<TXQBarcode>);
    RegisterDesignObjectKind(otZipBarcode, &Make<TXQZipBarcode>);
}
