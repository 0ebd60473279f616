// The saved state of a design on the real main window: a design counts as
// unsaved (저장 offered, the question at 닫기 and 끝내기) exactly when a save
// would now write other bytes than its file holds. Every command a user can
// give a selection (the menus and tool bars, the format bar and the colour
// section, the keys, the pointer, the property dialogs) is given on a saved
// design opened again, to every kind of object alone and to a mixed
// selection; the bytes a save would write are compared with the file's.
#include "ModalRunner.h"
#include "UCharacterEdit.h"
#include "UEditImage.h"
#include "UJSpecialCharacter.h"
#include "XQ2DBarcode.h"
#include "XQBarcode.h"
#include "XQBarcodeKinds.h"
#include "XQDCustomLabel.h"
#include "XQDData.h"
#include "XQDesigner.h"
#include "XQZipBarcode.h"
#include "app_test_helpers.h"
#include "byte_difference.h"
#include "creation_dialogs.h"
#include "document_bytes_helpers.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"
#include "pointer_events.h"
#include "test_support.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include <string>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace saved_state_commands_test {

namespace {

using testsupport::PointerDrag;
using testsupport::ReadAll;

const QString kSaveQuestion = QStringLiteral("작업한 디자인을 저장 할까요?");

// ---------------------------------------------------------------- the window and its answers

// The main window on the scripted product, its dialogs answered by the case:
// a file dialog chooses the next of the files given, any other dialog is
// answered by the handler the case sets (rejected without one). The save
// question is answered as the case says, 아니요 unless told otherwise.
class SavedWindow {
public:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir files;
    QStringList fileAnswers;
    std::function<int(QDialog &)> onDialog;
    int saveAnswer = mrNo;
    int saveQuestions = 0;
    // As the program's start does, before the window offers its tools.
    const bool kindsRegistered = (RegisterBarcodeObjectKinds(), true);
    Tfrm_Main w;

    SavedWindow()
    {
        runner.onDialog = [this](QDialog &dlg) {
            if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
                if (fileAnswers.isEmpty())
                    return int(QDialog::Rejected);
                fd->selectFile(fileAnswers.takeFirst());
                return int(QDialog::Accepted);
            }
            return onDialog ? onDialog(dlg) : int(QDialog::Rejected);
        };
        runner.onMessage = [this](const MessageRequest &m) {
            if (m.text == kSaveQuestion) {
                ++saveQuestions;
                return saveAnswer;
            }
            return int(m.buttons == TMsgButtons::OK ? mrOk : mrYes);
        };
        w.InstallSheetDialog([] { return int(mrOk); },
                             [](TXQDesigner *d) { d->PutSheet(labeltest::A4Labels3x7(), 1); });
        w.resize(1100, 760);
        w.show();
        // Active, as on screen: focus moves on clicks, which ends text editing.
        QApplication::setActiveWindow(&w);
    }

    QString Path(const QString &name) const { return files.filePath(name); }
    TXQDesigner &Page() const { return *w.CurrentDesigner(); }

    // A new design on the scripted product.
    bool New()
    {
        w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
        return w.CurrentPageShowsOutline();
    }

    // The design file chosen from the recent files (the open road without
    // its file dialog), the open design closed as the save question is
    // answered.
    bool Open(const QString &file)
    {
        w.MRUListClick(file);
        return w.DocumentOpen() && QFileInfo(w.Doc().mstrCurrentDGFFile) == QFileInfo(file);
    }

    // 다른이름으로 저장 under a name of the case's folder.
    bool SaveAs(const QString &file)
    {
        fileAnswers = QStringList{file};
        const bool ok = w.FileSaveAsCmdExecute(&w);
        fileAnswers.clear();
        return ok;
    }

    // The bytes a save would write now, taken without saving.
    QByteArray Bytes() { return DocumentBytes(w, Path(QStringLiteral("scratch.dgf"))); }

    bool SaveOffered() const { return w.Action(QStringLiteral("FileSaveCmd"))->isEnabled(); }
};

// What a command queued runs, the page's second look at its bytes among it,
// and the window paints as it would on screen.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void Key(SavedWindow &s, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    TXQDesigner &d = s.Page();
    d.setFocus();
    QTest::keyClick(&d, Qt::Key(key), mods);
}

// ---------------------------------------------------------------- the kinds

// How a kind's design is made on a new design: placed by its tool where it
// has one, its create-time dialog confirmed; a kind no tool places is made
// as a design file brings it. Then given what the kind keeps.
struct Kind {
    const char *name;
    std::function<void(SavedWindow &)> make;
};

