#include "XQDesigner.h"

#include "BytesCompare.h"
#include "DesignFileHead.h"
#include "DgnObjectList.h"
#include "Numbers.h"
#include "SetIfChanged.h"
#include "XQBarcode.h"
#include "XQDObjectFactory.h"
#include "XQDCustomLabel.h"
#include "XQDImage.h"
#include "XQDLine.h"
#include "XQDPrintRun.h"
#include "XQDRoutines.h"
#include "XQDRuler.h"
#include "XQDTable.h"
#include "XQEditService.h"
#include "XQLanguageResource.h"
#include "uCommon.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <set>

namespace {

// The inputs by which the user changes a design.
bool ChangesByInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

// How long the user pauses before the page checks what its objects keep,
// and how long one turn of that check may take.
constexpr std::chrono::milliseconds kVerifyPause(300);
constexpr std::chrono::milliseconds kVerifyTurn(4);

// Every change a user makes starts from an input: a key, a click, a drop, a
// letter composed. After each, once the events it queued have run, every
// page compares anew, so a change by a road that gives no hint is told too.
class TInputRecheck : public QObject {
public:
    static TInputRecheck *Get()
    {
        static QPointer<TInputRecheck> watch;
        if (!watch && QCoreApplication::instance()) {
            watch = new TInputRecheck(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(watch);
        }
        return watch;
    }
    std::set<TXQDesigner *> Pages;

protected:
    bool eventFilter(QObject *, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace

bool TInputRecheck::eventFilter(QObject *, QEvent *event)
{
    if (ChangesByInput(event->type()))
        for (TXQDesigner *page : Pages)
            page->Recheck();
    return false;
}

void TXQDesigner::RecheckAll()
{
    if (TInputRecheck *watch = TInputRecheck::Get())
        for (TXQDesigner *page : watch->Pages)
            page->Recheck();
}

TXQDesigner::TXQDesigner(QWidget *parent) : QAbstractScrollArea(parent)
{
    if (TInputRecheck *watch = TInputRecheck::Get())
        watch->Pages.insert(this);
    FContent.SetObserver(this);
    FEdits = std::make_unique<TXQEditService>(*this);
    EditService = FEdits.get();
    FPageLayers = NewPageLayers(*this);
    LabelLayers = FPageLayers.get();
    resize(400, 250);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // The page paints every pixel of the view, so the window need not fill
    // the largest part of itself first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    QFont f(GetLangText(1));
    f.setPointSize(10);
    setFont(f);
    FSheet = std::make_unique<TXQSheet>(this);
    FSheet->SetPaintBoxSize();
    SetModified(false);
    // With an empty sheet product every outline length becomes 0.
    SetMixLblNo(1);
}

TXQDesigner::~TXQDesigner()
{
    if (TInputRecheck *watch = TInputRecheck::Get())
        watch->Pages.erase(this);
    // The selection refers to objects; let it go first, and free the content
    // while the page's call-backs still work.
    FSelection.Clear();
    FContent.SetObserver(nullptr);
    FContent.Clear();
    // Thumbnails part-drawn hold objects read from the layers.
    FDrafts.clear();
}

// ---------------------------------------------------------------- events

void TXQDesigner::DoSelectedChange()
{
    if (AfterSelectedChange)
        AfterSelectedChange(this, FSelection.Entries(), FSelection.Count());
}

void TXQDesigner::DoChangeClipboard()
{
    if (ChangeClipboard)
        ChangeClipboard(this);
}

void TXQDesigner::DoDrawObjectTypeChange()
{
    if (AfterDrawObjectTypeChange)
        AfterDrawObjectTypeChange(this, FDrawObjectType);
}

// ---------------------------------------------------------------- saved state

TXQDesigner::TShownKey TXQDesigner::ShownKey() const
{
    const TOutlineOrigin origin = OutlineOrigin();
    return {FContent.Revision(),
            TXQGraphic::KeptRecordsDropped(),
            FSlots.Current(),
            FSlots.IncludeMaster(),
            UsedDB(),
            origin.Left,
            origin.Top};
}

bool TXQDesigner::ShownDiffers(const TPageImage &Image, bool Keep) const
{
    if (FSelectionRecordsDue) {
        FSelectionRecordsDue = false;
        for (const TXQSelEntry &e : FSelection.Entries()) {
            if (e.obj) {
                e.obj->DropKeptRecord();
            } else if (e.group) {
                QVector<TXQGraphic *> members;
                e.group->GetMemberObjects(members);
                for (const TXQGraphic *o : members)
                    o->DropKeptRecord();
            }
        }
    }
    const TShownKey key = ShownKey();
    if (Keep && FShownAnswer && FShownAnswer->first == key)
        return FShownAnswer->second;
    // Each list the page shows compared with the file's from the records
    // its objects keep: only what changed since is written anew, only what
    // moved in the list compared anew.
    bool answer = false;
    if (Image.Bound) {
        answer = !::LayerListIs(Image.List, FContent, 0, OutlineOrigin());
    } else {
        for (const auto &[slot, layer] : ShownSlots()) {
            const auto stored = Image.Layers.find(slot);
            // A shown slot without objects of its own is stored as none.
            const bool holds = *ShownSlotHolds(slot);
            if (holds != (stored != Image.Layers.end())
                || (holds && !::LayerListIs(stored->second, FContent, layer, OutlineOrigin()))) {
                answer = true;
                break;
            }
        }
    }
    if (Keep)
        FShownAnswer = std::make_pair(key, answer);
    return answer;
}

bool TXQDesigner::StoredDiffers(int Slot, const QByteArray &Bytes, bool Keep) const
{
    const uint64_t revision = FLayerFiles.Revision(Slot);
    if (Keep) {
        const auto kept = FStoredAnswers.find(Slot);
        if (kept != FStoredAnswers.end() && kept->second.first == revision)
            return kept->second.second;
    }
    QByteArray held;
    QString why;
    const bool differs = !FLayerFiles.Read(Slot, held, why) || held != Bytes;
    if (Keep)
        FStoredAnswers[Slot] = {revision, differs};
    return differs;
}

bool TXQDesigner::Compare(const TPageImage &Image, bool Keep) const
{
    // A page the writer refuses would not be saved as its file holds it.
    if (UsedDB() != Image.Bound || HeadDiffers(Image.Head))
        return true;
    if (!Image.Bound) {
        // The labels not shown: the same labels stored, each as the file has
        // it. The head holds the label count, so both count alike. The
        // file's labels are walked beside the slots, in order.
        const int64_t n = FSheetInfo.LabelCount();
        const int current = FSlots.Current();
        const bool master = current == 0 || FSlots.IncludeMaster();
        // The answer for the file's image holds while no layer, flag, label
        // shown or label count changed: asked after every input, it is not
        // made again over hundreds of labels each time.
        TStoredKey key;
        if (Keep) {
            key.Files = FLayerFiles.Revisions();
            key.Current = current;
            key.Master = master;
            key.Count = n;
            for (int i = 0; i <= kMaxLabel; ++i)
                key.Designed[static_cast<size_t>(i)] = FSlots.Designed(i);
            if (FStoredAnswer && FStoredAnswer->first == key) {
                if (FStoredAnswer->second)
                    return true;
                return ShownDiffers(Image, Keep);
            }
        }
        const auto others = [&] {
            auto stored = Image.Layers.begin();
            for (int i = 0; i <= kMaxLabel; ++i) {
                const bool inFile = stored != Image.Layers.end() && stored->first == i;
                const bool shown = i == 0 ? master : i == current;
                if (!shown && (i <= n || i == 0)) {
                    const bool designed = FSlots.Designed(i);
                    if (designed != inFile || (designed && StoredDiffers(i, stored->second, Keep)))
                        return true;
                }
                if (inFile)
                    ++stored;
            }
            return false;
        };
        const bool differs = others();
        if (Keep)
            FStoredAnswer = std::make_pair(key, differs);
        if (differs)
            return true;
    }
    return ShownDiffers(Image, Keep);
}

void TXQDesigner::KeepFileAnswers()
{
    // The file's image was just made from the page as it stands: every
    // label is as the file holds it.
    FShownAnswer.reset();
    FStoredAnswer.reset();
    FStoredAnswers.clear();
    if (!FFile)
        return;
    FShownAnswer = std::make_pair(ShownKey(), false);
    for (const auto &stored : FFile->Layers)
        if (!ShownSlotHolds(stored.first).has_value())
            FStoredAnswers[stored.first] = {FLayerFiles.Revision(stored.first), false};
}

bool TXQDesigner::Modified() const
{
    return !FFile || Compare(*FFile, true);
}

bool TXQDesigner::DiffersFrom(const TPageImage &Image) const
{
    return Compare(Image, &Image == FFile.get());
}

void TXQDesigner::SetModified(bool v)
{
    if (!v) {
        // A page that holds its file's bytes keeps that image, which the
        // document holds as its file's page: a design read is marked saved
        // by the page and again by its document, and is written out once.
        // The labels shown are compared anew: a road that gave no hint may
        // have changed them this very turn.
        FShownAnswer.reset();
        if (!FFile || Compare(*FFile, true)) {
            std::optional<TPageImage> image = MakePageImage();
            FFile = image ? std::make_shared<const TPageImage>(std::move(*image)) : nullptr;
            KeepFileAnswers();
        }
        TellWindow();
        return;
    }
    // Objects read from stored bytes (an open, a thumbnail, a preview, an
    // undo step's read-back) hint as they are built: no change of the page.
    // What a read puts on the page changes its object list, which counts.
    if (ObjectsBeingRead())
        return;
    Recheck();
}

void TXQDesigner::Recheck()
{
    // What the user acts on is the selection: a road that changed a selected
    // object without showing it is caught by the next comparison.
    FSelectionRecordsDue = true;
    FShownAnswer.reset();
    QueueTell();
    FLastRecheck = std::chrono::steady_clock::now();
    if (!FVerifyTimer) {
        FVerifyTimer = new QTimer(this);
        FVerifyTimer->setSingleShot(true);
        connect(FVerifyTimer, &QTimer::timeout, this, [this] { VerifyKeptRecords(); });
    }
    if (!FVerifyTimer->isActive())
        FVerifyTimer->start(kVerifyPause);
}

void TXQDesigner::VerifyKeptRecords()
{
    // Not while the user is still at work: then a little later.
    const auto quiet = std::chrono::steady_clock::now() - FLastRecheck;
    if (quiet < kVerifyPause) {
        FVerifyTimer->start(std::chrono::duration_cast<std::chrono::milliseconds>(kVerifyPause - quiet) +
                            std::chrono::milliseconds(1));
        return;
    }
    if (FVerifyRevision != FContent.Revision()) {
        FVerifyRevision = FContent.Revision();
        FVerifyNext = 0;
    }
    const QDeadlineTimer turn(kVerifyTurn);
    bool stale = false;
    while (FVerifyNext < FContent.Count() && !turn.hasExpired()) {
        const TXQGraphic *o = FContent.Item(FVerifyNext++);
        if (o->Parented() && !KeptRecordHolds(*o))
            stale = true;
    }
    if (FVerifyNext < FContent.Count())
        FVerifyTimer->start(0);
    else
        FVerifyNext = 0;
    if (stale) {
        // Told as any change is; the walk after that tell starts anew.
        FShownAnswer.reset();
        QueueTell();
    }
}

void TXQDesigner::QueueTell()
{
    if (FTellQueued)
        return;
    FTellQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!FTellQueued)
                return;
            FTellQueued = false;
            TellWindow();
        },
        Qt::QueuedConnection);
}

void TXQDesigner::TellPending()
{
    if (TInputRecheck *watch = TInputRecheck::Get()) {
        // A window told may free pages.
        std::vector<QPointer<TXQDesigner>> pages(watch->Pages.begin(), watch->Pages.end());
        for (const QPointer<TXQDesigner> &page : pages) {
            if (!page || !page->FTellQueued)
                continue;
            page->FTellQueued = false;
            page->TellWindow();
        }
    }
}

void TXQDesigner::ForgetFileBytes()
{
    FFile.reset();
    TellWindow();
}

void TXQDesigner::TellWindow()
{
    FToldModified = Modified();
    if (ChangeModified)
        ChangeModified(this);
}

// ---------------------------------------------------------------- view and units

int TXQDesigner::PixelsPerInch() const
{
    // Asked for by every object for every length it turns into pixels; the
    // widget finds its screen anew on each ask. Forgotten when the page
    // moves to another screen or window.
    if (FPixelsPerInch == 0)
        FPixelsPerInch = logicalDpiX();
    return FPixelsPerInch;
}

bool TXQDesigner::HandleInput(QEvent *event, const std::function<bool()> &Handle)
{
    if (!ChangesByInput(event->type()))
        return Handle();
    // The page's own input is answered when it is handled, as a command is.
    const QPointer<TXQDesigner> self(this);
    const bool done = Handle();
    if (self) {
        Recheck();
        TellPending();
    }
    return done;
}

bool TXQDesigner::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::ParentChange)
        FPixelsPerInch = 0;
    return HandleInput(event, [&] { return QAbstractScrollArea::event(event); });
}

