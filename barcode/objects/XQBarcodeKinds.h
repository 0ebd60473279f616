#pragma once
// The barcode kinds join the design-object factory: the program calls this
// once at start, before any page makes objects.
void RegisterBarcodeObjectKinds();
