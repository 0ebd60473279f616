/*
 * Puts up an image editor's rotate, resize, colour and effects dialogs, with one widget that shows
 * a picture scaled to fit and lets a rectangle be dragged on it. Rotate, colour and effects work
 * alike: a control's change handler computes a new picture and hands it to that widget. Except for
 * the spectrum edits, which add up, the computation starts from the untouched source, so settings
 * do not pile up. Resize shows no picture; its width, height and percentage boxes recompute one
 * another through their change signals, held in check by flags and signal blockers. Source
 * pictures and original sizes must be set before a dialog is shown, because the show handlers
 * already compute from them.
 */
#include "EditDialogs.h"

#include "Numbers.h"
#include "uCommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The roles tie the buttons to the box's accepted and rejected signals, so OK ends in
// QDialog::accept and Cancel in QDialog::reject. The caller still has to put the returned box into
// a layout.
QDialogButtonBox *OkCancel(QDialog *d, const QString &okName, const QString &cancelName)
{
    auto *box = new QDialogButtonBox(d);
    QPushButton *ok = box->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = box->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    ok->setObjectName(okName);
    cancel->setObjectName(cancelName);
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

// Whole numbers only: a box that is not a number never reaches arithmetic.
QLineEdit *DigitsBox(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // The pattern also lets an empty box through, so the change handlers deal with empty text
    // themselves. It limits typing only: setText is not held to six digits, and a computed size
    // may be longer.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), e));
    e->setMaximumWidth(80);
    return e;
}

// Whole numbers past an int's range (a width of 999999 on a picture one
// pixel wide and 30000 high) stay at its ends instead of wrapping round.
int RoundInt(long double v)
{
    const long double r = Round(v);
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends here. Casting a NaN or an out-of-range value to int would be undefined.
    if (!(r >= std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

} // namespace

// ---------------------------------------------------------------- fit view

TFitView::TFitView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(160, 120);
}

// Leaves Selection alone, so a rectangle dragged on the spectrum stays marked when the changed
// spectrum is set.
void TFitView::SetImage(const QImage &image)
{
    FImage = image;
    update();
}

// The rectangle the picture covers in the widget, centred and in proportion: 400 by 200 in a 300
// by 300 widget becomes 300 by 150 at (0, 75). Painting and mouse mapping both use it, so they
// agree after the widget is resized.
QRect TFitView::Target() const
{
    if (FImage.isNull())
        return QRect();
    const QSize s = FImage.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
}

// Inverse of the scaling in Target. With a 400 by 200 picture shown at (0, 75) as 300 by 150, the
// widget point (150, 150) gives (150 * 400 / 300, 75 * 200 / 150) = (200, 100). Points in the
// margins give coordinates outside the picture; nothing is clamped here.
QPoint TFitView::ToImage(const QPoint &p) const
{
    const QRect t = Target();
    // Guards the divisions below. The target is empty without a picture, but also for a very thin
    // one: 10000 by 1 in a 100 by 100 widget scales to a height of 0.
    if (t.isEmpty())
        return QPoint();
    return QPoint((p.x() - t.left()) * FImage.width() / t.width(), (p.y() - t.top()) * FImage.height() / t.height());
}

void TFitView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
    const QRect t = Target();
    if (t.isEmpty())
        return;
    p.drawImage(t, FImage);
    if (Selecting && !Selection.isEmpty()) {
        p.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
        // One factor serves both axes because Target keeps the proportions. Selection is held in
        // picture pixels, so it is scaled anew at every paint and follows the widget's size.
        const double k = static_cast<double>(t.width()) / FImage.width();
        p.drawRect(QRectF(t.left() + Selection.left() * k, t.top() + Selection.top() * k, Selection.width() * k,
                          Selection.height() * k));
    }
}

void TFitView::mousePressEvent(QMouseEvent *event)
{
    if (Selecting) {
        // The start is kept in picture coordinates, like Selection, so both ends of the drag are
        // in the same units.
        FStart = ToImage(event->position().toPoint());
        Selection = QRect();
    }
}

void TFitView::mouseMoveEvent(QMouseEvent *event)
{
    if (Selecting && (event->buttons() & Qt::LeftButton)) {
        // normalized() lets the drag run up or to the left and still give a positive size. A QRect
        // made from two points includes both, so (10, 10) to (20, 15) is 11 by 6 pixels.
        Selection = QRect(FStart, ToImage(event->position().toPoint())).normalized();
        update();
    }
}

// ---------------------------------------------------------------- rotate

TfrmRotate::TfrmRotate(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRotate"));
    setWindowTitle(QStringLiteral("이미지 회전"));
    auto *v = new QVBoxLayout(this);
    ievVect = new TFitView(this);
    ievVect->setMinimumSize(280, 220);
    v->addWidget(ievVect, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("각도 :"), this));
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(60);
    row->addWidget(Edit1);
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(-359, 359);
    row->addWidget(UpDown1);
    cbAnti = new QCheckBox(QStringLiteral("Antialiasing"), this);
    row->addWidget(cbAnti);
    row->addStretch(1);
    v->addLayout(row);
    tbarSlider = new QSlider(Qt::Horizontal, this);
    tbarSlider->setObjectName(QStringLiteral("tbarSlider"));
    tbarSlider->setRange(0, 360);
    tbarSlider->setTickInterval(20);
    tbarSlider->setTickPosition(QSlider::NoTicks);
    v->addWidget(tbarSlider);
    v->addWidget(OkCancel(this, QStringLiteral("btnOk"), QStringLiteral("btnCancel")));
    // Edit1 is the hub: the spin box and the slider only write their value into it, and its
    // textChanged redraws the preview. Nothing flows back from Edit1 to the other two, so the
    // signals cannot loop.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(UpDown1, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int value) { Edit1->setText(QString::number(value)); });
    connect(tbarSlider, &QSlider::valueChanged, this, [this] { tbarSliderChange(); });
}

