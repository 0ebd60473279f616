/*
 * Turns a six-digit postal code into a row of bars for the page, the thumbnail and the printer,
 * and lets a dialog edit it. Each code, typed or read from a data field, goes through SetSymbol,
 * which adds the check digit, reverses the string and repaints only on a change. ShowCode puts a
 * record's code on view while keeping the stored one aside; SetStoredCode replaces the stored one.
 * The page link announces data changes, which matter only while the object is bound to a field.
 */
#include "XQZipBarcode.h"

#include "ModalRunner.h"
#include "Numbers.h"
#include "XQBarcodePage.h"
#include "XQBarcodePicture.h"
#include "XQColorButton.h"
#include "XQDialogValue.h"
#include "XQDLabelPlace.h"
#include "XQDRoutines.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"
#include "XQZipBarcodeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

// Four bars in six modules for each digit.
constexpr int kPatterns[10] = {57, 15, 23, 39, 27, 43, 51, 29, 45, 53};

// Calls f(k) for every module k of the symbol string that is a bar.
template <class F> void ForEachBar(const QString &symbol, F f)
{
    // The mask starts at 0x20, the highest of the six bits, so j runs left to right. Digit 0 has
    // pattern 57, binary 111001, and gives bars at j = 0, 1, 2 and 5.
    for (int i = 0; i < symbol.size(); ++i) {
        const int bits = ZipDigitPattern(symbol[i]);
        for (int j = 0; j < 6; ++j)
            if (bits & (0x20 >> j))
                f(i, j);
    }
}

} // namespace

// A character outside 0 to 9 yields 0, a pattern without bars, so it leaves a six-module gap.
int ZipDigitPattern(QChar digit)
{
    const int d = digit.unicode() - '0';
    return d >= 0 && d <= 9 ? kPatterns[d] : 0;
}

// The check digit brings the sum of all seven digits to a multiple of ten. "123-456" loses its
// dash, sums to 21 and becomes "9123456".
QString AddCheckDigit(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    // Short input is filled on the right: "12" becomes "120000", and empty text six zeros.
    digits = digits.left(6).leftJustified(6, QLatin1Char('0'));
    int sum = 0;
    for (QChar c : digits)
        sum += c.unicode() - '0';
    // The outer % 10 turns the 10 that a sum such as 20 would give into 0, keeping the check digit
    // one character long.
    return QString::number((10 - sum % 10) % 10) + digits;
}

QString ReverseDigits(const QString &text)
{
    QString r(text);
    std::reverse(r.begin(), r.end());
    return r;
}

TXQZipBarcode::TXQZipBarcode(TXQDesignSurface *AOwner) : TXQGraphic(AOwner)
{
    FObjectType = otZipBarcode;
    FObjectName = GetLangText(29);
    // This runs before FLink exists. It is safe only because FDataGubun still is dgFixed, so
    // FieldDataChange stops before it reaches the link.
    SetStoredCode(QStringLiteral("000000"));
    FLink = std::make_unique<TXQBarcodeLink>(AOwner, [this] { FieldActiveChange(); }, [this] { FieldDataChange(); });
}

TXQZipBarcode::~TXQZipBarcode() = default;

void TXQZipBarcode::SetDataField(const QString &value)
{
    FDataField = value;
    FieldActiveChange();
}

// Closed data shows zeros through ShowCode, so the stored code survives and StoredCode still
// returns it.
void TXQZipBarcode::FieldActiveChange()
{
    if (FDataGubun != dgField)
        return;
    if (!FLink->Active())
        ShowCode(QStringLiteral("000000"));
    else
        FieldDataChange();
}

// When the open data lacks the bound column, the code on view stays as it is.
void TXQZipBarcode::FieldDataChange()
{
    if (FDataGubun == dgField && !FLink->BoundField(FDataField).isEmpty())
        ShowCode(FLink->FieldText(FDataField));
}

// Reversing "6543219" gives "9123456"; dropping the leading check digit leaves "123456".
QString TXQZipBarcode::ZipCode() const { return ReverseDigits(FZipCode).mid(1); }

QString TXQZipBarcode::StoredCode() const
{
    return ReverseDigits(FDataGubun != dgFixed && FCodeAsStored ? *FCodeAsStored : FZipCode).mid(1);
}

// The kept copy must go first: the new symbol is then the stored one, and a record shown by
// FieldDataChange sets that one aside in its turn.
void TXQZipBarcode::SetStoredCode(const QString &value)
{
    FCodeAsStored.reset();
    SetSymbol(value);
    // Read back while the page's records are open (an undone delete, a
    // paste), a bound code shows the current record's at once.
    FieldDataChange();
}

// Only the first call after a store saves the symbol. With 123456 stored, showing 654321 and then
// 111111 still leaves 123456 to be saved.
void TXQZipBarcode::ShowCode(const QString &value)
{
    if (!FCodeAsStored)
        FCodeAsStored = FZipCode;
    SetSymbol(value);
}

void TXQZipBarcode::SetSymbol(const QString &value)
{
    const QString symbol = ReverseDigits(AddCheckDigit(value));
    if (symbol == FZipCode)
        return;
    FZipCode = symbol;
    Repaint();
}

void TXQZipBarcode::SetBarColor(TColor value)
{
    if (value == FBarColor)
        return;
    FBarColor = value;
    Repaint();
}

void TXQZipBarcode::SetBackColor(TColor value)
{
    if (value == FBackColor)
        return;
    FBackColor = value;
    Repaint();
}

void TXQZipBarcode::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    Repaint();
}

