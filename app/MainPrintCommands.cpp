// The print and preview commands of the main window: the print command shows
// the print-range dialog and then the preview window, from which the pages
// are printed; the preview command shows the window with the settings as
// they stand. The road borrows the window's print fields for the command.
#include "MainCommands.h"
#include "MainPrintRoad.h"
#include "UPrintMargin.h"
#include "UPrnPreview.h"
#include "XQDesigner.h"
#include "frm_Main.h"

#include <QTabWidget>

namespace {

// The print state the road keeps between commands beyond the window's own
// fields; a child of the window, made on first use.
class TPrintRoadStore : public QObject {
public:
    using QObject::QObject;
    TPrintRoadState state;
};

TPrintRoadState &StoredState(Tfrm_Main &main)
{
    // No meta-object of its own, so it is found by its C++ type.
    for (QObject *child : main.children())
        if (auto *store = dynamic_cast<TPrintRoadStore *>(child))
            return store->state;
    return (new TPrintRoadStore(&main))->state;
}

} // namespace

bool PrintRoadRunning(const Tfrm_Main &main)
{
    for (QObject *child : main.children())
        if (auto *store = dynamic_cast<TPrintRoadStore *>(child))
            return store->state.mbNowPrinting;
    return false;
}

TMainPrintRoadLink::TMainPrintRoadLink(Tfrm_Main &main) : m(main), m_state(StoredState(main))
{
    m_state.mnPrnMode = m.mnPrnMode;
    m_state.nPrnLabels = m.Doc().nPrnLabels;
    m_state.mnSheetRepeatCnt = m.mnSheetRepeatCnt;
    m_state.mbSetedPrnRange = m.mbSetedPrnRange;
    m_state.mbSheetEachPrn = m.mbSheetEachPrn;
    m_state.isSinglePagePreview = m.isSinglePagePreview;
    m_state.isPrintLabelLayout = m.isPrintLabelLayout;
    m_state.mbNowPrinting = m.mbNowPrinting;
    m_state.mbRepeatByField = m.mbRepeatByField != 0;
    const TMainSettings &s = m.Settings;
    m_env.ClippingEnabled = s.ClippingEnabled;
    m_env.ClippingInner = s.ClippingInner;
    m_env.ClippingOuter = s.ClippingOuter;
    m_env.ImagePrintMode = s.ImagePrintMode;
    m_env.XQLabelOutlineWidth = m.XQLabelOutlineWidth;
    m_env.XQLabelOutlineColor = m.XQLabelOutlineColor;
    m_env.XQActivePrinter = s.XQActivePrinter;
    m_env.XQPrinter1 = s.XQPrinter1;
    m_env.XQPrinter2 = s.XQPrinter2;
    m_env.XQPrinter1_LeftMargin = s.XQPrinter1_LeftMargin;
    m_env.XQPrinter1_TopMargin = s.XQPrinter1_TopMargin;
    m_env.XQPrinter2_LeftMargin = s.XQPrinter2_LeftMargin;
    m_env.XQPrinter2_TopMargin = s.XQPrinter2_TopMargin;
}

TMainPrintRoadLink::~TMainPrintRoadLink()
{
    m.mnPrnMode = m_state.mnPrnMode;
    m.Doc().SetPrintedLabels(m_state.nPrnLabels);
    m.mnSheetRepeatCnt = m_state.mnSheetRepeatCnt;
    m.mbSetedPrnRange = m_state.mbSetedPrnRange;
    m.mbSheetEachPrn = m_state.mbSheetEachPrn;
    m.isSinglePagePreview = m_state.isSinglePagePreview;
    m.isPrintLabelLayout = m_state.isPrintLabelLayout;
    m.mbNowPrinting = m_state.mbNowPrinting;
    m.mbRepeatByField = m_state.mbRepeatByField ? 1 : 0;
    TMainSettings &s = m.Settings;
    s.ClippingEnabled = m_env.ClippingEnabled;
    s.ClippingInner = m_env.ClippingInner;
    s.ClippingOuter = m_env.ClippingOuter;
    s.ImagePrintMode = m_env.ImagePrintMode;
    m.XQLabelOutlineWidth = s.LabelOutlineWidth = m_env.XQLabelOutlineWidth;
    m.XQLabelOutlineColor = s.LabelOutlineColor = m_env.XQLabelOutlineColor;
    s.XQActivePrinter = m_env.XQActivePrinter;
    s.XQPrinter1 = m_env.XQPrinter1;
    s.XQPrinter2 = m_env.XQPrinter2;
    s.XQPrinter1_LeftMargin = m_env.XQPrinter1_LeftMargin;
    s.XQPrinter1_TopMargin = m_env.XQPrinter1_TopMargin;
    s.XQPrinter2_LeftMargin = m_env.XQPrinter2_LeftMargin;
    s.XQPrinter2_TopMargin = m_env.XQPrinter2_TopMargin;
}

int TMainPrintRoadLink::SlotCount() const
{
    return static_cast<int>(m.Doc().xqDesigner.size());
}

TXQDesigner *TMainPrintRoadLink::Page(int slot) const
{
    if (slot < 0 || slot >= SlotCount() || slot >= static_cast<int>(m.Doc().xqChkArray.size()) || !m.Doc().xqChkArray[size_t(slot)])
        return nullptr;
    return m.Doc().xqDesigner[size_t(slot)];
}

int TMainPrintRoadLink::CurrentSlot() const
{
    return m.Doc().mnCurrDesigner;
}

void TMainPrintRoadLink::MakeSlotCurrent(int slot)
{
    if (!m.pgDesigner)
        return;
    for (int i = 0; i < m.pgDesigner->count(); ++i)
        if (QWidget *tab = m.pgDesigner->widget(i); tab && tab->property("Tag").toInt() == slot) {
            m.SelectPageAt(i);
            return;
        }
}

TXQDataSet *TMainPrintRoadLink::MemberTable() const
{
    const TXQDesigner *d = m.CurrentDesigner();
    return d ? d->DataSource() : nullptr;
}

QString TMainPrintRoadLink::DesignFileName() const
{
    return m.Doc().mstrCurrentDGFFile;
}

QWidget *TMainPrintRoadLink::Owner()
{
    return &m;
}

bool ShowPrinterOffsetDialog(Tfrm_Main &main, QWidget *owner)
{
    if (!main.CurrentDesigner())
        return false;
    TMainPrintRoadLink link(main);
    return ShowSetMarginDialog(link, owner ? owner : &main);
}

void Tfrm_Main::PrintCurrentPage(bool toPrinter)
{
    // The commands are offered with a document open; a key reaching them
    // without one does nothing.
    if (!CurrentDesigner() || !DocumentOpen())
        return;
    TMainPrintRoadLink link(*this);
    if (toPrinter)
        FilePrnRangeExecute(link, this);
    else
        FilePrnPreviewCmdExecute(link, this);
}

void Tfrm_Main::BindPrintCommands()
{
    TCommandList &c = *m_commands;
    c.Bind("FilePrnRange", [this](QObject *) { PrintCurrentPage(true); });
    c.Bind("FilePrintCmd", [this](QObject *) { PrintCurrentPage(true); });
    c.Bind("FilePrnPreviewCmd", [this](QObject *) { PrintCurrentPage(false); });
}
