#pragma once
// The in-place text editor of labels: a borderless pale green multi-line box
// laid over the object on its page while the text is typed.
#include <QPlainTextEdit>

class TXQMemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TXQMemoBox(QWidget *parent = nullptr);

signals:
    // The box lost the keyboard focus.
    void Exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
