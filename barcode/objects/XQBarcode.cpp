#include "XQBarcode.h"

#include "ModalRunner.h"
#include "Numbers.h"
#include "EanWidget.h"
#include "XQBarcodeDialog.h"
#include "XQColorButton.h"
#include "XQDialogValue.h"
#include "XQBarcodePage.h"
#include "XQBarcodePicture.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"
#include "XQSerialNumberEdit.h"
#include "psBarcodeError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>

QString SerialNumberText(long double Number, bool Padding, int Width)
{
    // Fifteen significant digits, no separators, "." whatever the locale.
    QString text = QString::number(static_cast<double>(Number), 'g', 15);
    if (Padding) {
        Width = qMax(0, Width);
        text = text.size() >= Width ? text.left(Width) : QString(Width - text.size(), QLatin1Char('0')) + text;
    }
    return text;
}

namespace {

TpsBarcodeErrorCode EngineCode(TLastPaintError e)
{
    switch (e) {
    case TLastPaintError::erMustBe:
        return erMustBe;
    case TLastPaintError::erCharOutOfSet:
        return erCharOutOfSet;
    case TLastPaintError::erSmallPaintBox:
        return erSmallPaintBox;
    case TLastPaintError::erOutOfSecurityBox:
        return erOutOfSecurityBox;
    case TLastPaintError::erBarcodeLengthInvalid:
        return erBarcodeLengthInvalid;
    case TLastPaintError::erFirstCharMustBeZero:
        return erFirstCharMustBeZero;
    case TLastPaintError::erCharMustBeSpace:
        return erCharMustBeSpace;
    case TLastPaintError::erCountCharMustBeEven:
        return erCountCharMustBeEven;
    case TLastPaintError::erEmptyCode:
        return erEmptyCode;
    // A code the check passes and the encoder still refuses has no reason
    // of its own.
    case TLastPaintError::erOK:
    case TLastPaintError::erErrorInBarCode:
        return erErrorInBarCode;
    }
    return erErrorInBarCode;
}

} // namespace

QString CodeFault(TTypBarCode Type, const QString &Code)
{
    // The bars the painter would draw decide, not the check alone, and of
    // the code as the object's control holds it: completed with its check
    // digit, as ITF "12345" draws as "123457".
    TEan ean;
    ean.SetTypBarCode(Type);
    ean.SetBarCode(Code);
    if (!ean.GetBars(ean.BarCode()).empty())
        return {};
    const TCheckResult check = CheckBarCode(Type, ean.BarCode());
    TpsErrRecord record;
    record.Err = EngineCode(check.Error);
    record.Position = check.Index;
    record.Char = check.Char;
    return BarcodeErrorText(record);
}

TXQBarcode::TXQBarcode(TXQDesignSurface *AOwner) : TXQGraphic(AOwner)
{
    FObjectType = otBarcode;
    FObjectName = GetLangText(28);
    Brush().SetStyle(bsClear);
    bcFont.Name = QStringLiteral("Arial");
    bcFont.SetSize(16);
    FLink = std::make_unique<TXQBarcodeLink>(
        AOwner, [this] { FieldActiveChange(); }, [this] { FieldDataChange(); });
}

TXQBarcode::~TXQBarcode() = default;

void TXQBarcode::SetDataField(const QString &value)
{
    FDataField = value;
    FieldActiveChange();
}

void TXQBarcode::FieldActiveChange()
{
    if (FDataGubun != dgField)
        return;
    if (!FLink->Active()) {
        ShowCode(QStringLiteral("x"));
        UpdateBarcode();
    } else {
        // Binding the column reports its value at once.
        FieldDataChange();
    }
}

void TXQBarcode::FieldDataChange()
{
    if (FDataGubun != dgField || FLink->BoundField(FDataField).isEmpty())
        return;
    const QString text = FLink->FieldText(FDataField);
    // A record move that leaves the code as it was keeps the picture.
    if (text == bcBarCode && !FPicture.IsEmpty())
        return;
    ShowCode(text);
    UpdateBarcode();
}

QString TXQBarcode::StoredCode() const
{
    return FDataGubun != dgFixed && FCodeAsStored ? *FCodeAsStored : bcBarCode;
}

void TXQBarcode::SetStoredCode(const QString &Code)
{
    bcBarCode = Code;
    FCodeAsStored.reset();
}

