/*
 * Turns plain facts about a selection into the control states they call for, and writes to no
 * widget itself. SelectedChangeState picks one of two cases, then lets the smaller state functions
 * and its own steps insert into the same maps. A later insert for a name replaces the earlier one,
 * so broad steps come first, exceptions follow, and reordering them changes the result. The
 * remaining functions turn a length into read-out text, tell which objects may share copied
 * properties, and read a sender's tag.
 */
#include "MainObjectState.h"

#include <QAction>

#include <charconv>
#include <cmath>

namespace ObjectKinds {

bool IsText(TObjectType t)
{
    return t == otLabel || t == otData || t == otFxLabel || t == otDF || t == otAutoCD || t == otRichLabel;
}

// Adding a kind to IsText brings it in here too, and so into both the font step and the text step
// of SelectedChangeState.
bool IsFont(TObjectType t)
{
    return IsText(t) || t == otWordArt || t == otBarcode;
}

// Decides who enters step 8 of the selection rule. Word art and barcodes are not listed, so their
// colour modes stay off there; word art gets radFont back in step 9.
bool IsColoured(TObjectType t)
{
    switch (t) {
    case otLabel:
    case otLine:
    case otRect:
    case otEllipse:
    case otData:
    case otFxLabel:
    case otTable:
    case otDF:
    case otAutoCD:
    case otRichLabel:
        return true;
    default:
        return false;
    }
}

// Narrower than IsText: otAutoCD and otRichLabel have text but get no outline button.
bool IsOutline(TObjectType t)
{
    return t == otLabel || t == otData || t == otFxLabel || t == otDF;
}

bool IsPictureEdit(TObjectType t)
{
    return t == otImage || t == otClipArt;
}

} // namespace ObjectKinds

namespace {

const char *const kHorzAlign[] = {"FontHArLeftCmd", "FontHArCenterCmd", "FontHArRightCmd"};
const char *const kVertAlign[] = {"FontVArTopCmd", "FontVArCenterCmd", "FontVArBottomCmd"};
const char *const kColourModes[] = {"radTran", "radLine", "radFill", "radFont"};

// Inserting replaces an earlier value for the same name, which is what lets a later step overrule
// a former one.
void Enable(TObjectCommandState &s, std::initializer_list<const char *> names, bool on)
{
    for (const char *n : names)
        s.enabled.insert(QString::fromLatin1(n), on);
}

void Check(TObjectCommandState &s, const char *name, bool on)
{
    s.checked.insert(QString::fromLatin1(name), on);
}

// Presses one button of a row of three and releases the other two.
void PressOne(TObjectCommandState &s, const char *const (&row)[3], int pressed)
{
    // Exactly one index matches when pressed is 0 to 2; any other number would release the whole
    // row.
    for (int i = 0; i < 3; ++i)
        Check(s, row[i], i == pressed);
}

// Colour and enabled state are set together so that the box cannot look active while it is off.
void NameBoxState(TObjectCommandState &s, bool on)
{
    Enable(s, {"CBFontName", "vgbtnFont", "vgcmbtxtbxFontSize"}, on);
    s.nameBoxColor = on ? clWindowText : clSilver;
}

// Sets positionEnabled to false instead of leaving it empty; that makes the window disable the
// boxes and show zeros, where an empty value would leave the old numbers standing.
void ClearPosition(TObjectCommandState &s)
{
    s.positionEnabled = false;
    for (long double &v : s.position)
        v = 0;
}

} // namespace

// Aligning needs a second object to line up, and even spacing needs a third. With two objects the
// six align commands are on and the two spacing commands off.
void AlignMenuState(TObjectCommandState &s, int ObjCount)
{
    Enable(s, {"tbObjHorzLeft", "tbObjHorzCenter", "tbObjHorzRight", "tBObjVertTop", "tBObjVertCenter",
               "tBObjVertBottom"},
           ObjCount > 1);
    Enable(s, {"tbObjHorzEqual", "tBObjVertEqual"}, ObjCount > 2);
}

void FontAttribMenuState(TObjectCommandState &s, bool bFlag)
{
    Enable(s, {"FontNameCmd", "vgbtmpbtnBold", "vgbtmpbtnItalic", "vgbtmpbtnUnderLine", "vgbtmpbtnFontColor",
               "FontLineGapIncreseCmd", "vgbtmpbtnLineGapReduce", "vgbtmpbtnLineGapIncrese"},
           bFlag);
    NameBoxState(s, bFlag);
    // Switching on only enables these buttons; which one is pressed is left to the caller, as it
    // depends on the object's alignment.
    for (const auto *row : {&kHorzAlign, &kVertAlign})
        for (const char *n : *row) {
            Enable(s, {n}, bFlag);
            // A button that ends disabled is also released.
            if (!bFlag)
                Check(s, n, false);
        }
}

