#pragma once
// The settings dialog: undo depths, the default sheet, the text-border marks
// and screen clipping, the start-up windows, the default folders with their
// repair, the hosts of the maker's services, the printer test page and the
// start of the launcher when updates are waiting. OK writes only what the
// user changed.
#include "Colors.h"

#include <QDialog>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class Tfrm_Main;
class TRegistry;

// The five program folders the dialog's creation keeps inside the documents
// folder: a value naming a folder that does not exist (or lies outside the
// documents folder) becomes the default, written back unless DriveNameChk
// asks to keep the stored values; a missing value is written. Also makes the
// data folders of the documents folder.
void RepairProgramFolders(TRegistry &reg, const QString &documentsDir);


// The preview of the text-border marks: at each corner one horizontal and one
// vertical line along the box's edges, as long as the length, at most the
// box's size less one pixel.
class TBorderPreview : public QWidget {
public:
    explicit TBorderPreview(QWidget *parent) : QWidget(parent) {}
    bool Shown = true;
    int Length = 4;
    TColor Color = 0x828282;
    std::function<void()> OnPainted;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TfrmEnvironment : public QDialog {
    Q_OBJECT
public:
    TfrmEnvironment(Tfrm_Main &main, bool flgUpdate);

    // ---- fields
    QString DefaultSheetComp, DefaultSheetType, DefaultSheetCode;
    bool Modified = false;
    bool FlgUpdate = false;
    QString mstrMyDocumentsDir;

    // ---- handlers
    void FormShow();
    void btnEnvClick(int tag);
    void img_config_paperClick();
    void btClearSheetClick();
    void img_test_prtClick();
    void cbTextBorderClick();
    void seBorderLengthChange();
    void BorderColorPanelClick();
    void img2Click(); // "기본설정 값으로"
    void img1Click(); // the documents-folder defaults
    void img_path_chkClick();
    void Image1Click(); // start the launcher
    void btnOKClick();
    // False, with the user told and the field shown, when a service setting
    // that was changed is no host name, folder or mail address.
    bool CheckServiceSettings();
    void ShowDefaultSheet();

    // ---- controls
    QToolButton *btnEnv1 = nullptr, *btnEnv2 = nullptr, *btnEnv3 = nullptr, *btnEnv4 = nullptr;
    QStackedWidget *pgEnvironment = nullptr;
    QWidget *tsEdit = nullptr, *tsPath = nullptr, *tsService = nullptr, *tsUpdate = nullptr;
    QSpinBox *seMaxUndoLevel = nullptr, *seMaxImageUndoLevel = nullptr, *seBorderLength = nullptr;
    QLabel *stDefaultSheet = nullptr;
    QToolButton *img_config_paper = nullptr, *btClearSheet = nullptr, *img_test_prt = nullptr, *btReset = nullptr;
    QCheckBox *cbTextBorder = nullptr, *cbClippingScreen = nullptr, *chkShowSelectSheet = nullptr,
              *chkShowNotice = nullptr, *chkDriveName = nullptr;
    QPushButton *BorderColorPanel = nullptr;
    TBorderPreview *pbPreviewBorder = nullptr;
    QLabel *Label22 = nullptr;
    QLineEdit *deDesignPath = nullptr, *deDataPath = nullptr, *deAddressPath = nullptr;
    QToolButton *img1 = nullptr, *img_path_chk = nullptr;
    QLabel *lblPathInfo = nullptr;
    QLabel *Label1 = nullptr, *lblUInfo = nullptr;
    QToolButton *Image1 = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    TColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(TColor c);

private:
    void BuildEditPage();
    void BuildPathPage();
    void BuildServicePage();
    void BuildUpdatePage();
    void WriteServiceSettings(TRegistry &reg);
    void Changed() { Modified = true; }
    QLineEdit *FolderEdit(QWidget *page, class QGridLayout *grid, int row, const char *name, const QString &caption);
    // One service setting on its page: the edit, the port box of a host that
    // has one, and the values shown at opening (a setting is written only
    // when it differs from them).
    struct TServiceRow {
        const struct TServiceSetting *setting;
        QLineEdit *edit;
        QSpinBox *port;
        QString shownText;
        int shownPort;
    };
    std::vector<TServiceRow> m_serviceRows;
    Tfrm_Main &m;
    TColor m_borderColor = 0x828282;
    TColor m_sampleColor = 0;
};
