#include "frm_Main.h"

#include "uCommon.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

Tfrm_Main *frm_Main = nullptr;

Tfrm_Main::Tfrm_Main(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Lumitra Plakato 8"));
    resize(1024, 720);
    FormCreate();
}

Tfrm_Main::~Tfrm_Main()
{
    if (frm_Main == this)
        frm_Main = nullptr;
}

void Tfrm_Main::FormCreate()
{
    lbl2 = new QLabel(this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setText(QStringLiteral("Build: ") + GetFileVersionText(QApplication::applicationFilePath()) + QStringLiteral("   "));
    statusBar()->addPermanentWidget(lbl2);
}
