#include "XQPMetafile.h"

#include "GdiCanvas.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstring>
#include <vector>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace {

TXQPMetafile::Kind Recognise(const QByteArray &b)
{
    if (b.size() >= 44) {
        const auto *p = reinterpret_cast<const uchar *>(b.constData());
        // An enhanced metafile starts with its header record and " EMF" at byte 40.
        if (qFromLittleEndian<quint32>(p) == 1 && qFromLittleEndian<quint32>(p + 40) == 0x464D4520u)
            return TXQPMetafile::Emf;
    }
    if (b.size() >= 18) {
        const auto *p = reinterpret_cast<const uchar *>(b.constData());
        if (qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u)
            return TXQPMetafile::Wmf; // placeable header
        const quint16 type = qFromLittleEndian<quint16>(p);
        const quint16 headerWords = qFromLittleEndian<quint16>(p + 2);
        if ((type == 1 || type == 2) && headerWords == 9)
            return TXQPMetafile::Wmf;
    }
    return TXQPMetafile::Unknown;
}

} // namespace

QByteArray WmfToSvg(const QByteArray &wmf)
{
    if (wmf.isEmpty())
        return {};
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    // The converter insists on PostScript faces; the metric-compatible
    // Liberation faces installed with the program stand in for them.
    static char dir1[] = "/usr/share/fonts/truetype/liberation2";
    static char dir2[] = "/usr/share/fonts/truetype/liberation";
    static char *fontDirs[] = {dir1, dir2, nullptr};
    static wmfMapping psFaces[] = {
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
    options.fontdirs = fontDirs;
    options.font.ps = psFaces;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    // The library reads from a buffer it may not write to; give it a copy.
    std::vector<unsigned char> input(wmf.begin(), wmf.end());
    QByteArray svg;
    wmfD_Rect bbox;
    if (wmf_mem_open(api, input.data(), static_cast<long>(input.size())) == wmf_E_None) {
        if (wmf_scan(api, 0, &bbox) == wmf_E_None) {
            wmf_svg_t *ddata = WMF_SVG_GetData(api);
            unsigned int width = 0;
            unsigned int height = 0;
            wmf_display_size(api, &width, &height, 72, 72);
            ddata->out = wmf_stream_create(api, nullptr);
            ddata->Description = const_cast<char *>("picture");
            ddata->bbox = bbox;
            ddata->width = width ? width : 1;
            ddata->height = height ? height : 1;
            const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
            char *text = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, ddata->out, &text, &length);
            if (played && text && length)
                svg = QByteArray(text, static_cast<int>(length));
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

QByteArray EmfToSvg(const QByteArray &emf)
{
    if (emf.isEmpty())
        return {};
    generatorOptions options;
    std::memset(&options, 0, sizeof options);
    options.nameSpace = nullptr; // a prefix would be allocated and never freed
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    std::vector<char> input(emf.begin(), emf.end());
    char *out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(input.data(), input.size(), &out, &outLength, &options);
    QByteArray svg;
    if (ok && out && outLength)
        svg = QByteArray(out, static_cast<int>(outLength));
    free(out);
    return svg;
}

TXQPMetafile::TXQPMetafile(QByteArray bytes)
    : m_bytes(std::move(bytes))
    , m_kind(Recognise(m_bytes))
{
}

TXQPMetafile::~TXQPMetafile() = default;

std::unique_ptr<TXQPMetafile> TXQPMetafile::Clone() const
{
    return std::make_unique<TXQPMetafile>(m_bytes);
}

void TXQPMetafile::Convert() const
{
    if (m_converted)
        return;
    m_converted = true;
    if (m_kind == Wmf)
        m_svg = WmfToSvg(m_bytes);
    else if (m_kind == Emf)
        m_svg = EmfToSvg(m_bytes);
    if (!m_svg.isEmpty()) {
        m_renderer = std::make_unique<QSvgRenderer>(m_svg);
        if (!m_renderer->isValid())
            m_renderer.reset();
    }
}

const QByteArray &TXQPMetafile::Svg() const
{
    Convert();
    return m_svg;
}

bool TXQPMetafile::IsValid() const
{
    Convert();
    return m_renderer != nullptr;
}

QSize TXQPMetafile::DefaultSize() const
{
    Convert();
    return m_renderer ? m_renderer->defaultSize() : QSize();
}

void TXQPMetafile::Draw(QPainter &painter, const QRectF &r) const
{
    Convert();
    if (!m_renderer || r.isEmpty())
        return;
    painter.save();
    m_renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    m_renderer->render(&painter, r);
    painter.restore();
}

void TXQPMetafile::Draw(TCanvas &canvas, const TRect &r) const
{
    Draw(canvas.Painter(), QRectF(r.ToQRect()));
}