// Runs at every show, so the angle starts from 0 each time, unlike the resize and colour dialogs,
// which set themselves up once.
void TfrmRotate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmRotate::FormActivate()
{
    UpDown1->setValue(0);
    Edit1->setText(QStringLiteral("0"));
    // Called by hand because setText emits textChanged only when the text differs. On the first
    // show the box already holds 0, and without this call the preview would stay empty.
    Edit1Change();
}

// Text that is no whole number, such as an empty box or a lone minus sign while typing, counts as
// 0, so the preview shows the picture unturned until the number is complete.
int TfrmRotate::Angle() const
{
    bool ok = false;
    const int a = Edit1->text().trimmed().toInt(&ok);
    return ok ? a : 0;
}

void TfrmRotate::Edit1Change()
{
    // Every preview starts from the source.
    FPreview = RotateFree(Source, Angle(), false);
    ievVect->SetImage(FPreview);
}

void TfrmRotate::tbarSliderChange()
{
    Edit1->setText(QString::number(tbarSlider->value()));
}

// ---------------------------------------------------------------- resize

TfrmResize::TfrmResize(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmResize"));
    setWindowTitle(QStringLiteral("이미지 크기조정"));
    auto *v = new QVBoxLayout(this);
    auto *ori = new QGroupBox(QStringLiteral("원본 이미지"), this);
    auto *of = new QFormLayout(ori);
    txtOriWidth = DigitsBox(ori, QStringLiteral("txtOriWidth"));
    txtOriHeight = DigitsBox(ori, QStringLiteral("txtOriHeight"));
    // Has to be filled before the dialog is shown: FormActivate copies this text as the first size
    // of the new picture.
    txtOriSize = new QLineEdit(ori);
    txtOriSize->setObjectName(QStringLiteral("txtOriSize"));
    for (QLineEdit *e : {txtOriWidth, txtOriHeight, txtOriSize})
        e->setReadOnly(true);
    of->addRow(QStringLiteral("가로 :"), txtOriWidth);
    of->addRow(QStringLiteral("세로 :"), txtOriHeight);
    auto *os = new QHBoxLayout;
    os->addWidget(txtOriSize);
    os->addWidget(new QLabel(QStringLiteral("KB"), ori));
    of->addRow(QStringLiteral("크기 :"), os);
    v->addWidget(ori);
    auto *neu = new QGroupBox(QStringLiteral("새 이미지"), this);
    auto *nf = new QGridLayout(neu);
    txtWidth = DigitsBox(neu, QStringLiteral("txtWidth"));
    txtHeight = DigitsBox(neu, QStringLiteral("txtHeight"));
    txtPerWidth = DigitsBox(neu, QStringLiteral("txtPerWidth"));
    txtPerHeight = DigitsBox(neu, QStringLiteral("txtPerHeight"));
    lbSize = new QLabel(neu);
    lbSize->setObjectName(QStringLiteral("lbSize"));
    cbRate = new QCheckBox(QStringLiteral("비율"), neu);
    cbRate->setObjectName(QStringLiteral("cbRate"));
    nf->addWidget(new QLabel(QStringLiteral("가로 :"), neu), 0, 0);
    nf->addWidget(txtWidth, 0, 1);
    nf->addWidget(txtPerWidth, 0, 2);
    nf->addWidget(new QLabel(QStringLiteral("%"), neu), 0, 3);
    nf->addWidget(new QLabel(QStringLiteral("세로 :"), neu), 1, 0);
    nf->addWidget(txtHeight, 1, 1);
    nf->addWidget(txtPerHeight, 1, 2);
    nf->addWidget(new QLabel(QStringLiteral("%"), neu), 1, 3);
    nf->addWidget(new QLabel(QStringLiteral("크기 :"), neu), 2, 0);
    nf->addWidget(lbSize, 2, 1);
    nf->addWidget(new QLabel(QStringLiteral("KB"), neu), 2, 2);
    nf->addWidget(cbRate, 3, 0, 1, 2);
    v->addWidget(neu);
    v->addWidget(OkCancel(this, QStringLiteral("btnOk"), QStringLiteral("btnCancel")));
    // clicked, not toggled, so setting the box from code does not run the handler. FormActivate
    // therefore calls cbRateClick itself.
    connect(cbRate, &QCheckBox::clicked, this, [this] { cbRateClick(); });
    connect(txtWidth, &QLineEdit::textChanged, this, [this] { txtWidthChange(); });
    connect(txtHeight, &QLineEdit::textChanged, this, [this] { txtHeightChange(); });
    connect(txtPerWidth, &QLineEdit::textChanged, this, [this] { txtPerWidthChange(); });
    connect(txtPerHeight, &QLineEdit::textChanged, this, [this] { txtPerHeightChange(); });
}

