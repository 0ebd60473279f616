/*
 * Builds the picture dialog and keeps its preview and JPEG controls in step with the Preview
 * picture. The caller assigns Preview, then calls LoadJpegControls and SetAlignIndex before
 * showing the dialog; showEvent then draws the first preview through rgAlignClick. A newly chosen
 * file replaces Preview and takes on the JPEG values that stand in the controls. The dialog does
 * not write to the object: on acceptance the caller reads Preview, OpenPictureFile, AlignIndex and
 * the JPEG controls.
 */
#include "UImageInfo.h"

#include "XQLanguageResource.h"
#include "uCommon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The order of items is part of the data: the index of the chosen entry is stored as the JPEG
// setting's value, so reordering a list changes the meaning of settings already held.
QComboBox *Combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

} // namespace

TfrmImageInfo::TfrmImageInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImageInfo"));
    setWindowTitle(QStringLiteral("이미지 등록정보"));

    ImagePanel = new QFrame(this);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    ImagePanel->setFrameShape(QFrame::StyledPanel);
    // The fixed size is what rgAlignClick measures against, so the preview's geometry does not
    // depend on how the dialog is laid out.
    ImagePanel->setFixedSize(240, 240);
    Image = new QLabel(ImagePanel);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setScaledContents(true);

    PageControl = new QTabWidget(this);
    tsNormal = new QWidget;
    tsNormal->setObjectName(QStringLiteral("tsNormal"));
    rgAlign = new QGroupBox(tsNormal);
    rgAlign->setObjectName(QStringLiteral("rgAlign"));
    rgAlignItems = new QButtonGroup(this);
    auto *alignLayout = new QVBoxLayout(rgAlign);
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(rgAlign);
        // The button's id is the alignment value itself: AlignIndex returns it, and rgAlignClick
        // takes 0 as own size, 2 as stretched and the rest as proportional.
        rgAlignItems->addButton(b, i);
        alignLayout->addWidget(b);
    }
    btChangeImage = new QPushButton(tsNormal);
    btChangeImage->setObjectName(QStringLiteral("btChangeImage"));
    auto *normalLayout = new QVBoxLayout(tsNormal);
    normalLayout->addWidget(rgAlign);
    normalLayout->addWidget(btChangeImage);
    normalLayout->addStretch();

    tsJPEG = new QWidget;
    tsJPEG->setObjectName(QStringLiteral("tsJPEG"));
    cbPixelFormat = Combo(tsJPEG, "cbPixelFormat", {QStringLiteral("24 bit"), QStringLiteral("8 bit")});
    cbScale = Combo(tsJPEG, "cbScale", {QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:4"),
                                        QStringLiteral("1:8")});
    cbColorSpace = Combo(tsJPEG, "cbColorSpace", {QStringLiteral("칼라"), QStringLiteral("흑백")});
    cbPerformance = Combo(tsJPEG, "cbPerformance", {QStringLiteral("화질"), QStringLiteral("속도")});
    cbProgressive = new QCheckBox(QStringLiteral("Progressive JPEG"), tsJPEG);
    cbProgressive->setObjectName(QStringLiteral("cbProgressive"));
    auto *jpegLayout = new QFormLayout(tsJPEG);
    jpegLayout->addRow(QStringLiteral("Pixels:"), cbPixelFormat);
    jpegLayout->addRow(QStringLiteral("Scale:"), cbScale);
    jpegLayout->addRow(QStringLiteral("Color Space:"), cbColorSpace);
    jpegLayout->addRow(QStringLiteral("Performance:"), cbPerformance);
    jpegLayout->addRow(QStringLiteral("Progressive:"), cbProgressive);
    PageControl->addTab(tsNormal, QString());
    PageControl->addTab(tsJPEG, QStringLiteral("JPEG"));

    btOk = new QPushButton(this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *top = new QHBoxLayout;
    top->addWidget(ImagePanel);
    top->addWidget(PageControl, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Texts from the language table.
    PageControl->setTabText(0, GetLangText(73));
    btOk->setText(GetLangText(69));
    btCancel->setText(GetLangText(70));
    rgAlign->setTitle(GetLangText(111));
    for (int i = 0; i < 3; ++i)
        rgAlignItems->button(i)->setText(GetLangText(112 + i));
    btChangeImage->setText(GetLangText(115));

    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // idClicked answers a click and not setChecked, so SetAlignIndex moves the selection without
    // redrawing the preview.
    connect(rgAlignItems, &QButtonGroup::idClicked, this, [this] { rgAlignClick(); });
    connect(btChangeImage, &QPushButton::clicked, this, [this] { btChangeImageClick(); });
}

// Gives -1 while no button is checked, so callers must be ready for a value outside 0 to 2.
int TfrmImageInfo::AlignIndex() const
{
    return rgAlignItems->checkedId();
}

// An index without a button leaves the selection as it was.
void TfrmImageInfo::SetAlignIndex(int index)
{
    if (QAbstractButton *b = rgAlignItems->button(index))
        b->setChecked(true);
}

void TfrmImageInfo::ShowJpegPage(bool jpeg)
{
    // Hiding the tab keeps the page and its controls alive, so their values can still be read and
    // set while the picture is not a JPEG.
    PageControl->setTabVisible(PageControl->indexOf(tsJPEG), jpeg);
    for (QWidget *w : {static_cast<QWidget *>(cbPixelFormat), static_cast<QWidget *>(cbScale),
                       static_cast<QWidget *>(cbColorSpace), static_cast<QWidget *>(cbPerformance)})
        w->setEnabled(jpeg);
    // The progressive box needs more than a JPEG: it stays disabled unless the preview reports
    // JpegProgressive as well.
    cbProgressive->setEnabled(jpeg && Preview.JpegProgressive());
}

// Run this after Preview is assigned, since the values and the visibility of the page both come
// from it. A picture that is no JPEG puts default settings into the controls, so that nothing from
// an earlier picture stays behind.
void TfrmImageInfo::LoadJpegControls()
{
    const bool jpeg = Preview.IsJpeg();
    const TJpegSettings s = jpeg ? Preview.JpegSettings() : TJpegSettings{};
    cbPixelFormat->setCurrentIndex(s[jsPixelFormat]);
    cbScale->setCurrentIndex(s[jsScale]);
    cbColorSpace->setCurrentIndex(s[jsGrayscale]);
    cbPerformance->setCurrentIndex(s[jsPerformance]);
    cbProgressive->setChecked(s[jsProgressive] != 0);
    ShowJpegPage(jpeg);
}

// Redraws the preview for the checked alignment. The picture is first brought into a QImage, then
// the label is placed inside ImagePanel, and the pixmap is set last.
void TfrmImageInfo::rgAlignClick()
{
    const TGraphic &g = Preview.Graphic();
    if (!Preview.HasGraphic()) {
        Image->clear();
        return;
    }
    QImage picture;
    if (g.GetKind() == TGraphic::Metafile && g.Meta()) {
        // A metafile has no pixels of its own, so it is played into an image of its nominal size.
        // The fill is needed because a new QImage starts with undefined contents.
        picture = QImage(g.Width(), g.Height(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        g.Meta()->Draw(p, QRectF(0, 0, g.Width(), g.Height()));
    } else {
        picture = Preview.Image();
    }
    const int pw = ImagePanel->width(), ph = ImagePanel->height();
    switch (AlignIndex()) {
    case 0: // its own size, cut by the panel
        Image->setScaledContents(false);
        Image->setGeometry(0, 0, pw, ph);
        Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    case 2:
        Image->setScaledContents(true);
        Image->setGeometry(0, 0, pw, ph);
        break;
    // Proportional, also used when no button is checked. The full panel height is tried first, and
    // the width takes over if that is too wide. In the 240 x 240 panel a 400 x 200 picture gives
    // 480 x 240, then 240 x 120, and the label becomes 228 x 108 at (6, 6).
    default: {
        const long long gw = g.Width(), gh = g.Height();
        long long w = gw * ph / gh, h = ph;
        if (pw < w) {
            w = pw;
            h = gh * pw / gw;
        }
        Image->setScaledContents(true);
        // Taking 12 off leaves a margin of 6 on both sides. The lower bound of 1 matters for very
        // narrow pictures: 10 x 1000 gives a width of 2, which would otherwise become -10.
        Image->setGeometry(6, 6, static_cast<int>(std::max(1LL, w - 12)), static_cast<int>(std::max(1LL, h - 12)));
        break;
    }
    }
    Image->setPixmap(QPixmap::fromImage(picture));
}

void TfrmImageInfo::btChangeImageClick()
{
    // ChooseFile may be unset, and calling an empty std::function throws, so that case is treated
    // like a cancelled choice.
    const QString file = ChooseFile ? ChooseFile() : QString();
    if (file.isEmpty())
        return;
    // Loading goes into a copy, so a file that cannot be read leaves Preview and OpenPictureFile
    // as they were.
    TXQPicture loaded = Preview;
    QString why;
    TNamedFileRefusal refusal = TNamedFileRefusal::None;
    if (!loaded.LoadFromFile(file, &why, &refusal)) {
        MsgError(this, TXQPicture::UnreadableFileText(file, refusal, why));
        return;
    }
    Preview = loaded;
    OpenPictureFile = file;
    // Must follow the assignment to Preview, because both the settings and the page's visibility
    // are decided by the new picture.
    SetJPEGOptions();
}

// The reverse of LoadJpegControls: the values go from the controls into Preview. For other kinds
// of picture the settings are left alone and only the page is hidden.
void TfrmImageInfo::SetJPEGOptions()
{
    if (Preview.IsJpeg()) {
        Preview.SetJpegSetting(jsPixelFormat, cbPixelFormat->currentIndex());
        Preview.SetJpegSetting(jsScale, cbScale->currentIndex());
        Preview.SetJpegSetting(jsGrayscale, cbColorSpace->currentIndex());
        Preview.SetJpegSetting(jsPerformance, cbPerformance->currentIndex());
        Preview.SetJpegSetting(jsProgressive, cbProgressive->isChecked() ? 1 : 0);
    }
    ShowJpegPage(Preview.IsJpeg());
}

void TfrmImageInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The alignment set before showing raised no click, so the first preview has to be drawn here.
    rgAlignClick();
}
