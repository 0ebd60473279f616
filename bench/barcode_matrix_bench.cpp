// Encoding speed of the 2D engine against the reference engine (libzint) on
// the same inputs in the same run; the ratio ours / reference is printed at
// the end (below 1 means faster), from the medians when repeated
// (--benchmark_repetitions). Each pair is asked for the same symbol: QR Code
// at level L with the mask chosen, or mask 0 fixed on both sides; DataMatrix
// at the one fixed size our automatic choice takes for the input.
#include "barcode_ratio.h"
#include "psBarcode.h"
#include "psDataMatrix.h"
#include "psQRCode.h"

#include <QGuiApplication>
#include <zint.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char *const kShortUrl = "https://www.lumitra.co.kr/p8";
const char *const kText100 =
    "Plakato 8 label sheet 3x7, product LS-2140, printed 2024-05-01 by the design office; batch 0042/7.";
const char *const kKoreanAddress = "서울특별시 강남구 테헤란로 152 강남파이낸스센터 12층 라벨디자인팀";

const char *Input(int which) { return which == 0 ? kShortUrl : which == 1 ? kText100 : kKoreanAddress; }

// The square size our automatic choice takes for an input.
TpsDataMatrixVersion OurDataMatrixSize(int which)
{
    TpsBarcodeComponent c;
    c.SetBarcodeSymbology(bcDataMatrix);
    c.SetBarCode(QString::fromUtf8(Input(which)));
    c.EncodeBarCode(c.BarCode());
    const int side = c.Pixels().NC;
    for (int v = psDM10x10; v <= psDM144x144; ++v)
        if (LookupSymbolSize(static_cast<TpsDataMatrixVersion>(v), 0).TotalMatrixW == side)
            return static_cast<TpsDataMatrixVersion>(v);
    return psDMAutomatic;
}

// One symbol of each engine for an input, asked for the same symbol.
struct OursEncoder {
    OursEncoder(TpsBarcodeSymbology symbology, int mask, int which)
    {
        c.SetBarcodeSymbology(symbology);
        c.Params().QRCode().SetEccLevel(QrEccLevelL);
        c.Params().QRCode().SetMask(mask);
        if (symbology == bcDataMatrix)
            c.Params().DataMatrix().SetVersion(OurDataMatrixSize(which));
        c.SetBarCode(QString::fromUtf8(Input(which)));
    }
    void Once()
    {
        c.EncodeBarCode(c.BarCode());
        benchmark::DoNotOptimize(c.Pixels().Pixels.data());
    }
    TpsBarcodeComponent c;
};

// zint's QR mask option: the mask number plus one, in the second byte.
constexpr int ZintQrMask(int mask) { return (mask + 1) << 8; }

struct ZintEncoder {
    ZintEncoder(int zintSymbology, int qrMask, int which)
        : symbology(zintSymbology), mask(qrMask), input(Input(which)),
          dmSize(zintSymbology == BARCODE_DATAMATRIX ? static_cast<int>(OurDataMatrixSize(which)) : 0), s(ZBarcode_Create())
    {
    }
    ~ZintEncoder() { ZBarcode_Delete(s); }
    // False with zint's complaint when it refuses the input.
    bool Once()
    {
        ZBarcode_Clear(s);
        s->symbology = symbology;
        s->input_mode = DATA_MODE;
        if (symbology == BARCODE_QRCODE) {
            s->option_1 = 1; // level L
            s->option_3 = mask >= 0 ? ZintQrMask(mask) : 0;
        } else {
            // Our square sizes and zint's size numbers run in the same order.
            s->option_2 = dmSize;
        }
        const int r = ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(input.data()), static_cast<int>(input.size()));
        benchmark::DoNotOptimize(s->encoded_data);
        return r < ZINT_ERROR;
    }
    int symbology, mask;
    std::string input;
    int dmSize;
    zint_symbol *s;
};

void Ours(benchmark::State &state, TpsBarcodeSymbology symbology, int mask)
{
    OursEncoder e(symbology, mask, static_cast<int>(state.range(0)));
    for (auto _ : state)
        e.Once();
}

void Zint(benchmark::State &state, int symbology, int mask)
{
    ZintEncoder e(symbology, mask, static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!e.Once())
            state.SkipWithError(e.s->errtxt);
}

// n symbols of one case, for counting instructions under callgrind
// (--toggle-collect='*InstructionRun*').
template <class Encoder>
__attribute__((noinline)) void InstructionRun(Encoder &e, int n)
{
    for (int k = 0; k < n; ++k)
        e.Once();
}

