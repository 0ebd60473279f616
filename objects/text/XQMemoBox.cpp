#include "XQMemoBox.h"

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
