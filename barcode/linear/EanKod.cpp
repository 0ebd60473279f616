/*
 * Keeps the settings of a linear barcode control, its two captions and its horizontal lines, and
 * asks the attached view to repaint when they change. Captions and lines hold a plain pointer back
 * to the control that owns them and send their changes through its Invalidate. A new code is
 * completed for the current type before it reaches the caption and the listeners, so the type has
 * to be set before the code. The module string is not stored: GetBars builds it on request and
 * refreshes the label positions and the last error as a side effect.
 */
#include "EanKod.h"

#include "EanPaint.h"

#include "FontSubstitution.h"
#include "Numbers.h"
#include "SetIfChanged.h"


// ====================================================================== TEanFont

int TEanFont::Size() const
{
    // Height may carry either sign, but the point size comes out positive: at 96 dpi both -16 and
    // 16 give 12.
    return Height < 0 ? MulDiv(-Height, 72, 96) : MulDiv(Height, 72, 96);
}

void TEanFont::SetSize(int points)
{
    // Stored negative and in whole pixels: 12 points become -16, while 10 points (13.33 pixels)
    // become -13.
    Height = -MulDiv(points, 96, 72);
}

QFont TEanFont::ToQFont() const
{
    QFont f(SubstitutedFamily(Name));
    // Qt accepts only pixel sizes above zero, so a Height of 0 becomes 1. Color is not carried
    // over, since a QFont has none.
    f.setPixelSize(qMax(1, Height < 0 ? -Height : Height));
    f.setWeight(Bold ? QFont::Bold : QFont::Normal);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStrikeOut(StrikeOut);
    KeepPlatformHinting(f);
    return f;
}

bool TEanFont::operator==(const TEanFont &o) const
{
    // SetFont drops a value that compares equal, so a field missing here could change without
    // being stored or repainted.
    return Name == o.Name && Height == o.Height && Color == o.Color && Bold == o.Bold && Italic == o.Italic &&
           Underline == o.Underline && StrikeOut == o.StrikeOut;
}

// ====================================================================== captions

TBarcodeCaption::TBarcodeCaption(TCustomEAN *owner) : FEan(owner)
{
    // Set on the field, not through SetFont, because the owner is still in its initializer list
    // and must not be called yet.
    FFont.SetSize(10);
}

void TBarcodeCaption::Changed()
{
    if (FEan)
        FEan->Invalidate();
}

// FEan is left alone, so the caption stays tied to its own control. The text is copied as it
// stands, without UpdateCaption, and one repaint request covers all the fields.
void TBarcodeCaption::Assign(const TBarcodeCaption &source)
{
    FVisible = source.FVisible;
    FText = source.FText;
    FAutoSize = source.FAutoSize;
    FAutoCaption = source.FAutoCaption;
    FAlignment = source.FAlignment;
    FFont = source.FFont;
    Changed();
}

void TBarcodeCaption::SetVisible(bool value)
{
    if (FVisible != value) {
        FVisible = value;
        Changed();
    }
}

void TBarcodeCaption::SetText(const QString &value)
{
    if (FText != value) {
        FText = value;
        Changed();
    }
}

void TBarcodeCaption::SetFont(const TEanFont &value)
{
    if (FFont != value) {
        FFont = value;
        Changed();
    }
}

void TBarcodeCaption::SetAutoSize(bool value)
{
    if (FAutoSize != value) {
        FAutoSize = value;
        Changed();
    }
}

void TBarcodeCaption::SetAlignment(TAlignment value)
{
    if (FAlignment != value) {
        FAlignment = value;
        Changed();
    }
}

void TBarcodeCaption::SetAutoCaption(bool value)
{
    if (FAutoCaption != value) {
        FAutoCaption = value;
        // Switching off returns early in UpdateCaption, so the last text and visibility stay.
        UpdateCaption();
    }
}

void TBarcodeCaption::UpdateCaption()
{
    if (!FAutoCaption || !FEan)
        return;
    // Only these three types generate a text, from the first 13 characters of the code, so an
    // add-on behind them is left out. Other types keep the text they have.
    switch (FEan->TypBarCode()) {
    case TTypBarCode::bcISBN: FText = QStringLiteral("ISBN ") + FEan->BarCode().left(13); break;
    case TTypBarCode::bcISSN: FText = QStringLiteral("ISSN ") + FEan->BarCode().left(13); break;
    case TTypBarCode::bcISMN: FText = QStringLiteral("ISMN ") + FEan->BarCode().left(13); break;
    default: break;
    }
    // Overrides an earlier SetVisible: with automatic captions on, visibility depends only on
    // whether there is a text.
    FVisible = !FText.isEmpty();
    Changed();
}

