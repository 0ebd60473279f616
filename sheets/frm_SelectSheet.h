#pragma once
// The sheet-selection dialog "제품선택" and the catalogue service of the whole
// program: it browses maker, product type and product code with a preview,
// hands the product shown to a design page (SetSheetToDesign), positions the
// catalogue by names (LocateSheet) and searches by product code.
//
// The program creates one instance, frm_SelectSheet, kept for the whole run.
// Commands show it with ShowModal() (or ChooseSheetProduct below) and read the
// answer: mrOk apply the product shown, mrCancel no change, mrNo a sample
// design has already become the new document.
#include "SheetCatalogue.h"
#include "SheetMainLink.h"
#include "XQDPvSheet.h"
#include "XQPageSheetRecord.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

// The page-id prefix of a sample-design category for a product type name with
// its blanks removed; empty for a name that is not listed.
QString SampleCategoryPrefix(const QString &typeName);

// Items of the "%.1n" / "%.2n" formats: fixed decimals, "," between thousands.
QString FormatSheetNumber(long double value, int decimals);

// The product's information line of the status bar; empty when exactly one of
// the nominal size texts is empty.
struct TSheetInfoLine {
    QString description, sheetCode, unit, gubun;
    long double sheetWidth = 0, sheetHeight = 0;
    QString nominalWidth, nominalHeight;   // texts of the catalogue
    long double labelWidth = 0, labelHeight = 0; // computed, used when both texts are empty
    int labels = 0;
};
QString FormatSheetInfoLine(const TSheetInfoLine &in);

// Keeps only the digits 0 to 9.
QString CodeDigitsOnly(const QString &text);

// What OK says of a product whose labels do not fit its sheet (the sheet rule
// of the design files); the dialog stays open.
QString SheetProductPastBoundText();

// A web page of the maker for a product code; an empty host gives an empty URL.
QUrl SheetWebUrl(const QString &host, const QString &path, const QString &code);

class Tfrm_SelectSheet : public QDialog {
    Q_OBJECT
public:
    // db is the catalogue connection (connLumitra); a closed one leaves the
    // dialog empty. link may be null (no main window).
    Tfrm_SelectSheet(const QSqlDatabase &db, ISheetMainLink *link, QWidget *parent = nullptr);
    ~Tfrm_SelectSheet() override;

    ISheetMainLink *MainLink = nullptr;
    TSheetCatalogue &Catalogue() { return m_catalogue; }

    // ---- controls
    QComboBox *cmbDBLComp = nullptr;
    QTableWidget *dgTypeName = nullptr;
    QTableWidget *dgLablName = nullptr;
    QTableWidget *dgLablDesc = nullptr;
    TXQPvSheet *SheetPreview = nullptr;
    QLabel *lblCnt = nullptr, *lbImage = nullptr, *lbNotFound = nullptr, *lblLabelInform = nullptr;
    QStatusBar *sBar = nullptr;
    QLineEdit *txtCode = nullptr;
    QPushButton *btnCodeSearch = nullptr;
    QCheckBox *cbLandScape = nullptr;
    QCheckBox *chk_ShowSelectSheet = nullptr;
    QPushButton *btnOK = nullptr, *btn5 = nullptr;
    QPushButton *btnDataLinkWizard = nullptr;
    QPushButton *btnDataWizard = nullptr, *btnSimpleDesign = nullptr, *btnMoveHelp = nullptr,
                *btnBuyLabel = nullptr, *btnLabelEdit = nullptr;
    QLabel *jvpnl1 = nullptr, *jvpnl2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;

    // ---- public state
    bool mbFstShow = false;
    bool mbShown = false;
    int mnCurrCnt = 0;
    // The sample-design browser's request fields.
    QString GetCode_1, GetCode_2, GetCode_3;

    // ---- settings, read at creation
    QString WebHost, ShopHost;      // "WebHost", "ShopHost": empty disables the web buttons
    QString AccessCode;             // "LabelEditAccessCode", "quixbel" by default
    QStringList FixupCodes;         // "CatalogueFixupCodes"

    // ---- neighbours reached through hooks
    std::function<bool()> InternetAvailable;                 // IsInternetAvailable by default
    std::function<int(Tfrm_SelectSheet &)> SampleDesignBrowser; // answers mnBNack
    std::function<void(Tfrm_SelectSheet &)> LabelEditor;        // the catalogue editor
    // The data-link wizard over the product shown; mrOk when it was applied.
    std::function<int(Tfrm_SelectSheet &)> DataLinkWizard;

    // ---- showing
    // Shows the dialog modally through the modal seam; mrOk, mrCancel or mrNo.
    int ShowModal();
    // WM_SHOWSELECTSHEET: posted, then handled from the event loop.
    void PostShowSelectSheet();
    void WMShowSelectSheet();

    // ---- the catalogue service
    // The product the dialog shows, turned as its landscape box says where
    // the product offers the choice; nothing without a product.
    std::optional<TSheetRecord> ShownProduct() const;
    // The dialog's answer: the product shown, turned as chosen, taken when
    // 확인 closed it or a data wizard started from it took the product.
    // Nothing after 취소 or without a product. Commands apply this once the
    // dialog is closed; its landscape box is never read after that.
    const std::optional<TSheetRecord> &Answer() const { return m_answer; }
    // Gives the page the product shown, as the dialog does while it is open;
    // no product hides its outline.
    void SetSheetToDesign(TXQDesigner *Designer);
    // Gives the page a product answered, with its orientation; nothing hides
    // the outline. The main window's landscape command shows the page's turn.
    void SetSheetToDesign(TXQDesigner *Designer, const std::optional<TSheetRecord> &Product);
    // Positions on the product by its names first; on a miss the outline
    // loses its names and is hidden. True when the product was found.
    bool SetSheetToDesign(TXQDesigner *Designer, const QString &lbComp, const QString &lbType,
                          const QString &lbCode);
    bool LocateSheet(const QString &lbComp, const QString &lbType, const QString &lbCode);
    TXQMixLBLInfo SetMixLBLInfoFromDB(int nIdx, int nMixLBL);
    const QString &mstrMixdNoxx() const { return m_catalogue.mstrMixdNoxx; }

    // ---- handlers
    // Runs work from a window event; a catalogue error is shown, not thrown on.
    bool Guarded(const std::function<void()> &work);
    void btnOKClick();
    void btnCodeSearchClick();
    void btnDataWizardClick();
    void btnSimpleDesignClick();
    void btnLabelEditClick();
    void OpenWebPage(QObject *sender);
    // A double click on the background or the main panel.
    void BackgroundDblClick();
    void done(int r) override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void ProductChanged();
    void SyncLists();
    void CloseRules();
    bool ShownLandscape() const;
    void TakeAnswer() { m_answer = ShownProduct(); }
    TSheetCatalogue m_catalogue;
    std::optional<TSheetRecord> m_answer;
    QSqlDatabase m_db;
    bool m_syncing = false;
};

// The dialog of the running program; null before it is created.
extern Tfrm_SelectSheet *frm_SelectSheet;

// Shows frm_SelectSheet and answers the product chosen, or nothing when it
// was cancelled (or a sample design was opened: *result tells which).
std::optional<TXQSheetInfo> ChooseSheetProduct(int *result = nullptr);
