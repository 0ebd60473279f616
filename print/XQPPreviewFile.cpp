// Preview documents in files: the keyed-block format of version 2.12 and the
// older fixed layout. A file is read whole into a staging document first and
// only then replaces the preview's pages, so a damaged file leaves the
// preview as it was.
#include "XQPDocument.h"

#include "NamedFileRead.h"

#include "BinaryStream.h"
#include "XQPStream.h"

#include <QBuffer>
#include <QDateTime>
#include <QSaveFile>

// Staging area for one file. The readers fill it and ApplyLoaded moves it into the document. The
// flags setup, margins and shadow, and present in the nested struct, record whether the file held
// that part; where one stays false, ApplyLoaded keeps the document's current settings.
struct TXQPLoadedDocument {
    bool setup = false;
    int pageWidth = 0, pageHeight = 0, paperSize = 0, orientation = 0;
    bool margins = false;
    int left = 0, top = 0, right = 0, bottom = 0, marginsVisible = 0;
    TXQPPen marginPen;
    bool shadow = false;
    int shadowColor = 0, shadowWidth = 0, shadowVisible = 0;
    // The page count the file announces. It is used for the order check in ReadBlocks and for the
    // progress percentage; the number of pages actually read may differ from it.
    int expected = 0;
    struct HeaderFooter {
        bool present = false;
        int alignment = 0;
        QString caption;
        bool showLine = true, visible = true;
        TXQPFont font;
        TXQPPen pen;
    } header, footer;
    // One inner list per page, in file order. ApplyLoaded moves the objects out, so a staged
    // document can be applied once.
    std::vector<std::vector<std::unique_ptr<TXQPBaseObject>>> pages;
};

