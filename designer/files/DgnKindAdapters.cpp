// Record adapters of the text, word-art, picture and barcode kinds: what each
// object stores, and how a new object takes a stored body in the order its
// setters expect.
#include "DesignFileHead.h"
#include "DgnObjectList.h"

#include "XQ2DBarcode.h"
#include "XQBarcode.h"
#include "XQDData.h"
#include "XQDFxLabel.h"
#include "XQDImage.h"
#include "XQDLabel.h"
#include "XQDWordArt.h"
#include "XQLanguageResource.h"

#include <algorithm>

namespace {

// Gathers a text's font into the record form shared by all the text kinds here; ApplyFontRecord is
// its counterpart on reading. The XQFontStyle is no part of it: each adapter stores that value
// beside the font.
TFontRecord FontRecordOf(const TXQCustomLabel &t)
{
    // The values are matched by position, so their order must stay that of TFontRecord's members.
    return {t.FontName(), t.FontSize(), t.FontColor(), t.FontStyle()};
}

// Takes the settings common to all text kinds from the object, again by position. Alignment and
// layout are each narrowed to one byte, which ApplyTextSettings casts back to the enumeration.
TTextSettings TextSettingsOf(const TXQCustomLabel &t)
{
    return {t.AutoSize(),    t.WordWrap(), static_cast<uint8_t>(t.Alignment()),
            t.Transparent(), t.Color(),    static_cast<uint8_t>(t.Layout())};
}

// The bounds stay as stored until every setting is in place.
void BeginTextRead(TXQCustomLabel &t)
{
    // Must be paired with EndTextRead, which turns reading off again. Anything that can refuse a
    // record has to be checked before this call, or the object would be left in its reading state.
    t.SetReading(true);
}

// Puts the stored settings back through the object's setters. The autoSize argument is used in
// place of s.AutoSize, because the plain text adapter may have to change the stored value for its
// kind; the other callers hand over the stored one.
void ApplyTextSettings(TXQCustomLabel &t, const TTextSettings &s, bool autoSize)
{
    t.SetAutoSize(autoSize);
    t.SetWordWrap(s.WordWrap);
    t.SetAlignment(static_cast<TAlignment>(s.Alignment));
    t.SetTransparent(s.Transparent);
    t.SetColor(s.Color);
    t.SetLayout(static_cast<TTextLayout>(s.Layout));
}

// Restores the wrapping values that only the text and serial label records carry; word art and
// custom word bodies have none, so their adapters do not call this. A nonzero gubun counts as
// true: a stored 2 reads as true and is written back as 1.
void ApplyWrapSettings(TXQCustomLabel &t, uint8_t gubun, int32_t base, long double rowDist)
{
    t.SetWordWrapGubun(gubun != 0);
    t.SetWordWrapBase(base);
    t.SetRowDist(rowDist);
}

// One font change, as a whole.
void ApplyFontRecord(TXQCustomLabel &t, const TFontRecord &r)
{
    // The font is put together apart from the object and handed over once, so the text never
    // passes through a state with the new name and the old size.
    TFont f;
    // The record holds no resolution, so the object's present one is carried over into the new
    // font before the size is set.
    f.SetPixelsPerInch(t.Font().PixelsPerInch());
    f.SetName(r.Name);
    f.SetSize(r.Size);
    f.SetColor(r.Color);
    f.SetStyle(r.Style);
    t.SetFont(f);
}

// Without a stored style the object keeps the one it has. The write functions here always fill the
// value in, so a record written by them restores it.
void ApplyFontStyle(TXQCustomLabel &t, const std::optional<uint8_t> &style)
{
    if (style)
        t.SetXQFontStyle(static_cast<TXQFontStyle>(*style));
}

// The stored bounds win over any fitting to the text (an object sizing
// itself would otherwise grow or shrink on every load); applying them also
// rebuilds the wrapped rows.
void EndTextRead(TXQCustomLabel &t)
{
    // The bounds are taken while reading is still on, because turning it off may let the object
    // fit itself to its text. No read function here sets bounds from the body, so they must
    // already be on the object when its body is applied.
    const long double left = t.LeftMM(), top = t.TopMM(), width = t.WidthMM(), height = t.HeightMM();
    t.SetReading(false);
    t.SetObjectBounds(left, top, width, height);
}

// Builds an adapter for a kind with nothing to store past the header: writing yields an empty body
// and reading leaves the object as it is. Whatever else such an object holds is therefore lost on
// saving.
TRecordAdapter HeaderOnlyAdapter(TObjectType tag)
{
    return {tag, [](const TXQGraphic &) -> TRecordBody { return TNoBody{}; }, [](TXQGraphic &, const TRecordBody &) {},
            {}};
}

} // namespace

