#include "ModalRunner.h"
#include "Registry.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "settings_store_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace main_window_test {

namespace {

using storetest::Raw;
using storetest::Store;
using storetest::kKey;

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void SendKeyUp(QWidget *target, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent e(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &e);
}


// The commands this window carries out itself; every other one belongs to a
// later part of the program and must stay disabled without a handler.
const QSet<QString> kOwnCommands = {
    "ViewBasicToolCmd", "ViewFontToolCmd", "ViewImageToolCmd", "ViewDataToolCmd", "ViewLeftToolCmd",
    "ViewDataCmd", "mnuS_tRuler", "R1", "ViewRulerCmd", "ViewStatusCmd", "ViewEditToolCmd", "ViewTipCmd",
    "ViewZinCmd", "ViewZoutCmd", "ViewZrealCmd", "FileSheetScapeCmd", "mnuClearRecentFiles", "FileExitCmd",
    "mnuS_tFuncHold", "FileOpenCmd", "FileRecentCmd", "FileCloseCmd",
    "FileSaveCmd", "FileSaveAsCmd", "FileFileToClip", "FileClipToFile"};

// The page's preview and print.
const QSet<QString> kPrintCommands = {"FilePrnPreviewCmd", "FilePrintCmd", "FilePrnRange"};

// The Help menu, the about box and the notice switch.
const QSet<QString> kShellCommands = {"HelpContentsCmd", "HelpVideoCmd", "HelpShopsCmd", "HelpHomeCmd",
                                      "HelpRemote",      "HelpAboutCmd", "viewNoticeCmd", "FileEnvironmentCmd"};

// The member records of the labels: navigation, close and the two searches.
const QSet<QString> kMergeDataCommands = {"DataFirstCmd", "DataPreCmd",    "DataNextCmd",        "DataLastCmd",
                                          "DataCloseCmd", "DataSearchCmd", "DataSearchPostNoCmd", "DataCurrentCmd",
                                          "DataSaveAsCmd"};

class MainWindowTest : public ::testing::Test {
protected:
    ScopedTestHome home;
};

} // namespace

TEST_F(MainWindowTest, EveryCommandOfALaterPartIsDisabledWithoutHandler)
{
    Tfrm_Main w;
    const QList<QAction *> actions = w.Commands().Actions();
    ASSERT_GE(actions.size(), 100);
    QSet<QString> names;
    for (QAction *a : actions) {
        const QString name = a->objectName();
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names << name;
        EXPECT_FALSE(a->text().isEmpty()) << name.toStdString();
        TObjectType kind;
        const bool wiredTool = (Tfrm_Main::DrawToolKind(a->data().toInt(), kind) && name.startsWith("XQ", Qt::CaseInsensitive)
                                && (kind == otNone || ObjectKindBuilt(kind)) && kind != otDF)
                               || name == "XQMemoCmd";
        const bool editCommand = name.startsWith("Edit") && name != "EditPropertyCmd";
        const bool pictureCommand =
            QStringList{"ImageEditCmd", "Image90CWCmd", "mnuS_ImgUC", "ImageHFlipCmd", "ImageVFlipCmd"}.contains(name);
        // The commands on the selected objects.
        const bool objectCommand =
            (name.startsWith("tb") || name.startsWith("tB") || name.startsWith("Font") || name.startsWith("vgbtmpbtn")
             || QStringList{"EditPropertyCmd", "ObjLockCmd", "ImageSaveFileCmd"}.contains(name));
        const bool own =
            kOwnCommands.contains(name) || wiredTool || name == "DataCreateOpenCmd" || name == "DataSearchPostNoCmd" || editCommand || pictureCommand
            || objectCommand || kPrintCommands.contains(name) || kShellCommands.contains(name)
            || kMergeDataCommands.contains(name);
        EXPECT_EQ(w.Commands().HasHandler(name), own) << name.toStdString();
        if (!own) {
            EXPECT_FALSE(a->isEnabled()) << name.toStdString();
            // The state rules cannot switch it on either.
            w.Commands().SetEnabled(name, true);
            EXPECT_FALSE(a->isEnabled()) << name.toStdString();
            EXPECT_FALSE(w.Commands().Execute(name, &w)) << name.toStdString();
        }
    }
    for (const QString &own : kOwnCommands)
        EXPECT_TRUE(names.contains(own)) << own.toStdString();
    // Names, captions, Tags and hints as the commands carry them.
    EXPECT_EQ(w.Action("FileNewCmd")->text(), QString::fromUtf16(u"새로 만들기(&L)"));
    EXPECT_EQ(w.Action("ViewZoutCmd")->text(), QString::fromUtf16(u"축소하기(&X)"));
    EXPECT_EQ(w.Action("ViewZoutCmd")->iconText(), QString::fromUtf16(u"축소"));
    // A button's text drops the menu's letter in its parentheses, and nothing else.
    EXPECT_EQ(w.Action("FileNewCmd")->iconText(), QString::fromUtf16(u"새로 만들기"));
    EXPECT_EQ(w.Action("FileOpenCmd")->iconText(), QString::fromUtf16(u"열기..."));
    for (const QString &name : names)
        EXPECT_FALSE(w.Action(name)->iconText().contains(QLatin1Char('&'))) << name.toStdString();
    EXPECT_EQ(w.Action("tbObjHorzLeft")->data().toInt(), 95);
    EXPECT_EQ(w.Action("tbObjHorzLeft")->toolTip(), QString::fromUtf16(u"수평 왼쪽 정렬"));
    EXPECT_EQ(w.Action("XQLabelCmd")->data().toInt(), 82);
    EXPECT_EQ(w.Action("Image90CWCmd")->data().toInt(), 63);
    EXPECT_EQ(w.Action("vgbtmpbtnLineGapIncrese")->data().toInt(), -5);
    EXPECT_EQ(w.Action("EditDeleteCmd")->toolTip(), QString::fromUtf16(u"삭제"));
}

