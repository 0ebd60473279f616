// The edit commands of the main window: undo, cut, copy, paste, delete and
// select all on the current page, through the page's undo list and the
// document's one clipboard stream.
#include "MainCommands.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "frm_Main.h"

namespace {

// While a text is edited in place the keys belong to the editor.
bool Editing(const TXQDesigner *d)
{
    return !d || d->PropertyEditing();
}

} // namespace

void Tfrm_Main::BindEditCommands()
{
    TCommandList &c = *m_commands;
    c.Bind("EditCancelCmd", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner(); !Editing(d))
            d->Undo();
    });
    c.Bind("EditCutCmd", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner())
            d->CutToClipboard();
    });
    c.Bind("EditCopyCmd", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner())
            d->CopyToClipboard();
    });
    c.Bind("EditPasteCmd", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner(); !Editing(d))
            d->PasteFromClipboard(true);
    });
    c.Bind("EditDeleteCmd", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner(); !Editing(d))
            d->RemoveSelectedObject();
    });
    c.Bind("EditSelectAllCmd", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner(); !Editing(d))
            d->SelectAll();
    });
    // Nothing to undo and nothing copied yet.
    c.SetEnabled("EditCancelCmd", false);
    c.SetEnabled("EditPasteCmd", false);
}

void Tfrm_Main::AttachEditEvents(TXQDesigner *d)
{
    // Every page of the document pastes what any page copied.
    d->Edits().SetXQMS(m_clipboard);
    d->Edits().SetMaxUndoLevel(mnMaxUndoLevel);
    d->Edits().AfterUndoInfoChange = [this, d](const TUndoSteps &, int count) {
        if (d == CurrentDesigner())
            m_commands->SetEnabled("EditCancelCmd", count > 0);
    };
    d->ChangeClipboard = [this](TXQDesigner *) { m_commands->SetEnabled("EditPasteCmd", true); };
}