namespace {

// The keys of the document's blocks.
namespace K {
// This key is in each block and holds its number, which ReadBlocks switches on: 1 page, 2 page
// setup, 3 margins, 4 shadow, 5 date and page count, 6 header, 7 footer, 10 object.
constexpr const char *Block = "10.00";
constexpr const char *PageWidth = "2.01";
constexpr const char *PageHeight = "2.02";
constexpr const char *PaperSize = "2.03";
constexpr const char *Orientation = "2.04";
constexpr const char *MarginLeft = "3.01";
constexpr const char *MarginTop = "3.02";
constexpr const char *MarginRight = "3.03";
constexpr const char *MarginBottom = "3.04";
constexpr const char *MarginsVisible = "3.05";
constexpr const char *ShadowColor = "4.01";
constexpr const char *ShadowWidth = "4.02";
constexpr const char *ShadowVisible = "4.03";
constexpr const char *SavedOn = "5.01";
constexpr const char *PageCount = "5.02";
constexpr const char *HeaderAlignment = "6.01";
constexpr const char *HeaderShowLine = "6.03";
constexpr const char *HeaderVisible = "6.04";
constexpr const char *FooterAlignment = "7.01";
constexpr const char *FooterShowLine = "7.03";
constexpr const char *FooterVisible = "7.04";
// Shared by header and footer; the block number tells the two captions apart.
constexpr const char *Caption = "50.00";
} // namespace K

// Turns a decimal text into a number by way of the key bytes, the same form in which SaveToStream
// writes the version. A bound such as "2.12" is therefore compared in the file's own
// representation and not against a separately rounded literal.
long double KeyValue(const char *decimal)
{
    return ExtendedFromBytes(Key(decimal).data());
}

// Reads a count, then for each object its kind followed by its body. No length is stored with a
// body, so an unknown kind cannot be skipped and ends the load; ReadBlocks, by contrast, passes
// over kinds it does not know.
void ReadOldObjects(QIODevice &s, long double version, std::vector<std::unique_ptr<TXQPBaseObject>> &into)
{
    const int count = ReadCount(s, 4);
    for (int i = 0; i < count; ++i) {
        const int kind = ReadInt32(s);
        std::unique_ptr<TXQPBaseObject> obj = kind >= 1 && kind <= 12 ? CreateObjectOfKind(kind) : nullptr;
        if (!obj)
            throw TXQPFileError(QStringLiteral("The old preview file holds an object of unknown kind %1.").arg(kind));
        LoadObjectOld(*obj, s, version);
        into.push_back(std::move(obj));
    }
}

// The fields have no keys here, so the order of the reads is the format. No alignment is among
// them, which is why ApplyLoaded leaves the alignment alone for old files.
void ReadOldHeaderFooter(QIODevice &s, TXQPLoadedDocument::HeaderFooter &hf)
{
    hf.present = true;
    hf.caption = StreamReadStr(s);
    hf.font = StreamReadFont(s);
    hf.pen = StreamReadPen(s);
    hf.showLine = StreamReadByte(s) != 0;
    hf.visible = StreamReadByte(s) != 0;
}

// Reads the fixed layout from just after the version number. Margins and shadow are not part of
// it, so their flags stay false and the document keeps its own.
void ReadOld(QIODevice &s, long double version, TXQPLoadedDocument &doc)
{
    doc.setup = true;
    doc.orientation = StreamReadByte(s) ? XQPLandscape : XQPPortrait;
    // Height comes before width in this layout; swapping the two reads would turn the page.
    doc.pageHeight = InFileRange(ReadInt32(s), 0, XQPFileLimits::PageLength);
    doc.pageWidth = InFileRange(ReadInt32(s), 0, XQPFileLimits::PageLength);
    // No paper size is stored in this layout; -1 marks it as not given for the range test in
    // ApplyLoaded.
    doc.paperSize = -1;
    ReadOldHeaderFooter(s, doc.header);
    ReadOldHeaderFooter(s, doc.footer);
    const int pages = ReadCount(s, 4);
    doc.expected = pages;
    for (int i = 0; i < pages; ++i) {
        doc.pages.emplace_back();
        ReadOldObjects(s, version, doc.pages.back());
    }
}

void ReadHeaderFooterBlock(const TXQPExtValueList &v, TXQPLoadedDocument::HeaderFooter &hf, bool header)
{
    hf.present = true;
    hf.alignment = v.FindIntValue(header ? K::HeaderAlignment : K::FooterAlignment);
    hf.caption = v.FindStrValue(K::Caption);
    hf.showLine = v.FindIntValue(header ? K::HeaderShowLine : K::FooterShowLine) != 0;
    hf.visible = v.FindIntValue(header ? K::HeaderVisible : K::FooterVisible) != 0;
    hf.font = v.GeTXQPFont();
    hf.pen = v.GeTXQPPen();
}

// Reads blocks until the stream ends and sorts each into the staged document by its number. The
// setup blocks may come in any order, but a page needs the page count before it and an object
// needs a page before it.
void ReadBlocks(QIODevice &s, TXQPLoadedDocument &doc)
{
    TXQPExtValueList v;
    while (!s.atEnd()) {
        v.LoadFromStream(s);
        switch (v.FindIntValue(K::Block)) {
        case 1:
            // A count of at least 1 is required before the first page. The pages are not held to
            // that count: a file that announces 3 and holds 5 yields 5.
            if (doc.expected <= 0)
                throw TXQPFileError(QStringLiteral("A page comes before the number of pages is known."));
            doc.pages.emplace_back();
            break;
        case 2:
            doc.setup = true;
            doc.pageWidth = v.FindIntValue(K::PageWidth, 0, XQPFileLimits::PageLength);
            doc.pageHeight = v.FindIntValue(K::PageHeight, 0, XQPFileLimits::PageLength);
            doc.paperSize = v.FindIntValue(K::PaperSize);
            doc.orientation = v.FindIntValue(K::Orientation);
            break;
        case 3:
            doc.margins = true;
            doc.left = v.FindLength(K::MarginLeft);
            doc.top = v.FindLength(K::MarginTop);
            doc.right = v.FindLength(K::MarginRight);
            doc.bottom = v.FindLength(K::MarginBottom);
            doc.marginsVisible = v.FindIntValue(K::MarginsVisible);
            doc.marginPen = v.GeTXQPPen();
            break;
        case 4:
            doc.shadow = true;
            doc.shadowColor = v.FindIntValue(K::ShadowColor);
            doc.shadowWidth = v.FindIntValue(K::ShadowWidth, 0, XQPFileLimits::PenWidth);
            doc.shadowVisible = v.FindIntValue(K::ShadowVisible);
            break;
        case 5:
            doc.expected = v.FindIntValue(K::PageCount, 0, INT32_MAX);
            break;
        case 6: ReadHeaderFooterBlock(v, doc.header, true); break;
        case 7: ReadHeaderFooterBlock(v, doc.footer, false); break;
        case 10: {
            // An object carries no page reference in this loop; it belongs to the page block read
            // last.
            if (doc.pages.empty())
                throw TXQPFileError(QStringLiteral("An object comes before the first page."));
            std::unique_ptr<TXQPBaseObject> obj = LoadObjectFromStream(v, s);
            if (!obj)
                break; // a kind this program does not know
            doc.pages.back().push_back(std::move(obj));
            break;
        }
        // The block has already been read in full, so an unknown number is passed over and reading
        // goes on with the next block.
        default: break;
        }
    }
}

// Stream read errors become file errors with a message the user can read.
template <class F>
void Guarded(F &&f)
{
    // A TXQPFileError thrown by a reader is not caught here and keeps its own, more exact message.
    try {
        f();
    } catch (const StreamReadError &) {
        throw TXQPFileError(QStringLiteral("The preview file ends early or is damaged."));
    }
}

// Builds a free-standing font from a file record, so that a header or footer takes it over as a
// whole in one call.
TFont FontOf(const TXQPFont &rec)
{
    TFont f;
    f.SetPixelsPerInch(ScreenPixelsPerInch());
    ApplyFont(f, rec);
    return f;
}

TPen PenOf(const TXQPPen &rec)
{
    TPen p;
    ApplyPen(p, rec);
    return p;
}

// Fills the list with one header or footer block and leaves the writing to the caller. The keys
// must match those in ReadHeaderFooterBlock, its counterpart for loading.
void AddHeaderFooter(TXQPExtValueList &v, TXQPHeaderFooter &hf, bool header)
{
    v.AddIntVal(K::Block, header ? 6 : 7);
    v.AddIntVal(header ? K::HeaderAlignment : K::FooterAlignment, hf.Alignment());
    v.AddStrVal(K::Caption, hf.Caption());
    v.AddIntVal(header ? K::HeaderShowLine : K::FooterShowLine, hf.ShowLine() ? 1 : 0);
    v.AddIntVal(header ? K::HeaderVisible : K::FooterVisible, hf.Visible() ? 1 : 0);
    TXQPFont font;
    StoreFont(hf.Font(), font);
    v.AddMcFont(font);
    TXQPPen pen;
    StorePen(hf.Pen(), pen);
    v.AddMcPen(pen);
}

} // namespace

