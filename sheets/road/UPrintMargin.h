#pragma once
// The printer offset dialog: the offsets of the slot of the current page's
// orientation, a small page showing them, a test page to measure against,
// and OK storing them in the registry, the main window and every page.
#include "PrintRoad.h"

#include <QDialog>
#include <functional>

class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class TXQPPreview;

class TfrmSetMargin : public QDialog {
    Q_OBJECT
public:
    TfrmSetMargin(TPrintRoadLink &link, QWidget *owner);

    void rbPrinter1Click();
    // Prints the test page for the chosen slot's boxes; false when it failed
    // or the file choice was cancelled.
    bool btTestPrintClick();
    void btOKClick();
    TMarginBoxes Boxes() const;
    bool Slot2() const;

    bool isModified = false;
    bool mbChange = false;
    long double mfLeft = 0, mfTop = 0;
    // The printer of the test page; empty or without system printers: a PDF
    // whose name AskPdfFileName gives (empty cancels).
    QString PrinterName;
    std::function<QString()> AskPdfFileName;

    QRadioButton *rbPrinter1 = nullptr, *rbPrinter2 = nullptr;
    QFrame *pnPrint1 = nullptr, *pnPrint2 = nullptr;
    QLineEdit *edPrinter1 = nullptr, *edPrinter2 = nullptr;
    QGroupBox *gbMargin1 = nullptr, *gbMargin2 = nullptr;
    QDoubleSpinBox *seMargin11 = nullptr, *seMargin12 = nullptr, *seMargin21 = nullptr, *seMargin22 = nullptr;
    TXQPPreview *prvMgn = nullptr;
    QSlider *trbLeft = nullptr, *trbTop = nullptr;
    QPushButton *btTestPrint = nullptr, *btOK = nullptr, *btCancel = nullptr;

private:
    void BoxChanged(QDoubleSpinBox *box);
    void SliderChanged(QSlider *slider);
    TPrintRoadLink &m_link;
};

// Shows the offset dialog modally for the link's current page; true on OK.
// The settings dialog and the preview window's "프린터 여백조정" call it.
bool ShowSetMarginDialog(TPrintRoadLink &link, QWidget *owner, const QString &printerName = QString());
