#pragma once
// The 2D barcode on a label: a QR Code or DataMatrix symbol whose content is
// typed in the page's 2D dialog or built from columns of the current merge
// record. The symbol is drawn by the 2D engine into a vector picture made
// from the object's own settings; the page, thumbnails and printing stretch
// that picture.
#include "XQ2DPayload.h"
#include "XQDObject.h"
#include "XQPPage.h"
#include "XQZipBarcode.h"

#include <QPicture>
#include <QObject>
#include <array>
#include <memory>
#include <optional>

class TpsBarcodeComponent;
class TXQBarcodePage;
class TXQBarcodeLink;
class Tfrm2DBarcode;
class TXQRecordSource;

// The settings a 2D symbol is drawn from.
struct TXQ2DSymbol {
    int TypeIndex = 0; // 0 QR Code, 1 DataMatrix
    QString Code;
    bool Transparent = false;
    TColor BackgroundColor = clWhite;
    TColor LinesColor = 0;
    int AngleIndex = 0; // 0, 1, 2, 3 for 0, 90, 180, 270 degrees
};

// Puts the settings into an engine: QR Code at level L, automatic mode and
// version, mask 0; DataMatrix automatic; an encoding error drawn as text.
void Apply2DSymbol(TpsBarcodeComponent &engine, const TXQ2DSymbol &symbol);
// The symbol as a square vector picture, with enough units a module that
// stretching it anywhere keeps the modules even; its side is returned too.
void Render2DPicture(const TXQ2DSymbol &symbol, TXQPPageMetafile &picture);

// 0 "bcQRCode", 1 "bcDataMatrix", any other index the empty text; and back
// ("bcDataMatrix" 1, every other text 0).
QString GetBcType(int index);
int SetBcType(const QString &value);

class TXQ2DBarcode : public TXQGraphic {
public:
    explicit TXQ2DBarcode(TXQDesignSurface *AOwner);
    ~TXQ2DBarcode() override;

    // Stored fields (the design file keeps all of these).
    QString DataField() const { return FDataField; }
    void SetDataField(const QString &value);
    TXQDataGubun DataGubun() const { return FDataGubun; }
    void SetDataGubun(TXQDataGubun value) { FDataGubun = value; }
    QString bcType;
    QString bcBarCode;
    bool bcTransparent = false;
    TColor bcBackgroundColor = 0;
    TColor bcLinesColor = 0;
    int bcAngle = 0;
    int bcActivePage = 0;
    int bcActiveKind = 0;
    bool mbFieldChk = false;
    std::array<int, fl2DFieldListCount> marrRecCbIndex{};
    // Not stored: the field lists were filled from open merge data.
    bool mbUseData = false;

    // The picture of the current settings; empty before the first rendering.
    const TXQPPageMetafile &Picture() const { return FPicture; }
    void SetPicture(const TXQPPageMetafile &value);
    TXQ2DSymbol Symbol() const;

    // After reading a design file: a field-bound object shows its payload
    // for the current record ("x" without one); then the picture is made.
    void Create2DBarCode();
    void UpdateBarcode();
    // Builds the field-linked payload of a content page from the current record.
    void SetDataMakeQR(int page);
    // The payload of the object's content page for the current record, as a
    // field-bound object shows it.
    QString RecordCode() const;
    // The record as the field lists see it.
    TXQ2DRecord CurrentRecord() const;
    // The bound column (DataField when the open data set has it), or empty.
    QString BoundField() const;

    // The code a save writes: the one read from the file or confirmed in the
    // dialog, whatever a record move, the data's opening or closing, or a
    // print has shown since. A fixed code is always the one shown.
    QString StoredCode() const;
    // Makes Code the object's code, shown and stored: a read or an edit.
    void SetStoredCode(const QString &Code);

    // Record source announcements.
    void FieldActiveChange();
    void FieldDataChange();

    bool ShowPropertyEditor(int Mode) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
    // Corner handles keep the width-to-height ratio; edge handles do nothing.
    void Sizing(int x, int y) override;
    void Sized(int x, int y) override;

    // The page's shared part (or the object's own when it is on no page).
    TXQBarcodePage &Page();
    TXQRecordSource *Source();

protected:
    void Paint(TCanvas &Canvas) override;

private:
    // The pointer position the ratio rule turns x, y into; False for an edge handle.
    bool RatioPoint(int &x, int &y) const;
    // Pushes the object into the dialog: its settings, and its column choices.
    void SetVarTofmBarcode(Tfrm2DBarcode &dlg);
    void ShowFieldLists(Tfrm2DBarcode &dlg) const;
    // Shows Code, keeping the code as stored when it is the first one shown
    // since the last read or edit.
    void ShowCode(const QString &Code);

    TXQPPageMetafile FPicture;
    TXQ2DSymbol FRendered;
    QString FDataField;
    TXQDataGubun FDataGubun = dgFixed;
    std::unique_ptr<TXQBarcodeLink> FLink;
    // The code as stored while another is shown; none while bcBarCode is it.
    std::optional<QString> FCodeAsStored;
};
