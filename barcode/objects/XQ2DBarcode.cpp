#include "XQ2DBarcode.h"

#include "ModalRunner.h"
#include "Numbers.h"
#include "XQ2DBarcodeDialog.h"
#include "XQBarcodePage.h"
#include "XQBarcodePicture.h"
#include "XQColorButton.h"
#include "XQDialogValue.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"
#include "psBarcode.h"
#include "psBarcodeWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>

#include <algorithm>

void Apply2DSymbol(TpsBarcodeComponent &engine, const TXQ2DSymbol &s)
{
    // Symbology first: choosing it loads the engine's sample text.
    engine.SetBarcodeSymbology(s.TypeIndex == 1 ? bcDataMatrix : bcQRCode);
    engine.Params().QRCode().SetEccLevel(QrEccLevelL);
    engine.Params().QRCode().SetMode(QrAutomatic);
    engine.Params().QRCode().SetVersion(0);
    engine.Params().QRCode().SetMask(0);
    engine.Params().QRCode().SetMicroQR(false);
    engine.Params().DataMatrix().SetEncoding(dmeAutomatic);
    engine.Params().DataMatrix().SetVersion(psDMAutomatic);
    engine.ErrorInfo().SetMode(emDrawErrorString);
    TpsBarcodeOptions options = boSecurity | boStartStopLines | boAddOnUp | boEnableEditor | boAutoSize |
                                boAutoCheckDigit | boEditorAfterCreate;
    if (s.Transparent)
        options |= boTransparent;
    engine.SetOptions(options);
    engine.SetBackgroundColor(s.BackgroundColor);
    engine.SetLinesColor(s.LinesColor);
    engine.SetAngle(90 * std::clamp(s.AngleIndex, 0, 3));
    engine.SetBarCode(s.Code);
}

namespace {

// A symbol encoded once that paints itself wherever it is drawn: on paper
// the modules go straight to the printer instead of through a recording.
class T2DSymbolPicture : public TXQPPictureSource {
public:
    explicit T2DSymbolPicture(const TXQ2DSymbol &symbol)
    {
        Apply2DSymbol(m_engine, symbol);
        int modules = 0;
        try {
            m_engine.EncodeBarCode(symbol.Code);
            modules = std::max(m_engine.Pixels().NC, m_engine.Pixels().NR);
            m_encoded = true;
        } catch (const psException &) {
            // Drawn as the error text.
        }
        // At least eight units a module (with room for the quiet zone), so
        // the rounding of module edges stays far below a module wherever the
        // picture is stretched; small symbols keep the dialog's preview size.
        m_side = std::max(240, 8 * (modules + 4));
    }
    int Side() const { return m_side; }
    // A symbol that failed shows its error as text, whose size follows the
    // resolution of the device it is painted on; only a recording keeps it
    // the size it has on screen.
    bool Encoded() const { return m_encoded; }
    void Paint(QPainter &painter, const QRect &box) const override { m_engine.PaintBarCode(painter, box); }

private:
    // Painting lays out the matrix for the box it is given.
    mutable TpsBarcodeComponent m_engine;
    int m_side = 0;
    bool m_encoded = false;
};

} // namespace

void Render2DPicture(const TXQ2DSymbol &symbol, TXQPPageMetafile &picture)
{
    auto source = std::make_shared<T2DSymbolPicture>(symbol);
    picture.Clear();
    picture.SetSize(source->Side(), source->Side(), 96);
    const bool encoded = source->Encoded();
    picture.SetSource(std::move(source));
    if (!encoded)
        picture.Picture(); // records it and drops the source
}

QString GetBcType(int index)
{
    switch (index) {
    case 0: return QStringLiteral("bcQRCode");
    case 1: return QStringLiteral("bcDataMatrix");
    default: return QString();
    }
}

int SetBcType(const QString &value) { return value == QLatin1String("bcDataMatrix") ? 1 : 0; }

