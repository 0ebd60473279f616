/*
 * Builds the program's main window and runs it from start to close. The constructor makes the
 * commands, then the menus, tool bars and client area that show them, binds the handlers and ends
 * in FormCreate, which reads the stored settings. The first showing picks one start-up action and
 * runs it after the first paint; closing stores the view state and can be stopped by the save
 * question. Check marks on the command actions carry the view state between settings and window.
 * Pages are reached through CurrentDesigner, which can return null.
 */
#include "frm_Main.h"

#include "AfterFirstPaint.h"
#include "FlatToolButtonStyle.h"

#include "FileAssociations.h"
#include "LauncherEnding.h"
#include "MainIcons.h"
#include "MainToolBand.h"
#include "MainDataLink.h"
#include "MainDocument.h"
#include "PathJoin.h"
#include "PlainColours.h"
#include "Registry.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "uCommon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

// The destructor clears this pointer only while it still names the window being destroyed, so a
// pointer already moved to another window is kept.
Tfrm_Main *frm_Main = nullptr;

namespace {

// fromUtf16 without a length reads up to the terminating zero, so the text has to be a zero-ended
// literal.
QString T(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The resting styles of the top band's buttons; the hovered one takes
// "vgbtmpbtnBitmapButton1".
const QHash<QString, QString> &RestingStyles()
{
    // Filled once, at the first call. The lists run from a style to its names and are turned round
    // here, so that MakeToolBar can look up a command: "FileNewCmd" gives "tbNew1Style1". A name
    // put in twice would keep the later style, and a name left out gives an empty string from
    // value().
    static const QHash<QString, QString> styles = [] {
        QHash<QString, QString> h;
        const auto put = [&h](const char *style, std::initializer_list<const char *> names) {
            for (const char *n : names)
                h.insert(QString::fromLatin1(n), QString::fromLatin1(style));
        };
        put("tbBold1Style1", {"FilePrnRange", "tbObjHorzLeft", "tBObjVertTop", "vgbtmpbtnLineGapReduce"});
        put("tbPrnPreview1Style1", {"FilePrnPreviewCmd"});
        put("tbNew1Style1", {"FileNewCmd", "EditCancelCmd", "DataFirstCmd"});
        put("tbRecentFile1Style1", {"FileRecentCmd", "EditPropertyCmd", "DataCurrentCmd"});
        put("tbOpen1Style1", {"FileOpenCmd", "FileSheetScapeCmd", "FileSaveCmd", "ViewZinCmd", "FileSheetChangeCmd",
                              "ViewZoutCmd", "tbObjHorzCenter", "tBObjVertCenter", "EditCopyCmd", "Image90CWCmd",
                              "EditCutCmd", "mnuS_ImgUC", "EditPasteCmd", "ImageVFlipCmd", "DataPreCmd",
                              "DataSearchCmd", "DataNextCmd", "DataCreateOpenCmd"});
        put("tbSampleDesign1Style1", {"FileSampleDesignCmd", "EditDeleteCmd", "DataLastCmd"});
        put("tbZReal1Style1", {"ViewZrealCmd", "ImageHFlipCmd", "DataSearchPostNoCmd"});
        put("tbFontColor1Style1", {"tbObjHorzRight", "tBObjVertBottom", "vgbtmpbtnLineGapIncrese"});
        put("vgbtmpbtnBitmapButton2Style1",
            {"vgbtmpbtnBold", "vgbtmpbtnItalic", "vgbtmpbtnUnderLine", "vgbtmpbtnOutLine", "vgbtmpbtnFontColor"});
        put("tbImageEdit1Style1", {"ImageEditCmd"});
        return h;
    }();
    return styles;
}

// Tool-button names of the commands, where the window knows them by name.
const QHash<QString, QString> &ToolButtonNames()
{
    // A command without an entry keeps its own name on its button, because MakeToolBar passes the
    // command name as the fallback: FileNewCmd becomes vgbtmpbtnNew, while vgbtmpbtnBold has no
    // entry and stays as it is.
    static const QHash<QString, QString> names = {
        {"FileNewCmd", "vgbtmpbtnNew"},
        {"FileOpenCmd", "vgbtmpbtnOpen"},
        {"FileRecentCmd", "vgbtmpbtnRecentFile"},
        {"FileSaveCmd", "vgbtmpbtnSave"},
        {"FilePrnRange", "vgbtmpbtnPrint"},
        {"FilePrnPreviewCmd", "vgbtmpbtnPrnPreview"},
        {"FileSampleDesignCmd", "vgbtmpbtnSampleDesign"},
        {"FileSheetScapeCmd", "vgbtmpbtnLandscape"},
        {"FileSheetChangeCmd", "vgbtmpbtnSheetChange"},
        {"ViewZinCmd", "vgbtmpbtnZin"},
        {"ViewZoutCmd", "vgbtmpbtnZout"},
        {"ViewZrealCmd", "vgbtmpbtnZReal"},
        {"FontHArLeftCmd", "vgbtmpbtnArLeft"},
        {"FontHArCenterCmd", "vgbtmpbtnArCenter"},
        {"FontHArRightCmd", "vgbtmpbtnArRight"},
        {"FontVArTopCmd", "vgbtmpbtnArTop"},
        {"FontVArCenterCmd", "vgbtmpbtnVArCenter"},
        {"FontVArBottomCmd", "vgbtmpbtnArBottom"},
        {"EditCancelCmd", "vgbtmpbtnCancel"},
        {"EditCutCmd", "vgbtmpbtnCut"},
        {"EditCopyCmd", "vgbtmpbtnCopy"},
        {"EditPasteCmd", "vgbtmpbtnPaste"},
        {"EditDeleteCmd", "vgbtmpbtnDelete"},
        {"EditPropertyCmd", "vgbtmpbtnProperty"},
        {"ImageEditCmd", "vgbtmpbtnImageEdit"},
        {"Image90CWCmd", "vgbtmpbtntb90CW"},
        {"mnuS_ImgUC", "vgbtmpbtntb90CRW"},
        {"ImageHFlipCmd", "vgbtmpbtnVFlip"},
        {"ImageVFlipCmd", "vgbtmpbtnHFlip"},
        {"DataCreateOpenCmd", "vgbtmpbtnDataManager"},
        {"DataCurrentCmd", "vgbtmpbtnCurrentData"},
        {"DataFirstCmd", "vgbtmpbtnFirst"},
        {"DataPreCmd", "vgbtmpbtnPrior"},
        {"DataSearchCmd", "vgbtmpbtnSearch"},
        {"DataNextCmd", "vgbtmpbtnNext"},
        {"DataLastCmd", "vgbtmpbtnLast"},
        {"DataSearchPostNoCmd", "vgbtmpbtnZipSearch"},
    };
    return names;
}

} // namespace

// ============================================================ main window

Tfrm_Main::Tfrm_Main(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent)
    , m_document(std::make_unique<TXQDesignDocument>())
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Lumitra Plakato 8"));
    resize(1024, 720);
    m_document->SetMessageOwner(this);
    // The commands come before the menus and tool bars, which fetch actions by name while they are
    // built. BuildMenus has to precede BuildToolBars, since it makes the band the bars are put
    // into, and BuildClientArea has to precede BindCommands, which uses pnLeft1.
    m_commands = new TCommandList(this);
    m_commands->CreateAll();
    // A command may change the design by a road that gives no hint: every
    // page compares again when it ends, once whatever it changed.
    m_commands->AfterCommand = [] {
        TXQDesigner::RecheckAll();
        TXQDesigner::TellPending();
    };
    m_dataManagerLink = std::make_unique<TMainDataManagerLink>(*this);
    // Before the first widget, so none is styled twice.
    ApplyToolButtonStyle();
    BuildMenus();
    BuildToolBars();
    BuildClientArea();
    BindCommands();
    // The window previews every key, as its commands' shortcuts do.
    qApp->installEventFilter(this);
    // Comes last because reading the settings can run view commands, and those need their handlers
    // bound and their bars built.
    FormCreate(arguments);
}

