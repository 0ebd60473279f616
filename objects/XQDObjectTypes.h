#pragma once
// The kinds of design object. The ordinal is the object-record tag of design
// files: never reorder.
#include <cstdint>

enum TObjectType : uint8_t {
    otLabel,
    otMemo,
    otLine,
    otArrow,
    otRect,
    otEllipse,
    otData,
    otBarcode,
    otZipBarcode,
    otImage,
    otWordArt,
    otFxLabel,
    otClipArt,
    otRoundRect,
    otGradRect,
    otTable,
    ot2DBarcode,
    otCalClipArt,
    otCDDisc,
    otDF,
    otAutoCD,
    otCustomWord,
    otRichLabel,
    otVLabel,
    otClipArtN,
    otSheet,     // mouse events that come from the label outline
    otDesigner,  // mouse events of the surface itself
    otGroupInfo, // tag of a group block in design files
    otNone,      // a bare object, and "no drawing tool"
};

constexpr int kObjectTypeCount = otNone + 1;
