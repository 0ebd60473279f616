#pragma once
// A preview page: the drawing objects recorded on it, in recording order, and
// the picture it was last rendered into for the screen. Header and footer are
// the document's, drawn onto every page with that page's tokens resolved.
#include "GdiCanvas.h"
#include "XQPObjects.h"
#include "XQPTypes.h"

#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QObject;
class QTemporaryFile;
class QPainter;
class TXQPFooter;
class TXQPHeader;
class TXQPPage;
class TXQPPrintTarget;

// What a page, its header and footer and the recording canvas ask of the
// document they belong to.
class TXQPPageHost : public TXQPPreviewServices {
public:
    virtual int NumPages() const = 0;
    // index counts from 0.
    virtual TXQPPage *Page(int index) const = 0;
    virtual TXQPPage *CurrentPageObject() const = 0;
    virtual int CurrentPage() const = 0;
    // The text with "{DATE}", "{TIME}", "{PAGE}" and "{NUMPAGES}" replaced.
    virtual QString Tokenize(const QString &AText, TXQPPage *APage) = 0;
    using TXQPPreviewServices::Tokenize;
    virtual const TXQPValue &PageWidth() const = 0;
    virtual const TXQPValue &PageHeight() const = 0;
    virtual const TXQPValue &PrintBorder() const = 0;
    virtual TXQPMargins *Margins() const = 0;
    virtual TXQPHeader *Header() const = 0;
    virtual TXQPFooter *Footer() const = 0;
    virtual QString Title() const = 0;
    virtual TXQPPrintTarget &PrintTarget() = 0;
    virtual TPreviewState PreviewState() const = 0;
    virtual void UpdatePreview() = 0;
    // The version of the file being read, for the old-format object readers.
    virtual long double LoadingVersion() const = 0;
    // The object named in error boxes and sent with change events: the
    // preview control when one shows the document.
    virtual QObject *Owner() = 0;
    // Announces an object the canvas recorded.
    virtual void CanvasChanged(QObject *Sender) = 0;
    // A page read its objects back from the store it was parked in.
    virtual void PageRestored(TXQPPage &) {}

    // Clip switches every page is drawn with; BackgroundPrint lets direct
    // printing draw the background objects too.
    bool ClippingEnabled = true;
    bool ClippingInner = false;
    bool ClippingOuter = false;
    bool BackgroundPrint = false;
};

// A recorded page picture of a known size in device pixels at a resolution;
// it plays stretched into any rectangle without being rendered again.
// Content that can paint itself into a page picture's pixels on demand, so
// a picture that is only printed never has to be recorded and played back.
class TXQPPictureSource {
public:
    virtual ~TXQPPictureSource() = default;
    // Paints into box, the picture's own pixel rectangle.
    virtual void Paint(QPainter &painter, const QRect &box) const = 0;
    // The same for a print job: the painter maps box to the printer's own
    // pixels, which content of whole-pixel elements may fit itself to.
    virtual void PaintForPrinter(QPainter &painter, const QRect &box) const { Paint(painter, box); }
    // True when nothing it paints falls outside box, so playing it needs no
    // clip (a clip costs a vector page a path and its state written twice).
    virtual bool PaintsInsideBox() const { return false; }
    // True when a printer gets nothing of it, as of a symbol that cannot be
    // drawn: what it paints for the screen is a sign for the user alone.
    virtual bool PrintsNothing() const { return false; }
};

