// The print-preview window and the two commands that open it.
#include "UPrnPreview.h"

#include "ModalRunner.h"
#include "RoadWidgets.h"
#include "PrintAction.h"
#include "UPrintMargin.h"
#include "UPrintRange.h"
#include "XQBarcode.h"
#include "XQDImage.h"
#include "XQDataSet.h"
#include "XQDesigner.h"
#include "XQDPrintRun.h"
#include "XQPPreview.h"
#include "XQPPrint.h"
#include "Registry.h"
#include "uCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

// Shows the pages of a print-road link in a modal preview window, one preview widget per page
// slot, and sends them to a printer or a PDF file. The commands at the end open the window through
// one shared runner, which prepares and fills the pages before the window is shown; rendering
// waits for the first show event and then follows the page in view. Later changes to the range,
// the panel or the single-page switch go through a common refill that prepares, fills and shows
// the pages again. The slot number ties the link's page, its preview and its render flag together.
// Settings live in the link's State() and Env(), and a fill flag keeps page signals raised during
// a fill from re-entering the window.
const QString kPdfPrinterName = QStringLiteral("PDF");

namespace {

QToolButton *ToolButton(QWidget *parent, QLayout *lay, const char *name, const char16_t *text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf16(text));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumHeight(30);
    lay->addWidget(b);
    return b;
}

// TColor carries red in the low byte, then green, then blue, the reverse of the usual hex
// notation. For example 0xFF8000 comes out as rgb(0,128,255).
QString ColorStyle(TColor c)
{
    return QStringLiteral("background-color: rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

// A page whose 1D barcodes or metafile pictures keep the preview from clipping.
bool HasClipSensitiveObject(TXQDesigner &page)
{
    // The first hit settles it. A picture counts only when its kind is metafile, so a page with
    // bitmap pictures and no 1D barcode returns false and keeps its clipping.
    for (TXQGraphic *o : page.Objects()) {
        if (dynamic_cast<TXQBarcode *>(o))
            return true;
        if (auto *img = dynamic_cast<TXQImage *>(o))
            if (img->Picture().Kind() == pcMetafile)
                return true;
    }
    return false;
}

// Indexed by an icon's tag minus one: 1 is clipping, 2 the direct image mode, 3 the compatible
// one. The order must match the tags given in BuildPanel() and the icons chosen in ShowBalloon().
const char16_t *const kBalloonTexts[] = {
    u"라벨 영역을 벗어나는 객체(문자열,도형,그림 등) 의 경우,벗어나는 부분을 인쇄에서 제외할지 여부를 지정합니다. (잉크절약)",
    u"그림 인쇄시 출력물에 특별한 문제점이없을때 사용하며 호환성모드보다 출력시간과 화질에서 다소 유리할 수 있습니다",
    u"직접출력모드로 그림 인쇄시 출력물에 이상이 있을경우이 항목을 선택합니다.",
};

} // namespace

TfrmPrnPreview::TfrmPrnPreview(TPrintRoadLink &link, QWidget *owner) : QDialog(owner), m_link(link)
{
    setObjectName(QStringLiteral("frmPrnPreview"));
    setWindowTitle(QStringLiteral("인쇄 미리보기"));
    mnCurrPrv = link.CurrentSlot();
    // A null entry means the slot has not been prepared. Slots that are not in use stay null for
    // the life of the window, so code walking this vector has to test each pointer.
    xqPreview.assign(size_t(link.SlotCount()), nullptr);
    mbPrvUpdated.assign(size_t(link.SlotCount()), false);
    BuildControls();
    // The printer chosen in an earlier preview stays the one shown while the
    // system still has it.
    const QStringList printers = PrinterNames();
    const QString chosen = CurrentPrinterName();
    // If the remembered printer is gone, the system default is taken when it is listed, then the
    // first listed printer, and PDF when the list is empty. This fallback is not handed to
    // SetCurrentPrinterName(); here only ChoosePrinter() does that.
    const QString def = QPrinterInfo::defaultPrinterName();
    if (chosen == kPdfPrinterName || printers.contains(chosen))
        PrinterName = chosen;
    else
        PrinterName = printers.contains(def) ? def : printers.isEmpty() ? kPdfPrinterName : printers.first();
    pnPrnName->setText(PrinterName);
    AskPdfFileName = [this] { return AskPdfFileNameDialog(this); };
}

TfrmPrnPreview::~TfrmPrnPreview()
{
    if (Balloon)
        delete Balloon.data();
}

// Lays out the tool bar, the settings panel and the stacked body, then wires the tool bar. The
// body starts empty, since PrepareSlot() adds each preview when its slot is first needed.
void TfrmPrnPreview::BuildControls()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnTool"));
    auto *barLay = new QHBoxLayout(bar);
    barLay->setContentsMargins(4, 2, 4, 2);
    tbPrint = ToolButton(bar, barLay, "tbPrint", u"인 쇄");
    btnPrintRange = ToolButton(bar, barLay, "btnPrintRange", u"인쇄설정");
    tbOption = ToolButton(bar, barLay, "tbOption", u"설 정");
    pnPrnName = ToolButton(bar, barLay, "pnPrnName", u"");
    pnPrnName->setFixedWidth(380);
    tbFirstPage = ToolButton(bar, barLay, "tbFirstPage", u"처 음");
    tbPrevPage = ToolButton(bar, barLay, "tbPrevPage", u"이 전");
    tbNextPage = ToolButton(bar, barLay, "tbNextPage", u"다 음");
    tbLastPage = ToolButton(bar, barLay, "tbLastPage", u"마지막");
    tbZPlus = ToolButton(bar, barLay, "tbZPlus", u"확 대");
    tbZMinus = ToolButton(bar, barLay, "tbZMinus", u"축 소");
    tbZToFit = ToolButton(bar, barLay, "tbZToFit", u"맞 춤");
    // The checked state of this button is itself the zoom mode: ShowSlot() and resizeEvent() read
    // it to decide between fitting the page and keeping the user's zoom.
    tbZToFit->setCheckable(true);
    tbZToFit->setChecked(true);
    tbClose = ToolButton(bar, barLay, "tbClose", u"닫 기");
    barLay->addStretch(1);
    root->addWidget(bar);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    pnLeft = new QFrame(this);
    pnLeft->setObjectName(QStringLiteral("pnLeft"));
    pnLeft->setFixedWidth(250);
    pnLeft->setFrameShape(QFrame::StyledPanel);
    middle->addWidget(pnLeft);
    pnBody = new QStackedWidget(this);
    pnBody->setObjectName(QStringLiteral("pnBody"));
    middle->addWidget(pnBody, 1);
    root->addLayout(middle, 1);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setText(
        QStringLiteral("설정값을 변경한 후 '변경값 적용' 버튼을 클릭한 후에 변경 값이 실제 적용됩니다."));
    root->addWidget(lblStatus);
    BuildPanel();

    ppPrinters = new QMenu(this);
    ppPrinters->setObjectName(QStringLiteral("ppPrinters"));
    connect(tbPrint, &QToolButton::clicked, this, [this] { acPrintExecute(); });
    connect(btnPrintRange, &QToolButton::clicked, this, [this] { btnPrintRangeClick(); });
    connect(tbOption, &QToolButton::clicked, this, [this] { pnLeft->setVisible(!pnLeft->isVisible()); });
    // The menu is rebuilt on each click, so it lists the printers PrinterNames() reports at that
    // moment. Each action captures its name by value because the list is gone by the time the user
    // picks an entry.
    connect(pnPrnName, &QToolButton::clicked, this, [this] {
        ppPrinters->clear();
        const QStringList names = PrinterNames();
        for (int i = 0; i < names.size(); ++i) {
            QAction *a = ppPrinters->addAction(names[i]);
            a->setData(i);
            connect(a, &QAction::triggered, this, [this, n = names[i]] { ChoosePrinter(n); });
        }
        QAction *pdf = ppPrinters->addAction(QStringLiteral("PDF 파일로 인쇄"));
        connect(pdf, &QAction::triggered, this, [this] { ChoosePrinter(kPdfPrinterName); });
        // Just below the box, where it was clicked: the offset the window's
        // frame once added lies in the mapping already.
        ppPrinters->popup(pnPrnName->mapToGlobal(QPoint(5, pnPrnName->height())));
    });
    connect(tbFirstPage, &QToolButton::clicked, this, [this] { PageMove(pmFirst); });
    connect(tbPrevPage, &QToolButton::clicked, this, [this] { PageMove(pmPrev); });
    connect(tbNextPage, &QToolButton::clicked, this, [this] { PageMove(pmNext); });
    connect(tbLastPage, &QToolButton::clicked, this, [this] { PageMove(pmLast); });
    connect(tbZPlus, &QToolButton::clicked, this, [this] { tbZPlusClick(); });
    connect(tbZMinus, &QToolButton::clicked, this, [this] { tbZMinusClick(); });
    connect(tbZToFit, &QToolButton::clicked, this, [this] { acZoomToFitExecute(); });
    connect(tbClose, &QToolButton::clicked, this, &QDialog::reject);
}