// ---------------------------------------------------------------- saving

void TXQPDocument::SaveToFile(const QString &AFileName)
{
    // QSaveFile writes to a temporary file and replaces the target on commit. If SaveToStream
    // throws, the commit is never reached and an existing file keeps its old content.
    QSaveFile f(AFileName);
    if (!f.open(QIODevice::WriteOnly))
        throw TXQPFileError(QStringLiteral("'%1' cannot be written: %2").arg(AFileName, f.errorString()));
    SaveToStream(f);
    // The commit also fails if an earlier write failed, so this one test covers the writes made by
    // SaveToStream.
    if (!f.commit())
        throw TXQPFileError(QStringLiteral("'%1' cannot be written: %2").arg(AFileName, f.errorString()));
}

void TXQPDocument::SaveToStream(QIODevice &AStream)
{
    // While the state is XQPSaving, LoadFromFile returns false, so a progress handler cannot load
    // another file over the pages being written.
    StateGuard guard(*this, XQPSaving);
    // The version stands in front of the blocks. LoadFromFile takes it off before handing the rest
    // to LoadFromStream, which starts at the first block.
    WriteExtendedBytes(AStream, Key("2.12"));
    TXQPExtValueList v;
    v.AddIntVal(K::Block, 2);
    v.AddIntVal(K::PageWidth, FPageWidth.AsUnits());
    v.AddIntVal(K::PageHeight, FPageHeight.AsUnits());
    v.AddIntVal(K::PaperSize, FPageSize);
    v.AddIntVal(K::Orientation, FOrientation);
    v.SaveToStream(AStream);

    v.AddIntVal(K::Block, 3);
    v.AddIntVal(K::MarginLeft, FMargins->Left().AsUnits());
    v.AddIntVal(K::MarginTop, FMargins->Top().AsUnits());
    v.AddIntVal(K::MarginRight, FMargins->Right().AsUnits());
    v.AddIntVal(K::MarginBottom, FMargins->Bottom().AsUnits());
    v.AddIntVal(K::MarginsVisible, FMargins->Visible() ? 1 : 0);
    TXQPPen pen;
    StorePen(FMargins->Pen(), pen);
    v.AddMcPen(pen);
    v.SaveToStream(AStream);

    v.AddIntVal(K::Block, 4);
    v.AddIntVal(K::ShadowColor, static_cast<int32_t>(Shadow()->Color()));
    v.AddIntVal(K::ShadowWidth, Shadow()->Width());
    v.AddIntVal(K::ShadowVisible, Shadow()->Visible() ? 1 : 0);
    v.SaveToStream(AStream);

    const QDateTime now = QDateTime::currentDateTime();
    // Days since 30 December 1899, with the time of day as a fraction of 86400000 milliseconds.
    // Noon on 1 January 1900 gives 2 + 0.5 = 2.5.
    const long double date = QDate(1899, 12, 30).daysTo(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0L;
    v.AddIntVal(K::Block, 5);
    v.AddExtVal(K::SavedOn, date);
    // This block must precede the page blocks, since ReadBlocks refuses a page while the count is
    // unknown.
    v.AddIntVal(K::PageCount, NumPages());
    v.SaveToStream(AStream);

    AddHeaderFooter(v, *FHeader, true);
    v.SaveToStream(AStream);
    AddHeaderFooter(v, *FFooter, false);
    v.SaveToStream(AStream);

    const int n = NumPages();
    // Page numbers start at 1 and FPages at 0. Each page block is followed by its objects, which
    // is how loading knows where they belong.
    for (int i = 1; i <= n; ++i) {
        v.AddIntVal(K::Block, 1);
        v.SaveToStream(AStream);
        for (const auto &obj : FPages[static_cast<size_t>(i - 1)]->Objects())
            SaveObjectToStream(*obj, AStream);
        // With three pages the handler gets 33, 67 and 100. With none the loop does not run, so n
        // is never 0 in the division.
        emit OnSaveProgress(static_cast<int>(Round(static_cast<long double>(i) / n * 100)));
    }
}

// ---------------------------------------------------------------- loading

bool TXQPDocument::LoadFromFile(const QString &AFileName)
{
    // From here to the BeforeLoad answer nothing in the document is changed, so every refusal
    // leaves it as it was.
    if (FPreviewState != XQPIdle)
        return false;
    QByteArray data;
    QString why;
    if (!ReadNamedFile(AFileName, kMaxFileBytes, data, why))
        throw TXQPFileError(QStringLiteral("'%1' cannot be opened: %2").arg(AFileName, why));
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    // The version number takes ten bytes. Testing the size first matters because ReadExtended runs
    // outside Guarded, where a short read would not become a TXQPFileError.
    if (data.size() < 10)
        throw TXQPFileError(QStringLiteral("'%1' is not a preview file.").arg(AFileName));
    const long double version = ReadExtended(in);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(version >= KeyValue("2.0") && version <= KeyValue("2.12")))
        throw TXQPFileError(QStringLiteral("'%1' is a preview file of a version this program does not read.").arg(AFileName));
    bool load = true;
    emit BeforeLoad(static_cast<double>(version), &load);
    if (!load)
        return false;
    // Set only once the file is accepted. TXQPPage::LoadFromStreamOld reads it back through
    // LoadingVersion.
    FLoadingVersion = version;
    // Versions compare as plain numbers, so 2.12 lies above 2.1 and takes the keyed blocks, while
    // 2.0 takes the fixed layout below.
    if (version >= KeyValue("2.1")) {
        LoadFromStream(in);
        return true;
    }
    TXQPLoadedDocument doc;
    {
        // The inner braces end the loading state before the pages are laid out and drawn. If
        // ReadOld throws, ApplyLoaded is not reached.
        StateGuard guard(*this, XQPLoading);
        Guarded([&] { ReadOld(in, version, doc); });
        ApplyLoaded(doc, true);
    }
    LayoutPages();
    RenderAllPages();
    UpdatePreview();
    return true;
}

