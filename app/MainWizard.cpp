#include "MainWizard.h"

#include "ModalRunner.h"
#include "MainSheetCommands.h"
#include "PrintItemDialog.h"
#include "DataWizard.h"
#include "UDataManager.h"
#include "WizardData.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "MainDataLink.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

QWidget *TMainPlacementLink::Window() { return &m; }
const TMainDataBinding &TMainPlacementLink::DataBinding() const { return m.DataBinding(); }
void TMainPlacementLink::SetDataFormExitState(int State) { m.SetDataFormExitState(State); }
QString TMainPlacementLink::XQBaseDir() const { return m.XQBaseDir(); }
QString TMainPlacementLink::XQ7Dir() const { return m.XQ7Dir(); }
QString TMainPlacementLink::XQDataDir() const { return m.XQDataDir(); }
void TMainPlacementLink::OpenActiveMember(int Mode, int GroupID, const QString &ixField)
{
    m.OpenActiveMember(Mode, GroupID, ixField);
}
void TMainPlacementLink::BindPage(int slot) { m.DataManagerLink().BindPage(slot); }
bool TMainPlacementLink::LeaveDocument(const QString &question) { return m.AskSaveBeforeLeaving(&m, question); }
void TMainPlacementLink::SetDataBtnEnabled() { m.SetDataBtnEnabled(); }

void TMainPlacementLink::DisableDataFileButtons()
{
    for (const char *name : {"DataCurrentCmd", "DataCreateOpenCmd"})
        if (QAction *a = m.Action(QString::fromLatin1(name)))
            a->setEnabled(false);
}
void TMainPlacementLink::SetDataGridColumnWidths(int width) { m.DataManagerLink().SetDataGridColumnWidths(width); }
int TMainPlacementLink::CurrentPage() const { return m.Doc().mnCurrDesigner; }

TXQDesigner *TMainPlacementLink::Page(int slot)
{
    return m.Doc().Page(slot);
}

std::shared_ptr<QByteArray> TMainPlacementLink::ClipboardStream()
{
    // Every page of the document shares one stream; any page in use has it.
    for (size_t i = 0; i < m.Doc().xqDesigner.size(); ++i)
        if (TXQDesigner *d = Page(static_cast<int>(i)); d && d->Edits().XQMS())
            return d->Edits().XQMS();
    return std::make_shared<QByteArray>();
}

bool TMainPlacementLink::SaveDocument() { return m.FileSaveCmdExecute(&m); }
QString TMainPlacementLink::DocumentName() const { return m.Doc().mstrCurrentDGFFile; }
void TMainPlacementLink::CloseDocument() { m.OnlyFileClose(); }

void TMainPlacementLink::RestartWithFirstPage()
{
    m.CreateXQDesigner(0, 0);
    QApplication::processEvents();
}

void TMainPlacementLink::ClearDocumentName()
{
    m.Doc().ForgetNames();
    m.DispCurrentDesingfile();
}

void TMainPlacementLink::FileNewFromWizard(int Gubun) { m.FileNewFromWizard(Gubun); }

int TMainPlacementLink::ShowSheetDialog() { return m.ShowSheetDialog(); }

void TMainPlacementLink::SetSheetToDesign(TXQDesigner *page)
{
    if (page)
        m.GiveProductToNewPage(*page);
}

bool FieldPlacementHandOver(Tfrm_Main &main, int slot, bool newDesign)
{
    TMainPlacementLink link(main);
    TXQDesigner *d = link.Page(slot);
    if (!d)
        return true;
    bool chosen = false;
    if (!d->Sheet().Visible() || newDesign) {
        if (link.ShowSheetDialog() != mrOk)
            return true; // no sheet: the placement is skipped, the binding still follows
        link.SetSheetToDesign(d);
        chosen = true;
    }
    TfrmSetFieldPos dlg(link, &main);
    dlg.mnCurrCnt = slot;
    (newDesign ? dlg.rbNewDesign : dlg.rbCurrentDesign)->setChecked(true);
    if (newDesign && chosen)
        dlg.ApplyGubun = 2;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dlg.move(screen->availableGeometry().center() - dlg.rect().center());
    ModalRunner::Current().RunDialog(dlg);
    return true;
}

bool DataManagerHasOpenFile()
{
    return frmDataManager && frmDataManager->mbOpenedDB();
}

namespace {

// What a wizard can change of the data shown: the file on the connection,
// the window's bound file among others. A cancelled wizard that changed it
// gives the page's own data back.
QString ShownData(TfrmDM &dm)
{
    return dm.connData1.Connected() ? dm.connData1.FileName() : QString();
}

} // namespace

void InstallDataWizards(Tfrm_Main &main, TfrmDM &dm, Tfrm_SelectSheet &dialog, TMainSheetLink &link)
{
    auto placement = std::make_shared<TMainPlacementLink>(main);
    link.DataWizard = [&main, &dm, placement](const QString &fileName) {
        TfrmWizardData wizard(*placement, dm, &main);
        wizard.edFileName->setText(fileName);
        // The product the sheet dialog shows is the label the fields go on.
        placement->SetSheetToDesign(wizard.DesignerField);
        wizard.move(main.geometry().center() - wizard.rect().center());
        const QString before = ShownData(dm);
        const TXQDesigner *page = main.CurrentDesigner();
        const TXQDataBinding was = page ? page->Binding() : TXQDataBinding();
        if (ModalRunner::Current().RunDialog(wizard) == mrOk)
            return;
        if (ShownData(dm) != before)
            main.KeepDataOfPage(main.CurrentDesigner(), was);
        // The dialog closed the design and made the page the wizard needs
        // before it ran; cancelled, the wizard leaves no page standing for no
        // document: the window is as 닫기 leaves it. Nothing on the page is
        // the user's, so nothing is asked.
        if (!main.DocumentOpen()) {
            for (int i = 0; i < main.Doc().mnDesignerCnt; ++i)
                if (TXQDesigner *d = main.Doc().Page(i))
                    d->SetModified(false);
            main.FileCloseCmdExecute(nullptr);
        }
    };
    dialog.DataLinkWizard = [&main, &dm, placement](Tfrm_SelectSheet &sheets) {
        TXQDesigner *page = main.CurrentDesigner();
        // The wizard binds the page as the data manager does: a page that
        // cannot keep its design once bound is refused the same way.
        if (!page || main.DataFunctionRefused())
            return int(mrCancel);
        // The product shown becomes the current page's label, as OK would
        // make it, and its field step binds the page to the wizard's file;
        // a cancelled wizard gives the page its whole set-up back: product,
        // binding, labels and saved mark as they were.
        const TXQDesigner::TSetUp kept = page->CurrentSetUp();
        sheets.Guarded([&] { sheets.SetSheetToDesign(page); });
        TfrmDataWizard wizard(*placement, dm, &main);
        wizard.DataManagerHasOpenFile = DataManagerHasOpenFile;
        const QString before = ShownData(dm);
        const int result = ModalRunner::Current().RunDialog(wizard);
        if (result != mrOk && main.CurrentDesigner() == page) {
            page->PutBack(kept);
            main.ShowPageOrientation();
            main.SyncLabelViews();
        }
        if (result != mrOk && ShownData(dm) != before)
            main.KeepDataOfPage(main.CurrentDesigner(), kept.Binding);
        return result;
    };
}