// One adapter serves several text kinds, told apart by the tag. The tag decides whether the text
// is the caption or a field name, and whether the stored auto size is kept. The functions capture
// it by value because they are called after this one has returned.
TRecordAdapter TextRecordAdapter(TObjectType tag)
{
    // A memo's text is not stored: the record is its header alone.
    if (tag == otMemo)
        return HeaderOnlyAdapter(tag);
    return {tag,
            [tag](const TXQGraphic &o) -> TRecordBody {
                // The cast is not checked at run time: the caller must pair an object with the
                // adapter of its own tag. The same holds for the casts in the other adapters.
                const auto &t = static_cast<const TXQCustomLabel &>(o);
                TTextBody b;
                // A data-field text stores the name of its field.
                b.Text = tag == otData ? static_cast<const TXQData &>(o).DataField() : t.Caption();
                b.Settings = TextSettingsOf(t);
                // The flag is stored as 1 or 0, the form ApplyWrapSettings turns back into a bool.
                b.WordWrapGubun = t.WordWrapGubun() ? 1 : 0;
                b.WordWrapBase = t.WordWrapBase();
                b.RowDist = t.RowDist();
                b.Font = FontRecordOf(t);
                b.XQFontStyle = static_cast<uint8_t>(t.XQFontStyle());
                return b;
            },
            [tag](TXQGraphic &o, const TRecordBody &body) {
                auto &t = static_cast<TXQCustomLabel &>(o);
                // A body of another kind makes std::get throw here, before the object has been
                // changed.
                const auto &b = std::get<TTextBody>(body);
                BeginTextRead(t);
                if (tag == otData)
                    static_cast<TXQData &>(t).SetDataField(b.Text);
                else
                    t.SetCaption(b.Text);
                // The stored auto size passes through AutoSizeOnReading together with the tag, so
                // the kind has a say in what the object gets. The serial label and both word kinds
                // take the stored value unchanged.
                ApplyTextSettings(t, b.Settings, AutoSizeOnReading(tag, b.Settings.AutoSize));
                ApplyWrapSettings(t, b.WordWrapGubun, b.WordWrapBase, b.RowDist);
                ApplyFontRecord(t, b.Font);
                ApplyFontStyle(t, b.XQFontStyle);
                EndTextRead(t);
            },
            {}};
}

