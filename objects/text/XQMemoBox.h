#pragma once
// The in-place text editor of labels: a borderless pale green multi-line box
// laid over the object on its page while the text is typed.
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

class TXQMemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TXQMemoBox(QWidget *parent = nullptr);

    // The typing ends here, as when the box loses the focus.
    void Leave() { emit Exited(); }

signals:
    // The box lost the keyboard focus, or was left.
    void Exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    // Escape ends the typing and hands the focus to the page; no other key
    // goes on to the page behind the box.
    void keyPressEvent(QKeyEvent *event) override;
};

// A new, hidden box on the page widget into box, with the text object's
// zoomed font, its change and focus-out events going to the object, then
// filled with the caption's lines (the filling is the first change, which
// finds the box already in place).
TXQMemoBox *OpenMemoBox(QPointer<TXQMemoBox> &box, QWidget *parent, const QFont &font, const QString &caption,
                        const std::function<void()> &changed, const std::function<void()> &exited);
// The box's text as a caption: lines broken by CR LF.
QString MemoBoxCaption(const TXQMemoBox &box);
// Takes the box away without running its events again; deleted later, since
// it may be in the middle of one of its own events.
void DiscardMemoBox(QPointer<TXQMemoBox> &box);
