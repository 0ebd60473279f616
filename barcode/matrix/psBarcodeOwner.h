#pragma once
// What the companions of the 2D barcode engine (captions, quiet zone,
// parameters, GS1 settings, error holder, module painter) read from the engine
// that owns them and how they tell it of a change. They know the engine only
// through this, so the engine is the one place that knows them all.
#include "psKit.h"

#include <QString>
#include <cstdint>

using TpsBarcodeOptions = uint16_t;
enum TpsBarcodeOption : uint16_t {
    boTransparent = 1u << 0, boSecurity = 1u << 1, boStartStopLines = 1u << 2, boAddOnUp = 1u << 3,
    boEnableEditor = 1u << 4, boAutoSize = 1u << 5, boAutoHint = 1u << 6, boAutoCheckDigit = 1u << 7,
    boEditorAfterCreate = 1u << 8, boFlipVertical = 1u << 9, boFlipHorizontal = 1u << 10,
    boReflectanceReversal = 1u << 11, boPaintIfSmall = 1u << 12, boAddLeadingZero = 1u << 13,
    boAutoSecurity = 1u << 14, boNoUpdateAfterSymbologyChange = 1u << 15
};

class TpsBarcodeOwner {
public:
    virtual ~TpsBarcodeOwner() = default;

    virtual QString BarCode() const = 0;
    virtual TpsBarcodeSymbology BarcodeSymbology() const = 0;
    virtual TColor LinesColor() const = 0;
    virtual TColor BackgroundColor() const = 0;
    virtual int Angle() const = 0;
    virtual TpsBarcodeOptions Options() const = 0;
    // A setting of a companion changed: the engine notifies its holder.
    virtual void DoUpdate() = 0;
};

// Calls the owner's change notification when there is an owner.
inline void NotifyOwner(TpsBarcodeOwner *owner)
{
    if (owner)
        owner->DoUpdate();
}
