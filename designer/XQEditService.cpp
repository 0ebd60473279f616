/*
 * Records reversible steps for edits on a label page and keeps an internal clipboard of serialized
 * objects. Before an edit, an AddUndo method saves the old state of the objects in a step, and
 * Push appends it, trims the oldest steps and notifies the listener. Undo applies the newest step
 * to the page, then drops it; there is no redo list. Steps refer to objects by content key, so an
 * object that comes back under a new key has to be repointed in the older steps. Undo of a
 * deletion and the clipboard share the page's own object stream format.
 */
#include "XQEditService.h"

#include "DgnPrimitives.h"
#include "XQBarcode.h"
#include "XQDCustomLabel.h"
#include "XQDLine.h"
#include "XQDObject.h"
#include "XQDesigner.h"

#include <QBuffer>
#include <QSet>
#include <QHash>
#include <algorithm>

namespace {

// Adapts the page's writers, which need an open device, to a byte array. The writer runs before
// this returns, so a lambda passed in may capture locals.
QByteArray WrittenBy(const std::function<void(QIODevice &)> &write)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    write(buf);
    return bytes;
}

} // namespace

TXQEditService::TXQEditService(TXQDesigner &page) : FPage(page) {}

// ---------------------------------------------------------------- undo

int TXQEditService::MaxUndoLevel() const
{
    // The limit lives in the page's print settings and no copy is kept here, so a value changed
    // there takes effect at the next Push.
    return FPage.PrintSettings().MaxUndoLevel;
}

void TXQEditService::SetMaxUndoLevel(int v)
{
    FPage.PrintSettings().MaxUndoLevel = v;
    CheckMaxUndoLevel();
}

void TXQEditService::CheckMaxUndoLevel()
{
    // A negative limit counts as 0, which would otherwise become a huge unsigned number. Steps go
    // from the front, the oldest first: with 12 steps and a limit of 10, the first 2 are erased.
    // With a limit of 0 even a step just pushed is dropped.
    const std::size_t keep = static_cast<std::size_t>(std::max(0, FPage.PrintSettings().MaxUndoLevel));
    if (fUndoList.size() > keep)
        fUndoList.erase(fUndoList.begin(), fUndoList.begin() + static_cast<std::ptrdiff_t>(fUndoList.size() - keep));
}

void TXQEditService::Changed()
{
    if (AfterUndoInfoChange)
        AfterUndoInfoChange(fUndoList, static_cast<int>(fUndoList.size()));
}

void TXQEditService::ClearUndo()
{
    fUndoList.clear();
    Changed();
}

std::unique_ptr<TUndoList> TXQEditService::CreateUndoList(TUndoOperation Operation)
{
    return std::make_unique<TUndoList>(Operation);
}

std::unique_ptr<TUndoInfo> TXQEditService::CreateUndoInfo()
{
    return std::make_unique<TUndoInfo>();
}

void TXQEditService::AddUndoInfo(TUndoList &uList, std::unique_ptr<TUndoInfo> uInfo)
{
    uList.UndoInfoList.push_back(std::move(uInfo));
}

void TXQEditService::Push(std::unique_ptr<TUndoList> step)
{
    fUndoList.push_back(std::move(step));
    // Trimmed before the notification, so the listener gets the list and count that really remain.
    CheckMaxUndoLevel();
    Changed();
}

QVector<TObjectKey> TXQEditService::OrDefaultSelection(const QVector<TObjectKey> &objects) const
{
    // An empty list means the page's selection, so callers can record a step without collecting
    // keys themselves.
    if (!objects.isEmpty())
        return objects;
    return FPage.Content().KeysOf(FPage.GetAllSelectedObject());
}

void TXQEditService::AddUndoCreate(TObjectKey obj)
{
    auto step = CreateUndoList(uoCreate);
    auto info = CreateUndoInfo();
    // The key alone is enough: undoing a creation frees the object and needs none of its state.
    info->DgnObject = obj;
    AddUndoInfo(*step, std::move(info));
    Push(std::move(step));
}

