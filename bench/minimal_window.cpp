// The smallest Qt window, the yardstick the program's start is measured
// against (scripts/start-timing).
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal Qt window"));
    window.showMaximized();
    return app.exec();
}