bool TXQDesigner::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A barcode shown as the red box says why, where the user points at it.
        const auto *help = static_cast<QHelpEvent *>(event);
        const auto *barcode = dynamic_cast<const TXQBarcode *>(ControlAt(help->pos().x(), help->pos().y()));
        const QString line = barcode ? barcode->CodeFaultLine() : QString();
        if (line.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), line, viewport());
        return true;
    }
    return HandleInput(event, [&] { return QAbstractScrollArea::viewportEvent(event); });
}

int TXQDesigner::HorzScrollPosition() const
{
    return horizontalScrollBar()->value();
}

int TXQDesigner::VertScrollPosition() const
{
    return verticalScrollBar()->value();
}

int TXQDesigner::Unit2Pixel(long double Value) const
{
    return ::Unit2Pixel(Value, FRulerUnit, PixelsPerInch(), FZoom);
}

long double TXQDesigner::Pixel2Unit(int Value) const
{
    return ::Pixel2Unit(Value, FRulerUnit, PixelsPerInch(), FZoom);
}

int TXQDesigner::MMToPixel(long double mm) const
{
    return ::Unit2Pixel(mm, ruMM, PixelsPerInch(), FZoom);
}

void TXQDesigner::SetZoom(int z)
{
    // Zoom 0 would make every length 0 pixels and the rulers' marks endless.
    if (z == FZoom || z < 1)
        return;
    FZoom = z;
    for (TXQRuler *r : {FTopRuler.data(), FLeftRuler.data()})
        if (r)
            r->SetZoom(z);
    FSheet->SetPaintBoxSize();
    for (TXQGraphic *o : FContent.List())
        o->SetZoom(z);
    UpdateScrollRange();
    SyncRulerScroll();
    ReplaceAllHandles();
    viewport()->update();
}

