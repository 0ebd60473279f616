// The window's view commands: tool bars, the side panel, the member grid,
// rulers, zoom steps, the page's orientation and the label information line.
#include "frm_Main.h"

#include "DataModule.h"
#include "MainShell.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "uCommon.h"

#include <QLabel>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>

namespace {

// Pairs each command with the object name of its tool bar. ViewToolBar uses the findChild result
// unchecked, so each name here must belong to an existing QToolBar.
const char *const kViewToolBars[][2] = {
    {"ViewBasicToolCmd", "vgpnlBasic"},
    {"ViewFontToolCmd", "vgpnlFontTool"},
    {"ViewImageToolCmd", "vgpnlImageTool"},
    {"ViewDataToolCmd", "vgpnlDataTool"},
};

} // namespace

void Tfrm_Main::BindViewCommands()
{
    TCommandList &c = *m_commands;
    for (const auto &vt : kViewToolBars) {
        const QString cmd = QString::fromLatin1(vt[0]);
        // The name is captured by value, because the loop's variable is gone when the command
        // runs.
        c.Bind(cmd, [this, cmd](QObject *) { ViewToolBar(cmd); });
    }
    c.Bind("ViewLeftToolCmd", [this](QObject *) { ViewLeftToolCmdExecute(); });
    c.Bind("ViewDataCmd", [this](QObject *) { ViewDataCmdExecute(); });
    c.Bind("mnuS_tRuler", [this](QObject *) { RulerItemClick("mnuS_tRuler"); });
    c.Bind("R1", [this](QObject *) { RulerItemClick("R1"); });
    // These hold their state only, so that the close writes back what was read.
    for (const char *n : {"ViewRulerCmd", "ViewStatusCmd", "ViewEditToolCmd", "ViewTipCmd"})
        c.Bind(n, [](QObject *) {});
    c.Bind("ViewZinCmd", [this](QObject *) { ViewZinCmdExecute(); });
    c.Bind("ViewZoutCmd", [this](QObject *) { ViewZoutCmdExecute(); });
    c.Bind("ViewZrealCmd", [this](QObject *) { ViewZrealCmdExecute(); });
    c.Bind("FileSheetScapeCmd", [this](QObject *sender) { FileSheetScapeCmdExecute(sender); });
}

// Flips the command's check mark first and then shows or hides the bar to match; a command outside
// the table would only have its mark flipped.
void Tfrm_Main::ViewToolBar(const QString &command)
{
    QAction *a = Action(command);
    a->setChecked(!a->isChecked());
    for (const auto &vt : kViewToolBars)
        if (command == QLatin1String(vt[0]))
            findChild<QToolBar *>(QString::fromLatin1(vt[1]))->setVisible(a->isChecked());
}

void Tfrm_Main::ViewLeftToolCmdExecute()
{
    QAction *a = Action("ViewLeftToolCmd");
    a->setChecked(!a->isChecked());
    pnLeft1->setVisible(a->isChecked());
}

void Tfrm_Main::ViewDataCmdExecute()
{
    QAction *a = Action("ViewDataCmd");
    a->setChecked(!a->isChecked());
    dgActiveMember->setVisible(a->isChecked());
    // Needs both the mark and an open member table, while the grid follows the mark alone.
    spActiveMember->setVisible(a->isChecked() && MemberTableOpen());
}

// The two ruler commands mirror each other: the clicked one flips and the other takes its new
// state, even if they differed before. The result goes to every page in use, not just the current
// one.
void Tfrm_Main::RulerItemClick(const QString &item)
{
    QAction *own = Action(item);
    QAction *other = Action(item == QLatin1String("R1") ? "mnuS_tRuler" : "R1");
    own->setChecked(!own->isChecked());
    other->setChecked(own->isChecked());
    for (int i = 0; i < Doc().mnDesignerCnt; ++i)
        if (Doc().xqChkArray[i] && Doc().xqDesigner[i])
            Doc().xqDesigner[i]->SetShowRuler(own->isChecked());
}

void Tfrm_Main::ViewZinCmdExecute()
{
    if (!CurrentPageShowsOutline())
        return;
    try {
        const TZoomStep s = ZoomInStep(CurrentDesigner()->Zoom());
        // After a step in there is room to step out, so that command is enabled whatever its
        // state; the step itself tells whether a further zoom in is possible.
        Action("ViewZoutCmd")->setEnabled(true);
        Action("ViewZinCmd")->setEnabled(s.zoomInEnabled);
        CurrentDesigner()->ZoomTo(s.zoom);
        // Set last, so it keeps the old zoom if ZoomTo throws.
        mnStateZoom = s.zoom;
    } catch (const std::exception &) {
        MsgError(this, QString::fromUtf16(u"오류"));
    }
}

