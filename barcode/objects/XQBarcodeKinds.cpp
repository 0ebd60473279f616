/*
 * Gives the design-object factory one maker function per barcode class, each an instance of Make
 * that builds the object on a surface and passes ownership to the caller.
 */
#include "XQBarcodeKinds.h"

#include "XQ2DBarcode.h"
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
    RegisterDesignObjectKind(ot2DBarcode, &Make<TXQ2DBarcode>);
}
