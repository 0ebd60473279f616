// The document of the main window: its pages (create, delete, switch, set up
// from one another) and the commands on the document as a whole (new, open,
// recent entries, close, save, save as, sheet change, clip files), with the
// document name, the recent lists and the enabling of the file commands.
#include "ActiveMembers.h"
#include "DataModule.h"
#include "DesignFileHead.h"
#include "DgnPrimitives.h"
#include "DocumentNameLabel.h"
#include "MainDocument.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "Registry.h"
#include "UntrustedWait.h"
#include "XQDPvLabel.h"
#include "XQDRuler.h"
#include "XQDesigner.h"
#include "XQDesignDocument.h"
#include "XQEditService.h"
#include "XQLanguageResource.h"
#include "frm_Main.h"
#include "uCommon.h"
#include "uDefine.h"

#include <QAction>
#include <QBuffer>
#include <QCursor>
#include <QPointer>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSaveQuestion = QStringLiteral("작업한 디자인을 저장 할까요?");
const QString kSaveError = QStringLiteral("디자인 파일을 저장 하는중 에러가 발생했습니다.");
const QString kDesignSaveFilter =
    QStringLiteral("Lumitra Design File(*.dgf)|*.dgf|Lumitra Design Template File(*.dgt)|*.dgt");
const QString kDesignOpenFilter =
    QStringLiteral("Lumitra Design File(*.dgf)|*.dgf|Lumitra Design File(*.dgn)|*.dgn|Lumitra Design "
                   "File(*.dgm)|*.dgm|Lumitra Design File(*.dgo)|*.dgo|Lumitra Design Template File(*.dgt)|*.dgt|All "
                   "Supported Files(*.dgf;*.dgn;*.dgm;*.dgo;*.dgt)|*.dgf;*.dgn;*.dgm;*.dgo;*.dgt");
const QString kClipFilter = QStringLiteral("Lumitra Design Clip File(*.clp)|*.clp");

// Qt's own file dialog, run through the modal seam; the chosen file or empty.
QString RunFileDialog(QWidget *owner, bool save, const QString &title, const QString &filter,
                      const QString &suffix, const QString &folder, const QString &preset)
{
    QFileDialog dlg(owner, title, folder);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setObjectName(save ? QStringLiteral("sdDesign") : QStringLiteral("odDesign"));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The overwrite question is the document's own.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setNameFilters(QtNameFilters(filter));
    dlg.setDefaultSuffix(suffix);
    if (!preset.isEmpty())
        dlg.selectFile(QFileInfo(preset).fileName());
    if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted)
        return {};
    return dlg.selectedFiles().value(0);
}

QString Upper3Ext(const QString &fileName)
{
    return QFileInfo(fileName).suffix().left(3).toUpper();
}

// A page's temporary files: its container copy, and the layer files the
// page removes itself.
void RemovePageTempFiles(const QString &dir, TXQDesigner &d, int slot)
{
    d.RemoveLayerFiles();
    if (dir.isEmpty())
        return;
    // QFile::remove unlinks a link itself, never what it points at.
    QFile::remove(JoinPath(dir, QStringLiteral("zubtemp_%1.$$$").arg(slot)));
}

} // namespace

// ---------------------------------------------------------------- pages

void Tfrm_Main::CreateXQDesigner(int nValue, int nVer)
{
    // The document makes the page, numbers it and gives it its folder, as
    // it does for every page it reads: one rule says which slot may take one.
    TXQDesigner *d = Doc().CreateXQDesigner(nValue, kCurrentDgnRecordVer);
    if (!d)
        return;
    d->setParent(MakeSlotTabs(nValue));
    SeatPage(nValue, d);
    // 8.
    d->SetZoom(100);
    d->CurrentDgnFileVer = nVer;
    ShowSeatedPage(nValue, *d);
}

TXQDesigner *Tfrm_Main::SeatReadPage(int nValue, std::unique_ptr<TXQDesigner> page)
{
    // The page was made by the document for this slot: seating it reads,
    // writes and moves nothing. One made for anything else is refused.
    std::unique_ptr<TXQDesigner> old;
    TXQDesigner *d = m_document->TakeReadPage(page, nValue, old);
    if (!d) {
        MsgError(this, QStringLiteral("디자인 파일의 페이지를 열지 못했습니다."));
        return nullptr;
    }
    QWidget *panel = old ? old->parentWidget() : MakeSlotTabs(nValue);
    d->setParent(panel);
    SeatPage(nValue, d);
    if (!old) {
        ShowSeatedPage(nValue, *d);
        return d;
    }
    // The page it replaces gives its place and the offsets it printed with.
    d->setGeometry(old->geometry());
    d->PrintSettings().LeftMargin = old->PrintSettings().LeftMargin;
    d->PrintSettings().TopMargin = old->PrintSettings().TopMargin;
    if (TXQPvLabel *v = nValue < static_cast<int>(xqPrvLabel.size()) ? xqPrvLabel[nValue].data() : nullptr) {
        v->SetDesigner(d);
        d->SetPreviewLabelSheetSize(v->width() - 3, v->height() - 3);
        v->SyncFromDesigner();
    }
    RemovePageTempFiles(XQTempDir(), *old, nValue);
    old.reset();
    d->show();
    // The page was read before the window listened: the object commands
    // learn its selection, which is empty, now.
    d->DoSelectedChange();
    return d;
}

void Tfrm_Main::ShowSeatedPage(int nValue, TXQDesigner &d)
{
    SetPagePrinterMargins(d);
    CreateLabelView(nValue, tbPrvLabel[nValue], &d);
    d.show();
    // The page was read before the window listened: the object commands
    // learn its selection, which is empty, now.
    d.DoSelectedChange();
}