// Most controls here only raise isModified; their values reach the settings when btnApplyClick()
// runs. The single-page box and the cut-line box act at once and leave that flag alone.
void TfrmPrnPreview::BuildPanel()
{
    auto *lay = new QVBoxLayout(pnLeft);
    lay->setContentsMargins(8, 8, 8, 8);
    cbSinglePage = new QCheckBox(QStringLiteral("첫 페이지만 미리보기"), pnLeft);
    cbSinglePage->setObjectName(QStringLiteral("cbSinglePage"));
    lay->addWidget(cbSinglePage);

    auto *gbLine = new QGroupBox(QStringLiteral("칼선"), pnLeft);
    auto *gl = new QGridLayout(gbLine);
    gl->addWidget(new QLabel(QStringLiteral("선 폭:"), gbLine), 0, 0);
    seLineWidth = new QDoubleSpinBox(gbLine);
    seLineWidth->setObjectName(QStringLiteral("seLineWidth"));
    seLineWidth->setRange(0, 10);
    seLineWidth->setSingleStep(0.1);
    seLineWidth->setDecimals(1);
    gl->addWidget(seLineWidth, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("(밀리미터)"), gbLine), 0, 2);
    gl->addWidget(new QLabel(QStringLiteral("선 색상:"), gbLine), 1, 0);
    LineColorPanel = new QPushButton(gbLine);
    LineColorPanel->setObjectName(QStringLiteral("LineColorPanel"));
    LineColorPanel->setFixedSize(60, 20);
    gl->addWidget(LineColorPanel, 1, 1);
    cbPrnLine = new QCheckBox(QStringLiteral("칼선 인쇄"), gbLine);
    cbPrnLine->setObjectName(QStringLiteral("cbPrnLine"));
    gl->addWidget(cbPrnLine, 2, 0, 1, 3);
    lay->addWidget(gbLine);

    // A QLabel has no clicked signal, so each icon sends its events through eventFilter(), which
    // recognises it by the Tag property and passes that number to ShowBalloon().
    auto icon = [this](int tag) {
        auto *l = new QLabel(QStringLiteral("?"), pnLeft);
        l->setObjectName(QStringLiteral("imgClipping%1").arg(tag));
        l->setProperty("Tag", tag);
        l->setFixedSize(16, 16);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("border: 1px solid grey; border-radius: 8px"));
        l->installEventFilter(this);
        return l;
    };
    auto *clipRow = new QHBoxLayout;
    cbClipping = new QCheckBox(QStringLiteral("클리핑(Clipping) 처리"), pnLeft);
    cbClipping->setObjectName(QStringLiteral("cbClipping"));
    cbClipping->setToolTip(QStringLiteral("라벨 영역을 벗어나는 객체(문자열,도형,그림 등) 의 경우, 벗어나는 부분을 "
                                          "인쇄에서 제외할지 여부를 지정합니다. (잉크절약)"));
    clipRow->addWidget(cbClipping);
    imgClipping = icon(1);
    clipRow->addWidget(imgClipping);
    lay->addLayout(clipRow);
    cbClipInner = new QCheckBox(QStringLiteral("안쪽영역"), pnLeft);
    cbClipInner->setObjectName(QStringLiteral("cbClipInner"));
    cbClipOuter = new QCheckBox(QStringLiteral("바깥영역"), pnLeft);
    cbClipOuter->setObjectName(QStringLiteral("cbClipOuter"));
    auto *inOut = new QHBoxLayout;
    inOut->addSpacing(16);
    inOut->addWidget(cbClipInner);
    inOut->addWidget(cbClipOuter);
    lay->addLayout(inOut);
    auto *note = new QLabel(
        QStringLiteral("인쇄속도가 비정상적으로 오래 걸린다면 클리핑처리를 해제하신 후 인쇄하여 보세요"), pnLeft);
    note->setWordWrap(true);
    lay->addWidget(note);

    auto *gbImage = new QGroupBox(QStringLiteral("그림(Image) 인쇄"), pnLeft);
    auto *il = new QGridLayout(gbImage);
    rbImageMode1 = new QRadioButton(QStringLiteral("직접출력모드"), gbImage);
    rbImageMode1->setObjectName(QStringLiteral("rbImageMode1"));
    rbImageMode1->setToolTip(QStringLiteral("그림 인쇄시 출력물에 특별한 문제점이 없을때 사용하며 호환성모드보다 "
                                            "출력시간과 화질에서 다소 유리할 수 있습니다."));
    rbImageMode2 = new QRadioButton(QStringLiteral("호환성모드"), gbImage);
    rbImageMode2->setObjectName(QStringLiteral("rbImageMode2"));
    rbImageMode2->setToolTip(
        QStringLiteral("직접출력모드로 그림 인쇄시 출력물에 이상이 있을경우 이 항목을 선택합니다."));
    rbImageMode2->setChecked(true);
    il->addWidget(rbImageMode1, 0, 0);
    imgImage1 = icon(2);
    il->addWidget(imgImage1, 0, 1);
    il->addWidget(rbImageMode2, 1, 0);
    imgImage2 = icon(3);
    il->addWidget(imgImage2, 1, 1);
    lay->addWidget(gbImage);
    lay->addStretch(1);
    auto button = [&](const char *name, const char16_t *text) {
        auto *b = new QPushButton(QString::fromUtf16(text), pnLeft);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(200, 35);
        lay->addWidget(b, 0, Qt::AlignHCenter);
        return b;
    };
    btnSetMargin = button("btnSetMargin", u"프린터 여백조정");
    btnPrintSet = button("btnPrintSet", u"프린터설정");
    btnDefault = button("btnDefault", u"기본값");
    btnApply = button("btnApply", u"변경값 적용");

    // Connected to clicked and not to toggled, so the setChecked() calls in FillPanel() and
    // btnPrintRangeClick() do not run the handler and start another refill.
    connect(cbSinglePage, &QCheckBox::clicked, this, [this] { cbSinglePageClick(); });
    // Toggled also fires when code changes the box, which keeps the two area boxes enabled in step
    // with it. The price is that FillPanel() raises isModified here as well and has to put the
    // flag back.
    connect(cbClipping, &QCheckBox::toggled, this, [this](bool on) {
        isModified = true;
        cbClipInner->setEnabled(on);
        cbClipOuter->setEnabled(on);
    });
    for (QAbstractButton *b :
         std::initializer_list<QAbstractButton *>{cbClipInner, cbClipOuter, rbImageMode1, rbImageMode2})
        connect(b, &QAbstractButton::clicked, this, [this] { isModified = true; });
    connect(seLineWidth, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { isModified = true; });
    connect(LineColorPanel, &QPushButton::clicked, this, [this] {
        QColorDialog dlg(QColor(PanelColor & 0xFF, (PanelColor >> 8) & 0xFF, (PanelColor >> 16) & 0xFF), this);
        dlg.setOption(QColorDialog::DontUseNativeDialog);
        if (ModalRunner::Current().RunDialog(dlg) != QDialog::Accepted)
            return;
        const QColor c = dlg.selectedColor();
        PanelColor = static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
        LineColorPanel->setStyleSheet(ColorStyle(PanelColor));
        isModified = true;
    });
    // The switch goes straight to the previews that exist and into the link's state. Previews
    // created later, and refilled ones, get the state's value through ApplyClipping() in
    // PrepareSlot().
    connect(cbPrnLine, &QCheckBox::clicked, this, [this](bool on) {
        for (TXQPPreview *p : xqPreview)
            if (p)
                p->BackgroundPrint = on;
        m_link.State().isPrintLabelLayout = on;
    });
    connect(btnSetMargin, &QPushButton::clicked, this, [this] { btnSetMarginClick(); });
    connect(btnPrintSet, &QPushButton::clicked, this, [this] {
        // PDF is a name this window uses for its own file output and not an installed printer, so
        // there is no printer to open a page setup for.
        if (PrinterName == kPdfPrinterName)
            return;
        QPrinter printer;
        printer.setPrinterName(PrinterName);
        QPageSetupDialog dlg(&printer, this);
        if (ModalRunner::Current().RunDialog(dlg) == QDialog::Accepted)
            pnPrnName->setText(printer.printerName());
    });
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
}

