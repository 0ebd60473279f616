#pragma once
// The 1D barcode on a label: its content typed in, taken from a data field or
// counted as a serial number per printed label. The symbol is the engine's
// vector drawing made from the object's own settings and kept until they
// change; the page, thumbnails and printing stretch that picture.
#include "EanKod.h"
#include "XQDObject.h"
#include "XQPPage.h"
#include "XQZipBarcode.h"

#include <memory>
#include <optional>

class TXQBarcodeLink;

// The serial number as it appears in the code: its shortest decimal text with
// "." as the decimal point; padded with "0" in front, or cut, to Width
// characters when Padding is set.
QString SerialNumberText(long double Number, bool Padding, int Width);

// Why Code cannot be drawn as a symbol of Type, in the words of the barcode
// engine's error table; empty when it can.
QString CodeFault(TTypBarCode Type, const QString &Code);

class TXQBarcode : public TXQGraphic, private TXQSerialLink {
public:
    explicit TXQBarcode(TXQDesignSurface *AOwner);
    ~TXQBarcode() override;

    // Stored fields.
    TXQDataGubun DataGubun() const { return FDataGubun; }
    void SetDataGubun(TXQDataGubun value) { FDataGubun = value; }
    QString DataField() const { return FDataField; }
    void SetDataField(const QString &value);
    TTypBarCode bcType = TTypBarCode::bcEan13;
    QString bcBarCode;
    bool bcDispBarCode = false;
    bool bcTransparent = false;
    TColor bcBackgroundColor = 0;
    TColor bcLinesColor = 0;
    TEanFont bcFont;
    int bcAngle = 0;
    bool bcStartStopLines = true;
    long double StartNo = 0;
    long double EndNo = 0; // kept and edited; numbering never stops at it
    long double StepNo = 0;
    QString PrefixStr;
    QString SuffixStr;
    int NumberWidth = 1;
    bool PaddingZero = false;
    // Not stored: a loaded object has both True.
    bool AutoStep = true;
    bool SecurityMode = true;

    // The font of the human-readable text; every write regenerates the picture.
    QString FontName() const { return bcFont.Name; }
    void SetFontName(const QString &value);
    int FontSize() const { return bcFont.Size(); }
    void SetFontSize(int value);
    // Bold 1, italic 2, underline 4, strike-out 8.
    int FontStyle() const;
    void SetFontStyle(int value);

    // The picture of the current settings; empty before the first rendering.
    const TXQPPageMetafile &Picture() const { return FPicture; }
    // Regenerates the picture from the object's own fields.
    void UpdateBarcode();
    // After reading a design file: a field-bound object shows its column's
    // text of the current record, "x" without one; then the picture is made.
    void CreateBarCode();
    long double CurrentNo() const { return FCurrentNo; }
    void StepIt() override { FCurrentNo += StepNo; }
    // A serial object shows its first number again.
    void InitializeSerial() override;

    bool ShowPropertyEditor(int Mode) override;
    // Copies font bits of another 1D barcode: 1 name, 2 size, 4 style.
    bool SetProperty(TXQGraphic *obj, int cmd) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
    void StartPrint() override { FCurrentNo = StartNo; }
    // Serial codes count in print runs.
    TXQSerialLink *SerialLink() override { return FDataGubun == dgSerial ? this : nullptr; }

    // The code a save writes: the one read from the file or confirmed in the
    // dialog, whatever a record move, the data's opening or closing, or a
    // print has shown since. A fixed code is always the one shown.
    QString StoredCode() const;
    // Makes Code the object's code, shown and stored: a read or an edit.
    void SetStoredCode(const QString &Code);

    // The code the object draws now: the current record's for a field-bound
    // object, read from the record even while its moves go unannounced.
    QString CurrentCode() const;
    // The object named as the user knows it (its field with it) and why its
    // current code cannot be drawn; empty when it can.
    QString CodeFaultLine() const;

    // Record source announcements: a field-bound code shows "x" while the
    // data is closed and its column's text of the current record otherwise.
    void FieldActiveChange();
    void FieldDataChange();

protected:
    void Paint(TCanvas &Canvas) override;

private:
    void SetAutoStep(bool Value) override { AutoStep = Value; }
    QString SerialCode(long double Number) const;
    // Shows Code, keeping the code as stored when it is the first one shown
    // since the last read or edit.
    void ShowCode(const QString &Code);
    // Puts the object's appearance and code into a control.
    void ApplyTo(TEan &ean) const;

    TXQPPageMetafile FPicture;
    std::unique_ptr<TXQBarcodeLink> FLink;
    QString FDataField;
    TXQDataGubun FDataGubun = dgFixed;
    long double FCurrentNo = 0;
    // The code as stored while another is shown; none while bcBarCode is it.
    std::optional<QString> FCodeAsStored;
};