void TXQDesigner::ZoomTo(int z)
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    mnSetWidth = width();
    mnSetHeight = height();
    SetZoom(z);
    mnSetWidth = 0;
    mnSetHeight = 0;
    if (ObjectCount() == 0)
        LayOutOwnSheet();
}

void TXQDesigner::SetClipping(bool v)
{
    if (SetIfChanged(FClipping, v))
        viewport()->update();
}

void TXQDesigner::SetShowTextBorder(bool v)
{
    if (SetIfChanged(FShowTextBorder, v))
        viewport()->update();
}

void TXQDesigner::SetTextBorderColor(TColor c)
{
    if (SetIfChanged(FTextBorderColor, c))
        viewport()->update();
}

void TXQDesigner::SetTextBorderLength(int n)
{
    if (SetIfChanged(FTextBorderLength, n))
        viewport()->update();
}

void TXQDesigner::SetTextBorder(bool tbShow, int tbLength, TColor tbColor)
{
    FShowTextBorder = tbShow;
    FTextBorderLength = tbLength;
    FTextBorderColor = tbColor;
    viewport()->update();
}

void TXQDesigner::SetColor(TColor c)
{
    FColor = c;
    viewport()->update();
}

void TXQDesigner::SetShowSheet(bool v)
{
    FShowSheet = v;
    SyncRulerIndents();
    UpdateClipRgn();
    viewport()->update();
}