// Shows the help text for one icon, ignoring tags outside 1 to 3. Only one balloon exists at a
// time: a Qt popup merely hides when the user clicks elsewhere, so the previous one is deleted
// before the next is made.
void TfrmPrnPreview::ShowBalloon(int tag)
{
    if (tag < 1 || tag > 3)
        return;
    QLabel *iconLabel = tag == 1 ? imgClipping : tag == 2 ? imgImage1 : imgImage2;
    if (Balloon)
        delete Balloon.data();
    auto *b = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    b->setObjectName(QStringLiteral("Balloon"));
    b->setStyleSheet(QStringLiteral("QFrame#Balloon { background: #FFFFE1; border: 1px solid #767676 }"));
    auto *lay = new QVBoxLayout(b);
    auto *text = new QLabel(QString::fromUtf16(kBalloonTexts[tag - 1]), b);
    text->setWordWrap(true);
    lay->addWidget(text);
    b->setFixedWidth(295);
    // A wrapped text's height follows its width: sized from its hint alone
    // the frame took a guessed width and cut the first and last rows.
    b->setFixedHeight(lay->totalHeightForWidth(295));
    b->move(iconLabel->mapToGlobal(QPoint(10, 10)));
    b->show();
    Balloon = b;
}

// Loads the panel from the link's settings and state. It runs after every successful refill, so
// panel edits that were not applied first are replaced by the stored values.
void TfrmPrnPreview::FillPanel()
{
    const TPrintEnvSettings &env = m_link.Env();
    const TPrintRoadState &st = m_link.State();
    // With a repeat field in the member table the first-page-only option does not apply: the box
    // is shown unticked and disabled, whatever the state holds.
    const bool hasField = HasRepeatField(m_link.MemberTable());
    cbSinglePage->setChecked(!hasField && st.isSinglePagePreview);
    cbSinglePage->setEnabled(!hasField);
    cbPrnLine->setChecked(st.isPrintLabelLayout);
    // Setting the boxes and the line width below emits the same signals as a user's edit and would
    // raise isModified. The flag is saved here and restored at the end, so loading the panel does
    // not count as a change.
    const bool keep = isModified;
    cbClipping->setChecked(env.ClippingEnabled);
    cbClipInner->setChecked(env.ClippingInner);
    cbClipOuter->setChecked(env.ClippingOuter);
    cbClipInner->setEnabled(env.ClippingEnabled);
    cbClipOuter->setEnabled(env.ClippingEnabled);
    (env.ImagePrintMode == 0 ? rbImageMode1 : rbImageMode2)->setChecked(true);
    seLineWidth->setValue(static_cast<double>(env.XQLabelOutlineWidth));
    PanelColor = env.XQLabelOutlineColor;
    LineColorPanel->setStyleSheet(ColorStyle(PanelColor));
    isModified = keep;
}

