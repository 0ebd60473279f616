// The main window's commands on the selected objects of the current page:
// the command state that follows each selection, properties, lock, stacking,
// groups, alignment against the first object, centring and fitting on the
// label, and the designer's two pop-up menus.
#include "MainObjectState.h"
#include "PlainColours.h"
#include "XQBarcode.h"
#include "XQDCustomLabel.h"
#include "XQDImage.h"
#include "XQDLine.h"
#include "XQDShapes.h"
#include "XQDesigner.h"
#include "frm_Main.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Count and anyPicture are gathered over the whole selection, while the remaining facts describe
// the first entry. An entry with a null obj stands for a group, and dynamic_cast on null yields
// null, so the picture loop passes over it.
TSelectionFacts FactsOf(const QVector<TXQSelEntry> &sel)
{
    TSelectionFacts f;
    f.count = static_cast<int>(sel.size());
    for (const TXQSelEntry &e : sel)
        if (dynamic_cast<const TXQImage *>(e.obj))
            f.anyPicture = true;
    // Leaves with count already filled in but firstIsObject still false. SelectedChangeState needs
    // both: a lone group arrives as count 1 without an object, and that is what turns the release
    // command on.
    if (sel.isEmpty() || !sel.first().obj)
        return f;
    TXQGraphic *first = sel.first().obj;
    f.firstIsObject = true;
    f.kind = first->ObjectType();
    f.firstLock = first->Lock();
    f.penColor = first->Pen().Color();
    f.left = first->ObjectLeft();
    f.top = first->ObjectTop();
    f.width = first->ObjectWidth();
    f.height = first->ObjectHeight();
    // A barcode leaves fontColor, alignment and layout at their defaults. That does no harm
    // because SelectedChangeState reads those three only for the kinds that IsText accepts.
    if (const auto *t = dynamic_cast<const TXQCustomLabel *>(first)) {
        f.fontName = t->FontName();
        f.fontSize = t->FontSize();
        f.fontStyle = t->FontStyle();
        f.fontColor = t->FontColor();
        f.alignment = t->Alignment();
        f.layout = t->Layout();
    } else if (const auto *b = dynamic_cast<const TXQBarcode *>(first)) {
        f.fontName = b->FontName();
        f.fontSize = b->FontSize();
        f.fontStyle = static_cast<TFontStyles>(b->FontStyle());
    }
    return f;
}

} // namespace

// ---------------------------------------------------------------- state

void Tfrm_Main::ApplyObjectCommandState(const TObjectCommandState &s)
{
    TCommandList &c = *m_commands;
    // Each name is tried as a command first and then as a child widget's object name; a name that
    // matches neither is skipped silently. A misspelt name in the rule therefore shows up only as
    // a control that never changes.
    for (auto it = s.enabled.constBegin(); it != s.enabled.constEnd(); ++it) {
        if (QAction *a = c.Action(it.key())) {
            if (a->isEnabled() != it.value())
                c.SetEnabled(it.key(), it.value());
        } else if (QWidget *w = findChild<QWidget *>(it.key())) {
            if (w->isEnabled() != it.value())
                w->setEnabled(it.value());
        }
    }
    for (auto it = s.checked.constBegin(); it != s.checked.constEnd(); ++it) {
        if (QAction *a = c.Action(it.key())) {
            if (a->isChecked() != it.value()) {
                // Showing a state must not act like a press, so toggled() is held back while the
                // mark is written.
                const QSignalBlocker block(a);
                a->setChecked(it.value());
            }
        } else if (auto *b = findChild<QAbstractButton *>(it.key())) {
            if (b->isChecked() != it.value()) {
                // Same reason as for the actions: handlers connected to the button would otherwise
                // take this for a choice by the user.
                const QSignalBlocker block(b);
                b->setChecked(it.value());
            }
        }
    }
    if (s.nameBoxColor)
        if (auto *box = findChild<QComboBox *>(QStringLiteral("CBFontName")))
        {
            // clSilver is what NameBoxState stores for a switched-off box. The other value it
            // stores, clWindowText, removes the colour override instead of painting one.
            if (*s.nameBoxColor == clSilver)
                SetPlainColours(box, QColor(), QColor(0xc0, 0xc0, 0xc0));
            else
                ClearPlainColours(box);
        }
    // The control-less command FontCmd holds the format-controls flag.
    if (QAction *flag = c.Action(QStringLiteral("FontCmd")); flag && flag->isEnabled() != s.formatActive)
        c.SetEnabled(QStringLiteral("FontCmd"), s.formatActive);
    // The four values count only when positionEnabled holds something. A partial state, such as
    // the one SetAlignMenuEnabled builds, leaves it empty and so does not wipe the read-out with
    // zeros.
    if (s.positionEnabled) {
        SetObjectPositionEnabled(*s.positionEnabled);
        SetObjectPosition(s.position[0], s.position[1], s.position[2], s.position[3]);
    }
    if (s.font)
        ShowFontReadout(s.font->name, s.font->size);
    if (s.panelColor)
        ShowPanelColor(*s.panelColor);
    if (s.repaintThumbnail)
        RepaintLabelView();
    // Focus moves only if radFill is on screen at that moment; otherwise it stays where it was.
    if (s.focusFill && pnLeft1->radFill->isVisible())
        pnLeft1->radFill->setFocus();
}

