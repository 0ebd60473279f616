#include "XQMemoBox.h"

#include <QKeyEvent>

TXQMemoBox::TXQMemoBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("XQMemoBox"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(192, 220, 192));
    p.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(p);
    document()->setDocumentMargin(0);
}

void TXQMemoBox::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A focus change inside the box (its context menu) is not leaving it.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    emit Exited();
}

void TXQMemoBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // The page's focus ends the typing as a click on it does; the window
        // may not be the active one, when no focus-out comes.
        if (QWidget *page = parentWidget())
            page->setFocus(Qt::OtherFocusReason);
        Leave();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    // A key the box does not use (an arrow at the end of the text) would
    // move or size the hidden text on the page behind it.
    event->accept();
}

TXQMemoBox *OpenMemoBox(QPointer<TXQMemoBox> &box, QWidget *parent, const QFont &font, const QString &caption,
                        const std::function<void()> &changed, const std::function<void()> &exited)
{
    auto *memo = new TXQMemoBox(parent);
    memo->hide();
    box = memo;
    memo->setFont(font);
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, changed);
    QObject::connect(memo, &TXQMemoBox::Exited, memo, exited);
    // The editor shows lines as a memo does; the caption's breaks may be CR LF.
    QString text = caption;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memo->setPlainText(text);
    return memo;
}

QString MemoBoxCaption(const TXQMemoBox &box)
{
    QString text = box.toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void DiscardMemoBox(QPointer<TXQMemoBox> &box)
{
    if (!box)
        return;
    box->disconnect(box, nullptr, nullptr, nullptr);
    box->hide();
    box->deleteLater();
    box.clear();
}