// The dialog owns the file that SizeEstimate writes its samples to and deletes it here. An empty
// path means there is none.
TfrmResize::~TfrmResize()
{
    if (!mstrFilePath.isEmpty())
        QFile::remove(mstrFilePath);
}

void TfrmResize::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set up once only: a later show event must not throw away the sizes the user has typed.
    if (!FActivated)
        FormActivate();
}

// An empty box reads as 0, because toInt returns 0 when it cannot convert.
int TfrmResize::NewWidth() const
{
    return txtWidth->text().toInt();
}

int TfrmResize::NewHeight() const
{
    return txtHeight->text().toInt();
}

void TfrmResize::FormActivate()
{
    FActivated = true;
    // Both blockers live to the end of the function and so also cover the cbRateClick call. The
    // boxes take the original size as it stands, without one being recomputed from the other.
    const QSignalBlocker b1(txtWidth), b2(txtHeight);
    txtWidth->setText(QString::number(mnOriWidth));
    txtHeight->setText(QString::number(mnOriHeight));
    txtOriWidth->setText(QString::number(mnOriWidth));
    txtOriHeight->setText(QString::number(mnOriHeight));
    lbSize->setText(txtOriSize->text());
    mnNewWidth = mnOriWidth;
    mnNewHeight = mnOriHeight;
    cbRateClick();
}

// Switches between two ways of entry, pixels or percent, by enabling one pair of boxes and
// disabling the other, and starts again from the original width.
void TfrmResize::cbRateClick()
{
    const bool byRate = cbRate->isChecked();
    txtWidth->setEnabled(!byRate);
    txtHeight->setEnabled(!byRate);
    txtPerWidth->setEnabled(byRate);
    txtPerHeight->setEnabled(byRate);
    // If this changes the text, txtWidthChange follows and brings the height back as well. Inside
    // FormActivate the signal is blocked, and the height has been set there already.
    txtWidth->setText(QString::number(mnOriWidth));
    if (byRate)
        txtPerWidth->setText(QStringLiteral("100"));
}

// Turns a percentage into a width and lets txtWidthChange derive the height. For an 800 by 600
// original, 50 gives a width of 400, and that gives a height of 300.
void TfrmResize::txtPerWidthChange()
{
    // An empty box or a 0 is taken as a number still being typed; the last size stays.
    if (txtPerWidth->text() == QLatin1String("0") || txtPerWidth->text().isEmpty())
        return;
    const int per = txtPerWidth->text().toInt();
    // The long double product keeps a large width times a six-digit percentage from overflowing an
    // int.
    txtWidth->setText(QString::number(RoundInt(static_cast<long double>(mnOriWidth) * per / 100)));
    // Has to come after the width is set, because txtWidthChange may rewrite the percentage to
    // match whole pixels. At an original width of 10, 33 percent gives 3 pixels, the box then
    // reads 30, and 30 is what is copied here.
    txtPerHeight->setText(txtPerWidth->text());
    SizeEstimate();
}

// Both percentages are one value, led by the width box. The comparison ends the round trip: when
// txtPerWidthChange copies its text here, the two are equal and nothing more happens.
void TfrmResize::txtPerHeightChange()
{
    if (txtPerWidth->text() != txtPerHeight->text())
        txtPerWidth->setText(txtPerHeight->text());
}

void TfrmResize::txtWidthChange()
{
    if (txtWidth->text().isEmpty()) {
        // Setting the text calls this handler again with 0, so the outer call has nothing left to
        // do.
        txtWidth->setText(QStringLiteral("0"));
        return;
    }
    const int w = txtWidth->text().toInt();
    if (cbRate->isChecked()) {
        // In percentage mode the width leads, so the height is written silently. The size estimate
        // is left to txtPerWidthChange, which runs it once both sides are set.
        const QSignalBlocker b(txtHeight);
        txtHeight->setText(
            QString::number(mnOriWidth > 0 ? RoundInt(static_cast<long double>(mnOriHeight) * w / mnOriWidth) : 0));
        // Percentage of a zero width is no number: nothing is set.
        if (mnOriWidth > 0 && w > 0) {
            const QSignalBlocker p(txtPerWidth);
            // The percentage that the whole-pixel width really stands for: 400 of 800 is 100 /
            // (800 / 400) = 50. Its signal is blocked, or txtPerWidthChange would start over from
            // here.
            txtPerWidth->setText(QString::number(RoundInt(100.0L / (static_cast<long double>(mnOriWidth) / w))));
        }
        return;
    }
    // IsHeightChange means that txtHeightChange is writing this width. Going on would overwrite
    // the height being typed: with a 100 by 300 original, a height of 100 gives width 33, and that
    // would turn the height into 99. A 0 leaves the other side as it is.
    if (w == 0 || IsHeightChange || mnOriWidth <= 0)
        return;
    IsWidthChange = true;
    txtHeight->setText(QString::number(RoundInt(static_cast<long double>(mnOriHeight) * w / mnOriWidth)));
    IsWidthChange = false;
    SizeEstimate();
}