// The flag has no member of its own: it lives in the enabled state of FontCmd, which
// ApplyObjectCommandState writes. The action is used without a null check, so that command has to
// exist before the first call.
bool Tfrm_Main::FormatControlsActive() const
{
    return m_commands->Action(QStringLiteral("FontCmd"))->isEnabled();
}

// The whole path of a selection change: objects become facts, facts become wanted states, and the
// states are written to the controls. The old flag is read before ApplyObjectCommandState replaces
// it with the new one.
void Tfrm_Main::XQDesignerAfterSelectedChange(TXQDesigner *, const QVector<TXQSelEntry> &objects, int)
{
    ApplyObjectCommandState(SelectedChangeState(FactsOf(objects), FormatControlsActive()));
}

// Writes a box only when its content really differs, in two tests. The first compares numbers, so
// a typed "12.50" is left alone when the value is 12.5. The second compares texts: 12.345 is shown
// as "12.34", which never equals the value as a number but does equal PositionText's result, so
// the box is not rewritten on each refresh.
void Tfrm_Main::SetObjectPosition(long double eL, long double eT, long double eW, long double eH)
{
    const long double values[4] = {eL, eT, eW, eH};
    QLineEdit *boxes[4] = {pnLeft1->seLeft, pnLeft1->seTop, pnLeft1->seWidth, pnLeft1->seHeight};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double shown = boxes[i]->text().toDouble(&ok);
        if (ok && shown == static_cast<double>(values[i]))
            continue;
        const QString text = PositionText(values[i]);
        if (boxes[i]->text() != text)
            boxes[i]->setText(text);
    }
}

void Tfrm_Main::SetObjectPositionEnabled(bool bValue)
{
    for (QLineEdit *box : {pnLeft1->seLeft, pnLeft1->seTop, pnLeft1->seWidth, pnLeft1->seHeight})
        if (box->isEnabled() != bValue)
            box->setEnabled(bValue);
}

// The current flag has to be copied in first. ApplyObjectCommandState writes formatActive every
// time, and its default of false would switch FontCmd off as a side effect of changing the
// alignment commands. The other three wrappers that build a partial state do the same.
void Tfrm_Main::SetAlignMenuEnabled(int ObjCount)
{
    TObjectCommandState s;
    s.formatActive = FormatControlsActive();
    AlignMenuState(s, ObjCount);
    ApplyObjectCommandState(s);
}

// Switches the font controls but passes the format-controls flag through as it was, so a caller
// that wants the flag changed has to set FontCmd itself, as BindObjectCommands does.
void Tfrm_Main::SetFontAttribMenuEnabled(bool bFlag)
{
    TObjectCommandState s;
    s.formatActive = FormatControlsActive();
    FontAttribMenuState(s, bFlag);
    ApplyObjectCommandState(s);
}

void Tfrm_Main::SetImgEditMenuEnabled(bool bFlag)
{
    TObjectCommandState s;
    s.formatActive = FormatControlsActive();
    ImgEditMenuState(s, bFlag);
    ApplyObjectCommandState(s);
}