// ====================================================================== horizontal lines

void TBarCodeHorzLines::Changed()
{
    if (FOwner)
        FOwner->Invalidate();
}

void TBarCodeHorzLines::Assign(const TBarCodeHorzLines &source)
{
    // FOwner is not copied; these lines go on reporting to their own control.
    FColor = source.FColor;
    FStyle = source.FStyle;
    FMode = source.FMode;
    FWidth = source.FWidth;
    FLinesCount = source.FLinesCount;
    Changed();
}

void TBarCodeHorzLines::SetColor(TColor value)
{
    if (SetIfChanged(FColor, value))
        Changed();
}

void TBarCodeHorzLines::SetStyle(TPenStyle value)
{
    if (SetIfChanged(FStyle, value))
        Changed();
}

void TBarCodeHorzLines::SetMode(TPenMode value)
{
    if (SetIfChanged(FMode, value))
        Changed();
}

void TBarCodeHorzLines::SetWidth(int value)
{
    if (SetIfChanged(FWidth, value))
        Changed();
}

void TBarCodeHorzLines::SetLinesCount(int value)
{
    if (SetIfChanged(FLinesCount, value))
        Changed();
}

// ====================================================================== the control

TCustomEAN::TCustomEAN()
    : FCaption(std::make_unique<TBarcodeCaption>(this)),
      FCaptionBottom(std::make_unique<TBarcodeCaption>(this)),
      FHorzLines(std::make_unique<TBarCodeHorzLines>(this))
{
    // Written to the field directly, so neither completion nor callbacks run during construction.
    // It must precede GetBars below, which measures this code.
    FBarCode = QStringLiteral("9771210107001");
    FFont.SetSize(16);
    // Twenty pixels more than the modules: wider than MinWidth by itself.
    FWidth = static_cast<int>(GetBars(FBarCode).size()) + 20;
}

TCustomEAN::~TCustomEAN() = default;

void TCustomEAN::Invalidate()
{
    // Without a view attached, changes are simply stored.
    if (OnInvalidateView)
        OnInvalidateView();
}

void TCustomEAN::SetShowLabels(bool value)
{
    if (SetIfChanged(FShowLabels, value))
        Invalidate();
}

void TCustomEAN::SetStartStopLines(bool value)
{
    if (SetIfChanged(FStartStopLines, value))
        Invalidate();
}

void TCustomEAN::SetEan13AddUp(bool value)
{
    if (SetIfChanged(FEan13AddUp, value))
        Invalidate();
}

void TCustomEAN::SetFontAutoSize(bool value)
{
    if (SetIfChanged(FFontAutoSize, value))
        Invalidate();
}

void TCustomEAN::SetSecurity(bool value)
{
    if (SetIfChanged(FSecurity, value))
        Invalidate();
}

void TCustomEAN::SetTransparent(bool value)
{
    if (SetIfChanged(FTransparent, value))
        Invalidate();
}

// Affects only the options GetBars passes to the encoder; the stored code is not recomputed.
void TCustomEAN::SetAutoCheckDigit(bool value)
{
    if (SetIfChanged(FAutoCheckDigit, value))
        Invalidate();
}

void TCustomEAN::SetBackgroundColor(TColor value)
{
    if (SetIfChanged(FBackGroundColor, value))
        Invalidate();
}

void TCustomEAN::SetLinesColor(TColor value)
{
    if (SetIfChanged(FLinesColor, value))
        Invalidate();
}

void TCustomEAN::SetLabelMask(const QString & value)
{
    if (SetIfChanged(FLabelMask, value))
        Invalidate();
}

void TCustomEAN::SetFont(const TEanFont & value)
{
    if (SetIfChanged(FFont, value))
        Invalidate();
}

void TCustomEAN::SetBarCode(const QString &value)
{
    // The comparison is with the completed code, so repeating an input that completion alters runs
    // all the steps again and fires OnChangeBarCode.
    if (value == FBarCode)
        return;
    FBarCode = value;
    // Comes before the caption, which quotes the stored code, and before the listeners, which then
    // see the final value. Nothing is validated here; a bad code shows up as an error in GetBars.
    BarcodeComplete();
    FCaption->UpdateCaption();
    Invalidate();
    if (OnChangeBarCode)
        OnChangeBarCode(*this);
}