// ---------------------------------------------------------------- painting

int TXQDesigner::ObjectCount() const
{
    int n = 0;
    for (TXQGraphic *o : FContent.List())
        n += o->Parented() ? 1 : 0;
    return n;
}

QVector<TXQGraphic *> TXQDesigner::Objects() const
{
    QVector<TXQGraphic *> list;
    for (TXQGraphic *o : FContent.List())
        if (o->Parented())
            list.append(o);
    return list;
}

void TXQDesigner::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    PaintPage(painter);
}

QImage TXQDesigner::RenderPage()
{
    QImage img(viewport()->size(), QImage::Format_RGB32);
    QPainter painter(&img);
    PaintPage(painter);
    return img;
}

void TXQDesigner::PaintPage(QPainter &painter)
{
    // What objects repaint while they are drawn is no change of the page.
    const QScopedValueRollback<bool> painting(FPainting, true);
    painter.fillRect(QRect(QPoint(0, 0), viewport()->size()), TColorToQColor(FColor));
    PaintOutline(painter);
    for (TXQGraphic *o : FContent.List())
        if (o->Parented() && o->Visible())
            o->PaintOn(painter);
    PaintHandles(painter);
    PaintOverlay(painter);
}

void TXQDesigner::PaintOutline(QPainter &painter)
{
    if (!FSheet->Visible())
        return;
    UpdateClipRgn();
    bool shadowed = false;
    if (FSheetInfo.MixLBLCnt <= 0) {
        if (FSheet->Style() == stCDDisc || FSheet->Style() == stFree)
            return; // such outlines show nothing of their own
        if (FSheet->Style() == stImage) {
            const QRect box = FSheet->PaintBoxRect().translated(-HorzScrollPosition(), -VertScrollPosition());
            painter.save();
            painter.setClipPath(FClipRgn);
            const QImage *pic = FSheet->Picture();
            if (pic && !pic->isNull())
                painter.drawImage(box, SheetPictureForView(*pic, box.size()));
            else
                painter.fillRect(box, TColorToQColor(FSheet->LabelColor()));
            painter.restore();
            return;
        }
        shadowed = true;
    } else {
        shadowed = FnMixLblStyle == 1 || FnMixLblStyle == 2;
    }
    if (!shadowed)
        return;
    const QRect box = FSheet->PaintBoxRect().translated(-HorzScrollPosition(), -VertScrollPosition());
    QPainterPath boxPath;
    boxPath.addRect(box);
    painter.save();
    painter.setClipPath(boxPath.intersected(FClipRgn.translated(3, 3)));
    painter.fillRect(box, TColorToQColor(FSheet->ShadowColor()));
    painter.setClipPath(boxPath.intersected(FClipRgn));
    painter.fillRect(box, TColorToQColor(FSheet->LabelColor()));
    painter.restore();
}

void TXQDesigner::PaintHandles(QPainter &painter)
{
    painter.save();
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int reach = TXQSelection::kHandleReach;
    for (const TXQSelEntry &e : FSelection.Entries()) {
        if (!e.visible)
            continue;
        for (int pos = 1; pos <= 8; ++pos) {
            const TPoint p = HandlePoint(e.handlesRect, pos);
            painter.fillRect(QRect(p.x() - reach, p.y() - reach, 2 * reach + 1, 2 * reach + 1), Qt::black);
            painter.fillRect(QRect(p.x() - reach + 1, p.y() - reach + 1, 2 * reach - 1, 2 * reach - 1), Qt::white);
        }
    }
    painter.restore();
}

void TXQDesigner::PaintOverlay(QPainter &painter)
{
    if (Overlay().isEmpty())
        return;
    painter.save();
    painter.setClipping(false);
    // Outlines invert what lies under them, so they show on any colour.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    TCanvas canvas(&painter);
    canvas.Brush.SetStyle(bsClear);
    for (const TXQOutline &o : Overlay()) {
        canvas.Pen.SetColor(clBlack);
        canvas.Pen.SetWidth(1);
        canvas.Pen.SetStyle(o.dotted ? psDot : psSolid);
        TRect r = o.rect;
        if (o.kind == TXQOutline::Line) {
            canvas.MoveTo(r.Left, r.Top);
            canvas.LineTo(r.Right, r.Bottom);
            continue;
        }
        if (o.kind == TXQOutline::Path) {
            QPainter &p = canvas.Painter();
            p.setPen(QPen(Qt::black, 1, o.dotted ? Qt::DotLine : Qt::SolidLine));
            p.setBrush(Qt::NoBrush);
            p.drawPath(o.path);
            continue;
        }
        OrderRect(r);
        switch (o.kind) {
        case TXQOutline::Rectangle:
            canvas.Rectangle(r);
            break;
        case TXQOutline::RoundRect:
            canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, o.cornerW, o.cornerH);
            break;
        case TXQOutline::Ellipse:
            canvas.Ellipse(r);
            break;
        default:
            break;
        }
    }
    painter.restore();
}