void Tfrm_Main::SetColorBtnEnabled(QRadioButton *objColor, bool bFlag)
{
    if (objColor && objColor->isEnabled() != bFlag)
        objColor->setEnabled(bFlag);
}

void Tfrm_Main::SetEditMenuEnabled(bool bFlag)
{
    TObjectCommandState s;
    s.formatActive = FormatControlsActive();
    EditMenuState(s, bFlag);
    ApplyObjectCommandState(s);
}

// For commands that move or resize objects while the selection stays the same. It follows step 6
// of SelectedChangeState: exactly one selected object gives live values, while no page, several
// entries or a single group give disabled boxes with zeros.
void Tfrm_Main::RefreshPositionReadout()
{
    const TXQDesigner *d = CurrentDesigner();
    const TXQGraphic *obj = d && d->SelectedObjects().size() == 1 ? d->SelectedObjects().first().obj : nullptr;
    SetObjectPositionEnabled(obj != nullptr);
    if (obj)
        SetObjectPosition(obj->ObjectLeft(), obj->ObjectTop(), obj->ObjectWidth(), obj->ObjectHeight());
    else
        SetObjectPosition(0, 0, 0, 0);
}

// ---------------------------------------------------------------- commands

int Tfrm_Main::ObjectAlignCode(int tag)
{
    // Tool buttons carry 95 to 102; menu items carry the code itself.
    static const int codes[] = {11, 12, 13, 14, 21, 22, 23, 24};
    // Tag 97 gives codes[2], which is 13, and tag 99 gives codes[4], which is 21. The order of the
    // table is therefore tied to the order of the button tags.
    if (tag >= 95 && tag <= 102)
        return codes[tag - 95];
    // Anything outside the range passes unchanged, including the 0 that SenderTag gives for a
    // sender without a tag.
    return tag;
}

// Edits the first selected object and then copies its properties to the other selected objects of
// the same format family, so a barcode selected behind a label is left as it is.
void Tfrm_Main::EditPropertyCmdExecute()
{
    TXQDesigner *d = CurrentDesigner();
    if (!d || d->SelectedObjects().isEmpty())
        return;
    // A copy, not a reference: the designer's own list may change while the dialog is open, and
    // the loop below still needs the entries as they were at the start.
    const QVector<TXQSelEntry> sel = d->SelectedObjects();
    TXQGraphic *first = sel.first().obj;
    if (!first)
        return;
    bool kept = false;
    // The callback captures locals by reference, and kept is read straight after the call, so this
    // relies on EditProperties running it before it returns.
    d->EditProperties(first, 2, [&] {
        // The dialog may have freed or replaced nothing; take the selection again.
        const QVector<TXQGraphic *> now = d->GetAllSelectedObject();
        kept = now.contains(first);
        if (!kept)
            return;
        // Starts at 1 because entry 0 is the source. The pointers in sel date from before the
        // dialog, so the membership test must stay ahead of o->ObjectType(): an object that is
        // gone is then compared by address but never dereferenced.
        for (int i = 1; i < sel.size(); ++i)
            if (TXQGraphic *o = sel[i].obj; o && now.contains(o) && SameFormatFamily(first->ObjectType(), o->ObjectType()))
                o->SetProperty(first, 0xFFFF);
    });
    // True in two cases: the callback did not run, or it ran and found the first object no longer
    // selected. Neither needs a refresh here.
    if (!kept)
        return;
    d->viewport()->update();
    d->CurrentLabelToLabelImage();
    d->DoSelectedChange();
}

// Works out the new lock state from the sender. The button tbObjLock has already flipped itself
// when its click arrives, so its state is taken as it stands; for other senders the new state is
// the opposite of the action's present one.
void Tfrm_Main::ObjLockCmdExecute(QObject *sender)
{
    TXQDesigner *d = CurrentDesigner();
    QAction *a = Action(QStringLiteral("ObjLockCmd"));
    bool value = !a->isChecked();
    if (auto *button = qobject_cast<QToolButton *>(sender); button && button->objectName() == QLatin1String("tbObjLock"))
        value = button->isChecked();
    // The action is set even without a current page. With one, the next selection change
    // overwrites the mark with the first object's own lock.
    a->setChecked(value);
    if (d)
        d->ObjectLock(value);
}

