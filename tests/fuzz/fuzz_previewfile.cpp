// Feeds arbitrary bytes to the preview-file readers: the keyed blocks of the
// current format and the older fixed layout, each followed by drawing every
// page read (at a low resolution). Any input must load or be refused with
// TXQPFileError; nothing else may escape, crash or leak. The preview's error
// boxes (a text naming a page past the end) are answered as the suites
// answer them: a plain GUI application can make no window for them.
// fuzz-libs: print foundation platform
#include "ModalRunner.h"
#include "XQPDocument.h"
#include "XQPStream.h"

#include "BinaryStream.h"
#include "fuzz_support.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::StartOffscreenApp<QGuiApplication>("fuzz_previewfile");
    static ScriptedModalRunner runner;
    static ScopedModalRunner scope(runner);
    runner.messages.clear();
    if (size < 1)
        return 0;
    // The first byte picks the reader: even the current blocks, odd the older
    // layout behind a version of 2.0 or 2.09.
    const uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    TXQPDocument doc;
    try {
        if (mode % 2 == 0) {
            QByteArray copy = bytes;
            QBuffer in(&copy);
            in.open(QIODevice::ReadOnly);
            doc.LoadFromStream(in);
        } else {
            static QTemporaryFile *file = [] {
                auto *f = new QTemporaryFile;
                f->open();
                return f;
            }();
            const TXQPKey &version = Key(mode & 2 ? "2.09" : "2.0");
            file->resize(0);
            file->seek(0);
            file->write(reinterpret_cast<const char *>(version.data()), static_cast<qint64>(version.size()));
            file->write(bytes);
            file->flush();
            doc.LoadFromFile(file->fileName());
        }
        for (int k = 1; k <= std::min(doc.NumPages(), 4); ++k)
            doc.RenderPageImage(k, 12);
    } catch (const TXQPFileError &) {
    }
    return 0;
}