// Mirrors ViewZinCmdExecute: zooming in becomes possible again, and the step decides whether
// zooming out still is.
void Tfrm_Main::ViewZoutCmdExecute()
{
    if (!CurrentPageShowsOutline())
        return;
    const TZoomStep s = ZoomOutStep(CurrentDesigner()->Zoom());
    Action("ViewZinCmd")->setEnabled(true);
    Action("ViewZoutCmd")->setEnabled(s.zoomOutEnabled);
    CurrentDesigner()->ZoomTo(s.zoom);
    mnStateZoom = s.zoom;
}

void Tfrm_Main::ViewZrealCmdExecute()
{
    if (!CurrentPageShowsOutline())
        return;
    // This step does not depend on the current zoom, and both directions are open after it.
    const TZoomStep s = ZoomRealStep();
    Action("ViewZinCmd")->setEnabled(true);
    Action("ViewZoutCmd")->setEnabled(true);
    CurrentDesigner()->ZoomTo(s.zoom);
    mnStateZoom = s.zoom;
}

void Tfrm_Main::FileSheetScapeCmdExecute(QObject *)
{
    // The page count is tested first, so the outline is not asked for when there are no pages.
    if (Doc().mnDesignerCnt == 0 || !CurrentPageShowsOutline())
        return;
    // Stays true while the orientation, the command's mark and the modified flag change, and is
    // cleared once the turn is complete.
    mbScapeChange = true;
    // The page's own orientation, kept in its design file, is turned; the
    // command's mark only shows it, whatever state it was left in.
    TXQDesigner *d = CurrentDesigner();
    // Orientation 1 is landscape; it becomes 0, and any other value becomes 1.
    d->SetPrinterOrientation(d->PrinterOrientation() == 1 ? 0 : 1);
    ShowPageOrientation();
    d->SetModified(true);
    mbScapeChange = false;
}

// Brings the command's mark and, if its hook is set, the sheet dialog in line with the current
// page. With no page, both show portrait.
void Tfrm_Main::ShowPageOrientation()
{
    const TXQDesigner *d = CurrentDesigner();
    const bool landscape = d && d->PrinterOrientation() == 1;
    Action("FileSheetScapeCmd")->setChecked(landscape);
    if (SetSheetDialogLandscape)
        SetSheetDialogLandscape(landscape);
}

int Tfrm_Main::ShowSheetDialog(bool landscape)
{
    // Without a dialog to run, callers get the same answer as when the user cancels.
    if (!m_showSheetDialog)
        return mrCancel;
    // Passed on before the dialog runs, so it opens with the requested orientation.
    if (SetSheetDialogLandscape)
        SetSheetDialogLandscape(landscape);
    return m_showSheetDialog();
}

// One landscape page among those in use is enough; unused or empty slots are skipped.
bool Tfrm_Main::DesignTurned() const
{
    for (int i = 0; i < Doc().mnDesignerCnt; ++i)
        if (Doc().xqChkArray[i] && Doc().xqDesigner[i] && Doc().xqDesigner[i]->PrinterOrientation() == 1)
            return true;
    return false;
}

// With no page or no sheet code the line keeps its old text; with a hidden outline it is cleared.
void Tfrm_Main::ShowLabelInfo()
{
    const TXQDesigner *d = CurrentDesigner();
    if (!d || d->SheetInfo().SheetCode.isEmpty())
        return;
    if (!d->Sheet().Visible()) {
        lblShowLabelInfo->clear();
        return;
    }
    TLabelInfoInput in;
    // Without a connection, or without a matching row, the unit stays at the default of
    // TLabelInfoInput.
    if (frmDM && frmDM->connLumitra.Connected()) {
        QSqlQuery qrTA100(frmDM->connLumitra.Database());
        if (qrTA100.exec(QStringLiteral("SELECT * FROM TA100 "))) {
            while (qrTA100.next()) {
                // The query returns the whole table, so the row is picked here; the first one with
                // the page's sheet code decides the unit.
                if (qrTA100.value(QStringLiteral("SHET_CODE")).toString() != d->SheetInfo().SheetCode)
                    continue;
                if (qrTA100.value(QStringLiteral("DISP_UNIT")).toString() == QLatin1String("INCH"))
                    in.unit = QStringLiteral("Inch");
                break;
            }
        }
    }
    long double width = 0, height = 0;
    // Fills width and height from the remembered label size and the page's own; when it returns
    // false, the text stays as it was.
    if (!ShownLabelSize(mstrLblWidth, mstrLblHeight, d->LabelWidth(), d->LabelHeight(), width, height))
        return;
    const TXQSheetInfo &si = d->SheetInfo();
    in.labelDescription = si.LabelDescription;
    in.codeName = d->Sheet().CodeName;
    in.sheetCode = si.SheetCode;
    in.labelGubun = si.LabelGubun;
    in.sheetWidth = si.SheetWidth;
    in.sheetHeight = si.SheetHeight;
    in.labelWidth = width;
    in.labelHeight = height;
    in.across = si.LabelRows;
    in.down = si.LabelCols;
    lblShowLabelInfo->setText(FormatLabelInfo(in));
}
