#pragma once
// What a print run asks of serial design objects beyond drawing: they count
// from label to label. A kind offers this by answering its link; the run
// never asks for a kind by class.

class TXQSerialLink {
public:
    virtual ~TXQSerialLink() = default;
    // Counts on by the object's step.
    virtual void StepIt() = 0;
    // Whether recording the object counts on by itself.
    virtual void SetAutoStep(bool Value) = 0;
    // Shows the first number again on the page after a portrait label
    // (barcodes); serial texts need nothing.
    virtual void InitializeSerial() = 0;
    // A serial text whose numbers may stand on several consecutive labels
    // (FxLabelRepeatNo labels each); barcodes answer false.
    virtual bool RepeatsOnLabels() const { return false; }
    virtual int FxLabelRepeatNo() const { return 1; }
};
