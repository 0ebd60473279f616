/*
 * Runs the picture editor dialog: a command pane, an undo history kept as files in the temp
 * folder, a frame list and a result written on closing. Buttons carry tags that RunCommand turns
 * into picture operations or sub-dialogs, and RecordEdit or AddUndo saves the current picture
 * before SetPicture replaces it. The canvas holds the one current picture, which Picture reads
 * back from there. The first showEvent applies the effect named by MenuTag, so MenuTag and SrcKind
 * have to be set before the dialog is shown. closeEvent reports through ImageFile, ApplyImage and
 * the dialog result.
 */
#include "UEditImage.h"

#include "EditDialogs.h"
#include "ImageView.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "XQPicture.h"
#include "uCommon.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A row of the command pane. Its tag serves three ends: it selects the case in RunCommand, names
// the button (row26 for tag 26) and finds the caption for the edit list through RowCaption.
struct TRow {
    int tag; // 0: a heading or a row without a command
    const char16_t *caption;
};

// The lengths of the four tables (5, 6, 12 and 16) are written out by hand in BuildPane and again
// in RowCaption, so adding or removing a row means changing both places. The leading spaces in the
// captions indent the rows on the pane; AddUndo trims them for the edit list.
const TRow kFun[] = {{8, u"뽀샤시 만들기"}, {9, u"액자 삽입하기"}, {10, u"색상반전"}, {11, u"흑백사진 만들기"},
                     {12, u"적목제거(Remove Redeye)"}};
const TRow kSelect[] = {{15, u"               없음"},     {16, u"               사각형"},
                        {17, u"               타원"},     {18, u"               자유곡선"},
                        {19, u"               매직툴"},   {20, u"               선택영역 해제"}};
const TRow kImage[] = {{26, u"               좌우 반전(Vertical Flip )"},
                       {27, u"               상하 반전(Horizontal Flip)"},
                       {0, u"               회전(Rotate)"},
                       {29, u"                    90도 시계 방향"},
                       {30, u"                    90도 반시계 방향"},
                       {31, u"                    180도 회전"},
                       {32, u"                    임의"},
                       {33, u"               크기(Resize)..."},
                       {34, u"               잘라내기"},
                       {35, u"               복사하기"},
                       {36, u"               붙여넣기"},
                       {37, u"               Image Processing"}};
const TRow kColour[] = {{54, u"               대조"},
                        {55, u"               색상, 채도, 명도, 밝기"},
                        {56, u"               RGB"},
                        {57, u"               균등화"},
                        {58, u"               고속변환"},
                        {59, u"               감마"},
                        {60, u"               날카롭게"},
                        {0, u"               막대그래프(Histogram)"},
                        {0, u"                    Equalize"},
                        {0, u"                    Contrast..."},
                        {0, u"               명암(Intensity)"},
                        {0, u"                    Stretch"},
                        {0, u"                    Detect..."},
                        {0, u"               반전(Invert)"},
                        {0, u"               색 채우기(Fill)..."},
                        {0, u"               햇볕 노출(Solarize)"}};

QString Caption(const char16_t *c)
{
    return QString::fromUtf16(c);
}

// Pads with zeros to three digits: 7 gives 007. A longer number is not cut, so 1000 stays 1000.
QString ThreeDigits(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Reads x and y parted by a backtick: 12`34 gives (12, 34). ok is only ever cleared here, not set,
// so one flag can run through several calls and still tell at the end whether each of them
// succeeded. The caller has to start it as true.
QPoint PointField(const QString &field, bool &ok)
{
    const QStringList xy = field.split(QLatin1Char('`'));
    bool okX = false, okY = false;
    const QPoint p(xy.value(0).trimmed().toInt(&okX), xy.value(1).trimmed().toInt(&okY));
    ok = ok && xy.size() == 2 && okX && okY;
    return p;
}

} // namespace

// The shipped frame pack lives in the library's resources, which a static
// library must register itself.
static void InitFrameResources()
{
    // The macro declares the resource's init function, which lives in the global namespace, so it
    // must not be expanded inside a namespace. That is why this function stands outside the
    // unnamed one above.
    Q_INIT_RESOURCE(imageedit);
}

