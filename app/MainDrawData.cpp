// The drawing tools of the main window and its data-management command.
#include "ActiveMembers.h"
#include "MainDataLink.h"
#include "MainWizard.h"
#include "ModalRunner.h"
#include "UDataManager.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "frm_Main.h"
#include "uCommon.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QTabWidget>

namespace {

// The drawing commands with the Tag each carries.
const char *const kDrawCommands[] = {
    "XQNoSelectCmd",  "XQDataCmd",    "XQLabelCmd",      "XQFxLabelCmd",  "XqRichLabelcmd", "XQVLabelCmd",
    "XQ2DBarCodeCmd", "XQBarcodeCmd", "XQZipBarcodeCmd", "XQLineCmd",     "XQArrowCmd",     "XQRectCmd",
    "XQRoundRectCmd", "XQCircleCmd",  "XQTableCmd",      "XQGradRectCmd", "XQWordartCmd",   "XQClipArtCmd",
    "XQImageCmd",     "XQReadMP3Cmd", "XQDspDirFileCmd", "XQMemoCmd"};

// The kind a drawing command or tool button draws: its Tag names it, and the
// memo command, whose Tag names none, draws memos.
bool CommandDrawKind(const QObject *sender, TObjectType &kind)
{
    if (!sender)
        return false;
    if (sender->objectName() == QLatin1String("XQMemoCmd")) {
        kind = otMemo;
        return true;
    }
    const auto *action = qobject_cast<const QAction *>(sender);
    return Tfrm_Main::DrawToolKind(action ? action->data().toInt() : sender->property("Tag").toInt(), kind);
}

// Two or more of the page's label marks, from 0 to its label count, are set.
bool LabelsDesignedOneByOne(const TXQDesigner &d)
{
    const int count = static_cast<int>(std::min<int64_t>(d.SheetInfo().LabelCount(), TXQDesigner::kMaxLabel));
    // The page answers for each label as it holds it.
    int marked = 0;
    for (int i = 0; i <= count; ++i)
        marked += d.LabelDesigned(i) ? 1 : 0;
    return marked >= 2;
}

bool IsTextKind(TObjectType t)
{
    return t == otLabel || t == otData || t == otDF || t == otAutoCD || t == otRichLabel;
}

} // namespace

// ---------------------------------------------------------------- drawing tools

bool Tfrm_Main::DrawToolKind(int tag, TObjectType &kind)
{
    static const struct {
        int tag;
        TObjectType kind;
    } table[] = {{80, otNone},       {81, otData},      {82, otLabel},    {83, otFxLabel}, {84, otBarcode},
                 {85, otZipBarcode}, {86, otLine},      {87, otArrow},    {88, otRect},    {89, otRoundRect},
                 {90, otEllipse},    {91, otTable},     {92, otGradRect}, {93, otWordArt}, {94, otClipArtN},
                 {116, otTable},     {137, otImage},    {138, otAutoCD},  {139, otDF},     {142, ot2DBarcode},
                 {200, otVLabel},    {300, otRichLabel}};
    for (const auto &e : table)
        if (e.tag == tag) {
            kind = e.kind;
            return true;
        }
    return false;
}

void Tfrm_Main::BindDrawAndDataCommands()
{
    TCommandList &c = *m_commands;
    // A tool is offered only when the object factory can make its kind, so
    // kinds switch on by themselves as their classes arrive.
    for (const char *name : kDrawCommands) {
        QAction *a = c.Action(QString::fromLatin1(name));
        TObjectType kind;
        if (!a || !CommandDrawKind(a, kind))
            continue;
        if (kind != otNone && !ObjectKindBuilt(kind))
            continue;
        // A directory listing comes only with the design file it was read
        // from: no tool places an empty one.
        if (kind == otDF)
            continue;
        c.Bind(QString::fromLatin1(name), [this](QObject *sender) { DrawToolSelected(sender); });
    }
    c.Bind("DataCreateOpenCmd", [this](QObject *) { DataCreateOpenCmdExecute(); });
    c.Bind("DataSearchPostNoCmd", [this](QObject *) { DataSearchPostNoCmdExecute(); });
}