// Collects the panel as ApplyPanel() takes it. Image mode 0 is the direct output and 1 the
// compatible one, matching the test in FillPanel(). The colour comes from PanelColor because the
// button carries it only as a style sheet.
TPanelValues TfrmPrnPreview::PanelValues() const
{
    TPanelValues v;
    v.clipping = cbClipping->isChecked();
    v.clipInner = cbClipInner->isChecked();
    v.clipOuter = cbClipOuter->isChecked();
    v.imageMode = rbImageMode1->isChecked() ? 0 : 1;
    v.lineWidth = seLineWidth->value();
    v.lineColor = PanelColor;
    return v;
}

// Gives null when the current slot is out of range or was not prepared, so callers test the result
// before using it.
TXQPPreview *TfrmPrnPreview::CurrentPreview() const
{
    return mnCurrPrv >= 0 && mnCurrPrv < static_cast<int>(xqPreview.size()) ? xqPreview[size_t(mnCurrPrv)] : nullptr;
}

// True when the slot has both a preview and a page and was not skipped by the last fill. The
// hiddenPage mark is a dynamic property on the preview; before it is first set it reads as false,
// so a prepared slot counts as shown until it is marked.
bool TfrmPrnPreview::Shown(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(xqPreview.size()) && xqPreview[size_t(slot)] && m_link.Page(slot) &&
           !xqPreview[size_t(slot)]->property("hiddenPage").toBool();
}

int TfrmPrnPreview::LastSlotInUse() const
{
    // Takes the last entry as the highest slot, so it depends on SlotsInUse() listing slots in
    // ascending order, as NavigationUpdate() and PageMove() do too. With no slot in use the answer
    // is 0.
    const std::vector<int> usedSlots = SlotsInUse(m_link);
    return usedSlots.empty() ? 0 : usedSlots.back();
}

// Creates the slot's preview on first use and sets how its page will print, without filling it.
// There are three ways in: opening the preview (both flags false), a print command, and a refill
// of an open window (rebuild). The slot must have a page, and FillSlot() relies on the preview
// made here.
void TfrmPrnPreview::PrepareSlot(int slot, bool printCommand, bool rebuild, bool perLabel)
{
    TXQDesigner &page = *m_link.Page(slot);
    TPrintRoadState &st = m_link.State();
    const TPrintEnvSettings &env = m_link.Env();
    const int pages = static_cast<int>(SlotsInUse(m_link).size());
    // A reference to the vector's entry, so the widget created below is stored in xqPreview by the
    // assignment itself.
    TXQPPreview *&preview = xqPreview[size_t(slot)];
    const bool isNew = !preview;
    if (isNew) {
        preview = new TXQPPreview(pnBody);
        preview->setObjectName(QStringLiteral("xqPreview%1").arg(slot));
        pnBody->addWidget(preview);
        preview->Header()->SetVisible(false);
        preview->Footer()->SetVisible(false);
        preview->Margins()->SetVisible(false);
        preview->SetMaxZoom(400);
        preview->SetMinZoom(20);
        if (IsPreviewCommand)
            preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Connected only when the preview is created. Doing it on each refill would add a further
        // connection every time, and one page change would then update the window repeatedly.
        connect(preview, &TXQPPreview::OnNewPage, this, [this] { OnPreviewPageChange(); });
        connect(preview, &TXQPPreview::OnPageChange, this, [this](int) { OnPreviewPageChange(); });
        // Paper size and orientation are applied only at creation, so a refill keeps the paper the
        // preview was created with.
        ApplyPaper(*preview, page.SheetInfo(), page.PrinterOrientation() == 1);
        mstrStatus = SheetStatus(page);
    }
    // Marks the drawn preview as out of date. Without this, ShowSlot() after a refill would find
    // the slot already rendered and leave the old picture on screen.
    mbPrvUpdated[size_t(slot)] = false;
    // The two cases exclude each other. A single bound page that is not mixed and has no per-label
    // designs is data only; two pages, per-label designs or a mixed page make the other case true.
    // A single plain page without data is neither, and its print state is left as it was.
    const bool perLabelOrMore = pages > 1 || perLabel || IsMixed(page);
    const bool dataOnly = page.UsedDB() && pages == 1 && !perLabel && !IsMixed(page);
    // Only opening the preview chooses the repeat unit. A print command and a refill keep the unit
    // already on the page, which would otherwise overwrite the user's choice from the range
    // dialog; a refill just sets DGMPrn again.
    if (!printCommand && !rebuild) {
        if (dataOnly) {
            // A bound page is one design; its members print only while its
            // data is open, else the design goes on every label.
            const TXQDataSet *table = m_link.MemberTable();
            page.PrintSettings().PrintRepeatGubun = table && table->IsOpen() ? puRecords : puLabels;
            page.PrintState.DGMPrn = false;
        } else if (perLabelOrMore) {
            page.PrintState.DGMPrn = true;
            page.PrintSettings().PrintRepeatGubun = puSheets;
        }
    } else if (rebuild) {
        if (dataOnly)
            page.PrintState.DGMPrn = false;
        else if (perLabelOrMore)
            page.PrintState.DGMPrn = true;
    }
    ApplyClipping(*preview, env, st.isPrintLabelLayout);
    preview->SetGraphicPrintMode(env.ImagePrintMode);
    // A count of 0 in the state means none was given, so the page keeps its own label count.
    if (!printCommand && !rebuild && st.nPrnLabels != 0)
        page.PrintSettings().PrintLabelCount = st.nPrnLabels;
    // Objects the printer's clipping spoils are previewed unclipped when more
    // than one label prints; this system is never one of the early ones.
    const bool systemMatches = printCommand || rebuild;
    // Stands after ApplyClipping() so that nothing there can undo the false. With a 1D barcode on
    // the page and puLabels as the unit, a count of 1 keeps clipping and a count of 2 turns it
    // off; another unit turns it off at any count. Opening the preview leaves clipping as it is.
    // Env() is not changed, so the panel goes on showing the user's setting.
    if (env.ClippingEnabled && systemMatches && (page.PrintSettings().PrintRepeatGubun != puLabels || page.PrintSettings().PrintLabelCount > 1) &&
        HasClipSensitiveObject(page))
        preview->ClippingEnabled = false;
    if (!rebuild)
        preview->SetTitle(QStringLiteral("Lumitra Design File [") + QFileInfo(m_link.DesignFileName()).fileName() +
                          QLatin1Char(']'));
}