// Stores the template and its number range instead of the finished caption. Reading works the
// caption out again from the template, the start number, the number width and the object's clock,
// so the caption on screen may differ from the one seen at saving if the template depends on the
// clock.
TRecordAdapter FxLabelRecordAdapter()
{
    return {otFxLabel,
            [](const TXQGraphic &o) -> TRecordBody {
                const auto &t = static_cast<const TXQFxLabel &>(o);
                TFxLabelBody b;
                b.Settings = TextSettingsOf(t);
                b.WordWrapGubun = t.WordWrapGubun() ? 1 : 0;
                b.WordWrapBase = t.WordWrapBase();
                b.RowDist = t.RowDist();
                b.Font = FontRecordOf(t);
                b.TokenStr = t.TokenStr();
                b.StartNo = t.StartNo();
                b.EndNo = t.EndNo();
                b.StepNo = t.StepNo();
                b.NumberWidth = t.NumberWidth();
                b.PaddingZero = t.PaddingZero();
                b.XQFontStyle = static_cast<uint8_t>(t.XQFontStyle());
                return b;
            },
            [](TXQGraphic &o, const TRecordBody &body) {
                auto &t = static_cast<TXQFxLabel &>(o);
                const auto &b = std::get<TFxLabelBody>(body);
                // The caption is not stored: it is the template at the start number.
                const std::optional<QString> caption =
                    TokenizeTemplateWithin(b.TokenStr, b.StartNo, b.NumberWidth, t.Clock, MaxSerialCaptionLength);
                // No caption comes back when it would pass MaxSerialCaptionLength. The check
                // stands before BeginTextRead, so a refused record leaves the object untouched and
                // not in its reading state. The text thrown is one that PastBoundText can find
                // again in the cause.
                if (!caption)
                    throw DesignFileError(SerialTextPastBoundText(), -1);
                BeginTextRead(t);
                ApplyTextSettings(t, b.Settings, b.Settings.AutoSize);
                ApplyWrapSettings(t, b.WordWrapGubun, b.WordWrapBase, b.RowDist);
                ApplyFontRecord(t, b.Font);
                t.SetTokenStr(b.TokenStr);
                t.SetStartNo(b.StartNo);
                t.SetEndNo(b.EndNo);
                t.SetStepNo(b.StepNo);
                t.SetNumberWidth(b.NumberWidth);
                t.SetPaddingZero(b.PaddingZero);
                // Set after the template and the numbers, so the caption measured above is the one
                // that stays, whatever those setters do to it.
                t.SetCaption(*caption);
                ApplyFontStyle(t, b.XQFontStyle);
                EndTextRead(t);
            },
            {}};
}

// Stores the word art's own fields beside the common text settings. Reading sets the fields twice:
// first the type alone, then, once caption, settings and font are in place, all the others
// together. The record has no wrapping values, so the object keeps its own.
TRecordAdapter WordArtRecordAdapter()
{
    return {otWordArt,
            [](const TXQGraphic &o) -> TRecordBody {
                const auto &w = static_cast<const TXQWordArt &>(o);
                const TXQWordArt::TFields f = w.Fields();
                TWordArtBody b;
                b.WordartType = static_cast<uint8_t>(f.WordartType);
                b.Caption = w.Caption();
                b.Settings = TextSettingsOf(w);
                b.Font = FontRecordOf(w);
                b.Angle = f.Angle;
                b.RotateAngle = f.RotateAngle;
                b.ArcDirection = static_cast<uint8_t>(f.ArcDirection);
                b.ShowGuide = f.ShowGuide;
                b.ShowShadow = f.ShowShadow;
                b.ShadowColor = f.ShadowColor;
                b.ShadowAngle = f.ShadowAngle;
                b.ShadowDistance = f.ShadowDistance;
                b.Shadow3D = f.Shadow3D;
                b.Shadow3DColor = f.Shadow3DColor;
                b.Total3DStep = f.Total3DStep;
                b.XQFontStyle = static_cast<uint8_t>(w.XQFontStyle());
                return b;
            },
            [](TXQGraphic &o, const TRecordBody &body) {
                auto &w = static_cast<TXQWordArt &>(o);
                const auto &b = std::get<TWordArtBody>(body);
                BeginTextRead(w);
                // Starts from the object's present fields, so any field the record does not carry
                // keeps its value through both SetFields calls.
                TXQWordArt::TFields f = w.Fields();
                f.WordartType = static_cast<TWordArtType>(b.WordartType);
                w.SetFields(f);
                w.SetCaption(b.Caption);
                ApplyTextSettings(w, b.Settings, b.Settings.AutoSize);
                ApplyFontRecord(w, b.Font);
                // Angles as stored: the file is not the dialog, which brings them into range.
                f.Angle = b.Angle;
                f.RotateAngle = b.RotateAngle;
                f.ArcDirection = static_cast<TArcDirection>(b.ArcDirection);
                f.ShowGuide = b.ShowGuide;
                f.ShowShadow = b.ShowShadow;
                f.ShadowColor = b.ShadowColor;
                f.ShadowAngle = b.ShadowAngle;
                // Bounded as the dialog bounds it: past the page's diagonal a
                // shadow only costs drawing time.
                const long double reach = WordArtShadowReach(w.Designer());
                // With a reach of 300, a stored 5000 becomes 300, -5000 becomes -300 and 120 stays
                // as it is. The bounded value is what the next save writes. std::clamp needs its
                // lower limit not above the upper, so the reach must not be negative.
                f.ShadowDistance = std::clamp(b.ShadowDistance, -reach, reach);
                f.Shadow3D = b.Shadow3D;
                f.Shadow3DColor = b.Shadow3DColor;
                f.Total3DStep = b.Total3DStep;
                // The local copy still holds the type set earlier, so this second call keeps it
                // while bringing in the angles, guide and shadow.
                w.SetFields(f);
                ApplyFontStyle(w, b.XQFontStyle);
                EndTextRead(w);
            },
            {}};
}

