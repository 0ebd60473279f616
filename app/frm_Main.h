#pragma once
// The main window: the action list with its menus and four tool bars, the
// tool palette, the left function panel, the design pages and the lines
// under them; the program's shared state (folders, settings, page slots).
#include "DataModule.h"
#include "MainCommands.h"
#include "MainSettings.h"
#include "MainShell.h"
#include "XQDObjectTypes.h"
#include "XQDesignDocument.h"
#include "XQLabelCopy.h"
#include "XQPageSheetRecord.h"

#include <QBuffer>
#include <QFrame>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;
class QDoubleSpinBox;
class QLineEdit;
struct TXQSelEntry;
struct TObjectCommandState;
struct TDesignFileCheck;
class TXQDesigner;
class TXQGraphic;
class TXQPvLabel;
class Tfrm_Main;
class TMainDataManagerLink;

// The narrow column of drawing tools: docked beside the function panel in one
// or two columns, or floating as a frameless tool window.
class TToolPalette : public QFrame {
    Q_OBJECT
public:
    TToolPalette(Tfrm_Main *owner, TCommandList &commands);
    int Columns() const { return m_columns; }
    void SetColumns(int columns);
    bool Floating() const { return m_floating; }
    void Float(const QPoint &topLeft);
    void Dock();
    QToolButton *Button(int index) const { return m_buttons.at(index); }
    QMenu *pmInsert = nullptr;
    QFrame *pnl_ToolPa_Top = nullptr;
    QLabel *img_ToolPa_Top = nullptr;
    // Shows the insert menu with the line tools (true) or the shape tools.
    void ShowInsertMenu(bool lines);
    QPoint InsertMenuPoint(bool lines) const;
    // Applies a drop computed from the palette's place after a drag.
    void ApplyDrop(const TDropPlacement &p);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Relayout();
    Tfrm_Main *m_owner;
    QVector<QToolButton *> m_buttons;
    int m_columns = 1;
    bool m_floating = false;
    QPoint m_press;
    bool m_dragging = false;
    bool m_moved = false;
};

// The accordion of the left function panel: label sheet and pages, object
// settings and alignment, colour.
class TLeftFunctionPanel : public QFrame {
    Q_OBJECT
public:
    enum Section { LabelSheet = 0, ObjectSettings = 1, Colour = 2 };
    TLeftFunctionPanel(Tfrm_Main *owner, TCommandList &commands);
    static int OpenHeight(Section s);
    bool IsOpen(Section s) const;
    int SectionHeight(Section s) const;
    QFrame *SectionPanel(Section s) const { return m_sections[s]; }
    // The sections top to bottom.
    QList<Section> Order() const;
    void HeaderClicked(Section s);
    void SetLock(bool on);
    void FontColourButton();
    void CollapseLowerSections();
    void Collapse(Section s) { SetOpen(s, false); }
    void Expand(Section s) { SetOpen(s, true); }
    bool mbFuncLock = false;
    std::function<bool()> PageUsesData; // the current page is bound to merge data
    // The label sheet and its page commands on a page bound to merge data:
    // told to the user and folded away; true when refused.
    bool LabelSheetRefused();

    QLabel *img6 = nullptr;
    QScrollArea *scrLeft1 = nullptr;
    QTabWidget *pgPrvSheet = nullptr;
    QLabel *pnPreImg = nullptr;
    QLineEdit *seLeft = nullptr, *seTop = nullptr, *seWidth = nullptr, *seHeight = nullptr;
    QFrame *pnColorSelect = nullptr;
    QRadioButton *radTran = nullptr, *radLine = nullptr, *radFill = nullptr, *radFont = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetOpen(Section s, bool open, int openHeight = -1);
    void MoveLast(Section s);
    void Restack();
    void UpdateHeaderWidths(Section clicked);
    Tfrm_Main *m_owner;
    QFrame *m_sections[3] = {};
    QLabel *m_headers[3] = {};
    QList<Section> m_order{LabelSheet, ObjectSettings, Colour};
};

