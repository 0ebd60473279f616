// The fair floor of the program's start (start_bench, scripts/start-timing):
// the plain window of start_floor.h, shown maximised as the program's main
// window is.
#include "start_floor.h"

#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!startfloor::HasPictures()) {
        std::fprintf(stderr, "start_floor_window: the build rendered no tool pictures\n");
        return 1;
    }
    startfloor::ApplyFont();
    QMainWindow window;
    startfloor::Build(window);
    // The whole screen also where no window manager maximises it, as the
    // program's window takes it.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    return app.exec();
}