// Follows the same course as word art, type first and style last, but passes each value through
// its own setter, as this kind has no shadow fields to hand over as a group.
TRecordAdapter CustomWordRecordAdapter()
{
    return {otCustomWord,
            [](const TXQGraphic &o) -> TRecordBody {
                const auto &w = static_cast<const TXQCustomWord &>(o);
                TCustomWordBody b;
                b.CustomWordType = static_cast<uint8_t>(w.CustomWordType());
                b.Caption = w.Caption();
                b.Settings = TextSettingsOf(w);
                b.Font = FontRecordOf(w);
                b.Angle = w.Angle();
                b.RotateAngle = w.RotateAngle();
                b.CWArcDirection = static_cast<uint8_t>(w.CWArcDirection());
                b.ShowGuide = w.ShowGuide();
                b.XQFontStyle = static_cast<uint8_t>(w.XQFontStyle());
                return b;
            },
            [](TXQGraphic &o, const TRecordBody &body) {
                auto &w = static_cast<TXQCustomWord &>(o);
                const auto &b = std::get<TCustomWordBody>(body);
                BeginTextRead(w);
                w.SetCustomWordType(static_cast<TCustomWordType>(b.CustomWordType));
                w.SetCaption(b.Caption);
                ApplyTextSettings(w, b.Settings, b.Settings.AutoSize);
                ApplyFontRecord(w, b.Font);
                // As with word art, the stored angles are handed over without being brought into
                // range here.
                w.SetAngleDirect(b.Angle);
                w.SetRotateAngleDirect(b.RotateAngle);
                w.SetCWArcDirection(static_cast<TCWArcDirection>(b.CWArcDirection));
                w.SetShowGuide(b.ShowGuide);
                ApplyFontStyle(w, b.XQFontStyle);
                EndTextRead(w);
            },
            {}};
}