Tfrm_Main::~Tfrm_Main()
{
    // The filter is removed first: events sent during the teardown would otherwise still reach
    // eventFilter of a window that is being taken apart.
    qApp->removeEventFilter(this);
    FormDestroy();
    // The document frees its pages while the window they call back is whole.
    Doc().Close();
    if (frm_Main == this)
        frm_Main = nullptr;
}

void Tfrm_Main::BuildMenus()
{
    TCommandList &c = *m_commands;
    // The menu bar and the band of tool bars below it form the window's top.
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnTop"));
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(0);
    auto *bar = new QMenuBar(top);
    bar->setObjectName(QStringLiteral("MainMenu"));
    topColumn->addWidget(bar);
    // The layout is still empty and passes to topColumn; MakeToolBar adds the bars later through
    // m_band.
    m_band = new TToolBandLayout;
    topColumn->addLayout(m_band);
    // MakeToolBar asks for this widget again with menuWidget() and makes it the parent of the
    // bars, so it has to be set before the first bar is made.
    setMenuWidget(top);
    const auto add = [&c](QMenu *m, std::initializer_list<const char *> names) {
        // An empty name adds a separator; another name adds the command's own action, which the
        // menu shows but does not own. So one command can stand in several menus, as
        // ViewBasicToolCmd does in the view menu and in pmView.
        for (const char *n : names) {
            if (!*n)
                m->addSeparator();
            else
                m->addAction(c[n]);
        }
    };

    mnuFile = bar->addMenu(T(u"파일(&F) "));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    add(mnuFile, {"FileNewCmd", "FileOpenCmd"});
    // The submenu is made between two calls of add because its place is right after the open
    // command. It stays empty until RefreshRecentMenus fills it together with pmRecentDgf.
    mnuRecent = mnuFile->addMenu(T(u"최근 작업파일"));
    mnuRecent->setObjectName(QStringLiteral("mnuRecent"));
    add(mnuFile, {"FileCloseCmd", "", "FileSaveCmd", "FileSaveAsCmd", "", "FileSheetChangeCmd",
                  "FileSheetScapeCmd", "", "FileFileToClip", "FileClipToFile", "", "FileSampleDesignCmd", "",
                  "FilePrnPreviewCmd", "FilePrnRange", "", "FileEnvironmentCmd", "", "FileExitCmd"});
    c["FileSheetScapeCmd"]->setProperty("menuItem", "subMnu_LandsScape");
    c["FileClipToFile"]->setProperty("menuItem", "subMnu_ClipSave");
    // Runs before each opening, so the items PrepareFileMenu enables follow the selection of that
    // moment.
    connect(mnuFile, &QMenu::aboutToShow, this, &Tfrm_Main::PrepareFileMenu);
    pmRecentDgf = new QMenu(this);
    pmRecentDgf->setObjectName(QStringLiteral("pmRecentDgf"));

    QMenu *edit = bar->addMenu(T(u"편집(&E)"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    add(edit, {"EditCancelCmd", "", "EditCutCmd", "EditCopyCmd", "EditPasteCmd", "EditDeleteCmd", "",
               "EditSelectAllCmd", "", "EditPropertyCmd", "EditInsertSymbolCmd", "", "tbBringToFront",
               "tbSendToBack", "tbObjBind", "tbObjRelease", "", "tbObjAdjustCenter", "tbObjSameLabel"});
    QMenu *align = edit->addMenu(T(u"개체 정렬"));
    add(align, {"tbObjHorzLeft", "tbObjHorzCenter", "tbObjHorzRight", "tbObjHorzEqual", "", "tBObjVertTop",
                "tBObjVertCenter", "tBObjVertBottom", "tBObjVertEqual"});
    add(edit, {"", "ObjLockCmd"});

    QMenu *view = bar->addMenu(T(u"보기(&V)"));
    view->setObjectName(QStringLiteral("mnuView"));
    add(view, {"ViewBasicToolCmd", "ViewFontToolCmd", "ViewImageToolCmd", "ViewDataToolCmd", "",
               "ViewLeftToolCmd", "mnuS_tFuncHold", "", "ViewDataCmd", "mnuS_tRuler"});
    add(view, {"", "ViewZinCmd", "ViewZoutCmd", "ViewZrealCmd"});
    c["ViewDataCmd"]->setProperty("menuItem", "mnuS_tDataUnit");
    pmView = new QMenu(this);
    pmView->setObjectName(QStringLiteral("pmView"));
    add(pmView, {"ViewBasicToolCmd", "ViewFontToolCmd", "ViewImageToolCmd", "ViewDataToolCmd"});

    QMenu *insert = bar->addMenu(T(u"삽입(&I)"));
    insert->setObjectName(QStringLiteral("mnuInsert"));
    add(insert, {"XQNoSelectCmd", "", "XQLabelCmd", "XQFxLabelCmd", "XqRichLabelcmd", "XQVLabelCmd", "XQMemoCmd",
                 "XQDataCmd", "", "XQBarcodeCmd", "XQ2DBarCodeCmd", "XQZipBarcodeCmd", "", "XQLineCmd",
                 "XQArrowCmd", "XQRectCmd", "XQRoundRectCmd", "XQCircleCmd", "XQGradRectCmd", "XQTableCmd", "",
                 "XQWordartCmd", "XQClipArtCmd", "XQImageCmd", "XQReadMP3Cmd", "XQDspDirFileCmd"});

    QMenu *format = bar->addMenu(T(u"서식(&O)"));
    format->setObjectName(QStringLiteral("mnuFormat"));
    add(format, {"vgbtmpbtnBold", "vgbtmpbtnItalic", "vgbtmpbtnUnderLine", "vgbtmpbtnOutLine", "",
                 "FontHArLeftCmd", "FontHArCenterCmd", "FontHArRightCmd", "", "FontVArTopCmd", "FontVArCenterCmd",
                 "FontVArBottomCmd", "", "vgbtmpbtnLineGapReduce", "vgbtmpbtnLineGapIncrese"});

    QMenu *image = bar->addMenu(T(u"이미지(&M) "));
    image->setObjectName(QStringLiteral("mnuImage"));
    add(image, {"ImageEditCmd", "", "Image90CWCmd", "mnuS_ImgUC", "ImageHFlipCmd", "ImageVFlipCmd", "",
                "ImageSaveFileCmd"});

    QMenu *dataMenu = bar->addMenu(T(u"데이터(&D)"));
    dataMenu->setObjectName(QStringLiteral("mnuData"));
    add(dataMenu, {"DataCreateOpenCmd", "DataCurrentCmd", "DataCloseCmd", "DataSaveAsCmd", "", "DataSearchCmd",
                   "DataSearchPostNoCmd", "", "DataFirstCmd", "DataPreCmd", "DataNextCmd", "DataLastCmd"});

    QMenu *help = bar->addMenu(T(u"도움말(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    add(help, {"HelpContentsCmd", "HelpVideoCmd", "", "HelpShopsCmd", "HelpHomeCmd", "HelpRemote", "",
               "HelpAboutCmd"});

    // The designer's background menu carries the second ruler item.
    auto *designerMenu = new QMenu(this);
    // No field keeps this menu; it is a child of the window and can be found by this object name.
    designerMenu->setObjectName(QStringLiteral("PMDesigner"));
    add(designerMenu, {"EditCancelCmd", "EditPasteCmd", "", "R1"});

    popUp_pnLeft = new QMenu(this);
    popUp_pnLeft->setObjectName(QStringLiteral("popUp_pnLeft"));
    // Both entries go through SetPanelSide, which stores the side and lays out the row again.
    popUp_pnLeft->addAction(T(u"좌측배치"), this, [this] { SetPanelSide(true); })->setObjectName("mnLeftSide");
    popUp_pnLeft->addAction(T(u"우측배치"), this, [this] { SetPanelSide(false); })->setObjectName("mnRightSide");
}

QToolBar *Tfrm_Main::MakeToolBar(const char *name, const char16_t *title, int width, const QStringList &commands)
{
    // Makes one bar from a list of command names and appends it to the band, so the order of the
    // calls in BuildToolBars is the order on the screen.
    auto *bar = new QToolBar(T(title), menuWidget());
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setMinimumWidth(width);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Four bars of 46 buttons in all share one row of a 1280-pixel screen.
    bar->setIconSize(QSize(18, 18));
    // With this policy a right click emits the signal below instead of opening a menu of Qt's own.
    // The position arrives in the bar's coordinates and is mapped to the screen for popup.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QToolBar::customContextMenuRequested, this,
            [this, bar](const QPoint &p) { pmView->popup(bar->mapToGlobal(p)); });
    for (const QString &n : commands) {
        if (n.isEmpty()) {
            bar->addSeparator();
            continue;
        }
        QAction *a = m_commands->Action(n);
        // The icon is set on the action, not on the button, so whatever else shows the action
        // picks it up too. An action that already has an icon keeps it.
        if (a->icon().isNull())
            a->setIcon(CommandIcon(n));
        bar->addAction(a);
        // The bar creates the button itself, so the button can be asked for only after addAction.
        // The property restingStyle stays empty for a command without a resting style, such as
        // FontHArLeftCmd.
        if (QWidget *w = bar->widgetForAction(a)) {
            w->setObjectName(ToolButtonNames().value(n, n));
            w->setProperty("restingStyle", RestingStyles().value(n));
        }
    }
    // Packed from the left in fixed order; a hidden bar takes no room.
    m_band->addWidget(bar);
    return bar;
}

void Tfrm_Main::BuildToolBars()
{
    vgpnlBasic = MakeToolBar("vgpnlBasic", u"기본도구 모음", 246,
                             {"FileNewCmd", "FileOpenCmd", "FileRecentCmd", "FileSaveCmd", "", "FilePrnRange",
                              "FilePrnPreviewCmd", "FileSampleDesignCmd", "", "FileSheetChangeCmd",
                              "FileSheetScapeCmd", "", "ViewZinCmd", "ViewZoutCmd", "ViewZrealCmd"});
    vgpnlFontTool = MakeToolBar("vgpnlFontTool", u"서식도구 모음", 332,
                                {"vgbtmpbtnBold", "vgbtmpbtnItalic", "vgbtmpbtnUnderLine", "vgbtmpbtnOutLine",
                                 "vgbtmpbtnFontColor", "", "FontHArLeftCmd", "FontHArCenterCmd", "FontHArRightCmd",
                                 "FontVArTopCmd", "FontVArCenterCmd", "FontVArBottomCmd", "",
                                 "vgbtmpbtnLineGapReduce", "vgbtmpbtnLineGapIncrese"});
    // The font-name box and its size box lead the format bar, disabled until text is selected.
    auto *fontName = new QComboBox(vgpnlFontTool);
    fontName->setObjectName(QStringLiteral("CBFontName"));
    fontName->setProperty("Tag", 1);
    fontName->addItem(T(u"굴림"));
    fontName->setMinimumWidth(110);
    // The system's face names can be long: the box keeps its width and its
    // list is wide enough to show them whole.
    fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontName->setMinimumContentsLength(8);
    fontName->view()->setMinimumWidth(260);
    fontName->setEnabled(false);
    auto *fontSize = new QComboBox(vgpnlFontTool);
    fontSize->setObjectName(QStringLiteral("vgcmbtxtbxFontSize"));
    fontSize->setProperty("Tag", 2);
    fontSize->setEditable(true);
    for (const char *s : {"4", "5", "6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                          "28", "36", "48", "72"})
        fontSize->addItem(QString::fromLatin1(s));
    fontSize->setCurrentText(QStringLiteral("10"));
    fontSize->setEnabled(false);
    // This is the action of the bold button. Both boxes are inserted before it, so the second
    // lands between the first and the button: font name, size, bold. They are added after
    // MakeToolBar because they are widgets, not commands.
    QAction *first = vgpnlFontTool->actions().value(0);
    vgpnlFontTool->insertWidget(first, fontName);
    vgpnlFontTool->insertWidget(first, fontSize);

    vgpnlImageTool = MakeToolBar("vgpnlImageTool", u"편집, 이미지도구 모음", 220,
                                 {"EditCancelCmd", "EditCutCmd", "EditCopyCmd", "EditPasteCmd", "EditDeleteCmd",
                                  "EditPropertyCmd", "", "ImageEditCmd", "Image90CWCmd", "mnuS_ImgUC",
                                  "ImageHFlipCmd", "ImageVFlipCmd"});
    vgpnlDataTool = MakeToolBar("vgpnlDataTool", u"데이터도구 모음", 174,
                                {"DataCreateOpenCmd", "DataCurrentCmd", "", "DataFirstCmd", "DataPreCmd",
                                 "DataSearchCmd", "DataNextCmd", "DataLastCmd", "", "DataSearchPostNoCmd"});

}

void Tfrm_Main::ApplyToolButtonStyle()
{
    // Hovered buttons of the band take one style; each rests in its own.
    // A resting button looks as its style says; every hovered one takes the
    // hover style "vgbtmpbtnBitmapButton1". The look reaches the dialogs the
    // window owns as well.
    TFlatToolButtonStyle::Install();
    TFlatToolButtonStyle::SetFlat(this);
}

void Tfrm_Main::BuildClientArea()
{
    ClientPanel = new QWidget(this);
    ClientPanel->setObjectName(QStringLiteral("ClientPanel"));
    setCentralWidget(ClientPanel);
    auto *column = new QVBoxLayout(ClientPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The row has to stay the first item of the column: LayOutClientRow fetches it again with
    // itemAt(0).
    column->addLayout(row, 1);

    pnLeft1 = new TLeftFunctionPanel(this, *m_commands);
    pnLeft1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnLeft1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popUp_pnLeft->popup(pnLeft1->mapToGlobal(p)); });
    pnl_ToolPa = new TToolPalette(this, *m_commands);

    auto *pageArea = new QWidget(ClientPanel);
    // LayOutClientRow finds the page area by this object name, since no field holds it. With
    // another name findChild would return null there.
    pageArea->setObjectName(QStringLiteral("pnDesignArea"));
    auto *pageColumn = new QVBoxLayout(pageArea);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    lblShowLabelInfo = new QLabel(pageArea);
    lblShowLabelInfo->setObjectName(QStringLiteral("lblShowLabelInfo"));
    lblShowLabelInfo->setMinimumHeight(20);
    pgDesigner = new QTabWidget(pageArea);
    pgDesigner->setObjectName(QStringLiteral("pgDesigner"));
    pgDesigner->setTabPosition(QTabWidget::South);
    pgDesigner->setDocumentMode(true);
    spActiveMember = new QFrame(pageArea);
    spActiveMember->setObjectName(QStringLiteral("spActiveMember"));
    spActiveMember->setFrameShape(QFrame::HLine);
    spActiveMember->setFixedHeight(4);
    spActiveMember->setCursor(Qt::SplitVCursor);
    dgActiveMember = new QTableView(pageArea);
    dgActiveMember->setObjectName(QStringLiteral("dgActiveMember"));
    dgActiveMember->setFixedHeight(100);
    // Only the tabs have a stretch, so they take the height that is left. The splitter is fixed at
    // 4 pixels and the grid at 100; while FormCreate keeps both hidden, the page has those 104
    // pixels as well.
    pageColumn->addWidget(pgDesigner, 1);
    pageColumn->addWidget(spActiveMember);
    pageColumn->addWidget(dgActiveMember);
    pageColumn->addWidget(lblShowLabelInfo);
    pageArea->setProperty("pageArea", true);
    // Adding the panel and the palette to the row also makes them children of ClientPanel,
    // although they were created with the window as parent.
    row->addWidget(pnLeft1);
    row->addWidget(pnl_ToolPa);
    row->addWidget(pageArea, 1);

    // The status strip: the notice line with its two arrows, and the build.
    auto *strip = new QFrame(ClientPanel);
    strip->setObjectName(QStringLiteral("pnStatus"));
    strip->setFrameShape(QFrame::StyledPanel);
    auto *s = new QHBoxLayout(strip);
    s->setContentsMargins(4, 1, 4, 1);
    jvpnl1 = new QLabel(QStringLiteral("▶"), strip);
    jvpnl1->setObjectName(QStringLiteral("jvpnl1"));
    jvpnl2 = new QLabel(QStringLiteral("◀"), strip);
    jvpnl2->setObjectName(QStringLiteral("jvpnl2"));
    lbl1 = new QLabel(strip);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl2 = new QLabel(strip);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    s->addWidget(jvpnl2);
    s->addWidget(jvpnl1);
    // The stretch gives the notice line the free width and keeps lbl2 at the right edge.
    s->addWidget(lbl1, 1);
    s->addWidget(lbl2);
    column->addWidget(strip);
    // statusBar() creates a bar when the window has none, so the new one is hidden at once; the
    // strip above takes its place.
    statusBar()->hide();
}

void Tfrm_Main::SetPanelSide(bool left)
{
    // Stored before the call of LayOutClientRow, which reads it. The panel's img6 gets tag 1 and
    // picture img8 on the left, tag 2 and picture img7 on the right.
    m_panelOnLeft = left;
    pnLeft1->img6->setProperty("Tag", left ? 1 : 2);
    pnLeft1->img6->setProperty("picture", left ? "img8" : "img7");
    LayOutClientRow();
}

void Tfrm_Main::LayOutClientRow()
{
    // Changes the order by taking the three widgets out and adding them again; removeWidget
    // neither deletes nor hides them. The casts hold only while ClientPanel keeps the layout
    // BuildClientArea gave it.
    auto *column = static_cast<QVBoxLayout *>(ClientPanel->layout());
    auto *row = static_cast<QHBoxLayout *>(column->itemAt(0)->layout());
    QWidget *pageArea = ClientPanel->findChild<QWidget *>(QStringLiteral("pnDesignArea"));
    row->removeWidget(pnLeft1);
    row->removeWidget(pnl_ToolPa);
    row->removeWidget(pageArea);
    // Panel on the left: panel, palette, page; on the right: palette, page, panel.
    if (m_panelOnLeft)
        row->addWidget(pnLeft1);
    // A floating palette is left out, since adding it to the row would dock it. A call made when
    // it no longer floats puts it back in its place.
    if (!pnl_ToolPa->Floating())
        row->addWidget(pnl_ToolPa);
    // The stretch belonged to the layout item that removeWidget dropped, so it is given again to
    // keep the spare width with the page area.
    row->addWidget(pageArea, 1);
    if (!m_panelOnLeft)
        row->addWidget(pnLeft1);
}

void Tfrm_Main::BindCommands()
{
    TCommandList &c = *m_commands;
    BindViewCommands();
    c.Bind("mnuClearRecentFiles", [this](QObject *) { ClearRecentFiles(); });
    // Leaving goes through close(), so closeEvent with its save question applies to this command
    // as it does to the window's close button.
    c.Bind("FileExitCmd", [this](QObject *) { close(); });
    c.Bind("mnuS_tFuncHold", [this](QObject *) {
        // The handler turns the mark itself and then passes on the new state: an unchecked item
        // becomes checked and SetLock gets true, and the next run gives false.
        QAction *a = Action("mnuS_tFuncHold");
        a->setChecked(!a->isChecked());
        pnLeft1->SetLock(a->isChecked());
    });
    // mnCurrDesigner is read at each call, so the panel gets the answer for the page that is
    // current then, not for the one that was current at binding.
    pnLeft1->PageUsesData = [this] { return PageBound(Doc().mnCurrDesigner); };
    BindDrawAndDataCommands();
    BindEditCommands();
    BindPictureCommands();
    BindRichTextCommands();
    BindObjectCommands();
    BindDocumentCommands();
    BindPrintCommands();
    BindLabelCommands();
    BindShellCommands();
    BindMergeDataCommands();
}

// ---------------------------------------------------------------- events

void Tfrm_Main::FormCreate(const QStringList &arguments)
{
    // 1. A running launcher ends before this program reads or writes anything it
    // shares: the one installed beside this program, in this session.
    EndRunningLauncher(JoinPath(QApplication::applicationDirPath(), QStringLiteral("Plakato8_Launcher")));
    // 2. The menu bar is part of the window; nothing to remove.
    // 3.
    StartNoticeLine();
    // 4.
    lbl2->setText(QStringLiteral("Build: ") + ProgramFileVersionText()
                  + QStringLiteral("   "));
    // 5.
    msBuffer = std::make_unique<QBuffer>();
    msBuffer->open(QIODevice::ReadWrite);
    // 6.
    CreateXQDesigner(0, 0);
    // 7. In place of the Windows folder, the user's and the system's config folders.
    mnPGUpdate = ReadPGUpdate(
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("Plakato_Ver.ini")));
    // 9.
    Settings.XQBaseDir = GetBaseDirectory(QStringLiteral("Plakato8"));
    // This folder and the steps above prepare GetReginfo. The page has to exist, because margins,
    // undo depth and border marks are written into it; mnPGUpdate and this path, with its closing
    // slash, go into the environment of the settings reader; XQBaseDir is the fallback for an
    // empty stored value.
    XQMyDocumentsDir = GetShellFolderPath(QStringLiteral("Personal"));
    if (!XQMyDocumentsDir.endsWith('/'))
        XQMyDocumentsDir += '/';
    // 10.
    GetReginfo();
    RepairProgramFoldersAtStart();
    // 11. The configured temp folder may be one the user shares and keeps its
    // rights; the run's work in progress lives in the document's own private folder.
    for (const QString &dir : {Settings.XQTempDir, Settings.XQImageDir, Settings.XQHelpDir})
        if (!dir.isEmpty())
            QDir().mkpath(dir);
    // The loop runs over pointers so that each setting is replaced in place. The marker has to be
    // resolved before mkpath, which would otherwise create a folder under the unresolved name. A
    // path that is empty after that is passed over.
    for (QString *d : {&Settings.XQAddressDir, &Settings.XQDataDir, &Settings.XQDesignDir}) {
        *d = ResolveDocumentsMarker(*d, XQMyDocumentsDir);
        if (!d->isEmpty())
            QDir().mkpath(*d);
    }
    // 13. No page is bound to merge data yet: the grid and its splitter stay hidden.
    dgActiveMember->hide();
    spActiveMember->hide();
    // 14.
    const TCommandLine cl = ParseCommandLine(arguments);
    // Kept in a member because FormShow needs it later, when it chooses the start-up action.
    mbDirectOpen = cl.mbDirectOpen;
    if (mbDirectOpen)
        Doc().NameDocument(cl.documentName);
    // 15. The state without a document.
    SetFileMenuEnabled();
    pnLeft1->CollapseLowerSections();
    // 16.
    {
        // The list has to be loaded before RefreshRecentMenus builds the entries from it. The
        // block ends the life of the registry object as soon as that is done.
        TRegistry reg;
        MRUList.Load(reg, ProgramRegKey);
    }
    RefreshRecentMenus();
    // 17.
    DispCurrentDesingfile();
}

void Tfrm_Main::WriteAssociations()
{
    // exchange reads the flag and clears it in one step, so the files are written once although
    // two places ask for it: the callback after the first paint and FormDestroy. Whichever comes
    // second finds false and returns.
    if (!std::exchange(m_associationsDue, false))
        return;
    WriteFileAssociations(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                          QApplication::applicationFilePath(), [](const QString &mimeDir) {
                              // mimeDir is captured by value because the timer fires from the
                              // event loop, after WriteFileAssociations has returned. The context
                              // is qApp and the window is not captured, so the refresh does not
                              // depend on the window still existing.
                              QTimer::singleShot(0, qApp, [mimeDir] { RefreshMimeDatabase(mimeDir); });
                          });
}

void Tfrm_Main::GetReginfo()
{
    // The associations are rewritten once the window has been painted: each
    // file written waits for the disk, which the window's first showing need
    // not. The MIME database is rebuilt after them: starting the tool waits
    // for its exec.
    m_associationsDue = true;
    AfterFirstPaint(this, [this] { WriteAssociations(); });
    TSettingsEnvironment env;
    env.programDir = WithSeparator(QApplication::applicationDirPath());
    env.documentsDir = XQMyDocumentsDir;
    env.buildText = ProgramFileVersionText();
    env.mnPGUpdate = mnPGUpdate;
    // Taken before the read, which may leave XQBaseDir empty; in that case the folder FormCreate
    // worked out is put back.
    const QString baseDir = Settings.XQBaseDir;
    {
        TRegistry reg;
        ReadProgramSettings(reg, env, Settings);
    }
    if (Settings.XQBaseDir.isEmpty())
        Settings.XQBaseDir = baseDir;
    mbShowSelectSheet = Settings.mbShowSelectSheet;
    // The settings reach the current page only, and without a page this part is passed over, so
    // the window's own copies below then keep their former values.
    if (TXQDesigner *d = CurrentDesigner()) {
        d->PrintSettings().LeftMargin = Settings.Page0LeftMargin();
        d->PrintSettings().TopMargin = Settings.Page0TopMargin();
        d->SetClipping(Settings.ClippingScreenEnabled);
        d->PrintSettings().LabelOutlineWidth = Settings.LabelOutlineWidth;
        d->PrintSettings().LabelOutlineColor = Settings.LabelOutlineColor;
        d->Edits().SetMaxUndoLevel(Settings.MaxUndoLevel);
        d->SetTextBorder(Settings.ShowTextBorder, Settings.TextBorderLength, Settings.TextBorderColor);
        // These copies are read back from the page instead of from Settings, so they agree with
        // what the page holds after its setters have run.
        XQLabelOutlineWidth = d->PrintSettings().LabelOutlineWidth;
        XQLabelOutlineColor = d->PrintSettings().LabelOutlineColor;
        mnMaxUndoLevel = d->Edits().MaxUndoLevel();
    }
    ApplyViewSettings();
}

void Tfrm_Main::ApplyViewSettings()
{
    // Each command starts checked and is run once when its stored state is off.
    const auto apply = [this](const char *command, bool value) {
        // The command is run, not just marked, so that its handler acts on the bar as a click
        // would. For a bar stored as hidden the mark is true and the value false, so the command
        // runs; when both agree nothing is done.
        if (Action(command)->isChecked() != value)
            m_commands->Execute(command, this);
    };
    apply("ViewBasicToolCmd", Settings.ShowBasicToolbar);
    apply("ViewFontToolCmd", Settings.ShowFontToolbar);
    apply("ViewLeftToolCmd", Settings.ShowLeftToolbar);
    apply("ViewDataToolCmd", Settings.ShowDataWindow);
    apply("ViewImageToolCmd", Settings.ShowImageWindow);
    apply("ViewLeftToolCmd", Settings.ShowLeftWindow);
    // The commands without a bar only hold their mark, so the close writes back what was read.
    for (const auto &[cmd, value] :
         {std::pair{"ViewStatusCmd", Settings.ShowStatusline}, std::pair{"ViewRulerCmd", Settings.ShowRuler},
          std::pair{"ViewEditToolCmd", Settings.ShowEditWindow}, std::pair{"ViewTipCmd", Settings.ShowTipWindow}})
        Action(cmd)->setChecked(value);
    // setChecked changes the mark without emitting triggered, so the action does not count as
    // clicked. FormShow reads this mark for the start-up choice.
    Action("viewNoticeCmd")->setChecked(Settings.ShowMOVNoticeWindow);
}

void Tfrm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Shown again after being minimised is no new start.
    if (!m_shown) {
        // Set before the call, so a show event that arrives while FormShow runs does not start it
        // a second time.
        m_shown = true;
        FormShow();
    }
}

