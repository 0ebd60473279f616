// Feeds arbitrary bytes to the design container reader, to a page's stream
// reader and to the check every open makes first (the head, then the whole
// file under a name the first byte picks). Any input must load or be refused
// with False; nothing may crash, hang or leak, and a refused container
// leaves the open document. What loads has its texts wrapped and drawn, as
// opening shows them, and each input stays within a time and memory budget.
// fuzz-libs: designer barcode objects print foundation platform
#include "DesignFileHead.h"
#include "ModalRunner.h"
#include "XQDCustomLabel.h"
#include "XQDesignDocument.h"
#include "fuzz_support.h"

#include <QImage>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QApplication>("fuzz_designcontainer");
    // Questions are answered Yes, so newer versions are read too.
    static ScriptedModalRunner runner;
    static ScopedModalRunner scope(runner);
    runner.messages.clear();
    static QTemporaryDir dir;
    static TXQDesignDocument doc;
    if (size < 1)
        return 0;
    const fuzz::InputBudget budget(5000, 512);
    // Every text of the page as the surface shows it: rows wrapped, drawn.
    auto show = [](TXQDesigner *page) {
        if (!page)
            return;
        QImage img(64, 64, QImage::Format_ARGB32);
        TCanvas canvas(&img);
        for (TXQGraphic *o : page->Objects())
            if (auto *t = dynamic_cast<TXQCustomLabel *>(o)) {
                (void)t->Rows();
                t->Draw(canvas, 1);
            }
    };
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    if (data[0] & 1) {
        // One page stream, at a version the first byte picks.
        static const int versions[] = {420, 410, 400, 303, 302, 301, 300};
        if (!doc.Page(0))
            doc.CreateXQDesigner(0, 420);
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        doc.Page(0)->LoadFromXQStream(b, versions[(data[0] >> 1) % 7], (data[0] & 0x80) && bytes.size() > 260);
        show(doc.Page(0));
        return 0;
    }
    static const char *const names[] = {"f.dgf", "f.dgn", "f.dgt", "f.dgo"};
    const QString path = dir.filePath(QString::fromLatin1(names[(data[0] >> 1) % 4]));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(bytes);
    f.close();
    // What the check refuses from the file's head and frame, before reading
    // it whole, no reader of the whole takes.
    const TDesignFileBytes read = ReadDesignFileBytes(path);
    if (!read.Damage.isEmpty()) {
        TXQDesignDocument apart;
        apart.SetMessageOwner(nullptr);
        const TDesignFileHead head = ReadDesignFileHead(bytes.left(kDesignFileHeadSize));
        bool taken = false;
        if (ReadsAsContainer(head, path)) {
            taken = apart.LoadFromLumitraBytes(bytes, path);
        } else {
            TXQDesigner *page = apart.CreateXQDesigner(0, 420);
            taken = page->LoadFromBytes(bytes);
        }
        if (taken)
            __builtin_trap();
    }
    if ((data[0] & 0xC0) == 0xC0) {
        // Dropped on the page: read into a page the document makes for it.
        TDesignFileCheck dropped = CheckDesignFileForPage(path, nullptr, doc, 0);
        if (dropped.Page)
            show(dropped.Page.get());
    } else if (data[0] & 0x80) {
        CheckDesignFile(path, nullptr);
    }
    else if (doc.LoadFromLumitraFile(path))
        show(doc.CurrentPage());
    return 0;
}