void TXQDesigner::RepaintObject(TXQGraphic *obj)
{
    // Every change an object shows passes here; objects not on the page
    // (read for a thumbnail or a print) change nothing a save writes.
    if (!FPainting && (!obj || obj->Parented())) {
        if (obj) {
            obj->DropKeptRecord();
        } else {
            for (int i = 0; i < FContent.Count(); ++i)
                FContent.Item(i)->DropKeptRecord();
        }
        Recheck();
    }
    viewport()->update();
}

void TXQDesigner::ToggleOutline(const TXQOutline &outline)
{
    FGesture.ToggleOutline(outline);
    viewport()->update();
}

void TXQDesigner::UpdateScrollRange()
{
    int right = FSheet->Visible() ? FSheet->PaintBoxRect().right() + 1 : 0;
    int bottom = FSheet->Visible() ? FSheet->PaintBoxRect().bottom() + 1 : 0;
    for (TXQGraphic *o : FContent.List())
        if (o->Parented()) {
            right = std::max(right, MMToPixel(o->LeftMM() + o->WidthMM()));
            bottom = std::max(bottom, MMToPixel(o->TopMM() + o->HeightMM()));
        }
    horizontalScrollBar()->setRange(0, std::max(0, right - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, bottom - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

void TXQDesigner::RefreshObjectBounds()
{
    for (TXQGraphic *o : FContent.List())
        o->SetObjectBoundsToBounds();
    UpdateClipRgn();
    ReplaceAllHandles();
}

void TXQDesigner::scrollContentsBy(int, int)
{
    SyncRulerScroll();
    RefreshObjectBounds();
    viewport()->update();
}

void TXQDesigner::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A page is laid out at the size it has when its product comes, which for
    // a page made hidden (a page read from a file, an added page) is not the
    // size it shows at: the outline goes where the page's size centres it.
    // The viewport's own resizes (a scroll bar coming or going) arrive here
    // too; they leave the outline where it is.
    if (size() != FLaidOutSize) {
        FLaidOutSize = size();
        if (FSheet->Visible())
            FSheet->CentreInPage();
    }
    UpdateScrollRange();
    if (OnResize)
        OnResize(this);
}

// ---------------------------------------------------------------- drops

void TXQDesigner::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TXQDesigner::dropEvent(QDropEvent *event)
{
    QString fileName;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            // The whole name: a name cut short would name another file.
            fileName = url.toLocalFile();
            break; // further files are ignored
        }
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    if (OnDropFiles)
        OnDropFiles(this, fileName);
    else
        LoadFromFile(fileName);
}

// ---------------------------------------------------------------- thumbnails and handles

void TXQDesigner::ReplaceAllHandles()
{
    FSelection.PlaceHandles();
    viewport()->update();
}

void TXQDesigner::UpdateSelectedObject(TXQGraphic *obj)
{
    if (!obj)
        return;
    if (obj->GroupID() != 0) {
        ReplaceAllHandles();
        return;
    }
    if (FSelection.PlaceHandles(obj))
        viewport()->update();
}

void TXQDesigner::ShowGrabHandles(TXQGraphic *obj)
{
    if (!obj)
        return;
    if (obj->GroupID() != 0) {
        FSelection.ShowHandles(true);
        ReplaceAllHandles();
    } else if (FSelection.ShowHandles(obj, true)) {
        FSelection.PlaceHandles(obj);
    }
    viewport()->update();
}

void TXQDesigner::HideGrabHandles(TXQGraphic *obj)
{
    if (!obj)
        return;
    if (obj->GroupID() != 0)
        FSelection.ShowHandles(false);
    else
        FSelection.ShowHandles(obj, false);
    viewport()->update();
}

// ---------------------------------------------------------------- selection

void TXQDesigner::AddSelectedObject(TXQGraphic *obj)
{
    if (!obj)
        return;
    if (TGroupInfo *g = Groups().GetTopMostGroup(obj)) {
        AddSelectedObject(g);
        return;
    }
    if (!FSelection.Add(obj))
        return;
    viewport()->update();
    DoSelectedChange();
}

void TXQDesigner::AddSelectedObject(TGroupInfo *group)
{
    if (!FSelection.Add(group))
        return;
    viewport()->update();
    DoSelectedChange();
}

void TXQDesigner::UnselectObject(TXQGraphic *obj)
{
    if (!obj)
        return;
    TGroupInfo *g = Groups().GetTopMostGroup(obj);
    if (!(g ? FSelection.Remove(g) : FSelection.Remove(obj)))
        return;
    viewport()->update();
    DoSelectedChange();
}

QVector<TXQGraphic *> TXQDesigner::GetAllSelectedObject() const
{
    return FSelection.Objects();
}

bool TXQDesigner::IsObjectSelected(TXQGraphic *obj) const
{
    return FSelection.Objects().contains(obj);
}

void TXQDesigner::SelectAll()
{
    FSelection.Clear();
    for (TXQGraphic *o : FContent.List()) {
        if (!o->Parented())
            continue;
        if (TGroupInfo *g = Groups().GetTopMostGroup(o))
            FSelection.Add(g);
        else
            FSelection.Add(o);
    }
    viewport()->update();
    DoSelectedChange();
}

void TXQDesigner::UnselectAll()
{
    FSelection.Clear();
    viewport()->update();
    DoSelectedChange();
}

void TXQDesigner::ObjectSelection(TRect R, bool CrossSelect)
{
    OrderRect(R);
    for (TXQGraphic *o : FContent.List())
        if (o->Parented() && o->ObjectInRect(R, CrossSelect))
            AddSelectedObject(o);
}

bool TXQDesigner::PtInObject(TXQGraphic *&obj, int X, int Y) const
{
    for (int i = FContent.Count() - 1; i >= 0; --i)
        if (TXQGraphic *o = FContent.Item(i); o->Parented() && o->CheckOnMouse(X, Y)) {
            obj = o;
            return true;
        }
    obj = nullptr;
    return false;
}

bool TXQDesigner::PtInSelectedArea(int X, int Y) const
{
    return FSelection.InArea(X, Y);
}

int TXQDesigner::HandleAt(int X, int Y) const
{
    return FSelection.HandleAt(X, Y);
}

void TXQDesigner::DeleteAll()
{
    FSelection.Clear();
    FGesture.Reset();
    FGroup = nullptr;
    FContent.Clear();
    UnselectAll();
    SetModified(true);
}

void TXQDesigner::RemoveSelectedObject()
{
    if (FSelection.IsEmpty())
        return; // nothing to delete: no undo step either
    if (EditService)
        EditService->AddUndoDelete(FContent.KeysOf(GetAllSelectedObject()));
    const QVector<TXQSelEntry> entries = FSelection.Entries();
    FSelection.Clear();
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        if (entries[i].group)
            FContent.RemoveGroupWithMembers(entries[i].group);
        else
            FreeObject(entries[i].obj);
    }
    UnselectAll();
    SetModified(true);
    CurrentLabelToLabelImage();
}

