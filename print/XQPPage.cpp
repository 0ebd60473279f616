/*
 * Keeps a page's drawing objects and turns them into pictures for the screen and the printer.
 * Objects are replayed under their clip areas onto a canvas, then header and footer are added,
 * either straight to a target or through a picture that can be stretched into a screen view or a
 * part of a sheet. A page may be parked: its objects go to a temporary file shared by the
 * document, and the first access that needs them reads them back. Page pictures hold either a
 * recording or a source that paints on demand, and the one is made from the other only when a
 * caller asks for the recording. Lengths come from the host as physical sizes and become device
 * pixels through the resolution passed down each drawing call.
 */
#include "XQPPage.h"

#include "Numbers.h"
#include "XQPCanvas.h"
#include "XQPPrint.h"
#include "XQPStream.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>
#include <algorithm>

// ---------------------------------------------------------------- page picture

void TXQPPageMetafile::Clear()
{
    // Size and resolution survive a clear, but the extent for a new recording does not, so SetSize
    // has to follow before Picture() is asked for. Until there is content again, both play methods
    // return without drawing.
    m_picture.reset();
    m_emptyRect.reset();
    m_source.reset();
    m_screenOnly = false;
    m_screenPixels = QImage();
}

// The old recording is dropped, and the extent is taken from the current size, so a recording made
// later from this source already carries it.
void TXQPPageMetafile::SetSource(std::shared_ptr<const TXQPPictureSource> source)
{
    m_picture.reset();
    m_emptyRect = QRect(QPoint(0, 0), m_size);
    m_screenPixels = QImage();
    m_screenOnly = false;
    m_source = std::move(source);
}

namespace {

// Adapts a finished image to the source interface, stretching it into the box it is given. It
// keeps the default answer of PaintsInsideBox, so Play sets a clip around it.
class TPixelSource : public TXQPPictureSource {
public:
    explicit TPixelSource(QImage pixels) : m_pixels(std::move(pixels)) {}
    void Paint(QPainter &painter, const QRect &box) const override { painter.drawImage(box, m_pixels); }

private:
    QImage m_pixels;
};

} // namespace

void TXQPPageMetafile::SetPixels(const QImage &pixels, int ppi)
{
    // The size comes first because SetSource derives the extent from it. Both calls empty the
    // screen pixels, so these can only be assigned afterwards.
    SetSize(pixels.width(), pixels.height(), ppi);
    SetSource(std::make_shared<TPixelSource>(pixels));
    // The screen shows these very pixels (shared, not copied).
    m_screenPixels = pixels;
}

// Creates the recording on first use, even from const methods. An extent set before the recording
// existed is handed over here; SetSize writes later ones directly into it.
QPicture &TXQPPageMetafile::Recording() const
{
    if (!m_picture) {
        m_picture.emplace();
        if (m_emptyRect)
            m_picture->setBoundingRect(*m_emptyRect);
    }
    return *m_picture;
}

const QPicture &TXQPPageMetafile::Picture() const
{
    QPicture &picture = Recording();
    // A source is painted into the recording once; later calls find it filled. The source stays in
    // place, and Play goes on preferring it to the recording.
    if (m_source && picture.isNull()) {
        {
            // The painter has to end before the extent is set, since ending it completes the
            // recording and its own bounds. The inner block takes care of that order.
            QPainter p(&picture);
            m_source->Paint(p, QRect(QPoint(0, 0), m_size));
        }
        picture.setBoundingRect(QRect(QPoint(0, 0), m_size));
    }
    return picture;
}

QPicture &TXQPPageMetafile::Picture()
{
    // The caller may change the recording, so it becomes the content.
    static_cast<const TXQPPageMetafile &>(*this).Picture();
    // With the source gone, Play uses the recording, so what the caller changes in it becomes
    // visible. Keeping the source would hide those changes.
    m_source.reset();
    m_screenPixels = QImage();
    return *m_picture;
}

void TXQPPageMetafile::SetSize(int w, int h, int ppi)
{
    m_screenPixels = QImage();
    m_size = QSize(w, h);
    m_ppi = ppi;
    if (m_picture)
        m_picture->setBoundingRect(QRect(0, 0, w, h));
    else
        m_emptyRect = QRect(0, 0, w, h);
}