const char *const kMixed = "text, rectangle and barcode";

// The tool's command, every dialog it asks confirmed, a text typed in place
// ended by a click beside the page.
void Tool(SavedWindow &s, const char *command)
{
    const QString picture = s.Path(QStringLiteral("그림.png"));
    if (!QFile::exists(picture))
        ASSERT_TRUE(testsupport::WriteWidePicture(picture));
    s.onDialog = testsupport::ConfirmEveryDialog(picture);
    s.fileAnswers = QStringList{picture};
    const int before = s.Page().ObjectCount();
    s.w.Commands().Execute(QString::fromLatin1(command), s.w.Action(QString::fromLatin1(command)));
    s.fileAnswers.clear();
    s.onDialog = nullptr;
    TXQDesigner &d = s.Page();
    for (QPlainTextEdit *e : d.findChildren<QPlainTextEdit *>())
        if (e->isVisible()) {
            e->setPlainText(QStringLiteral("받는 분 홍길동 Hong"));
            QWidget *vp = d.viewport();
            PointerDrag(vp, {vp->width() - 3, vp->height() - 3}, {vp->width() - 3, vp->height() - 3});
        }
    ASSERT_EQ(d.ObjectCount(), before + 1) << command;
}

TXQGraphic *Last(SavedWindow &s)
{
    return s.Page().Objects().isEmpty() ? nullptr : s.Page().Objects().last();
}

// An object of a kind no tool places, on the label, as a design file brings it.
TXQGraphic *Made(SavedWindow &s, TObjectType kind)
{
    TXQDesigner &d = s.Page();
    d.CreateToDesigner = true;
    TXQGraphic *o = d.CreateObject(kind);
    if (!o)
        return nullptr;
    o->SetObjectBounds(d.Sheet().LeftMM() + 5, d.Sheet().TopMM() + 5, 40, 20);
    d.SelectPlaced(o);
    return o;
}

// A text whose rows run on past its box: word wrap turned off.
void WrapOff(SavedWindow &s)
{
    auto *t = dynamic_cast<TXQCustomLabel *>(Last(s));
    ASSERT_TRUE(t);
    t->SetWordWrap(false);
}

template <class T> T *LastAs(SavedWindow &s)
{
    auto *o = dynamic_cast<T *>(Last(s));
    EXPECT_TRUE(o) << "the last object is of another class";
    return o;
}