// ---------------------------------------------------------------- creation

TXQGraphic *TXQDesigner::CreateObject(TObjectType ot)
{
    // Every new object comes through here: a page holds no more than one
    // object list reads back, so what is saved of it opens again.
    if (FContent.Count() >= kMaxListObjects) {
        MsgWarning(MessageOwner(), ObjectCountFullText());
        return nullptr;
    }
    std::unique_ptr<TXQGraphic> obj = CreateDesignObject(ot, this);
    if (!obj)
        return nullptr;
    obj->SetDesigner(this);
    if (CreateToDesigner) {
        obj->SetParented(true);
        obj->SetZoom(FZoom);
    }
    return FContent.Add(std::move(obj));
}

int TXQDesigner::TableMemoryPixels(long double value, int unitCode) const
{
    // The remembered sizes are millimetres (inches or centimetres by their
    // code), whatever ruler unit the page shows.
    switch (unitCode) {
    case 1:
        return static_cast<int>(Round(value * PixelsPerInch() * FZoom / 100));
    case 2:
        return MMToPixel(10 * value);
    default:
        return MMToPixel(value);
    }
}

TXQGraphic *TXQDesigner::AddObject(TObjectType ot, TRect rect)
{
    CreateToDesigner = true;
    TXQGraphic *obj = CreateObject(ot);
    if (!obj)
        return nullptr;
    if (!obj->ShowPropertyEditor(1)) {
        FreeObject(obj);
        return nullptr;
    }
    if (ot == otTable && (FTableMemory.nTableColCnt > 0 || FTableMemory.nTableRowCnt > 0)) {
        // A table gets the size of the last one confirmed, centred across the page.
        const int width = TableMemoryPixels(FTableMemory.exTableX, FTableMemory.nChkColUnit);
        const int height = TableMemoryPixels(FTableMemory.extableY, FTableMemory.nChkRowUnit);
        rect.Left = (this->width() - width) / 2;
        rect.Right = (this->width() + width) / 2;
        rect.Bottom = rect.Top + height;
        static_cast<TXQTable *>(obj)->CalcRect = rect;
    }
    obj->SetObjectBounds(rect);
    if (ot == otLabel || ot == otData || ot == otFxLabel || ot == otDF || ot == otAutoCD || ot == otRichLabel ||
        ot == otVLabel)
        if (auto *text = dynamic_cast<TXQCustomLabel *>(obj)) {
            // A drawn text keeps the box drawn and wraps inside it.
            text->SetAutoSize(false);
            text->SetWordWrap(true);
            text->StripWordWrapText();
        }
    SelectPlaced(obj);
    UpdateScrollRange();
    return obj;
}

void TXQDesigner::SelectPlaced(TXQGraphic *obj)
{
    EndInPlaceEditing();
    obj->SetVisible(true);
    UnselectAll();
    AddSelectedObject(obj);
    SetModified(true);
    CurrentLabelToLabelImage();
    if (EditService)
        EditService->AddUndoCreate(FContent.KeyOf(obj));
}

TPageBox TXQDesigner::NewObjectBox(TObjectType ot, TPoint At) const
{
    // Default sizes are millimetres whatever the ruler shows.
    const long double perMM = ZoomedPixelsPerMm(PixelsPerInch(), FZoom);
    TPageBox box;
    box.Left = (HorzScrollPosition() + At.x()) / perMM;
    box.Top = (VertScrollPosition() + At.y()) / perMM;
    ObjectDefaultSize(ot, box.Width, box.Height);
    if (!FSheet->Visible())
        return box;
    return KeptOnLabel(box, {FSheet->LeftMM(), FSheet->TopMM(), FSheet->WidthMM(), FSheet->HeightMM()});
}

