#pragma once
// What a print run asks of the design objects beyond drawing: serial objects
// that count from label to label, and objects whose content comes from the
// current record of the page's merge data. A kind offers these by answering
// its link; the run never asks for a kind by class.
#include <QString>

// Read access to the current record of merge data.
class TXQFieldReader {
public:
    virtual ~TXQFieldReader() = default;
    // The field's text in the current record; empty for a null value or a
    // field the record does not have.
    virtual QString FieldText(const QString &FieldName) const = 0;
};

class TXQSerialLink {
public:
    virtual ~TXQSerialLink() = default;
    // Counts on by the object's step.
    virtual void StepIt() = 0;
    // Whether recording the object counts on by itself.
    virtual void SetAutoStep(bool Value) = 0;
    // Shows the first number again (barcodes after each portrait label).
    virtual void InitializeSerial() = 0;
    // A serial text whose numbers may stand on several consecutive labels
    // (FxLabelRepeatNo labels each); barcodes answer false.
    virtual bool RepeatsOnLabels() const { return false; }
    virtual int FxLabelRepeatNo() const { return 1; }
};

class TXQFieldLink {
public:
    virtual ~TXQFieldLink() = default;
    // The record moved: take the content from it.
    virtual void RecordChanged(const TXQFieldReader &Record) = 0;
};