// Fills one prepared slot and returns false with the reason in message when FillPage() fails.
// Clearing hiddenPage first lets a page that an earlier fill skipped be shown again.
bool TfrmPrnPreview::FillSlot(int slot, QString &message)
{
    TXQDesigner &page = *m_link.Page(slot);
    TXQPPreview &preview = *xqPreview[size_t(slot)];
    preview.setProperty("hiddenPage", false);
    ++Fills;
    // FillPage() makes the preview announce new pages while it runs. The flag makes
    // OnPreviewPageChange() ignore them and stops ApplyAllPrnEnvSet() from starting a second fill
    // inside this one.
    m_filling = true;
    // The last argument is false for the screen and true in acPrintExecute(), where the pages are
    // filled again for the printer.
    const TXQPrintOutcome out = FillPage(m_link, page, preview, m_link.State().isSinglePagePreview, false);
    m_filling = false;
    if (!out.Ok()) {
        message = out.Message;
        return false;
    }
    return true;
}

// Prepares and fills the slots in use before the window is shown. It stops at the first fill that
// fails and returns false with its message, leaving later slots without a preview; the caller then
// does not show the window.
bool TfrmPrnPreview::PreparePages(bool printCommand, QString &message)
{
    TPrintRoadState &st = m_link.State();
    m_mode = st.mnPrnMode;
    IsPreviewCommand = !printCommand;
    const TXQDesigner *cur = m_link.Page(m_link.CurrentSlot());
    // Judged once on the link's current page and applied to all slots in this run.
    const bool perLabel = cur && HasPerLabelDesigns(*cur, !printCommand);
    int skipped = 0;
    const std::vector<int> usedSlots = SlotsInUse(m_link);
    for (int slot : usedSlots) {
        PrepareSlot(slot, printCommand, false, perLabel);
        TXQDesigner &page = *m_link.Page(slot);
        // A print command measures the skip rule from the page the user printed from, which
        // RunPreviewWindow() stored, because the current slot may have moved to the first page by
        // then. A plain preview uses the current slot.
        const int start = printCommand ? mnOnlyjPrnPage : m_link.CurrentSlot();
        if (SkipPage(page, m_mode, slot, start, st.mnAryRepeatCnt)) {
            // A skipped page keeps its preview and is only marked, so slot numbers stay valid as
            // indexes and a later refill can bring the page back.
            xqPreview[size_t(slot)]->setProperty("hiddenPage", true);
            ++skipped;
            continue;
        }
        if (!FillSlot(slot, message))
            return false;
        if (IsPreviewCommand)
            xqPreview[size_t(slot)]->FitHeight();
    }
    // If mode 3 skipped every page the window would have nothing to show, so slot 0 is filled
    // regardless, which also clears its hidden mark. The test of xqPreview[0] matters because slot
    // 0 need not be in use and would then have no preview.
    if (skipped == static_cast<int>(usedSlots.size()) && m_mode == 3 && !usedSlots.empty() && xqPreview[0]) {
        if (!FillSlot(0, message))
            return false;
    }
    FillPanel();
    // A hidden current page gives way to the first shown one: with slots 0, 1 and 2 in use, 0
    // current and 0 skipped, slot 1 becomes current. If none is shown, the slot stays as it was.
    if (!Shown(mnCurrPrv))
        for (int slot : usedSlots)
            if (Shown(slot)) {
                mnCurrPrv = slot;
                break;
            }
    ShowSlot(mnCurrPrv);
    return true;
}

// Brings a slot to the front, sets its zoom and renders it if needed. A slot that is out of range
// or unprepared is ignored. Each preview has its own zoom, so outside fit mode mnZoom is set on it
// again to carry the user's zoom from page to page.
void TfrmPrnPreview::ShowSlot(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(xqPreview.size()) || !xqPreview[size_t(slot)])
        return;
    mnCurrPrv = slot;
    TXQPPreview *p = xqPreview[size_t(slot)];
    pnBody->setCurrentWidget(p);
    mstrStatus = SheetStatus(*m_link.Page(slot));
    if (tbZToFit->isChecked())
        p->FitHeight();
    else
        p->SetZoom(mnZoom);
    RenderIfNeeded(slot);
}

// Pages are drawn only when they come into view, and once per fill. Before the window is shown
// nothing is drawn or marked as done, so the ShowSlot() call in showEvent() still finds the work
// to do. The slot must already have a preview; ShowSlot() checks that.
void TfrmPrnPreview::RenderIfNeeded(int slot)
{
    if (mbPrvUpdated[size_t(slot)] || !m_shown)
        return;
    xqPreview[size_t(slot)]->UpdatePreview();
    mbPrvUpdated[size_t(slot)] = true;
}

