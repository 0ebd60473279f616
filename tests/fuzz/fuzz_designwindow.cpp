// Feeds arbitrary bytes to the main window as a design file, under a name
// the first byte picks: the window checks it, seats its pages, and the label
// page view of each page is painted, which draws the thumbnails of the
// labels it shows; then the document is closed. A first byte with its high
// bit set makes the rest the sheet of a design that is whole otherwise: its
// lengths (thousandths of a mm in 4 bytes each, or the stored 10-byte reals
// when the next bit is set too) and its labels across and down. Any input must open or be
// refused with a message; nothing may crash, hang or leak, and each input
// stays within a time and memory budget.
#include "../common/label_sheet_helpers.h"
#include "../common/sheet_geometry_bytes.h"
#include "ModalRunner.h"
#include "XQDShapes.h"
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "frm_Main.h"
#include "fuzz_support.h"

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A whole design of one page on Sheet, label 1 with a text and a box.
QByteArray SavedDesign(const TSheetRecord &Sheet, const QString &Path)
{
    {
        TXQDesignDocument doc;
        TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
        page.ApplySheetRecord(Sheet);
        page.SetCurrentLayer(10001);
        TXQGraphic *t = page.CreateObject(otLabel);
        t->SetObjectBounds(page.Sheet().LeftMM() + 2, page.Sheet().TopMM() + 2, 30, 8);
        TXQGraphic *r = page.CreateObject(otRect);
        r->SetObjectBounds(page.Sheet().LeftMM() + 4, page.Sheet().TopMM() + 12, 30, 12);
        if (!doc.SaveToLumitraFile(Path))
            return {};
    }
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The design whose sheet the input gives: written on the 3 x 7 sheet with
// its lengths at markers, and where its counts across and down lie (found
// as the one byte that differs from the design written with one label more
// across, or down).
struct GeometryDesign {
    TSheetRecord sheet = labeltest::A4Labels3x7();
    QByteArray bytes;
    qsizetype acrossAt = -1, downAt = -1;

    explicit GeometryDesign(const QString &Path)
    {
        const TSheetRecord fit = sheetbytes::Fitting(sheet);
        bytes = SavedDesign(fit, Path);
        const auto differing = [&](TSheetRecord other) {
            const QByteArray b = SavedDesign(other, Path);
            qsizetype at = -1;
            if (b.size() != bytes.size())
                return at;
            for (qsizetype i = 0; i < b.size(); ++i)
                if (b[i] != bytes[i]) {
                    if (at >= 0)
                        return qsizetype(-1);
                    at = i;
                }
            return at;
        };
        TSheetRecord across = fit, down = fit;
        ++across.SheetInfo.LabelRows;
        ++down.SheetInfo.LabelCols;
        acrossAt = differing(across);
        downAt = differing(down);
    }

    QByteArray With(const uint8_t *data, size_t size, bool raw) const
    {
        TSheetRecord r = sheet;
        const auto lengths = sheetbytes::Lengths(r.SheetInfo);
        size_t at = 0;
        for (long double *v : lengths) {
            if (raw && at + 10 <= size) {
                *v = ReadFromBytes(data + at);
                at += 10;
            } else if (!raw && at + 4 <= size) {
                int32_t thousandths;
                std::memcpy(&thousandths, data + at, 4);
                *v = thousandths / 1000.0L;
                at += 4;
            }
        }
        QByteArray out = sheetbytes::AsIs(bytes, r);
        for (const qsizetype where : {acrossAt, downAt}) {
            if (at + 2 > size)
                break;
            int16_t count;
            std::memcpy(&count, data + at, 2);
            at += 2;
            if (where >= 0 && where + 4 <= out.size())
                out.replace(where, 4, sheetbytes::Int32(count));
        }
        return out;
    }

    static long double ReadFromBytes(const uint8_t *p)
    {
        QByteArray b(reinterpret_cast<const char *>(p), 10);
        QBuffer in(&b);
        in.open(QIODevice::ReadOnly);
        return ReadExtended(in);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QApplication>("fuzz_designwindow");
    // The window's settings and recent lists live in a home of the target's own.
    static QTemporaryDir home;
    static const bool homed = qputenv("HOME", home.path().toUtf8());
    (void)homed;
    // Questions are answered Yes (newer versions are read too); the save
    // question at the close No.
    static ScriptedModalRunner runner;
    static ScopedModalRunner scope(runner);
    runner.onMessage = [](const MessageRequest &m) {
        return m.text.contains(QStringLiteral("저장")) ? int(mrNo) : int(mrYes);
    };
    runner.messages.clear();
    static std::unique_ptr<Tfrm_Main> w = [] {
        auto main = std::make_unique<Tfrm_Main>();
        main->resize(1000, 700);
        main->show();
        return main;
    }();
    if (size < 1 || size > (8u << 20))
        return 0;
    const fuzz::InputBudget budget(8000, 768);
    static const char *const names[] = {"f.dgf", "f.dgn", "f.dgt", "f.dgo"};
    QByteArray sheeted;
    if (data[0] & 0x80) {
        static const GeometryDesign geometry(home.filePath(QStringLiteral("template.dgf")));
        sheeted = geometry.With(data + 1, size - 1, data[0] & 0x40);
    }
    const fuzz::InputFile file = sheeted.isEmpty()
                                     ? fuzz::InputFile(data + 1, size - 1, QString::fromLatin1(names[data[0] % 4]))
                                     : fuzz::InputFile(reinterpret_cast<const uint8_t *>(sheeted.constData()),
                                                       static_cast<size_t>(sheeted.size()), QStringLiteral("f.dgf"));
    if (w->OpenDesignDocument(file.Path(), nullptr, true)) {
        // Every page's label view shown and painted, as choosing its tab does.
        for (int p = 0; p < w->Doc().mnDesignerCnt; ++p) {
            if (p >= static_cast<int>(w->xqPrvLabel.size()) || !w->xqPrvLabel[p] || !w->Doc().Page(p))
                continue;
            w->pnLeft1->pgPrvSheet->setCurrentWidget(w->tbPrvLabel[static_cast<size_t>(p)]);
            TXQPvLabel &view = *w->xqPrvLabel[static_cast<size_t>(p)];
            QImage img(view.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            view.render(&img);
        }
        QApplication::processEvents();
    }
    w->FileCloseCmdExecute(nullptr);
    return 0;
}
