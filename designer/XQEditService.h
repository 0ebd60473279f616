#pragma once
// The page's undo steps and its side of the internal clipboard. Steps keep
// object keys, never addresses: a step whose object has since been freed
// finds nothing and restores nothing for it. There is no redo.
#include "EanKod.h"
#include "GdiCanvas.h"
#include "GdiTypes.h"
#include "XQDesignContent.h"
#include "XQDesignerServices.h"
#include "XQPTypes.h"
#include "XQPageGeometry.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TXQDesigner;
class TXQGraphic;
enum TXQFontStyle : uint8_t;

enum TUndoOperation { uoCreate, uoDelete, uoPosition, uoProperty };

// The saved state of one object in a step.
struct TUndoInfo {
    // uoDelete: the deleted selection as an object list.
    QByteArray ObjectStream;
    // uoDelete: the deleted objects, in the page's stacking order at the time,
    // which is the order the list holds and recreates them in.
    QVector<TObjectKey> ObjectList;
    // uoDelete: where each of them stood in the stacking order, ascending, so
    // the copies go back to the same places.
    QVector<int> ObjectIndexes;
    TObjectKey DgnObject = kNoObjectKey;
    // Tag 10: a copy of a text object's font, and its outline or shade,
    // which the font commands set with it.
    std::optional<TFont> Font;
    std::optional<TXQFontStyle> XQFontStyle;
    // Tag 10 on a barcode: the font of its readable line, which the same
    // commands set.
    std::optional<TEanFont> BarcodeFont;
    TColor FontColor = 0;
    bool Transparent = false;
    TColor BrushColor = 0;
    // Giving a clear brush a colour makes it solid, so the style goes back too.
    TBrushStyle BrushStyle = bsSolid;
    TColor PenColor = 0;
    TTextLayout Layout = tlTop;
    TAlignment Alignment = taLeftJustify;
    // uoPosition: the object's place with the outline's origin then; a step
    // undone after the outline moved (another product, a zoom, a page laid
    // out at its size) gives back the place on the label, in the same bytes.
    TObjectPlace Place;
    // A line's starting corner: dragging a handle across the other end
    // turns the line round without changing its box.
    std::optional<TLineDirection> LineDirection;
    int Tag = 0;
};

// One undo step, owning its infos.
struct TUndoList {
    explicit TUndoList(TUndoOperation op) : Operation(op) {}
    std::vector<std::unique_ptr<TUndoInfo>> UndoInfoList;
    TUndoOperation Operation;
};

using TUndoSteps = std::vector<std::unique_ptr<TUndoList>>;

class TXQEditService : public TXQDesignerEditService {
public:
    explicit TXQEditService(TXQDesigner &page);

    // ---- undo
    // Called after every push, undo and clear with the steps and their count.
    std::function<void(const TUndoSteps &, int)> AfterUndoInfoChange;
    const TUndoSteps &UndoList() const { return fUndoList; }
    int MaxUndoLevel() const;
    // Trims at once; 0 keeps no step.
    void SetMaxUndoLevel(int v);
    void CheckMaxUndoLevel();
    void ClearUndo() override;
    static std::unique_ptr<TUndoList> CreateUndoList(TUndoOperation Operation);
    static std::unique_ptr<TUndoInfo> CreateUndoInfo();
    static void AddUndoInfo(TUndoList &uList, std::unique_ptr<TUndoInfo> uInfo);
    void AddUndoCreate(TObjectKey obj) override;
    void AddUndoDelete(const QVector<TObjectKey> &objects) override;
    // Every selected object when objects is empty.
    void AddUndoPosition(const QVector<TObjectKey> &objects) override;
    void AddUndoProperty(const QVector<TObjectKey> &objects, int Tag) override;
    void Undo() override;

    // ---- internal clipboard
    // One stream shared by every page of a document; a page without one
    // makes its own on the first copy.
    std::shared_ptr<QByteArray> XQMS() const { return Fms; }
    void SetXQMS(std::shared_ptr<QByteArray> ms) { Fms = std::move(ms); }
    bool isPaste = false;
    void CopyToClipboard() override;
    void CopyToClipboardAll();
    void CutToClipboard() override;
    void PasteFromClipboard(bool isSelect) override;
    // Writes the selection as a clip file; False (and no new file, an old
    // one unchanged) when it cannot be made whole.
    bool SaveToClipFile(const QString &fn);
    QString LastError() const { return FLastError; }

private:
    void Push(std::unique_ptr<TUndoList> step);
    void Changed();
    QVector<TObjectKey> OrDefaultSelection(const QVector<TObjectKey> &objects) const;
    bool UndoDelete(const TUndoInfo &info);
    static void RestoreProperty(TXQGraphic &obj, const TUndoInfo &info);
    void Repoint(TObjectKey from, TObjectKey to);
    QByteArray &Stream();

    TXQDesigner &FPage;
    TUndoSteps fUndoList;
    std::shared_ptr<QByteArray> Fms;
    QString FLastError;
};