void TCustomEAN::SetTypBarCode(TTypBarCode value)
{
    if (value == FTypBarCode)
        return;
    // Must be set before SetBarCode, because completion and the caption text depend on the type.
    FTypBarCode = value;
    const TBarCodeInfo info = BarCodeInfo(value);
    // The previous code is replaced by the initial value of the new type. OnChangeBarCode
    // therefore fires before the caption mode and width below are updated, and before
    // OnChangeTypCode.
    SetBarCode(info.InitValue);
    FCaption->SetAutoCaption(info.AutoCaption);
    WidenToMinWidth();
    if (OnChangeTypCode)
        OnChangeTypCode(*this);
    Invalidate();
}

void TCustomEAN::SetAngle(int value)
{
    if (value == FAngle)
        return;
    // Cuts to a quarter turn towards zero, then drops full turns: 100 gives 90 and 450 gives 90.
    // The sign survives, so -90 stays -90.
    FAngle = (value / 90) * 90 % 360;
    Invalidate();
}

void TCustomEAN::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    if (FAutoSize)
        WidenToMinWidth();
}

// Only ever widens; a shorter code does not shrink the control. Position and height are kept.
void TCustomEAN::WidenToMinWidth()
{
    const int min = MinWidth();
    if (FWidth < min) {
        SetBounds(FLeft, FTop, min, FHeight);
        // SetBounds does not call this itself, so the view has to be told here that the control
        // resized itself.
        if (OnBoundsChangedView)
            OnBoundsChangedView();
    }
}

void TCustomEAN::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const bool changed = ALeft != FLeft || ATop != FTop || AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (changed)
        Invalidate();
    // Called even when the bounds are the same, unlike the repaint.
    if (OnResize)
        OnResize(*this);
}

void TCustomEAN::AddTypesToList(QStringList &L, TBarcodeListStyle S)
{
    // Replaces whatever the list held before.
    L = BarcodeTypeList(S);
}

QString TCustomEAN::BarcodeTypeName() const
{
    return TypBarCodeSymbol(FTypBarCode);
}

QString TCustomEAN::GetSetOfChars() const
{
    return BarCodeInfo(FTypBarCode).Chars;
}

QString TCustomEAN::GetSetOfCharsVisible() const
{
    QString r;
    for (QChar c : GetSetOfChars()) {
        if (c.unicode() < 0x20) {
            r += QLatin1Char('^');
            r += QChar(c.unicode() + 65);
        } else {
            r += c;
        }
        r += QLatin1Char(' ');
    }
    return r;
}

void TCustomEAN::KeepCheckResult(const TCheckResult &r)
{
    FLastPaintError = r.Error;
    // Index and character are overwritten only by the two errors that name a character. After any
    // other result they are left over from an earlier check and mean nothing.
    if (r.Error == TLastPaintError::erCharOutOfSet || r.Error == TLastPaintError::erCharMustBeSpace) {
        FLastErrorIndex = r.Index;
        FLastErrorChar = r.Char;
    }
}

bool TCustomEAN::CheckBarCode(const QString &S)
{
    // The :: is needed because the member of the same name hides the free function. Even a mere
    // test of a code replaces the last error.
    const TCheckResult r = ::CheckBarCode(FTypBarCode, S);
    KeepCheckResult(r);
    return r.Ok;
}

QString TCustomEAN::LastPaintErrorText() const
{
    // Every enumerator has a case and there is no default, so a compiler can warn when a new error
    // lacks a text.
    switch (FLastPaintError) {
    case TLastPaintError::erOK: return QStringLiteral("O.K");
    case TLastPaintError::erMustBe: return QStringLiteral("(must be %d)");
    case TLastPaintError::erErrorInBarCode: return QStringLiteral("Unspecified error.");
    case TLastPaintError::erCharOutOfSet:
        return QStringLiteral("Unvailable char for this type of barcode.(%1.char - %2)")
            .arg(FLastErrorIndex)
            .arg(QString(FLastErrorChar));
    case TLastPaintError::erSmallPaintBox: return QStringLiteral("Rectangle for painting is very small.");
    case TLastPaintError::erOutOfSecurityBox: return QStringLiteral("Rectangle for secure painting is very small.");
    case TLastPaintError::erBarcodeLengthInvalid: return QStringLiteral("Invalid length of barcode.");
    case TLastPaintError::erFirstCharMustBeZero: return QStringLiteral("ITF14 - first char must be 0.");
    case TLastPaintError::erCharMustBeSpace: return QString::number(FLastErrorIndex) + QStringLiteral(". char must be space.");
    case TLastPaintError::erCountCharMustBeEven: return QStringLiteral("2of5 Interleaved/ITF - count of digits must be even.");
    case TLastPaintError::erEmptyCode: return QStringLiteral("Empty code.");
    }
    return {};
}

