// The main window's rich-text hooks: the insert-symbol command opens the
// special-character picker on the single selected object, and a new rich
// label whose editor left it without text is removed again.
#include "MainCommands.h"
#include "UJSpecialCharacter.h"
#include "XQDCustomLabel.h"
#include "XQDesigner.h"
#include "frm_Main.h"

void Tfrm_Main::BindRichTextCommands()
{
    m_commands->Bind("EditInsertSymbolCmd", [this](QObject *) { EditInsertSymbolCmdExecute(); });
}

void Tfrm_Main::EditInsertSymbolCmdExecute()
{
    TXQDesigner *d = CurrentDesigner();
    if (!d)
        return;
    TfrmJSpecialCharacter frmJSpecialCharacter(this);
    const QVector<TXQSelEntry> &selected = d->SelectedObjects();
    TXQGraphic *target = selected.size() == 1 ? selected.first().obj : nullptr;
    // An in-place edit ends first, so the symbols go to the text it wrote.
    if (!selected.isEmpty() && selected.first().obj) {
        TXQGraphic *first = selected.first().obj;
        first->ShowPropertyEditor(4);
        d->UpdateSelectedObject(first);
    }
    d->setFocus(Qt::OtherFocusReason);
    d->UnselectAll();
    if (target)
        d->AddSelectedObject(target);
    frmJSpecialCharacter.ShowSpeicalFontInput(d, target);
    if (target) {
        d->UpdateSelectedObject(target);
        d->CurrentLabelToLabelImage();
    }
}

bool Tfrm_Main::RemoveEmptyRichLabel(TXQDesigner *d, TXQGraphic *obj)
{
    const auto *label = dynamic_cast<const TXQCustomLabel *>(obj);
    if (!label || !label->Caption().isEmpty())
        return false;
    // Removed as the selection, the new label alone.
    d->UnselectAll();
    d->AddSelectedObject(obj);
    d->RemoveSelectedObject();
    return true;
}
