// Prints the printer margin test page into a PDF, as its dialog prints it,
// so a change of the drawing code can be checked against the printout of an
// earlier build (scripts/printout-check).
#include "PrintRoad.h"
#include "XQPPreview.h"
#include "XQPPrint.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_samples <margin test PDF>\n");
        return 2;
    }
    TXQPPdfTarget target(QString::fromLocal8Bit(argv[1]));
    TXQPPreview preview;
    preview.SetPrintTarget(&target);
    preview.BeginStreamedPrint();
    DrawMarginTestPage(preview, 1.5, -2.0, 0.1L);
    const bool ok = preview.DirectPrint();
    preview.SetPrintTarget(nullptr);
    return ok ? 0 : 1;
}