TEST_F(MainWindowTest, OnlyPlainCtrlKeysReachTheCommands)
{
    Tfrm_Main w;
    int saves = 0;
    w.Commands().Bind("FileSaveCmd", [&saves](QObject *sender) {
        ++saves;
        EXPECT_TRUE(sender == frm_Main || qobject_cast<Tfrm_Main *>(sender));
    });
    QWidget *inner = w.findChild<QTabWidget *>("pgDesigner");
    ASSERT_NE(inner, nullptr);
    SendKeyUp(inner, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    SendKeyUp(inner, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    SendKeyUp(inner, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    SendKeyUp(inner, Qt::Key_S, Qt::NoModifier);
    EXPECT_EQ(saves, 1);
    // Without a handler the other keys do nothing at all.
    SendKeyUp(inner, Qt::Key_N, Qt::ControlModifier);
    SendKeyUp(inner, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}

TEST_F(MainWindowTest, ToolBarsKeepTheirOrderWhenOneHidesAndReturns)
{
    Tfrm_Main w;
    w.resize(1280, 800);
    w.show();
    Settle();
    const QStringList order = {"vgpnlBasic", "vgpnlFontTool", "vgpnlImageTool", "vgpnlDataTool"};
    // Places in reading order (row, then column): the band wraps its bars
    // into further rows when the window is narrower than all four.
    const auto xs = [&] {
        QList<QPair<int, int>> r;
        for (const QString &n : order) {
            auto *bar = w.findChild<QToolBar *>(n);
            r << (bar->isVisible() ? qMakePair(bar->geometry().y(), bar->geometry().x()) : qMakePair(-1, -1));
        }
        return r;
    };
    const auto before = xs();
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(before[i - 1], before[i]);
    w.Commands().Execute("ViewFontToolCmd", &w);
    Settle();
    const auto hidden = xs();
    EXPECT_EQ(hidden[1], qMakePair(-1, -1));
    EXPECT_FALSE(w.Action("ViewFontToolCmd")->isChecked());
    // The image bar moves up to the basic bar: no gap is left.
    EXPECT_LT(hidden[2], before[2]);
    EXPECT_EQ(hidden[2], qMakePair(before[0].first, before[0].second + w.vgpnlBasic->width()));
    w.Commands().Execute("ViewFontToolCmd", &w);
    Settle();
    EXPECT_EQ(xs(), before);
    EXPECT_EQ(w.findChild<QToolBar *>("vgpnlBasic")->windowTitle(), QString::fromUtf16(u"기본도구 모음"));
    // Band buttons carry their names and resting styles.
    const struct {
        const char *button, *style;
    } rest[] = {{"vgbtmpbtnOpen", "tbOpen1Style1"}, {"vgbtmpbtnPrnPreview", "tbPrnPreview1Style1"},
                {"vgbtmpbtnZReal", "tbZReal1Style1"}, {"vgbtmpbtnBold", "vgbtmpbtnBitmapButton2Style1"},
                {"vgbtmpbtnImageEdit", "tbImageEdit1Style1"}, {"vgbtmpbtnLandscape", "tbOpen1Style1"}};
    for (const auto &r : rest) {
        QWidget *b = w.findChild<QWidget *>(r.button);
        ASSERT_NE(b, nullptr) << r.button;
        EXPECT_EQ(b->property("restingStyle").toString(), r.style) << r.button;
    }
}

// The band's buttons rest in their own tint and light up under the mouse, and
// so do the flat buttons of the left panel.
TEST_F(MainWindowTest, ToolButtonsRestInTheirTintAndLightUpUnderTheMouse)
{
    Tfrm_Main w;
    w.resize(1280, 800);
    w.show();
    Settle();
    // The colour inside the one-pixel border, away from the picture.
    const auto inner = [](QWidget *b) { return b->grab().toImage().pixelColor(2, 2).name().toStdString(); };
    const auto hover = [&](QWidget *b) {
        b->setAttribute(Qt::WA_UnderMouse, true);
        const QImage img = b->grab().toImage();
        b->setAttribute(Qt::WA_UnderMouse, false);
        return std::make_pair(img.pixelColor(0, img.height() / 2).name().toStdString(),
                              img.pixelColor(2, 2).name().toStdString());
    };
    const auto lit = std::make_pair(std::string("#7a8fb0"), std::string("#dbe6f6"));
    QWidget *bold = w.findChild<QWidget *>("vgbtmpbtnBold");
    QWidget *open = w.findChild<QWidget *>("vgbtmpbtnOpen");
    ASSERT_TRUE(bold && open);
    EXPECT_EQ(inner(bold), "#f3f5f9");
    EXPECT_NE(inner(open), "#f3f5f9");
    EXPECT_EQ(hover(open), lit);
    // The left panel's page buttons rest flat on the panel and light up alike.
    QToolButton *side = nullptr;
    for (QToolButton *b : w.pnLeft1->findChildren<QToolButton *>())
        if (b->isVisible() && b->isEnabled() && b->width() > 4 && b->height() > 4) {
            side = b;
            break;
        }
    ASSERT_NE(side, nullptr);
    const QImage rest = side->grab().toImage();
    EXPECT_EQ(rest.pixelColor(0, rest.height() / 2), side->parentWidget()->grab().toImage().pixelColor(side->pos().x(), side->pos().y() + rest.height() / 2));
    EXPECT_EQ(hover(side), lit);
}

TEST_F(MainWindowTest, ZoomStepsOnlyOnAPageShowingItsOutline)
{
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_NE(d, nullptr);
    w.Commands().Execute("ViewZinCmd", &w);
    EXPECT_EQ(d->Zoom(), 100); // no outline: nothing
    d->Sheet().SetVisible(true);
    ASSERT_TRUE(w.CurrentPageShowsOutline());
    for (int i = 0; i < 9; ++i)
        w.Commands().Execute("ViewZinCmd", &w);
    EXPECT_EQ(d->Zoom(), 370);
    EXPECT_TRUE(w.Action("ViewZinCmd")->isEnabled());
    w.Commands().Execute("ViewZinCmd", &w);
    EXPECT_EQ(d->Zoom(), 400);
    EXPECT_EQ(w.mnStateZoom, 400);
    EXPECT_FALSE(w.Action("ViewZinCmd")->isEnabled());
    EXPECT_EQ(d->mnSetWidth, 0);
    w.Commands().Execute("ViewZrealCmd", &w);
    EXPECT_EQ(d->Zoom(), 100);
    w.Commands().Execute("ViewZoutCmd", &w);
    EXPECT_EQ(d->Zoom(), 70);
    w.Commands().Execute("ViewZoutCmd", &w);
    EXPECT_EQ(d->Zoom(), 40);
    EXPECT_FALSE(w.Action("ViewZoutCmd")->isEnabled());
    EXPECT_TRUE(w.Action("ViewZinCmd")->isEnabled());
}

TEST_F(MainWindowTest, StoredViewSettingsAreAppliedAndWrittenBackAtClose)
{
    Store("ShowLeftToolbar", "0");
    Store("ShowLeftWindow", "1");
    Store("ShowRuler", "0");
    Store("ShowFontToolbar", "0");
    Store("ShowMOVNoticeWindow", "0");
    Store("ShowSelectSheetWindow", "0");
    {
        Tfrm_Main w;
        w.show();
        Settle();
        EXPECT_TRUE(w.Action("ViewLeftToolCmd")->isChecked());
        EXPECT_TRUE(w.pnLeft1->isVisible());
        EXPECT_FALSE(w.vgpnlFontTool->isVisible());
        EXPECT_FALSE(w.Action("ViewRulerCmd")->isChecked());
        // The rulers do not follow the stored value; their items stay checked.
        EXPECT_TRUE(w.Action("mnuS_tRuler")->isChecked());
        Store("ShowLeftToolbar", "0");
        w.close();
    }
    EXPECT_EQ(Raw("ShowRuler"), "0");
    EXPECT_EQ(Raw("ShowFontToolbar"), "0");
    EXPECT_EQ(Raw("ShowBasicToolbar"), "1");
    EXPECT_EQ(Raw("ShowMOVNoticeWindow"), "0");
    EXPECT_EQ(Raw("ShowSelectSheetWindow"), "0");
    EXPECT_EQ(Raw("FirstExecute"), "2");
    EXPECT_EQ(Raw("ShowLeftToolbar"), "0"); // never written back
}

TEST_F(MainWindowTest, StartupRequestRunsOnceAfterTheFirstPaint)
{
    const struct {
        const char *notice, *sheet;
        TStartupChoice expected;
    } cases[] = {
        {"1", "1", TStartupChoice::ShowNotice},
        {"0", "1", TStartupChoice::ShowSelectSheet},
        {"0", "0", TStartupChoice::Nothing},
    };
    for (const auto &c : cases) {
        ScopedTestHome own;
        Store("ShowMOVNoticeWindow", c.notice);
        Store("ShowSelectSheetWindow", c.sheet);
        Tfrm_Main w;
        // The dialog a request opens comes after the window's first paint.
        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } painted;
        w.installEventFilter(&painted);
        int notices = 0, sheets = 0;
        w.ShowNoticeRequest = [&] { ++notices; EXPECT_TRUE(w.isVisible()); EXPECT_GT(painted.paints, 0); };
        w.ShowSelectSheetRequest = [&] { ++sheets; EXPECT_TRUE(w.isVisible()); EXPECT_GT(painted.paints, 0); };
        Settle();
        EXPECT_EQ(notices + sheets, 0); // nothing before the window is shown
        w.show();
        Settle();
        w.hide();
        w.show();
        Settle();
        EXPECT_EQ(w.LastStartupChoice(), c.expected);
        EXPECT_EQ(notices, c.expected == TStartupChoice::ShowNotice ? 1 : 0);
        EXPECT_EQ(sheets, c.expected == TStartupChoice::ShowSelectSheet ? 1 : 0);
        EXPECT_EQ(w.StartupRequestsRun(), 1);
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    }
}

TEST_F(MainWindowTest, CommandLineDocumentIsOpenedAtShow)
{
    Tfrm_Main w({"/home/u/a.dgf"});
    int opens = 0;
    w.OpenDocumentRequest = [&] { ++opens; };
    EXPECT_TRUE(w.mbDirectOpen);
    EXPECT_EQ(w.Doc().mstrCurrentDGFFile, "/home/u/a.dgf");
    w.show();
    Settle();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(w.LastStartupChoice(), TStartupChoice::OpenDocument);
    Tfrm_Main launcherStart({"zub"});
    EXPECT_FALSE(launcherStart.mbDirectOpen);
    EXPECT_TRUE(launcherStart.Doc().mstrCurrentDGFFile.isEmpty());
}

TEST_F(MainWindowTest, CreationMakesPrivateTempFolderAndDesktopFiles)
{
    Tfrm_Main w;
    const QString temp = w.Settings.XQTempDir;
    ASSERT_TRUE(temp.startsWith(home.path())) << temp.toStdString();
    ASSERT_TRUE(QFileInfo(temp).isDir());
    const QString run = w.XQTempDir();
    ASSERT_TRUE(QFileInfo(run).isDir());
    EXPECT_EQ(QFileInfo(run).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(QFileInfo(w.Settings.XQImageDir).isDir());
    EXPECT_TRUE(QFileInfo(w.Settings.XQDesignDir).isDir());
    EXPECT_FALSE(w.Settings.XQDesignDir.contains(QString::fromUtf16(u"내 문서")));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_TRUE(data.startsWith(home.path()));
    // A window not on screen writes the desktop's files when the event loop turns.
    QFile desktop(data + "/applications/lumitra-plakato8.desktop");
    EXPECT_FALSE(desktop.exists());
    QApplication::processEvents();
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    EXPECT_TRUE(desktop.readAll().contains(QFile::encodeName(QApplication::applicationFilePath())));
    EXPECT_EQ(w.pgDesigner->count(), 1);
    EXPECT_EQ(w.pgDesigner->tabText(0), "1 Page");
    EXPECT_TRUE(w.lbl2->text().startsWith("Build: "));
    EXPECT_TRUE(w.lbl2->text().endsWith("   "));
    EXPECT_EQ(w.windowTitle(), "Lumitra Plakato 8");
}

// A window gone before the event loop turned still leaves the desktop's files.
TEST_F(MainWindowTest, AWindowClosedAtOnceStillWritesTheDesktopFiles)
{
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + "/applications/lumitra-plakato8.desktop";
    ASSERT_TRUE(entry.startsWith(home.path()));
    std::make_unique<Tfrm_Main>().reset();
    EXPECT_TRUE(QFile::exists(entry));
}

TEST_F(MainWindowTest, RecentListClearsOnlyWhenItHoldsEntries)
{
    Tfrm_Main w;
    QMenu *recent = w.findChild<QMenu *>("mnuRecent");
    ASSERT_NE(recent, nullptr);
    const int emptyCount = recent->actions().size();
    w.Commands().Execute("mnuClearRecentFiles", &w);
    EXPECT_EQ(recent->actions().size(), emptyCount);
    {
        TRegistry reg;
        reg.OpenKey(kKey + "\\DesignFiles", true);
        reg.WriteString("Item_0", "/d/one.dgf");
        reg.WriteString("Item_1", "/d/two.dgf");
    }
    Tfrm_Main second;
    QMenu *list = second.findChild<QMenu *>("mnuRecent");
    EXPECT_EQ(second.MRUList.Items(), (QStringList{"/d/one.dgf", "/d/two.dgf"}));
    EXPECT_GT(list->actions().size(), emptyCount);
    second.Commands().Execute("mnuClearRecentFiles", &second);
    EXPECT_TRUE(second.MRUList.IsEmpty());
    EXPECT_EQ(list->actions().size(), emptyCount);
}

TEST_F(MainWindowTest, DataWindowItemShowsTheGridButNotTheSplitterWithoutMembers)
{
    Tfrm_Main w;
    w.show();
    Settle();
    EXPECT_FALSE(w.dgActiveMember->isVisible());
    EXPECT_TRUE(w.Action("ViewDataCmd")->isChecked());
    w.Commands().Execute("ViewDataCmd", &w); // off
    w.Commands().Execute("ViewDataCmd", &w); // on again
    Settle();
    EXPECT_TRUE(w.dgActiveMember->isVisible());
    EXPECT_FALSE(w.spActiveMember->isVisible());
    w.Commands().Execute("R1", &w);
    EXPECT_FALSE(w.Action("R1")->isChecked());
    EXPECT_FALSE(w.Action("mnuS_tRuler")->isChecked());
}

TEST_F(MainWindowTest, PaletteColumnsAndFloating)
{
    Tfrm_Main w;
    w.resize(1280, 800);
    w.show();
    Settle();
    TToolPalette *p = w.pnl_ToolPa;
    EXPECT_EQ(p->width(), 45);
    Click(p->img_ToolPa_Top);
    EXPECT_EQ(p->width(), 78);
    EXPECT_EQ(p->Button(1)->pos(), QPoint(40, 6 + 16));
    Click(p->img_ToolPa_Top);
    EXPECT_EQ(p->width(), 45);
    for (int i = 0; i < kPaletteButtonCount; ++i)
        EXPECT_EQ(p->Button(i)->x(), 6) << i;
    EXPECT_EQ(p->Button(8)->toolTip(), QString::fromUtf16(u"선, 화살표"));
    // The label tool is offered with a document now that labels exist; the
    // two menu buttons open the insert menu.
    EXPECT_FALSE(p->Button(2)->isEnabled());
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
    EXPECT_TRUE(p->Button(2)->isEnabled());
    TDropPlacement middle;
    middle.left = 500;
    middle.top = 200;
    middle.height = 556;
    p->ApplyDrop(middle);
    Settle();
    EXPECT_TRUE(p->Floating());
    EXPECT_TRUE(p->isWindow());
    EXPECT_EQ(p->height(), 556);
    EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
    Click(p->img_ToolPa_Top); // a floating palette keeps its columns
    EXPECT_EQ(p->width(), 45);
    TDropPlacement dock;
    dock.docked = true;
    p->ApplyDrop(dock);
    Settle();
    EXPECT_FALSE(p->Floating());
    EXPECT_FALSE(p->isWindow());
    EXPECT_LT(p->mapTo(&w, QPoint(0, 0)).x(), w.width() / 2);
}

TEST_F(MainWindowTest, LeftPanelSectionsLockAndSide)
{
    Tfrm_Main w;
    w.resize(1280, 800);
    w.show();
    Settle();
    TLeftFunctionPanel *panel = w.pnLeft1;
    using S = TLeftFunctionPanel;
    // At start only the label sheet is open.
    EXPECT_TRUE(panel->IsOpen(S::LabelSheet));
    EXPECT_FALSE(panel->IsOpen(S::ObjectSettings));
    EXPECT_FALSE(panel->IsOpen(S::Colour));
    EXPECT_EQ(panel->SectionHeight(S::LabelSheet), 450);
    EXPECT_EQ(panel->SectionHeight(S::Colour), 30);

    w.Commands().Execute("mnuS_tFuncHold", &w);
    EXPECT_TRUE(panel->mbFuncLock);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(panel->IsOpen(static_cast<S::Section>(i)));
    panel->HeaderClicked(S::ObjectSettings);
    panel->HeaderClicked(S::Colour);
    EXPECT_TRUE(panel->IsOpen(S::Colour));
    EXPECT_FALSE(panel->IsOpen(S::ObjectSettings));
    EXPECT_FALSE(panel->IsOpen(S::LabelSheet));
    EXPECT_EQ(panel->Order().last(), S::Colour);
    EXPECT_EQ(panel->SectionHeight(S::Colour), 280);

    w.Commands().Execute("mnuS_tFuncHold", &w); // lock off: restacked, label sheet at 430
    EXPECT_FALSE(panel->mbFuncLock);
    EXPECT_EQ(panel->Order(), (QList<S::Section>{S::LabelSheet, S::ObjectSettings, S::Colour}));
    EXPECT_EQ(panel->SectionHeight(S::LabelSheet), 430);

    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    panel->PageUsesData = [] { return true; };
    panel->HeaderClicked(S::LabelSheet);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QString::fromUtf16(u"데이터베이스가 연결된 상태에서는 사용할 수 없는 메뉴입니다."));
    EXPECT_FALSE(panel->IsOpen(S::LabelSheet));

    const int leftX = panel->mapTo(&w, QPoint(0, 0)).x();
    w.SetPanelSide(false);
    Settle();
    EXPECT_GT(panel->mapTo(&w, QPoint(0, 0)).x(), leftX + 500);
    EXPECT_EQ(panel->img6->property("Tag").toInt(), 2);
    Click(panel->img6);
    Settle();
    EXPECT_EQ(panel->img6->property("Tag").toInt(), 1);
    EXPECT_EQ(panel->mapTo(&w, QPoint(0, 0)).x(), leftX);
    // The sections carry their controls, disabled until their commands arrive.
    EXPECT_FALSE(panel->seLeft->isEnabled());
    EXPECT_FALSE(panel->radFont->isEnabled());
    for (const char *n : {"pgPrvSheet", "pnPreImg", "vgmgImage2", "vgmgImage3", "vgmgImage4", "vgmgImage5",
                          "seLeft", "seTop", "seWidth", "seHeight", "pnColorSelect", "radTran", "radLine",
                          "radFill", "radFont", "pnLM11", "pnLM22", "pnLM33", "scrLeft1"})
        EXPECT_NE(panel->findChild<QWidget *>(n), nullptr) << n;
}

// A widget that says it paints all of itself is not painted under: each one
// of the window's, on a ground no paint would leave, must cover it all.
TEST_F(MainWindowTest, WidgetsThatPaintAllOfThemselvesLeaveNoPixelUnpainted)
{
    Tfrm_Main w;
    w.resize(1280, 800);
    w.show();
    Settle();
    const QRgb ground = qRgb(1, 254, 3);
    QStringList opaque;
    for (QWidget *child : w.findChildren<QWidget *>()) {
        if (!child->isVisible() || !child->testAttribute(Qt::WA_OpaquePaintEvent) || child->size().isEmpty())
            continue;
        opaque << child->metaObject()->className();
        QImage image(child->size(), QImage::Format_RGB32);
        image.fill(ground);
        child->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int left = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                left += image.pixel(x, y) == ground;
        EXPECT_EQ(left, 0) << child->metaObject()->className() << " " << child->objectName().toStdString();
    }
    // The page's view and both rulers are among them.
    EXPECT_GE(opaque.count(QStringLiteral("TXQRuler")), 2) << opaque.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(w.CurrentDesigner() && w.CurrentDesigner()->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
}

// The panels show their flat colours without style sheets: a style sheet on
// any widget of the window draws it, and each widget later placed in it,
// through the slower style sheet machinery at every start.
TEST_F(MainWindowTest, PanelsShowTheirColoursWithoutStyleSheets)
{
    Tfrm_Main w;
    w.resize(1280, 800);
    w.show();
    Settle();
    QStringList styled;
    for (QWidget *child : w.findChildren<QWidget *>())
        if (!child->styleSheet().isEmpty())
            styled << child->objectName();
    EXPECT_TRUE(styled.isEmpty()) << styled.join(QLatin1String(", ")).toStdString();

    const auto colourAt = [](QWidget *widget, double fx, double fy) {
        const QImage image = widget->grab().toImage();
        return QColor(image.pixel(int(fx * (image.width() - 1)), int(fy * (image.height() - 1))));
    };
    TLeftFunctionPanel *panel = w.pnLeft1;
    EXPECT_EQ(colourAt(panel->img6, 0.5, 0.5), QColor(0x5a, 0x6b, 0x82));
    EXPECT_EQ(colourAt(w.pnl_ToolPa->img_ToolPa_Top, 0.5, 0.5), QColor(0x5a, 0x6b, 0x82));
    auto *header = panel->findChild<QLabel *>(QStringLiteral("img_pnLM11"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(colourAt(header, 0.98, 0.5), QColor(0xdf, 0xe5, 0xee));
    EXPECT_TRUE(header->font().bold());
    EXPECT_EQ(colourAt(panel->pnPreImg, 0.05, 0.05), QColor(Qt::white));
    EXPECT_EQ(panel->pnPreImg->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));

    // The colour panel runs through the hues from left to right.
    panel->pnColorSelect->resize(301, 180);
    const struct {
        double at;
        QColor hue;
    } hues[] = {{0.01, Qt::red}, {0.17, Qt::yellow}, {0.33, Qt::green}, {0.5, Qt::cyan}, {0.67, Qt::blue}, {0.83, Qt::magenta}};
    for (const auto &h : hues) {
        const QColor c = colourAt(panel->pnColorSelect, h.at, 0.5);
        EXPECT_LE(std::abs(c.red() - h.hue.red()) + std::abs(c.green() - h.hue.green()) + std::abs(c.blue() - h.hue.blue()),
                  24)
            << h.at << " " << c.name().toStdString();
    }
    // A picked colour shows in the swatch under the panel.
    w.ColorPanelChange(0x00FF00);
    auto *swatch = w.findChild<QWidget *>(QStringLiteral("pnSelectedColor"));
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(colourAt(swatch, 0.5, 0.5), QColor(0x00, 0xFF, 0x00));
}

// Saves pictures of the window to look at; run by hand with --gtest_also_run_disabled_tests.
TEST_F(MainWindowTest, DISABLED_Screenshots)
{
    Tfrm_Main w;
    w.resize(1280, 800);
    w.show();
    Settle();
    QDir().mkpath("/tmp/plakato-shots");
    w.grab().save("/tmp/plakato-shots/main.png");
    Click(w.pnl_ToolPa->img_ToolPa_Top);
    Settle();
    w.grab().save("/tmp/plakato-shots/two-columns.png");
    Click(w.pnl_ToolPa->img_ToolPa_Top);
    w.SetPanelSide(false);
    Settle();
    w.grab().save("/tmp/plakato-shots/panel-right.png");
    TDropPlacement p;
    p.left = 600;
    p.top = 150;
    p.height = 556;
    w.pnl_ToolPa->ApplyDrop(p);
    Settle();
    w.pnl_ToolPa->grab().save("/tmp/plakato-shots/palette-floating.png");
    // With a document: the commands that a document enables, and the
    // arrangement section open.
    w.pnl_ToolPa->Dock();
    w.SetPanelSide(true);
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
    Click(w.pnLeft1->findChild<QLabel *>("img_pnLM22"));
    Settle();
    w.grab().save("/tmp/plakato-shots/document.png");
    EXPECT_TRUE(QFileInfo("/tmp/plakato-shots/main.png").size() > 0);
}

TEST_F(MainWindowTest, LabelInfoLineFollowsTheCurrentPage)
{
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    w.lblShowLabelInfo->setText("old");
    w.ShowLabelInfo();
    EXPECT_EQ(w.lblShowLabelInfo->text(), "old"); // no sheet code: kept
    TSheetRecord product;
    product.CodeName = "LS-3116";
    TXQSheetInfo &s = product.SheetInfo;
    s.LabelDescription = QString::fromUtf16(u"주소라벨");
    s.LabelGubun = QString::fromUtf16(u"라벨");
    s.SheetCode = "A4";
    s.SheetWidth = 210;
    s.SheetHeight = 297;
    s.LabelRows = 2;
    s.LabelCols = 8;
    // Labels of 99.1 x 33.9 mm, as the catalogue names them.
    s.LeftMargin = s.RightMargin = 4.65L;
    s.TopMargin = s.BottomMargin = 12.9L;
    s.DistRows = 2.5L;
    d->PutSheet(product, 1, TXQDesigner::TOutlineShown::Hidden);
    w.ShowLabelInfo();
    EXPECT_EQ(w.lblShowLabelInfo->text(), ""); // outline hidden: empty
    d->Sheet().SetVisible(true);
    w.mstrLblWidth = "99.1";
    w.mstrLblHeight = "33.9";
    w.ShowLabelInfo();
    EXPECT_EQ(w.lblShowLabelInfo->text(),
              QString::fromUtf16(u" 주소라벨: LS-3116 (A4 [210.0 x 297.0 mm], Size: 99.10 x 33.90 mm,  라벨: 2 x 8 = 16개)"));
    // The catalogue's size where it is the size the sheet's lengths make, to
    // a rounding; else the size the page draws: a sheet made narrower under
    // the same product (by a design of its own or an edited product) shows
    // its labels as drawn.
    const struct {
        long double sheetWidth;
        const char *nominalWidth;
        const char *shown;
    } widths[] = {
        {210, "99.05", "99.05"}, {210, "99.19", "99.19"}, {210, "99.21", "99.10"},
        {210, "98.99", "99.10"}, {100, "99.1", "44.10"}, {210, "", "99.10"},
    };
    for (const auto &c : widths) {
        SCOPED_TRACE(c.nominalWidth);
        s.SheetWidth = c.sheetWidth;
        d->PutSheet(product, 1);
        w.mstrLblWidth = c.nominalWidth;
        w.mstrLblHeight = *c.nominalWidth ? "33.9" : "";
        w.ShowLabelInfo();
        EXPECT_TRUE(w.lblShowLabelInfo->text().contains(QStringLiteral("Size: %1 x 33.90 mm").arg(c.shown)))
            << w.lblShowLabelInfo->text().toStdString();
    }
    w.mstrLblWidth = "99.1";
    w.mstrLblHeight = "34.1";
    w.ShowLabelInfo();
    EXPECT_TRUE(w.lblShowLabelInfo->text().contains(QStringLiteral("Size: 99.10 x 33.90 mm")));
    w.lblShowLabelInfo->setText("kept");
    w.mstrLblHeight.clear(); // only one catalogue size: the line is not rebuilt
    w.ShowLabelInfo();
    EXPECT_EQ(w.lblShowLabelInfo->text(), "kept");
}

TEST_F(MainWindowTest, LandscapeButtonTurnsThePageOnlyWithAnOutline)
{
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    w.Commands().Execute("FileSheetScapeCmd", &w);
    EXPECT_FALSE(w.Action("FileSheetScapeCmd")->isChecked());
    EXPECT_FALSE(d->Modified());
    d->Sheet().SetVisible(true);
    w.Commands().Execute("FileSheetScapeCmd", &w);
    EXPECT_TRUE(w.Action("FileSheetScapeCmd")->isChecked());
    EXPECT_EQ(d->PrinterOrientation(), 1);
    EXPECT_TRUE(d->Modified());
    EXPECT_FALSE(w.mbScapeChange);
    w.Commands().Execute("FileSheetScapeCmd", &w);
    EXPECT_EQ(d->PrinterOrientation(), 0);
    EXPECT_EQ(d->PrintDirection(), 1); // the print order stays
}

namespace {

// Gives the page a product other than a new page's.
void ChangeProduct(TXQDesigner &d)
{
    TSheetRecord product;
    product.CodeName = "LS-3116";
    product.SheetInfo.SheetWidth = 210;
    product.SheetInfo.SheetHeight = 297;
    product.SheetInfo.LabelRows = 2;
    product.SheetInfo.LabelCols = 8;
    d.PutSheet(product, 1);
}

} // namespace

TEST_F(MainWindowTest, CloseAsksToSaveOnlyWithAModifiedDocument)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    {
        Tfrm_Main w;
        w.show();
        Settle();
        ChangeProduct(*w.CurrentDesigner());
        EXPECT_TRUE(w.close()); // no document: no question
        EXPECT_TRUE(runner.messages.isEmpty());
    }
    Tfrm_Main w({"/home/u/a.dgf"});
    w.OpenDocumentRequest = [] {}; // the named document stands as opened
    w.show();
    Settle();
    // A product a save would write.
    ChangeProduct(*w.CurrentDesigner());
    int saves = 0;
    bool saved = false;
    w.Commands().Bind("FileSaveCmd", [&](QObject *) {
        ++saves;
        if (saved)
            w.CurrentDesigner()->SetModified(false);
    });
    runner.onMessage = [](const MessageRequest &) { return static_cast<int>(mrCancel); };
    EXPECT_FALSE(w.close());
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QString::fromUtf16(u"작업한 디자인을 저장 할까요?"));
    EXPECT_TRUE(w.isVisible());
    runner.onMessage = [](const MessageRequest &) { return static_cast<int>(mrYes); };
    // Yes with a save that is cancelled or fails keeps the window and the work.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(saves, 1);
    saved = true;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(saves, 2);
}

}  // namespace main_window_test