void Tfrm_Main::ObjectAlignClick(QObject *sender)
{
    if (TXQDesigner *d = CurrentDesigner())
        d->SelectedObjectAlign(ObjectAlignCode(SenderTag(sender)));
}

// Handlers are bound first, the menus are built next and the starting state is written last,
// because ApplyObjectCommandState can only reach commands and widgets that it finds by name.
void Tfrm_Main::BindObjectCommands()
{
    TCommandList &c = *m_commands;
    c.Bind("EditPropertyCmd", [this](QObject *) { EditPropertyCmdExecute(); });
    c.Bind("ObjLockCmd", [this](QObject *sender) { ObjLockCmdExecute(sender); });
    c.Bind("tbBringToFront", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner())
            d->OBJBringToFront();
    });
    c.Bind("tbSendToBack", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner())
            d->OBJSendToBack();
    });
    c.Bind("tbObjBind", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner())
            d->BindGroup();
    });
    c.Bind("tbObjRelease", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner())
            d->ReleaseGroup();
    });
    // Centring changes coordinates but not which objects are selected, so the handler repaints the
    // page and rereads the position boxes itself. Fitting to the label below does likewise.
    c.Bind("tbObjAdjustCenter", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner()) {
            d->SetPositionToLabelCenter();
            d->viewport()->update();
            RefreshPositionReadout();
        }
    });
    c.Bind("tbObjSameLabel", [this](QObject *) {
        if (TXQDesigner *d = CurrentDesigner()) {
            d->SetEqualToLabelSize();
            d->viewport()->update();
            RefreshPositionReadout();
        }
    });
    // One handler serves all eight commands; which alignment is meant comes solely from the
    // sender's tag, so a new button needs its tag set as well as its name added here.
    for (const char *n : {"tbObjHorzLeft", "tbObjHorzCenter", "tbObjHorzRight", "tbObjHorzEqual", "tBObjVertTop",
                          "tBObjVertCenter", "tBObjVertBottom", "tBObjVertEqual"})
        c.Bind(n, [this](QObject *sender) { ObjectAlignClick(sender); });
    // The format-controls flag is this command's enabled state; it has no control.
    c.Bind("FontCmd", [](QObject *) {});

    // The position read-out and the colour section work with the selection.
    for (QFrame *section : {pnLeft1->SectionPanel(TLeftFunctionPanel::ObjectSettings),
                            pnLeft1->SectionPanel(TLeftFunctionPanel::Colour)})
        if (auto *body = section->findChild<QWidget *>(section->objectName() + QStringLiteral("_Body")))
            body->setEnabled(true);
    BuildObjectMenus();
    BindFormatCommands();

    // The state before the first selection.
    SetEditMenuEnabled(false);
    SetImgEditMenuEnabled(false);
    SetFontAttribMenuEnabled(false);
    // The calls above carry the flag through unchanged, so it has to be cleared explicitly.
    c.SetEnabled("FontCmd", false);
    c.SetEnabled("EditInsertSymbolCmd", false);
    // Default facts mean nothing is selected. Since the flag is passed as false, the rule skips
    // the font controls, which is why they were switched off separately above.
    TObjectCommandState s = SelectedChangeState(TSelectionFacts{}, false);
    ApplyObjectCommandState(s);
    {
        // Preselects the font colour mode without setting off the handlers of a real choice.
        const QSignalBlocker block(pnLeft1->radFont);
        pnLeft1->radFont->setChecked(true);
    }
}

void Tfrm_Main::AttachObjectEvents(TXQDesigner *d)
{
    // Each page's designer gets this callback, but only the current one may drive the window's
    // controls. A selection change on a page in the background is dropped here.
    d->AfterSelectedChange = [this](TXQDesigner *sender, const QVector<TXQSelEntry> &objects, int count) {
        if (sender == CurrentDesigner())
            XQDesignerAfterSelectedChange(sender, objects, count);
    };
    // These copy the menu pointers as they are now, so BuildObjectMenus must have run before a
    // designer is attached.
    d->PopupObject = PMObject;
    d->PopupDesigner = PMDesigner;
}

