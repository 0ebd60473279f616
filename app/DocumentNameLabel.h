#pragma once
// The document's name at the right end of the main window's menu bar.
#include <QLabel>

class QMenuBar;

// Shows a name whole, or, when it would take more than half the bar, its
// end: the file's name outlasts its folder. The whole name is then the tip.
class TDocumentNameLabel : public QLabel {
    Q_OBJECT

public:
    explicit TDocumentNameLabel(QMenuBar &bar);
    void SetName(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fit();

    QMenuBar &FBar;
    QString FName;
};
