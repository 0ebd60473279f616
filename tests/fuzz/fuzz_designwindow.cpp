// Feeds arbitrary bytes to the main window as a design file, under a name
// the first byte picks: the window checks it, seats its pages, and the label
// page view of each page is painted, which draws the thumbnails of the
// labels it shows; then the document is closed. Any input must open or be
// refused with a message; nothing may crash, hang or leak, and each input
// stays within a time and memory budget.
#include "ModalRunner.h"
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "frm_Main.h"
#include "fuzz_support.h"

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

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
    const fuzz::InputFile file(data + 1, size - 1, QString::fromLatin1(names[data[0] % 4]));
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
