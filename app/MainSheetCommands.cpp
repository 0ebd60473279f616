/*
 * Joins the main window and the sheet-selection dialog in both directions. TMainSheetLink lets the
 * sheet side read and change the window's settings, document and pages, and forwards nearly
 * everything without keeping document state of its own. The wiring goes the other way: it fills
 * the window's hooks with functions that reach the dialog through one shared getter, which builds
 * the dialog the first time it is needed. The two install functions differ only in when that
 * getter is first called, at once or after the window has been painted.
 */
#include "MainSheetCommands.h"
#include "MainWizard.h"
#include "PathJoin.h"

#include "DataModule.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QPointer>

#include <memory>

// The main window is the QObject parent and deletes the link, so the wiring can create it with new
// and not free it.
TMainSheetLink::TMainSheetLink(Tfrm_Main &main) : QObject(&main), m_main(main) {}

QWidget *TMainSheetLink::Window() { return &m_main; }
void TMainSheetLink::SetOldMDB(bool old) { m_main.mbOldMDB = old; }

void TMainSheetLink::SetNominalLabelSize(const QString &w, const QString &h)
{
    m_main.mstrLblWidth = w;
    m_main.mstrLblHeight = h;
}

QString TMainSheetLink::NominalLabelWidth() const { return m_main.mstrLblWidth; }
QString TMainSheetLink::NominalLabelHeight() const { return m_main.mstrLblHeight; }
// The folder getters read Settings at each call, so a folder changed during the run is seen
// without wiring the link again.
QString TMainSheetLink::XQImageDir() const { return WithSeparator(m_main.Settings.XQImageDir); }
QString TMainSheetLink::XQDesignDir() const { return WithSeparator(m_main.Settings.XQDesignDir); }
QString TMainSheetLink::XQDataDir() const { return WithSeparator(m_main.Settings.XQDataDir); }
bool TMainSheetLink::ShowSelectSheet() const { return m_main.mbShowSelectSheet; }
void TMainSheetLink::SetShowSelectSheet(bool v) { m_main.mbShowSelectSheet = v; }
bool TMainSheetLink::MergeDataBound() const { return m_main.MemberTableOpen(); }

void TMainSheetLink::SetLandscapeEnabled(bool enabled)
{
    m_main.Action(QStringLiteral("FileSheetScapeCmd"))->setEnabled(enabled);
}

void TMainSheetLink::SetLandscapeChecked(bool checked)
{
    m_main.Action(QStringLiteral("FileSheetScapeCmd"))->setChecked(checked);
}

// The wanted state is ignored; the main window sets the button's state itself.
void TMainSheetLink::SetCreateDataEnabled(bool) { m_main.SetDataBtnEnabled(); }
int TMainSheetLink::CurrentPage() const { return m_main.Doc().mnCurrDesigner; }

int TMainSheetLink::PagesInUse() const
{
    int n = 0;
    for (bool used : m_main.Doc().xqChkArray)
        n += used ? 1 : 0;
    return n;
}

// The range test comes before the index, so a slot of -1 or one past the end answers false.
bool TMainSheetLink::PageInUse(int slot) const
{
    return slot >= 0 && slot < int(m_main.Doc().xqChkArray.size()) && m_main.Doc().xqChkArray[slot];
}

// Does not look at the in-use flag: a slot may be unused and still answer a designer. Out of range
// it answers null, so callers have to test the pointer.
TXQDesigner *TMainSheetLink::Page(int slot)
{
    return slot >= 0 && slot < int(m_main.Doc().xqDesigner.size()) ? m_main.Doc().xqDesigner[slot] : nullptr;
}

// The modified mark is reset last, so a mark set by the two removals does not survive. The slot's
// entry in xqChkArray is not changed here.
void TMainSheetLink::ClearPage(int slot)
{
    if (TXQDesigner *d = Page(slot)) {
        d->DeleteAll();
        d->RemoveSheet();
        d->SetModified(false);
    }
}

void TMainSheetLink::SyncThumbnail(int) { m_main.ShowLabelInfo(); }

void TMainSheetLink::RestartWithFirstPage()
{
    if (PageInUse(0))
        return;
    m_main.CreateXQDesigner(0, 0);
}

QString TMainSheetLink::DocumentName() const { return m_main.Doc().mstrCurrentDGFFile; }

void TMainSheetLink::SetDocumentName(const QString &name)
{
    m_main.Doc().NameDocument(name);
}

void TMainSheetLink::DispCurrentDesingfile() { m_main.DispCurrentDesingfile(); }
void TMainSheetLink::SetFileMenuEnabled() { m_main.SetFileMenuEnabled(); }

bool TMainSheetLink::DocumentModified() const
{
    return m_main.Doc().Modified();
}