TXQ2DBarcode::TXQ2DBarcode(TXQDesignSurface *AOwner) : TXQGraphic(AOwner)
{
    FObjectType = ot2DBarcode;
    FObjectName = GetLangText(166);
    Brush().SetStyle(bsClear);
    marrRecCbIndex.fill(0);
    FLink = std::make_unique<TXQBarcodeLink>(AOwner, [this] { FieldActiveChange(); }, [this] { FieldDataChange(); });
}

TXQ2DBarcode::~TXQ2DBarcode() = default;

TXQBarcodePage &TXQ2DBarcode::Page() { return FLink->Page(); }

TXQRecordSource *TXQ2DBarcode::Source() { return FLink->Source(); }

void TXQ2DBarcode::SetDataField(const QString &value)
{
    FDataField = value;
    FieldActiveChange();
}

void TXQ2DBarcode::SetPicture(const TXQPPageMetafile &value)
{
    FPicture = value;
    Repaint();
}

TXQ2DSymbol TXQ2DBarcode::Symbol() const
{
    TXQ2DSymbol s;
    s.TypeIndex = SetBcType(bcType);
    s.Code = bcBarCode;
    s.Transparent = bcTransparent;
    s.BackgroundColor = bcBackgroundColor;
    s.LinesColor = bcLinesColor;
    s.AngleIndex = bcAngle;
    return s;
}

QString TXQ2DBarcode::BoundField() const { return FLink->BoundField(FDataField); }

namespace {

QStringList OfferedColumns(const TXQRecordSource *src)
{
    QStringList columns;
    if (src && src->Active())
        for (const QString &c : src->FieldNames())
            if (!IsBookkeepingColumn(c))
                columns << c;
    return columns;
}

bool SameSymbol(const TXQ2DSymbol &a, const TXQ2DSymbol &b)
{
    return a.TypeIndex == b.TypeIndex && a.Code == b.Code && a.Transparent == b.Transparent &&
           a.BackgroundColor == b.BackgroundColor && a.LinesColor == b.LinesColor && a.AngleIndex == b.AngleIndex;
}

} // namespace

TXQ2DRecord TXQ2DBarcode::CurrentRecord() const
{
    TXQ2DRecord r;
    const TXQRecordSource *src = FLink->Source();
    r.FieldBound = !BoundField().isEmpty();
    const QStringList columns = OfferedColumns(src);
    for (int i = 0; i < fl2DFieldListCount; ++i) {
        const int at = marrRecCbIndex[i];
        r.Lists[i].Chosen = at >= 0;
        if (at >= 0 && at < columns.size())
            r.Lists[i].Value = src->DisplayText(columns[at]);
    }
    return r;
}

void TXQ2DBarcode::SetDataMakeQR(int page)
{
    FDataGubun = dgField;
    static const T2DFieldList first[4] = {flText, flUrlEmail, flSmsNum, flAddName};
    if (page >= 4 && page <= 7) {
        const QStringList columns = OfferedColumns(FLink->Source());
        const int at = marrRecCbIndex[first[page - 4]];
        FDataField = at >= 0 && at < columns.size() ? columns[at] : QString();
    }
    ShowCode(FieldPayload(page, bcActiveKind, CurrentRecord()));
}

QString TXQ2DBarcode::RecordCode() const
{
    return FieldPayload(bcActivePage, bcActiveKind, CurrentRecord());
}

QString TXQ2DBarcode::StoredCode() const
{
    return FDataGubun != dgFixed && FCodeAsStored ? *FCodeAsStored : bcBarCode;
}

void TXQ2DBarcode::SetStoredCode(const QString &Code)
{
    bcBarCode = Code;
    FCodeAsStored.reset();
}

void TXQ2DBarcode::ShowCode(const QString &Code)
{
    if (!FCodeAsStored)
        FCodeAsStored = bcBarCode;
    bcBarCode = Code;
}

void TXQ2DBarcode::UpdateBarcode()
{
    const TXQ2DSymbol s = Symbol();
    // An unchanged object keeps its picture (every record move asks every
    // 2D object of the page).
    if (!FPicture.IsEmpty() && SameSymbol(s, FRendered))
        return;
    Render2DPicture(s, FPicture);
    FRendered = s;
    Repaint();
}