void Tfrm_Main::FormShow()
{
    if (TXQDesigner *d = CurrentDesigner())
        d->setFocus();
    // The state is collected now, but the choice is acted on after the first paint, so it is kept
    // in m_startupChoice. The notice wish comes from the command's mark, which ApplyViewSettings
    // has set from the stored value.
    TStartupState s;
    s.mbDirectOpen = mbDirectOpen;
    s.outlineShown = CurrentPageShowsOutline();
    s.hasDefaultSheet = !Settings.mstrDefaultSheetComp.isEmpty();
    s.noticeChecked = Action("viewNoticeCmd")->isChecked();
    s.mbShowSelectSheet = mbShowSelectSheet;
    m_startupChoice = ChooseStartup(s);
    // Maximised also where no window manager places the window.
    if (const QScreen *sc = screen())
        setGeometry(sc->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // The request (a dialog of its own) runs once the window has been painted,
    // so the window is seen first and the dialog's building does not hold up
    // its first paint.
    AfterFirstPaint(this, [this] {
        // The hook may be unset, and calling an empty std::function throws, hence the test here
        // and before the requests in PostStartupRequest. When it is set, it runs ahead of the
        // request.
        if (PrepareStartupWindows)
            PrepareStartupWindows();
        PostStartupRequest(m_startupChoice);
    });
}

void Tfrm_Main::PostStartupRequest(TStartupChoice choice)
{
    if (m_startupRuns > 0)
        return;
    // Counted before the request runs: a dialog opened by it may run an event loop of its own, and
    // a further call arriving meanwhile returns at the test above. An unset request uses up the
    // one run as well.
    ++m_startupRuns;
    switch (choice) {
    case TStartupChoice::OpenDocument:
        if (OpenDocumentRequest)
            OpenDocumentRequest();
        break;
    case TStartupChoice::ApplyDefaultSheet:
        // The order of the tests matters: the sheet is applied first, and only then is the page
        // asked whether it shows its outline. A new design is shown only if the callback is set,
        // reports success and leaves the outline visible.
        if (ApplyDefaultSheet && ApplyDefaultSheet() && CurrentPageShowsOutline())
            ShowNewDesign();
        break;
    case TStartupChoice::ShowNotice:
        if (ShowNoticeRequest)
            ShowNoticeRequest();
        break;
    case TStartupChoice::ShowSelectSheet:
        if (ShowSelectSheetRequest)
            ShowSelectSheetRequest();
        break;
    case TStartupChoice::Nothing:
        break;
    }
}

void Tfrm_Main::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // ActivationChange is sent both when the window gains and when it loses activation;
    // isActiveWindow lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void Tfrm_Main::FormActivate()
{
    // With a default sheet code set, the panel's pnPreImg is hidden again at each activation;
    // without one it is left as it is.
    if (!Settings.mstrDefaultSheetCode.isEmpty())
        pnLeft1->pnPreImg->hide();
}

bool Tfrm_Main::FormKeyUp(int key, Qt::KeyboardModifiers shift)
{
    // Of the three modifiers Ctrl alone has to be down. Ctrl+S runs FileSaveCmd, while
    // Ctrl+Shift+S leaves two bits after the mask and returns false. Other bits, such as the
    // keypad's, are masked out. Since this is the release of the key, letting go of Ctrl first
    // means that nothing runs.
    if ((shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) != Qt::ControlModifier)
        return false;
    const char *command = nullptr;
    switch (key) {
    case Qt::Key_N: command = "FileNewCmd"; break;
    case Qt::Key_O: command = "FileOpenCmd"; break;
    case Qt::Key_P: command = "FilePrnRange"; break;
    case Qt::Key_S: command = "FileSaveCmd"; break;
    default: return false;
    }
    m_commands->Execute(command, this);
    // True tells eventFilter to swallow the release, so the focused widget does not get it as
    // well.
    return true;
}

bool Tfrm_Main::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        // The filter sits on the application and sees the events of every object in it. The cast
        // drops objects that are not widgets, and isAncestorOf is true only inside the same
        // window, so a key released in a separate dialog does not run a command here.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            auto *e = static_cast<QKeyEvent *>(event);
            // A held key sends repeated releases; skipping those runs the command once, at the
            // real release.
            if (!e->isAutoRepeat() && FormKeyUp(e->key(), e->modifiers()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tfrm_Main::closeEvent(QCloseEvent *event)
{
    // 1.
    {
        // The view state is taken from the check marks, including those of commands without a bar,
        // which ApplyViewSettings set from the stored values. Only the sheet dialog's wish comes
        // from a member.
        TCloseViewState v;
        v.ShowBasicToolbar = Action("ViewBasicToolCmd")->isChecked();
        v.ShowFontToolbar = Action("ViewFontToolCmd")->isChecked();
        v.ShowStatusline = Action("ViewStatusCmd")->isChecked();
        v.ShowRuler = Action("ViewRulerCmd")->isChecked();
        v.ShowDataWindow = Action("ViewDataToolCmd")->isChecked();
        v.ShowEditWindow = Action("ViewEditToolCmd")->isChecked();
        v.ShowImageWindow = Action("ViewImageToolCmd")->isChecked();
        v.ShowLeftWindow = Action("ViewLeftToolCmd")->isChecked();
        v.ShowTipWindow = Action("ViewTipCmd")->isChecked();
        v.ShowSelectSheetWindow = mbShowSelectSheet;
        v.ShowMOVNoticeWindow = Action("viewNoticeCmd")->isChecked();
        TRegistry reg;
        WriteCloseSettings(reg, v);
    }
    // 2. A save that is cancelled or fails keeps the window and the work.
    if (!AskSaveBeforeLeaving(this)) {
        // ignore() stops the close, so the launcher check below is not reached. The view state has
        // been stored by then; the next attempt to close stores it afresh.
        event->ignore();
        return;
    }
    // 3.
    LauncherReplacementCheck();
    event->accept();
}

void Tfrm_Main::FormDestroy()
{
    // A window closed before its first paint still leaves its associations.
    WriteAssociations();
    // This runs from the destructor, where an escaping exception would end the program. If saving
    // fails, the recent list is lost for this run, but the rest of the teardown goes on.
    try {
        TRegistry reg;
        MRUList.Save(reg, ProgramRegKey);
    } catch (...) {
    }
    msBuffer.reset();
}

// ---------------------------------------------------------------- pages

TXQDesigner *Tfrm_Main::CurrentDesigner() const
{
    // Both ends are tested, so callers get null for an index such as -1 or, with two pages, 2. The
    // size is cast to int to keep the comparison signed. Callers have to test the result, as
    // GetReginfo and FormShow do.
    if (Doc().mnCurrDesigner < 0 || Doc().mnCurrDesigner >= static_cast<int>(Doc().xqDesigner.size()))
        return nullptr;
    return Doc().xqDesigner[Doc().mnCurrDesigner];
}

bool Tfrm_Main::CurrentPageShowsOutline() const
{
    const TXQDesigner *d = CurrentDesigner();
    // The null test comes first because it also proves the index good for the page list; the
    // lookup in xqChkArray relies on that array having an entry for the same index.
    return d && Doc().xqChkArray[Doc().mnCurrDesigner] && d->Sheet().Visible();
}

// ---------------------------------------------------------------- recent files, file menu

void Tfrm_Main::ClearRecentFiles()
{
    // The menus are rebuilt only when Clear reports true.
    if (MRUList.Clear())
        RefreshRecentMenus();
}

void Tfrm_Main::RefreshRecentMenus()
{
    for (QMenu *m : {mnuRecent, pmRecentDgf}) {
        // clear() deletes the actions the menu owns, which are the file entries made below from a
        // text. The clear command is shared by both menus and owned by neither, so it is only
        // taken out here and added again at the end.
        m->clear();
        for (const QString &file : MRUList.Items()) {
            QAction *entry = m->addAction(QDir::toNativeSeparators(file));
            entry->setObjectName(QStringLiteral("recentEntry"));
            // The path is captured by value: the click comes long after the loop, when the list
            // may have changed. The handler gets the path as the list holds it, not the text
            // shown, which has the platform's separators.
            connect(entry, &QAction::triggered, this, [this, file] { MRUListClick(file); });
        }
        // The separator divides files from the clear command; with an empty list it is left out
        // and that command stands alone.
        if (!MRUList.IsEmpty())
            m->addSeparator();
        m->addAction(Action("mnuClearRecentFiles"));
    }
}

void Tfrm_Main::PrepareFileMenu()
{
    // Called while Qt opens the menu, where an exception must not pass through Qt's event
    // handling. If one is thrown, the items not yet reached keep their former state.
    try {
        const TXQDesigner *d = CurrentDesigner();
        // The tests go from left to right, so first() is called only on a selection that is not
        // empty. No page, an empty selection or a first entry without an object each disable
        // FileClipToFile.
        const bool firstIsObject = d && !d->SelectedObjects().isEmpty() && d->SelectedObjects().first().obj;
        m_commands->SetEnabled("FileClipToFile", firstIsObject);
        // The sample designs are offered only while no member table is open.
        m_commands->SetEnabled("FileSampleDesignCmd", !MemberTableOpen());
    } catch (...) {
    }
}
