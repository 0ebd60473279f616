// The printer offset dialog.
#include "UPrintMargin.h"

#include "ModalRunner.h"
#include "RoadWidgets.h"
#include "Numbers.h"
#include "PrintAction.h"
#include "Registry.h"
#include "XQDesigner.h"
#include "XQPPreview.h"
#include "XQPPrint.h"
#include "uCommon.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

QDoubleSpinBox *MarginBox(QWidget *parent, const char *name, int x, int y, int tag)
{
    auto *b = At<QDoubleSpinBox>(parent, name, x, y, 70, 22);
    b->setRange(-200, 200);
    b->setDecimals(1);
    b->setSingleStep(0.1);
    b->setProperty("Tag", tag);
    return b;
}

void Caption(QWidget *parent, const QString &text, int x, int y, int w)
{
    auto *l = At<QLabel>(parent, "", x, y, w, 18);
    l->setText(text);
}

} // namespace

TfrmSetMargin::TfrmSetMargin(TPrintRoadLink &link, QWidget *owner) : QDialog(owner), m_link(link)
{
    setObjectName(QStringLiteral("frmSetMargin"));
    setWindowTitle(QStringLiteral("미리보기"));
    setFixedSize(560, 420);

    rbPrinter1 = At<QRadioButton>(this, "rbPrinter1", 12, 10, 100, 20);
    rbPrinter2 = At<QRadioButton>(this, "rbPrinter2", 120, 10, 100, 20);
    auto *usedSlots = new QButtonGroup(this);
    usedSlots->addButton(rbPrinter1);
    usedSlots->addButton(rbPrinter2);
    pnPrint1 = At<QFrame>(this, "pnPrint1", 10, 34, 250, 28);
    Caption(pnPrint1, QStringLiteral("설정구분:"), 2, 5, 70);
    edPrinter1 = At<QLineEdit>(pnPrint1, "edPrinter1", 75, 3, 170, 22);
    pnPrint2 = At<QFrame>(this, "pnPrint2", 10, 34, 250, 28);
    Caption(pnPrint2, QStringLiteral("설정구분:"), 2, 5, 70);
    edPrinter2 = At<QLineEdit>(pnPrint2, "edPrinter2", 75, 3, 170, 22);

    gbMargin1 = At<QGroupBox>(this, "gbMargin1", 10, 68, 250, 60);
    gbMargin1->setTitle(QStringLiteral("조정값 (단위: mm)"));
    Caption(gbMargin1, QStringLiteral("수평:"), 10, 26, 35);
    seMargin11 = MarginBox(gbMargin1, "seMargin11", 45, 24, 10);
    Caption(gbMargin1, QStringLiteral("수직:"), 130, 26, 35);
    seMargin12 = MarginBox(gbMargin1, "seMargin12", 165, 24, 20);
    gbMargin2 = At<QGroupBox>(this, "gbMargin2", 10, 132, 250, 60);
    gbMargin2->setTitle(QStringLiteral("조정값 (단위: mm)"));
    Caption(gbMargin2, QStringLiteral("수평:"), 10, 26, 35);
    seMargin21 = MarginBox(gbMargin2, "seMargin21", 45, 24, 10);
    Caption(gbMargin2, QStringLiteral("수직:"), 130, 26, 35);
    seMargin22 = MarginBox(gbMargin2, "seMargin22", 165, 24, 20);

    auto *tip = At<QGroupBox>(this, "gbTip", 10, 198, 250, 130);
    tip->setTitle(QStringLiteral("여백 조정 Tip"));
    const QString tips[][2] = {{QStringLiteral("출력 위치를 왼쪽으로 이동하려면"), QStringLiteral("- 값")},
                               {QStringLiteral("출력 위치를 오른쪽으로 이동하려면"), QStringLiteral("+ 값")},
                               {QStringLiteral("출력 위치를 윗쪽으로 이동하려면"), QStringLiteral("- 값")},
                               {QStringLiteral("출력 위치를 아랫쪽으로 이동하려면"), QStringLiteral("+ 값")}};
    for (int i = 0; i < 4; ++i) {
        Caption(tip, tips[i][0], 10, 24 + 24 * i, 190);
        Caption(tip, tips[i][1], 200, 24 + 24 * i, 45);
    }

    auto *gbPreview = At<QGroupBox>(this, "gbPreview", 270, 4, 280, 366);
    gbPreview->setTitle(QStringLiteral("미리보기"));
    trbTop = At<QSlider>(gbPreview, "trbTop", 6, 20, 24, 300);
    trbTop->setOrientation(Qt::Vertical);
    trbTop->setInvertedAppearance(true);
    trbTop->setProperty("Tag", 20);
    prvMgn = At<TXQPPreview>(gbPreview, "prvMgn", 34, 20, 240, 300);
    trbLeft = At<QSlider>(gbPreview, "trbLeft", 34, 326, 240, 24);
    trbLeft->setOrientation(Qt::Horizontal);
    trbLeft->setProperty("Tag", 10);
    for (QSlider *s : {trbLeft, trbTop})
        s->setRange(-200, 200);
    prvMgn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    prvMgn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    prvMgn->Header()->SetVisible(false);
    prvMgn->Footer()->SetVisible(false);
    prvMgn->Margins()->Pen().SetColor(clRed);
    prvMgn->Margins()->Pen().SetStyle(psDot);
    prvMgn->Margins()->Pen().SetWidth(2);
    prvMgn->Margins()->PenChanged();
    prvMgn->SetMaxZoom(400);
    prvMgn->SetMinZoom(5);
    prvMgn->SetZoom(18);

    btTestPrint = At<QPushButton>(this, "btTestPrint", 10, 380, 110, 30);
    btTestPrint->setText(QStringLiteral("테스트 인쇄"));
    btOK = At<QPushButton>(this, "btOK", 360, 380, 90, 30);
    btOK->setText(QStringLiteral("확인"));
    btCancel = At<QPushButton>(this, "btCancel", 460, 380, 90, 30);
    btCancel->setText(QStringLiteral("취소"));

    // Opening: the slot of the current page, its boxes and margin lines.
    const TXQDesigner *page = link.Page(link.CurrentSlot());
    const bool landscape = page && page->PrinterOrientation() == 1;
    (landscape ? rbPrinter2 : rbPrinter1)->setChecked(true);
    mfLeft = prvMgn->Margins()->Left().AsMillimeters();
    mfTop = prvMgn->Margins()->Top().AsMillimeters();
    rbPrinter1->setText(QStringLiteral("세로용지"));
    rbPrinter2->setText(QStringLiteral("가로용지"));
    edPrinter1->setText(QStringLiteral("세로용지"));
    edPrinter2->setText(QStringLiteral("가로용지"));
    const TMarginBoxes b = MarginBoxesFrom(link.Env());
    mbChange = true;
    seMargin11->setValue(b.m11);
    seMargin12->setValue(b.m12);
    seMargin21->setValue(b.m21);
    seMargin22->setValue(b.m22);
    mbChange = false;
    rbPrinter1Click();
    // The margin lines and sliders open at the chosen slot's boxes.
    BoxChanged(landscape ? seMargin21 : seMargin11);
    BoxChanged(landscape ? seMargin22 : seMargin12);

    for (QDoubleSpinBox *box : {seMargin11, seMargin12, seMargin21, seMargin22})
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this, box] { BoxChanged(box); });
    for (QSlider *s : {trbLeft, trbTop})
        connect(s, &QSlider::valueChanged, this, [this, s] { SliderChanged(s); });
    connect(rbPrinter1, &QRadioButton::clicked, this, [this] { rbPrinter1Click(); });
    connect(rbPrinter2, &QRadioButton::clicked, this, [this] { rbPrinter1Click(); });
    connect(edPrinter1, &QLineEdit::textEdited, this, [this] { isModified = true; });
    connect(edPrinter2, &QLineEdit::textEdited, this, [this] { isModified = true; });
    connect(btTestPrint, &QPushButton::clicked, this, [this] { btTestPrintClick(); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    AskPdfFileName = [this] { return AskPdfFileNameDialog(this); };
}

bool TfrmSetMargin::Slot2() const
{
    return rbPrinter2->isChecked();
}

TMarginBoxes TfrmSetMargin::Boxes() const
{
    TMarginBoxes b;
    b.m11 = seMargin11->value();
    b.m12 = seMargin12->value();
    b.m21 = seMargin21->value();
    b.m22 = seMargin22->value();
    return b;
}

void TfrmSetMargin::rbPrinter1Click()
{
    const bool two = Slot2();
    gbMargin1->setEnabled(!two);
    gbMargin2->setEnabled(two);
    pnPrint1->setVisible(!two);
    pnPrint2->setVisible(two);
    // The slot stays the one of the current page's orientation.
    rbPrinter1->setEnabled(!two);
    rbPrinter2->setEnabled(two);
    prvMgn->SetOrientation(two ? XQPLandscape : XQPPortrait);
    prvMgn->UpdatePreview();
    isModified = true;
}

void TfrmSetMargin::BoxChanged(QDoubleSpinBox *box)
{
    if (mbChange)
        return;
    const bool two = Slot2();
    if ((two && box != seMargin21 && box != seMargin22) || (!two && box != seMargin11 && box != seMargin12))
        return;
    isModified = true;
    mbChange = true;
    const double v = box->value();
    if (box->property("Tag").toInt() == 10) {
        prvMgn->Margins()->Left().SetAsMillimeters(v + mfLeft);
        trbLeft->setValue(static_cast<int>(Round(v)));
    } else {
        prvMgn->Margins()->Top().SetAsMillimeters(v + mfTop);
        trbTop->setValue(static_cast<int>(Round(v)));
    }
    mbChange = false;
    prvMgn->UpdatePreview();
}

void TfrmSetMargin::SliderChanged(QSlider *slider)
{
    if (mbChange)
        return;
    isModified = true;
    mbChange = true;
    const int x = slider->value();
    const bool two = Slot2();
    if (slider->property("Tag").toInt() == 10) {
        prvMgn->Margins()->Left().SetAsMillimeters(x + mfLeft);
        (two ? seMargin21 : seMargin11)->setValue(x);
    } else {
        prvMgn->Margins()->Top().SetAsMillimeters(x + mfTop);
        (two ? seMargin22 : seMargin12)->setValue(x);
    }
    mbChange = false;
    prvMgn->UpdatePreview();
}

void TfrmSetMargin::btOKClick()
{
    if (isModified) {
        TRegistry reg;
        if (StoreMargins(reg, m_link, Boxes(), Slot2())) {
            m_link.Env().XQPrinter1 = edPrinter1->text();
            m_link.Env().XQPrinter2 = edPrinter2->text();
        }
    }
    accept();
}

bool TfrmSetMargin::btTestPrintClick()
{
    const bool two = Slot2();
    const double h = (two ? seMargin21 : seMargin11)->value();
    const double v = (two ? seMargin22 : seMargin12)->value();
    const TXQDesigner *page = m_link.Page(m_link.CurrentSlot());
    std::unique_ptr<QPrinter> printer;
    const std::unique_ptr<TXQPPrintTarget> target = MakePrintTarget(PrinterName, AskPdfFileName, printer);
    if (!target)
        return false;
    // The page goes to the job as every print does, while it is recorded.
    TXQPPreview preview;
    preview.SetPrintTarget(target.get());
    preview.BeginStreamedPrint();
    DrawMarginTestPage(preview, h, v, page ? page->PrintSettings().LabelOutlineWidth : 0.1L);
    const bool ok = preview.DirectPrint();
    preview.SetPrintTarget(nullptr);
    if (!ok) {
        MsgError(this, QStringLiteral("인쇄를 마치지 못했습니다."));
        return false;
    }
    MsgInfo(this, QStringLiteral("테스트문서가 인쇄되었습니다. 인쇄된 테스트 문서를 참고하여 여백을 조정 하십시요."));
    return true;
}

bool ShowSetMarginDialog(TPrintRoadLink &link, QWidget *owner, const QString &printerName)
{
    TfrmSetMargin dlg(link, owner);
    dlg.PrinterName = printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : printerName;
    return ModalRunner::Current().RunDialog(dlg) == QDialog::Accepted;
}