const Kind kKinds[] = {
    {"text", [](SavedWindow &s) { Tool(s, "XQLabelCmd"); WrapOff(s); }},
    {"wrapped text", [](SavedWindow &s) { Tool(s, "XQLabelCmd"); }},
    {"multi-line text", [](SavedWindow &s) { Tool(s, "XQMemoCmd"); }},
    {"vertical text", [](SavedWindow &s) { Tool(s, "XQVLabelCmd"); WrapOff(s); }},
    {"serial text", [](SavedWindow &s) { Tool(s, "XQFxLabelCmd"); WrapOff(s); }},
    // The field tool needs merge data; a design file brings a field text without it.
    {"field text",
     [](SavedWindow &s) {
         if (auto *t = dynamic_cast<TXQData *>(Made(s, otData)))
             t->SetDataField(QStringLiteral("이름"));
         else
             FAIL() << "no field text";
     }},
    {"rich text",
     [](SavedWindow &s) {
         s.onDialog = [](QDialog &dlg) {
             auto *e = qobject_cast<TfrmCharacterEdit *>(&dlg);
             if (!e)
                 return int(QDialog::Rejected);
             e->RichEdit->insertPlainText(QStringLiteral("라벨 text"));
             e->btnDesignerDEL->click();
             return e->result();
         };
         const int before = s.Page().ObjectCount();
         s.w.Commands().Execute("XqRichLabelcmd", s.w.Action("XqRichLabelcmd"));
         s.onDialog = nullptr;
         ASSERT_EQ(s.Page().ObjectCount(), before + 1);
     }},
    {"word art", [](SavedWindow &s) { Tool(s, "XQWordartCmd"); }},
    {"custom word", [](SavedWindow &s) { ASSERT_TRUE(Made(s, otCustomWord)); }},
    {"track list", [](SavedWindow &s) { ASSERT_TRUE(Made(s, otAutoCD)); }},
    {"folder list", [](SavedWindow &s) { ASSERT_TRUE(Made(s, otDF)); }},
    {"line", [](SavedWindow &s) { Tool(s, "XQLineCmd"); }},
    {"arrow", [](SavedWindow &s) { Tool(s, "XQArrowCmd"); }},
    {"rectangle", [](SavedWindow &s) { Tool(s, "XQRectCmd"); }},
    {"rounded rectangle", [](SavedWindow &s) { Tool(s, "XQRoundRectCmd"); }},
    {"ellipse", [](SavedWindow &s) { Tool(s, "XQCircleCmd"); }},
    {"gradient", [](SavedWindow &s) { Tool(s, "XQGradRectCmd"); }},
    {"table", [](SavedWindow &s) { Tool(s, "XQTableCmd"); }},
    {"CD label", [](SavedWindow &s) { ASSERT_TRUE(Made(s, otCDDisc)); }},
    {"picture", [](SavedWindow &s) { Tool(s, "XQImageCmd"); }},
    {"barcode", [](SavedWindow &s) { Tool(s, "XQBarcodeCmd"); }},
    // Bound to a field of merge data that is not open: it shows "x" and
    // keeps the code it was stored with.
    {"field-bound barcode",
     [](SavedWindow &s) {
         Tool(s, "XQBarcodeCmd");
         if (auto *b = LastAs<TXQBarcode>(s)) {
             b->SetDataGubun(dgField);
             b->SetDataField(QStringLiteral("이름"));
         }
     }},
    {"serial barcode",
     [](SavedWindow &s) {
         Tool(s, "XQBarcodeCmd");
         if (auto *b = LastAs<TXQBarcode>(s)) {
             b->SetDataGubun(dgSerial);
             b->bcType = TTypBarCode::bcCode128;
             b->StartNo = 7;
             b->StepNo = 1;
             b->UpdateBarcode();
         }
     }},
    {"postal barcode", [](SavedWindow &s) { Tool(s, "XQZipBarcodeCmd"); }},
    {"field-bound postal barcode",
     [](SavedWindow &s) {
         Tool(s, "XQZipBarcodeCmd");
         if (auto *b = LastAs<TXQZipBarcode>(s)) {
             b->SetStoredCode(QStringLiteral("06123"));
             b->SetDataGubun(dgField);
             b->SetDataField(QStringLiteral("우편번호"));
         }
     }},
    {"2D barcode", [](SavedWindow &s) { Tool(s, "XQ2DBarCodeCmd"); }},
    // As a design file may hold one: its record names no symbol and no content.
    {"bare 2D barcode", [](SavedWindow &s) { ASSERT_TRUE(Made(s, ot2DBarcode)); }},
    // Selected in this order: the text first, whose format the others take
    // where they are of its family. Apart and unevenly spaced, the text
    // with a background of its own.
    {kMixed,
     [](SavedWindow &s) {
         Tool(s, "XQLabelCmd");
         WrapOff(s);
         if (auto *t = LastAs<TXQCustomLabel>(s))
             t->SetTransparent(false);
         Tool(s, "XQRectCmd");
         Tool(s, "XQBarcodeCmd");
         TXQDesigner &d = s.Page();
         const long double lefts[] = {3, 21, 45}, tops[] = {3, 8, 20};
         for (int i = 0; i < d.ObjectCount() && i < 3; ++i)
             d.Objects()[i]->SetObjectBounds(d.Sheet().LeftMM() + lefts[i], d.Sheet().TopMM() + tops[i], 16, 10);
     }},
};

// ---------------------------------------------------------------- the commands

// A command given as the user gives it; false when the user cannot give it
// (its control is disabled for this selection), so nothing happened.
using Act = std::function<bool(SavedWindow &)>;

// A command of the window's menus and tool bars: its tool button where a
// tool bar shows it, else its menu item.
bool Trigger(SavedWindow &s, const char *name)
{
    QAction *a = s.w.Action(QString::fromLatin1(name));
    if (!a) {
        ADD_FAILURE() << "no command " << name;
        return false;
    }
    if (!a->isEnabled())
        return false;
    for (QToolBar *bar : s.w.findChildren<QToolBar *>())
        if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a)); b && b->isVisible()) {
            b->click();
            return true;
        }
    a->trigger();
    return true;
}

Act Press(const char *name)
{
    return [name](SavedWindow &s) { return Trigger(s, name); };
}

// Two commands one after the other; given when the first was.
Act Then(const char *first, const char *second)
{
    return [first, second](SavedWindow &s) {
        if (!Trigger(s, first))
            return false;
        Trigger(s, second);
        return true;
    };
}

// Keys pressed on the page, one after the other.
Act Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
{
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> list(keys);
    return [list](SavedWindow &s) {
        for (const auto &k : list)
            Key(s, k.first, k.second);
        return true;
    };
}