void TXQPDocument::LoadFromStream(QIODevice &AStream)
{
    TXQPLoadedDocument doc;
    {
        // The whole stream is staged before ApplyLoaded touches a page. The guard's scope closes
        // ahead of UpdatePreview, as in the old-format path.
        StateGuard guard(*this, XQPLoading);
        Guarded([&] { ReadBlocks(AStream, doc); });
        ApplyLoaded(doc, false);
    }
    UpdatePreview();
}

// Replaces the pages and the settings that were present in the file. The old pages are gone after
// the first statement, so callers must have read everything successfully before they call this.
void TXQPDocument::ApplyLoaded(TXQPLoadedDocument &doc, bool oldFormat)
{
    ClearPages();
    if (doc.setup) {
        // Sizes, paper size and orientation go straight into the fields rather than through
        // SetPaperSize and SetOrientation, so width and height stay as the file gives them.
        FPageWidth.SetAsUnits(doc.pageWidth);
        FPageHeight.SetAsUnits(doc.pageHeight);
        // A number outside the known sizes leaves the current paper size in place.
        if (doc.paperSize >= A3 && doc.paperSize <= Custom)
            FPageSize = static_cast<TXQPPaperSize>(doc.paperSize);
        FOrientation = doc.orientation == XQPLandscape ? XQPLandscape : XQPPortrait;
    }
    if (doc.margins) {
        FMargins->Left().SetAsUnits(doc.left);
        FMargins->Top().SetAsUnits(doc.top);
        FMargins->Right().SetAsUnits(doc.right);
        FMargins->Bottom().SetAsUnits(doc.bottom);
        FMargins->SetVisible(doc.marginsVisible != 0);
        FMargins->Pen().SetColor(doc.marginPen.Color);
        FMargins->Pen().SetStyle(doc.marginPen.Style);
        FMargins->Pen().SetWidth(doc.marginPen.Width);
    }
    if (doc.shadow) {
        Shadow()->SetColor(static_cast<TColor>(doc.shadowColor));
        Shadow()->SetWidth(doc.shadowWidth);
        Shadow()->SetVisible(doc.shadowVisible != 0);
    }
    // Skips a header or footer the file did not hold. An alignment number that is neither centre
    // nor right becomes left, so no stray value reaches the setter.
    auto applyHF = [](TXQPHeaderFooter &hf, const TXQPLoadedDocument::HeaderFooter &d, bool withAlignment) {
        if (!d.present)
            return;
        if (withAlignment)
            hf.SetAlignment(d.alignment == taCenter ? taCenter : d.alignment == taRightJustify ? taRightJustify : taLeftJustify);
        hf.SetCaption(d.caption);
        hf.SetShowLine(d.showLine);
        hf.SetVisible(d.visible);
        hf.SetFont(FontOf(d.font));
        hf.SetPen(PenOf(d.pen));
    };
    applyHF(*FHeader, doc.header, !oldFormat);
    applyHF(*FFooter, doc.footer, !oldFormat);

    int read = 0;
    for (auto &objects : doc.pages) {
        // Makes the new page current; the objects below are added through FCurrentPage.
        NewPage();
        for (auto &obj : objects) {
            // An old object without a page number gets that of the page it lands on. This has to
            // happen before the move, which leaves obj empty.
            if (oldFormat && obj->FPreviewPage == 0)
                obj->FPreviewPage = FCurrentPage->PageNum();
            FCurrentPage->AddObject(std::move(obj));
        }
        // Counted once the page's objects are in. With 4 expected pages the first reports 25; with
        // 2 expected and 3 present the third is capped at 100.
        ++read;
        // A count that a damaged file made 0 (or too small) reports the pages
        // as all read rather than dividing by it.
        if (!oldFormat)
            emit OnLoadProgess(doc.expected > 0
                                   ? static_cast<int>(Round(std::min<long double>(static_cast<long double>(read) / doc.expected, 1) * 100))
                                   : 100);
    }
    // A file without pages still leaves the document with one blank page.
    if (FPages.empty())
        NewPage();
}