// Serves the picture kinds by tag. The picture's bytes go into the record as the object holds
// them, with the kind that tells how to take them back. There is no text here, so the reading
// state of the text kinds is not used.
TRecordAdapter PictureRecordAdapter(TObjectType tag)
{
    return {tag,
            [](const TXQGraphic &o) -> TRecordBody {
                const auto &i = static_cast<const TXQImage &>(o);
                TPictureBody b;
                b.Kind = i.Picture().Kind();
                b.ImageAlign = i.ImageAlign();
                b.isClipArt = i.isClipArt;
                b.isCClipArt = i.isCClipArt;
                b.Data = i.Picture().Bytes();
                // Only a JPEG has these settings; for other kinds the body's member stays at its
                // default and is passed on as such when read.
                if (b.Kind == pkJpeg)
                    b.JpegSettings = i.Picture().JpegSettings();
                return b;
            },
            [](TXQGraphic &o, const TRecordBody &body) {
                auto &i = static_cast<TXQImage &>(o);
                const auto &b = std::get<TPictureBody>(body);
                i.SetImageAlign(b.ImageAlign);
                i.isClipArt = b.isClipArt;
                // A record without this flag leaves the object's own value standing, while
                // isClipArt is always overwritten.
                if (b.isCClipArt)
                    i.isCClipArt = *b.isCClipArt;
                // A calendar clip art reads back named as a plain picture.
                i.SetObjectName(GetLangText(b.isClipArt ? 9 : 11));
                // Begins empty and is set on the object in either case, so a record of kind pkNone
                // clears a picture the object already had.
                TXQPicture p;
                if (b.Kind != pkNone)
                    p.Assign(b.Kind, b.Data, b.JpegSettings);
                i.SetPicture(p);
            },
            {}};
}

// Unlike the text and picture adapters, this one also supplies a function that makes the object.
// Most settings are plain members written directly, so the read function has to end with
// CreateBarCode for the symbol to reflect them.
TRecordAdapter BarcodeRecordAdapter()
{
    return {otBarcode,
            [](const TXQGraphic &o) -> TRecordBody {
                const auto &c = static_cast<const TXQBarcode &>(o);
                TBarcodeBody b;
                b.DataGubun = c.DataGubun();
                b.DataField = c.DataField();
                b.bcType = static_cast<uint8_t>(c.bcType);
                b.bcBarCode = c.StoredCode();
                b.bcDispBarCode = c.bcDispBarCode;
                b.bcTransparent = c.bcTransparent;
                b.bcBackgroundColor = c.bcBackgroundColor;
                b.bcLinesColor = c.bcLinesColor;
                // The barcode keeps its style as four separate flags; FontStyle gives them as the
                // one byte the record holds.
                b.bcFont = {c.bcFont.Name, c.bcFont.Size(), c.bcFont.Color, static_cast<uint8_t>(c.FontStyle())};
                b.StartNo = c.StartNo;
                b.EndNo = c.EndNo;
                b.StepNo = c.StepNo;
                b.PrefixStr = c.PrefixStr;
                b.SuffixStr = c.SuffixStr;
                b.NumberWidth = c.NumberWidth;
                b.PaddingZero = c.PaddingZero;
                b.bcAngle = c.bcAngle;
                b.bcStartStopLines = c.bcStartStopLines;
                return b;
            },
            [](TXQGraphic &o, const TRecordBody &body) {
                auto &c = static_cast<TXQBarcode &>(o);
                const auto &b = std::get<TBarcodeBody>(body);
                // Checked before anything is set, so a refused record leaves the barcode as it
                // was. The comparison treats dgSerial as the last known source: it passes, and the
                // next higher value is refused instead of being cast to a source the program does
                // not know.
                if (b.DataGubun > dgSerial)
                    throw DesignFileError(
                        QStringLiteral("barcode content source %1 is unknown").arg(b.DataGubun), -1);
                c.SetDataGubun(static_cast<TXQDataGubun>(b.DataGubun));
                c.SetDataField(b.DataField);
                c.bcType = static_cast<TTypBarCode>(b.bcType);
                c.SetStoredCode(b.bcBarCode);
                c.bcDispBarCode = b.bcDispBarCode;
                c.bcTransparent = b.bcTransparent;
                c.bcBackgroundColor = b.bcBackgroundColor;
                c.bcLinesColor = b.bcLinesColor;
                c.bcFont.Name = b.bcFont.Name;
                c.bcFont.SetSize(b.bcFont.Size);
                c.bcFont.Color = b.bcFont.Color;
                // The style byte is taken apart again bit by bit. A byte of fsBold and fsUnderline
                // turns those two flags on and the other two off, whatever they were before; bits
                // beyond these four are dropped.
                c.bcFont.Bold = b.bcFont.Style & fsBold;
                c.bcFont.Italic = b.bcFont.Style & fsItalic;
                c.bcFont.Underline = b.bcFont.Style & fsUnderline;
                c.bcFont.StrikeOut = b.bcFont.Style & fsStrikeOut;
                c.StartNo = b.StartNo;
                c.EndNo = b.EndNo;
                c.StepNo = b.StepNo;
                c.PrefixStr = b.PrefixStr;
                c.SuffixStr = b.SuffixStr;
                c.NumberWidth = b.NumberWidth;
                c.PaddingZero = b.PaddingZero;
                c.bcAngle = b.bcAngle;
                c.bcStartStopLines = b.bcStartStopLines;
                // The symbol is made once, from the object's own settings.
                c.CreateBarCode();
            },
            [](TXQDesignSurface *surface) -> std::unique_ptr<TXQGraphic> {
                // The surface is also set as the designer before the object is handed out, so the
                // caller gets a barcode already tied to it. The caller owns the result.
                auto c = std::make_unique<TXQBarcode>(surface);
                c->SetDesigner(surface);
                return c;
            }};
}

