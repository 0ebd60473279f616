#pragma once
#include <QMainWindow>

class QLabel;

// The main window of the program. It grows its commands, pages and panels
// as the subsystems under it are built.
class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    QLabel *lbl2 = nullptr; // status-strip label with the build number

private:
    void FormCreate();
};

// The one main window of the running program; null before it is created and
// after it is destroyed.
extern Tfrm_Main *frm_Main;