void TCustomEAN::BarcodeComplete()
{
    const QString completed = ::BarcodeComplete(FTypBarCode, FBarCode);
    // Writes the field instead of calling SetBarCode, which calls this method and would recurse.
    // Caption, repaint and events are left to the caller.
    if (completed != FBarCode)
        FBarCode = completed;
}

std::string TCustomEAN::GetBars(const QString &code)
{
    TCheckResult r;
    std::string bars = ::GetBars(FTypBarCode, code, TBarsOptions{FAutoCheckDigit, FShowLabels}, FLabels, &r);
    KeepCheckResult(r);
    return bars;
}

int TCustomEAN::MinWidth()
{
    // One pixel per module plus one, so 95 modules need 96. A refused code has an empty string and
    // gives 1, which leaves any positive width as it is.
    return static_cast<int>(GetBars(FBarCode).size()) + 1;
}

void TCustomEAN::DblClick()
{
    // A handler takes the place of the built-in editor, and FDisableEditor suppresses the editor
    // even without a handler, hence the second test inside.
    if (OnDblClick || FDisableEditor) {
        if (OnDblClick)
            OnDblClick(*this);
        return;
    }
    ActiveSetupWindow();
}

void TCustomEAN::Next()
{
    // Counts the positions AutoIncFrom..AutoIncTo (from 1) upwards in the order
    // of the character set, carrying to the left.
    const QString set = GetSetOfChars();
    if (set.isEmpty())
        return;
    QString code = FBarCode;
    const int from = qMax(1, FAutoIncFrom);
    // Clamping both ends keeps at() inside the code. If the range is empty the loop is skipped and
    // SetBarCode sees an unchanged code.
    const int to = qMin(static_cast<int>(code.size()), FAutoIncTo);
    for (int i = to; i >= from; --i) {
        const int idx = set.indexOf(code.at(i - 1));
        // With the set 0123456789 and positions 1 to 4, 0199 turns both nines into 0, raises the 1
        // to 2 and stops at 0200.
        if (idx >= 0 && idx + 1 < set.size()) {
            code[i - 1] = set.at(idx + 1);
            break;
        }
        // Reached for the last character of the set and for one not in it; both restart at the
        // first character and carry on. A carry out of the leftmost position is lost, so 999
        // becomes 000.
        code[i - 1] = set.at(0);
    }
    // A refused result leaves the old code in place and its reason in the last error. An accepted
    // one goes through SetBarCode, which rewrites the check positions after counting.
    if (CheckBarCode(code))
        SetBarCode(code);
}

// An underscore shows the digit and any other character hides it: the mask __x_ hides only
// position 3. The range tests come first because at() must not be called outside the mask.
bool TCustomEAN::DigitVisible(int idx) const
{
    // Positions count from 1; one outside the mask is shown.
    return idx < 1 || FLabelMask.size() < idx || FLabelMask.at(idx - 1) == QLatin1Char('_');
}

void TCustomEAN::Assign(const TCustomEAN &source)
{
    // Fields are copied directly, because the setters would complete the code again and fire
    // change events on a half-copied control. Bounds and view callbacks stay those of the target,
    // and the width is not adapted to the new code.
    FAutoInc = source.FAutoInc;
    FAutoIncFrom = source.FAutoIncFrom;
    FAutoIncTo = source.FAutoIncTo;
    FBackGroundColor = source.FBackGroundColor;
    FTransparent = source.FTransparent;
    FShowLabels = source.FShowLabels;
    FStartStopLines = source.FStartStopLines;
    FTypBarCode = source.FTypBarCode;
    FLinesColor = source.FLinesColor;
    FEan13AddUp = source.FEan13AddUp;
    FFontAutoSize = source.FFontAutoSize;
    FSecurity = source.FSecurity;
    OnPaint = source.OnPaint;
    OnChangeTypCode = source.OnChangeTypCode;
    OnChangeBarCode = source.OnChangeBarCode;
    FBarCode = source.FBarCode;
    FLabelMask = source.FLabelMask;
    FFirstCode = source.FFirstCode;
    FAngle = source.FAngle;
    // Copies contents, not pointers, so each control keeps its own caption objects.
    FCaption->Assign(*source.FCaption);
    FCaptionBottom->Assign(*source.FCaptionBottom);
    FAutoSize = source.FAutoSize;
    FDisableEditor = source.FDisableEditor;
    FHorzLines->Assign(*source.FHorzLines);
    Invalidate();
}