void TXQ2DBarcode::Create2DBarCode()
{
    // Read back while the page's records are open (an undone delete, a
    // paste), a bound code shows the current record's payload at once.
    if (FDataGubun == dgField)
        ShowCode(BoundField().isEmpty() ? QStringLiteral("x") : RecordCode());
    UpdateBarcode();
}

void TXQ2DBarcode::FieldActiveChange()
{
    if (FDataGubun != dgField)
        return;
    if (!FLink->Active()) {
        ShowCode(QStringLiteral(" "));
        UpdateBarcode();
    }
}

void TXQ2DBarcode::FieldDataChange()
{
    if (FDataGubun == dgField && !BoundField().isEmpty()) {
        mbUseData = true;
        ShowCode(FLink->FieldText(FDataField));
        SetDataMakeQR(bcActivePage);
    }
    UpdateBarcode();
}

void TXQ2DBarcode::ShowFieldLists(Tfrm2DBarcode &dlg) const
{
    const auto lists = dlg.FieldLists();
    for (int i = 0; i < fl2DFieldListCount; ++i)
        lists[i]->setCurrentIndex(marrRecCbIndex[i] < lists[i]->count() ? marrRecCbIndex[i] : -1);
}

void TXQ2DBarcode::SetVarTofmBarcode(Tfrm2DBarcode &dlg)
{
    dlg.cb2DBarCodeType->setCurrentIndex(SetBcType(bcType));
    dlg.cb2DBarCodeTypeChange();
    dlg.ea2DBarCode->SetBarCode(bcBarCode);
    dlg.CheckBox4->setChecked(bcTransparent);
    dlg.CheckBox4Click();
    dlg.cmbBackColor->SetColor(bcBackgroundColor);
    dlg.cmbBarColor->SetColor(bcLinesColor);
    dlg.ea2DBarCode->SetBackgroundColor(bcBackgroundColor);
    dlg.ea2DBarCode->SetLinesColor(bcLinesColor);
    dlg.cmbBarRot->setCurrentIndex(std::clamp(bcAngle, 0, 3));
    dlg.cmbBarRotChange();
    dlg.pgQRContent->setCurrentIndex(bcActivePage);
    dlg.cbQRkind->setCurrentIndex(bcActiveKind);
    (mbFieldChk ? static_cast<QRadioButton *>(dlg.rbField) : dlg.rbFixed)->setChecked(true);
    dlg.rbFixedClick();
}