// --instructions <case>/<input> <n>, the case one of QR_Ours_AutoMask,
// QR_Zint_AutoMask, QR_Ours_Mask0, QR_Zint_Mask0, DM_Ours, DM_Zint.
int CountInstructions(const std::string &name, int n)
{
    const size_t slash = name.find('/');
    if (slash == std::string::npos)
        return 1;
    const std::string kind = name.substr(0, slash);
    const int which = std::atoi(name.c_str() + slash + 1);
    const int mask = kind.find("Mask0") != std::string::npos ? 0 : -1;
    const bool qr = kind.rfind("QR", 0) == 0;
    if (kind.find("Ours") != std::string::npos) {
        OursEncoder e(qr ? bcQRCode : bcDataMatrix, qr ? mask : 0, which);
        InstructionRun(e, n);
    } else {
        ZintEncoder e(qr ? BARCODE_QRCODE : BARCODE_DATAMATRIX, mask, which);
        InstructionRun(e, n);
    }
    return 0;
}

// Reads the mask zint wrote from the format information next to the top-left
// finder, so a mask option zint ignored cannot go unseen.
int ZintQrMaskUsed(const std::string &input, int mask)
{
    zint_symbol *s = ZBarcode_Create();
    s->symbology = BARCODE_QRCODE;
    s->input_mode = DATA_MODE;
    s->option_1 = 1;
    s->option_3 = ZintQrMask(mask);
    ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(input.data()), static_cast<int>(input.size()));
    auto dark = [&](int row, int col) { return (s->encoded_data[row][col >> 3] >> (col & 7)) & 1; };
    int format = 0;
    for (int i = 0; i <= 5; ++i)
        format |= dark(i, 8) << i;
    format |= dark(7, 8) << 6;
    format |= dark(8, 8) << 7;
    format |= dark(8, 7) << 8;
    for (int i = 9; i < 15; ++i)
        format |= dark(8, 14 - i) << i;
    ZBarcode_Delete(s);
    for (int m = 0; m < 8; ++m)
        if (TpsQRCode::FormatInformation(QrEccLevelL, m) == format)
            return m;
    return -1;
}

void BM_QR_Ours_AutoMask(benchmark::State &state) { Ours(state, bcQRCode, -1); }
void BM_QR_Zint_AutoMask(benchmark::State &state) { Zint(state, BARCODE_QRCODE, -1); }
void BM_QR_Ours_Mask0(benchmark::State &state) { Ours(state, bcQRCode, 0); }
void BM_QR_Zint_Mask0(benchmark::State &state) { Zint(state, BARCODE_QRCODE, 0); }
void BM_DM_Ours(benchmark::State &state) { Ours(state, bcDataMatrix, 0); }
void BM_DM_Zint(benchmark::State &state) { Zint(state, BARCODE_DATAMATRIX, 0); }

} // namespace

BENCHMARK(BM_QR_Ours_AutoMask)->DenseRange(0, 2);
BENCHMARK(BM_QR_Zint_AutoMask)->DenseRange(0, 2);
BENCHMARK(BM_QR_Ours_Mask0)->DenseRange(0, 2);
BENCHMARK(BM_QR_Zint_Mask0)->DenseRange(0, 2);
BENCHMARK(BM_DM_Ours)->DenseRange(0, 2);
BENCHMARK(BM_DM_Zint)->DenseRange(0, 2);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--instructions") == 0)
        return CountInstructions(argv[2], std::atoi(argv[3]));
    std::vector<char *> args = InterleavedArguments(argc, argv);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    BarcodeRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char *names[3] = {"short URL", "100-byte text", "Korean address"};
    std::printf("\nours / zint (time per symbol; below 1 is faster)\n");
    for (int i = 0; i < 3; ++i) {
        const std::string k = "/" + std::to_string(i);
        auto ratio = [&](const char *ours, const char *zint) { return reporter.Ratio(ours + k, zint + k); };
        const TdmMatrixParams dm = LookupSymbolSize(OurDataMatrixSize(i), 0);
        std::printf("%-15s QR auto mask %.2f   QR mask 0 %.2f   DataMatrix %dx%d %.2f\n", names[i],
                    ratio("BM_QR_Ours_AutoMask", "BM_QR_Zint_AutoMask"), ratio("BM_QR_Ours_Mask0", "BM_QR_Zint_Mask0"),
                    dm.TotalMatrixW, dm.TotalMatrixH, ratio("BM_DM_Ours", "BM_DM_Zint"));
        const int used = ZintQrMaskUsed(Input(i), 0);
        if (used != 0)
            std::printf("  (zint wrote mask %d when asked for mask 0)\n", used);
    }
    benchmark::Shutdown();
    return 0;
}