// Mirror of txtWidthChange for pixel mode. In percentage mode it does nothing, since the height
// then follows from the width.
void TfrmResize::txtHeightChange()
{
    if (txtHeight->text().isEmpty()) {
        txtHeight->setText(QStringLiteral("0"));
        return;
    }
    if (cbRate->isChecked())
        return;
    const int h = txtHeight->text().toInt();
    if (h == 0 || IsWidthChange || mnOriHeight <= 0)
        return;
    // Held only around the setText below, whose signal runs txtWidthChange before it returns. The
    // flag must be cleared afterwards, or later typing in the width box would no longer move the
    // height.
    IsHeightChange = true;
    txtWidth->setText(QString::number(RoundInt(static_cast<long double>(mnOriWidth) * h / mnOriHeight)));
    IsHeightChange = false;
    SizeEstimate();
}

// Estimates the new file's size in KB by writing a resampled picture to mstrFilePath and measuring
// the file. Each call overwrites the previous sample.
void TfrmResize::SizeEstimate()
{
    const long long w = NewWidth(), h = NewHeight();
    if (!PictureSizeAllowed(w, h)) {
        // No picture of that size can be made, so it has no size either.
        lbSize->clear();
        return;
    }
    // A keystroke never makes the whole new picture: past a sample's worth of
    // pixels the sample is written and its file size scaled by the pixel count.
    constexpr long double kSamplePixels = 1 << 20;
    // A square root, because both sides shrink by k. 4096 by 4096 is 16 times the sample's pixels,
    // so k is 0.25 and the sample is 1024 by 1024. Smaller pictures keep k at 1 and are written
    // whole.
    const long double k = std::min(1.0L, std::sqrt(kSamplePixels / (static_cast<long double>(w) * h)));
    // The cast cuts off fractions, so the short side of a very thin picture could become 0; at
    // least one pixel is kept.
    const int sw = std::max(1, static_cast<int>(w * k)), sh = std::max(1, static_cast<int>(h * k));
    const QImage work = Resample(viResize, sw, sh);
    if (work.isNull() || mstrFilePath.isEmpty())
        return;
    // With no format given, QImageWriter goes by the file name's extension, so the estimate holds
    // for that format.
    QImageWriter writer(mstrFilePath);
    if (!writer.write(work))
        return; // the estimate stays as it was
    const qint64 size = GetFileSizeByName(mstrFilePath);
    // Scales by the real pixel counts of picture and sample, not by k, since the sample's sides
    // were cut to whole pixels. A 1024 by 1024 sample of 262144 bytes for a 4096 by 4096 picture
    // gives 262144 * 16 / 1024 = 4096 KB.
    if (size >= 0)
        lbSize->setText(QString::number(qRound64(static_cast<double>(
            size * (static_cast<long double>(w) * h) / (static_cast<long double>(sw) * sh) / 1024.0L))));
}

// accept and reject both end here, so this is the one place to hold back OK. Returning without the
// base call keeps the dialog open for another try. Cancel passes whatever the boxes hold, and a
// side of 0 is not held back either, so the caller must expect it.
void TfrmResize::done(int r)
{
    const int w = NewWidth(), h = NewHeight();
    if (r == QDialog::Accepted && w > 0 && h > 0 && !PictureSizeAllowed(w, h)) {
        ShowPictureTooLarge(this);
        return;
    }
    QDialog::done(r);
}

void ShowPictureTooLarge(QWidget *parent)
{
    // The limits are filled in from the constants, so the text stays right when they change.
    MsgError(parent, QStringLiteral("그림이 너무 큽니다.\n가로와 세로는 %1 픽셀 이하, 가로 × 세로는 %2 픽셀 이하로 "
                                    "입력하여 주십시오.")
                         .arg(kMaxPictureSide)
                         .arg(kMaxPicturePixels));
}

// ---------------------------------------------------------------- colour

