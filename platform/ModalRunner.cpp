#include "ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A message box that opens over the middle of its window. Qt leaves the
// place of a dialog to the window manager on this platform, and without one
// a box would open at the screen's corner.
class OwnedMessageBox : public QMessageBox {
public:
    explicit OwnedMessageBox(QWidget *window) : QMessageBox(window) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // takes its final size
        if (const QWidget *window = parentWidget(); window && window->isVisible())
            move(window->frameGeometry().center() - rect().center());
    }
};

class InteractiveRunner : public ModalRunner {
public:
    int RunMessage(const MessageRequest &request) override
    {
        // The box belongs to its owner's window, over which it opens, not to
        // the widget inside it that asked.
        OwnedMessageBox box(request.owner ? request.owner->window() : QApplication::activeWindow());
        box.setWindowTitle(request.caption);
        box.setText(request.text);
        switch (request.icon) {
        case TMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case TMsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case TMsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case TMsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case TMsgIcon::None: break;
        }
        struct Choice { TModalResult result; QMessageBox::ButtonRole role; };
        QVector<Choice> choices;
        switch (request.buttons) {
        case TMsgButtons::OK: choices = {{mrOk, QMessageBox::AcceptRole}}; break;
        case TMsgButtons::OKCancel: choices = {{mrOk, QMessageBox::AcceptRole}, {mrCancel, QMessageBox::RejectRole}}; break;
        case TMsgButtons::YesNo: choices = {{mrYes, QMessageBox::YesRole}, {mrNo, QMessageBox::NoRole}}; break;
        case TMsgButtons::YesNoCancel:
            choices = {{mrYes, QMessageBox::YesRole}, {mrNo, QMessageBox::NoRole}, {mrCancel, QMessageBox::RejectRole}};
            break;
        }
        QVector<QPushButton *> buttons;
        for (const Choice &c : choices)
            buttons << box.addButton(ButtonText(c.result), c.role);
        box.setDefaultButton(buttons.first());
        // Escape and the close button answer like the platform box: Cancel
        // where there is one, else the last button (No) or OK.
        box.setEscapeButton(buttons.last());
        box.exec();
        for (int i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i])
                return choices[i].result;
        return choices.last().result;
    }

    int RunDialog(QDialog &dialog) override { return dialog.exec(); }
};

ModalRunner *&CurrentSlot()
{
    static InteractiveRunner interactive;
    static ModalRunner *current = &interactive;
    return current;
}

} // namespace

ModalRunner &ModalRunner::Current()
{
    return *CurrentSlot();
}

ScopedModalRunner::ScopedModalRunner(ModalRunner &runner) : m_previous(CurrentSlot())
{
    CurrentSlot() = &runner;
}

ScopedModalRunner::~ScopedModalRunner()
{
    CurrentSlot() = m_previous;
}

int ScriptedModalRunner::RunMessage(const MessageRequest &request)
{
    messages.push_back(request);
    if (onMessage)
        return onMessage(request);
    return request.buttons == TMsgButtons::YesNo || request.buttons == TMsgButtons::YesNoCancel ? mrYes : mrOk;
}

int ScriptedModalRunner::RunDialog(QDialog &dialog)
{
    ++dialogCount;
    if (onDialog)
        return onDialog(dialog);
    return QDialog::Rejected;
}

QString ButtonText(TModalResult button)
{
    switch (button) {
    case mrOk: return QStringLiteral("확인");
    case mrCancel: return QStringLiteral("취소");
    case mrYes: return QStringLiteral("예");
    case mrNo: return QStringLiteral("아니요");
    case mrAbort: return QStringLiteral("중단");
    case mrRetry: return QStringLiteral("다시 시도");
    case mrIgnore: return QStringLiteral("무시");
    case mrNone: break;
    }
    return {};
}

int ShowMessageBox(QWidget *owner, const QString &text, const QString &caption, TMsgButtons buttons, TMsgIcon icon)
{
    MessageRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons;
    request.icon = icon;
    return ModalRunner::Current().RunMessage(request);
}
