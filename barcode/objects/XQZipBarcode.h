#pragma once
// The postal-code barcode on a label: six digits and a check digit as a row
// of equal bars at a fixed physical size, drawn straight from the stored
// symbol string on the page, in thumbnails and on the printed page.
#include "XQDObject.h"

#include <memory>
#include <optional>

class TXQBarcodeLink;

// Where a barcode object's content comes from: typed in, a data field, or a
// serial number that advances from label to label (1D barcodes only).
enum TXQDataGubun : uint8_t { dgFixed, dgField, dgSerial };

// The two steps of the symbol string: the digits of the text cut or padded
// with "0" to six, with the check digit in front ("c d1 ... d6"); and that
// string reversed ("d6 ... d1 c"), which is what is stored and drawn.
QString AddCheckDigit(const QString &text);
QString ReverseDigits(const QString &text);

// The six-module bar pattern of a digit, most significant bit leftmost.
int ZipDigitPattern(QChar digit);

class TXQZipBarcode : public TXQGraphic {
public:
    explicit TXQZipBarcode(TXQDesignSurface *AOwner);
    ~TXQZipBarcode() override;

    QString DataField() const { return FDataField; }
    void SetDataField(const QString &value);
    // Record source announcements: a field-bound code shows "000000" while
    // the data is closed and its column's text of the current record otherwise.
    void FieldActiveChange();
    void FieldDataChange();
    TXQDataGubun DataGubun() const { return FDataGubun; }
    void SetDataGubun(TXQDataGubun value) { FDataGubun = value; }
    // The six digits shown.
    QString ZipCode() const;
    // The six digits a save writes: the ones read from the file or confirmed
    // in the dialog, whatever a record move, the data's opening or closing,
    // or a print has shown since. A fixed code is always the one shown.
    QString StoredCode() const;
    // Makes value the object's code as stored, and the one shown unless the
    // object is bound to a field of an open record, which it shows instead:
    // a read or an edit. Writing normalises, adds the check digit and
    // reverses.
    void SetStoredCode(const QString &value);
    // The stored symbol string, check digit last.
    QString SymbolString() const { return FZipCode; }
    TColor BarColor() const { return FBarColor; }
    void SetBarColor(TColor value);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

    // The property dialog; True when confirmed. Modes 1 (new) and 2 alike.
    bool ShowPropertyEditor(int Mode) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
    // The bars keep their physical size: handles and keys never resize the
    // object, and "as large as the label" only centres it.
    void StartSizing(int, int, int) override {}
    void Sized(int, int) override {}
    bool SetObjectSize(int, int) override { return false; }
    void SetEqualToLabelSize() override { SetPositionToLabelCenter(); }

protected:
    void Paint(TCanvas &Canvas) override;

private:
    // Shows value, keeping the code as stored when it is the first one shown
    // since the last read or edit.
    void ShowCode(const QString &value);
    // Draws the symbol string of value.
    void SetSymbol(const QString &value);

    std::unique_ptr<TXQBarcodeLink> FLink;
    QString FDataField;
    TXQDataGubun FDataGubun = dgFixed;
    QString FZipCode;
    // The symbol string as stored while another is shown; none while
    // FZipCode is it.
    std::optional<QString> FCodeAsStored;
    TColor FBarColor = clBlack;
    TColor FBackColor = clWhite;
    bool FTransparent = false;
};

// The geometry of the symbol in millimetres: module k starts at k times the
// pitch; every bar has the same width and height.
constexpr long double kZipModulePitch = 1.67L;
constexpr long double kZipBarWidth = 0.55L;
constexpr long double kZipBarHeight = 4.0L;