void TXQZipBarcode::Paint(TCanvas &Canvas)
{
    if (!FTransparent) {
        Canvas.Brush.SetColor(FBackColor);
        Canvas.Brush.SetStyle(bsSolid);
        Canvas.FillRect(TRect(0, 0, Width(), Height()));
    }
    Canvas.Pen.SetWidth(0);
    Canvas.Pen.SetStyle(psSolid);
    Canvas.Pen.SetColor(FBarColor);
    Canvas.Brush.SetStyle(bsSolid);
    Canvas.Brush.SetColor(FBarColor);
    const int barWidth = MM2Pixel(kZipBarWidth), bottom = MM2Pixel(kZipBarHeight) + 1;
    ForEachBar(FZipCode, [&](int i, int j) {
        // Each position is rounded from the full distance in millimetres, so rounding errors don't
        // add up along the row. The second digit starts at 6 modules, 10.02 mm.
        const int x1 = MM2Pixel(kZipModulePitch * (6 * i + j)) + 1;
        Canvas.Rectangle(x1, 1, x1 + barWidth, bottom);
    });
}

void TXQZipBarcode::Draw(TCanvas &Canvas, long double Factor)
{
    long double L = LeftMM(), T = TopMM();
    if (Designer() && (Designer()->DesignType() == dtDGO || Designer()->DesignType() == dtDGF)) {
        const TLabelPlace at = PlaceOnLabel(*this);
        L = at.Left;
        T = at.Top;
    }
    Canvas.Pen.SetWidth(0);
    Canvas.Pen.SetStyle(psSolid);
    Canvas.Pen.SetColor(FBarColor);
    Canvas.Brush.SetStyle(bsSolid);
    Canvas.Brush.SetColor(FBarColor);
    auto R = [](long double v) { return static_cast<int>(Round(v)); };
    // Both edges of the first bar are rounded once and then shifted by the same f, so all bars in
    // a thumbnail come out equally wide.
    const int left = R(Factor * L), top = R(Factor * T) + 1;
    const int right = R(Factor * (L + kZipBarWidth)), bottom = R(Factor * (T + kZipBarHeight)) + 1;
    ForEachBar(FZipCode, [&](int i, int j) {
        const int f = R(Factor * kZipModulePitch * 6 * i + Factor * kZipModulePitch * j) + 1;
        Canvas.Rectangle(left + f, top, right + f, bottom);
    });
}

void TXQZipBarcode::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                          long double ClipAdjY)
{
    TXQGraphic::Print(Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    const TBarcodePrintPlace at = BarcodePrintPlace(*this, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    // A field's code is the current record's, announced or not.
    FieldDataChange();
    Canvas.ZipBarCode(at.X, at.Y, at.X2, at.Y2, FZipCode, FBarColor, FBackColor, FTransparent, at.Outer, at.Inner);
}

bool TXQZipBarcode::ShowPropertyEditor(int Mode)
{
    TfrmZipBarCode dialog(Designer() ? Designer()->DialogOwner() : nullptr);
    dialog.rbFixed->setChecked(FDataGubun == dgFixed);
    dialog.rbField->setChecked(FDataGubun == dgField);
    dialog.edBarCode->setText(ZipCode());
    dialog.cmbBackColor->SetColor(FBackColor);
    dialog.cmbBarColor->SetColor(FBarColor);
    // Set after the colours, because a ColorChanged from the background button clears this tick.
    dialog.cbTransparent->setChecked(FTransparent);
    dialog.SetFieldList(FLink->FieldList(), FDataField, FDataGubun, Mode);
    // Both modes show the object's own settings: each one the user leaves
    // as shown keeps what is stored (a field the data does not have shows
    // as the first one offered; without data a bound code shows as typed).
    const TZipDialogValues opened = dialog.Values();
    if (ModalRunner::Current().RunDialog(dialog) != mrOk)
        return false;
    const TZipDialogValues now = dialog.Values();
    if (Designer())
        Designer()->SetModified(true);
    // The changes are gathered in copies and then passed through the setters, which repaint only
    // for a value that differs.
    TColor back = FBackColor, bar = FBarColor;
    bool transparent = FTransparent;
    TakeIfChanged(back, opened.BackColor, now.BackColor);
    TakeIfChanged(bar, opened.BarColor, now.BarColor);
    TakeIfChanged(transparent, opened.Transparent, now.Transparent);
    SetBackColor(back);
    SetBarColor(bar);
    SetTransparent(transparent);
    TXQDataGubun source = FDataGubun;
    TakeIfChanged(source, opened.Source, now.Source);
    // The field list shows the object's own field only where it is bound.
    QString field = FDataField;
    if (FDataGubun == dgField)
        TakeIfChanged(field, opened.Field, now.Field);
    else
        field = now.Field;
    // A source the user left as it was keeps the code stored with it,
    // whatever record the page shows.
    const bool sourceChanged = source != FDataGubun || (source == dgField && field != FDataField);
    // Assigned before the calls below, since SetDataField and SetStoredCode both consult it to
    // decide whether a record's code is shown.
    FDataGubun = source;
    if (source == dgFixed) {
        // Switching from a field to typed input stores the code even if its text is untouched,
        // which also drops the copy kept for the bound state.
        if (sourceChanged || now.Code != opened.Code)
            SetStoredCode(now.Code);
    } else if (sourceChanged) {
        // Binding first puts the record's code on view, or zeros if the data is closed; the next
        // call then makes that the stored code.
        SetDataField(field);
        // What the dialog leaves shown is the object's code as stored.
        SetStoredCode(ZipCode());
    }
    if (Designer()) {
        Designer()->RepaintObject(this);
        Designer()->SetModified(true);
        Designer()->CurrentLabelToLabelImage();
    }
    return true;
}
