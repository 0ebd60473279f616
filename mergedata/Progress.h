#pragma once
// The progress window of long data runs, and the data-search dialog.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class TfrmProgress : public QDialog {
public:
    explicit TfrmProgress(QWidget *parent = nullptr);

    QLabel *lblTitle = nullptr;
    QLabel *lbGroup = nullptr;
    QProgressBar *pbSelect = nullptr;
    QLabel *lbProgress = nullptr;
    QProgressBar *pbSelect2 = nullptr;
    QTimer *tmrProgress = nullptr;

    // Bar from 0 to count at 0, counter "0/count".
    void Start(const QString &title, const QString &group, int count);
    // One step; past the maximum the bar starts again from its minimum.
    void StepIt();
};

class TfrmDataSearch : public QDialog {
public:
    explicit TfrmDataSearch(QWidget *parent = nullptr);

    QComboBox *cbFieldName = nullptr;
    QLineEdit *edKeyword = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    void changeEvent(QEvent *event) override;
};