// ---------------------------------------------------------------- pop-up menus

QString Tfrm_Main::ObjectMenuName(const TXQGraphic &obj)
{
    // An arrow head at either end is enough to name a line as an arrow, and one rounding size
    // above zero is enough for a rounded rectangle. Other objects go by their own ObjectName().
    if (const auto *line = dynamic_cast<const TXQLine *>(&obj);
        line && (line->StartArrowStyle() != asNone || line->EndArrowStyle() != asNone))
        return QStringLiteral("화살표 ");
    if (const auto *rect = dynamic_cast<const TXQRect *>(&obj);
        rect && (rect->RoundWidth() > 0 || rect->RoundHeight() > 0))
        return QStringLiteral("둥근사각형 ");
    return obj.ObjectName();
}

// Runs each time the object menu is about to open and fits the items to the selection. The items
// are looked up by object name and used without a null check, so the names here must match those
// given in FillObjectMenu.
void Tfrm_Main::PMObjectPopup()
{
    // An empty menu is the sign that it has not been filled yet. Adding an action to PMObject
    // anywhere else before its first opening would keep FillObjectMenu from running.
    if (PMObject->actions().isEmpty())
        FillObjectMenu();
    const TXQDesigner *d = CurrentDesigner();
    const TXQGraphic *one = d && d->SelectedObjects().size() == 1 ? d->SelectedObjects().first().obj : nullptr;
    QAction *property = PMObject->findChild<QAction *>(QStringLiteral("pmProperty"));
    const QString caption = QStringLiteral("등록정보(&G)...");
    // Built from the bare caption each time, so object names from earlier openings do not pile up.
    property->setText(one ? ObjectMenuName(*one) + QLatin1Char(' ') + caption : caption);
    PMObject->findChild<QAction *>(QStringLiteral("U1"))->setVisible(one && one->ObjectType() == otLabel);
    QAction *imageEdit = PMObject->findChild<QAction *>(QStringLiteral("mnImageEdit"));
    const bool picture = one && ObjectKinds::IsPictureEdit(one->ObjectType());
    imageEdit->setVisible(picture);
    imageEdit->setEnabled(picture);
    for (const char *n : {"F5", "P3", "MenuItem29", "L3"})
        PMObject->findChild<QAction *>(QString::fromLatin1(n))->setVisible(MemberTableOpen());
}

void Tfrm_Main::BuildObjectMenus()
{
    PMObject = new QMenu(this);
    PMObject->setObjectName(QStringLiteral("PMObject"));
    // A separator with nothing shown on one side of it is not shown.
    PMObject->setSeparatorsCollapsible(true);
    // Its items are made as it first opens: no start shows them.
    connect(PMObject, &QMenu::aboutToShow, this, &Tfrm_Main::PMObjectPopup);

    // The background menu shows its commands as they stand.
    PMDesigner = findChild<QMenu *>(QStringLiteral("PMDesigner"));
    // The menu is looked up, not created, so a child named PMDesigner must already exist in the
    // window. Clearing it drops whatever entries it held.
    PMDesigner->clear();
    PMDesigner->setSeparatorsCollapsible(true);
    for (const char *n : {"EditCancelCmd", "", "EditPasteCmd", "FileSaveCmd", "FilePrnRange", "FileSheetChangeCmd", "",
                          "DataFirstCmd", "DataPreCmd", "DataNextCmd", "DataLastCmd", "", "FileFileToClip",
                          "FileClipToFile", "", "R1"}) {
        // An empty string in the list marks the place of a separator.
        if (!*n)
            PMDesigner->addSeparator();
        else
            PMDesigner->addAction(Action(QString::fromLatin1(n)));
    }
}

