// start_bench --ink_check: the fair floor must keep showing what the
// program's first paint shows. Both windows are built in this process at the
// same size, in the interface font, and painted; the ink of each part of the
// window (the menus, tool pictures and top ruler along the top, the function
// panel, the palette with the page, the status strip), dark and
// coloured apart, must agree within a fifth, or the floor has drifted from
// the program.
#include "start_floor.h"

#include "ProgramStart.h"
#include "frm_Main.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QImage Painted(QWidget &window, const QSize &size)
{
    window.show();
    // The window takes its screen at its first showing, maximised; both are
    // then measured at one size.
    window.setWindowState(Qt::WindowNoState);
    window.resize(size);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents();
    return window.grab().toImage();
}

// The ink of a part: its dark pixels (letters, lines, outlines) and, apart,
// its coloured ones (the tool pictures' paint, the rulers' numbers), so that
// letters in place of pictures do not pass for them.
struct TInk {
    long dark = 0, coloured = 0;
};

TInk Ink(const QImage &image, const QRect &part)
{
    TInk ink;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int spread = qMax(qMax(qRed(c), qGreen(c)), qBlue(c)) - qMin(qMin(qRed(c), qGreen(c)), qBlue(c));
            ink.dark += qGray(c) < 150 && spread <= 60;
            ink.coloured += spread > 60;
        }
    return ink;
}

// Within a fifth of the program's.
bool Near(long program, long floor)
{
    return floor >= program * 4 / 5 && floor <= program * 6 / 5;
}

} // namespace

int RunStartInkCheck(int argc, char **argv)
{
    // The program's settings go to a home of their own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    PrepareApplication();
    if (!startfloor::HasPictures()) {
        std::printf("ink check: the build rendered no tool pictures\n");
        return 1;
    }
    const QSize size(1600, 1000);
    QImage program, floor;
    {
        Tfrm_Main window;
        program = Painted(window, size);
    }
    {
        QMainWindow window;
        startfloor::Build(window);
        floor = Painted(window, size);
    }
    if (program.size() != size || floor.size() != size) {
        std::printf("ink check: the windows were painted at %dx%d and %dx%d, not %dx%d\n", program.width(),
                    program.height(), floor.width(), floor.height(), size.width(), size.height());
        return 1;
    }
    const struct {
        const char *what;
        QRect part;
    } parts[] = {
        {"menus, tool pictures, ruler", QRect(0, 0, 1600, 80)},
        {"function panel", QRect(0, 80, 220, 1000 - 80 - 30)},
        {"palette, page, left ruler", QRect(220, 80, 1600 - 220, 1000 - 80 - 30)},
        {"status strip", QRect(0, 1000 - 24, 1600, 24)},
    };
    bool ok = true;
    for (const auto &p : parts) {
        const TInk a = Ink(program, p.part);
        const TInk b = Ink(floor, p.part);
        const bool same = Near(a.dark, b.dark) && Near(a.coloured, b.coloured);
        ok = ok && same;
        std::printf("%-28s dark: program %6ld floor %6ld  coloured: program %6ld floor %6ld%s\n", p.what, a.dark,
                    b.dark, a.coloured, b.coloured, same ? "" : "  DIFFERS");
    }
    std::printf("ink check: %s\n", ok ? "the floor shows what the program's first paint shows"
                                        : "the floor shows other content than the program");
    return ok ? 0 : 1;
}