// ImageSaveFileCmd is left out on purpose of step 4 in the selection rule. With a line first and a
// picture second, step 4 turns six commands on, this call then turns its five off, and saving the
// picture stays available.
void ImgEditMenuState(TObjectCommandState &s, bool bFlag)
{
    Enable(s, {"ImageEditCmd", "Image90CWCmd", "mnuS_ImgUC", "ImageHFlipCmd", "ImageVFlipCmd"}, bFlag);
}

void EditMenuState(TObjectCommandState &s, bool bFlag)
{
    Enable(s, {"EditCancelCmd", "EditCutCmd", "EditSelectAllCmd", "EditCopyCmd", "EditPasteCmd", "EditDeleteCmd",
               "EditPropertyCmd"},
           bFlag);
}

TObjectCommandState SelectedChangeState(const TSelectionFacts &f, bool formatActive)
{
    using namespace ObjectKinds;
    TObjectCommandState s;
    s.formatActive = formatActive;
    // The count test matters for facts that claim an object yet count none; both kinds of empty
    // selection end here.
    if (!f.firstIsObject || f.count == 0) {
        // B. Nothing selected, or a group first.
        Enable(s, {"EditInsertSymbolCmd"}, false);
        // With the flag already off the font controls are not mentioned, so they keep the state
        // they have.
        if (s.formatActive) {
            FontAttribMenuState(s, false);
            s.formatActive = false;
        }
        for (const char *n : kColourModes)
            Enable(s, {n}, false);
        Enable(s, {"tbBringToFront", "tbSendToBack", "tbObjAdjustCenter", "tbObjSameLabel", "EditPropertyCmd",
                   "ObjLockCmd"},
               false);
        ImgEditMenuState(s, false);
        ClearPosition(s);
        AlignMenuState(s, 0);
        s.repaintThumbnail = true;
        Enable(s, {"tbObjBind"}, f.count >= 2);
        // One entry without an object is a single group, which can be released but not bound. Two
        // or more entries turn this round, and a count of 0 leaves both commands off.
        Enable(s, {"tbObjRelease"}, f.count == 1);
        return s;
    }
    // A. A design object first.
    const TObjectType k = f.kind;
    // 1.
    Enable(s, {"EditInsertSymbolCmd"}, false);
    // 2.
    Enable(s, {"EditCutCmd", "EditCopyCmd", "EditDeleteCmd", "tbBringToFront", "tbSendToBack", "tbObjAdjustCenter",
               "tbObjSameLabel", "EditSelectAllCmd"},
           true);
    // 3.
    Enable(s, {"EditPropertyCmd", "ObjLockCmd"}, true);
    Check(s, "ObjLockCmd", f.firstLock);
    // 4.
    Enable(s, {"Image90CWCmd", "ImageEditCmd", "mnuS_ImgUC", "ImageHFlipCmd", "ImageVFlipCmd", "ImageSaveFileCmd"},
           f.anyPicture);
    // 5.
    AlignMenuState(s, f.count);
    // All four modes are switched off first, so that steps 8 and 9 only have to add those that
    // suit the kind.
    for (const char *n : kColourModes)
        Enable(s, {n}, false);
    // 6.
    if (f.count == 1) {
        s.positionEnabled = true;
        s.position[0] = f.left;
        s.position[1] = f.top;
        s.position[2] = f.width;
        s.position[3] = f.height;
    } else {
        ClearPosition(s);
    }
    // 7. Save picture keeps the state of step 4.
    ImgEditMenuState(s, IsPictureEdit(k));
    // 8.
    if (IsColoured(k)) {
        // A line has no area to fill, so it gets radLine alone.
        if (k != otLine)
            Enable(s, {"radFill", "radTran"}, true);
        if (k != otLabel && k != otFxLabel && k != otData && k != otAutoCD) {
            Enable(s, {"radLine"}, true);
            Check(s, "radLine", true);
            // Provisional for text kinds such as otDF: step 9 replaces it with the font colour.
            s.panelColor = f.penColor;
        }
    }
    // 9.
    if (IsFont(k)) {
        TFontReadout r;
        r.name = f.fontName;
        r.size = f.fontSize;
        r.bold = f.fontStyle & fsBold;
        r.italic = f.fontStyle & fsItalic;
        r.underline = f.fontStyle & fsUnderline;
        s.font = r;
        Check(s, "vgbtmpbtnBold", r.bold);
        Check(s, "vgbtmpbtnItalic", r.italic);
        Check(s, "vgbtmpbtnUnderLine", r.underline);
        // Needed for barcodes and word art, which do not reach the text branch below and would
        // otherwise keep font controls that were switched off.
        if (!s.formatActive) {
            FontAttribMenuState(s, true);
            NameBoxState(s, true);
            s.formatActive = true;
        }
        if (IsText(k)) {
            // Repeated whatever the flag says: a rich label turns several of these controls off
            // while leaving the flag on, and the next label has to get them back.
            FontAttribMenuState(s, true);
            if (k == otRichLabel) {
                Enable(s, {"FontLineGapIncreseCmd", "vgbtmpbtnLineGapReduce", "vgbtmpbtnLineGapIncrese",
                           "vgbtmpbtnBold", "vgbtmpbtnItalic", "vgbtmpbtnUnderLine", "vgbtmpbtnOutLine",
                           "vgbtmpbtnFontColor"},
                       false);
                NameBoxState(s, false);
                // Released as well as disabled, so no alignment from the previous object stays
                // pressed.
                for (const char *n : kHorzAlign) {
                    Check(s, n, false);
                    Enable(s, {n}, false);
                }
            } else {
                Enable(s, {"FontLineGapIncreseCmd", "vgbtmpbtnLineGapReduce", "vgbtmpbtnLineGapIncrese"}, true);
                Check(s, "radFont", true);
            }
            // A left-aligned rich label skips this and keeps all three buttons released. A centred
            // one still gets the middle button pressed, though disabled.
            if (k != otRichLabel || f.alignment != taLeftJustify)
                PressOne(s, kHorzAlign, f.alignment == taLeftJustify ? 0 : f.alignment == taCenter ? 1 : 2);
            PressOne(s, kVertAlign, f.layout == tlTop ? 0 : f.layout == tlCenter ? 1 : 2);
            s.panelColor = f.fontColor;
            if (k == otRichLabel) {
                Enable(s, {"radFont", "radLine"}, false);
                // radFont and radLine were just disabled, so focus goes to radFill, which step 8
                // enabled for this kind.
                s.focusFill = true;
            } else {
                Enable(s, {"radFont"}, true);
            }
            Enable(s, {"EditInsertSymbolCmd"}, true);
        } else if (k == otWordArt) {
            Enable(s, {"radFont", "EditInsertSymbolCmd"}, true);
        }
    }
    // 10.
    Enable(s, {"tbObjBind"}, f.count >= 2);
    // Releasing depends on a group standing first, and here the first entry is an object.
    Enable(s, {"tbObjRelease"}, false);
    // 11.
    Enable(s, {"vgbtmpbtnOutLine"}, IsOutline(k));
    return s;
}