// The common refill after a change of range, panel or single-page switch, and after a failed
// print. Each slot is prepared in rebuild mode, which marks it for redrawing, then skipped or
// filled. A failed fill is reported and ends the run, leaving the slots after it with their old
// content.
void TfrmPrnPreview::ApplyAllPrnEnvSet()
{
    if (m_filling)
        return;
    TPrintRoadState &st = m_link.State();
    const TXQDesigner *cur = m_link.Page(m_link.CurrentSlot());
    const bool perLabel = cur && HasPerLabelDesigns(*cur, false);
    int skipped = 0;
    const std::vector<int> usedSlots = SlotsInUse(m_link);
    for (int slot : usedSlots) {
        PrepareSlot(slot, false, true, perLabel);
        if (SkipPage(*m_link.Page(slot), st.mnPrnMode, slot, mnOnlyjPrnPage, st.mnAryRepeatCnt)) {
            xqPreview[size_t(slot)]->setProperty("hiddenPage", true);
            ++skipped;
            continue;
        }
        QString message;
        if (!FillSlot(slot, message)) {
            MsgError(this, message);
            return;
        }
    }
    if (skipped == static_cast<int>(usedSlots.size()) && st.mnPrnMode == 3 && !usedSlots.empty() && xqPreview[0]) {
        QString message;
        if (!FillSlot(0, message))
            MsgError(this, message);
    }
    FillPanel();
    if (!Shown(mnCurrPrv))
        for (int slot : usedSlots)
            if (Shown(slot)) {
                mnCurrPrv = slot;
                break;
            }
    ShowSlot(mnCurrPrv);
    NavigationUpdate();
}

// Appends the totals to the text already in the status label, so it must follow a fresh setText(),
// as in UpdateStatus(); called alone it would add the totals again. It works only when repeating
// by a field. A repeat total of 30 with a multiple of 3 gives 90 labels, and a sheet of 4 rows by
// 5 columns gives 20 per sheet.
void TfrmPrnPreview::GetTotalPageNum()
{
    const TPrintRoadState &st = m_link.State();
    if (!st.mbRepeatByField)
        return;
    int n = st.nRepeatTot;
    if (nSeMultiple >= 2)
        n *= nSeMultiple;
    const TXQDesigner *cur = m_link.Page(mnCurrPrv);
    const int perSheet = cur ? cur->SheetInfo().LabelRows * cur->SheetInfo().LabelCols : 0;
    lblStatus->setText(lblStatus->text() + TotalLine(n, perSheet, mstrStatus));
}

void TfrmPrnPreview::UpdateStatus()
{
    const std::vector<int> usedSlots = SlotsInUse(m_link);
    if (usedSlots.size() > 1) {
        // With several design pages the status counts slots and not sheets. Slots start at 0,
        // hence the +1: with slots 0 and 2 in use and 2 current it passes page 3 of 3, so an
        // unused slot in between is counted too.
        lblStatus->setText(PageStatus(mnCurrPrv + 1, LastSlotInUse() + 1, mstrStatus));
    } else if (TXQPPreview *p = CurrentPreview()) {
        lblStatus->setText(PageStatus(p->CurrentPage(), p->NumPages(), mstrStatus));
    }
    if (!mbTotalNo)
        GetTotalPageNum();
}

void TfrmPrnPreview::OnPreviewPageChange()
{
    // Fills announce their pages while they run; the window answers only
    // once it is shown and never from inside a fill.
    if (m_filling || !m_shown || !mbActivate)
        return;
    NavigationUpdate();
}

// Sets the four page buttons, then the status line. With several slots in use the buttons move
// between design pages, and the previous and next ones need a shown page on that side; otherwise
// they move between the sheets of the one preview, so on sheet 5 of 5 only first and previous stay
// on.
void TfrmPrnPreview::NavigationUpdate()
{
    TXQPPreview *p = CurrentPreview();
    if (!p)
        return;
    const std::vector<int> usedSlots = SlotsInUse(m_link);
    const bool single = cbSinglePage->isChecked();
    if (usedSlots.size() > 1) {
        const int last = LastSlotInUse();
        bool before = false, after = false;
        for (int s : usedSlots) {
            before = before || (s < mnCurrPrv && Shown(s));
            after = after || (s > mnCurrPrv && s <= last && Shown(s));
        }
        tbPrevPage->setEnabled(before);
        tbNextPage->setEnabled(after);
        tbFirstPage->setEnabled(mnCurrPrv > usedSlots.front());
        tbLastPage->setEnabled(mnCurrPrv < last);
    } else {
        const int n = p->NumPages(), c = p->CurrentPage();
        tbFirstPage->setEnabled(n > 1 && c > 1);
        tbPrevPage->setEnabled(n > 1 && c > 1);
        tbNextPage->setEnabled(n > 1 && c < n);
        tbLastPage->setEnabled(n > 1 && c < n);
        if (single)
            for (QToolButton *b : {tbFirstPage, tbPrevPage, tbNextPage, tbLastPage})
                b->setEnabled(false);
    }
    UpdateStatus();
    // The first time the full view is wanted, the pages are filled again without the first-page
    // limit. ApplyAllPrnEnvSet() ends by calling this method, so bChk has to be set before the
    // call or the two would call each other without end. Ticking the single-page box clears bChk,
    // so unticking it fills again.
    if (!single && !bChk && m_shown && !m_filling) {
        bChk = true;
        m_link.State().isSinglePagePreview = false;
        ApplyAllPrnEnvSet();
    }
}

void TfrmPrnPreview::MoveTo(int slot)
{
    if (slot == mnCurrPrv || !Shown(slot))
        return;
    ShowSlot(slot);
    NavigationUpdate();
}

void TfrmPrnPreview::PageMove(TPageMove move)
{
    const std::vector<int> usedSlots = SlotsInUse(m_link);
    if (usedSlots.size() <= 1) {
        if (TXQPPreview *p = CurrentPreview()) {
            switch (move) {
            case pmFirst:
                p->FirstPage();
                break;
            case pmPrev:
                p->PreviousPage();
                break;
            case pmNext:
                p->NextPage();
                break;
            case pmLast:
                p->LastPage();
                break;
            }
        }
        NavigationUpdate();
        return;
    }
    // Between pages: the nearest shown page in the direction, or the first or last shown one.
    int target = -1;
    // Slots come in ascending order. Previous and last keep overwriting the target and end on
    // their final match, while first and next keep the first one. With 0, 2 and 3 shown and 3
    // current, previous takes 0, then 2, and stops at 2. If nothing matches, the target stays -1
    // and the page does not change.
    for (int s : usedSlots) {
        if (!Shown(s))
            continue;
        if ((move == pmFirst && target < 0) || move == pmLast || (move == pmPrev && s < mnCurrPrv) ||
            (move == pmNext && s > mnCurrPrv && target < 0))
            target = s;
    }
    if (target >= 0)
        MoveTo(target);
}