bool Tfrm_Main::TakeCheckedDocument(TDesignFileCheck &Checked)
{
    if (!Checked.Ok || !Checked.Read || Checked.Read->PageCount() == 0) {
        Doc().ForgetNames();
        return false;
    }
    // The document read becomes the window's as it is, with its folder and
    // its pages' layer files: nothing is read again or moved, and the
    // document shown before goes with its own folder.
    FreePages();
    m_document = std::move(Checked.Read);
    m_document->SetMessageOwner(this);
    PutBaseMarker();
    {
        const TXQDesignDocument::TSeating seating(Doc());
        for (int i = 0; i < Doc().mnDesignerCnt; ++i) {
            TXQDesigner *d = Doc().Page(i);
            if (!d)
                continue;
            d->setParent(MakeSlotTabs(i));
            SeatPage(i, d);
            ShowSeatedPage(i, *d);
            d->SetModified(false);
        }
    }
    Doc().SetCurrentPage(0);
    return true;
}

QWidget *Tfrm_Main::MakeSlotTabs(int nValue)
{
    if (static_cast<int>(tbDesigner.size()) <= nValue) {
        tbDesigner.resize(nValue + 1, nullptr);
        tbPrvLabel.resize(nValue + 1, nullptr);
    }
    // 2. Tabs carry their slot; a position is never a slot.
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tbDesigner%1").arg(nValue));
    tab->setProperty("Tag", nValue);
    auto *thumbTab = new QWidget;
    thumbTab->setObjectName(QStringLiteral("tbPrvLabel%1").arg(nValue));
    thumbTab->setProperty("Tag", nValue);
    // 3.
    auto *tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(tab);
    panel->setObjectName(QStringLiteral("pnDesigner%1").arg(nValue));
    tabLayout->addWidget(panel);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // 4. The top ruler spans the corner above the left one.
    const auto makeRuler = [panel, nValue](TRulerKind kind) {
        auto *r = new TXQRuler(panel);
        r->setObjectName(QString::fromLatin1(kind == rkTop ? "TopRuler%1" : "LeftRuler%1").arg(nValue));
        r->SetRulerKind(kind);
        r->SetAlign(kind == rkTop ? raTop : raLeft);
        if (kind == rkTop)
            r->setFixedHeight(20);
        else
            r->setFixedWidth(20);
        r->SetColor(0xECE4DD);
        return r;
    };
    grid->addWidget(makeRuler(rkTop), 0, 0, 1, 2);
    grid->addWidget(makeRuler(rkLeft), 1, 0);
    tbDesigner[nValue] = tab;
    tbPrvLabel[nValue] = thumbTab;
    return panel;
}

void Tfrm_Main::SeatPage(int nValue, TXQDesigner *d)
{
    QWidget *panel = d->parentWidget();
    d->setObjectName(QStringLiteral("xqDesigner%1").arg(nValue));
    d->SetColor(0xCCCCCC);
    static_cast<QGridLayout *>(panel->layout())->addWidget(d, 1, 1);
    TXQRuler *top = panel->findChild<TXQRuler *>(QStringLiteral("TopRuler%1").arg(nValue));
    TXQRuler *left = panel->findChild<TXQRuler *>(QStringLiteral("LeftRuler%1").arg(nValue));
    // Every page works in millimetres; nothing switches a page to inches.
    top->SetRulerUnit(d->RulerUnit());
    left->SetRulerUnit(d->RulerUnit());
    d->SetTopRuler(top);
    d->SetLeftRuler(left);
    d->SetShowRuler(Action("mnuS_tRuler")->isChecked());
    d->SetDrawObjectType(otNone);
    // Every page shows the current member of the member table, and a bound
    // page answers with the window's binding.
    d->SetDataSource(dsActiveMember);
    d->SetBindingSource(this);
    // A new slot's tabs go up with its page in them: a page made in a panel
    // already shown would stay hidden.
    if (pgDesigner->indexOf(tbDesigner[nValue]) < 0) {
        pgDesigner->addTab(tbDesigner[nValue], QStringLiteral("%1 Page").arg(nValue + 1));
        pnLeft1->pgPrvSheet->addTab(tbPrvLabel[nValue], QStringLiteral("%1P").arg(nValue + 1));
    }
    // 7.
    AttachPageEvents(d);
    d->Edits().SetMaxUndoLevel(mnMaxUndoLevel);
    Doc().SetCurrentPage(nValue);
    d->setAcceptDrops(true);
    d->CreateLabelImage = true;
    d->setProperty("Tag", Doc().mnDesignerCnt);
}

void Tfrm_Main::SetPagePrinterMargins(TXQDesigner &d)
{
    // 10. A landscape page takes the second printer slot: the page's own
    // turn, not what a command last showed.
    const bool landscape = d.PrinterOrientation() == 1;
    d.PrintSettings().LeftMargin = landscape ? Settings.XQPrinter2_LeftMargin : Settings.XQPrinter1_LeftMargin;
    d.PrintSettings().TopMargin = landscape ? Settings.XQPrinter2_TopMargin : Settings.XQPrinter1_TopMargin;
}

void Tfrm_Main::GiveProductToNewPage(TXQDesigner &d)
{
    if (SetSheetToDesign)
        SetSheetToDesign(&d);
    SetPagePrinterMargins(d);
}

void Tfrm_Main::AttachPageEvents(TXQDesigner *d)
{
    d->AfterDrawObjectTypeChange = [this](TXQDesigner *sender, TObjectType kind) {
        XQDesignerAfterDrawObjectTypeChange(sender, kind);
    };
    AttachEditEvents(d);
    AttachPictureEvents(d);
    AttachObjectEvents(d);
    d->ChangeModified = [this](TXQDesigner *sender) { XQDesignerChangeModified(sender); };
    d->OnDropFiles = [this](TXQDesigner *sender, const QString &fileName) { XQDesignerOnDropFiles(sender, fileName); };
}