// Works like the barcode adapter, with the selected index of each field list and the field checks
// in place of the serial number settings and the font.
TRecordAdapter Barcode2DRecordAdapter()
{
    // The two copies below run over the whole source and do not check the room in the target, so
    // both arrays must be of one length. This stops the build when a field list is added and the
    // record's array is not resized with it.
    static_assert(std::tuple_size_v<decltype(T2DBarcodeBody::marrRecCbIndex)> == fl2DFieldListCount,
                  "the record keeps one index per field list");
    return {ot2DBarcode,
            [](const TXQGraphic &o) -> TRecordBody {
                const auto &c = static_cast<const TXQ2DBarcode &>(o);
                T2DBarcodeBody b;
                b.DataGubun = c.DataGubun();
                b.DataField = c.DataField();
                b.bcType = c.bcType;
                b.bcBarCode = c.StoredCode();
                b.bcTransparent = c.bcTransparent;
                b.bcBackgroundColor = c.bcBackgroundColor;
                b.bcLinesColor = c.bcLinesColor;
                b.bcAngle = c.bcAngle;
                b.bcActivePage = c.bcActivePage;
                b.bcActiveKind = c.bcActiveKind;
                std::copy(c.marrRecCbIndex.begin(), c.marrRecCbIndex.end(), b.marrRecCbIndex.begin());
                b.mbFieldChk = c.mbFieldChk;
                return b;
            },
            [](TXQGraphic &o, const TRecordBody &body) {
                auto &c = static_cast<TXQ2DBarcode &>(o);
                const auto &b = std::get<T2DBarcodeBody>(body);
                c.SetDataGubun(static_cast<TXQDataGubun>(b.DataGubun));
                c.SetDataField(b.DataField);
                c.bcType = b.bcType;
                // Pairs with StoredCode in the write function, so the code goes back in the same
                // form it was taken out.
                c.SetStoredCode(b.bcBarCode);
                c.bcTransparent = b.bcTransparent;
                c.bcBackgroundColor = b.bcBackgroundColor;
                c.bcLinesColor = b.bcLinesColor;
                c.bcAngle = b.bcAngle;
                c.bcActivePage = b.bcActivePage;
                c.bcActiveKind = b.bcActiveKind;
                std::copy(b.marrRecCbIndex.begin(), b.marrRecCbIndex.end(), c.marrRecCbIndex.begin());
                c.mbFieldChk = b.mbFieldChk;
                // The symbol is made once, from the object's own settings.
                c.Create2DBarCode();
            },
            [](TXQDesignSurface *surface) -> std::unique_ptr<TXQGraphic> {
                // Made the same way as the other barcode: tied to the surface first, then handed
                // to the caller, who owns it.
                auto c = std::make_unique<TXQ2DBarcode>(surface);
                c->SetDesigner(surface);
                return c;
            }};
}
