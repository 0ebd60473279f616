#pragma once
// Undo steps and the internal clipboard of a page come with the design-file
// streams that give them their content. The page reaches them only through
// this interface, so they plug in without touching the page's code. Objects
// are named by their keys in the page's content: a step outlives the objects
// it names, and finds them again (or finds them gone) through the content.
#include "XQDesignContent.h"

#include <QVector>

class TXQDesignerEditService {
public:
    virtual ~TXQDesignerEditService() = default;
    virtual void AddUndoCreate(TObjectKey obj) = 0;
    virtual void AddUndoPosition(const QVector<TObjectKey> &objects) = 0;
    // Called while the objects are still on the page, before they are freed.
    virtual void AddUndoDelete(const QVector<TObjectKey> &objects) = 0;
    // Before properties of the objects change; Tag says which (see the edit service).
    virtual void AddUndoProperty(const QVector<TObjectKey> &objects, int Tag) = 0;
    virtual void ClearUndo() = 0;
    virtual void Undo() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void CutToClipboard() = 0;
    virtual void PasteFromClipboard(bool isSelect) = 0;
};
