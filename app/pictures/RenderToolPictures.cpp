// plakato8-tool-pictures OUTPUT: renders every tool picture at each side of
// kPrerenderedSides and writes them into OUTPUT as C++ source, the data
// PrerenderedPictures.cpp reads. Run by the build, never installed.
#include "PrerenderedPictures.h"
#include "ToolPictures.h"

#include "FontSubstitution.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: plakato8-tool-pictures OUTPUT\n");
        return 2;
    }
    // The program lays these on its fonts before its first window, and the
    // letters of the pictures take the application's font.
    InstallFontSubstitutions();
    ApplyInterfaceFont();

    const QStringList names = ToolPictureNames();
    const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    QByteArray out;
    out += "// Written by plakato8-tool-pictures at build time.\n"
           "#include \"PrerenderedPictureData.h\"\n\n";
    out += "extern const int kPrerenderedCount = " + QByteArray::number(names.size()) + ";\n\n";
    out += "extern const char *const kPrerenderedNames[] = {\n";
    for (const QString &name : names) {
        if (!plain.match(name).hasMatch()) {
            std::fprintf(stderr, "plakato8-tool-pictures: a name to quote: %s\n", qPrintable(name));
            return 1;
        }
        out += "    \"" + name.toLatin1() + "\",\n";
    }
    out += "};\n";
    QByteArray table;
    for (const int side : kPrerenderedSides) {
        const QByteArray array = "kSide" + QByteArray::number(side);
        out += "\nstatic const quint32 " + array + "[][" + QByteArray::number(side * side) + "] = {\n";
        for (const QString &name : names) {
            const QImage image = DrawToolPicture(name, side);
            if (image.format() != QImage::Format_ARGB32_Premultiplied || image.size() != QSize(side, side)) {
                std::fprintf(stderr, "plakato8-tool-pictures: %s did not draw\n", qPrintable(name));
                return 1;
            }
            out += "    // " + name.toLatin1() + "\n    {\n";
            for (int y = 0; y < side; ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                out += "        ";
                for (int x = 0; x < side; ++x)
                    out += (line[x] ? "0x" + QByteArray::number(line[x], 16) : QByteArray("0")) + ",";
                out += "\n";
            }
            out += "    },\n";
        }
        out += "};\n";
        table += "    " + array + "[0],\n";
    }
    out += "\nextern const quint32 *const kPrerenderedPixels[] = {\n" + table + "};\n";

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "plakato8-tool-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