void TXQEditService::AddUndoDelete(const QVector<TObjectKey> &objects)
{
    auto step = CreateUndoList(uoDelete);
    auto info = CreateUndoInfo();
    // The copies are written from the page's selection even when keys are passed in, so the passed
    // keys must be those of the selected objects for the pairing below to hold.
    info->ObjectStream = WrittenBy([this](QIODevice &out) { FPage.SaveSelectedObjectToStream(out); });
    // The list holds the objects in stacking order and recreates them so;
    // keep the keys in the same order to pair each with its copy.
    const TXQDesignContent &content = FPage.Content();
    QVector<TObjectKey> keys = OrDefaultSelection(objects);
    std::stable_sort(keys.begin(), keys.end(), [&content](TObjectKey a, TObjectKey b) {
        return content.IndexOf(content.Find(a)) < content.IndexOf(content.Find(b));
    });
    info->ObjectList = keys;
    // Positions are taken while the objects are still in the content. The sort makes them
    // ascending, which UndoDelete relies on when it inserts the objects one by one.
    for (TObjectKey k : keys)
        info->ObjectIndexes.append(content.IndexOf(content.Find(k)));
    AddUndoInfo(*step, std::move(info));
    Push(std::move(step));
}

void TXQEditService::AddUndoPosition(const QVector<TObjectKey> &objects)
{
    auto step = CreateUndoList(uoPosition);
    for (TObjectKey key : OrDefaultSelection(objects)) {
        const TXQGraphic *obj = FPage.Content().Find(key);
        if (!obj)
            continue;
        auto info = CreateUndoInfo();
        info->DgnObject = key;
        // Taken against the current outline origin; Undo passes the origin as it stands at that
        // time.
        info->Place = PlaceOf(*obj, FPage.OutlineOrigin());
        // Only a line gets a direction; for other objects the field stays unset, and Undo tests
        // for that.
        if (auto *line = dynamic_cast<const TXQLine *>(obj))
            info->LineDirection = line->LineDirection();
        AddUndoInfo(*step, std::move(info));
    }
    Push(std::move(step));
}

void TXQEditService::AddUndoProperty(const QVector<TObjectKey> &objects, int Tag)
{
    auto step = CreateUndoList(uoProperty);
    for (TObjectKey key : OrDefaultSelection(objects)) {
        TXQGraphic *obj = FPage.Content().Find(key);
        if (!obj)
            continue;
        auto *text = dynamic_cast<TXQCustomLabel *>(obj);
        auto *barcode = dynamic_cast<TXQBarcode *>(obj);
        // Font, alignment, layout and font colour belong to text objects
        // only, and the font to a barcode's readable line; other objects get
        // no info for them.
        if (Tag >= 10 && Tag <= 40 && !text && !(Tag == 10 && barcode))
            continue;
        auto info = CreateUndoInfo();
        info->DgnObject = key;
        info->Tag = Tag;
        switch (Tag) {
        case 10:
            if (barcode) {
                info->BarcodeFont = barcode->bcFont;
                break;
            }
            info->Font = text->Font();
            info->XQFontStyle = text->XQFontStyle();
            break;
        case 20:
            info->Alignment = text->Alignment();
            break;
        case 30:
            info->Layout = text->Layout();
            break;
        case 40:
            info->FontColor = text->FontColor();
            break;
        case 50:
            // A text object keeps its colour and transparency in its own properties; any other
            // object falls through and saves brush and pen as for tag 60. RestoreProperty makes
            // the same split, so the two must change together.
            if (text) {
                info->Transparent = text->Transparent();
                info->BrushColor = text->Color();
                break;
            }
            [[fallthrough]];
        case 60:
            info->BrushColor = obj->Brush().Color();
            info->BrushStyle = obj->Brush().Style();
            info->PenColor = obj->Pen().Color();
            break;
        default:
            break;
        }
        AddUndoInfo(*step, std::move(info));
    }
    Push(std::move(step));
}

// Lets older steps find an object again after it was recreated. If an object with key 5 was
// created, moved and deleted, and comes back as key 9, its create and move steps are changed from
// 5 to 9; otherwise Find would miss it and undoing them would do nothing.
void TXQEditService::Repoint(TObjectKey from, TObjectKey to)
{
    for (auto &step : fUndoList)
        for (auto &info : step->UndoInfoList)
            if (info->DgnObject == from)
                info->DgnObject = to;
}

