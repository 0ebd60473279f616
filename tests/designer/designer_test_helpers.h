#pragma once
// A page with a sheet product shown, ready for objects.
#include "XQDesigner.h"
#include "XQDShapes.h"

#include <QVector>

// An A4 sheet of 3 x 7 labels of 63.5 x 38.1 mm with 2 mm corners.
TXQSheetInfo A4Labels3x7();

// The sheet made a mixed one of two labels: a rounded rectangle of 80 x 50 mm
// at (10, 20) and a circle of 60 mm at (100, 150).
void MakeTwoMixedLabels(TXQSheetInfo &info);

// Shows the label of the sheet on the page, centred.
void ShowLabel(TXQDesigner &page, const TXQSheetInfo &info);

// A rectangle placed on the page at a pixel rectangle, solid unless told.
TXQRect *PlaceRect(TXQDesigner &page, TRect r, bool solid = true);

// Counts what the page asks of its undo and clipboard services.
class CountingEditService : public TXQDesignerEditService {
public:
    int creates = 0, positions = 0, deletes = 0, undos = 0, copies = 0, cuts = 0, pastes = 0;
    void AddUndoCreate(TObjectKey) override { ++creates; }
    void AddUndoPosition(const QVector<TObjectKey> &) override { ++positions; }
    void AddUndoDelete(const QVector<TObjectKey> &) override { ++deletes; }
    void AddUndoProperty(const QVector<TObjectKey> &, int) override {}
    void ClearUndo() override {}
    void Undo() override { ++undos; }
    void CopyToClipboard() override { ++copies; }
    void CutToClipboard() override { ++cuts; }
    void PasteFromClipboard(bool) override { ++pastes; }
};

// The object list the page writes: all its objects, or the selected ones.
QByteArray ListBytes(TXQDesigner &page, bool selectedOnly = false);

// Left, top, width, height of an object's bounds.
TRect Bounds(const TXQGraphic *o);