void TfrmPrnPreview::tbZPlusClick()
{
    if (TXQPPreview *p = CurrentPreview()) {
        p->ZoomIn();
        // Leaving fit mode is what makes the zoom last: with the button still checked, the next
        // resize or page change would fit the page again. mnZoom takes the value the preview ended
        // on.
        tbZToFit->setChecked(false);
        mnZoom = p->Zoom();
    }
}

void TfrmPrnPreview::tbZMinusClick()
{
    if (TXQPPreview *p = CurrentPreview()) {
        p->ZoomOut();
        tbZToFit->setChecked(false);
        mnZoom = p->Zoom();
    }
}

void TfrmPrnPreview::acZoomToFitExecute()
{
    // Clicking a checkable button toggles it, so a click while already fitted would switch the
    // mode off. Setting it here keeps fit mode on after every click.
    tbZToFit->setChecked(true);
    if (TXQPPreview *p = CurrentPreview()) {
        p->FitHeight();
        mnZoom = p->Zoom();
    }
}

// Takes a printer for this window and hands its name to SetCurrentPrinterName(), from where the
// next preview's constructor picks it up. A name not in the system's list gives index -1, and the
// previews then keep the printer index they had.
void TfrmPrnPreview::ChoosePrinter(const QString &name)
{
    PrinterName = name;
    pnPrnName->setText(name);
    SetCurrentPrinterName(name);
    const int index = PrinterNames().indexOf(name);
    if (index >= 0)
        for (TXQPPreview *p : xqPreview)
            if (p)
                p->SetPrinterIndex(index);
}

// Prints the shown pages and closes the window with accept(), returning true only when the run and
// the closing of the job both succeeded. On failure the window comes back if it was visible, and
// the user gets the message.
bool TfrmPrnPreview::acPrintExecute()
{
    // Declared before the target so that it is destroyed after it: MakePrintTarget() receives this
    // pointer by reference, and locals are destroyed in reverse order.
    std::unique_ptr<QPrinter> printer;
    const std::unique_ptr<TXQPPrintTarget> target = MakePrintTarget(PrinterName, AskPdfFileName, printer);
    if (!target)
        return false;
    const bool wasVisible = isVisible();
    hide();
    TXQPJobSpan span(*target);
    TPrintActionPages pages;
    pages.previews = xqPreview;
    // One flag per slot, parallel to the previews. A slot without a preview is not shown either,
    // so it is flagged as hidden and its null entry is covered.
    for (size_t i = 0; i < xqPreview.size(); ++i)
        pages.hidden.push_back(!Shown(static_cast<int>(i)));
    QString message;
    const TPageFill fill = [this](TXQDesigner &page, TXQPPreview &preview, QString &msg) {
        m_filling = true;
        // The pages are filled anew for paper: the single-page limit is passed as false whatever
        // the preview is set to, and the last argument asks for the printing form.
        const TXQPrintOutcome out = FillPage(m_link, page, preview, false, true);
        m_filling = false;
        if (!out.Ok())
            msg = out.Message;
        return out.Ok();
    };
    bool ok = RunPrintAction(m_link, pages, mnOnlyjPrnPage, span, fill, message);
    // Close() stands first so that it runs even when printing failed. Written the other way round,
    // a false ok would skip it through the short circuit and leave the job open.
    ok = span.Close() && ok;
    if (!ok) {
        if (message.isEmpty())
            message = QStringLiteral("인쇄를 마치지 못했습니다.");
        if (wasVisible)
            show();
        MsgError(this, message);
        // The previews show the pages without the printer offsets again.
        ApplyAllPrnEnvSet();
        return false;
    }
    accept();
    return true;
}

// Cancelling the dialog changes nothing here. The multiple and the total flag must be taken over
// before the refill, because the refill ends in UpdateStatus(), which reads both for the totals.
void TfrmPrnPreview::btnPrintRangeClick()
{
    TPreviewRangeResult result;
    if (!RunPrintRangeDialog(m_link, this, true, &result))
        return;
    cbSinglePage->setChecked(m_link.State().isSinglePagePreview);
    nSeMultiple = result.nSeMultiple;
    mbTotalNo = result.mbTotalNo;
    ApplyAllPrnEnvSet();
}

// Ticking the box goes to the first page and locks the page buttons without a refill, since that
// page is already there. Unticking it goes through NavigationUpdate(), which finds bChk cleared
// and fills the remaining pages.
void TfrmPrnPreview::cbSinglePageClick()
{
    TPrintRoadState &st = m_link.State();
    st.isSinglePagePreview = cbSinglePage->isChecked();
    if (cbSinglePage->isChecked()) {
        bChk = false;
        if (TXQPPreview *p = CurrentPreview())
            p->FirstPage();
        for (QToolButton *b : {tbFirstPage, tbPrevPage, tbNextPage, tbLastPage})
            b->setEnabled(false);
    } else {
        NavigationUpdate();
    }
    const bool hasField = HasRepeatField(m_link.MemberTable());
    if (hasField)
        cbSinglePage->setChecked(false);
    cbSinglePage->setEnabled(!hasField);
}

// The panel is stored only when something was changed, but the refill always runs. Storing comes
// first because PrepareSlot() takes its settings from the link and FillPanel() would replace
// values not yet stored.
void TfrmPrnPreview::btnApplyClick()
{
    if (isModified) {
        TRegistry reg;
        ApplyPanel(reg, m_link, PanelValues());
    }
    ApplyAllPrnEnvSet();
}

// Puts the panel back to what Env() and State() hold, dropping edits that were not applied. The
// pages are not filled again.
void TfrmPrnPreview::btnDefaultClick()
{
    const TPrintRoadState &st = m_link.State();
    FillPanel();
    cbSinglePage->setChecked(st.isSinglePagePreview);
    if (cbPrnLine->isChecked() != st.isPrintLabelLayout)
        cbPrnLine->click();
}

void TfrmPrnPreview::btnSetMarginClick()
{
    ShowSetMarginDialog(m_link, this, PrinterName);
}

