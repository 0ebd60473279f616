/*
 * Turns WMF and EMF bytes into SVG text and checks their layout before a library parses them. Each
 * decoder first calls its own plausibility check and returns an empty array if that refuses, then
 * copies the input into a writable buffer, runs the converter and copies the text out before
 * releasing what the library allocated. The checks walk the records by their claimed sizes and
 * accept a picture once they reach its end record. The font table serves both the WMF decoder and
 * the list of font files, so the two have to stay in step.
 */
#include "MetafileSvg.h"

#include <QFileInfo>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <vector>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace {

// Neither reader checks bounds: the caller must already know that the 2 or 4 bytes at this offset
// exist. Unaligned offsets are fine.
quint16 ReadLe16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 ReadLe32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// The converter insists on PostScript faces; the metric-compatible
// Liberation faces installed with the program stand in for them.
char kDir1[] = "/usr/share/fonts/truetype/liberation2";
char kDir2[] = "/usr/share/fonts/truetype/liberation";
char *kFontDirs[] = {kDir1, kDir2, nullptr};
// The null name in the last entry ends the table and stops the loop in MetafileFontFiles. Fourteen
// names share twelve files, as Symbol and ZapfDingbats fall back to the plain sans face.
wmfMapping kPsFaces[] = {
    {const_cast<char *>("Times-Roman"), const_cast<char *>("LiberationSerif-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Times-Italic"), const_cast<char *>("LiberationSerif-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Times-Bold"), const_cast<char *>("LiberationSerif-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Times-BoldItalic"), const_cast<char *>("LiberationSerif-BoldItalic.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Helvetica"), const_cast<char *>("LiberationSans-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Helvetica-Oblique"), const_cast<char *>("LiberationSans-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Helvetica-Bold"), const_cast<char *>("LiberationSans-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Helvetica-BoldOblique"), const_cast<char *>("LiberationSans-BoldItalic.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Courier"), const_cast<char *>("LiberationMono-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Courier-Oblique"), const_cast<char *>("LiberationMono-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Courier-Bold"), const_cast<char *>("LiberationMono-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Courier-BoldOblique"), const_cast<char *>("LiberationMono-BoldItalic.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("Symbol"), const_cast<char *>("LiberationSans-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char *>("ZapfDingbats"), const_cast<char *>("LiberationSans-Regular.ttf"), FT_ENCODING_NONE},
    {nullptr, nullptr, FT_ENCODING_NONE},
};

} // namespace

bool WmfLayoutPlausible(const QByteArray &wmf)
{
    qsizetype at = 0;
    // The size test comes first so that the 4-byte read stays inside a very short input.
    if (wmf.size() >= 22 && ReadLe32(wmf, 0) == 0x9AC6CDD7u)
        at = 22; // placeable header
    if (wmf.size() - at < 18)
        return false;
    const quint16 type = ReadLe16(wmf, at);
    const quint16 headerWords = ReadLe16(wmf, at + 2);
    // WMF counts sizes in 16-bit words, hence the doubling, done in 64 bits so that a claim near
    // the 32-bit limit cannot wrap to a small number.
    const quint64 sizeBytes = 2ull * ReadLe32(wmf, at + 6);
    // A record takes at least 6 bytes, so with 600 bytes available a claim of more than 100
    // objects is refused below.
    const quint16 objects = ReadLe16(wmf, at + 10);
    const quint64 maxRecordBytes = 2ull * ReadLe32(wmf, at + 12);
    const qsizetype available = wmf.size() - at;
    // The sizes the header claims are what the library allocates from; none
    // may exceed the bytes there are.
    if ((type != 1 && type != 2) || headerWords != 9 || sizeBytes > static_cast<quint64>(available) ||
        sizeBytes < 18 || maxRecordBytes > static_cast<quint64>(available) || maxRecordBytes < 6 ||
        objects > available / 6)
        return false;
    // Every record lies inside the file, within the largest size claimed,
    // up to the end record.
    const qsizetype end = at + static_cast<qsizetype>(sizeBytes);
    // Records start right after the 18-byte header. The smallest picture to pass has 24 bytes from
    // there on back: the header and a 6-byte end record, found at once with pos at 18.
    qsizetype pos = at + 18;
    while (pos + 6 <= end) {
        // The size (4 bytes) and function (2 bytes) are readable because of the loop condition.
        // The minimum of 6 also keeps the walk moving: a size of zero would repeat the same record
        // forever.
        const quint64 recordBytes = 2ull * ReadLe32(wmf, pos);
        const quint16 function = ReadLe16(wmf, pos + 4);
        if (recordBytes < 6 || recordBytes > maxRecordBytes || recordBytes > static_cast<quint64>(end - pos))
            return false;
        if (function == 0)
            return true;
        pos += static_cast<qsizetype>(recordBytes);
    }
    // The bytes ran out before an end record.
    return false;
}

