// Record adapters of the text, picture and 1D barcode kinds: what each
// object stores, and how a new object takes a stored body in the order its
// setters expect.
#include "DgnObjectList.h"

#include "XQBarcode.h"
#include "XQDImage.h"
#include "XQDLabel.h"
#include "XQLanguageResource.h"

namespace {

TFontRecord FontRecordOf(const TXQCustomLabel &t)
{
    return {t.FontName(), t.FontSize(), t.FontColor(), t.FontStyle()};
}

} // namespace

TRecordAdapter TextRecordAdapter(TObjectType tag)
{
    if (tag == otMemo) {
        // A memo's text is not stored: the record is its header alone.
        return {tag, [](const TXQGraphic &) -> TRecordBody { return TNoBody{}; },
                [](TXQGraphic &, const TRecordBody &) {}, {}};
    }
    return {tag,
            [](const TXQGraphic &o) -> TRecordBody {
                const auto &t = static_cast<const TXQCustomLabel &>(o);
                TTextBody b;
                b.Text = t.Caption();
                b.Settings = {t.AutoSize(), t.WordWrap(),   static_cast<uint8_t>(t.Alignment()),
                              t.Transparent(), t.Color(), static_cast<uint8_t>(t.Layout())};
                b.WordWrapGubun = t.WordWrapGubun() ? 1 : 0;
                b.WordWrapBase = t.WordWrapBase();
                b.RowDist = t.RowDist();
                b.Font = FontRecordOf(t);
                b.XQFontStyle = static_cast<uint8_t>(t.XQFontStyle());
                return b;
            },
            [tag](TXQGraphic &o, const TRecordBody &body) {
                auto &t = static_cast<TXQCustomLabel &>(o);
                const auto &b = std::get<TTextBody>(body);
                // The bounds stay as stored until every setting is in place.
                t.SetReading(true);
                t.SetCaption(b.Text);
                t.SetAutoSize(AutoSizeOnReading(tag, b.Settings.AutoSize));
                t.SetWordWrap(b.Settings.WordWrap);
                t.SetAlignment(static_cast<TAlignment>(b.Settings.Alignment));
                t.SetTransparent(b.Settings.Transparent);
                t.SetColor(b.Settings.Color);
                t.SetLayout(static_cast<TTextLayout>(b.Settings.Layout));
                t.SetWordWrapGubun(b.WordWrapGubun != 0);
                t.SetWordWrapBase(b.WordWrapBase);
                t.SetRowDist(b.RowDist);
                // One font change, as a whole.
                TFont f;
                f.SetPixelsPerInch(t.Font().PixelsPerInch());
                f.SetName(b.Font.Name);
                f.SetSize(b.Font.Size);
                f.SetColor(b.Font.Color);
                f.SetStyle(b.Font.Style);
                t.SetFont(f);
                if (b.XQFontStyle)
                    t.SetXQFontStyle(static_cast<TXQFontStyle>(*b.XQFontStyle));
                t.SetReading(false);
                t.StripWordWrapText();
            },
            {}};
}

TRecordAdapter PictureRecordAdapter()
{
    return {otImage,
            [](const TXQGraphic &o) -> TRecordBody {
                const auto &i = static_cast<const TXQImage &>(o);
                TPictureBody b;
                b.Kind = i.Picture().Kind();
                b.ImageAlign = i.ImageAlign();
                b.isClipArt = i.isClipArt;
                b.isCClipArt = i.isCClipArt;
                b.Data = i.Picture().Bytes();
                if (b.Kind == pkJpeg)
                    b.JpegSettings = i.Picture().JpegSettings();
                return b;
            },
            [](TXQGraphic &o, const TRecordBody &body) {
                auto &i = static_cast<TXQImage &>(o);
                const auto &b = std::get<TPictureBody>(body);
                i.SetImageAlign(b.ImageAlign);
                i.isClipArt = b.isClipArt;
                if (b.isCClipArt)
                    i.isCClipArt = *b.isCClipArt;
                // A calendar clip art reads back named as a plain picture.
                i.SetObjectName(GetLangText(b.isClipArt ? 9 : 11));
                TXQPicture p;
                if (b.Kind != pkNone)
                    p.Assign(b.Kind, b.Data, b.JpegSettings);
                i.SetPicture(p);
            },
            {}};
}

TRecordAdapter BarcodeRecordAdapter()
{
    return {otBarcode,
            [](const TXQGraphic &o) -> TRecordBody {
                const auto &c = static_cast<const TXQBarcode &>(o);
                TBarcodeBody b;
                b.DataGubun = c.DataGubun();
                b.DataField = c.DataField();
                b.bcType = static_cast<uint8_t>(c.bcType);
                b.bcBarCode = c.bcBarCode;
                b.bcDispBarCode = c.bcDispBarCode;
                b.bcTransparent = c.bcTransparent;
                b.bcBackgroundColor = c.bcBackgroundColor;
                b.bcLinesColor = c.bcLinesColor;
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
                if (b.DataGubun > dgSerial)
                    throw DesignFileError(
                        QStringLiteral("barcode content source %1 is unknown").arg(b.DataGubun), -1);
                c.SetDataGubun(static_cast<TXQDataGubun>(b.DataGubun));
                c.SetDataField(b.DataField);
                c.bcType = static_cast<TTypBarCode>(b.bcType);
                c.bcBarCode = b.bcBarCode;
                c.bcDispBarCode = b.bcDispBarCode;
                c.bcTransparent = b.bcTransparent;
                c.bcBackgroundColor = b.bcBackgroundColor;
                c.bcLinesColor = b.bcLinesColor;
                c.bcFont.Name = b.bcFont.Name;
                c.bcFont.SetSize(b.bcFont.Size);
                c.bcFont.Color = b.bcFont.Color;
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
                auto c = std::make_unique<TXQBarcode>(surface);
                c->SetDesigner(surface);
                return c;
            }};
}