void TXQBarcode::ShowCode(const QString &Code)
{
    if (!FCodeAsStored)
        FCodeAsStored = bcBarCode;
    bcBarCode = Code;
}

QString TXQBarcode::CurrentCode() const
{
    if (FDataGubun == dgField && FLink->Active() && !FLink->BoundField(FDataField).isEmpty())
        return FLink->FieldText(FDataField);
    return bcBarCode;
}

QString TXQBarcode::CodeFaultLine() const
{
    const QString fault = CodeFault(bcType, CurrentCode());
    if (fault.isEmpty())
        return {};
    const QString field = FDataGubun == dgField ? QStringLiteral(" [") + FDataField + QLatin1Char(']') : QString();
    return FObjectName + field + QStringLiteral(": ") + fault;
}

void TXQBarcode::SetFontName(const QString &value)
{
    bcFont.Name = value;
    UpdateBarcode();
}

void TXQBarcode::SetFontSize(int value)
{
    bcFont.SetSize(value);
    UpdateBarcode();
}

int TXQBarcode::FontStyle() const
{
    return (bcFont.Bold ? 1 : 0) | (bcFont.Italic ? 2 : 0) | (bcFont.Underline ? 4 : 0) | (bcFont.StrikeOut ? 8 : 0);
}

void TXQBarcode::SetFontStyle(int value)
{
    bcFont.Bold = value & 1;
    bcFont.Italic = value & 2;
    bcFont.Underline = value & 4;
    bcFont.StrikeOut = value & 8;
    UpdateBarcode();
}

void TXQBarcode::ApplyTo(TEan &ean) const
{
    ean.SetTypBarCode(bcType);
    ean.SetBarCode(bcBarCode);
    ean.SetShowLabels(bcDispBarCode);
    ean.SetTransparent(bcTransparent);
    ean.SetBackgroundColor(bcBackgroundColor);
    ean.SetLinesColor(bcLinesColor);
    ean.SetAngle(bcAngle);
    ean.SetStartStopLines(bcStartStopLines);
    ean.SetFont(bcFont);
}

void TXQBarcode::UpdateBarcode()
{
    // A control of its own each time, so nothing of the object rendered
    // before (its rotation, its size) carries over, and no clipboard is used.
    auto ean = std::make_unique<TEan>();
    ApplyTo(*ean);
    ean->SetSecurity(SecurityMode);
    RenderBarcodePicture(std::move(ean), FPicture);
    Repaint();
}

void TXQBarcode::CreateBarCode()
{
    // Read back while the page's records are open (an undone delete, a
    // paste), a bound code shows the current record's at once.
    if (FDataGubun == dgField)
        ShowCode(FLink->BoundField(FDataField).isEmpty() ? QStringLiteral("x") : FLink->FieldText(FDataField));
    UpdateBarcode();
}

QString TXQBarcode::SerialCode(long double Number) const
{
    return PrefixStr + SerialNumberText(Number, PaddingZero, NumberWidth) + SuffixStr;
}

void TXQBarcode::InitializeSerial()
{
    if (FDataGubun != dgSerial)
        return;
    ShowCode(SerialCode(StartNo));
    UpdateBarcode();
}