// Gives the frame records of frames.txt in the folder, or an empty list when the file does not
// open or its first line is not a number above 1. The fields are taken as text; whether the points
// make sense is tested later by FramePointsOf.
std::vector<FrameInform> ReadFramePack(const QString &folder)
{
    std::vector<FrameInform> frames;
    QFile f(JoinPath(folder, QStringLiteral("frames.txt")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return frames;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd() && lines.size() < 1000)
        lines.append(in.readLine().left(1024)); // strings are read with a 1024-character limit
    bool ok = false;
    // The first line counts the lines including itself: a 3 there means records on the two lines
    // after it. The loop also stops at the end of the file, so too large a count does no harm.
    const int n = lines.value(0).trimmed().toInt(&ok);
    if (!ok || n <= 1)
        return frames;
    for (int i = 1; i < n && i < lines.size(); ++i) {
        const QString &s = lines.at(i);
        FrameInform fi;
        QString *fields[] = {&fi.Caption,  &fi.FileName,   &fi.IMG_TL,   &fi.IMG_TR, &fi.IMG_BL,
                             &fi.IMG_BR,   &fi.PhotoStart, &fi.PhotoEnd, &fi.Draw};
        int from = 0;
        for (int k = 0; k < 9; ++k) {
            // The ninth field is not searched for a slash and takes the rest of the line, further
            // slashes included.
            const int slash = k < 8 ? s.indexOf(QLatin1Char('/'), from) : -1;
            *fields[k] = (slash < 0 ? s.mid(from) : s.mid(from, slash - from)).trimmed();
            if (slash < 0) {
                // No more slashes: moving to the end of the line leaves the remaining fields
                // empty. A line "A/f/1`2" fills Caption, FileName and IMG_TL only, and
                // FramePointsOf then refuses the record because the other points do not parse.
                from = static_cast<int>(s.size());
                continue;
            }
            from = slash + 1;
        }
        frames.push_back(fi);
    }
    return frames;
}

// Gives true only when all six points parse. On false p is still partly written, so the result has
// to be tested before p is used.
bool FramePointsOf(const FrameInform &f, TFramePoints &p)
{
    bool ok = true;
    p.TL = PointField(f.IMG_TL, ok);
    p.TR = PointField(f.IMG_TR, ok);
    p.BL = PointField(f.IMG_BL, ok);
    p.BR = PointField(f.IMG_BR, ok);
    p.PS = PointField(f.PhotoStart, ok);
    p.PE = PointField(f.PhotoEnd, ok);
    return ok;
}

// The extension under which the picture is written back. A GIF becomes png, since WritePicture
// refuses gif, and an unknown kind becomes jpg.
QString TfrmEditImage::ExtForKind(int kind)
{
    switch (kind) {
    case pcBitmap: return QStringLiteral("bmp");
    case pcIcon: return QStringLiteral("ico");
    case pcJpeg: return QStringLiteral("jpg");
    case pcPng: return QStringLiteral("png");
    case pcGif: return QStringLiteral("png");
    default: return QStringLiteral("jpg");
    }
}

TfrmEditImage::TfrmEditImage(const QString &tempDir, QWidget *parent)
    : QDialog(parent)
    , FTempDir(WithSeparator(tempDir))
{
    InitFrameResources();
    setObjectName(QStringLiteral("frmEditImage"));
    setWindowTitle(QStringLiteral("이미지 편집"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 3 / 4);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    auto tool = [&](QToolButton *&b, const QString &name, const QString &text) {
        b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        bar->addWidget(b);
    };
    tool(tbSave, QStringLiteral("tbSave"), QStringLiteral("저 장"));
    tool(tbResizing, QStringLiteral("tbResizing"), QStringLiteral("리사이징"));
    tool(tbUndo, QStringLiteral("tbUndo"), QStringLiteral("취 소"));
    tool(tbCut, QStringLiteral("tbCut"), QStringLiteral("잘라내기"));
    tool(tbZoomIn, QStringLiteral("tbZoomIn"), QStringLiteral("확 대"));
    tool(tbZoomOut, QStringLiteral("tbZoomOut"), QStringLiteral("축 소"));
    tool(tbZoomReal, QStringLiteral("tbZoomReal"), QStringLiteral("실제크기"));
    tool(tbClose, QStringLiteral("tbClose"), QStringLiteral("닫기"));
    tbUndo->setEnabled(false);
    outer->addWidget(bar);
    connect(tbSave, &QToolButton::clicked, this, [this] { SaveClick(); });
    connect(tbResizing, &QToolButton::clicked, this, [this] { RunCommand(33); });
    // The button goes the whole way back to the original file; a single step is taken back by
    // Ctrl+Z in keyPressEvent.
    connect(tbUndo, &QToolButton::clicked, this, [this] { RevertToOriginal(); });
    connect(tbCut, &QToolButton::clicked, this, [this] { RunCommand(34); });
    connect(tbZoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
    connect(tbZoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
    connect(tbZoomReal, &QToolButton::clicked, this, [this] { ZoomReal(); });
    connect(tbClose, &QToolButton::clicked, this, [this] { close(); });

    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto *left = new QVBoxLayout;
    body->addLayout(left);
    pane = new QWidget(this);
    pane->setFixedWidth(260);
    BuildPane();
    auto *paneScroll = new QScrollArea(this);
    paneScroll->setWidget(pane);
    paneScroll->setWidgetResizable(true);
    paneScroll->setFixedWidth(280);
    left->addWidget(paneScroll, 1);
    pages = new QStackedWidget(this);
    imgSrcImg = new QLabel(pages);
    imgSrcImg->setObjectName(QStringLiteral("imgSrcImg"));
    imgSrcImg->setAlignment(Qt::AlignCenter);
    imgSrcImg->setMinimumHeight(160);
    lstImgEdit = new QListWidget(pages);
    lstImgEdit->setObjectName(QStringLiteral("lstImgEdit"));
    // The order fixes the page numbers: 0 is the source picture, 1 the edit list. The two buttons
    // below and showEvent rely on it.
    pages->addWidget(imgSrcImg);
    pages->addWidget(lstImgEdit);
    pages->setFixedHeight(180);
    left->addWidget(pages);
    auto *pageButtons = new QHBoxLayout;
    btnSrcImage = new QPushButton(QStringLiteral("원본이미지"), this);
    btnEditList = new QPushButton(QStringLiteral("편집내용"), this);
    btnSrcImage->setCheckable(true);
    btnEditList->setCheckable(true);
    btnSrcImage->setAutoExclusive(true);
    btnEditList->setAutoExclusive(true);
    btnSrcImage->setChecked(true);
    pageButtons->addWidget(btnSrcImage);
    pageButtons->addWidget(btnEditList);
    left->addLayout(pageButtons);
    connect(btnSrcImage, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(0); });
    connect(btnEditList, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(1); });

    auto *scroll = new QScrollArea(this);
    scroll->setAlignment(Qt::AlignCenter);
    ievCanvas = new TImageView(scroll);
    ievCanvas->setObjectName(QStringLiteral("ievCanvas"));
    scroll->setWidget(ievCanvas);
    // The canvas sizes itself from picture and zoom through resize(sizeHint()). A resizable scroll
    // area would stretch it to the viewport instead and override that size.
    scroll->setWidgetResizable(false);
    body->addWidget(scroll, 1);

    pnFrame = new QWidget(this);
    pnFrame->setObjectName(QStringLiteral("pnFrame"));
    auto *fl = new QVBoxLayout(pnFrame);
    fl->setContentsMargins(2, 2, 2, 2);
    imgFrameList = new QListWidget(pnFrame);
    imgFrameList->setObjectName(QStringLiteral("imgFrameList"));
    imgFrameList->setIconSize(QSize(150, 110));
    imgFrameList->setViewMode(QListView::IconMode);
    imgFrameList->setFlow(QListView::TopToBottom);
    fl->addWidget(imgFrameList);
    // Width 0 is the closed state of the frame panel. RunCommand(9) reads the state from the
    // width, 0 for closed and 185 for open, and no separate flag is kept.
    pnFrame->setFixedWidth(0);
    body->addWidget(pnFrame);
    connect(imgFrameList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ChooseFrame(imgFrameList->row(item)); });

    tmrDsp = new QTimer(this);
    tmrDsp->setInterval(30);
    connect(tmrDsp, &QTimer::timeout, this, [this] { SlideFramePanel(); });
    ievCanvas->SetTool(TImageView::mtRect);
    // Has to follow the creation of the tool buttons, because it enables and disables two of them.
    UpdateZoomButtons();
}

TfrmEditImage::~TfrmEditImage()
{
    // The entries are only names; the pictures are files in the temp folder, and clearing the list
    // alone would leave them there.
    for (const TUndoInfo &e : UndoList)
        DestroyEntry(e);
    UndoList.clear();
    QFile::remove(TempPath(QStringLiteral("zub.bmp")));
    QFile::remove(TempPath(QStringLiteral("k.bmp")));
}

void TfrmEditImage::BuildPane()
{
    auto *v = new QVBoxLayout(pane);
    v->setSpacing(1);
    v->setContentsMargins(2, 2, 2, 2);
    // Makes one foldable group: a head button and a box with its rows. The title is also stored
    // without its sign in the Caption property, since the button's text changes between "+ " and
    // "- " on folding.
    auto group = [&](const QString &title, const TRow *rows, int count, bool folded) {
        auto *head = new QToolButton(pane);
        head->setText((folded ? QStringLiteral("+ ") : QStringLiteral("- ")) + title);
        head->setProperty("Caption", title);
        head->setToolButtonStyle(Qt::ToolButtonTextOnly);
        head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        v->addWidget(head);
        auto *box = new QWidget(pane);
        auto *bl = new QVBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(0);
        for (int i = 0; i < count; ++i) {
            const TRow &r = rows[i];
            if (r.tag == 0) {
                // Shown without a command.
                auto *l = new QLabel(Caption(r.caption), box);
                l->setProperty("Tag", 0);
                l->setEnabled(false);
                bl->addWidget(l);
                continue;
            }
            auto *b = new QPushButton(Caption(r.caption), box);
            b->setObjectName(QStringLiteral("row%1").arg(r.tag));
            b->setProperty("Tag", r.tag);
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("text-align: left; padding: 2px;"));
            // Captured by value, as the connection outlives this loop.
            const int tag = r.tag;
            connect(b, &QPushButton::clicked, this, [this, tag] { RunCommand(tag); });
            bl->addWidget(b);
        }
        v->addWidget(box);
        box->setVisible(!folded);
        // head, box and title are copied into the handler, because the locals of this lambda are
        // gone when the button is clicked. The sign is taken from the box after the toggle, so it
        // shows the new state.
        connect(head, &QToolButton::clicked, this, [head, box, title] {
            box->setVisible(!box->isVisible());
            head->setText((box->isVisible() ? QStringLiteral("- ") : QStringLiteral("+ ")) + title);
        });
    };
    group(QStringLiteral("   재미기능"), kFun, 5, false);
    auto *adv = new QLabel(QStringLiteral("   고급기능"), pane);
    QFont f = adv->font();
    f.setBold(true);
    adv->setFont(f);
    v->addWidget(adv);
    group(QStringLiteral("    영역선택"), kSelect, 6, true);
    group(QStringLiteral("    이미지"), kImage, 12, true);
    group(QStringLiteral("    색상"), kColour, 16, true);
    auto *revert = new QPushButton(QStringLiteral("    원본 이미지로 되돌리기"), pane);
    revert->setObjectName(QStringLiteral("row70"));
    revert->setProperty("Tag", 70);
    revert->setFlat(true);
    revert->setStyleSheet(QStringLiteral("text-align: left; padding: 2px;"));
    connect(revert, &QPushButton::clicked, this, [this] { RunCommand(70); });
    v->addWidget(revert);
    v->addStretch(1);
}

