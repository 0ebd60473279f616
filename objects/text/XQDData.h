#pragma once
// The data-field text: shows one field of the merge data bound to its page,
// following the current record; "[field]" without open data and
// "[field] ERROR !!" for a field the data does not have.
#include "XQDCustomLabel.h"
#include "XQFieldDataLink.h"

class TXQData : public TXQCustomLabel {
public:
    explicit TXQData(TXQDesignSurface *AOwner);

    QString DataField() const { return FDataField; }
    void SetDataField(const QString &Value);
    const TXQFieldDataLink &DataLink() const { return FDataLink; }
    // Follows another record source (the page's data once it is bound) and
    // shows its current record at once.
    void SetDataSource(TXQRecordSource *Source);

    void FieldActiveChange();
    void FieldDataChange();
    // No dialog and False while no data is open; otherwise the field dialog,
    // True on OK.
    bool ShowPropertyEditor(int Mode) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;

private:
    QString FDataField;
    TXQFieldDataLink FDataLink;
};
