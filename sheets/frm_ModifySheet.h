#pragma once
// The catalogue editor "라벨편집": corrects the geometry of the selection
// dialog's current product with a live preview. Its lookups move the
// selection dialog's own lists, so the selection shows the product last
// edited. Lengths are kept in millimetres; the inch view only changes what
// the boxes show, and a box converts back only when the user edits it.
#include "CatalogueEdit.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TXQPvSheet;
class Tfrm_SelectSheet;

// The editor's status line, always in millimetres; empty without a product,
// and what is wrong for values whose labels do not fit their sheet.
QString ProductStatusText(const TProductEdit &e);
// What a number box of the editor tells of a value typed past its range.
QString RangeText(double minimum, double maximum);

class TfrmModifySheet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmModifySheet(Tfrm_SelectSheet &selection, QWidget *parent = nullptr);

    // Millimetres per unit shown: 1.0 or 25.4.
    void SetInchUnit(bool inch);
    const TProductEdit &Edit() const { return m_edit; }
    bool SaveEnabled() const;
    // Saves as the button does; false (after one message) when nothing was written.
    bool Save();
    // Opens the grid editor of the level (0 makers, 1 types, 2 codes), then
    // shows the selection's lists anew on the row that was current in it.
    void ModifyTable(int level);
    // The picture chooser of feImagePath; a chosen file becomes the picture.
    void ChoosePicture();
    void done(int r) override;
    void showEvent(QShowEvent *e) override;

    int CURR_LABL_NOXX = 999999;
    int mnIsMix = 0;
    int mnCurrMixNo = 0;
    long double UnitConvert = 1.0L;
    bool UnitChanging = false;
    bool Showing = false;

    QComboBox *dblCompName = nullptr, *dblTypeName = nullptr, *dblLablName = nullptr, *dblShetCode = nullptr,
              *cbUnit = nullptr, *cbLabelStyle = nullptr, *cbHoleStyle = nullptr, *cmbLabelMX = nullptr,
              *cbLabelStyleMX = nullptr, *cbHoleStyleMX = nullptr;
    QLineEdit *edLabelDesc = nullptr, *feImagePath = nullptr;
    QDoubleSpinBox *seSheetWidth = nullptr, *seSheetHeight = nullptr, *seLeftMargin = nullptr,
                   *seRightMargin = nullptr, *seTopMargin = nullptr, *seBottomMargin = nullptr, *seDistRows = nullptr,
                   *seDistCols = nullptr, *seRoundWidth = nullptr, *seRoundHeight = nullptr, *seHoleLeft = nullptr,
                   *seHoleTop = nullptr, *seHoleWidth = nullptr, *seHoleHeight = nullptr, *seLeftMarginMX = nullptr,
                   *seRightMarginMX = nullptr, *seTopMarginMX = nullptr, *seBottomMarginMX = nullptr,
                   *seRoundWidthMX = nullptr, *seRoundHeightMX = nullptr, *seHoleLeftMX = nullptr,
                   *seHoleTopMX = nullptr, *seHoleWidthMX = nullptr, *seHoleHeightMX = nullptr;
    QSpinBox *seLabelRows = nullptr, *seLabelCols = nullptr, *seLabelsMX = nullptr;
    QCheckBox *cbImageGubun = nullptr, *cbColorEqual = nullptr, *cbImageGubunMX = nullptr, *cbColorEqualMX = nullptr;
    QPushButton *SheetColorPanel = nullptr, *LabelColorPanel = nullptr, *LabelColorPanelMX = nullptr,
                *btSave = nullptr, *btClose = nullptr;
    // The grid editors of makers, types and codes, beside the lookups.
    QPushButton *sbModifyTA110 = nullptr, *sbModifyTA120 = nullptr, *sbModifyTA130 = nullptr;
    // The picture file's browse button, part of feImagePath.
    QPushButton *feImagePathButton = nullptr;
    QTabWidget *pgLabel = nullptr;
    TXQPvSheet *PreviewSheet = nullptr;
    QLabel *StatusBar = nullptr;

private:
    // A length box and the millimetre value it stands for.
    struct TLengthBox {
        QDoubleSpinBox *box;
        long double TProductEdit::*field; // null: an item of the mixed lists
        QString TXQMixLBLInfo::*list;
    };
    void BuildControls();
    void FillLookups();
    void ProductChanged();
    void LoadProduct();
    void ShowLengths();
    void ShowPart();
    void UpdatePreview();
    void Changed();
    void LengthEdited(const TLengthBox &b);
    void PaperChanged();
    void PictureChanged(const QString &path);
    void ChooseColour(QPushButton *panel);
    void PaintSwatches();
    void EnableControls();
    bool AskToSave();
    long double ToMm(double shown) const;

    Tfrm_SelectSheet &m_selection;
    TProductEdit m_edit;
    std::vector<TLengthBox> m_lengths;
    bool m_asked = false;
};

// Opens the editor on the selection's current product (the hidden button's work).
void RunCatalogueEditor(Tfrm_SelectSheet &selection);
