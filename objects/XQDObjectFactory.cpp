/*
 * Turns an object kind into a ready object, and answers a kind's display name, its default size
 * and whether it can be made. Names and sizes come from one table indexed by the kind's ordinal.
 * Creation runs through a switch over the kinds whose classes are included here, and falls back to
 * a second table of creators that other libraries fill by registering. Registration therefore has
 * to come before the first request for such a kind. Kinds beyond the last ordinal are turned away
 * before either table is indexed.
 */
#include "XQDObjectFactory.h"

#include "XQDGradRect.h"
#include "XQDClipArtN.h"
#include "XQDImage.h"
#include "XQDAutoCD.h"
#include "XQDData.h"
#include "XQDFxLabel.h"
#include "XQDLabel.h"
#include "XQDLine.h"
#include "XQDRichLabel.h"
#include "XQDShapes.h"
#include "XQDTable.h"
#include "XQDWordArt.h"
#include "XQLanguageResource.h"

namespace {

// One row per kind, found by position alone, so a new kind needs its row at the same place as its
// enumerator. A row gives its name either as a text number or, with textId 0, as the literal; a
// row with a text number may leave the literal null because it is then never read.
struct KindRow {
    int textId;             // display name from the text table, 0 = literal below
    const char16_t *literal;
    long double width;      // default size, mm
    long double height;
};

// In TObjectType order.
const KindRow kKinds[kObjectTypeCount] = {
    {13, nullptr, 40, 8},       // otLabel
    {17, nullptr, 30, 20},      // otMemo
    {0, u"선", 20, 0},          // otLine
    {0, u"선", 20, 0},          // otArrow
    {20, nullptr, 20, 20},      // otRect
    {26, nullptr, 20, 20},      // otEllipse
    {30, nullptr, 30, 4.5L},    // otData
    {28, nullptr, 30, 20},      // otBarcode
    {29, nullptr, 69.22L, 4.2L}, // otZipBarcode
    {11, nullptr, 50, 50},      // otImage
    {18, nullptr, 50, 40},      // otWordArt
    {16, nullptr, 50, 3.5L},    // otFxLabel
    {9, nullptr, 30, 20},       // otClipArt
    {20, nullptr, 20, 20},      // otRoundRect
    {23, nullptr, 50, 30},      // otGradRect
    {27, nullptr, 80, 40},      // otTable
    {166, nullptr, 30, 30},     // ot2DBarcode
    {10, nullptr, 30, 20},      // otCalClipArt
    {22, nullptr, 20, 20},      // otCDDisc
    {31, nullptr, 50, 70},      // otDF
    {32, nullptr, 50, 70},      // otAutoCD
    {19, nullptr, 50, 40},      // otCustomWord
    {0, u"", 40, 8},            // otRichLabel
    {13, nullptr, 8, 40},       // otVLabel
    {9, nullptr, 50, 40},       // otClipArtN
    {0, u"", 0, 0},             // otSheet
    {0, u"", 0, 0},             // otDesigner
    {0, u"", 0, 0},             // otGroupInfo
    {0, u"", 0, 0},             // otNone
};

// Creators registered by later libraries, by kind.
TDesignObjectCreator *RegisteredCreators()
{
    // Static storage starts out as null pointers, so a null entry means that nothing is registered
    // for that kind.
    static TDesignObjectCreator creators[kObjectTypeCount] = {};
    return creators;
}

// The range check matters because the enum is stored in a byte: a value converted from a number
// can lie past otNone and would index beyond the table.
TDesignObjectCreator RegisteredCreator(TObjectType kind)
{
    return kind < kObjectTypeCount ? RegisteredCreators()[kind] : nullptr;
}

} // namespace

// A later registration for the same kind replaces the earlier one, and an out-of-range kind is
// ignored without notice. For a kind that CreateDesignObject handles in its own case, the
// registered creator is never called.
void RegisterDesignObjectKind(TObjectType kind, TDesignObjectCreator create)
{
    if (kind < kObjectTypeCount)
        RegisteredCreators()[kind] = create;
}

QString ObjectKindName(TObjectType kind)
{
    if (kind >= kObjectTypeCount)
        return {};
    const KindRow &row = kKinds[kind];
    // otLabel has text number 13 and is looked up in the language table; otLine has 0, so its
    // literal is used.
    return row.textId ? GetLangText(row.textId) : QString::fromUtf16(row.literal);
}