void Tfrm_Main::DestroyXQDesigner(int nValue, const QString &strIdx)
{
    if (nValue < 0 || nValue >= Doc().mnDesignerCnt)
        return;
    // 1.
    if (TXQDesigner *d = Doc().xqDesigner[nValue]) {
        d->hide();
        // 2.
        RemovePageTempFiles(XQTempDir(), *d, nValue);
    }
    // 3.
    if (Doc().xqChkArray[nValue]) {
        // The document frees its page before the tabs that show it go.
        Doc().RemovePage(nValue);
        const int tag = strIdx.toInt();
        for (int pos = 0; pos < pnLeft1->pgPrvSheet->count(); ++pos) {
            if (pnLeft1->pgPrvSheet->widget(pos)->property("Tag").toInt() != tag)
                continue;
            QWidget *thumb = pnLeft1->pgPrvSheet->widget(pos);
            QWidget *page = pgDesigner->widget(pos);
            pnLeft1->pgPrvSheet->removeTab(pos);
            pgDesigner->removeTab(pos);
            delete thumb;
            delete page;
            break;
        }
        tbDesigner[nValue] = tbPrvLabel[nValue] = nullptr;
    }
    // 4.
    Doc().SetCurrentPage(0);
    pgDesigner->setCurrentIndex(0);
    pnLeft1->pgPrvSheet->setCurrentIndex(0);
    Doc().SetPrintedLabels(0);
}

void Tfrm_Main::SelectPageAt(int tabIndex)
{
    if (tabIndex < 0 || Doc().mnDesignerCnt == 0)
        return;
    // Both rows show the same page.
    for (QTabWidget *row : {pgDesigner, pnLeft1->pgPrvSheet})
        if (row->currentIndex() != tabIndex && tabIndex < row->count()) {
            const QSignalBlocker block(row);
            row->setCurrentIndex(tabIndex);
        }
    QWidget *tab = pgDesigner->widget(tabIndex);
    if (!tab)
        return;
    const int slot = tab->property("Tag").toInt();
    if (slot < 0 || slot >= Doc().mnDesignerCnt || !Doc().xqChkArray[slot])
        return;
    Doc().SetCurrentPage(slot);
    if (TXQDesigner *d = CurrentDesigner()) {
        d->ObjResizeAdjust();
        // The object commands follow the selection of the page now shown, not
        // of the page left behind.
        d->DoSelectedChange();
        m_commands->SetEnabled("EditCancelCmd", d->Edits().UndoList().size() > 0);
        // The command shows the page's orientation; the sheet dialog's box
        // is set from the pages when it is shown.
        Action("FileSheetScapeCmd")->setChecked(d->PrinterOrientation() == 1);
    }
    if (TXQPvLabel *v = CurrentLabelView())
        v->MultiSelectInitialize();
    ZoomState();
    SetFileMenuEnabled();
}

void Tfrm_Main::SetDesignToDesign(int nOrg, int nNew)
{
    TXQDesigner *org = Doc().xqDesigner[nOrg], *d = Doc().xqDesigner[nNew];
    if (!org || !d)
        return;
    d->DeleteAll();
    d->Edits().ClearUndo();
    d->SetDesignType(org->DesignType());
    d->SetDrawObjectType(org->DrawObjectType());
    d->ConvertDesignType = org->ConvertDesignType;
    // The outline centres itself in the page's size: a page not laid out yet
    // takes the size its first page has, which is the size it will show at.
    if (d->size() != org->size())
        d->resize(org->size());
    // Page 0's product and orientation, on the first mixed part.
    d->PutSheet(org->SheetRecord(), 1);
    d->SetPrintDirection(org->PrintDirection());
    d->setFocus();
}

void Tfrm_Main::ZoomState()
{
    TXQDesigner *d = CurrentDesigner();
    if (!d || d->Zoom() == mnStateZoom)
        return;
    d->ZoomTo(mnStateZoom);
}

void Tfrm_Main::AddPageClick()
{
    // 1. A bound page is one design for every member: a page beside it
    // would make a document the data commands refuse.
    if (Doc().mnDesignerCnt == 0 || !CurrentPageShowsOutline() || pnLeft1->LabelSheetRefused())
        return;
    // 2.
    if (!Doc().CanAddPage()) {
        MsgInfo(this, QStringLiteral("새로운 페이지는 10페이지 이상 생성할 수 없습니다."));
        return;
    }
    // 3.
    const int slot = Doc().mnDesignerCnt;
    CreateXQDesigner(slot, 420);
    if (!Doc().Page(slot))
        return;
    // 4. The page takes page 0's turn, and the printer offsets of it.
    SetDesignToDesign(0, slot);
    if (TXQDesigner *d = Doc().Page(slot))
        SetPagePrinterMargins(*d);
    // The new page shows in both rows.
    SelectPageAt(pgDesigner->indexOf(tbDesigner[slot]));
    // 5.
    if (TXQPvLabel *v = CurrentLabelView())
        v->MultiSelectInitialize();
    // 6.
    SetDataBtnEnabled();
    // 7. No file holds the new page: a new design's pages answer for
    // themselves, and the new one is changed.
    Doc().xqDesigner[slot]->ForgetFileBytes();
    SetFileMenuEnabled();
    ZoomState();
}

void Tfrm_Main::DeletePageClick()
{
    // 1.
    if (Doc().mnDesignerCnt == 0 || !CurrentPageShowsOutline() || pnLeft1->LabelSheetRefused())
        return;
    const QWidget *active = pnLeft1->pgPrvSheet->currentWidget();
    const int slot = active ? active->property("Tag").toInt() : 0;
    // 2.
    if (slot == 0) {
        MsgInfo(this, QStringLiteral("첫번째 페이지는 삭제하실 수 없습니다."));
        return;
    }
    // 3.
    if (MsgYesNoCancel(this, QStringLiteral("삭제된 페이지는 되돌릴 수 없습니다. 삭제하시겠습니까?")) != 1)
        return;
    // 4. The document then counts as changed exactly when its pages, as a
    // save writes them, differ from its file's.
    mbPGDel = true;
    DestroyXQDesigner(slot, QString::number(slot));
    SelectPageAt(0);
    // 5.
    SetDataBtnEnabled();
    SetFileMenuEnabled();
    mbPGDel = false;
}