void Tfrm_Main::DrawToolSelected(QObject *sender)
{
    TXQDesigner *d = CurrentDesigner();
    if (!d || Doc().mnCurrDesigner >= static_cast<int>(Doc().xqChkArray.size()) || !Doc().xqChkArray[Doc().mnCurrDesigner])
        return;
    if (!d->PropertyEditing() && d->isVisible())
        d->setFocus(Qt::OtherFocusReason);
    if (mbChangeDesignerDrawObjectType && sender) {
        // The clip-art tool would ask for an internet connection here; its
        // kind is not built, so its command never reaches this point.
        TObjectType kind;
        if (CommandDrawKind(sender, kind))
            d->SetDrawObjectType(kind);
    }
    const TObjectType kind = d->DrawObjectType();
    if (kind == otNone)
        return; // the select tool has no size and places nothing
    long double w = 0, h = 0;
    ObjectDefaultSize(kind, w, h);
    // Centred across the page by its default width in millimetres, whatever
    // the ruler shows; the page keeps the box on the label.
    const int left = (d->width() - d->MMToPixel(w)) / 2;
    const int top = d->MMToPixel(d->Sheet().TopMM()) + 5;
    const TPageBox box = d->NewObjectBox(kind, TPoint(left, top));
    const TRect r = d->ViewportRect(box);
    if (TXQGraphic *obj = AddNewXQObjects(r.Left, r.Top, r.Right, r.Bottom))
        d->PutInBox(*obj, box);
}

TXQGraphic *Tfrm_Main::AddNewXQObjects(int nObjX, int nObjY, int nObjW, int nObjH)
{
    TXQDesigner *d = CurrentDesigner();
    if (!d)
        return nullptr;
    const TObjectType kind = d->DrawObjectType();
    TXQGraphic *obj = d->AddObject(kind, TRect(nObjX, nObjY, nObjW, nObjH));
    if (obj) {
        if (IsTextKind(kind))
            d->UpdateSelectedObject(obj);
        if (kind == otLabel || kind == otAutoCD || kind == otDF || kind == otRichLabel)
            obj->ShowPropertyEditor(3);
        if (d->SingleDrawMode && kind != otNone) {
            d->SetDrawObjectType(otNone);
            d->viewport()->setCursor(Qt::ArrowCursor);
        }
        if (kind == otRichLabel && RemoveEmptyRichLabel(d, obj))
            obj = nullptr;
    } else {
        d->SetDrawObjectType(otNone);
        d->viewport()->setCursor(Qt::ArrowCursor);
    }
    return obj;
}

void Tfrm_Main::XQDesignerAfterDrawObjectTypeChange(TXQDesigner *, TObjectType kind)
{
    // The page returned to selection by itself: the select tool follows
    // without arming anything again; only the page gets its focus.
    if (kind != otNone)
        return;
    mbChangeDesignerDrawObjectType = false;
    DrawToolSelected(Action("XQNoSelectCmd"));
    mbChangeDesignerDrawObjectType = true;
}

// ---------------------------------------------------------------- merge data

bool Tfrm_Main::DataFunctionRefused()
{
    TXQDesigner *d = CurrentDesigner();
    if (d && d->SheetInfo().MixLBLCnt >= 1) {
        MsgInfo(this, QStringLiteral("복합칼선 제품은 데이터 기능을 제공하지 않습니다."));
        return true;
    }
    if (pgDesigner->count() >= 2) {
        MsgInfo(this, QStringLiteral("복수 페이지를 이용한 라벨 편집잡업은 데이터 기능을 제공하지 않습니다."));
        return true;
    }
    if (d && LabelsDesignedOneByOne(*d)) {
        MsgInfo(this, QStringLiteral("복수 라벨 편집작업은 데이터 기능을 제공하지 않습니다."));
        return true;
    }
    return false;
}

void Tfrm_Main::DataCreateOpenCmdExecute()
{
    if (DataFunctionRefused())
        return;
    if (!frmDM)
        return;
    isEditingOnly = false;
    mnShow = 1;
    frmDM->MainWindow = this;
    {
        TfrmDataManager dlg(*frmDM, *m_dataManagerLink, this);
        ModalRunner::Current().RunDialog(dlg);
        if (mData.mnDataFormExitState == 1)
            OpenActiveMember(dlg.mnSelectMode, dlg.mnGroupID, frmDM->tbMemberIndexFieldNames());
    }
    SetDataBtnEnabled();
}