TfrmImageColor::TfrmImageColor(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImageColor"));
    setWindowTitle(QStringLiteral("이미지 색상조정"));
    auto *v = new QVBoxLayout(this);
    auto *views = new QHBoxLayout;
    auto *before = new QVBoxLayout;
    before->addWidget(new QLabel(QStringLiteral("원본 :"), this));
    viewBefore = new TFitView(this);
    before->addWidget(viewBefore, 1);
    auto *after = new QVBoxLayout;
    after->addWidget(new QLabel(QStringLiteral("결과 :"), this));
    viewAfter = new TFitView(this);
    after->addWidget(viewAfter, 1);
    views->addLayout(before, 1);
    views->addLayout(after, 1);
    imgFFT = new TFitView(this);
    imgFFT->setObjectName(QStringLiteral("imgFFT"));
    // Turns on dragging a rectangle; the two picture views leave Selecting as it is.
    imgFFT->Selecting = true;
    views->addWidget(imgFFT, 1);
    v->addLayout(views, 1);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        lb[i] = new QLabel(this);
        txt[i] = new QLineEdit(this);
        txt[i]->setReadOnly(true);
        txt[i]->setMaximumWidth(60);
        tb[i] = new QSlider(Qt::Horizontal, this);
        tb[i]->setObjectName(QStringLiteral("tb%1").arg(i + 1));
        // Slider tags count from 1 while the arrays count from 0; tb2Change and ApplyAct take the
        // tag and subtract 1.
        tb[i]->setProperty("Tag", i + 1);
        grid->addWidget(lb[i], i, 0);
        grid->addWidget(tb[i], i, 1);
        grid->addWidget(txt[i], i, 2);
        connect(tb[i], &QSlider::valueChanged, this, [this, i] { tb2Change(i + 1); });
    }
    v->addLayout(grid);
    auto *bottom = new QHBoxLayout;
    Histogram = new QLabel(this);
    Histogram->setObjectName(QStringLiteral("Histogram"));
    Histogram->setFixedSize(260, 100);
    bottom->addWidget(Histogram);
    pnEq = new QWidget(this);
    auto *eq = new QVBoxLayout(pnEq);
    cbRed = new QCheckBox(QStringLiteral("빨강"), pnEq);
    cbGreen = new QCheckBox(QStringLiteral("녹색"), pnEq);
    cbBlur = new QCheckBox(QStringLiteral("파랑"), pnEq);
    cbGray = new QCheckBox(QStringLiteral("회색"), pnEq);
    eq->addWidget(new QLabel(QStringLiteral("막대 그래프"), pnEq));
    cbEq = new QCheckBox(QStringLiteral("균등분배"), pnEq);
    for (QCheckBox *c : {cbRed, cbGreen, cbBlur, cbGray, cbEq}) {
        eq->addWidget(c);
        // toggled also fires when code ticks a box, as SetReValue does. EqualizeChanged therefore
        // checks dochange before it computes.
        connect(c, &QCheckBox::toggled, this, [this] { EqualizeChanged(); });
    }
    bottom->addWidget(pnEq);
    auto *fftButtons = new QVBoxLayout;
    lbEq = new QLabel(this);
    btnReset = new QPushButton(QStringLiteral("재 설 정"), this);
    btnClear = new QPushButton(QStringLiteral("지 우 기"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnClear->setObjectName(QStringLiteral("btnClear"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise press one of these two
    // instead of OK.
    btnReset->setAutoDefault(false);
    btnClear->setAutoDefault(false);
    fftButtons->addWidget(lbEq);
    fftButtons->addWidget(btnReset);
    fftButtons->addWidget(btnClear);
    bottom->addLayout(fftButtons);
    bottom->addStretch(1);
    v->addLayout(bottom);
    v->addWidget(OkCancel(this, QStringLiteral("btnOk"), QStringLiteral("btnClose")));
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    resize(820, 560);
}

void TfrmImageColor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FActivated) {
        FormShow();
        FormActivate();
    }
}

// Only equalizing reads the grey and equalize boxes, so gamma hides them and keeps the three
// channel boxes.
void TfrmImageColor::FormShow()
{
    const bool gamma = mnObjTag == 59;
    cbGray->setVisible(!gamma);
    cbEq->setVisible(!gamma);
}

// mnObjTag and imgBefore must be set by now. dochange stays false while the controls get their
// start values, so that their signals compute nothing. The result starts as a copy of the source,
// so OK without any change returns the picture as it was.
void TfrmImageColor::FormActivate()
{
    FActivated = true;
    dochange = false;
    viewBefore->SetImage(imgBefore);
    imgAfter = imgBefore;
    SetReForm(mnObjTag);
    SetReValue();
    ShowAfter();
    dochange = true;
}

// mnObjTag selects the job, and this shows just the controls it uses: 54 contrast and intensity,
// 55 hue, saturation, value and lightness, 56 RGB, 57 equalizing, 58 Fourier transform, 59 gamma,
// 60 sharpening. The same numbers are tested in SetReValue and ApplyAct, so a new job needs a case
// in each.
void TfrmImageColor::SetReForm(int value)
{
    int sliders = 0;
    switch (value) {
    case 54: sliders = 2; break;
    case 55: sliders = 4; break;
    case 56: sliders = 3; break;
    case 59:
    case 60: sliders = 1; break;
    default: break;
    }
    for (int i = 0; i < 4; ++i) {
        lb[i]->setVisible(i < sliders);
        txt[i]->setVisible(i < sliders);
        tb[i]->setVisible(i < sliders);
    }
    Histogram->setVisible(value == 57);
    pnEq->setVisible(value == 57 || value == 59);
    imgFFT->setVisible(value == 58);
    lbEq->setVisible(value == 57 || value == 58);
    btnReset->setVisible(value == 58);
    btnClear->setVisible(value == 58);
    if (value == 58) {
        // Transformed once. The original is kept beside the working copy, so that a reset needs no
        // new forward transform.
        FOriginalFFT = ForwardFft(imgBefore);
        FFT = FOriginalFFT;
        imgFFT->SetImage(SpectrumImage(FFT));
    }
}

void TfrmImageColor::SetReValue()
{
    auto slider = [&](int i, int lo, int hi, int start, const QString &caption, int tick = 0) {
        // setRange can move the value by itself and emit valueChanged; blocked, the slider goes
        // straight to its start value, and the text box is filled by hand below.
        const QSignalBlocker b(tb[i]);
        tb[i]->setRange(lo, hi);
        tb[i]->setValue(start);
        if (tick > 0) {
            tb[i]->setTickInterval(tick);
            tb[i]->setTickPosition(QSlider::TicksBelow);
        }
        lb[i]->setText(caption);
        txt[i]->setText(QString::number(start));
    };
    switch (mnObjTag) {
    case 54:
        setWindowTitle(QStringLiteral("대조"));
        slider(0, -100, 100, 0, QStringLiteral("대조 : "));
        slider(1, -100, 100, 0, QStringLiteral("선명 : "));
        break;
    case 55:
        setWindowTitle(QStringLiteral("색상, 채도, 명도, 밝기"));
        slider(0, -180, 180, 0, QStringLiteral("색상"));
        slider(1, -100, 100, 0, QStringLiteral("채도"));
        slider(2, -100, 100, 0, QStringLiteral("명도"));
        slider(3, -100, 100, 0, QStringLiteral("밝기"));
        break;
    case 56:
        setWindowTitle(QStringLiteral("RGB"));
        slider(0, -255, 255, 0, QStringLiteral("빨강"));
        slider(1, -255, 255, 0, QStringLiteral("녹색"));
        slider(2, -255, 255, 0, QStringLiteral("파랑"));
        break;
    case 57:
        setWindowTitle(QStringLiteral("균등화"));
        cbRed->setChecked(false);
        cbGreen->setChecked(false);
        cbBlur->setChecked(false);
        cbGray->setChecked(true);
        lbEq->setText(QStringLiteral("균등화"));
        break;
    case 58:
        setWindowTitle(QStringLiteral("고속 퓨리 변환"));
        lbEq->setText(QStringLiteral("선택영역 지우기"));
        break;
    case 59:
        setWindowTitle(QStringLiteral("감마 조정"));
        // The slider counts in tenths: 1 to 100 stands for a gamma of 0.1 to 10, and the start of
        // 10 is 1.0. The helper has just written 10 into the box, so the next line puts the real
        // value there.
        slider(0, 1, 100, 10, QStringLiteral("감마조정"), 10);
        txt[0]->setText(QStringLiteral("1"));
        cbRed->setChecked(true);
        cbGreen->setChecked(true);
        cbBlur->setChecked(true);
        break;
    case 60:
        setWindowTitle(QStringLiteral("날카롭게"));
        slider(0, 1, 50, 1, QStringLiteral("진폭"), 1);
        // The window size has a slider but it stays hidden, so sharpening keeps 4 unless code
        // moves it. The two members below repeat the start values because the blocked sliders do
        // not report them.
        slider(1, 1, 64, 4, QStringLiteral("창크기"));
        tb[1]->setVisible(false);
        lb[1]->setVisible(false);
        txt[1]->setVisible(false);
        mnSharpX = 1;
        mnSharpY = 4;
        break;
    default: break;
    }
    if (mnObjTag == 57) {
        // The global function needs the :: because the label member of the same name hides it.
        // imgAfter still equals the source here, and the chart is drawn only this once.
        const auto h = ::Histogram(imgAfter, kLuminance);
        QImage pic(256, 100, QImage::Format_RGB32);
        pic.fill(Qt::white);
        // At least 1, so that an empty picture does not divide by zero below.
        const int top = std::max(1, *std::max_element(h.begin(), h.end()));
        QPainter p(&pic);
        // Bars rise from row 99 and are scaled to the highest count, which reaches row 0. A count
        // of 50 with a top of 100 is 50 * 99 / 100 = 49 rows high.
        p.setPen(Qt::black);
        for (int i = 0; i < 256; ++i)
            p.drawLine(i, 99, i, 99 - h[static_cast<size_t>(i)] * 99 / top);
        p.end();
        Histogram->setPixmap(QPixmap::fromImage(pic));
    }
}

void TfrmImageColor::tb2Change(int nTag)
{
    if (!dochange)
        return;
    ApplyAct(tb[nTag - 1]->value(), nTag);
    ShowAfter();
}

void TfrmImageColor::ApplyAct(int v, int nTag)
{
    // Every step starts again from the source.
    const QImage &src = imgBefore;
    QLineEdit *box = txt[nTag - 1];
    switch (mnObjTag) {
    case 54:
        // Each slider works on the source alone, so the picture shows the one moved last, not both
        // together.
        imgAfter = nTag == 1 ? Contrast(src, v) : IntensityShift(src, v, v, v);
        box->setText(QString::number(v));
        break;
    case 55:
        if (nTag == 1)
            H = v;
        else if (nTag == 2)
            S = v;
        else if (nTag == 3)
            V = v;
        else
            L = v;
        // Hue and saturation are shared, but the fourth slider goes through HSL with L and the
        // other three through HSV with V. V and L are therefore not combined in one result.
        imgAfter = nTag == 4 ? AdjustHsl(src, H, S, L) : AdjustHsv(src, H, S, V);
        box->setText(QString::number(v));
        break;
    case 56:
        if (nTag == 1)
            R = v;
        else if (nTag == 2)
            G = v;
        else
            B = v;
        // The three shifts are remembered, so moving one slider keeps the others although the work
        // restarts from the source: 20 for red, then -10 for green gives a shift of 20, -10 and B.
        imgAfter = IntensityShift(src, R, G, B);
        box->setText(QString::number(v));
        break;
    case 59: {
        // A slider value of 25 is a gamma of 2.5. The channel boxes are read at this moment, when
        // the slider moves.
        imgAfter = GammaCorrect(src, v / 10.0, TickedChannels());
        box->setText(QString::number(v / 10.0));
        break;
    }
    case 60:
        if (nTag == 1)
            mnSharpX = v;
        else
            mnSharpY = v;
        imgAfter = Sharpen(src, mnSharpX, mnSharpY);
        box->setText(QString::number(v));
        break;
    default: break;
    }
}

// Joins the ticked channels into one bit mask; with nothing ticked it is 0. Grey is not part of it
// and goes to Equalize as an argument of its own.
unsigned TfrmImageColor::TickedChannels() const
{
    return (cbRed->isChecked() ? unsigned(chRed) : 0u) | (cbGreen->isChecked() ? unsigned(chGreen) : 0u) |
           (cbBlur->isChecked() ? unsigned(chBlue) : 0u);
}

void TfrmImageColor::EqualizeChanged()
{
    // The channel boxes also serve gamma, where a tick must not start an equalization.
    if (!dochange || mnObjTag != 57)
        return;
    if (!cbEq->isChecked()) {
        imgAfter = imgBefore;
    } else {
        imgAfter = Equalize(imgBefore, TickedChannels(), cbGray->isChecked());
    }
    ShowAfter();
}

void TfrmImageColor::btnClearClick()
{
    if (mnObjTag != 58)
        return;
    // A rectangle in FftSelection goes before the one dragged with the mouse. FFT itself is
    // changed, so several clearings add up until the reset; spectrum view and result are then both
    // made anew from it.
    ClearSpectrum(FFT, FftSelection.isEmpty() ? imgFFT->Selection : FftSelection);
    imgFFT->SetImage(SpectrumImage(FFT));
    imgAfter = InverseFft(FFT);
    ShowAfter();
}

void TfrmImageColor::btnResetClick()
{
    if (mnObjTag != 58)
        return;
    FFT = FOriginalFFT;
    imgFFT->SetImage(SpectrumImage(FFT));
    // The result comes from the inverse transform, as after a clearing, and not from a copy of
    // imgBefore.
    imgAfter = InverseFft(FFT);
    ShowAfter();
}

void TfrmImageColor::ShowAfter()
{
    viewAfter->SetImage(imgAfter);
}

// ---------------------------------------------------------------- effects

TfrmEffects::TfrmEffects(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEffects"));
    setWindowTitle(QStringLiteral("Image Processing"));
    auto *v = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    Pages = new QTabWidget(this);
    left->addWidget(Pages, 1);
    // Connects only after the start value is set. A signal during construction would call
    // UpdatePreview before the other controls and the preview exist.
    auto spin = [this](int lo, int hi, int val) {
        auto *s = new QSpinBox(this);
        s->setRange(lo, hi);
        s->setValue(val);
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this] { UpdatePreview(); });
        return s;
    };
    auto *user = new QWidget;
    auto *ug = new QGridLayout(user);
    for (int i = 0; i < 9; ++i) {
        // Laid out row by row, so index 5 is row 1, column 2. A centre of 1 among zeros, with
        // divisor 1 and bias 0, is the identity kernel, the neutral start for a filter.
        kernel[i] = spin(-99, 99, i == 4 ? 1 : 0);
        ug->addWidget(kernel[i], i / 3, i % 3);
    }
    divisor = spin(-999, 999, 1);
    bias = spin(-255, 255, 0);
    ug->addWidget(new QLabel(QStringLiteral("Divisor")), 3, 0);
    ug->addWidget(divisor, 3, 1);
    ug->addWidget(new QLabel(QStringLiteral("Bias")), 4, 0);
    ug->addWidget(bias, 4, 1);
    Pages->addTab(user, QStringLiteral("User filter"));
    auto *bump = new QWidget;
    auto *bf = new QFormLayout(bump);
    bumpX = spin(-9999, 9999, 0);
    bumpY = spin(-9999, 9999, 0);
    bumpDepth = spin(1, 100, 10);
    bf->addRow(QStringLiteral("Light X"), bumpX);
    bf->addRow(QStringLiteral("Light Y"), bumpY);
    bf->addRow(QStringLiteral("Depth"), bumpDepth);
    Pages->addTab(bump, QStringLiteral("Bump map"));
    auto *lens = new QWidget;
    auto *lf = new QFormLayout(lens);
    lensX = spin(0, 9999, 0);
    lensY = spin(0, 9999, 0);
    lensRadius = spin(0, 9999, 50);
    lensRefraction = new QDoubleSpinBox(this);
    lensRefraction->setRange(0.1, 5);
    lensRefraction->setSingleStep(0.1);
    lensRefraction->setValue(1.7);
    connect(lensRefraction, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { UpdatePreview(); });
    lf->addRow(QStringLiteral("X"), lensX);
    lf->addRow(QStringLiteral("Y"), lensY);
    lf->addRow(QStringLiteral("Radius"), lensRadius);
    lf->addRow(QStringLiteral("Refraction"), lensRefraction);
    Pages->addTab(lens, QStringLiteral("Lens"));
    auto *wave = new QWidget;
    auto *wf = new QFormLayout(wave);
    waveAmplitude = spin(0, 200, 5);
    waveLength = spin(1, 1000, 20);
    wavePhase = spin(0, 360, 0);
    wf->addRow(QStringLiteral("Amplitude"), waveAmplitude);
    wf->addRow(QStringLiteral("Wavelength"), waveLength);
    wf->addRow(QStringLiteral("Phase"), wavePhase);
    Pages->addTab(wave, QStringLiteral("Wave"));
    auto *morph = new QWidget;
    auto *mf = new QFormLayout(morph);
    morphOp = new QComboBox(this);
    // Result casts the chosen index to TMorph, so these entries must keep the order of that enum.
    // They are added before the connect because the first item already changes the current index.
    morphOp->addItems({QStringLiteral("Erode"), QStringLiteral("Dilate"), QStringLiteral("Open"),
                       QStringLiteral("Close")});
    connect(morphOp, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdatePreview(); });
    morphWindow = spin(1, 32, 3);
    mf->addRow(QStringLiteral("Operation"), morphOp);
    mf->addRow(QStringLiteral("Window size"), morphWindow);
    Pages->addTab(morph, QStringLiteral("Morph"));
    auto *rot = new QWidget;
    auto *rf = new QFormLayout(rot);
    rotateAngle = spin(-360, 360, 0);
    rf->addRow(QStringLiteral("Angle"), rotateAngle);
    Pages->addTab(rot, QStringLiteral("Rotate"));
    // Connected after the last addTab, because adding the first page already emits currentChanged
    // while preview is not yet made.
    connect(Pages, &QTabWidget::currentChanged, this, [this] { UpdatePreview(); });
    left->addWidget(OkCancel(this, QStringLiteral("btnOk"), QStringLiteral("btnCancel")));
    v->addLayout(left);
    preview = new TFitView(this);
    preview->setMinimumSize(320, 260);
    v->addWidget(preview, 1);
}