class Tfrm_Main : public QMainWindow, public IMainWindowLink, public IPageBindingSource {
    Q_OBJECT
public:
    explicit Tfrm_Main(const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    // ---- IMainWindowLink
    QWidget *Window() override { return this; }
    const TMainDataBinding &DataBinding() const override { return mData; }
    void SetDataFormExitState(int State) override { mData.mnDataFormExitState = State; }
    QString XQBaseDir() const override { return Settings.XQBaseDir; }
    QString XQ7Dir() const override { return Settings.XQ7Dir; }
    QString XQDataDir() const override { return Settings.XQDataDir; }
    void OpenActiveMember(int Mode, int GroupID, const QString &ixField) override;

    // ---- IPageBindingSource: what every bound page answers with. The
    // connection's file and data mode, the member table's select mode and
    // index fields, the group of the member shown (0 with none shown).
    std::optional<TXQDataBinding> ShownBinding() const override;

    TCommandList &Commands() { return *m_commands; }
    QAction *Action(const QString &name) const { return m_commands->Action(name); }

    // ---- shared state
    TMainSettings Settings; // folders, printer slots and the other values read at start
    QString XQMyDocumentsDir;
    QString XQClipArtDir;
    // The open document: its pages, the current one, its names and its
    // saved state. The window keeps none of these itself.
    TXQDesignDocument &Doc() const { return *m_document; }
    bool mbPGDel = false, mbPrvClicked = false, mbSelectChagne = false,
         mbScapeChange = false, mbChangeDesignerDrawObjectType = true;
    bool mbExcept = false;
    // A downloaded sample design has been opened as the document.
    bool Flag_Sample = false;
    int mnStateZoom = 100;
    bool isEditingOnly = false;
    int mnShow = 0;
    bool mbNowPrinting = false;
    int mnPrnMode = -1, mnSheetRepeatCnt = 1, mnRepeatPrnCnt = 1;
    bool mbSetedPrnRange = false, mbSheetMultiPrn = false, mbSheetEachPrn = false;
    bool isSinglePagePreview = true, isPrintLabelLayout = false;
    bool mbOldMDB = false;
    bool mbShowSelectSheet = false;
    bool mbDirectOpen = false;
    int mnPGUpdate = 1;
    int mnMaxUndoLevel = 100;
    long double XQLabelOutlineWidth = 0.1L;
    TColor XQLabelOutlineColor = 0xC0C0C0;
    QString mstrLblWidth, mstrLblHeight;
    std::unique_ptr<QBuffer> msBuffer;
    TRecentDesignFiles MRUList; // behind both recent-file managers and the file menu

    // ---- start-up requests of later windows; posted after the window shows
    std::function<void()> ShowNoticeRequest;      // WM_SHOWNOTICE to frmNotice
    std::function<void()> ShowSelectSheetRequest; // WM_SHOWSELECTSHEET to frm_SelectSheet
    std::function<void()> OpenDocumentRequest;    // FileOpenCmdExecute with no sender
    std::function<bool()> ApplyDefaultSheet;      // SetSheetToDesign with the default names
    std::function<void(bool)> SetSheetDialogLandscape; // the sheet dialog's landscape box
    std::function<int()> ChosenSheetLabelCount;        // labels of the product the sheet dialog answered
    std::function<void(const QString &, const QString &, const QString &)> LocateSheetRequest; // LocateSheet
    // Builds the windows a request may open; runs once the window has been
    // painted, just before the start's request.
    std::function<void()> PrepareStartupWindows;
    TStartupChoice LastStartupChoice() const { return m_startupChoice; }
    int StartupRequestsRun() const { return m_startupRuns; }

    // ---- the window's events
    void FormCreate(const QStringList &arguments);
    void FormShow();
    void FormActivate();
    // True when the key was one of the four commands of the plain Ctrl state.
    bool FormKeyUp(int key, Qt::KeyboardModifiers shift);
    void FormDestroy();

    // ---- pages
    void CreateXQDesigner(int nValue, int nVer);
    // A page the document made for slot nValue and a check read into takes
    // that slot: a new one, or in place of the page in use there, whose
    // place, offsets and label view it takes over.
    TXQDesigner *SeatReadPage(int nValue, std::unique_ptr<TXQDesigner> page);
    TXQDesigner *CurrentDesigner() const;
    bool CurrentPageShowsOutline() const;

    // ---- document (MainDocumentCommands.cpp)
    std::vector<QWidget *> tbDesigner, tbPrvLabel; // the two tabs of each slot
    // The sheet dialog: shows frm_SelectSheet modally (mrOk, mrCancel, or mrNo
    // when a sample design became the document) and hands its product to a
    // page. New and the sheet change are offered once it is installed.
    void InstallSheetDialog(std::function<int()> showModal, std::function<void(TXQDesigner *)> setSheetToDesign);
    // The installed sheet dialog, modal; Cancel (2) while none is installed.
    // The product dialog, its 가로용지 box showing an orientation first so
    // that no tick of an earlier use is taken for a choice; the dialog's
    // answer (mrOk, mrCancel, mrNo). Without an orientation: the design's turn.
    int ShowSheetDialog(bool landscape);
    int ShowSheetDialog() { return ShowSheetDialog(DesignTurned()); }
    bool DocumentOpen() const;
    bool AnyPageModified() const;
    // The folder this run keeps its page and exchange files in; made inside
    // the configured temp folder and removed at exit.
    QString XQTempDir() const;
    void FileNewCmdExecute(QObject *sender);
    // The current page, which has just been given a sheet, becomes the
    // unsaved new design: named, and offered the commands of an open document.
    void ShowNewDesign();
    void FileOpenCmdExecute(QObject *sender);
    // False when the user cancelled the save question.
    bool FileCloseCmdExecute(QObject *sender);
    void OnlyFileClose();
    // True when the document is saved afterwards.
    bool FileSaveCmdExecute(QObject *sender);
    bool FileSaveAsCmdExecute(QObject *sender);
    void MRUListClick(const QString &fileName);
    // The one road by which a design file becomes the document: File Open,
    // the command line, the recent lists and a dropped design. The whole file
    // is read apart and checked first (kind, version question, structure);
    // only a file that passes closes the open document, with its save
    // question when closeOpen. False when nothing was opened.
    // The name is taken by value: the document holding it may be replaced.
    bool OpenDesignDocument(QString fileName, QObject *sender, bool closeOpen);
    // Whether a save may write to FileName: a file there that the document
    // was never read from or written to is the user's own, and is replaced
    // only when they say so.
    bool MayReplaceOnSave(const QString &FileName);
    void FileSheetChangeCmdExecute();
    void FileFileToClipExecute();
    void FileClipToFileExecute();
    void DispCurrentDesingfile();
    void SetFileMenuEnabled();
    void DestroyXQDesigner(int nValue, const QString &strIdx);
    void AddPageClick();
    void DeletePageClick();
    void PastePageAllClick();
    // Makes the page whose tab sits at this position of either row current.
    void SelectPageAt(int tabIndex);
    void SetDesignToDesign(int nOrg, int nNew);
    void ZoomState();
    void XQDesignerChangeModified(TXQDesigner *sender);
    void XQDesignerOnDropFiles(TXQDesigner *sender, const QString &fileName);
    // The document file (MainDocumentFile.cpp): all pages in use.
    bool SaveToLumitraFile(const QString &FileName);
    bool LoadFromLumitraFile(const QString &FileName);
    // The document a check read becomes the window's, its pages taken over
    // as they were read: nothing is read or parsed again.
    bool LoadFromLumitraFile(TDesignFileCheck &Checked);
    // The document a check read, itself, becomes the one the window shows
    // and owns, with its folder and its pages' layer files, in place of the
    // one shown before; False, with no document open, when it read nothing.
    bool TakeCheckedDocument(TDesignFileCheck &Checked);
    // The page a check read: one read for a slot of this document (a drop:
    // a single-page file, one of an older generation, or a container's first
    // page) takes that slot; a single-page file checked whole (an open)
    // becomes the document of that one page. True when there was one.
    bool LoadPageFile(TDesignFileCheck &Checked);
    // The slot a page read onto the document takes: the current one, or a
    // new one when none is in use.
    int ReadPageSlot() const;
    // The open document, read from FileName of record version Version, saved
    // as a current container in the temporary folder under the real file's
    // name with the extension ExtName; its path, or empty when the file is
    // current already or the save failed.
    QString SetNewFileVerAutoSave(const QString &FileName, const QString &ExtName, int Version);

    // ---- label page views (MainLabelCommands.cpp)
    std::vector<QPointer<TXQPvLabel>> xqPrvLabel; // per page slot
    QMenu *pmEdit = nullptr;                      // the views' popup
    // A label copied with the views' popup, waiting to be pasted on another
    // page: one for the window, handed to the view that pastes.
    const TXQLabelCopy &LabelCopy() const { return FLabelCopy; }
    TXQPvLabel *CurrentLabelView() const;
    // Makes the page's label view on its thumbnail tab.
    void CreateLabelView(int nValue, QWidget *thumbTab, TXQDesigner *d);
    // Every view takes its page's sheet and labels again.
    void SyncLabelViews();
    void RepaintLabelView();
    void XQPrvLabelAfterLabelChange(TXQPvLabel *sender, int LabelNo);
    void LabelCutClick();
    void LabelCopyClick();
    void LabelPasteClick();
    void LabelDeleteClick();
    void PasteCurrentPageAllClick();

    // ---- drawing tools
    // The object kind a drawing command's Tag arms; false for other Tags.
    static bool DrawToolKind(int tag, TObjectType &kind);
    void DrawToolSelected(QObject *sender);
    // Places an object of the current page's drawing kind in the pixel
    // rectangle with corners (nObjX, nObjY) and (nObjW, nObjH); the new object or null.
    TXQGraphic *AddNewXQObjects(int nObjX, int nObjY, int nObjW, int nObjH);
    void XQDesignerAfterDrawObjectTypeChange(TXQDesigner *sender, TObjectType kind);

    // ---- selection-driven state and object commands (MainObjectCommands.cpp, MainFormatCommands.cpp)
    void XQDesignerAfterSelectedChange(TXQDesigner *sender, const QVector<TXQSelEntry> &objects, int count);
    void SetObjectPosition(long double eL, long double eT, long double eW, long double eH);
    void SetObjectPositionEnabled(bool bValue);
    void SetAlignMenuEnabled(int ObjCount);
    void SetFontAttribMenuEnabled(bool bFlag);
    void SetImgEditMenuEnabled(bool bFlag);
    void SetColorBtnEnabled(QRadioButton *objColor, bool bFlag);
    void SetEditMenuEnabled(bool bFlag);
    bool FormatControlsActive() const;
    void EditPropertyCmdExecute();
    void ObjLockCmdExecute(QObject *sender);
    void ObjectAlignClick(QObject *sender);
    // The alignment code a sender's Tag stands for.
    static int ObjectAlignCode(int tag);
    // The object menu's name of an object ("화살표 " for a line with a head).
    static QString ObjectMenuName(const TXQGraphic &obj);
    // The object menu as it opens: made at its first opening, then set for
    // the selection.
    void PMObjectPopup();
    void FontCommand(QObject *sender);
    void TextAlignCommand(const QString &command);
    void LineGapCommand(QObject *sender);
    // A colour chosen on the colour panel by the user.
    void ColorPanelChange(TColor color);
    void TransparentClick();
    void FontSizeWheel(int delta);
    TColor PanelColor() const { return m_panelColor; }
    QMenu *PMObject = nullptr, *PMDesigner = nullptr;
    int mnMouseWheelDown = 0, mnMouseWheelUp = 0;

    // ---- merge data
    // A page the data functions cannot bind (a mixed product, several pages,
    // labels designed one by one): told to the user, true.
    bool DataFunctionRefused();
    void DataCreateOpenCmdExecute();
    void DataSearchPostNoCmdExecute();
    void SetDataBtnEnabled();
    // The window's merge-data state, in one place: a merge-data file is bound
    // while its members are open in the member table. The data commands, the
    // field tool and the sheet dialog's refusal of mixed products read it.
    bool MemberTableOpen() const;
    // Ends the binding: the member table and the data module's connection
    // close, no file is named and no page is bound any more. The data close,
    // the document's close and New go this one way.
    void DisconnectMergeData();
    // The member table and the connection closed, the pages' bindings left
    // as they are: the window shows no data.
    void CloseShownData();
    // After a data wizard was cancelled: the connection and the member table
    // show the data the page was bound to before it (Was, as the page
    // answered then) again, with its data mode, members and group, or none
    // when the page was not bound or its data file is not there, whatever
    // file the wizard was shown.
    void KeepDataOfPage(TXQDesigner *page, const TXQDataBinding &Was);
    // Binds the data a binding names and shows its members: the file under
    // the binding's data mode, its select mode, group and index fields.
    // False (told to the user) when the file cannot be read.
    bool ShowData(const TXQDataBinding &b);
    // ---- the member records of the labels (MainMergeData.cpp)
    class TActiveMemberSet *dsActiveMember = nullptr;
    void CloseActiveMemberTable();
    void dsActiveMemberDataChange();
    void dgActiveMemberExit();
    void DataCloseCmdExecute();
    void DataCurrentCmdExecute();
    void DataSearchCmdExecute();
    // A copy of the bound data file under another name, which the page is
    // then bound to.
    void DataSaveAsCmdExecute();
    // Load: the page's binding comes back, its data file re-chosen when it
    // has moved.
    void XQDesignerAfterLoadFromFile(TXQDesigner *page);
    // The one question before the open document is left (New, Open, Close,
    // exit, samples, the data hand-overs): Yes saves, No discards, Cancel
    // stays. True when the work is safe to leave: nothing unsaved, saved, or
    // given up by the user; false on Cancel or a save that did not happen.
    bool AskSaveBeforeLeaving(QObject *sender, const QString &question = QString());
    // The page of a slot in use; nullptr for a slot out of use or none.
    TXQDesigner *Page(int slot) const;
    // Whether a page is bound to merge data: the page's own binding, which
    // every road asks (its data file need not be open in the window).
    bool PageBound(int slot) const;
    // The bound data file and whether it keeps simple addresses: what the
    // data module's connection holds, never kept apart from it.
    QString mstrCurrentMDBFile() const;
    bool mbSimpleData() const;
    // Binds a page to the data the window shows: from then on it answers
    // with ShownBinding. Every road that binds goes here; nothing is copied
    // into the page, so nothing has to follow the member table later.
    void BindPage(int slot);
    // The data shown changed (another member, other members): the bound
    // pages tell whether they now count otherwise as saved.
    void TellBoundPages();
    int CurrentMemberGroup() const;
    // One data-field object for each field of the simple address layout on
    // the current page, stopping at the first it has no place for; the count.
    int AddSimpleObject();
    void FileNewFromWizard(int Gubun);
    // The label-design step of the data manager's close for a simple address
    // file; false when it ended early and nothing is bound.
    bool SimpleDataHandOver(int slot, bool newDesign);
    int mbRepeatByField = 0;
    TMainDataManagerLink &DataManagerLink() { return *m_dataManagerLink; }

    // ---- shell dialogs and web links (MainShellDialogs.cpp)
    std::function<void(const QUrl &)> OpenUrl; // the desktop's opener; tests record addresses instead
    class TNoticeLine *NoticeLine = nullptr;
    void HelpLinkExecute(const QString &command);
    void HelpAboutCmdExecute();
    void viewNoticeCmdExecute();
    // The notice window, modally; it hands over to the sheet dialog when it closes.
    void ShowNoticeWindow();
    void EnvironmentShow(int mode);
    // The folder of the running executable ("/"-ended), which holds the launcher.
    QString XQProgramDir;
    // Starts a program with arguments, detached and without a shell; tests record instead.
    std::function<bool(const QString &program, const QStringList &arguments)> StartDetached;
    // The launcher with no argument: it looks for updates itself.
    bool StartLauncher();
    // The printer-offset dialog of the settings dialog's test page.
    std::function<void(QWidget *owner)> ShowPrinterOffsetDialog;
    // The stored default folders made usable: the documents marker resolved
    // and each folder created, falling back to the documents folder's defaults.
    void SetDefaultPath();
    // The settings dialog's repair of the program folders, once at start.
    void RepairProgramFoldersAtStart();
    // The launcher's replacement by a newer one, the last step of a close that goes on.
    void LauncherReplacementCheck();
    int LastLauncherCheck = -1; // what the last check ended with (TLauncherCheck)
    std::function<void(class TfrmUpdate &)> OnUpdateWindow; // tests watch the download window

    // ---- view
    void ViewToolBar(const QString &command);
    void ViewLeftToolCmdExecute();
    void ViewDataCmdExecute();
    void RulerItemClick(const QString &item);
    void ViewZinCmdExecute();
    void ViewZoutCmdExecute();
    void ViewZrealCmdExecute();
    void FileSheetScapeCmdExecute(QObject *sender);
    // Before a product of Count labels replaces the pages' product: asks when
    // a label beyond Count has a design, and on Yes removes those designs;
    // False when the user keeps them.
    bool DropLabelsBeyond(int Count);
    // The landscape command (menu item and tool button) and the sheet
    // dialog's landscape box show the current page's orientation; without a
    // page they show portrait.
    void ShowPageOrientation();
    // Whether the design in use is turned: any of its pages is landscape.
    // The landscape command and the product dialog's box are set from the
    // pages, never read back as the design's state.
    bool DesignTurned() const;
    void ClearRecentFiles();
    void PrepareFileMenu();
    void ShowLabelInfo();
    void SetPanelSide(bool left);
    bool PanelOnLeft() const { return m_panelOnLeft; }
    std::function<void(TXQDesigner *)> SetSheetToDesign; // the product the sheet dialog answered, onto a page
    // A page made for the answer takes it, and the printer offsets of the
    // turn it answered: every road that makes a page for a product.
    void GiveProductToNewPage(TXQDesigner &d);

    // ---- controls reached by name
    QToolBar *vgpnlBasic = nullptr, *vgpnlFontTool = nullptr, *vgpnlImageTool = nullptr, *vgpnlDataTool = nullptr;
    QMenu *pmView = nullptr, *pmRecentDgf = nullptr, *mnuFile = nullptr, *mnuRecent = nullptr;
    QMenu *popUp_pnLeft = nullptr;
    TToolPalette *pnl_ToolPa = nullptr;
    TLeftFunctionPanel *pnLeft1 = nullptr;
    QTabWidget *pgDesigner = nullptr;
    QLabel *lblShowLabelInfo = nullptr, *lbl1 = nullptr, *lbl2 = nullptr;
    QLabel *jvpnl1 = nullptr, *jvpnl2 = nullptr;
    QTableView *dgActiveMember = nullptr;
    QFrame *spActiveMember = nullptr;
    QWidget *ClientPanel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Written by OpenActiveMember (the members bound) and by the data
    // manager's close (its answer) alone.
    TMainDataBinding mData;
    // The parts of a page slot: its two tabs with the panel and rulers; a
    // page seated in the panel and wired to the window; the printer offsets
    // of the orientation shown.
    QWidget *MakeSlotTabs(int nValue);
    void SeatPage(int nValue, TXQDesigner *d);
    // A page seated in a new slot: its printer offsets, its label view, shown.
    void ShowSeatedPage(int nValue, TXQDesigner &d);
    void SetPagePrinterMargins(TXQDesigner &d);
    void BuildMenus();
    void BuildToolBars();
    void ApplyToolButtonStyle();
    void BuildClientArea();
    void BindCommands();
    void BindViewCommands();
    void GetReginfo();
    void WriteAssociations();
    void ApplyViewSettings();
    void LayOutClientRow();
    void RefreshRecentMenus();
    void PostStartupRequest(TStartupChoice choice);
    QToolBar *MakeToolBar(const char *name, const char16_t *title, int width, const QStringList &commands);

    void BindDrawAndDataCommands();
    void BindShellCommands();
    void BindMergeDataCommands();
    void StartNoticeLine();
    void BindDocumentCommands();
    void AttachPageEvents(TXQDesigner *d);
    void EmptyRunTempDir();
    // The base folder's "$.$$$" copied into the document's folder.
    void PutBaseMarker();
    // Frees every page in use; its temporary files too unless told otherwise.
    void FreePages(bool removeFiles = true);
    void AfterDocumentOpened();
    // The commands and views after a file was read onto the current page:
    // its orientation, its product in the sheet dialog, the name, the file
    // commands, no undo steps, the select tool.
    void ShowReadPage();
    // A dropped design read onto the current page alone.
    void ReadDroppedDesign(const QString &fileName);
    void AddRecentFile(const QString &fileName, bool store);
    std::function<int()> m_showSheetDialog;
    // The document's container reader and writer and this run's temporary folder.
    std::unique_ptr<TXQDesignDocument> m_document;
    void BindEditCommands();
    void BindPrintCommands();
    // Preview (false) or print (true) the current page's labels.
    void PrintCurrentPage(bool toPrinter);
    void AttachEditEvents(TXQDesigner *d);
    void BindPictureCommands();
    void BindLabelCommands();
    TXQLabelCopy FLabelCopy;
    void AttachPictureEvents(TXQDesigner *d);
    // The insert-symbol command, and a new rich label left without text.
    void BindRichTextCommands();
    void EditInsertSymbolCmdExecute();
    bool RemoveEmptyRichLabel(TXQDesigner *d, TXQGraphic *obj);
    void BindObjectCommands();
    void BindFormatCommands();
    void BuildObjectMenus();
    void FillObjectMenu();
    void AttachObjectEvents(TXQDesigner *d);
    void ApplyObjectCommandState(const TObjectCommandState &s);
    void RefreshPositionReadout();
    void ShowFontReadout(const QString &name, int size);
    void ShowPanelColor(TColor color);
    TXQGraphic *FormatTarget(TXQDesigner *&d) const;
    void HandOn(TXQDesigner *d, TXQGraphic *first, int mask);
    void RecordFormatUndo(TXQDesigner *d, int tag);
    TColor m_panelColor = 0;
    // The picture commands (MainPictureCommands.cpp).
    static int PictureEffectCode(int tag);
    void PictureEffectClick(QObject *sender);
    void ImageSaveFileCmdExecute();
    QString m_pictureSaveExt, m_pictureSaveFilter;
    // The folder the image commands hand pictures through; empty when no
    // private folder could be made.
    QString ImageTempDir() const;
    mutable std::unique_ptr<QTemporaryDir> m_imageTempDir;
    TCommandList *m_commands = nullptr;
    // The internal clipboard: one stream shared by the document's pages.
    std::shared_ptr<QByteArray> m_clipboard = std::make_shared<QByteArray>();
    std::unique_ptr<TMainDataManagerLink> m_dataManagerLink;
    class TToolBandLayout *m_band = nullptr;
    bool m_shown = false;
    bool m_panelOnLeft = true;
    bool m_closing = false;
    bool m_associationsDue = false; // written after the first paint
    TStartupChoice m_startupChoice = TStartupChoice::Nothing;
    int m_startupRuns = 0;
};

// The one main window of the running program; null before it is created and
// after it is destroyed.
extern Tfrm_Main *frm_Main;
