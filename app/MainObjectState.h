#pragma once
// What the main window's commands look like for a selection: a pure rule
// from the facts of the current page's selection (and whether the format
// controls are active) to the wanted state of each control, which the window
// then writes where it differs. Kept apart from widgets so every row of the
// rule is tested without a window.
#include "Colors.h"
#include "GdiTypes.h"
#include "XQDObjectTypes.h"

#include <QMap>
#include <QString>
#include <optional>

class QObject;

// The object kinds the command rules group together.
namespace ObjectKinds {
bool IsText(TObjectType t);        // their own text: labels, fields, serials, folder and MP3 lists, rich text
bool IsFont(TObjectType t);        // texts, word art, and barcodes by their caption font
bool IsColoured(TObjectType t);    // the colour panel offers its modes
bool IsOutline(TObjectType t);     // the outline style button applies
bool IsPictureEdit(TObjectType t); // the picture editor, turns and flips apply
} // namespace ObjectKinds

struct TSelectionFacts {
    int count = 0;
    // The first entry is a design object (not a group).
    bool firstIsObject = false;
    TObjectType kind = otNone;
    bool firstLock = false;
    // Any selected entry is a picture object.
    bool anyPicture = false;
    // The first object's font (a barcode's caption font) and text settings.
    QString fontName;
    int fontSize = 0;
    TFontStyles fontStyle = 0;
    TColor fontColor = 0;
    TAlignment alignment = taLeftJustify;
    TTextLayout layout = tlTop;
    TColor penColor = 0;
    long double left = 0, top = 0, width = 0, height = 0;
};

struct TFontReadout {
    QString name;
    int size = 0;
    bool bold = false, italic = false, underline = false;
};

struct TObjectCommandState {
    // Enabled and checked (pressed) states by control name: a command's name
    // for commands, an object name for the other controls. Absent: unchanged.
    QMap<QString, bool> enabled;
    QMap<QString, bool> checked;
    // The format-controls flag afterwards.
    bool formatActive = false;
    // The position read-out: enabled, and the values shown.
    std::optional<bool> positionEnabled;
    long double position[4] = {0, 0, 0, 0};
    std::optional<TFontReadout> font;
    // The colour the panel shows afterwards.
    std::optional<TColor> panelColor;
    // The font-name box's text colour (clWindowText or clSilver).
    std::optional<TColor> nameBoxColor;
    bool focusFill = false;
    bool repaintThumbnail = false;
};

// The state routines' parts, as the window's named routines write them.
void AlignMenuState(TObjectCommandState &s, int ObjCount);
void FontAttribMenuState(TObjectCommandState &s, bool bFlag);
void ImgEditMenuState(TObjectCommandState &s, bool bFlag);
void EditMenuState(TObjectCommandState &s, bool bFlag);

// The whole rule for one selection change.
TObjectCommandState SelectedChangeState(const TSelectionFacts &f, bool formatActive);

// The read-out text of a length: its shortest decimal text cut (never
// rounded) two digits after the point; a whole value without a point.
QString PositionText(long double value);

// Whether a property copy from an object of kind `from` means the same
// properties to an object of kind `to`: the copy bits of text objects,
// barcodes and the other objects name different properties.
bool SameFormatFamily(TObjectType from, TObjectType to);

// The Tag a command's sender carries: an action's data, another control's
// "Tag" property; 0 without a sender.
int SenderTag(QObject *sender);