bool TXQ2DBarcode::ShowPropertyEditor(int Mode)
{
    Tfrm2DBarcode &dlg = FLink->Page().frm2DBarcode();
    mbUseData = dlg.SetFieldList(FLink->FieldList());
    if (Mode == 2) {
        SetVarTofmBarcode(dlg);
        if (FDataGubun == dgField) {
            ShowFieldLists(dlg);
        } else {
            // Typed content always comes back from the object's own payload,
            // whatever an earlier object left in the boxes.
            dlg.SetDefaultActiveIndex(1);
            const int page = std::clamp(bcActivePage, 0, 3);
            dlg.SetTypedBoxes(SplitTypedPayload(page, bcActiveKind, bcBarCode), bcBarCode);
        }
        dlg.cbQRkindChange();
    } else if (Mode == 1) {
        const QString sample = QString::fromLatin1(k2DSampleAddress);
        dlg.SetDefaultActiveIndex(3);
        dlg.cb2DBarCodeType->setCurrentIndex(0);
        dlg.cb2DBarCodeTypeChange();
        TXQ2DTypedBoxes boxes;
        boxes.memBarCode = sample;
        dlg.SetTypedBoxes(boxes, sample);
        dlg.CheckBox4->setChecked(false);
        dlg.CheckBox4Click();
        dlg.cmbBackColor->SetColor(clWhite);
        dlg.cmbBarColor->SetColor(0);
        dlg.ea2DBarCode->SetBackgroundColor(clWhite);
        dlg.ea2DBarCode->SetLinesColor(0);
        dlg.cmbBarRot->setCurrentIndex(0);
        dlg.cmbBarRotChange();
        dlg.cbQRkind->setCurrentIndex(0);
        dlg.rbFixed->setChecked(true);
        dlg.rbFixedClick();
        dlg.pgQRContent->setCurrentIndex(0);
    }
    dlg.rbField->setEnabled(mbUseData || dlg.rbField->isChecked());
    const T2DDialogValues opened = dlg.Values();
    if (ModalRunner::Current().RunDialog(dlg) != mrOk)
        return false;
    const T2DDialogValues now = dlg.Values();
    // A new object takes everything the dialog shows. An edited one keeps
    // each stored value the user left as the dialog showed it: the type list
    // shows an unnamed symbology as QR Code, OK gives empty content a blank,
    // the content page follows the kind.
    const bool edited = Mode == 2;
    TakeConfirmed(edited, bcType, GetBcType(opened.TypeIndex), GetBcType(now.TypeIndex));
    TakeConfirmed(edited, bcTransparent, opened.Transparent, now.Transparent);
    TakeConfirmed(edited, bcBackgroundColor, opened.BackgroundColor, now.BackgroundColor);
    TakeConfirmed(edited, bcLinesColor, opened.LinesColor, now.LinesColor);
    TakeConfirmed(edited, bcAngle, opened.AngleIndex, now.AngleIndex);
    // The content's source: typed content, or the columns a bound payload is
    // built from. A source the user left as it was keeps its page, kind,
    // columns and the code stored with it, whatever record the page shows.
    const bool sourceChanged = !edited || now.Field != opened.Field || now.Page != opened.Page ||
                               now.Kind != opened.Kind || now.Lists != opened.Lists || now.Content != opened.Content;
    if (!sourceChanged) {
        if (FDataGubun == dgField && !BoundField().isEmpty())
            ShowCode(RecordCode());
    } else {
        bcActivePage = now.Page;
        bcActiveKind = now.Kind;
        mbFieldChk = now.Field;
        if (now.Field) {
            marrRecCbIndex = now.Lists;
            SetDataMakeQR(bcActivePage);
            dlg.ea2DBarCode->SetBarCode(bcBarCode);
        } else {
            FDataGubun = dgFixed;
            bcBarCode = now.Content;
        }
        // What the dialog leaves shown is the object's code as stored.
        SetStoredCode(bcBarCode);
    }
    UpdateBarcode();
    if (Designer()) {
        Designer()->RepaintObject(this);
        Designer()->SetModified(true);
        Designer()->CurrentLabelToLabelImage();
    }
    return true;
}

void TXQ2DBarcode::Paint(TCanvas &Canvas) { PaintBarcodePicture(*this, Canvas, FPicture); }

void TXQ2DBarcode::Draw(TCanvas &Canvas, long double Factor) { DrawBarcodePicture(*this, Canvas, Factor, FPicture); }

void TXQ2DBarcode::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                         long double ClipAdjY)
{
    TXQGraphic::Print(Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    // A field's code is the current record's, announced or not.
    if (FDataGubun == dgField && !BoundField().isEmpty() && FLink->FieldText(FDataField) != bcBarCode)
        FieldDataChange();
    PrintBarcodePicture(*this, Canvas, BarcodePrintPlace(*this, OriginLeft, OriginTop, ClipAdjX, ClipAdjY),
                        FPicture);
}

bool TXQ2DBarcode::RatioPoint(int &x, int &y) const
{
    const int W = Width(), H = Height();
    if (W == 0)
        return false;
    const long double ratio = static_cast<long double>(x - _x1) / W;
    const int dy = static_cast<int>(Trunc(ratio * H));
    switch (FHandlePosition) {
    case 1:
    case 8: y = _y1 + dy; break;
    case 3:
    case 6: y = _y1 - dy; break;
    default: return false;
    }
    x = _x1 + static_cast<int>(Trunc(ratio * W));
    return true;
}

void TXQ2DBarcode::Sizing(int x, int y)
{
    if (RatioPoint(x, y))
        TXQGraphic::Sizing(x, y);
}

void TXQ2DBarcode::Sized(int x, int y)
{
    if (RatioPoint(x, y))
        TXQGraphic::Sized(x, y);
}