// ---------------------------------------------------------------- events

void Tfrm_Main::XQDesignerChangeModified(TXQDesigner *)
{
    if (Doc().mbCreating)
        return;
    // 1. Any page in use decides the Save command, the current one or not.
    m_commands->SetEnabled("FileSaveCmd", DocumentOpen() && Doc().Modified());
    // 2. The position boxes of the one selected object.
    RefreshPositionReadout();
    // 3.
    RepaintLabelView();
}

void Tfrm_Main::XQDesignerOnDropFiles(TXQDesigner *sender, const QString &fileName)
{
    const QString ext = Upper3Ext(fileName);
    if (ext == QLatin1String("DGN") || ext == QLatin1String("DGT")) {
        // After the drop has returned: the save question is a dialog of its own.
        QTimer::singleShot(0, this, [this, fileName] { ReadDroppedDesign(fileName); });
        return;
    }
    if (!DocumentOpen()) {
        MsgInfo(this, QStringLiteral("작업중인 디자인이 없습니다.  먼저 용지를 선택하세요."));
        DispCurrentDesingfile();
        return;
    }
    // PNG and JPEG's longer suffix as well: common picture files here.
    static const QStringList pictures = {"BMP", "JPG", "JPE", "GIF", "ICO", "EMF", "WMF", "PNG"};
    if (pictures.contains(ext)) {
        const QPoint at = sender->viewport()->mapFromGlobal(QCursor::pos());
        sender->InsertImageFile(fileName, 1, at.x(), at.y(), -1, -1);
    }
}

// ---------------------------------------------------------------- state

bool Tfrm_Main::DocumentOpen() const
{
    return !Doc().mstrCurrentDGFFile.isEmpty();
}

bool Tfrm_Main::AnyPageModified() const
{
    return Doc().Modified();
}

QString Tfrm_Main::XQTempDir() const
{
    // One folder a run, made by the document and removed at exit; the
    // configured folder may be a folder of the user's own and is never emptied.
    return m_document ? m_document->XQTempDir() : QString();
}

void Tfrm_Main::EmptyRunTempDir()
{
    const QString dir = XQTempDir();
    // Entries only: a link is removed itself and never followed.
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : entries)
        QFile::remove(fi.absoluteFilePath());
    // The pages' layer folders: real folders only, a link is removed itself.
    for (const QFileInfo &fi : QDir(dir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!fi.isSymLink())
            QDir(fi.absoluteFilePath()).removeRecursively();
    PutBaseMarker();
}

void Tfrm_Main::PutBaseMarker()
{
    const QString marker = QDir(Settings.XQBaseDir).filePath(QStringLiteral("$.$$$"));
    if (QFileInfo(marker).isFile())
        QFile::copy(marker, QDir(XQTempDir()).filePath(QStringLiteral("$.$$$")));
}

void Tfrm_Main::FreePages(bool removeFiles)
{
    const QString dir = XQTempDir();
    if (removeFiles)
        for (int i = 0; i < Doc().mnDesignerCnt; ++i)
            if (TXQDesigner *d = Doc().Page(i))
                RemovePageTempFiles(dir, *d, i);
    // The document frees its pages before the tabs that show them go.
    Doc().Close();
    for (QWidget *tab : tbPrvLabel)
        delete tab;
    for (QWidget *tab : tbDesigner)
        delete tab;
    tbDesigner.clear();
    tbPrvLabel.clear();
    xqPrvLabel.clear();
    // No page is left to report its selection: the commands that work on
    // one, the format bar's too, return to their state with none.
    XQDesignerAfterSelectedChange(nullptr, {}, 0);
}

void Tfrm_Main::DispCurrentDesingfile()
{
    auto *label = findChild<TDocumentNameLabel *>(QStringLiteral("lbl_MainMenu_FileName"));
    if (DocumentOpen()) {
        const QString name = QFileInfo(Doc().mstrRealFileName).fileName();
        setWindowTitle(QStringLiteral("Lumitra Plakato 8 [") + name + ']');
        if (label)
            label->SetName(QStringLiteral(" [") + name + ']');
    } else {
        setWindowTitle(QStringLiteral("Lumitra Plakato 8"));
        if (label)
            label->SetName(QString());
    }
}