QString PositionText(long double value)
{
    const double v = static_cast<double>(value);
    // Also catches negative zero, which would otherwise print as "-0", and values that are not
    // finite.
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral("0");
    // The shortest text that reads back as the value, in plain decimals.
    char buf[400];
    // The longest plain decimal form of a double takes well under 400 characters, so the
    // conversion cannot run out of room and its error code is not looked at.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
    const int point = text.indexOf(QLatin1Char('.'));
    // Keeps the point and two digits: "12.345" has its point at index 2 and is cut to five
    // characters, "12.34". A shorter text such as "7.5" is left whole, since truncating beyond the
    // end does nothing.
    if (point >= 0)
        text.truncate(point + 3);
    return text;
}

namespace {

// Kinds in the default branch share family 0, so a line and a rectangle count as the same family.
// EditPropertyCmdExecute uses this to choose the objects that receive the copy.
int FormatFamily(TObjectType t)
{
    switch (t) {
    case otLabel:
    case otMemo:
    case otData:
    case otWordArt:
    case otFxLabel:
    case otDF:
    case otAutoCD:
    case otCustomWord:
    case otRichLabel:
    case otVLabel:
        return 1;
    case otBarcode:
        return 2;
    default:
        return 0;
    }
}

} // namespace

bool SameFormatFamily(TObjectType from, TObjectType to)
{
    return FormatFamily(from) == FormatFamily(to);
}

int SenderTag(QObject *sender)
{
    // An action's data wins over its "Tag" property, which is read only when no data was set. A
    // missing property converts to 0.
    if (const auto *a = qobject_cast<const QAction *>(sender))
        return a->data().isValid() ? a->data().toInt() : a->property("Tag").toInt();
    return sender ? sender->property("Tag").toInt() : 0;
}