// The caption of a command as the pane shows it, indentation included. Row 70 is built by hand in
// BuildPane and is in none of the tables, hence the separate case at the end; an unknown tag gives
// an empty string.
QString TfrmEditImage::RowCaption(int tag) const
{
    for (const auto *table : {kFun, kSelect, kImage, kColour}) {
        // In the list above the arrays have decayed to pointers and lost their lengths, so the
        // length is chosen by comparing addresses.
        const int n = table == kFun ? 5 : table == kSelect ? 6 : table == kImage ? 12 : 16;
        for (int i = 0; i < n; ++i)
            if (table[i].tag == tag)
                return Caption(table[i].caption);
    }
    return tag == 70 ? QStringLiteral("    원본 이미지로 되돌리기") : QString();
}

// Loads a file as the current picture. On false the picture shown before stays. Neither the undo
// list nor the source picture is touched here: RevertToOriginal clears the history itself, and
// SetSourceImage is a separate call.
bool TfrmEditImage::LoadFromFile(const QString &fileName)
{
    TXQPicture picture;
    if (!picture.LoadFromFile(fileName) || !picture.HasGraphic())
        return false;
    const TGraphic &g = picture.Graphic();
    QImage image;
    if (g.GetKind() == TGraphic::Metafile && g.Meta()) {
        // A metafile is edited as the picture it draws.
        image = QImage(picture.Width(), picture.Height(), QImage::Format_RGB32);
        // A metafile need not paint its whole area, and a new QImage has undefined contents; white
        // gives the unpainted parts a fixed colour.
        image.fill(Qt::white);
        TCanvas canvas(&image);
        g.Meta()->Draw(canvas, TRect(0, 0, image.width(), image.height()));
    } else {
        image = picture.Image().convertToFormat(QImage::Format_RGB32);
    }
    SetPicture(image);
    return true;
}