void Tfrm_Main::SetFileMenuEnabled()
{
    TFileMenuState s;
    s.doc = DocumentOpen();
    s.anyModified = AnyPageModified();
    s.currentInUse = Doc().mnCurrDesigner < Doc().mnDesignerCnt && Doc().xqChkArray[Doc().mnCurrDesigner];
    s.mixedSheet = s.currentInUse && CurrentDesigner() && CurrentDesigner()->SheetInfo().MixLBLCnt > 0;
    for (int i = 0; i < Doc().mnDesignerCnt; ++i)
        s.pages += Doc().xqChkArray[i] ? 1 : 0;
    s.memberTableOpen = MemberTableOpen();
    const TFileMenuEnabled e = FileMenuEnabled(s);
    TCommandList &c = *m_commands;
    // 1.
    c.SetEnabled("FileSaveCmd", e.save);
    // 2.
    c.SetEnabled("FileSheetChangeCmd", e.sheetChange);
    c.SetEnabled("ChangeSheetCmd", e.sheetChange);
    // 3.
    if (s.mixedSheet && c["FileSheetScapeCmd"]->isEnabled() != s.doc)
        c["FileSheetScapeCmd"]->setChecked(false);
    c.SetEnabled("FileSheetScapeCmd", e.landscape);
    // 4.
    for (const char *n :
         {"FileCloseCmd", "FileSaveAsCmd", "FilePrintCmd", "FilePrnPreviewCmd", "FilePrnRange", "FileFileToClip",
          "ViewZinCmd", "ViewZoutCmd", "ViewZrealCmd", "ImageSaveFileCmd", "mnuS_ImgUC", "XQLabelCmd",
          "XQVLabelCmd", "XqRichLabelcmd", "XQMemoCmd", "XQFxLabelCmd", "XQLineCmd", "XQArrowCmd", "XQRectCmd", "XQRoundRectCmd",
          "XQCircleCmd", "XQ2DBarCodeCmd", "XQBarcodeCmd", "XQZipBarcodeCmd", "XQWordartCmd", "XQClipArtCmd",
          "XQImageCmd", "XQGradRectCmd", "XQTableCmd", "XQReadMP3Cmd"})
        c.SetEnabled(n, e.docCommands);
    // Without a document nothing can be selected: the selection's commands
    // return to their state at start (a document's selection enables them).
    if (!s.doc)
        for (const char *n : {"EditCutCmd", "EditCopyCmd", "EditDeleteCmd", "EditSelectAllCmd", "EditPropertyCmd"})
            c.SetEnabled(n, false);
    // 5.
    if (s.doc && CurrentDesigner())
        CurrentDesigner()->SetDrawObjectType(otNone);
    SyncLabelViews();
    // 6.
    c.SetEnabled("XQDataCmd", e.fieldInsert);
    // 7.
    if (s.currentInUse)
        ShowLabelInfo();
}

// ---------------------------------------------------------------- commands

void Tfrm_Main::InstallSheetDialog(std::function<int()> showModal,
                                   std::function<void(TXQDesigner *)> setSheetToDesign)
{
    m_showSheetDialog = std::move(showModal);
    SetSheetToDesign = std::move(setSheetToDesign);
    m_commands->Bind("FileNewCmd", [this](QObject *sender) { FileNewCmdExecute(sender); });
    m_commands->Bind("FileSheetChangeCmd", [this](QObject *) { FileSheetChangeCmdExecute(); });
    m_commands->Bind("ChangeSheetCmd", [this](QObject *) { FileSheetChangeCmdExecute(); });
    SetFileMenuEnabled();
}

void Tfrm_Main::BindDocumentCommands()
{
    TCommandList &c = *m_commands;
    c.Bind("FileOpenCmd", [this](QObject *sender) { FileOpenCmdExecute(sender); });
    c.Bind("FileCloseCmd", [this](QObject *sender) { FileCloseCmdExecute(sender); });
    c.Bind("FileSaveCmd", [this](QObject *sender) { FileSaveCmdExecute(sender); });
    c.Bind("FileSaveAsCmd", [this](QObject *sender) { FileSaveAsCmdExecute(sender); });
    c.Bind("FileFileToClip", [this](QObject *) { FileFileToClipExecute(); });
    c.Bind("FileClipToFile", [this](QObject *) { FileClipToFileExecute(); });
    c.Bind("FileRecentCmd", [this](QObject *) {
        mnuRecent->setEnabled(!MRUList.IsEmpty());
        pmRecentDgf->popup(mapToGlobal(QPoint(5, 40)));
    });
    const struct {
        const char *name;
        void (Tfrm_Main::*handler)();
    } pageButtons[] = {{"vgmgImage2", &Tfrm_Main::AddPageClick},
                       {"vgmgImage3", &Tfrm_Main::DeletePageClick},
                       {"vgmgImage5", &Tfrm_Main::PastePageAllClick}};
    for (const auto &pb : pageButtons)
        if (auto *b = pnLeft1->findChild<QToolButton *>(QString::fromLatin1(pb.name))) {
            b->setEnabled(true);
            b->parentWidget()->setEnabled(true); // the sheet section works with its pages
            connect(b, &QToolButton::clicked, this, pb.handler);
        }
    connect(pgDesigner, &QTabWidget::currentChanged, this, &Tfrm_Main::SelectPageAt);
    connect(pnLeft1->pgPrvSheet, &QTabWidget::currentChanged, this, &Tfrm_Main::SelectPageAt);
    OpenDocumentRequest = [this] { FileOpenCmdExecute(nullptr); };
    if (auto *bar = findChild<QMenuBar *>(QStringLiteral("MainMenu"))) {
        auto *name = new TDocumentNameLabel(*bar);
        name->setObjectName(QStringLiteral("lbl_MainMenu_FileName"));
        bar->setCornerWidget(name, Qt::TopRightCorner);
    }
}

bool Tfrm_Main::AskSaveBeforeLeaving(QObject *sender, const QString &question)
{
    if (!DocumentOpen() || !AnyPageModified())
        return true;
    switch (MsgYesNoCancel(this, question.isEmpty() ? kSaveQuestion : question)) {
    case 1:
        // The save command as the user gives it; whatever it did, the work
        // is safe only when nothing is left unsaved.
        m_commands->Execute("FileSaveCmd", sender);
        return !AnyPageModified();
    case 2: return true;
    default: return false; // Cancel keeps the work, whoever asked
    }
}