void Tfrm_Main::FillObjectMenu()
{
    // Makes a menu item that runs a command by name and passes itself as the sender. Only items
    // that PMObjectPopup has to find again are given an object name.
    const auto item = [this](const QString &name, const QString &caption, const char *command) {
        auto *a = new QAction(caption, PMObject);
        if (!name.isEmpty())
            a->setObjectName(name);
        const QString cmd = QString::fromLatin1(command);
        // The object menu's items are never disabled; their commands tolerate any selection.
        connect(a, &QAction::triggered, this, [this, cmd, a] { m_commands->Execute(cmd, a); });
        PMObject->addAction(a);
        return a;
    };
    item("pmProperty", QStringLiteral("등록정보(&G)..."), "EditPropertyCmd");
    PMObject->addSeparator();
    {
        // Made by hand because it runs no command: it opens the first object's properties with
        // mode 3, where EditPropertyCmdExecute uses 2, and copies nothing to the other selected
        // objects.
        auto *u1 = new QAction(QStringLiteral("문자열 편집"), PMObject);
        u1->setObjectName(QStringLiteral("U1"));
        connect(u1, &QAction::triggered, this, [this] {
            TXQDesigner *d = CurrentDesigner();
            if (d && !d->SelectedObjects().isEmpty() && d->SelectedObjects().first().obj)
                d->EditProperties(d->SelectedObjects().first().obj, 3);
        });
        PMObject->addAction(u1);
    }
    QAction *imageEdit = item("mnImageEdit", QStringLiteral("이미지 편집"), "ImageEditCmd");
    imageEdit->setToolTip(QStringLiteral("이미지 편집"));
    item({}, QStringLiteral("이미지 파일로 저장"), "ImageSaveFileCmd");
    PMObject->addSeparator();
    item({}, QStringLiteral("라벨크기에 맞춤"), "tbObjSameLabel");
    item({}, QStringLiteral("라벨중심에 맞춤"), "tbObjAdjustCenter");
    PMObject->addSeparator();
    item({}, QStringLiteral("잘라내기"), "EditCutCmd");
    item({}, QStringLiteral("복사"), "EditCopyCmd");
    item({}, QStringLiteral("붙여넣기"), "EditPasteCmd");
    item({}, QStringLiteral("지우기"), "EditDeleteCmd");
    PMObject->addSeparator();
    item("F5", QStringLiteral("처음 데이터"), "DataFirstCmd");
    item("P3", QStringLiteral("이전 데이터"), "DataPreCmd");
    item("MenuItem29", QStringLiteral("다음 데이터"), "DataNextCmd");
    item("L3", QStringLiteral("마지막 데이터"), "DataLastCmd");
    PMObject->addSeparator();
    item({}, QStringLiteral("맨 앞으로 가져오기"), "tbBringToFront");
    item({}, QStringLiteral("맨 뒤로 보내기"), "tbSendToBack");
    PMObject->addSeparator();
    item({}, QStringLiteral("개체 묶기"), "tbObjBind");
    item({}, QStringLiteral("개체 풀기"), "tbObjRelease");
    QMenu *align = PMObject->addMenu(QStringLiteral("개체 정렬"));
    align->setObjectName(QStringLiteral("pmObjAlign"));
    const struct {
        int code;
        const char *caption;
    } codes[] = {{11, "수평 왼쪽"}, {12, "수평 가운데"}, {13, "수평 오른쪽"}, {14, "수평균등"},
                 {21, "수직위쪽"},  {22, "수직 가운데"}, {23, "수직 아래쪽"}, {24, "수직 균등"}};
    for (const auto &e : codes) {
        // The captions are narrow literals with Korean text, so they need fromUtf8; fromLatin1,
        // used for the ASCII names, would garble them.
        auto *a = align->addAction(QString::fromUtf8(e.caption));
        // The code is stored as a property and the action's data stays unset, which makes
        // SenderTag fall back to it. Being below 95, it then passes through ObjectAlignCode
        // unchanged.
        a->setProperty("Tag", e.code);
        connect(a, &QAction::triggered, this, [this, a] { ObjectAlignClick(a); });
        if (e.code == 14)
            align->addSeparator();
    }
    PMObject->addSeparator();
    item({}, QStringLiteral("클립파일 열기..."), "FileFileToClip");
    item({}, QStringLiteral("클립파일 저장..."), "FileClipToFile");
    PMObject->addSeparator();
    // Here the command's own action is added instead of a stand-alone item, so the entry shows the
    // check mark and enabled state that the selection rule gives it.
    PMObject->addAction(Action(QStringLiteral("ObjLockCmd")));
}
