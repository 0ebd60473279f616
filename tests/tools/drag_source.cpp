// A window that starts a drag of the files named on its command line when
// pressed, so a driver of the X display (xdotool) can drop files on the
// program as from a file manager: press on this window, move onto the
// target, release. The drag carries the files' URLs (text/uri-list).
// Usage: drag_source <file>... ; the window's title is "drag source", and
// it prints the drop's outcome (copy, move, link or ignored) when done.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextStream>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : m_urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("drag source"));
        resize(160, 120);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF, 0xE0, 0x80));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_urls.isEmpty() ? QString() : m_urls.first().fileName());
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || m_urls.isEmpty())
            return;
        auto *mime = new QMimeData;
        mime->setUrls(m_urls);
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        const char *name = done == Qt::CopyAction   ? "copy"
                           : done == Qt::MoveAction ? "move"
                           : done == Qt::LinkAction ? "link"
                                                    : "ignored";
        QTextStream(stdout) << "drop: " << name << Qt::endl;
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString &arg : app.arguments().mid(1))
        urls << QUrl::fromLocalFile(QFileInfo(arg).absoluteFilePath());
    DragSource window(urls);
    window.move(0, 0);
    window.show();
    return app.exec();
}