class TXQPPageMetafile {
public:
    void Clear();
    // The picture's extent; drawing outside it is kept but not counted.
    void SetSize(int w, int h, int ppi);
    // Content painted on demand instead of recorded; the recording is made
    // only when someone asks for it. Set the size first.
    void SetSource(std::shared_ptr<const TXQPPictureSource> source);
    // A page drawn straight into pixels at the resolution it is shown at: the
    // pixels are the content, sized and shown as they are.
    void SetPixels(const QImage &pixels, int ppi);
    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }
    int Ppi() const { return m_ppi; }
    bool IsEmpty() const { return (!m_picture || m_picture->isNull()) && !m_source; }
    // Nothing of it goes to a print job: its source paints nothing for a
    // printer, or it is the screen's recording of such a source.
    bool PrintsNothing() const { return m_screenOnly || (m_source && m_source->PrintsNothing()); }
    // The recording holds a source's screen painting that printed nothing.
    void SetScreenOnly() { m_screenOnly = true; }
    // Whoever asks for the picture to change it makes the screen pixels stale.
    QPicture &Picture();
    const QPicture &Picture() const;
    // Stretches the whole picture into r of the painter's coordinates; a
    // print job's painter gets a source's printer painting.
    void Play(QPainter &painter, const QRectF &r, bool printing = false) const;
    // The same for a screen: shrunk pictures are drawn as pixels first and
    // then scaled smoothly, since one-pixel outlines would otherwise break up.
    // The pixels are kept for the next paint until the picture changes.
    void PlayOnScreen(QPainter &painter, const QRectF &r) const;

private:
    QPicture &Recording() const;

    // The recording is made when it is first needed: a page printed and let
    // go, or a symbol painted from its source, never holds one.
    mutable std::optional<QPicture> m_picture;
    // The bounding rectangle the recording carries while it is still empty.
    std::optional<QRect> m_emptyRect;
    std::shared_ptr<const TXQPPictureSource> m_source;
    bool m_screenOnly = false;
    mutable QImage m_screenPixels;
    QSize m_size;
    int m_ppi = 96;
};

// Where a long document keeps the pages it does not show: their objects in
// the preview file's records, in a temporary file, read back when a page is
// drawn or its objects are asked for. Memory then holds a few pages whatever
// the length of the document.
class TXQPPageStore {
public:
    struct Place {
        qint64 at = -1;
        qint64 size = 0;
        // The page pictures, by their place among the objects, that print
        // nothing: their records hold what the screen shows of them, and
        // they come back printing nothing still.
        std::vector<int> printNothing;
        bool Valid() const { return at >= 0; }
    };
    TXQPPageStore();
    ~TXQPPageStore();
    TXQPPageStore(const TXQPPageStore &) = delete;
    TXQPPageStore &operator=(const TXQPPageStore &) = delete;
    // Writes the objects; an invalid place when the store cannot be written.
    Place Put(const std::vector<std::unique_ptr<TXQPBaseObject>> &objects);
    // Reads them back; none when the store cannot be read.
    std::vector<std::unique_ptr<TXQPBaseObject>> Get(const Place &place);
    // Forgets every page written.
    void Reset();

private:
    std::unique_ptr<QTemporaryFile> m_file;
};

class TXQPPage {
public:
    explicit TXQPPage(TXQPPageHost *AOwner);
    ~TXQPPage();
    TXQPPage(const TXQPPage &) = delete;
    TXQPPage &operator=(const TXQPPage &) = delete;

    // The page owns the object from now on; returns it.
    TXQPBaseObject *AddObject(std::unique_ptr<TXQPBaseObject> Item);
    void ClearObjects();
    // Renders the page into AMetafile at PPI pixels per inch: every object
    // (background ones too) under its clip, then header and footer.
    void Draw(TXQPPageMetafile &AMetafile, int PPI);
    // Gives a metafile the preview's page size at PPI.
    void SizeMetafile(TXQPPageMetafile &Metafile, int PPI) const;
    // The drawing itself, onto any canvas at PPI, positions shifted by Offset.
    // Background objects (ShapeType 1) are left out unless WithBackground.
    void DrawContent(TCanvas &ACanvas, int PPI, TPoint Offset, bool WithBackground);
    // The page alone as a print job of its own, one page per sheet.
    bool PrintPage();
    // Renders at PPI and plays the picture into place Position of a sheet of
    // PerSheet pages on the preview's print target (0 with 1: the whole paper).
    void PrintMetafile(int Position, int PerSheet);
    // Reads the page's objects in the old fixed-layout preview format.
    void LoadFromStreamOld(QIODevice &Stream);
    // Writes the objects to the store and lets them go, with the rendered
    // picture; they come back when next asked for. False (the page keeps
    // them) when the store cannot take them.
    bool Park(TXQPPageStore &Store);
    bool Parked() const { return FParked; }