void TfrmEffects::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Source must be set before the show. The controls keep their values from one show to the
    // next, so the preview is computed again for the current picture.
    UpdatePreview();
}

// Applies just the effect of the open page; settings on the other pages have no part in it.
// Nothing is cached, so each call computes the whole picture again.
QImage TfrmEffects::Result() const
{
    // The cases follow the order of the addTab calls in the constructor. Moving or inserting a
    // page means renumbering them; with no page open the index is -1 and the source comes back
    // unchanged.
    switch (Pages->currentIndex()) {
    case 0: {
        std::array<int, 9> k{};
        for (int i = 0; i < 9; ++i)
            k[static_cast<size_t>(i)] = kernel[i]->value();
        return UserFilter(Source, k, divisor->value(), bias->value());
    }
    case 1: return BumpMap(Source, QPoint(bumpX->value(), bumpY->value()), bumpDepth->value());
    case 2:
        return Lens(Source, QPoint(lensX->value(), lensY->value()), lensRadius->value(), lensRefraction->value());
    case 3: return Wave(Source, waveAmplitude->value(), waveLength->value(), wavePhase->value());
    case 4: return Morph(Source, static_cast<TMorph>(morphOp->currentIndex()), morphWindow->value());
    case 5: return RotateFree(Source, rotateAngle->value(), true);
    default: return Source;
    }
}

void TfrmEffects::UpdatePreview()
{
    preview->SetImage(Result());
}