void Tfrm_Main::SetDataBtnEnabled()
{
    const bool open = MemberTableOpen();
    const bool inUse = Doc().mnCurrDesigner < static_cast<int>(Doc().xqChkArray.size()) && Doc().xqChkArray[Doc().mnCurrDesigner];
    TXQDesigner *d = CurrentDesigner();
    // 1. A current member whose first field holds a value.
    const bool current = open && !dsActiveMember->FirstFieldNull();
    for (const char *cmd : {"DataFirstCmd", "DataPreCmd", "DataNextCmd", "DataLastCmd", "DataSearchCmd"})
        m_commands->SetEnabled(cmd, current);
    // 2.
    if (!inUse)
        m_commands->SetEnabled("XQDataCmd", false);
    else if (CurrentPageShowsOutline())
        m_commands->SetEnabled("XQDataCmd", current);
    m_commands->SetEnabled("DataCurrentCmd", open);
    m_commands->SetEnabled("DataCloseCmd", open);
    m_commands->SetEnabled("DataSaveAsCmd", open);
    bool manage = !open;
    if (inUse && d && d->SheetInfo().MixLBLCnt >= 1)
        manage = false;
    m_commands->SetEnabled("DataCreateOpenCmd", manage);
    // The sample designs replace the page the data is bound to: offered only
    // without merge data, on the tool bar as in the File menu.
    m_commands->SetEnabled("FileSampleDesignCmd", !open);
    if (!inUse || !d) {
        dgActiveMember->hide();
        spActiveMember->hide();
        return;
    }
    if (d->UsedDB()) {
        // A binding kept while its file is away has no members to show.
        if (dgActiveMember->isHidden() && Action("ViewDataToolCmd")->isChecked() && open) {
            dgActiveMember->show();
            spActiveMember->show();
        }
        // By records while the members are there to print.
        d->PrintSettings().PrintRepeatGubun = open ? 3 : 1;
        // The sheet cannot change under bound labels: its section folds away.
        if (pnLeft1->IsOpen(TLeftFunctionPanel::LabelSheet))
            pnLeft1->Collapse(TLeftFunctionPanel::LabelSheet);
    } else {
        dgActiveMember->hide();
        spActiveMember->hide();
        d->PrintSettings().PrintRepeatGubun = 1;
    }
}

// ---------------------------------------------------------------- the data manager's view of the window

QWidget *TMainDataManagerLink::Window()
{
    return &m;
}
const TMainDataBinding &TMainDataManagerLink::DataBinding() const
{
    return m.DataBinding();
}
void TMainDataManagerLink::SetDataFormExitState(int State)
{
    m.SetDataFormExitState(State);
}
QString TMainDataManagerLink::XQBaseDir() const
{
    return m.XQBaseDir();
}
QString TMainDataManagerLink::XQ7Dir() const
{
    return m.XQ7Dir();
}
QString TMainDataManagerLink::XQDataDir() const
{
    return m.XQDataDir();
}
void TMainDataManagerLink::OpenActiveMember(int Mode, int GroupID, const QString &ixField)
{
    m.OpenActiveMember(Mode, GroupID, ixField);
}
bool TMainDataManagerLink::isEditingOnly() const
{
    return m.isEditingOnly;
}
void TMainDataManagerLink::SetEditingOnly(bool value)
{
    m.isEditingOnly = value;
}
int TMainDataManagerLink::mnShow() const
{
    return m.mnShow;
}
void TMainDataManagerLink::SetShow(int value)
{
    m.mnShow = value;
}
void TMainDataManagerLink::SetRepeatByField(int value)
{
    m.mbRepeatByField = value;
}
void TMainDataManagerLink::SetXQDataDir(const QString &folder)
{
    m.Settings.XQDataDir = folder;
}
int TMainDataManagerLink::mnCurrDesigner() const
{
    return m.Doc().mnCurrDesigner;
}
int TMainDataManagerLink::mnDesignerCnt() const
{
    return m.Doc().mnDesignerCnt;
}

void TMainDataManagerLink::CreateFirstPage()
{
    if (m.Doc().xqChkArray.empty() || !m.Doc().xqChkArray[0])
        m.CreateXQDesigner(0, 0);
}

void TMainDataManagerLink::BindPage(int slot)
{
    m.BindPage(slot);
    // The grid, the print unit and the label sheet follow the binding.
    m.SetDataBtnEnabled();
}
void TMainDataManagerLink::CloseData()
{
    m.DataCloseCmdExecute();
}

void TMainDataManagerLink::SetDataBtnEnabled()
{
    m.SetDataBtnEnabled();
}

void TMainDataManagerLink::SetDataGridColumnWidths(int width)
{
    if (QAbstractItemModel *model = m.dgActiveMember->model())
        for (int i = 0; i < model->columnCount(); ++i)
            m.dgActiveMember->setColumnWidth(i, width);
}

void TMainDataManagerLink::CloseActiveMember()
{
    m.CloseActiveMemberTable();
}

bool TMainDataManagerLink::LabelDesignHandOver(int slot, bool simpleData, bool newDesign)
{
    return simpleData ? m.SimpleDataHandOver(slot, newDesign) : FieldPlacementHandOver(m, slot, newDesign);
}