void TfrmPrnPreview::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Everything below belongs to the first showing only; a window shown again after a failed
    // print returns above. The flag has to be set before ShowSlot(), because RenderIfNeeded()
    // draws nothing while it is false.
    m_shown = true;
    FitFrameToWorkArea();
    // A window manager frames the window after it is mapped and may report
    // the frame's size only then, without moving it.
    QTimer::singleShot(200, this, [this] { FitFrameToWorkArea(); });
    cbPrnLine->setChecked(m_link.State().isPrintLabelLayout);
    cbClipInner->setEnabled(cbClipping->isChecked());
    cbClipOuter->setEnabled(cbClipping->isChecked());
    ShowSlot(mnCurrPrv);
    if (TXQPPreview *p = CurrentPreview()) {
        p->SetGraphicPrintMode(m_link.Env().ImagePrintMode);
        p->setFocus();
        mnZoom = p->Zoom();
    }
    // Set only after the first page is drawn, so page signals raised by that drawing are ignored.
    // The navigation is then updated once, directly.
    mbActivate = true;
    NavigationUpdate();
}

// Sizes the client area so that the window and its frame together fill the screen's free area.
// With 1920 by 1040 free from (0,0) and a frame of 30 above and 1 on the other sides, the client
// lands at (1,30) with 1918 by 1009.
void TfrmPrnPreview::FitFrameToWorkArea()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect frame = frameGeometry(), client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    // setGeometry() can raise moveEvent(), which calls this again. Stopping when the frame is
    // unchanged ends that loop and leaves the window where the user later moves or sizes it.
    if (m_fittedFrame == margins)
        return;
    m_fittedFrame = margins;
    setGeometry(s->availableGeometry().marginsRemoved(margins));
}

void TfrmPrnPreview::moveEvent(QMoveEvent *e)
{
    QDialog::moveEvent(e);
    // Framing moves the client area: the frame's size is known from then.
    if (m_fittedFrame)
        FitFrameToWorkArea();
}

void TfrmPrnPreview::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // In fit mode the previews behind the current one are fitted too, not just the visible one.
    for (TXQPPreview *p : xqPreview)
        if (p && tbZToFit->isChecked())
            p->FitHeight();
}

void TfrmPrnPreview::keyPressEvent(QKeyEvent *e)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+P falls through to the dialog's own
    // handling.
    if (e->key() == Qt::Key_P && e->modifiers() == Qt::ControlModifier) {
        acPrintExecute();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmPrnPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Acts only on labels that carry a Tag, which are the help icons from BuildPanel(). Returning
    // true consumes the press; other events go on to QDialog.
    if (event->type() == QEvent::MouseButtonPress)
        if (auto *l = qobject_cast<QLabel *>(watched))
            if (l->property("Tag").isValid()) {
                ShowBalloon(l->property("Tag").toInt());
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the commands

namespace {

// Runs the window for both commands. With printCommand set, startSlot is the page the user printed
// from; otherwise the window gets 0.
void RunPreviewWindow(TPrintRoadLink &link, QWidget *owner, bool printCommand, int startSlot)
{
    TPrintRoadState &st = link.State();
    st.mbNowPrinting = true;
    // Resets the printing flag on both ways out, including the early return after a failed
    // preparation. It is created before the window and so destroyed after it, which keeps the flag
    // up until the window is gone.
    struct Clear {
        TPrintRoadLink &link;
        ~Clear()
        {
            link.State().mbNowPrinting = false;
            if (TXQDataSet *t = link.MemberTable())
                t->EnableControls();
        }
    } clear{link};
    // The member table keeps announcing its moves: the pages' field-bound
    // objects print each record from them. The main window's grid and its
    // read-out stand still through mbNowPrinting.
    // A barcode that cannot be drawn prints nothing: the user hears of it
    // once, before anything is printed.
    QStringList undrawable;
    for (int slot : SlotsInUse(link)) {
        TXQDesigner *page = link.Page(slot);
        undrawable += UndrawableBarcodes(page->Objects(), page->DataSource());
    }
    if (!undrawable.isEmpty())
        MsgWarning(owner, QStringLiteral("다음 바코드는 내용을 그릴 수 없어 인쇄되지 않습니다.\n") +
                              undrawable.join(QLatin1Char('\n')));
    TfrmPrnPreview window(link, owner);
    // Must be set before PreparePages(), which passes it to the skip rule of a print command.
    // Later refills read it as well.
    window.mnOnlyjPrnPage = printCommand ? startSlot : 0;
    QString message;
    if (!window.PreparePages(printCommand, message)) {
        MsgError(owner, message);
        return;
    }
    ModalRunner::Current().RunDialog(window);
}

// A run over several pages starts from the first; afterwards the user is on
// the page they printed from, as they left it. A save stores the merge-data
// binding into the current page, so a page left changed by a print would
// change what the next save writes.
void BackToSlot(TPrintRoadLink &link, int slot)
{
    // Switches only if the current slot has changed and the page to go back to still exists.
    if (link.CurrentSlot() != slot && link.Page(slot))
        link.MakeSlotCurrent(slot);
}

} // namespace

void FilePrnRangeExecute(TPrintRoadLink &link, QWidget *owner)
{
    // Remembered before the move to the first slot in use: it is the page the skip rule works from
    // and the one BackToSlot() returns to.
    const int start = link.CurrentSlot();
    if (!RunPrintRangeDialog(link, owner, false))
        return;
    if (SlotsInUse(link).size() > 1)
        link.MakeSlotCurrent(SlotsInUse(link).front());
    SetRepeatCheck(link);
    RunPreviewWindow(link, owner, true, start);
    BackToSlot(link, start);
}

void FilePrnPreviewCmdExecute(TPrintRoadLink &link, QWidget *owner)
{
    TPrintRoadState &st = link.State();
    st.bRepeatCheck = HasRepeatField(link.MemberTable());
    SetRepeatCheck(link);
    const int start = link.CurrentSlot();
    TXQDesigner *cur = link.Page(start);
    if (!cur)
        return;
    const int pages = static_cast<int>(SlotsInUse(link).size());
    const TXQDesigner *shown = link.Page(link.CurrentSlot());
    // One bound page that is not mixed prints its records and stays where it is. In the other
    // cases the design-page mode is switched on for the page the user is on, and the run starts
    // from the first slot in use: with slots 0 and 1 and the user on 1, slot 0 becomes current and
    // 1 is restored after the window closes.
    if (!(shown && shown->UsedDB() && pages == 1 && !IsMixed(*cur))) {
        cur->PrintState.DGMPrn = true;
        if (!SlotsInUse(link).empty())
            link.MakeSlotCurrent(SlotsInUse(link).front());
    } else {
        cur->PrintState.DGMPrn = false;
    }
    RunPreviewWindow(link, owner, false, 0);
    BackToSlot(link, start);
}
