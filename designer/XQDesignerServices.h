#pragma once
// Undo steps and the internal clipboard of a page come with the design-file
// streams that give them their content. The page reaches them only through
// this interface, so they plug in without touching the page's code.
#include <QVector>

class TXQGraphic;

class TXQDesignerEditService {
public:
    virtual ~TXQDesignerEditService() = default;
    virtual void AddUndoCreate(TXQGraphic *obj) = 0;
    virtual void AddUndoPosition(const QVector<TXQGraphic *> &objects) = 0;
    virtual void AddUndoDelete(const QVector<TXQGraphic *> &objects) = 0;
    virtual void Undo() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void CutToClipboard() = 0;
    virtual void PasteFromClipboard(bool atPointer) = 0;
};