void Tfrm_Main::FileNewCmdExecute(QObject *sender)
{
    if (!m_showSheetDialog)
        return;
    // 1. The box shows cleared: a new design is portrait unless ticked here,
    // whatever the design left behind is.
    const int result = ShowSheetDialog(false);
    if (result == mrOk) {
        // 2.3 The question comes before anything of the old document changes:
        // Cancel leaves it whole, bound and turned as it was.
        if (DocumentOpen() && AnyPageModified() && !FileCloseCmdExecute(sender))
            return;
        // 2.1 The new design starts without merge data, also when the old
        // one needed no question.
        DisconnectMergeData();
        // 2.4-2.5
        FreePages();
        EmptyRunTempDir();
        // 2.2 Nothing of the old design's turn is shown any more.
        ShowPageOrientation();
        // 2.6 The page takes the dialog's answer, turned as chosen there,
        // and the printer offsets of that turn.
        CreateXQDesigner(0, 0);
        TXQDesigner *d = CurrentDesigner();
        d->SetDesignType(dtDGF);
        d->DesignFileType = dftNone;
        GiveProductToNewPage(*d);
        ShowPageOrientation();
        // 2.7 The label sheet of the new design shows, also where a bound
        // design had folded it away.
        ShowNewDesign();
        if (!pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet))
            pnLeft1->Expand(TLeftFunctionPanel::LabelSheet);
    }
    // 4.
    mbNowPrinting = false;
    if (TXQDesigner *d = CurrentDesigner())
        d->setFocus();
}

void Tfrm_Main::ShowNewDesign()
{
    const bool outline = CurrentPageShowsOutline();
    pnLeft1->pnPreImg->setVisible(!outline);
    pnLeft1->pgPrvSheet->setVisible(outline);
    Doc().NameDocument(NewDesignFileName(Settings.XQDesignDir));
    // The new design as made is what later edits are compared with.
    if (TXQDesigner *d = CurrentDesigner())
        d->SetModified(false);
    DispCurrentDesingfile();
    SetFileMenuEnabled();
    SetDataBtnEnabled();
    // The page left behind may have had a selection: the object commands
    // follow the new page's, which is empty.
    if (TXQDesigner *d = CurrentDesigner())
        d->DoSelectedChange();
    mnPrnMode = -1;
}

bool Tfrm_Main::FileCloseCmdExecute(QObject *sender)
{
    if (Doc().mnDesignerCnt == 0)
        return true;
    // 1. Any page in use counts, and Cancel keeps the document for every sender.
    if (!AskSaveBeforeLeaving(sender))
        return false;
    // 2.
    pnLeft1->pnPreImg->show();
    pnLeft1->pgPrvSheet->hide();
    // 3.
    mbExcept = false;
    // 4.-6. The design's member table goes with it: the grid and the data
    // commands would otherwise go on showing a file no page is bound to.
    if (TXQDesigner *d = CurrentDesigner())
        d->SetDrawObjectType(otNone);
    DisconnectMergeData();
    // 7.
    FreePages();
    ShowPageOrientation();
    // 8.
    SetDataBtnEnabled();
    m_commands->SetEnabled("EditCancelCmd", false);
    DispCurrentDesingfile();
    SetFileMenuEnabled();
    XQDesignerChangeModified(nullptr);
    mbNowPrinting = false;
    // 9.
    EmptyRunTempDir();
    mbRepeatByField = 0;
    return true;
}

void Tfrm_Main::OnlyFileClose()
{
    pnLeft1->pnPreImg->show();
    pnLeft1->pgPrvSheet->hide();
    if (TXQDesigner *d = CurrentDesigner())
        d->SetDrawObjectType(otNone);
    FreePages(false);
    DispCurrentDesingfile();
    SetFileMenuEnabled();
    XQDesignerChangeModified(nullptr);
}

bool Tfrm_Main::FileSaveCmdExecute(QObject *sender)
{
    if (!DocumentOpen() || Doc().mnDesignerCnt == 0)
        return false;
    bool ok;
    if (IsNewDesignName(Doc().mstrCurrentDGFFile) || !MayReplaceOnSave(Doc().mstrCurrentDGFFile)) {
        ok = FileSaveAsCmdExecute(sender);
    } else {
        // A design converted from an older page was named by no recent entry
        // on opening, its file not being there yet: the first save under the
        // name makes it, and the entry then finds it.
        const bool firstUnderName = !SameFile(Doc().mstrCurrentDGFFile, Doc().mstrReadOrSavedFile);
        ok = Doc().SaveDocument();
        if (ok) {
            if (firstUnderName && IsRecentDesignName(Doc().mstrCurrentDGFFile))
                AddRecentFile(Doc().mstrCurrentDGFFile, false);
        } else {
            MsgError(this, kSaveError);
        }
    }
    SetFileMenuEnabled();
    return ok;
}

bool Tfrm_Main::FileSaveAsCmdExecute(QObject *)
{
    if (!DocumentOpen() || Doc().mnDesignerCnt == 0)
        return false;
    for (;;) {
        const QString fn = RunFileDialog(this, true, QStringLiteral("디자인 파일 저장"), kDesignSaveFilter,
                                         QStringLiteral("dgf"), Settings.XQDesignDir, Doc().mstrCurrentDGFFile);
        if (fn.isEmpty()) {
            SetFileMenuEnabled();
            return false;
        }
        if (QFileInfo::exists(fn)
            && !MsgYesNo(this, "'" + QFileInfo(fn).fileName() + QStringLiteral("' 파일이 이미 존재합니다. 덮어쓰시겠습니까?")))
            continue; // refused: the dialog comes again
        if (!Doc().SaveDocumentAs(fn)) {
            MsgError(this, kSaveError);
            SetFileMenuEnabled();
            return false;
        }
        if (IsRecentDesignName(fn))
            AddRecentFile(fn, false);
        DispCurrentDesingfile();
        SetFileMenuEnabled();
        return true;
    }
}

void Tfrm_Main::AddRecentFile(const QString &fileName, bool store)
{
    MRUList.Add(fileName);
    if (store) {
        TRegistry reg;
        MRUList.Save(reg, ProgramRegKey);
    }
    RefreshRecentMenus();
}

bool Tfrm_Main::MayReplaceOnSave(const QString &FileName)
{
    if (!QFileInfo::exists(FileName) || SameFile(FileName, Doc().mstrReadOrSavedFile))
        return true;
    return AskYesNo(this, ReplaceExistingFileQuestion(FileName));
}