bool EmfLayoutPlausible(const QByteArray &emf)
{
    // The header record: type 1, its size, bounds and frame, " EMF", version,
    // the file's size in bytes and record count, handles, the description's
    // length (UTF-16 units) and offset, then optional pixel format fields.
    if (emf.size() < 88 || ReadLe32(emf, 0) != 1 || ReadLe32(emf, 40) != 0x464D4520u)
        return false;
    const quint32 headerSize = ReadLe32(emf, 4);
    const quint32 fileBytes = ReadLe32(emf, 48);
    const quint32 descLength = ReadLe32(emf, 60);
    const quint32 descOffset = ReadLe32(emf, 64);
    if (headerSize < 88 || headerSize % 4 != 0 || headerSize > static_cast<quint64>(emf.size()) ||
        fileBytes > static_cast<quint64>(emf.size()) || fileBytes < headerSize)
        return false;
    // The description must fit inside the header, at 2 bytes a unit: with a 108-byte header and
    // offset 100, a length of 4 ends at 108 and passes, while 5 ends at 110 and is refused.
    if (descLength > 0 &&
        (descOffset < 88 || static_cast<quint64>(descOffset) + 2ull * descLength > headerSize))
        return false;
    // An offset without a length is read by the converter up to a null
    // character, wherever that is.
    if (descLength == 0 && descOffset != 0)
        return false;
    // Shorter headers do not hold these fields; the same bytes would belong to the next record.
    if (headerSize >= 100) {
        const quint32 pixelFormatSize = ReadLe32(emf, 88);
        const quint32 pixelFormatOffset = ReadLe32(emf, 92);
        if (pixelFormatSize > 0 &&
            (pixelFormatOffset < 88 || static_cast<quint64>(pixelFormatOffset) + pixelFormatSize > headerSize))
            return false;
    }
    // Records follow one another inside the file up to the end-of-file record.
    qsizetype pos = 0;
    // The walk starts at the header, itself the first record, and is bounded by the size the
    // header claims, so bytes beyond that are ignored.
    while (pos + 8 <= static_cast<qsizetype>(fileBytes)) {
        const quint32 type = ReadLe32(emf, pos);
        const quint32 size = ReadLe32(emf, pos + 4);
        // The subtraction cannot wrap, since the loop condition keeps pos below fileBytes.
        if (size < 8 || size % 4 != 0 || size > fileBytes - static_cast<quint64>(pos))
            return false;
        if (type == 14) // EMR_EOF
            return true;
        pos += size;
    }
    return false;
}

QStringList MetafileFontFiles()
{
    QStringList files;
    // These directories repeat those in kFontDirs; one added there must be added here too, or its
    // fonts would not be listed. A face present in both is listed under both paths.
    for (const char *dir : {kDir1, kDir2})
        for (const wmfMapping *face = kPsFaces; face->name; ++face) {
            const QString file = QString::fromLatin1(dir) + QLatin1Char('/') + QString::fromLatin1(face->mapping);
            if (!files.contains(file) && QFileInfo::exists(file))
                files << file;
        }
    return files;
}

QByteArray DecodeWmfToSvg(const QByteArray &wmf)
{
    if (!WmfLayoutPlausible(wmf))
        return {};
    wmfAPI_Options options;
    // Fields not set below stay null or zero.
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    options.fontdirs = kFontDirs;
    options.font.ps = kPsFaces;
    // The flags tell the library which option fields to honour, so setting another field needs its
    // flag as well.
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed create can still leave an object behind to release.
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    // The library reads from a buffer it may not write to; give it a copy.
    std::vector<unsigned char> input(wmf.begin(), wmf.end());
    QByteArray svg;
    wmfD_Rect bbox;
    if (wmf_mem_open(api, input.data(), static_cast<long>(input.size())) == wmf_E_None) {
        // The scan must precede playing: it yields the bounding box that the output settings and
        // wmf_play need.
        if (wmf_scan(api, 0, &bbox) == wmf_E_None) {
            wmf_svg_t *ddata = WMF_SVG_GetData(api);
            unsigned int width = 0;
            unsigned int height = 0;
            wmf_display_size(api, &width, &height, 72, 72);
            // With no file given, the stream collects its output in memory.
            ddata->out = wmf_stream_create(api, nullptr);
            ddata->Description = const_cast<char *>("picture");
            ddata->bbox = bbox;
            // A picture that rounds to nothing still gets a size of at least 1 by 1.
            ddata->width = width ? width : 1;
            ddata->height = height ? height : 1;
            const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
            char *text = nullptr;
            unsigned long length = 0;
            // Destroying the stream is what hands over the text, so it happens even when playing
            // failed; partial output is then dropped. The copy is made before the api object goes.
            wmf_stream_destroy(api, ddata->out, &text, &length);
            if (played && text && length)
                svg = QByteArray(text, static_cast<int>(length));
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

QByteArray DecodeEmfToSvg(const QByteArray &emf)
{
    if (!EmfLayoutPlausible(emf))
        return {};
    generatorOptions options;
    std::memset(&options, 0, sizeof options);
    options.nameSpace = nullptr; // a prefix would be allocated and never freed
    options.verbose = false;
    options.emfplus = true;
    // Asks for the enclosing svg element, so that the result is a whole document.
    options.svgDelimiter = true;
    std::vector<char> input(emf.begin(), emf.end());
    char *out = nullptr;
    size_t outLength = 0;
    // Unlike the WMF calls, nonzero means success here.
    const int ok = emf2svg(input.data(), input.size(), &out, &outLength, &options);
    QByteArray svg;
    if (ok && out && outLength)
        svg = QByteArray(out, static_cast<int>(outLength));
    // The converter's buffer is the caller's to free, on failure too; a null pointer does no harm.
    free(out);
    return svg;
}