QComboBox *Box(SavedWindow &s, const char *name)
{
    auto *b = s.w.findChild<QComboBox *>(QString::fromLatin1(name));
    if (!b)
        ADD_FAILURE() << "no box " << name;
    return b;
}

// An entry of a box's list chosen as the user chooses it: the list dropped
// down and the entry clicked.
Act Choose(const char *box, const char *entry)
{
    return [box, entry](SavedWindow &s) {
        QComboBox *b = Box(s, box);
        if (!b || !b->isEnabled())
            return false;
        b->showPopup();
        QAbstractItemView *view = b->view();
        const QModelIndex at = b->model()->index(b->findText(QString::fromUtf8(entry)), 0);
        if (!at.isValid()) {
            ADD_FAILURE() << "no entry " << entry;
            return false;
        }
        view->scrollTo(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
        return true;
    };
}

// A size typed into the size box and confirmed with Return.
Act TypedSize(const char *text)
{
    return [text](SavedWindow &s) {
        QComboBox *b = Box(s, "vgcmbtxtbxFontSize");
        if (!b || !b->isEnabled())
            return false;
        b->setFocus();
        b->lineEdit()->selectAll();
        QTest::keyClicks(b, QString::fromLatin1(text));
        QTest::keyClick(b, Qt::Key_Return);
        return true;
    };
}

// Three notches of the wheel towards the user over the size box: one size up.
bool WheelSize(SavedWindow &s)
{
    QComboBox *b = Box(s, "vgcmbtxtbxFontSize");
    if (!b || !b->isEnabled())
        return false;
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent e(QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(b, &e);
    }
    return true;
}

// A colour picked on the colour section's panel in one of its modes.
Act Panel(QRadioButton *TLeftFunctionPanel::*mode, QPoint at)
{
    return [mode, at](SavedWindow &s) {
        QRadioButton *r = s.w.pnLeft1->*mode;
        if (!r->isEnabled())
            return false;
        r->click();
        Click(s.w.pnLeft1->pnColorSelect, at);
        return true;
    };
}

bool Transparent(SavedWindow &s)
{
    if (!s.w.pnLeft1->radTran->isEnabled())
        return false;
    s.w.pnLeft1->radTran->click();
    return true;
}

TXQGraphic *FirstSelected(SavedWindow &s)
{
    const auto &sel = s.Page().SelectedObjects();
    return sel.isEmpty() ? nullptr : sel[0].obj;
}

// Where the pointer takes an object: an unfilled shape only on its outline.
QPoint Grip(const TXQGraphic &o)
{
    switch (o.ObjectType()) {
    case otRect: case otRoundRect: case otEllipse:
        return {o.Left() + o.Width() / 2, o.Top() + 1};
    default:
        return {o.Left() + o.Width() / 2, o.Top() + o.Height() / 2};
    }
}

// The first selected object dragged by its body, the selection with it.
bool Moved(SavedWindow &s)
{
    const TXQGraphic *o = FirstSelected(s);
    if (!o) {
        ADD_FAILURE() << "nothing selected";
        return false;
    }
    PointerDrag(s.Page().viewport(), Grip(*o), Grip(*o) + QPoint(14, 9));
    return true;
}

// The first selected object's last grab handle (the lower right corner, a
// line's end) dragged out.
bool Sized(SavedWindow &s)
{
    TXQGraphic *o = FirstSelected(s);
    if (!o) {
        ADD_FAILURE() << "nothing selected";
        return false;
    }
    TXQDesigner &d = s.Page();
    const TPoint at = TXQDesigner::HandlePoint(o->GetGrabHandlesRect(), 8);
    if (d.HandleAt(at.x(), at.y()) != 8) {
        ADD_FAILURE() << "no handle 8 where it is drawn";
        return false;
    }
    PointerDrag(d.viewport(), QPoint(at.x(), at.y()), QPoint(at.x() + 12, at.y() + 8));
    return true;
}

// The dialog's own OK button clicked, as by a user; the dialog's answer.
int ConfirmAsShown(QDialog &dlg)
{
    const auto buttons = dlg.findChildren<QPushButton *>();
    const auto named = [&buttons](const char *name) -> QPushButton * {
        for (QPushButton *b : buttons)
            if (b->isEnabled() && b->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return b;
        return nullptr;
    };
    QPushButton *ok = named("btOk");
    if (!ok)
        ok = named("btnOK");
    for (QPushButton *b : buttons)
        if (!ok && b->isEnabled() && b->text() == QStringLiteral("확인"))
            ok = b;
    if (!ok) {
        ADD_FAILURE() << "no OK button on " << dlg.metaObject()->className();
        return int(QDialog::Rejected);
    }
    ok->click();
    return dlg.result();
}

// One setting of the dialog changed as the user changes it, then OK: the
// line width, the table's rows, a box ticked or cleared, another choice of a
// group, a letter typed.
int ConfirmWithOneChange(QDialog &dlg)
{
    const auto named = [&dlg](const char *name) { return dlg.findChild<QWidget *>(QString::fromLatin1(name)); };
    bool changed = false;
    for (const char *spin : {"seLineWidth", "seRows"})
        if (auto *b = qobject_cast<QAbstractSpinBox *>(named(spin)); !changed && b && b->isEnabled()) {
            b->stepBy(1);
            changed = true;
        }
    for (const char *box : {"cbShowFrame", "cbGuide", "chkTitle", "CheckBox1", "cbTransparent", "CheckBox4",
                            "cbTransparency"})
        if (auto *b = qobject_cast<QAbstractButton *>(named(box)); !changed && b && b->isEnabled()) {
            b->click();
            changed = true;
        }
    if (QWidget *group = named("rgAlign"); !changed && group)
        for (QRadioButton *r : group->findChildren<QRadioButton *>())
            if (!changed && r->isEnabled() && !r->isChecked()) {
                r->click();
                changed = true;
            }
    if (auto *r = qobject_cast<QRadioButton *>(named("radDg1")); !changed && r && !r->isChecked()) {
        r->click();
        changed = true;
    }
    if (auto *e = dlg.findChild<QTextEdit *>(QStringLiteral("RichEdit")); !changed && e) {
        e->moveCursor(QTextCursor::End);
        e->insertPlainText(QStringLiteral("!"));
        changed = true;
    }
    if (!changed)
        ADD_FAILURE() << "nothing to change on " << dlg.metaObject()->className();
    return ConfirmAsShown(dlg);
}

int Cancel(QDialog &)
{
    return int(QDialog::Rejected);
}

// A command whose dialog is answered as the user answers it.
Act Answered(const char *command, std::function<int(QDialog &)> answer)
{
    return [command, answer](SavedWindow &s) {
        s.onDialog = answer;
        const auto answered = qScopeGuard([&s] { s.onDialog = nullptr; });
        return Trigger(s, command);
    };
}

// 특수문자: ☏ chosen and put in, then the dialog closed.
int InsertSymbol(QDialog &dlg)
{
    auto *frm = qobject_cast<TfrmJSpecialCharacter *>(&dlg);
    if (!frm)
        return int(QDialog::Rejected);
    frm->SgFontDo->setCurrentCell(0, 9);
    frm->btnInput->click();
    frm->SpeedButton1->click();
    return frm->result();
}

// The picture editor closed at once, its question to apply answered 예.
int PictureEditorClosed(QDialog &dlg)
{
    auto *editor = dynamic_cast<TfrmEditImage *>(&dlg);
    if (!editor)
        return int(QDialog::Rejected);
    editor->show();
    editor->close();
    return editor->result();
}

// 이미지 파일로 저장 into the case's folder.
bool PictureSaved(SavedWindow &s)
{
    s.fileAnswers = QStringList{s.Path(QStringLiteral("picture.png"))};
    const bool given = Trigger(s, "ImageSaveFileCmd");
    s.fileAnswers.clear();
    return given;
}

using Kinds = std::vector<const char *>;

Kinds operator+(Kinds a, const Kinds &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The kinds a command changes the design of; of any other it changes nothing.
class Changes {
public:
    static Changes All() { return Changes(true, {}); }
    static Changes None() { return Changes(false, {}); }
    static Changes On(const Kinds &kinds) { return Changes(false, kinds); }
    static Changes AllBut(const Kinds &kinds) { return Changes(true, kinds); }
    bool Of(const char *kind) const { return m_all != (m_listed.count(kind) > 0); }

private:
    Changes(bool all, const Kinds &kinds) : m_all(all), m_listed(kinds.begin(), kinds.end()) {}
    bool m_all;
    std::set<std::string> m_listed;
};

using C = Changes;

// The texts whose font the format bar sets, and the barcodes with their
// readable line.
const Kinds kFontKinds = {"text",          "wrapped text", "serial text", "field text",          "word art",
                          "track list",    "folder list",  "barcode",     "field-bound barcode", "serial barcode",
                          kMixed};
// The plain texts the alignment, line gap and colour commands reach, as
// placed: left and top aligned, the serial text centred.
const Kinds kPlainTexts = {"text", "wrapped text", "serial text", "field text", kMixed};
// A postal barcode keeps its size.
const Kinds kPostal = {"postal barcode", "field-bound postal barcode"};

struct Command {
    const char *name;
    Act act;
    Changes changes;
};

const Command kCommands[] = {
    // the format bar
    {"face from its list", Choose("CBFontName", "바탕"), C::On(kFontKinds)},
    {"size typed", TypedSize("14"), C::On(kFontKinds)},
    {"size from its list", Choose("vgcmbtxtbxFontSize", "20"), C::On(kFontKinds)},
    {"size by the wheel", WheelSize, C::On(kFontKinds)},
    {"bold", Press("vgbtmpbtnBold"), C::On(kFontKinds)},
    {"italic", Press("vgbtmpbtnItalic"), C::On(kFontKinds)},
    {"underline", Press("vgbtmpbtnUnderLine"), C::On(kFontKinds)},
    {"outline", Press("vgbtmpbtnOutLine"), C::On({"text", "wrapped text", "serial text", "field text", "folder list", kMixed})},
    {"left", Press("FontHArLeftCmd"), C::On({"serial text"})},
    {"centre", Press("FontHArCenterCmd"), C::On({"text", "wrapped text", "field text", "word art", "track list", kMixed})},
    {"right", Press("FontHArRightCmd"), C::On(kPlainTexts + Kinds{"word art", "track list"})},
    {"top", Press("FontVArTopCmd"), C::None()},
    {"middle", Press("FontVArCenterCmd"), C::On(kPlainTexts + Kinds{"rich text", "track list"})},
    {"bottom", Press("FontVArBottomCmd"), C::On(kPlainTexts + Kinds{"rich text"})},
    {"line gap wider", Press("vgbtmpbtnLineGapReduce"), C::On(kPlainTexts + Kinds{"track list"})},
    {"line gap narrower", Press("vgbtmpbtnLineGapIncrese"), C::On(kPlainTexts + Kinds{"track list"})},
    {"font colour button", Press("vgbtmpbtnFontColor"), C::None()},
    // the colour section
    {"font colour", Panel(&TLeftFunctionPanel::radFont, {20, 20}), C::On(kPlainTexts + Kinds{"word art", "track list"})},
    {"fill", Panel(&TLeftFunctionPanel::radFill, {60, 90}),
     C::On(kPlainTexts + Kinds{"rich text", "track list", "rectangle", "rounded rectangle", "ellipse", "table"})},
    {"line colour", Panel(&TLeftFunctionPanel::radLine, {40, 60}),
     C::On({"folder list", "line", "arrow", "rectangle", "rounded rectangle", "ellipse", "table"})},
    {"transparent", Transparent, C::On({kMixed})},
    // the edit menu and the edit tool bar
    {"cut", Press("EditCutCmd"), C::All()},
    {"copy", Press("EditCopyCmd"), C::None()},
    {"copy and paste", Then("EditCopyCmd", "EditPasteCmd"), C::All()},
    {"delete", Press("EditDeleteCmd"), C::All()},
    {"select all", Press("EditSelectAllCmd"), C::None()},
    {"bold and undo", Then("vgbtmpbtnBold", "EditCancelCmd"), C::None()},
    {"symbol", Answered("EditInsertSymbolCmd", InsertSymbol),
     C::On({"text", "wrapped text", "serial text", "rich text", "word art", "track list", "folder list"})},
    {"lock", Press("ObjLockCmd"), C::All()},
    {"to front", Press("tbBringToFront"), C::None()},
    {"to back", Press("tbSendToBack"), C::None()},
    {"bind", Press("tbObjBind"), C::On({kMixed})},
    {"bind and release", Then("tbObjBind", "tbObjRelease"), C::None()},
    // A table is placed centred across the page, and keeps its size.
    {"label centre", Press("tbObjAdjustCenter"), C::AllBut({"table"})},
    {"label size", Press("tbObjSameLabel"), C::AllBut({"table"})},
    {"lefts", Press("tbObjHorzLeft"), C::On({kMixed})},
    {"centres across", Press("tbObjHorzCenter"), C::On({kMixed})},
    {"rights", Press("tbObjHorzRight"), C::On({kMixed})},
    {"even across", Press("tbObjHorzEqual"), C::On({kMixed})},
    {"tops", Press("tBObjVertTop"), C::On({kMixed})},
    {"centres down", Press("tBObjVertCenter"), C::On({kMixed})},
    {"bottoms", Press("tBObjVertBottom"), C::On({kMixed})},
    {"even down", Press("tBObjVertEqual"), C::On({kMixed})},
    // the picture tool bar
    {"turn right", Press("Image90CWCmd"), C::On({"picture"})},
    {"turn left", Press("mnuS_ImgUC"), C::On({"picture"})},
    {"mirror", Press("ImageHFlipCmd"), C::On({"picture"})},
    {"upside down", Press("ImageVFlipCmd"), C::On({"picture"})},
    {"picture editor closed", Answered("ImageEditCmd", PictureEditorClosed), C::None()},
    {"picture saved to a file", PictureSaved, C::None()},
    // the view and the sheet
    {"zoom in", Press("ViewZinCmd"), C::None()},
    {"zoom out", Press("ViewZoutCmd"), C::None()},
    {"real size", Press("ViewZrealCmd"), C::None()},
    {"ruler", Press("mnuS_tRuler"), C::None()},
    {"landscape", Press("FileSheetScapeCmd"), C::All()},
    // the keys on the page
    {"Left", Keys({{Qt::Key_Left, Qt::NoModifier}}), C::All()},
    {"Right", Keys({{Qt::Key_Right, Qt::NoModifier}}), C::All()},
    {"Up", Keys({{Qt::Key_Up, Qt::NoModifier}}), C::All()},
    {"Down", Keys({{Qt::Key_Down, Qt::NoModifier}}), C::All()},
    // A line as flat as it can be gets no flatter.
    {"Shift+Left", Keys({{Qt::Key_Left, Qt::ShiftModifier}}), C::AllBut(kPostal)},
    {"Shift+Right", Keys({{Qt::Key_Right, Qt::ShiftModifier}}), C::AllBut(kPostal)},
    {"Shift+Up", Keys({{Qt::Key_Up, Qt::ShiftModifier}}), C::AllBut(kPostal + Kinds{"line", "arrow"})},
    {"Shift+Down", Keys({{Qt::Key_Down, Qt::ShiftModifier}}), C::AllBut(kPostal)},
    {"Right then Left", Keys({{Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier}}), C::None()},
    {"Delete", Keys({{Qt::Key_Delete, Qt::NoModifier}}), C::All()},
    {"Ctrl+C", Keys({{Qt::Key_C, Qt::ControlModifier}}), C::None()},
    {"Ctrl+X", Keys({{Qt::Key_X, Qt::ControlModifier}}), C::All()},
    {"Ctrl+C Ctrl+V", Keys({{Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}}), C::All()},
    {"Right Ctrl+Z", Keys({{Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Z, Qt::ControlModifier}}), C::None()},
    // the pointer
    {"moved", Moved, C::All()},
    {"sized", Sized, C::AllBut(kPostal)},
    // the property dialog; these kinds show none
    // The track list's dialog shows no settings of the object: it lists its
    // folder's tracks again.
    {"properties confirmed as opened", Answered("EditPropertyCmd", ConfirmAsShown), C::On({"track list"})},
    {"properties with one change", Answered("EditPropertyCmd", ConfirmWithOneChange),
     C::AllBut({"multi-line text", "field text", "folder list", "CD label"})},
    {"properties cancelled", Answered("EditPropertyCmd", Cancel), C::None()},
};

// ---------------------------------------------------------------- the table

std::string CaseName(const char *text)
{
    std::string n;
    for (const char *c = text; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

// Each kind's design made and saved once; every command of the table given
// to it opened again from its file (again after each command given), the
// whole design selected. After the command and what it queued: the design
// counts as unsaved exactly when a save would write other bytes than the
// file holds, and it does so exactly where the command changes that kind.
class SavedStateCommands : public ::testing::TestWithParam<size_t> {};

TEST_P(SavedStateCommands, UnsavedExactlyWhenASaveWritesOtherBytes)
{
    const Kind &kind = kKinds[GetParam()];
    SavedWindow s;
    ASSERT_TRUE(s.New());
    kind.make(s);
    if (HasFatalFailure())
        return;
    const QString file = s.Path(QStringLiteral("design.dgf"));
    ASSERT_TRUE(s.SaveAs(file));
    const QByteArray held = ReadAll(file);
    ASSERT_FALSE(held.isEmpty());
    bool opened = false, first = true;
    for (const Command &c : kCommands) {
        const std::string row = std::string(c.name) + " on " + kind.name;
        if (!opened) {
            ASSERT_TRUE(s.Open(file)) << row;
            Settle();
            if (first)
                ASSERT_EQ(s.Bytes(), held) << "opened again, the design saves other bytes than its file holds";
            first = false;
            ASSERT_FALSE(s.SaveOffered()) << row << ": opened again, the design counts as unsaved";
            Key(s, Qt::Key_A, Qt::ControlModifier);
            ASSERT_FALSE(s.Page().SelectedObjects().isEmpty()) << row;
            opened = true;
        }
        bool given = false;
        try {
            given = c.act(s);
        } catch (const std::exception &e) {
            ADD_FAILURE() << row << ": the command threw \"" << e.what() << "\"";
            given = true;
        }
        // Nothing given, nothing to open again.
        opened = !given;
        Settle();
        const QByteArray now = s.Bytes();
        const bool differs = now != held;
        EXPECT_EQ(s.SaveOffered(), differs)
            << row << ": 저장 is " << (differs ? "off, though a save would write other bytes (" : "on, though a save writes the file's bytes")
            << Difference(held, now).toStdString() << (differs ? ")" : "");
        EXPECT_EQ(s.w.AnyPageModified(), differs)
            << row << ": 닫기 and 끝내기 " << (differs ? "ask nothing" : "ask to save");
        const bool wanted = c.changes.Of(kind.name);
        if (wanted && !given)
            ADD_FAILURE() << row << ": the command is not offered";
        else if (differs != wanted)
            ADD_FAILURE() << row << (wanted ? ": the design is unchanged" : ": the design changed (")
                          << Difference(held, now).toStdString() << (wanted ? "" : ")");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SavedStateCommands, ::testing::Range<size_t>(0, std::size(kKinds)),
                         [](const ::testing::TestParamInfo<size_t> &row) { return CaseName(kKinds[row.param].name); });

// ---------------------------------------------------------------- leaving the design

// 외곽선 on a text and 굵게 on a barcode of a saved design opened again, each
// selected by a click: leaving the design by 닫기 or by 끝내기 asks the save
// question once, and answered 예 the file holds both changes: opened again,
// the text is outlined and the barcode's readable line bold.
TEST(SavedStateOnLeaving, OutlineOnATextAndBoldOnABarcodeAreAskedForAndKept)
{
    const struct {
        const char *how;
        const char *command;
    } rows[] = {{"닫기", "FileCloseCmd"}, {"끝내기", "FileExitCmd"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.how);
        SavedWindow s;
        ASSERT_TRUE(s.New());
        Tool(s, "XQLabelCmd");
        Tool(s, "XQBarcodeCmd");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        TXQDesigner &made = s.Page();
        made.Objects()[0]->SetObjectBounds(made.Sheet().LeftMM() + 3, made.Sheet().TopMM() + 3, 30, 8);
        made.Objects()[1]->SetObjectBounds(made.Sheet().LeftMM() + 3, made.Sheet().TopMM() + 14, 40, 18);
        const QString file = s.Path(QStringLiteral("design.dgf"));
        ASSERT_TRUE(s.SaveAs(file));
        ASSERT_TRUE(s.Open(file));
        Settle();
        TXQDesigner &d = s.Page();
        ASSERT_EQ(d.ObjectCount(), 2);
        auto *text = dynamic_cast<TXQCustomLabel *>(d.Objects()[0]);
        auto *code = dynamic_cast<TXQBarcode *>(d.Objects()[1]);
        ASSERT_TRUE(text && code);
        ASSERT_EQ(int(text->XQFontStyle()), int(xqfsNone));
        ASSERT_FALSE(code->FontStyle() & fsBold);

        PointerDrag(d.viewport(), Grip(*text), Grip(*text));
        ASSERT_TRUE(Trigger(s, "vgbtmpbtnOutLine"));
        PointerDrag(d.viewport(), Grip(*code), Grip(*code));
        ASSERT_TRUE(Trigger(s, "vgbtmpbtnBold"));
        ASSERT_EQ(int(text->XQFontStyle()), int(xqfsOutLine));
        ASSERT_TRUE(code->FontStyle() & fsBold);
        Settle();

        s.saveAnswer = mrYes;
        Trigger(s, r.command);
        EXPECT_EQ(s.saveQuestions, 1) << "the save question";
        s.saveAnswer = mrNo;
        ASSERT_TRUE(s.Open(file));
        TXQDesigner &again = s.Page();
        ASSERT_EQ(again.ObjectCount(), 2);
        const auto *savedText = dynamic_cast<const TXQCustomLabel *>(again.Objects()[0]);
        const auto *savedCode = dynamic_cast<const TXQBarcode *>(again.Objects()[1]);
        ASSERT_TRUE(savedText && savedCode);
        EXPECT_EQ(int(savedText->XQFontStyle()), int(xqfsOutLine)) << "the text's outline";
        EXPECT_TRUE(savedCode->FontStyle() & fsBold) << "the barcode's bold line";
    }
}

} // namespace

} // namespace saved_state_commands_test