int Tfrm_Main::ReadPageSlot() const
{
    return Doc().mnDesignerCnt == 0 || !Doc().xqChkArray[Doc().mnCurrDesigner] ? Doc().mnDesignerCnt
                                                                                 : Doc().mnCurrDesigner;
}

bool Tfrm_Main::LoadPageFile(TDesignFileCheck &Checked)
{
    // As a whole design is taken: what the user stopped at the check stays so.
    const TUntrustedBatch seating(Checked.PicturesStopped);
    TXQDesigner *d = nullptr;
    if (Checked.Ok && Checked.Page) {
        // Read for one slot of this document, into a page it made for that
        // slot; the slot is the one the check was made for.
        const TXQDesignDocument::TSeating seatingPage(Doc());
        d = SeatReadPage(Checked.Slot, std::move(Checked.Page));
    } else if (Checked.Ok && Checked.Read && Checked.Read->PageCount() == 1 && TakeCheckedDocument(Checked)) {
        // A page file opened is a document of one page: the document the
        // check read is taken whole, as a container's is.
        d = CurrentDesigner();
    }
    if (!d) {
        Doc().ForgetNames();
        return false;
    }
    // A bound page binds the window to its data, as a whole design does.
    if (d->UsedDB())
        XQDesignerAfterLoadFromFile(d);
    // A whole design dropped on the only page is the file's document, as
    // 열기 reads it; any other page's design comes from no file on disk
    // under the document's name.
    if (Checked.SavesAsRead(Doc().PageCount())) {
        Doc().NameDocument(Checked.FileName);
        Doc().ReadFromItsFile();
    } else {
        Doc().NameConverted(Checked.FileName);
    }
    // An older file read only up to a record this version cannot make.
    if (d->LoadWasPartial())
        MsgWarning(this, QStringLiteral("디자인 파일의 일부만 변환되었습니다.\r\n") + d->LastFileError());
    return true;
}

void Tfrm_Main::FileOpenCmdExecute(QObject *)
{
    if (mbDirectOpen) {
        // 3. The command line is taken once; no document is open yet.
        mbDirectOpen = false;
        OpenDesignDocument(Doc().mstrCurrentDGFFile, nullptr, false);
        return;
    }
    // 2.
    const QString fn = RunFileDialog(this, false, QStringLiteral("디자인 파일 열기"), kDesignOpenFilter,
                                     QStringLiteral("dgf"), Settings.XQDesignDir, Doc().mstrCurrentDGFFile);
    if (fn.isEmpty() || !QFileInfo(fn).isFile())
        return;
    OpenDesignDocument(fn, nullptr, true);
}

bool Tfrm_Main::OpenDesignDocument(QString fn, QObject *sender, bool closeOpen)
{
    // The whole file is read apart first, its version question included: a
    // file that cannot be opened leaves the open document as it was. What
    // opens is what this read found, whatever the file becomes meanwhile.
    TDesignFileCheck checked = CheckDesignFile(fn, this);
    if (!checked.Ok) {
        if (!closeOpen)
            FileCloseCmdExecute(nullptr);
        return false;
    }
    // 2.1 Cancel in the save question keeps the open document.
    if (closeOpen && DocumentOpen() && !FileCloseCmdExecute(sender))
        return false;
    if (checked.AsContainer) {
        // A whole document under a page file's name is named as any design
        // read from such a file: a save never writes a document under it.
        if (LoadFromLumitraFile(checked) && Upper3Ext(fn) == QLatin1String("DGN"))
            Doc().NameConverted(fn);
    } else {
        LoadPageFile(checked);
    }
    DispCurrentDesingfile();
    if (!DocumentOpen()) {
        // 5.
        FileCloseCmdExecute(nullptr);
        return false;
    }
    AfterDocumentOpened();
    // 4.3 An entry names the file read, under its own name: an older page
    // file takes a design name no file carries yet, which the list would
    // offer and then not find.
    if (IsRecentDesignName(fn))
        AddRecentFile(fn, true);
    // 4.5
    if (KeepsZoomOnOpen(checked.Size))
        ZoomState();
    else
        mnStateZoom = 100;
    return true;
}

void Tfrm_Main::ReadDroppedDesign(const QString &fileName)
{
    TXQDesigner *page = CurrentDesigner();
    if (!page)
        return;
    // Checked first, as on every road: a file that cannot be read asks
    // nothing and leaves the page as it was. The page is read into one the
    // document makes for the slot it lands on.
    TDesignFileCheck checked = CheckDesignFileForPage(fileName, this, Doc(), ReadPageSlot());
    if (!checked.Ok)
        return;
    // A bound design is one design for every member: it may become the only
    // page of a document, as File Open makes it, never a page among others,
    // which the data commands refuse and a save could not write as bound.
    const TXQDesigner *dropped = checked.FirstPage();
    if (dropped && dropped->UsedDB() && pgDesigner->count() >= 2) {
        MsgInfo(this, QStringLiteral("복수 페이지를 이용한 라벨 편집잡업은 데이터 기능을 제공하지 않습니다."));
        return;
    }
    // The file takes the current page alone: its own changes are the ones
    // asked about, and the work is kept unless saved or given up.
    if (page->Modified()) {
        const int answer = MsgYesNoCancel(this, kSaveQuestion);
        if (answer == 1 ? !FileSaveCmdExecute(nullptr) : answer != 2)
            return;
    }
    if (!CurrentDesigner())
        return;
    // The page's data goes with the page it replaces: the data of a bound
    // page is the one document's data.
    if (CurrentDesigner()->UsedDB() || MemberTableOpen())
        DisconnectMergeData();
    // A whole document dropped on a page gives the page its first page.
    LoadPageFile(checked);
    DispCurrentDesingfile();
    if (DocumentOpen())
        ShowReadPage();
}