TRect TXQDesigner::ViewportRect(const TPageBox &box) const
{
    const int left = MMToPixel(box.Left) - HorzScrollPosition(), top = MMToPixel(box.Top) - VertScrollPosition();
    return TRect(left, top, left + MMToPixel(box.Width), top + MMToPixel(box.Height));
}

void TXQDesigner::PutInBox(TXQGraphic &obj, const TPageBox &box)
{
    const long double margin = dynamic_cast<TXQLine *>(&obj) ? TXQLine::kMarginMM : 0;
    obj.SetObjectBounds(box.Left - margin, box.Top - margin, box.Width + 2 * margin, box.Height + 2 * margin);
    // For a picture the default size is only the box its rule fits it into,
    // as a dragged box is: taken as it stands, it would be stretched.
    if (auto *picture = dynamic_cast<TXQImage *>(&obj))
        picture->FitBoxToRule();
    UpdateSelectedObject(&obj);
}

TXQGraphic *TXQDesigner::InsertImageFile(const QString &fn, int Align, long double L, long double T, long double W,
                                         long double H)
{
    CreateToDesigner = true;
    TXQGraphic *obj = CreateObject(otImage);
    if (!obj)
        return nullptr;
    auto *image = static_cast<TXQImage *>(obj);
    image->SetImageAlign(Align);
    if (!image->LoadPictureFile(fn)) {
        // The loader has told the user; nothing is placed.
        FreeObject(obj);
        return nullptr;
    }
    long double dw, dh;
    ObjectDefaultSize(otImage, dw, dh);
    const int l = L < 0 ? 10 : static_cast<int>(L), t = T < 0 ? 10 : static_cast<int>(T);
    obj->SetObjectBounds(TRect(l, t, l + Unit2Pixel(W < 0 ? dw : W), t + Unit2Pixel(H < 0 ? dh : H)));
    SelectPlaced(obj);
    return obj;
}

void TXQDesigner::FreeObject(TXQGraphic *obj)
{
    if (!obj)
        return;
    FContent.FreeObject(obj);
    viewport()->update();
}

// ---------------------------------------------------------------- groups

void TXQDesigner::ObjectRemoving(TXQGraphic *obj)
{
    FSelection.Remove(obj);
    // An object freed while the button is down (a dialog removed it) takes no
    // further pointer events: the rest of the press goes to the page.
    FGesture.Forget(obj);
}

void TXQDesigner::GroupRemoving(TGroupInfo *g)
{
    FSelection.Remove(g);
    if (FGroup == g)
        FGroup = nullptr;
}

void TXQDesigner::GroupDissolved(TGroupInfo *g, const TGroupInfo::Member &rest)
{
    const bool wasSelected = FSelection.Contains(g);
    GroupRemoving(g);
    if (wasSelected) {
        if (rest.obj)
            AddSelectedObject(rest.obj);
        else if (rest.group)
            AddSelectedObject(Groups().GetTopMostGroup(rest.group));
    }
}

void TXQDesigner::BindGroup()
{
    if (FSelection.Count() < 2)
        return;
    QVector<TGroupInfo::Member> members;
    for (const TXQSelEntry &e : FSelection.Entries())
        members.append(TGroupInfo::Member{e.obj, e.group});
    FGroup = FContent.BindGroup(members);
    FSelection.Clear();
    AddSelectedObject(FGroup);
    // A new grouping is a change of the document.
    SetModified(true);
}

void TXQDesigner::ReleaseGroup()
{
    if (FSelection.Count() != 1 || !FSelection.Entries()[0].group)
        return;
    const QVector<TGroupInfo::Member> members = FContent.ReleaseGroup(FSelection.Entries()[0].group);
    FSelection.Clear();
    for (const TGroupInfo::Member &m : members)
        FSelection.Add(m);
    viewport()->update();
    DoSelectedChange();
    SetModified(true);
}

// ---------------------------------------------------------------- arrangement

void TXQDesigner::OBJBringToFront()
{
    // Objects already in front change nothing a save writes.
    if (!FContent.BringToFront(GetAllSelectedObject()))
        return;
    SetModified(true);
    CurrentLabelToLabelImage();
    viewport()->update();
}

void TXQDesigner::OBJSendToBack()
{
    if (!FContent.SendToBack(GetAllSelectedObject()))
        return;
    SetModified(true);
    CurrentLabelToLabelImage();
    viewport()->update(); // the outline is always painted first, under every object
}

bool TXQDesigner::ObjectLock(bool Value)
{
    if (FSelection.IsEmpty())
        return false;
    for (TXQGraphic *o : GetAllSelectedObject())
        o->SetLock(Value);
    SetModified(true);
    return true;
}