// The cases listed here must stay in step with those in CreateDesignObject: a kind added to only
// one of them would be reported as available and come back null, or the reverse.
bool ObjectKindBuilt(TObjectType kind)
{
    switch (kind) {
    case otLine:
    case otArrow:
    case otRect:
    case otRoundRect:
    case otEllipse:
    case otGradRect:
    case otTable:
    case otCDDisc:
    case otImage:
    case otClipArt:
    case otCalClipArt:
    case otClipArtN:
    case otLabel:
    case otVLabel:
    case otMemo:
    case otFxLabel:
    case otData:
    case otWordArt:
    case otCustomWord:
    case otRichLabel:
    case otDF:
    case otAutoCD:
        return true;
    default:
        // Text, picture and barcode kinds get their classes with their own
        // subsystems, which register them; until then they cannot be made.
        return RegisteredCreator(kind) != nullptr;
    }
}

// Both outputs are written on every path. A zero is not always a failure: otLine gives 20 by 0, a
// horizontal line, while the non-object kinds give 0 by 0.
void ObjectDefaultSize(TObjectType kind, long double &width, long double &height)
{
    if (kind >= kObjectTypeCount) {
        width = height = 0;
        return;
    }
    width = kKinds[kind].width;
    height = kKinds[kind].height;
}

// The default size is not applied here; a caller that wants it asks ObjectDefaultSize.
std::unique_ptr<TXQGraphic> CreateDesignObject(TObjectType kind, TXQDesignSurface *surface)
{
    std::unique_ptr<TXQGraphic> obj;
    switch (kind) {
    case otLine:
        obj = std::make_unique<TXQLine>(surface);
        break;
    case otArrow: {
        // An arrow is a line with a solid head at its end.
        auto line = std::make_unique<TXQLine>(surface);
        line->SetEndArrowStyle(asSolidArrow);
        obj = std::move(line);
        break;
    }
    case otRect:
        obj = std::make_unique<TXQRect>(surface);
        break;
    case otGradRect:
        obj = std::make_unique<TXQGradRect>(surface);
        break;
    case otTable:
        obj = std::make_unique<TXQTable>(surface);
        break;
    case otRoundRect: {
        auto rect = std::make_unique<TXQRect>(surface);
        rect->SetRoundWidth(2.0L);
        rect->SetRoundHeight(2.0L);
        obj = std::move(rect);
        break;
    }
    case otEllipse:
        obj = std::make_unique<TXQEllipse>(surface);
        break;
    case otCDDisc:
        obj = std::make_unique<TXQCDDisc>(surface);
        break;
    case otImage:
    case otClipArt:
    case otCalClipArt: {
        // One picture object for the three; the kind stays otImage and the
        // flags tell the clip-art kinds apart.
        auto image = std::make_unique<TXQImage>(surface);
        image->isClipArt = kind == otClipArt;
        image->isCClipArt = kind == otCalClipArt;
        // A plain image keeps the name its constructor left; the clip-art kinds take theirs from
        // the table, since they share the image's class.
        if (kind != otImage)
            image->SetObjectName(ObjectKindName(kind));
        obj = std::move(image);
        break;
    }
    case otClipArtN:
        obj = std::make_unique<TXQClipArtN>(surface);
        break;
    case otLabel:
        obj = std::make_unique<TXQLabel>(surface);
        break;
    case otVLabel:
        obj = std::make_unique<TXQVLabel>(surface);
        break;
    case otMemo:
        obj = std::make_unique<TXQMemo>(surface);
        break;
    case otFxLabel:
        obj = std::make_unique<TXQFxLabel>(surface);
        break;
    case otData:
        obj = std::make_unique<TXQData>(surface);
        break;
    case otWordArt:
        obj = std::make_unique<TXQWordArt>(surface);
        break;
    case otCustomWord:
        obj = std::make_unique<TXQCustomWord>(surface);
        break;
    case otRichLabel:
        obj = std::make_unique<TXQRichLabel>(surface);
        break;
    case otDF:
        obj = std::make_unique<TXQDF>(surface);
        break;
    case otAutoCD:
        obj = std::make_unique<TXQAutoCD>(surface);
        break;
    default:
        if (TDesignObjectCreator create = RegisteredCreator(kind))
            obj = create(surface);
        // A kind without a creator and a creator that returns null both end here, before obj is
        // dereferenced below.
        if (!obj)
            return nullptr;
        break;
    }
    // Done once for built-in and registered kinds alike, so a registered creator need not set the
    // designer itself. The object holds a plain pointer and does not own the surface.
    obj->SetDesigner(surface);
    return obj;
}