void Tfrm_Main::AfterDocumentOpened()
{
    // 4.1
    if (Doc().mnDesignerCnt > 1) {
        pgDesigner->setCurrentIndex(0);
        SelectPageAt(0);
    }
    for (int i = 0; i < Doc().mnDesignerCnt; ++i)
        if (Doc().xqChkArray[i] && Doc().xqDesigner[i]) {
            Doc().SetCurrentPage(i);
            break;
        }
    pnLeft1->pnPreImg->setVisible(!CurrentPageShowsOutline());
    pnLeft1->pgPrvSheet->setVisible(CurrentPageShowsOutline());
    ShowReadPage();
    // 4.4
    mnPrnMode = -1;
}

void Tfrm_Main::ShowReadPage()
{
    // 4.2 The landscape command and the sheet dialog show the page's own
    // orientation, and the dialog stands on the page's product, whose
    // catalogue label size the information line shows.
    ShowPageOrientation();
    if (TXQDesigner *d = CurrentDesigner()) {
        if (LocateSheetRequest)
            LocateSheetRequest(d->Sheet().CompName, d->Sheet().TypeName, d->Sheet().CodeName);
    }
    DispCurrentDesingfile();
    XQDesignerChangeModified(nullptr);
    SetFileMenuEnabled();
    if (TXQDesigner *d = CurrentDesigner())
        d->Edits().ClearUndo();
    m_commands->SetEnabled("EditCancelCmd", false);
    if (TXQDesigner *d = CurrentDesigner())
        d->SetDrawObjectType(otNone);
}

void Tfrm_Main::MRUListClick(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        MsgInfo(this, QStringLiteral("해당 디자인 파일을 찾을 수 없습니다."));
        return;
    }
    OpenDesignDocument(fileName, nullptr, true);
}

bool Tfrm_Main::DropLabelsBeyond(int count)
{
    if (count <= 0)
        return true;
    const auto pages = [this](auto each) {
        for (int i = 0; i < Doc().mnDesignerCnt; ++i)
            if (Doc().xqChkArray[i] && Doc().xqDesigner[i])
                each(i, *Doc().xqDesigner[i]);
    };
    const auto beyond = [count](const TXQDesigner &d) {
        return std::max(count, static_cast<int>(std::min<int64_t>(d.SheetInfo().LabelCount(), TXQDesigner::kMaxLabel)));
    };
    bool designed = false;
    pages([&](int, TXQDesigner &d) {
        for (int n = count + 1; n <= beyond(d) && !designed; ++n)
            designed = d.LabelDesigned(n);
    });
    // The labels the new product lacks would silently vanish at the next
    // save: the user decides, and No keeps the product and every label.
    if (designed && !MsgYesNo(this, GetLangText(36)))
        return false;
    // Every page then stands on a label the product has.
    pages([&](int i, TXQDesigner &d) {
        const bool shown = d.CurrentLabel() > count;
        if (!d.DropLabelsBeyond(count))
            MsgError(this, QStringLiteral("라벨 디자인을 읽지 못했습니다.\n") + d.LastFileError());
        if (TXQPvLabel *v = i < static_cast<int>(xqPrvLabel.size()) ? xqPrvLabel[i].data() : nullptr) {
            if (shown)
                v->MultiSelectInitialize();
            v->SyncFromDesigner();
        }
        d.viewport()->update();
    });
    if (TXQDesigner *d = CurrentDesigner())
        m_commands->SetEnabled("EditCancelCmd", !d->Edits().UndoList().empty());
    return true;
}

void Tfrm_Main::FileSheetChangeCmdExecute()
{
    if (ShowSheetDialog() != mrOk)
        return;
    if (!DropLabelsBeyond(ChosenSheetLabelCount ? ChosenSheetLabelCount() : 0))
        return;
    mbSelectChagne = true;
    for (int i = 0; i < Doc().mnDesignerCnt; ++i) {
        TXQDesigner *d = Doc().xqChkArray[i] ? Doc().xqDesigner[i] : nullptr;
        if (!d)
            continue;
        // The product the page has, in the same turn, changes nothing a
        // save writes: the page's answer compares.
        if (SetSheetToDesign)
            SetSheetToDesign(d);
        d->SetModified(true);
    }
    ShowLabelInfo();
    SetDataBtnEnabled();
    mbSelectChagne = false;
    SetFileMenuEnabled();
}

void Tfrm_Main::FileFileToClipExecute()
{
    TXQDesigner *d = CurrentDesigner();
    if (!d)
        return;
    const QString fn = RunFileDialog(this, false, QStringLiteral("클립파일 열기"), kClipFilter,
                                     QStringLiteral("clp"), Settings.XQDesignDir, {});
    if (fn.isEmpty())
        return;
    // The version word is read under the rule of every design read: a FIFO
    // chosen as a clip file is not waited on.
    QByteArray word;
    QString why;
    if (!ReadFileHead(fn, 2, word, why) || word.size() < 2)
        return;
    const int version = static_cast<uint8_t>(word[0]) | (static_cast<uint8_t>(word[1]) << 8);
    if (version >= 420)
        d->LoadFromClipFile(fn, true);
    else
        d->LoadCheckOldClipFile(fn, version);
}

void Tfrm_Main::FileClipToFileExecute()
{
    TXQDesigner *d = CurrentDesigner();
    if (!d || d->SelectedObjects().isEmpty())
        return;
    const QString fn = RunFileDialog(this, true, QStringLiteral("클립파일 저장"), kClipFilter,
                                     QStringLiteral("clp"), Settings.XQDesignDir, {});
    if (fn.isEmpty())
        return;
    if (!d->Edits().SaveToClipFile(fn))
        ShowMessageBox(this, QStringLiteral("클립파일을 저장할 수 없습니다.\n") + d->Edits().LastError(), GetLangText(5),
                       TMsgButtons::OK, TMsgIcon::Warning);
}
