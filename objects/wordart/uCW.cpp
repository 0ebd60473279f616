#include "uCW.h"

#include "ModalRunner.h"
#include "WordArtGeometry.h"
#include "XQDWordArt.h"
#include "XQLanguageResource.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char16_t kSample[] = u"가나다AaBbCc";
const int kPreviewWidth = 143;
const int kPreviewHeight = 149;

template <class T> T *Named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

TfrmCW::TfrmCW(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCW"));
    Label1 = Named(new QLabel(this), "Label1");
    edText = Named(new QLineEdit(this), "edText");
    btnFont = Named(new QPushButton(this), "btnFont");
    radLine = Named(new QRadioButton(this), "radLine");
    radCD = Named(new QRadioButton(this), "radCD");
    auto *forms = new QButtonGroup(this);
    forms->addButton(radLine);
    forms->addButton(radCD);
    Label2 = Named(new QLabel(this), "Label2");
    auto *Panel1 = Named(new QWidget(this), "Panel1");
    radDg4 = Named(new QRadioButton(QStringLiteral("270°"), Panel1), "radDg4");
    radDg3 = Named(new QRadioButton(QStringLiteral("180°"), Panel1), "radDg3");
    radDg2 = Named(new QRadioButton(QStringLiteral("90°"), Panel1), "radDg2");
    radDg1 = Named(new QRadioButton(QStringLiteral("0°"), Panel1), "radDg1");
    auto *angles = new QHBoxLayout(Panel1);
    int tag = 4;
    for (QRadioButton *b : {radDg4, radDg3, radDg2, radDg1}) {
        b->setProperty("Tag", tag--);
        angles->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, b] { radDg1Click(b); });
    }
    Label3 = Named(new QLabel(this), "Label3");
    Panel2 = Named(new QWidget(this), "Panel2");
    radCW = Named(new QRadioButton(Panel2), "radCW");
    radCCW = Named(new QRadioButton(Panel2), "radCCW");
    auto *dir = new QHBoxLayout(Panel2);
    dir->addWidget(radCW);
    dir->addWidget(radCCW);
    cbGuide = Named(new QCheckBox(this), "cbGuide");
    auto *Panel3 = Named(new QFrame(this), "Panel3");
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setStyleSheet(QStringLiteral("#Panel3 { background: white; }"));
    imgPr = Named(new QLabel(Panel3), "imgPr");
    imgPr->setFixedSize(kPreviewWidth, kPreviewHeight);
    auto *p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(2, 2, 2, 2);
    p3->addWidget(imgPr);
    Button1 = Named(new QPushButton(this), "Button1");
    Button1->setDefault(true);
    Button2 = Named(new QPushButton(this), "Button2");

    auto *left = new QGridLayout;
    left->addWidget(Label1, 0, 0);
    left->addWidget(edText, 0, 1, 1, 2);
    left->addWidget(btnFont, 0, 3);
    left->addWidget(radLine, 1, 1);
    left->addWidget(radCD, 1, 2);
    left->addWidget(Label2, 2, 0);
    left->addWidget(Panel1, 2, 1, 1, 3);
    left->addWidget(Label3, 3, 0);
    left->addWidget(Panel2, 3, 1, 1, 2);
    left->addWidget(cbGuide, 4, 1);
    left->setRowStretch(5, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(Panel3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *all = new QVBoxLayout(this);
    all->addLayout(body);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    ApplyLanguageTexts();
    connect(radLine, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            radLineClick();
    });
    connect(radCD, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            radLineClick();
    });
    connect(radCW, &QRadioButton::toggled, this, [this] { RefreshPreview(); });
    connect(cbGuide, &QCheckBox::toggled, this, [this] { RefreshPreview(); });
    // The font the dialog writes back is the one its button edits.
    connect(btnFont, &QPushButton::clicked, this, [this] {
        if (ChooseTextFont(this, DialogFont))
            RefreshPreview();
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCW::ApplyLanguageTexts()
{
    Label1->setText(GetLangText(43));
    btnFont->setText(GetLangText(72));
    radLine->setText(GetLangText(73));
    radCD->setText(GetLangText(74));
    Label2->setText(GetLangText(75));
    Label3->setText(GetLangText(76));
    radCW->setText(GetLangText(77));
    radCCW->setText(GetLangText(78));
    cbGuide->setText(GetLangText(79));
    Button1->setText(GetLangText(69));
    Button2->setText(GetLangText(70));
}

void TfrmCW::FormShow()
{
    radLineClick();
}

void TfrmCW::radLineClick()
{
    const bool line = radLine->isChecked();
    const int angle = line ? mnStrAngle : mnArcAngle;
    for (QWidget *w : std::initializer_list<QWidget *>{cbGuide, radCW, radCCW, Panel2})
        w->setEnabled(!line);
    switch (angle) {
    case 0:
        radDg1->setChecked(true);
        break;
    case 90:
        radDg2->setChecked(true);
        break;
    case 180:
        radDg3->setChecked(true);
        break;
    case 270:
        radDg4->setChecked(true);
        break;
    default:
        break;
    }
    RefreshPreview();
}

void TfrmCW::radDg1Click(QRadioButton *Sender)
{
    const int angle = (Sender->property("Tag").toInt() - 1) * 90;
    if (radLine->isChecked())
        mnStrAngle = angle;
    else
        mnArcAngle = angle;
    RefreshPreview();
}

void TfrmCW::RefreshPreview()
{
    m_preview = QImage(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    m_preview.fill(Qt::white);
    {
        TCanvas canvas(&m_preview);
        canvas.Brush.SetStyle(bsClear);
        canvas.Font.SetPixelsPerInch(canvas.PixelsPerInchY());
        canvas.Font.Assign(DialogFont);
        TWordArtSettings s;
        s.Box = TRect(0, 0, kPreviewWidth, kPreviewHeight);
        s.Caption = QString::fromUtf16(kSample);
        s.Ppi = canvas.PixelsPerInchY();
        if (radLine->isChecked()) {
            s.WordartType = wtLine;
            s.Angle = mnStrAngle;
            s.TextColor = clBlack;
        } else {
            s.WordartType = wtArc;
            s.RotateAngle = mnArcAngle;
            s.ArcDirection = radCW->isChecked() ? adCW : adCCW;
            s.TextColor = DialogFont.Color();
            if (cbGuide->isChecked())
                DrawWordArtGuide(canvas, s.Box, mnArcAngle);
        }
        DrawWordArtText(canvas, s);
        DrawCornerMarks(canvas, kPreviewWidth, kPreviewHeight);
    }
    imgPr->setPixmap(QPixmap::fromImage(m_preview));
}

bool RunCWDialog(TXQCustomWord &obj, QWidget *owner)
{
    TfrmCW frmCW(owner);
    frmCW.setWindowTitle(obj.ObjectName() + GetLangText(15));
    frmCW.edText->setText(obj.Caption());
    (obj.CustomWordType() == ctLine ? frmCW.radLine : frmCW.radCD)->setChecked(true);
    frmCW.DialogFont.Assign(obj.Font());
    frmCW.mnStrAngle = obj.Angle();
    frmCW.mnArcAngle = obj.RotateAngle();
    (obj.CWArcDirection() == cadCCW ? frmCW.radCCW : frmCW.radCW)->setChecked(true);
    frmCW.cbGuide->setChecked(obj.ShowGuide());
    frmCW.FormShow();
    if (ModalRunner::Current().RunDialog(frmCW) != QDialog::Accepted)
        return false;
    obj.SetCaption(frmCW.edText->text());
    TXQDesignSurface *page = obj.Designer();
    if (page)
        page->SetModified(true);
    obj.SetCustomWordType(frmCW.radLine->isChecked() ? ctLine : ctArc);
    obj.SetFont(frmCW.DialogFont);
    obj.SetAngleDirect(frmCW.mnStrAngle);
    obj.SetRotateAngleDirect(frmCW.mnArcAngle);
    obj.SetCWArcDirection(frmCW.radCW->isChecked() ? cadCW : cadCCW);
    obj.SetShowGuide(frmCW.cbGuide->isChecked());
    obj.AdjustBounds();
    obj.Repaint();
    if (page) {
        page->UpdateSelectedObject(&obj);
        // As word art does: the page is changed and its thumbnail shows it.
        page->SetModified(true);
        page->CurrentLabelToLabelImage();
    }
    return true;
}