// Recreates the deleted objects from their stream, puts them back at their old stacking positions
// and repoints older steps to them. Returns false, with the step still usable, when the stream
// cannot be loaded.
bool TXQEditService::UndoDelete(const TUndoInfo &info)
{
    TXQDesignContent &content = FPage.Content();
    // Looked up once for every object of the page: a set, so that a full
    // page restores in a moment, not in a square of its objects.
    QSet<TObjectKey> before;
    before.reserve(content.Count());
    for (int i = 0; i < content.Count(); ++i)
        before.insert(content.KeyAt(i));
    QByteArray bytes = info.ObjectStream;
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    // A damaged list places nothing, so the page stays as it was.
    struct KeepGroupIDs {
        // Switches the content's flag on for the load alone, and off again on the early return
        // too. It ends with false rather than the former value, so it must not be nested.
        TXQDesignContent &c;
        explicit KeepGroupIDs(TXQDesignContent &content) : c(content) { c.SetKeepFreeGroupIDs(true); }
        ~KeepGroupIDs() { c.SetKeepFreeGroupIDs(false); }
    };
    {
        const KeepGroupIDs keep(content);
        if (!FPage.LoadObject(buf, true, true))
            return false;
    }
    // New objects are recognised as the keys that were not there before the load, collected in
    // stacking order to match ObjectList.
    QVector<TObjectKey> copies;
    for (int i = 0; i < content.Count(); ++i) {
        const TObjectKey k = content.KeyAt(i);
        if (!before.contains(k))
            copies.append(k);
    }
    const int n = std::min(static_cast<int>(copies.size()), static_cast<int>(info.ObjectList.size()));
    // With more copies than recorded keys, the copies stay where the load put them and only the
    // first n are repointed.
    if (n == copies.size() && info.ObjectIndexes.size() == info.ObjectList.size()) {
        // Back to where they stood; a new place gives a new key.
        std::vector<std::unique_ptr<TXQGraphic>> taken;
        // All copies are taken out before any is inserted, so the recorded indexes count from the
        // page as the deletion left it. From A B C D E with B and D deleted, A C E remains: B goes
        // in at 1, giving A B C E, then D at 3, giving A B C D E. Descending order would misplace
        // them.
        for (TObjectKey k : copies)
            taken.push_back(content.Take(content.Find(k)));
        for (int i = 0; i < n; ++i)
            copies[i] = content.KeyOf(content.Insert(info.ObjectIndexes[i], std::move(taken[i])));
    }
    // Must follow the insertion, since the keys given by the load are replaced there.
    for (int i = 0; i < n; ++i)
        Repoint(info.ObjectList[i], copies[i]);
    return true;
}

// Writes back just the values AddUndoProperty saved for this tag; an unknown tag changes nothing.
void TXQEditService::RestoreProperty(TXQGraphic &obj, const TUndoInfo &info)
{
    auto *text = dynamic_cast<TXQCustomLabel *>(&obj);
    auto brushAndPen = [&] {
        TBrush b = obj.Brush();
        b.SetColor(info.BrushColor);
        b.SetStyle(info.BrushStyle);
        obj.SetBrush(b);
        TPen p = obj.Pen();
        p.SetColor(info.PenColor);
        obj.SetPen(p);
    };
    switch (info.Tag) {
    case 10:
        if (auto *barcode = dynamic_cast<TXQBarcode *>(&obj); barcode && info.BarcodeFont) {
            // The font is assigned straight to the field, so the barcode has to be updated
            // explicitly.
            barcode->bcFont = *info.BarcodeFont;
            barcode->UpdateBarcode();
        }
        if (text && info.Font)
            text->SetFont(*info.Font);
        if (text && info.XQFontStyle)
            text->SetXQFontStyle(*info.XQFontStyle);
        break;
    case 20:
        if (text)
            text->SetAlignment(info.Alignment);
        break;
    case 30:
        if (text)
            text->SetLayout(info.Layout);
        break;
    case 40:
        if (text)
            text->SetFontColor(info.FontColor);
        break;
    case 50:
        if (text) {
            text->SetColor(info.BrushColor);
            text->SetTransparent(info.Transparent);
        } else {
            brushAndPen();
        }
        break;
    case 60:
        brushAndPen();
        break;
    default:
        break;
    }
}

