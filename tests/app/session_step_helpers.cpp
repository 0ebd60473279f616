/*
 * Plays one step of a session on the main window. Issue takes the page shown, records its state
 * before the step, then turns the step's a, b and c into pointer and key events, commands and
 * button presses, or hands the step to a method of its own. Format is one of those methods: it
 * works the format bar's boxes and buttons and the colour panel while they are enabled. The
 * recorded state and the undo baselines are members of Session, so the recording has to come
 * before the step acts.
 */
#include "session_runner.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

namespace session::detail {

// The command comes from a: 25 % 21 is 4, which is Bold. b and c do double duty, since b picks
// both the object clicked and the face, size or panel column, and c decides by its parity whether
// an object is clicked and also gives the panel row. Page() is used without a null check here,
// which holds because Issue returns early when there is no page.
void Session::Format(const Step &s)
{
    auto *nameBox = w.findChild<QComboBox *>(QStringLiteral("CBFontName"));
    auto *sizeBox = w.findChild<QComboBox *>(QStringLiteral("vgcmbtxtbxFontSize"));
    // An entry of a box's list: the list dropped down and the entry clicked.
    const auto choose = [](QComboBox *box, int index) {
        // A negative index is what findText gives for a face the box does not list, so such a step
        // leaves the list closed and changes nothing.
        if (!box || !box->isEnabled() || index < 0 || index >= box->count())
            return;
        box->showPopup();
        QAbstractItemView *view = box->view();
        const QModelIndex at = box->model()->index(index, 0);
        // The entry has to be scrolled into view first, because the click goes to its rectangle in
        // viewport coordinates and an entry further down would lie outside the viewport.
        view->scrollTo(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    };
    // The colour section's panel clicked at (b, c) in one of its modes.
    const auto panel = [&](QRadioButton *mode) {
        if (!mode->isEnabled())
            return;
        mode->click();
        QFrame *p = w.pnLeft1->pnColorSelect;
        // std::max keeps the remainder defined for a panel of no width or height. In a panel 100
        // wide, b = 250 clicks at x = 50.
        const QPoint at(s.b % std::max(1, p->width()), s.c % std::max(1, p->height()));
        Click(p, at);
    };
    // As a user formats: the object clicked first, or whatever the steps
    // before left selected.
    if (s.c % 2) {
        const QVector<TXQGraphic *> objs = Page()->Objects();
        if (!objs.isEmpty()) {
            const QPoint at = CentreOf(objs[s.b % objs.size()]);
            // Press and release fall on the same point, so the object is clicked without being
            // moved.
            PointerDrag(Page()->viewport(), at, at);
        }
    }
    const FormatCommand command = FormatOf(s);
    switch (command) {
    case FormatCommand::Face:
        if (nameBox)
            choose(nameBox, nameBox->findText(QString::fromUtf8(kFaces[s.b % std::size(kFaces)])));
        break;
    case FormatCommand::SizeTyped:
        if (sizeBox && sizeBox->isEnabled()) {
            sizeBox->setFocus();
            sizeBox->lineEdit()->selectAll();
            // Sizes from 6 to 40 are typed: b = 40 gives 6 + 40 % 35 = 11. The old text was
            // selected just before, so the digits replace it, and Return commits them.
            QTest::keyClicks(sizeBox, QString::number(6 + s.b % 35));
            QTest::keyClick(sizeBox, Qt::Key_Return);
        }
        break;
    case FormatCommand::SizeFromList:
        if (sizeBox)
            choose(sizeBox, s.b % std::max(1, sizeBox->count()));
        break;
    case FormatCommand::SizeByWheel:
        // Three notches one way: one size up or down.
        if (sizeBox && sizeBox->isEnabled())
            for (int notch = 0; notch < 3; ++notch) {
                // An angle delta of 120 is one notch of a common wheel; odd b turns it away from
                // the user, even b towards.
                QWheelEvent e(QPointF(5, 5), sizeBox->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, s.b % 2 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(sizeBox, &e);
            }
        break;
    case FormatCommand::FontColour:
        panel(w.pnLeft1->radFont);
        break;
    case FormatCommand::Fill:
        panel(w.pnLeft1->radFill);
        break;
    case FormatCommand::LineColour:
        panel(w.pnLeft1->radLine);
        break;
    case FormatCommand::Transparent:
        if (w.pnLeft1->radTran->isEnabled())
            w.pnLeft1->radTran->click();
        break;
    case FormatCommand::Count:
        // FormatOf's remainder never yields Count; the case keeps it out of the default branch,
        // where it would index past the button table.
        break;
    default: {
        // A button of the format bar, as the user presses it.
        const char *name = kFormatButtons[int(command) - int(FormatCommand::Bold)];
        QAction *a = w.Action(QString::fromLatin1(name));
        if (!a || !a->isEnabled())
            break;
        // A button that is not visible cannot be pressed by a user, so its action is triggered
        // directly instead.
        if (auto *b = qobject_cast<QToolButton *>(w.vgpnlFontTool->widgetForAction(a)); b && b->isVisible())
            b->click();
        else
            a->trigger();
        break;
    }
    }
}

void Session::Issue(const Step &s)
{
    TXQDesigner *d = Page();
    if (!d) {
        // Only a reopen that failed leaves no page: nothing else to issue.
        return;
    }
    QWidget *vp = d->viewport();
    // A copy of the list from before the step. Cases that add objects must ask the page again, as
    // Tool does for the object it has just made.
    const QVector<TXQGraphic *> objs = d->Objects();
    auto object = [&](int i) -> TXQGraphic * { return objs.isEmpty() ? nullptr : objs[i % objs.size()]; };
    // The bytes are taken only for steps that must leave them unchanged; for other steps the
    // member is emptied so that no earlier step's bytes linger.
    beforeBytes = ShowsOnly(s) ? DocumentBytes() : QByteArray();
    beforeUnsaved = w.AnyPageModified();
    beforeLabel = d->CurrentLabel();
    switch (s.op) {
    case Op::Tool: {
        const int before = d->ObjectCount();
        // Accepts a property dialog the tool may bring up; the answer goes back to Rejected
        // straight after the command, so it does not carry over to later steps.
        propertyAnswer = QDialog::Accepted;
        propertyValue = 0;
        Run(kTools[s.a % std::size(kTools)]);
        propertyAnswer = QDialog::Rejected;
        // A text tool opens its editor in place: something is typed and a
        // click beside the page ends editing.
        // Short words and long rows in Latin, Korean and digits, some with a
        // forced break, so that rows break in the boxes the session draws.
        static const char *const typedTexts[] = {"글 %1", "Jump over the lazy dog 라벨인쇄 %1",
                                                 "서울특별시 강남구 테헤란로 152 KIM MINJUN 귀하 %1",
                                                 "MMMMM|0123456789 세로글자 AB NO-%1"};
        bool typed = false;
        for (QPlainTextEdit *e : d->findChildren<QPlainTextEdit *>())
            if (e->isVisible()) {
                // b picks the text and also fills its %1: b = 7 takes the fourth text, ending in
                // "NO-7".
                e->setPlainText(QString::fromUtf8(typedTexts[s.b % std::size(typedTexts)]).arg(s.b));
                typed = true;
            }
        if (typed)
            PointerDrag(vp, {vp->width() - 3, vp->height() - 3}, {vp->width() - 3, vp->height() - 3});
        // Moves the new object only when the tool really added one and it alone is selected. The
        // target lies at x 40 to 739 and y 40 to 539, so b = 750 gives x = 90.
        if (d->ObjectCount() > before && d->SelectedObjects().size() == 1)
            PointerDrag(vp, CentreOf(d->Objects().last()), {40 + s.b % 700, 40 + s.c % 500});
        break;
    }
    case Op::Click:
        // When a is a multiple of 4, or the page is empty, the click goes near the viewport's
        // lower right corner instead of onto an object.
        if (TXQGraphic *o = object(s.a); o && s.a % 4)
            PointerDrag(vp, CentreOf(o), CentreOf(o), s.b % 2 ? Qt::ShiftModifier : Qt::NoModifier);
        else
            PointerDrag(vp, {vp->width() - 5, vp->height() - 5}, {vp->width() - 5, vp->height() - 5});
        break;
    case Op::Drag:
        if (TXQGraphic *o = object(s.a))
            PointerDrag(vp, CentreOf(o), CentreOf(o) + QPoint(s.b % 121 - 60, s.c % 121 - 60));
        break;
    case Op::DragInterrupted:
        if (TXQGraphic *o = object(s.a)) {
            const QPoint from = CentreOf(o), to = from + QPoint(s.b % 121 - 60, s.c % 121 - 60);
            PointerEvent(vp, QEvent::MouseButtonPress, from);
            PointerEvent(vp, QEvent::MouseMove, (from + to) / 2);
            PointerEvent(vp, QEvent::MouseMove, to);
            // The release is left out on purpose. Even c follows with a move that holds no button,
            // odd c with a new press elsewhere. c also sets the vertical distance: 61 moves 1
            // pixel down and then takes the second ending.
            if (s.c % 2 == 0)
                PointerEvent(vp, QEvent::MouseMove, to + QPoint(3, 3), Qt::NoButton);
            else
                PointerDrag(vp, {vp->width() - 5, vp->height() - 5}, {vp->width() - 5, vp->height() - 5});
        }
        break;
    case Op::Handle: {
        if (d->SelectedObjects().size() != 1 || !d->SelectedObjects()[0].obj)
            break;
        const TXQGraphic *o = d->SelectedObjects()[0].obj;
        const QPoint corners[] = {{o->Left(), o->Top()},
                                  {o->Left() + o->Width(), o->Top() + o->Height()},
                                  {o->Left() + o->Width(), o->Top()},
                                  {o->Left(), o->Top() + o->Height()}};
        const QPoint c = corners[s.a % 4];
        // Handles need not sit exactly on the corner, so the 7 by 7 pixels around it are searched
        // and the first hit is dragged. The offset is added to both ends, which keeps the movement
        // at exactly b % 81 - 40 and c % 81 - 40. When no point hits, the step does nothing.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (d->HandleAt(c.x() + dx, c.y() + dy) >= 0) {
                    PointerDrag(vp, c + QPoint(dx, dy), c + QPoint(dx + s.b % 81 - 40, dy + s.c % 81 - 40));
                    // Leaves both loops and Issue itself, so code added after the switch would not
                    // run for this step.
                    return;
                }
        break;
    }
    case Op::Key: {
        const Qt::KeyboardModifiers mods = s.b % 2 ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, kKeys[s.a % 4], mods);
        // Keys go to the designer itself, while pointer events go to its viewport.
        QApplication::sendEvent(d, &press);
        QKeyEvent release(QEvent::KeyRelease, kKeys[s.a % 4], mods);
        QApplication::sendEvent(d, &release);
        break;
    }
    case Op::Property:
        propertyAnswer = s.a % 2 ? QDialog::Accepted : QDialog::Rejected;
        propertyValue = s.b;
        Run("EditPropertyCmd");
        propertyAnswer = QDialog::Rejected;
        break;
    case Op::Undo:
        Run("EditCancelCmd");
        break;
    case Op::UndoAll: {
        // Undoes back to the page's baseline: with a depth of 2 and 5 steps listed, three undos
        // are issued. Each must be offered and must shorten the list, or a finding is made. A page
        // without a baseline is passed over.
        auto it = baselines.find(d);
        if (it == baselines.end())
            break;
        for (int guard = 0; d->Edits().UndoList().size() > it->second.depth && guard < 200; ++guard) {
            const size_t before = d->Edits().UndoList().size();
            if (!Run("EditCancelCmd")) {
                Fail("undo", QStringLiteral("undo is not offered with %1 steps in its list").arg(before));
                return;
            }
            if (d->Edits().UndoList().size() >= before) {
                Fail("undo", QStringLiteral("undo does not shorten its list of %1").arg(before));
                return;
            }
        }
        // The objects are compared only at exactly the baseline's depth. The list can already be
        // shorter, after single undos went past the baseline, or still longer when the limit of
        // 200 stopped the loop, and then the stored objects are no measure.
        if (d->Edits().UndoList().size() == it->second.depth) {
            const QByteArray now = ObjectsOf(d);
            if (now != it->second.objects)
                Fail("undo", QStringLiteral("undo back to the start does not give the starting objects (%1)")
                                 .arg(Difference(it->second.objects, now)));
        }
        break;
    }
    case Op::Cut:
        Run("EditCutCmd");
        break;
    case Op::Copy:
        Run("EditCopyCmd");
        break;
    case Op::Paste:
        Run("EditPasteCmd");
        break;
    case Op::Delete:
        Run("EditDeleteCmd");
        break;
    case Op::SelectAll:
        Run("EditSelectAllCmd");
        break;
    case Op::Group:
        Button("tbObjBind");
        break;
    case Op::Ungroup:
        Button("tbObjRelease");
        break;
    case Op::Align:
        Button(kAlign[s.a % std::size(kAlign)]);
        break;
    case Op::Stack:
        Button(s.a % 2 ? "tbSendToBack" : "tbBringToFront");
        break;
    case Op::LabelClick:
        ClickLabel(s.a);
        break;
    case Op::LabelPaste:
        LabelMenu(s.a, "mnCopy");
        LabelMenu(s.b, "mnPaste");
        break;
    case Op::PageAdd:
        PageButton("vgmgImage2");
        break;
    case Op::PageDelete:
        PageButton("vgmgImage3");
        break;
    case Op::PageSwitch:
        w.pgDesigner->setCurrentIndex(s.a % std::max(1, w.pgDesigner->count()));
        break;
    case Op::Zoom:
        Run(kZoom[s.a % 3]);
        break;
    case Op::Ruler:
        Run("mnuS_tRuler");
        break;
    case Op::Orientation:
        Run("FileSheetScapeCmd");
        break;
    case Op::Preview:
        Run("FilePrnPreviewCmd");
        break;
    case Op::Print:
        PrintTwice(s);
        break;
    case Op::Save:
        SaveStep();
        break;
    case Op::SaveFailing:
        FailingSave();
        break;
    case Op::Reopen:
        Reopen();
        break;
    case Op::LabelMove:
        DragLabels(s.a, s.b, s.c);
        break;
    case Op::Bind:
    case Op::DataManagerClose:
    case Op::HandOverUnsaved:
        if (s.op == Op::Bind)
            Bind(s);
        else if (s.op == Op::DataManagerClose)
            DataManagerClose();
        else
            HandOverUnsaved(s);
        // A window manager gives the main window back its activation when
        // the data manager closes; offscreen nothing does.
        w.activateWindow();
        // Activation reaches the window through events, so they are processed here rather than
        // left for the next step.
        QApplication::processEvents();
        break;
    case Op::Record:
        MoveRecord(s);
        break;
    case Op::CurrentData:
        CurrentData(s);
        break;
    case Op::Format:
        Format(s);
        break;
    case Op::PrintData:
        PrintByData(s);
        break;
    case Op::SheetChange:
        ChangeProduct(s);
        break;
    case Op::OpenOther:
        OpenOtherProduct(s);
        break;
    case Op::PasteAll:
        LabelMenu(s.a, s.b % 2 ? "mnPasteAll" : "mnCurrPasteAll");
        break;
    case Op::DataClose:
        Run("DataCloseCmd");
        break;
    case Op::Settings:
        ConfirmSettings();
        break;
    case Op::OpenRoad:
        OpenByRoad(s);
        break;
    case Op::New:
        NewDesign(s);
        break;
    case Op::NewCancelled:
        NewCancelled();
        break;
    case Op::DataMoved:
        DataFileMoved(s);
        break;
    case Op::OpenBeside:
        OpenBeside(s);
        break;
    case Op::OpenBoundCut:
        OpenBoundCut(s);
        break;
    case Op::DropBound:
        DropBound(s);
        break;
    case Op::WizardCancelled:
        WizardCancelled(s);
        break;
    // The switch has no default, so a compiler that checks enum switches can report a new Op
    // without a case.
    case Op::Count:
        break;
    }
}

} // namespace session::detail