void TXQDesigner::SelectedObjectAlign(int Gubun)
{
    const QVector<TXQGraphic *> list = GetAllSelectedObject();
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return;
    if (EditService)
        EditService->AddUndoPosition(FContent.KeysOf(list));
    TXQGraphic *first = list.front();
    TXQGraphic *last = list.back();
    for (int i = 1; i < n; ++i) {
        TXQGraphic *o = list[i];
        switch (Gubun) {
        case 11:
            o->SetObjectLeft(first->ObjectLeft());
            break;
        case 12:
            o->SetObjectLeft(o->ObjectLeft() + (first->ObjectLeft() + first->ObjectWidth() / 2 -
                                                (o->ObjectLeft() + o->ObjectWidth() / 2)));
            break;
        case 13:
            o->SetObjectLeft(o->ObjectLeft() +
                             (first->ObjectLeft() + first->ObjectWidth() - (o->ObjectLeft() + o->ObjectWidth())));
            break;
        case 14:
            if (i < n - 1)
                o->SetObjectLeft(first->ObjectLeft() + (last->ObjectLeft() - first->ObjectLeft()) / (n - 1) * i);
            break;
        case 21:
            o->SetObjectTop(first->ObjectTop());
            break;
        case 22:
            o->SetObjectTop(o->ObjectTop() + (first->ObjectTop() + first->ObjectHeight() / 2 -
                                              (o->ObjectTop() + o->ObjectHeight() / 2)));
            break;
        case 23:
            o->SetObjectTop(o->ObjectTop() +
                            (first->ObjectTop() + first->ObjectHeight() - (o->ObjectTop() + o->ObjectHeight())));
            break;
        case 24:
            if (i < n - 1)
                o->SetObjectTop(first->ObjectTop() + (last->ObjectTop() - first->ObjectTop()) / (n - 1) * i);
            break;
        default:
            break;
        }
    }
    ReplaceAllHandles();
    SetModified(true);
    CurrentLabelToLabelImage();
}

void TXQDesigner::SetEqualToLabelSize(const QVector<TXQGraphic *> *Objects)
{
    const QVector<TXQGraphic *> list = Objects ? *Objects : GetAllSelectedObject();
    if (EditService)
        EditService->AddUndoPosition(FContent.KeysOf(list));
    for (TXQGraphic *o : list)
        o->SetEqualToLabelSize();
    SetModified(true);
    CurrentLabelToLabelImage();
}

void TXQDesigner::SetPositionToLabelCenter(const QVector<TXQGraphic *> *Objects)
{
    const QVector<TXQGraphic *> list = Objects ? *Objects : GetAllSelectedObject();
    if (EditService)
        EditService->AddUndoPosition(FContent.KeysOf(list));
    for (TXQGraphic *o : list)
        o->SetPositionToLabelCenter();
    SetModified(true);
    CurrentLabelToLabelImage();
}

void TXQDesigner::ObjResizeAdjust()
{
    ReplaceAllHandles();
    viewport()->update();
}

void TXQDesigner::FollowOutline(long double FromLeft, long double FromTop)
{
    const TOutlineOrigin from{FromLeft, FromTop}, to = OutlineOrigin();
    if (from.Left == to.Left && from.Top == to.Top)
        return;
    // Each object keeps the place on the label a save wrote before the move,
    // so the file's bytes do not change.
    for (TXQGraphic *o : FContent.List())
        PutAtPlace(*o, PlaceOf(*o, from), to);
    // The grab handles go with their objects.
    ReplaceAllHandles();
}

// ---------------------------------------------------------------- services

void TXQDesigner::Undo()
{
    if (EditService)
        EditService->Undo();
}

void TXQDesigner::CopyToClipboard()
{
    if (EditService) {
        EditService->CopyToClipboard();
        DoChangeClipboard();
    }
}

void TXQDesigner::CutToClipboard()
{
    if (EditService)
        EditService->CutToClipboard();
}

void TXQDesigner::PasteFromClipboard(bool isSelect)
{
    if (EditService)
        EditService->PasteFromClipboard(isSelect);
}

// ---------------------------------------------------------------- bitmaps

void RotateBitmapByAngle(const QImage &Source, QImage &Dest, int CenterX, int CenterY, long double Angle)
{
    const QImage src = Source.convertToFormat(QImage::Format_RGB888);
    if (Dest.isNull())
        Dest = QImage(src.size(), QImage::Format_RGB888);
    else
        Dest = Dest.convertToFormat(QImage::Format_RGB888);
    const int cx = CenterX == -1 ? src.width() / 2 : CenterX;
    const int cy = CenterY == -1 ? src.height() / 2 : CenterY;
    const long double t = -Angle * M_PIl / 180;
    const long double c = std::cos(t), s = std::sin(t);
    for (int y = 0; y < Dest.height(); ++y) {
        uchar *out = Dest.scanLine(y);
        for (int x = 0; x < Dest.width(); ++x) {
            const long double u = 2.0L * x - 2.0L * cx + 1, v = 2.0L * y - 2.0L * cy + 1;
            const int a = static_cast<int>(Round(c * u - s * v) - 1) / 2;
            const int b = static_cast<int>(Round(s * u + c * v) - 1) / 2;
            const int sx = cx + a, sy = cy + b;
            uchar *px = out + 3 * x;
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) {
                px[0] = px[1] = px[2] = 255;
            } else {
                const uchar *in = src.constScanLine(sy) + 3 * sx;
                px[0] = in[0];
                px[1] = in[1];
                px[2] = in[2];
            }
        }
    }
}

void RotateBitmap90(const QImage &Source, QImage &Dest)
{
    Dest = QImage(Source.height(), Source.width(), QImage::Format_RGB888);
    RotateBitmapByAngle(Source, Dest, Source.height() / 2, Source.height() / 2, 90);
}