// Without a Save function the answer is false, the same as a failed save, so a caller does not
// take the document for saved.
bool TMainSheetLink::SaveDocument() { return Save ? Save() : false; }
bool TMainSheetLink::LeaveDocument(const QString &question) { return m_main.AskSaveBeforeLeaving(&m_main, question); }

void TMainSheetLink::OnlyFileClose()
{
    // The dialog closes a design to start another (the data wizard, a sample
    // design): the closed design's merge data goes with it.
    m_main.DisconnectMergeData();
    m_main.OnlyFileClose();
}

void TMainSheetLink::RunDataWizard(const QString &fileName)
{
    if (DataWizard)
        DataWizard(fileName);
}

// Other schemes, such as file:, are dropped without a message. QUrl holds the scheme in lower
// case, so "HTTP:" matches too.
void TMainSheetLink::OpenUrl(const QUrl &url)
{
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

namespace {

// Wires the main window to frm_SelectSheet; the dialog itself is built at the
// first call of the answered function, by whichever road needs it first.
std::function<Tfrm_SelectSheet &()> WireSheetSelection(Tfrm_Main &main, TfrmDM &dm)
{
    auto *link = new TMainSheetLink(main);
    // Every copy of the getter shares this one pointer; a QPointer captured by value would give
    // each std::function copy its own and lead to several dialogs. It turns null if the dialog is
    // deleted, and the next call then builds a new one.
    auto built = std::make_shared<QPointer<Tfrm_SelectSheet>>();
    const std::function<Tfrm_SelectSheet &()> sheets = [&main, &dm, link, built]() -> Tfrm_SelectSheet & {
        if (!*built) {
            auto *dialog = new Tfrm_SelectSheet(dm.connLumitra.Database(), link, &main);
            *built = dialog;
            // The shared pointer and the global are both set before the wizards are installed, so
            // code reached from there finds this dialog instead of building a second.
            frm_SelectSheet = dialog;
            InstallDataWizards(main, dm, *dialog, *link);
        }
        return **built;
    };

    main.ShowSelectSheetRequest = [sheets] { sheets().PostShowSelectSheet(); };
    // The notice window shown at start hands over to the sheet choice when it closes.
    main.ShowNoticeRequest = [&main] { main.ShowNoticeWindow(); };
    main.ApplyDefaultSheet = [&main, sheets] {
        Tfrm_SelectSheet &dialog = sheets();
        // Stays false if the guarded work ends before the assignment.
        bool found = false;
        dialog.Guarded([&] {
            found = dialog.SetSheetToDesign(main.CurrentDesigner(), main.Settings.mstrDefaultSheetComp,
                                            main.Settings.mstrDefaultSheetType, main.Settings.mstrDefaultSheetCode);
        });
        return found;
    };
    main.SetSheetDialogLandscape = [sheets](bool landscape) { sheets().cbLandScape->setChecked(landscape); };
    main.LocateSheetRequest = [sheets](const QString &comp, const QString &type, const QString &code) {
        Tfrm_SelectSheet &dialog = sheets();
        dialog.Guarded([&] { dialog.LocateSheet(comp, type, code); });
    };
    main.ChosenSheetLabelCount = [sheets] {
        const std::optional<TSheetRecord> &answer = sheets().Answer();
        if (!answer)
            return 0;
        // The minimum is taken in 64 bits and narrowed afterwards, so a huge label count becomes
        // kMaxLabel instead of wrapping in the int.
        return static_cast<int>(std::min<int64_t>(answer->SheetInfo.LabelCount(), TXQDesigner::kMaxLabel));
    };
    // New and the sheet change show the dialog and hand its answer, turned
    // as chosen there, to the pages.
    main.InstallSheetDialog([sheets] { return sheets().ShowModal(); },
                            [sheets](TXQDesigner *d) {
                                Tfrm_SelectSheet &dialog = sheets();
                                dialog.Guarded([&] { dialog.SetSheetToDesign(d, dialog.Answer()); });
                            });
    link->Save = [&main] { return main.FileSaveCmdExecute(&main); };
    InstallSampleDesignCommand(main, sheets);
    return sheets;
}

} // namespace

Tfrm_SelectSheet *InstallSheetSelection(Tfrm_Main &main, TfrmDM &dm)
{
    // Calls the getter at once, so the dialog exists on return.
    return &WireSheetSelection(main, dm)();
}

void InstallSheetSelectionAfterFirstPaint(Tfrm_Main &main, TfrmDM &dm)
{
    // Only stores the getter; the dialog is built when this or one of the other hooks first calls
    // it.
    main.PrepareStartupWindows = WireSheetSelection(main, dm);
}