void TXQPPageMetafile::Play(QPainter &painter, const QRectF &r, bool printing) const
{
    // A recording marked as screen-only is skipped for a print job but still plays on screen. The
    // size test also protects the divisions by width and height below.
    if (IsEmpty() || m_size.isEmpty() || (printing && m_screenOnly))
        return;
    if (m_source) {
        painter.save();
        painter.translate(r.topLeft());
        // The clip is set after the translation but before the scaling, so it is measured in the
        // units of r. A clip the painter already has is narrowed, not replaced.
        if (!m_source->PaintsInsideBox())
            painter.setClipRect(QRectF(0, 0, r.width(), r.height()),
                                painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        painter.scale(r.width() / m_size.width(), r.height() / m_size.height());
        if (printing)
            m_source->PaintForPrinter(painter, QRect(QPoint(0, 0), m_size));
        else
            m_source->Paint(painter, QRect(QPoint(0, 0), m_size));
        painter.restore();
        return;
    }
    painter.save();
    painter.translate(r.topLeft());
    qreal sx = r.width() / m_size.width();
    qreal sy = r.height() / m_size.height();
    // A picture plays at its own resolution scaled to the device's; undo
    // that, since the picture was drawn in device pixels at m_ppi already.
    if (const QPaintDevice *dev = painter.device()) {
        // For example, a recording with 96 logical dpi played on a 600 dpi device would be
        // enlarged 6.25 times; the factor 96/600 = 0.16 cancels that, leaving only the stretch
        // into r.
        sx *= static_cast<qreal>(Recording().logicalDpiX()) / dev->logicalDpiX();
        sy *= static_cast<qreal>(Recording().logicalDpiY()) / dev->logicalDpiY();
    }
    painter.setClipRect(QRectF(0, 0, r.width(), r.height()), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.scale(sx, sy);
    painter.drawPicture(0, 0, Recording());
    painter.restore();
}

void TXQPPageMetafile::PlayOnScreen(QPainter &painter, const QRectF &r) const
{
    if (IsEmpty() || m_size.isEmpty())
        return;
    // Pictures at full size or larger play directly. One reduced dimension is enough for the other
    // path: 800 x 1000 shown in 900 x 900 goes through pixels.
    if (r.width() >= m_size.width() && r.height() >= m_size.height()) {
        Play(painter, r);
        return;
    }
    if (m_screenPixels.isNull()) {
        // Rendered at the picture's own size on a transparent ground, so whatever lies beneath r
        // shows through where the page draws nothing.
        QImage pixels(m_size, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        {
            QPainter p(&pixels);
            Play(p, QRectF(0, 0, m_size.width(), m_size.height()));
        }
        m_screenPixels = pixels;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(r, m_screenPixels);
    painter.restore();
}

// ---------------------------------------------------------------- page store

TXQPPageStore::TXQPPageStore() = default;

// Defined here because the header only declares QTemporaryFile, and destroying the unique_ptr
// needs the complete type.
TXQPPageStore::~TXQPPageStore() = default;

TXQPPageStore::Place TXQPPageStore::Put(const std::vector<std::unique_ptr<TXQPBaseObject>> &objects)
{
    // A page printed and dropped, or never drawn on, needs no file.
    if (objects.empty()) {
        // Offset 0 with size 0 counts as valid, so parking an empty page succeeds; Get returns no
        // objects for it without reading.
        Place none;
        none.at = 0;
        return none;
    }
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        for (const auto &obj : objects)
            SaveObjectToStream(*obj, out);
    }
    if (!m_file) {
        // The file is created by the first page that has something to write. It becomes a member
        // only once it is open, so after a failure the next call tries again.
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            return {};
        m_file = std::move(file);
    }
    Place place;
    // Records are appended at the end, so places handed out earlier keep pointing at their own
    // bytes.
    place.at = m_file->size();
    place.size = bytes.size();
    // The index of the object doubles as the index of its record, which is how Get finds the same
    // pictures again.
    for (size_t i = 0; i < objects.size(); ++i)
        if (const auto *pic = dynamic_cast<const TXQPPagePictureObject *>(objects[i].get());
            pic && pic->FPicture.PrintsNothing())
            place.printNothing.push_back(static_cast<int>(i));
    if (!m_file->seek(place.at) || m_file->write(bytes) != bytes.size())
        return {};
    return place;
}

std::vector<std::unique_ptr<TXQPBaseObject>> TXQPPageStore::Get(const Place &place)
{
    std::vector<std::unique_ptr<TXQPBaseObject>> objects;
    if (!m_file || !place.Valid() || place.size == 0 || !m_file->seek(place.at))
        return objects;
    QByteArray bytes = m_file->read(place.size);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TXQPExtValueList v;
    try {
        // The index counts records, not objects returned. If record 1 gives no object and is
        // skipped, record 2 is still compared as 2 with the printNothing list.
        for (int i = 0; !in.atEnd(); ++i) {
            v.LoadFromStream(in);
            auto obj = LoadObjectFromStream(v, in);
            if (!obj)
                continue;
            if (auto *pic = dynamic_cast<TXQPPagePictureObject *>(obj.get());
                pic && std::count(place.printNothing.begin(), place.printNothing.end(), i))
                pic->FPicture.SetScreenOnly();
            objects.push_back(std::move(obj));
        }
    } catch (const std::exception &) {
        // What the file gave back is drawn; the rest of the page is lost.
    }
    return objects;
}

void TXQPPageStore::Reset()
{
    // Destroying the QTemporaryFile removes it from disk. Until another Put opens a new one, Get
    // returns nothing, whatever place it is given.
    m_file.reset();
}

// ---------------------------------------------------------------- page

TXQPPage::TXQPPage(TXQPPageHost *AOwner) : FPreview(AOwner) {}

TXQPPage::~TXQPPage() = default;

TXQPBaseObject *TXQPPage::AddObject(std::unique_ptr<TXQPBaseObject> Item)
{
    // A parked page is read back first, while its place is still known. Then the place is dropped,
    // because the written copy lacks the new object and the next Park has to write again.
    Restore();
    FStored = {};
    FObjects.push_back(std::move(Item));
    return FObjects.back().get();
}

void TXQPPage::ClearObjects()
{
    // Clearing the parked flag first discards the objects in the store without reading them back.
    FParked = false;
    FStored = {};
    FObjects.clear();
    FObjects.shrink_to_fit();
}

bool TXQPPage::Park(TXQPPageStore &Store)
{
    if (FParked)
        return true;
    // An unchanged page that was already written to this store is not written again. When writing
    // fails, the page returns with objects and picture untouched.
    if (!FStored.Valid() || FStore != &Store) {
        FStored = Store.Put(FObjects);
        if (!FStored.Valid())
            return false;
        // Only a plain pointer is kept, so the store has to outlive the pages parked in it.
        FStore = &Store;
    }
    FObjects.clear();
    FObjects.shrink_to_fit();
    FMetafile.Clear();
    FParked = true;
    return true;
}

void TXQPPage::Restore() const
{
    if (!FParked)
        return;
    // The flag falls before the host is told, so a host that asks for the objects inside
    // PageRestored gets them instead of starting a second read. The place stays valid for the next
    // Park.
    FParked = false;
    FObjects = FStore->Get(FStored);
    FPreview->PageRestored(const_cast<TXQPPage &>(*this));
}

void TXQPPage::SizeMetafile(TXQPPageMetafile &Metafile, int PPI) const
{
    // A page of 8.5 x 11 inches at 96 pixels per inch becomes 816 x 1056 pixels.
    const int w = static_cast<int>(Round(FPreview->PageWidth().AsInches() * PPI));
    const int h = static_cast<int>(Round(FPreview->PageHeight().AsInches() * PPI));
    Metafile.SetSize(w, h, PPI);
}

void TXQPPage::DrawContent(TCanvas &ACanvas, int PPI, TPoint Offset, bool WithBackground)
{
    Restore();
    // Objects are drawn in the order they were recorded, so later ones cover earlier ones.
    for (const auto &obj : FObjects) {
        if (!WithBackground && obj->FShapeType == 1)
            continue;
        // An object without a clip area on a canvas without a clip needs no
        // clip change (which a PDF page would record for every object).
        if (FPreview->ClippingEnabled && (obj->OuterClip.ClipType != ctNone || ACanvas.HasClip()))
            SetupObjectClipping(ACanvas, PPI, *obj, Offset, FPreview->ClippingInner, FPreview->ClippingOuter);
        obj->Draw(ACanvas, PPI, Offset, FPreview);
    }
    // Header and footer stand outside every object's clip area.
    auto noClip = [&ACanvas] {
        if (ACanvas.HasClip())
            ACanvas.SelectClipNone();
    };
    noClip();
    if (FPreview->Header()->Visible())
        FPreview->Header()->Draw(ACanvas, PPI, Offset, this, FPreview->NumPages());
    noClip();
    if (FPreview->Footer()->Visible())
        FPreview->Footer()->Draw(ACanvas, PPI, Offset, this, FPreview->NumPages());
    noClip();
}

void TXQPPage::Draw(TXQPPageMetafile &AMetafile, int PPI)
{
    // Clearing drops the extent, so the size is set again before Picture() creates the recording
    // that the canvas draws into.
    AMetafile.Clear();
    SizeMetafile(AMetafile, PPI);
    TCanvas canvas(&AMetafile.Picture());
    // The page shows its own sheet, and a printer's offsets move it by less
    // than the sheet's size: a thin outline is walked no further than a
    // sheet beyond each edge, however far a file places it.
    const int w = AMetafile.Width(), h = AMetafile.Height();
    canvas.SetPictureReach(QRect(-w, -h, 3 * w, 3 * h));
    DrawContent(canvas, PPI, TPoint(0, 0), true);
}

bool TXQPPage::PrintPage()
{
    TXQPPrintTarget &target = FPreview->PrintTarget();
    target.SetTitle(FPreview->Title());
    // When the job cannot be started nothing is drawn and nothing has to be aborted. Once it has
    // begun, an exception aborts it and is passed on to the caller.
    if (!target.BeginDoc())
        return false;
    try {
        PrintMetafile(0, 1);
    } catch (...) {
        target.Abort();
        throw;
    }
    return target.EndDoc();
}

// Position is ignored for one page per sheet, is 1 or 2 for two, and 3 to 6 for four, running left
// to right and then down. Other combinations print nothing.
void TXQPPage::PrintMetafile(int Position, int PerSheet)
{
    TXQPPrintTarget &target = FPreview->PrintTarget();
    const int ppi = target.PixelsPerInch();
    const int border = static_cast<int>(Round(FPreview->PrintBorder().AsInches() * ppi));
    const int ox = target.OffsetX();
    const int oy = target.OffsetY();
    const int pw = target.PhysicalWidth();
    const int ph = target.PhysicalHeight();

    TXQPPageMetafile mf;
    Draw(mf, ppi);

    TRect place;
    bool found = false;
    if (PerSheet == 1) {
        // The paper's corner lies at minus the target's offsets: with an offset of 100 and a paper
        // width of 5000, the place runs from -100 to 4900.
        place = TRect(-ox, -oy, pw - ox, ph - oy);
        found = true;
    } else {
        const TRect R(border - ox, border - oy, pw - ox, ph - oy);
        // The halves and quarters meet in the middle of the area.
        const int mx = (R.Left + R.Right) / 2;
        // Neighbouring places share this edge, so no gap or overlap arises: a range from -50 to
        // 4900 splits at 2425.
        const int my = (R.Top + R.Bottom) / 2;
        if (PerSheet == 2) {
            // Landscape paper is split into a left and a right half, portrait paper into an upper
            // and a lower one.
            const bool landscape = target.Landscape();
            if (Position == 1) {
                place = landscape ? TRect(R.Left, R.Top, mx, R.Bottom) : TRect(R.Left, R.Top, R.Right, my);
                found = true;
            } else if (Position == 2) {
                place = landscape ? TRect(mx, R.Top, R.Right, R.Bottom) : TRect(R.Left, my, R.Right, R.Bottom);
                found = true;
            }
        } else if (PerSheet == 4) {
            found = Position >= 3 && Position <= 6;
            if (Position == 3)
                place = TRect(R.Left, R.Top, mx, my);
            else if (Position == 4)
                place = TRect(mx, R.Top, R.Right, my);
            else if (Position == 5)
                place = TRect(R.Left, my, mx, R.Bottom);
            else if (Position == 6)
                place = TRect(mx, my, R.Right, R.Bottom);
        }
    }
    if (!found)
        return;
    TCanvas &canvas = target.Canvas();
    canvas.SelectClipNone();
    // Width and height are scaled separately, so the page takes on the proportions of its place.
    mf.Play(canvas.Painter(), QRectF(place.Left, place.Top, place.Width(), place.Height()));
}

// ---------------------------------------------------------------- header, footer

TXQPHeaderFooter::TXQPHeaderFooter(TXQPPageHost *Preview) : FPreview(Preview)
{
    // The defaults are set before the hooks exist, so construction does not call into the host.
    // The hooks capture this, which ties them to the object's address.
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetSize(12);
    FFont.SetColor(clBlack);
    FFont.OnChange = [this] { Changed(); };
    FPen.OnChange = [this] { Changed(); };
}

void TXQPHeaderFooter::Changed()
{
    // The preview is refreshed only while it is idle; a change made in another state is stored
    // without a redraw from here.
    if (FPreview && FPreview->PreviewState() == XQPIdle)
        FPreview->UpdatePreview();
}

void TXQPHeaderFooter::SetAlignment(TAlignment v)
{
    if (v == FAlignment)
        return;
    FAlignment = v;
    Changed();
}

void TXQPHeaderFooter::SetCaption(const QString &v)
{
    if (v == FCaption)
        return;
    FCaption = v;
    Changed();
}

void TXQPHeaderFooter::SetShowLine(bool v)
{
    if (v == FShowLine)
        return;
    FShowLine = v;
    Changed();
}

void TXQPHeaderFooter::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    FVisible = v;
    Changed();
}

void TXQPHeaderFooter::SetFont(const TFont &v)
{
    // The hook is set aside during Assign so that taking over the font ends in a single Changed
    // call. Unlike the simpler setters this one does not compare first, so an equal font also
    // refreshes.
    auto hook = std::move(FFont.OnChange);
    FFont.OnChange = nullptr;
    FFont.Assign(v);
    FFont.OnChange = std::move(hook);
    Changed();
}

void TXQPHeaderFooter::SetPen(const TPen &v)
{
    auto hook = std::move(FPen.OnChange);
    FPen.OnChange = nullptr;
    FPen.Assign(v);
    FPen.OnChange = std::move(hook);
    Changed();
}

const TXQPValue &TXQPHeaderFooter::Height()
{
    const int ppi = ScreenPixelsPerInch();
    // The image serves only to measure text, so its size does not matter, but its resolution does:
    // 96 pixels per inch is stored as 3780 dots per metre.
    QImage scratch(8, 8, QImage::Format_RGB32);
    scratch.setDotsPerMeterX(static_cast<int>(Round(ppi / 0.0254L)));
    scratch.setDotsPerMeterY(static_cast<int>(Round(ppi / 0.0254L)));
    TCanvas c(&scratch);
    TXQPFont rec;
    StoreFont(FFont, rec);
    c.Font.SetPixelsPerInch(ppi);
    ApplyFont(c.Font, rec);
    const int px = c.TextHeight(QStringLiteral(" "));
    // Pixels become 1/100 mm, 2540 to the inch: 18 pixels at 96 per inch give 476.25, stored as
    // 476. The returned reference is to a member that the next call overwrites.
    FHeight.SetAsUnits(static_cast<int>(Round(static_cast<long double>(px) * 2540 / ppi)));
    return FHeight;
}

// Besides returning the layout, this leaves the caption font selected on the canvas, which the
// TextOut of header and footer relies on.
TXQPHeaderFooter::Layout TXQPHeaderFooter::Prepare(TCanvas &ACanvas, int PPI, TPoint Offset, TXQPPage *APage)
{
    Layout l;
    l.text = FPreview->Tokenize(FCaption, APage);
    // The caption keeps its point size at the target's resolution.
    TXQPFont rec;
    StoreFont(FFont, rec);
    ACanvas.Font.SetPixelsPerInch(PPI);
    ApplyFont(ACanvas.Font, rec);
    // The line height is measured on a blank, so it does not depend on the caption and holds for
    // an empty one too.
    l.th = ACanvas.TextHeight(QStringLiteral(" "));
    l.tw = ACanvas.TextWidth(l.text);
    TXQPMargins *m = FPreview->Margins();
    l.L = static_cast<int>(Round(m->Left().AsInches() * PPI)) - Offset.x();
    // With a page 8.5 inches wide, a right margin of 0.5 and 600 pixels per inch, the right edge
    // is 4800 before the offset is subtracted.
    l.R = static_cast<int>(Round((FPreview->PageWidth().AsInches() - m->Right().AsInches()) * PPI)) - Offset.x();
    return l;
}

int TXQPHeaderFooter::AlignedX(const Layout &l) const
{
    switch (FAlignment) {
    case taRightJustify: return l.R - l.tw;
    // With edges 300 and 4800 and a text width of 500, the text starts at 2300. A text wider than
    // the span gives a negative remainder and sticks out on both sides.
    case taCenter: return l.L + (l.R - l.L - l.tw) / 2;
    default: return l.L;
    }
}

void TXQPHeaderFooter::SelectPen(TCanvas &ACanvas, int PPI)
{
    ACanvas.Brush.SetStyle(bsClear);
    TXQPPen rec;
    StorePen(FPen, rec);
    ApplyPen(ACanvas.Pen, rec);
    // The pen width counts screen pixels: width 1 on a 96 pixel screen becomes 6 at 600 per inch.
    // A result of 0 is raised to 1, and the width is set after ApplyPen so that the scaled value
    // stays.
    int w = static_cast<int>(Round(static_cast<long double>(FPen.Width()) * PPI / ScreenPixelsPerInch()));
    ACanvas.Pen.SetWidth(w == 0 ? 1 : w);
}

void TXQPHeader::Draw(TCanvas &ACanvas, int PPI, TPoint Offset, TXQPPage *APage, int)
{
    const Layout l = Prepare(ACanvas, PPI, Offset, APage);
    const int top = static_cast<int>(Round(FPreview->Margins()->Top().AsInches() * PPI));
    const int T = top - Offset.y();
    // The line runs one text height below the top margin, under the caption: a margin of 600, a
    // height of 100 and an offset of 50 put the text at 550 and the line at 650.
    const int lineY = top + l.th - Offset.y();
    SelectPen(ACanvas, PPI);
    ACanvas.TextOut(AlignedX(l), T, l.text);
    if (FShowLine) {
        ACanvas.MoveTo(l.L, lineY);
        ACanvas.LineTo(l.R, lineY);
    }
}

void TXQPFooter::Draw(TCanvas &ACanvas, int PPI, TPoint Offset, TXQPPage *APage, int)
{
    const Layout l = Prepare(ACanvas, PPI, Offset, APage);
    const long double bottomIn = FPreview->PageHeight().AsInches() - FPreview->Margins()->Bottom().AsInches();
    // The caption ends at the bottom margin, so its top lies one text height above it. The line is
    // drawn at that same height, above the text.
    const int T = static_cast<int>(Round(bottomIn * PPI)) - l.th - Offset.y();
    SelectPen(ACanvas, PPI);
    ACanvas.TextOut(AlignedX(l), T, l.text);
    if (FShowLine) {
        ACanvas.MoveTo(l.L, T);
        ACanvas.LineTo(l.R, T);
    }
}

// ---------------------------------------------------------------- lookup

TXQPPage *GetPageByNumber(TXQPPageHost *Preview, int PageNum)
{
    // Page numbers count from 1 while the host's index counts from 0. In a document without pages
    // every number takes the error path.
    if (PageNum >= 1 && PageNum <= Preview->NumPages())
        return Preview->Page(PageNum - 1);
    ShowPreviewError(Preview->Owner(), QStringLiteral("Page is out of range."));
    return Preview->CurrentPageObject();
}