    const TXQPPageMetafile &MetaFile() const { return FMetafile; }
    TXQPPageMetafile &MetaFile() { return FMetafile; }
    int PageNum() const { return FPageNum; }
    void SetPageNum(int n) { FPageNum = n; }
    const std::vector<std::unique_ptr<TXQPBaseObject>> &Objects() const
    {
        Restore();
        return FObjects;
    }
    TXQPPageHost *Preview() const { return FPreview; }

private:
    void Restore() const;

    TXQPPageMetafile FMetafile;
    mutable std::vector<std::unique_ptr<TXQPBaseObject>> FObjects;
    int FPageNum = 0;
    TXQPPageHost *FPreview = nullptr;
    // Where the objects were written; kept while they stay as written, so a
    // page shown again and left is not written twice.
    TXQPPageStore *FStore = nullptr;
    TXQPPageStore::Place FStored;
    mutable bool FParked = false;
};

// Header or footer of every page of a document.
class TXQPHeaderFooter {
public:
    explicit TXQPHeaderFooter(TXQPPageHost *Preview);
    virtual ~TXQPHeaderFooter() = default;
    TXQPHeaderFooter(const TXQPHeaderFooter &) = delete;
    TXQPHeaderFooter &operator=(const TXQPHeaderFooter &) = delete;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &v);
    TFont &Font() { return FFont; }
    void SetFont(const TFont &v);
    TPen &Pen() { return FPen; }
    void SetPen(const TPen &v);
    bool ShowLine() const { return FShowLine; }
    void SetShowLine(bool v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    // The height of one line of the caption font, measured at screen resolution.
    const TXQPValue &Height();

    // Draws the caption and its line for one page in device pixels of ACanvas.
    virtual void Draw(TCanvas &ACanvas, int PPI, TPoint Offset, TXQPPage *APage, int NumPages) = 0;
    // Reads the old file record: caption, font, pen, line and visibility.
    void LoadFromStreamOld(QIODevice &Stream);

protected:
    void Changed();
    // Caption font at PPI, the text with its tokens, and the line-free layout
    // values shared by header and footer.
    struct Layout {
        QString text;
        int th = 0, tw = 0, L = 0, R = 0;
    };
    Layout Prepare(TCanvas &ACanvas, int PPI, TPoint Offset, TXQPPage *APage);
    int AlignedX(const Layout &l) const;
    void SelectPen(TCanvas &ACanvas, int PPI);

    TAlignment FAlignment = taLeftJustify;
    QString FCaption;
    TFont FFont;
    TPen FPen;
    TXQPPageHost *FPreview = nullptr;
    bool FShowLine = true;
    bool FVisible = true;
    TXQPValue FHeight;
};

class TXQPHeader : public TXQPHeaderFooter {
public:
    using TXQPHeaderFooter::TXQPHeaderFooter;
    void Draw(TCanvas &ACanvas, int PPI, TPoint Offset, TXQPPage *APage, int NumPages) override;
};

class TXQPFooter : public TXQPHeaderFooter {
public:
    using TXQPHeaderFooter::TXQPHeaderFooter;
    void Draw(TCanvas &ACanvas, int PPI, TPoint Offset, TXQPPage *APage, int NumPages) override;
};

// The page with that number; out of range, the preview's error box and the
// current page.
TXQPPage *GetPageByNumber(TXQPPageHost *Preview, int PageNum);
