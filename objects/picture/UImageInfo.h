#pragma once
// The picture dialog: a preview laid out by the sizing rule, the rule
// itself, a button that takes another picture file, and the JPEG decoding
// settings, shown only while the preview holds a JPEG.
#include "XQPicture.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

class TfrmImageInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImageInfo(QWidget *parent = nullptr);

    // The preview picture; the object takes it over on OK.
    TXQPicture Preview;
    // The file chosen with btChangeImage; empty while the picture is unchanged.
    QString OpenPictureFile;
    // Asks for a picture file; empty when cancelled.
    std::function<QString()> ChooseFile;

    int AlignIndex() const;
    void SetAlignIndex(int index);
    // The JPEG page and controls from the preview picture.
    void LoadJpegControls();
    void rgAlignClick();
    void btChangeImageClick();
    void SetJPEGOptions();

    QFrame *ImagePanel = nullptr;
    QLabel *Image = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *tsNormal = nullptr;
    QWidget *tsJPEG = nullptr;
    QGroupBox *rgAlign = nullptr;
    QButtonGroup *rgAlignItems = nullptr;
    QPushButton *btChangeImage = nullptr;
    QComboBox *cbPixelFormat = nullptr;
    QComboBox *cbScale = nullptr;
    QComboBox *cbColorSpace = nullptr;
    QComboBox *cbPerformance = nullptr;
    QCheckBox *cbProgressive = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowJpegPage(bool jpeg);
};