bool TXQBarcode::ShowPropertyEditor(int Mode)
{
    TfrmBarCode &dlg = FLink->Page().fmBarCode();
    TEan &ean = dlg.eaBarCode->Ean();
    dlg.edPrefix->setText(PrefixStr);
    dlg.edSuffix->setText(SuffixStr);
    dlg.seStartNo->setValue(StartNo);
    dlg.seEndNo->setValue(EndNo);
    dlg.seStepNo->setValue(StepNo);
    dlg.cbPaddingZero->setChecked(PaddingZero);
    dlg.seNumberWidth->setValue(NumberWidth);
    dlg.cbSecurity->setChecked(SecurityMode);
    if (Mode == 2)
        ApplyTo(ean);
    const TXQBarcodeLink *link = FLink.get();
    dlg.SetFieldText([link](const QString &field) { return link->FieldText(field); });
    dlg.SetFieldList(FLink->FieldList(), FDataField, FDataGubun, Mode);
    if (Mode == 1) {
        // Everything else stays as the page's last use of the dialog left it.
        ean.SetTypBarCode(bcType);
        ean.SetBarCode(QStringLiteral("9771210107001"));
    }
    dlg.FormShow();
    const TLinearDialogValues opened = dlg.Values();
    if (ModalRunner::Current().RunDialog(dlg) != mrOk)
        return false;
    const TLinearDialogValues now = dlg.Values();
    // A new object takes everything the dialog shows. An edited one keeps
    // each stored value the user left as the dialog showed it: the control
    // completes a code with its check digit, turns in quarter turns only and
    // moves the hidden end number along with the start.
    const bool edited = Mode == 2;
    TakeConfirmed(edited, bcType, opened.Type, now.Type);
    TakeConfirmed(edited, bcDispBarCode, opened.ShowLabels, now.ShowLabels);
    TakeConfirmed(edited, bcTransparent, opened.Transparent, now.Transparent);
    TakeConfirmed(edited, bcBackgroundColor, opened.BackgroundColor, now.BackgroundColor);
    TakeConfirmed(edited, bcLinesColor, opened.LinesColor, now.LinesColor);
    TakeConfirmed(edited, bcAngle, opened.Angle, now.Angle);
    TakeConfirmed(edited, bcStartStopLines, opened.StartStopLines, now.StartStopLines);
    TakeConfirmed(edited, bcFont, opened.Font, now.Font);
    SecurityMode = dlg.cbSecurity->isChecked();
    TXQDataGubun source = FDataGubun;
    TakeConfirmed(edited, source, opened.Source, now.Source);
    // The field list shows the object's own field only where it is bound.
    QString field = FDataField;
    if (FDataGubun == dgField)
        TakeConfirmed(edited, field, opened.Field, now.Field);
    else
        field = now.Field;
    // The content's source is where its code comes from: the kind, the field
    // of a bound code, the numbering of a serial one. A source the user left
    // as it was keeps the code stored with it, whatever the dialog shows.
    const bool sourceChanged = !edited || source != FDataGubun || (source == dgField && field != FDataField);
    FDataGubun = source;
    if (source == dgField) {
        if (sourceChanged) {
            bcBarCode = FLink->FieldText(field);
            SetDataField(field);
            // What the dialog leaves shown is the object's code as stored.
            SetStoredCode(bcBarCode);
        } else {
            FieldDataChange();
        }
    } else {
        if (source == dgSerial) {
            TakeConfirmed(edited, PrefixStr, opened.Prefix, now.Prefix);
            TakeConfirmed(edited, SuffixStr, opened.Suffix, now.Suffix);
            TakeConfirmed(edited, StartNo, opened.StartNo, now.StartNo);
            TakeConfirmed(edited, EndNo, opened.EndNo, now.EndNo);
            TakeConfirmed(edited, StepNo, opened.StepNo, now.StepNo);
            TakeConfirmed(edited, PaddingZero, opened.PaddingZero, now.PaddingZero);
            TakeConfirmed(edited, NumberWidth, opened.NumberWidth, now.NumberWidth);
        }
        if (sourceChanged || now.Code != opened.Code)
            SetStoredCode(now.Code);
    }
    UpdateBarcode();
    if (Designer()) {
        Designer()->RepaintObject(this);
        Designer()->SetModified(true);
        Designer()->CurrentLabelToLabelImage();
    }
    return true;
}

bool TXQBarcode::SetProperty(TXQGraphic *obj, int cmd)
{
    const auto *other = dynamic_cast<const TXQBarcode *>(obj);
    if (!other)
        return true;
    if (cmd & 1)
        SetFontName(other->FontName());
    if (cmd & 2) {
        bcFont.Height = other->bcFont.Height;
        UpdateBarcode();
    }
    if (cmd & 4)
        SetFontStyle(other->FontStyle());
    return true;
}

void TXQBarcode::Paint(TCanvas &Canvas)
{
    PaintBarcodePicture(*this, Canvas, FPicture);
}

void TXQBarcode::Draw(TCanvas &Canvas, long double Factor)
{
    DrawBarcodePicture(*this, Canvas, Factor, FPicture);
}

void TXQBarcode::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY)
{
    TXQGraphic::Print(Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    const TBarcodePrintPlace at = BarcodePrintPlace(*this, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    // A field's code is the current record's, announced or not.
    if (FDataGubun == dgField)
        FieldDataChange();
    if (FDataGubun == dgSerial) {
        ShowCode(SerialCode(FCurrentNo));
        UpdateBarcode();
    }
    PrintBarcodePicture(*this, Canvas, at, FPicture);
    if (FDataGubun == dgSerial && AutoStep)
        StepIt();
}
