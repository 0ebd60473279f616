// plakato8-tool-pictures OUTPUT: renders every tool picture at each side of
// kPrerenderedSides and writes them into OUTPUT as C++ source, the data
// PrerenderedPictures.cpp reads, with the face their letters were drawn in.
// Where fontconfig gives the interface's font a face other than the one 굴림
// is drawn with, it renders none: the program draws them in its own face.
// Run by the build, never installed.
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

    const QString face = ToolPictureFace(QGuiApplication::font());
    const QString family = SubstitutedFamily(QStringLiteral("굴림"));
    if (!face.startsWith(family + QLatin1Char('/'))) {
        std::fprintf(stderr, "plakato8-tool-pictures: %s is drawn in %s, not %s; no pictures rendered\n",
                     "the interface font", qPrintable(face.section(QLatin1Char('/'), 0, 0)), qPrintable(family));
        const QByteArray none = "// Written by plakato8-tool-pictures at build time: the interface face is\n"
                                "// not installed, so the program draws every picture.\n"
                                "#include \"PrerenderedPictureData.h\"\n\n"
                                "extern const int kPrerenderedCount = 0;\n"
                                "extern const char kPrerenderedFace[] = \"\";\n"
                                "extern const char *const kPrerenderedNames[] = {nullptr};\n"
                                "extern const quint32 *const kPrerenderedPixels[] = {nullptr, nullptr, nullptr, nullptr};\n";
        QSaveFile file(QString::fromLocal8Bit(argv[1]));
        return file.open(QIODevice::WriteOnly) && file.write(none) == none.size() && file.commit() ? 0 : 1;
    }

    const QStringList names = ToolPictureNames();
    const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    QByteArray out;
    out += "// Written by plakato8-tool-pictures at build time.\n"
           "#include \"PrerenderedPictureData.h\"\n\n";
    out += "extern const int kPrerenderedCount = " + QByteArray::number(names.size()) + ";\n";
    out += "extern const char kPrerenderedFace[] = \"" + face.toUtf8().replace('\\', "\\\\").replace('"', "\\\"") +
           "\";\n\n";
    out += "extern const char *const kPrerenderedNames[] = {\n";
    for (const QString &name : names) {
        if (!plain.match(name).hasMatch()) {
            std::fprintf(stderr, "plakato8-tool-pictures: a name to quote: %s\n", qPrintable(name));
            return 1;
        }
        out += "    \"" + name.toLatin1() + "\",\n";
    }
    out += "};\n";
    // Each side twice: as drawn, and faded as a disabled button shows it.
    for (const bool faded : {false, true}) {
        QByteArray table;
        for (const int side : kPrerenderedSides) {
            const QByteArray array = "kSide" + QByteArray::number(side) + (faded ? "Faded" : "");
            out += "\nstatic const quint32 " + array + "[][" + QByteArray::number(side * side) + "] = {\n";
            for (const QString &name : names) {
                QImage image = DrawToolPicture(name, side);
                if (image.format() != QImage::Format_ARGB32_Premultiplied || image.size() != QSize(side, side)) {
                    std::fprintf(stderr, "plakato8-tool-pictures: %s did not draw\n", qPrintable(name));
                    return 1;
                }
                if (faded)
                    FadeToolPicture(image);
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
        out += QByteArray("\nextern const quint32 *const ") + (faded ? "kPrerenderedFadedPixels" : "kPrerenderedPixels") +
               "[] = {\n" + table + "};\n";
    }

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "plakato8-tool-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