// ---------------------------------------------------------------- page and header records

void TXQPPage::LoadFromStreamOld(QIODevice &Stream)
{
    // The objects are read completely before ClearObjects, so a damaged stream throws while the
    // page still has its old content.
    std::vector<std::unique_ptr<TXQPBaseObject>> objects;
    Guarded([&] { ReadOldObjects(Stream, FPreview->LoadingVersion(), objects); });
    ClearObjects();
    for (auto &obj : objects)
        AddObject(std::move(obj));
}

void TXQPHeaderFooter::LoadFromStreamOld(QIODevice &Stream)
{
    // Read into a local record first, so a failed read changes none of the fields.
    TXQPLoadedDocument::HeaderFooter d;
    Guarded([&] { ReadOldHeaderFooter(Stream, d); });
    FCaption = d.caption;
    TFont font = FontOf(d.font);
    // The change hooks are taken off while font and pen are overwritten, so that no handler runs
    // on a half-loaded header or footer.
    auto fontHook = std::move(FFont.OnChange);
    auto penHook = std::move(FPen.OnChange);
    // Moving from a hook need not leave it empty, so both are cleared explicitly.
    FFont.OnChange = nullptr;
    FPen.OnChange = nullptr;
    FFont.Assign(font);
    ApplyPen(FPen, d.pen);
    // The hooks go back only after both values are in place, so this load itself reports no change
    // through them.
    FFont.OnChange = std::move(fontHook);
    FPen.OnChange = std::move(penHook);
    FShowLine = d.showLine;
    FVisible = d.visible;
}