QImage TfrmEditImage::Picture() const
{
    return ievCanvas->Image();
}

void TfrmEditImage::SetPicture(const QImage &image)
{
    // Bringing each picture to the same format matters beyond the drawing: QImage's comparison,
    // used by RecordEdit to spot a step without effect, treats pictures of different formats as
    // different.
    ievCanvas->SetImage(image.convertToFormat(QImage::Format_RGB32));
}

// Keeps the full-size picture for the comparison in closeEvent; the label gets a reduced or
// enlarged copy that fits 240 x 170 with its proportions kept, so 1200 x 340 is shown as 240 x 68.
void TfrmEditImage::SetSourceImage(const QImage &image)
{
    FSource = image;
    imgSrcImg->setPixmap(QPixmap::fromImage(image.scaled(240, 170, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TfrmEditImage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog gets further show events, for instance when it is restored after being minimised.
    // Without this guard a MenuTag of 5029 would turn the picture by another 90 degrees each time.
    if (FShownOnce)
        return;
    FShownOnce = true;
    ImageExt = ExtForKind(SrcKind);
    pages->setCurrentIndex(0);
    btnSrcImage->setChecked(true);
    ProcessImageEffect(MenuTag);
}

// Applies the menu's effect and writes the result without showing the dialog. ImageExt is used as
// it stands, since this path does not pass through showEvent, where it is derived from SrcKind.
// ImageFile changes only when the write succeeded, which is how the caller can tell.
void TfrmEditImage::OneshotImageEffect()
{
    ProcessImageEffect(MenuTag);
    const QString file = TempPath(QStringLiteral("$.") + ImageExt);
    if (WritePicture(file))
        ImageFile = file;
}

// The menu codes handled are the pane's tags plus 5000, so 5026 runs row 26.
void TfrmEditImage::ProcessImageEffect(int nTag)
{
    switch (nTag) {
    case 5026: RunCommand(26); break;
    case 5027: RunCommand(27); break;
    case 5029: RunCommand(29); break;
    case 5030: RunCommand(30); break;
    default: break; // 0 and every other code do nothing
    }
}

// Carries out the command of a pane row or tool button. Steps that go through RecordEdit leave no
// undo entry when they change nothing, while rows 8 to 12 call AddUndo directly and record one in
// any case. A sub-dialog that is cancelled leaves picture and history as they were.
void TfrmEditImage::RunCommand(int tag)
{
    // Taken before anything changes. QImage shares its data, so this copy costs little.
    const QImage p = Picture();
    switch (tag) {
    case 8:
    case 10:
    case 11:
    case 12: {
        const QString caption = RowCaption(tag);
        AddUndo(caption);
        if (tag == 8)
            SetPicture(AutoWhiteBalance(p));
        else if (tag == 10)
            SetPicture(Negative(p));
        else if (tag == 11)
            SetPicture(GrayScale(p));
        else
            SetPicture(RemoveRedEyes(p, ievCanvas->Selection()));
        if (tag == 8 || tag == 11)
            setWindowTitle(QStringLiteral("Lumitra Data - ") + caption);
        break;
    }
    case 9:
        AddUndo(RowCaption(9));
        // Must come after AddUndo, which clears the flag. While it is set, ChooseFrame puts its
        // frame under the entry just made and adds none of its own.
        FFrameStepOpen = true;
        // While the panel is sliding, its width is neither 0 nor 185, and the running slide keeps
        // its direction. The list is refilled in either case.
        if (pnFrame->width() == 0 || pnFrame->width() == 185) {
            FFrameTarget = pnFrame->width() == 0 ? 185 : 0;
            tmrDsp->start();
        }
        FillFrameList();
        break;
    case 15: ievCanvas->SetTool(TImageView::mtNone); break;
    case 16: ievCanvas->SetTool(TImageView::mtRect); break;
    case 17: ievCanvas->SetTool(TImageView::mtEllipse); break;
    case 18: ievCanvas->SetTool(TImageView::mtPolygon); break;
    case 19: ievCanvas->SetTool(TImageView::mtWand); break;
    case 20: ievCanvas->RemoveSelection(); break;
    case 26: RecordEdit(tag, MirrorLeftRight(p)); break;
    case 27: RecordEdit(tag, MirrorTopBottom(p)); break;
    case 29: RecordEdit(tag, TurnClockwise(p)); break;
    case 30: RecordEdit(tag, TurnCounterClockwise(p)); break;
    case 31: RecordEdit(tag, TurnHalf(p)); break;
    case 32: {
        TfrmRotate dialog(this);
        // The dialog works on a copy at most 280 wide: 1400 x 700 becomes 280 x 140. For a very
        // flat picture the division gives 0 (5000 x 10 gives 2800 / 5000), so the height is held
        // at 1 or more. The accepted angle is applied to the full picture.
        dialog.Source = p.width() > 280 ? Resample(p, 280, std::max(1, p.height() * 280 / p.width())) : p;
        if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
            break;
        // Turned, a long picture needs its diagonal both ways: refused before it is made.
        if (const QSize turned = RotatedSize(p.size(), dialog.Angle()); !PictureSizeAllowed(turned.width(), turned.height()))
            ShowPictureTooLarge(this);
        else
            RecordEdit(tag, RotateFree(p, dialog.Angle(), true));
        break;
    }
    case 33: {
        TfrmResize dialog(this);
        dialog.mnOriWidth = p.width();
        dialog.mnOriHeight = p.height();
        const QString estimate = TempPath(QStringLiteral("k.") + ImageExt);
        // The picture is written in its own format and read back, so the dialog gets it with
        // whatever loss that format brings. If the write fails, WritePicture tells the user and
        // the dialog still opens without these two values.
        if (WritePicture(estimate)) {
            dialog.mstrFilePath = estimate;
            dialog.viResize = QImage(estimate);
        }
        // Without an original path the size is -1 and the field keeps its text. Otherwise it shows
        // whole kilobytes, rounded: 1536 bytes give 1.5 and so 2.
        const qint64 size = mstrImgOriPath.isEmpty() ? -1 : GetFileSizeByName(mstrImgOriPath);
        if (size >= 0)
            dialog.txtOriSize->setText(QString::number(qRound64(size / 1024.0)));
        if (ModalRunner::Current().RunDialog(dialog) == QDialog::Accepted &&
            PictureSizeAllowed(dialog.NewWidth(), dialog.NewHeight()))
            RecordEdit(tag, Resample(p, dialog.NewWidth(), dialog.NewHeight()));
        break;
    }
    case 34: CropToSelection(); break;
    case 35: CopySelection(); break;
    case 36: PasteSelection(); break;
    case 37: {
        TfrmEffects dialog(this);
        dialog.Source = p;
        dialog.UpdatePreview();
        if (ModalRunner::Current().RunDialog(dialog) == QDialog::Accepted)
            RecordEdit(tag, dialog.Result());
        break;
    }
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
    case 60: {
        TfrmImageColor dialog(this);
        // The seven colour rows share one dialog, which learns from the tag which of them was
        // chosen.
        dialog.mnObjTag = tag;
        dialog.imgBefore = p;
        if (ModalRunner::Current().RunDialog(dialog) == QDialog::Accepted)
            RecordEdit(tag, dialog.imgAfter);
        break;
    }
    case 70: RevertToOriginal(); break;
    default: break;
    }
}

void TfrmEditImage::DestroyEntry(const TUndoInfo &entry)
{
    QFile::remove(TempPath(entry.FileName));
}

// Makes result the current picture and records the step under the caption of tag. A null result or
// one equal to the current picture is dropped without an entry, so mirroring a symmetric picture
// adds nothing to the history. An oversized one is refused with a message.
void TfrmEditImage::RecordEdit(int tag, const QImage &result)
{
    if (!result.isNull() && !PictureSizeAllowed(result.width(), result.height())) {
        ShowPictureTooLarge(this);
        return;
    }
    if (result.isNull() || result == Picture())
        return;
    // Comes before SetPicture because AddUndo saves whatever picture is current at that moment.
    AddUndo(RowCaption(tag));
    SetPicture(result);
}

void TfrmEditImage::AddUndo(const QString &caption)
{
    // A new step ends the open frame step, so a frame chosen after it gets its own entry.
    FFrameStepOpen = false;
    // The level numbers the files and runs in a ring. With MaxUndoLevel 3 the names go $.001,
    // $.002, $.003 and then $.001 again; by then three entries are held, and the oldest, $.001, is
    // removed first.
    ++UndoLevel;
    if (UndoLevel > MaxUndoLevel)
        UndoLevel = 1;
    // The oldest entries go before the new file is written, since after a
    // wrap the new entry reuses the oldest one's name.
    while (!UndoList.empty() && static_cast<int>(UndoList.size()) >= std::max(1, MaxUndoLevel)) {
        DestroyEntry(UndoList.front());
        UndoList.erase(UndoList.begin());
    }
    TUndoInfo entry{QStringLiteral("$.") + ThreeDigits(UndoLevel)};
    // The picture before the step, so that Ctrl+Z can bring it back.
    QImageWriter writer(TempPath(entry.FileName), "PNG");
    // PNG keeps the pixels exactly. The format is named here and in UndoLast because an extension
    // such as .001 says nothing about it.
    writer.write(Picture());
    UndoList.push_back(entry);
    lstImgEdit->addItem(caption.trimmed());
    tbUndo->setEnabled(true);
}

// Takes back the latest step. If its file cannot be read the picture stays as it is, but the entry
// is removed all the same, so the next call reaches the step before it.
void TfrmEditImage::UndoLast()
{
    if (UndoList.empty())
        return;
    const TUndoInfo entry = UndoList.back();
    QImageReader reader(TempPath(entry.FileName), "PNG");
    const QImage before = reader.read();
    if (!before.isNull())
        SetPicture(before);
    FFrameStepOpen = false;
    DestroyEntry(entry);
    UndoList.pop_back();
    // Steps the ring back so that the next AddUndo reuses the name just freed. With MaxUndoLevel 3
    // and level 1 after a wrap, the level becomes 3, and the next step counts to 4 and wraps to 1
    // again.
    UndoLevel = UndoLevel > 1 ? UndoLevel - 1 : (UndoList.empty() ? 0 : MaxUndoLevel);
    // Dropping the oldest undo entries does not remove their lines, so this list can be longer
    // than UndoList. The two match at their ends, which is why the last line is taken.
    if (lstImgEdit->count() > 0)
        delete lstImgEdit->takeItem(lstImgEdit->count() - 1);
    tbUndo->setEnabled(!UndoList.empty());
}

// Drops the whole history and loads the original file again. Going back is not itself a step, so
// Ctrl+Z cannot undo it. Without an original path only the history is cleared.
void TfrmEditImage::RevertToOriginal()
{
    for (const TUndoInfo &e : UndoList)
        DestroyEntry(e);
    UndoList.clear();
    lstImgEdit->clear();
    FFrameStepOpen = false;
    tbUndo->setEnabled(false);
    if (!mstrImgOriPath.isEmpty())
        LoadFromFile(mstrImgOriPath);
}

// Writes the current picture in the format given by the file name's extension and shows a message
// on failure, so callers need not report it again. wmf and gif are refused before a writer is
// made.
bool TfrmEditImage::WritePicture(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    bool ok = false;
    if (ext != QLatin1String("wmf") && ext != QLatin1String("gif")) {
        QImageWriter writer(fileName);
        if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
            writer.setQuality(95);
        // An icon side is limited to 256, each side on its own: 512 x 128 is written as 256 x 128.
        // A smaller picture keeps its size.
        ok = !Picture().isNull() && writer.write(ext == QLatin1String("ico") ? Picture().scaled(
                                                                                  std::min(256, Picture().width()),
                                                                                  std::min(256, Picture().height()))
                                                                            : Picture());
    }
    if (!ok)
        MsgError(this, QStringLiteral("그림을 저장할 수 없습니다.\n%1").arg(QDir::toNativeSeparators(fileName)));
    return ok;
}

void TfrmEditImage::SaveClick()
{
    // Only formats that can be written are offered (no GIF writer exists);
    // each filter with the extension its name takes when typed without one.
    // A metafile cannot be written either: that filter saves a JPEG.
    struct TSaveFilter {
        const char *filter, *ext;
    };
    static const TSaveFilter kFilters[] = {
        {"All (*.png *.jpg *.jpeg *.bmp *.ico *.wmf)", nullptr},
        {"Bitmaps (*.bmp)", "bmp"},
        {"JPEG Image File (*.jpg)", "jpg"},
        {"Icons (*.ico)", "ico"},
        {"Portable Network Graphics (*.png)", "png"},
        {"Metafiles (*.wmf)", "jpg"},
    };
    QStringList filters;
    for (const TSaveFilter &f : kFilters)
        filters << QLatin1String(f.filter);
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the question below asks
    dialog.setNameFilters(filters);
    dialog.setDirectory(GetShellFolderPath(QStringLiteral("Personal")));
    // Runs parallel to kFilters, so both need the same order. Place 0 belongs to "All" and holds
    // no extension; an ImageExt not found gives -1, and in both cases the dialog keeps its first
    // filter.
    static const QStringList byExt = {QString(), "bmp", "jpg", "ico", "png", "wmf"};
    const int index = byExt.indexOf(ImageExt);
    if (index > 0)
        dialog.selectNameFilter(filters.at(index));
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString name = dialog.selectedFiles().first();
    if (QFileInfo(name).fileName().isEmpty())
        return;
    // A name typed as photo becomes photo.ico under the icon filter, and photo.png under "All"
    // when ImageExt is png. A name that already has an extension is left alone, whatever filter is
    // chosen.
    if (QFileInfo(name).suffix().isEmpty()) {
        // Under "All" the picture keeps the kind it came as.
        const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        if (chosen >= 0)
            name += QLatin1Char('.') + (kFilters[chosen].ext ? QLatin1String(kFilters[chosen].ext) : ImageExt);
    }
    // Asked only now, when the extension has been added, so that the question is about the file
    // that will really be replaced.
    if (QFile::exists(name) &&
        !MsgYesNo(this, QStringLiteral("이미 '") + QFileInfo(name).fileName() + QStringLiteral("' 파일이 있습니다.  ") +
                            QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?")))
        return;
    WritePicture(name);
}

// Has to be called after each change of ZoomPercent. The limits 10 and 250 are those of the clamps
// below and of TImageView::SetZoom.
void TfrmEditImage::UpdateZoomButtons()
{
    tbZoomOut->setEnabled(ZoomPercent > 10);
    tbZoomIn->setEnabled(ZoomPercent < 250);
}

void TfrmEditImage::ZoomIn()
{
    // From 100 the steps go 130, 160, 190, 220, 250, and downwards 70, 40, 10.
    ZoomPercent = std::clamp(ZoomPercent + 30, 10, 250);
    ievCanvas->SetZoom(ZoomPercent);
    UpdateZoomButtons();
}

void TfrmEditImage::ZoomOut()
{
    ZoomPercent = std::clamp(ZoomPercent - 30, 10, 250);
    ievCanvas->SetZoom(ZoomPercent);
    UpdateZoomButtons();
}

void TfrmEditImage::ZoomReal()
{
    ZoomPercent = 100;
    ievCanvas->SetZoom(ZoomPercent);
    UpdateZoomButtons();
}

// Cuts the picture to the bounding rectangle of the selection, so an elliptic selection also
// leaves a rectangle with its corners intact.
void TfrmEditImage::CropToSelection()
{
    if (!ievCanvas->HasSelection()) {
        MsgInfo(this, QStringLiteral("영역을 선택하여 주십시오."));
        return;
    }
    AddUndo(QStringLiteral("잘라내기"));
    const QRect b = MaskBounds(ievCanvas->Selection());
    const QImage cropped = Crop(Picture(), b);
    // After the bounds are read and before the picture changes. SetImage drops a mask only when
    // the size differs, so a crop to the full picture would otherwise keep the selection.
    ievCanvas->RemoveSelection();
    SetPicture(cropped);
}

void TfrmEditImage::CopySelection()
{
    if (!ievCanvas->HasSelection()) {
        MsgInfo(this, QStringLiteral("영역을 선택하십시오"));
        return;
    }
    // The leading :: picks the free function of ImageOps; without it the name would mean this
    // method. FClipboard is kept as PasteSelection's fallback for when the system clipboard gives
    // no picture.
    FClipboard = ::CopySelection(Picture(), ievCanvas->Selection());
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->setImage(FClipboard);
}

void TfrmEditImage::PasteSelection()
{
    if (!ievCanvas->HasSelection()) {
        MsgInfo(this, QStringLiteral("영역을 선택하십시오"));
        return;
    }
    QImage part;
    // The system clipboard comes first, so a picture copied in another program wins over an
    // earlier copy made here.
    if (QClipboard *cb = QGuiApplication::clipboard())
        part = cb->image();
    if (part.isNull())
        part = FClipboard;
    if (part.isNull())
        return;
    RecordEdit(36, PasteIntoSelection(Picture(), part, ievCanvas->Selection()));
}

// Composes the current picture with each frame of the pack and lists the results as thumbnails.
// Records with unreadable points, a missing bitmap or a failed composition are left out, so a row
// number does not index FFrames; each item carries its index into FFramed instead.
void TfrmEditImage::FillFrameList()
{
    FFrames = ReadFramePack(FrameFolder);
    FFramed.clear();
    imgFrameList->clear();
    const QString zub = TempPath(QStringLiteral("zub11.bmp"));
    for (const FrameInform &f : FFrames) {
        TFramePoints points;
        QString bitmap = JoinPath(FrameFolder, f.FileName);
        if (QFileInfo(f.FileName).suffix().isEmpty())
            bitmap += QStringLiteral(".bmp");
        const QImage frame(bitmap);
        if (!FramePointsOf(f, points) || frame.isNull())
            continue;
        const QImage framed = ComposeFrame(Picture(), frame, points);
        if (framed.isNull())
            continue;
        QFile::remove(zub);
        framed.save(zub, "BMP");
        const QImage back(zub);
        // The picture read back from the file is used; if that fails, the composed one takes its
        // place.
        FFramed.push_back(back.isNull() ? framed : back);
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(FFramed.back().scaled(
                                             150, 110, Qt::KeepAspectRatio, Qt::SmoothTransformation))),
                                         f.Caption, imgFrameList);
        item->setData(Qt::UserRole, static_cast<int>(FFramed.size() - 1));
    }
}

// Frames come ready-made from FFramed, composed when the list was filled. Trying one after another
// therefore replaces the frame and does not nest them, and while the frame step is open one undo
// returns to the picture before it.
void TfrmEditImage::ChooseFrame(int index)
{
    if (index < 0 || index >= imgFrameList->count())
        return;
    const int at = imgFrameList->item(index)->data(Qt::UserRole).toInt();
    if (at < 0 || at >= static_cast<int>(FFramed.size()))
        return;
    // Chosen right after the list opened, the frame belongs to the line the
    // list made; after any other step it is a step of its own.
    if (!FFrameStepOpen) {
        AddUndo(RowCaption(9));
        FFrameStepOpen = true;
    }
    SetPicture(FFramed[static_cast<size_t>(at)]);
}

bool TfrmEditImage::FramePanelSliding() const
{
    return tmrDsp->isActive();
}

int TfrmEditImage::FramePanelWidth() const
{
    return pnFrame->width();
}

void TfrmEditImage::SlideFramePanel()
{
    int w = pnFrame->width();
    // Steps of 5 from 0 reach 185 exactly, after 37 ticks of 30 ms or about 1.1 seconds. The
    // target must be a multiple of 5 within 0 to 185, or the equality below is never met and the
    // timer keeps running.
    w += FFrameTarget > w ? 5 : -5;
    w = std::clamp(w, 0, 185);
    pnFrame->setFixedWidth(w);
    if (w == FFrameTarget)
        tmrDsp->stop();
}

// Asks whether to apply the edits. Answer 3 keeps the dialog open and answer 1 writes the result.
// ImageFile and ApplyImage are set together, after the write has succeeded, so an accepted dialog
// comes with a written file.
void TfrmEditImage::closeEvent(QCloseEvent *event)
{
    const int answer = MsgYesNoCancel(this, QStringLiteral("수정된 이미지를 적용하시겠습니까?"));
    if (answer == 3) {
        event->ignore();
        return;
    }
    // A picture left as it came needs no applying: written anew it would
    // come back in other bytes though the user changed nothing.
    if (answer == 1 && !FSource.isNull() && Picture() == FSource) {
        event->accept();
        done(QDialog::Rejected);
        return;
    }
    if (answer == 1) {
        const QString file = TempPath(QStringLiteral("$.") + ImageExt);
        // A result that cannot be written hands nothing back.
        if (WritePicture(file)) {
            ImageFile = file;
            ApplyImage = true;
        }
    }
    event->accept();
    done(ApplyImage ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmEditImage::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C: CopySelection(); return;
        case Qt::Key_V: PasteSelection(); return;
        case Qt::Key_Z: UndoLast(); return;
        default: break;
        }
    }
    // QDialog's own handling of Escape rejects the dialog directly. close() goes through
    // closeEvent, so the question about applying the edits is asked here too.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