// Reverts the newest step. Objects that no longer exist are passed over, and the step is still
// used up.
void TXQEditService::Undo()
{
    if (fUndoList.empty())
        return;
    TUndoList &step = *fUndoList.back();
    TXQDesignContent &content = FPage.Content();
    switch (step.Operation) {
    case uoCreate:
        if (!step.UndoInfoList.empty()) {
            // The selection is dropped first so that it does not keep hold of the object about to
            // be freed.
            FPage.UnselectAll();
            if (TXQGraphic *obj = content.Find(step.UndoInfoList.front()->DgnObject))
                FPage.FreeObject(obj);
        }
        break;
    case uoDelete:
        // A step whose list cannot be read stays, and the page is untouched.
        if (!step.UndoInfoList.empty() && !UndoDelete(*step.UndoInfoList.front()))
            return;
        break;
    case uoPosition:
        // Walked backwards, so if an object was recorded twice in one step, its first saved place
        // is applied last and wins.
        for (auto it = step.UndoInfoList.rbegin(); it != step.UndoInfoList.rend(); ++it) {
            const TUndoInfo &info = **it;
            if (TXQGraphic *obj = content.Find(info.DgnObject)) {
                PutAtPlace(*obj, info.Place, FPage.OutlineOrigin());
                if (auto *line = dynamic_cast<TXQLine *>(obj); line && info.LineDirection)
                    line->SetLineDirection(*info.LineDirection);
                FPage.UpdateSelectedObject(obj);
            }
        }
        break;
    case uoProperty:
        for (auto it = step.UndoInfoList.rbegin(); it != step.UndoInfoList.rend(); ++it) {
            const TUndoInfo &info = **it;
            TXQGraphic *obj = content.Find(info.DgnObject);
            if (!obj)
                continue;
            RestoreProperty(*obj, info);
            FPage.UpdateSelectedObject(obj);
        }
        break;
    }
    // The step reference is dead from here on. Dropping it before Changed gives the listener the
    // reduced count.
    fUndoList.pop_back();
    FPage.SetModified(true);
    FPage.CurrentLabelToLabelImage();
    FPage.viewport()->update();
    Changed();
}

// ---------------------------------------------------------------- clipboard

QByteArray &TXQEditService::Stream()
{
    // Created on first use. Callers assign to the array itself and not to the pointer, so whoever
    // shares the pointer sees the new content.
    if (!Fms)
        Fms = std::make_shared<QByteArray>();
    return *Fms;
}

void TXQEditService::CopyToClipboard()
{
    // With nothing selected or a property being edited, the earlier clipboard content is kept.
    if (FPage.SelectedObjects().isEmpty() || FPage.PropertyEditing())
        return;
    Stream() = WrittenBy([this](QIODevice &out) { FPage.SaveSelectedObjectToStream(out); });
    isPaste = true;
}

void TXQEditService::CopyToClipboardAll()
{
    Stream() = WrittenBy([this](QIODevice &out) { FPage.SaveAllObjectToStream(out); });
    FPage.DoChangeClipboard();
    isPaste = true;
}

void TXQEditService::CutToClipboard()
{
    // The same test as in CopyToClipboard is needed here: without it, that call would return
    // having copied nothing, and the removal below would still run.
    if (FPage.SelectedObjects().isEmpty() || FPage.PropertyEditing())
        return;
    CopyToClipboard();
    FPage.DoChangeClipboard();
    FPage.RemoveSelectedObject();
}

void TXQEditService::PasteFromClipboard(bool isSelect)
{
    if (!Fms || Fms->isEmpty())
        return;
    // Reads from a copy of the bytes, so the clipboard keeps its content and can be pasted again,
    // although isPaste is cleared after a successful paste.
    QByteArray bytes = *Fms;
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    // A damaged stream places nothing and leaves the page as it was.
    if (!FPage.LoadObject(buf, isSelect))
        return;
    FPage.CurrentLabelToLabelImage();
    isPaste = false;
}

// Writes the current selection, not the clipboard's bytes. FLastError is emptied first so that no
// message from an earlier call remains.
bool TXQEditService::SaveToClipFile(const QString &fn)
{
    FLastError.clear();
    return SaveWholeFile(fn, [this](QIODevice &out) { FPage.SaveSelectedObjectToStream(out); }, FLastError);
}
