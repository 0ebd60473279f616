#pragma once
// Every modal dialog and message box of the program runs through this seam, so
// that a test can answer it instead of a person and nothing blocks headless.
#include <QString>
#include <QVector>
#include <functional>

class QDialog;
class QWidget;

// Answers of a message box, with the platform's numbers.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

enum class TMsgIcon { None, Information, Warning, Error, Question };
enum class TMsgButtons { OK, OKCancel, YesNo, YesNoCancel };

struct MessageRequest {
    QWidget *owner = nullptr;
    QString caption;
    QString text;
    TMsgIcon icon = TMsgIcon::None;
    TMsgButtons buttons = TMsgButtons::OK;
};

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows the box and returns the button chosen; closing the box without a
    // button gives mrCancel where the box has one, otherwise mrNo or mrOk.
    virtual int RunMessage(const MessageRequest &request) = 0;
    // Runs the dialog modally and returns its result code.
    virtual int RunDialog(QDialog &dialog) = 0;

    // The runner in force: the interactive one unless a test installed another.
    static ModalRunner &Current();
};

// Installs a runner for its lifetime and restores the previous one after.
class ScopedModalRunner {
public:
    explicit ScopedModalRunner(ModalRunner &runner);
    ~ScopedModalRunner();
    ScopedModalRunner(const ScopedModalRunner &) = delete;
    ScopedModalRunner &operator=(const ScopedModalRunner &) = delete;

private:
    ModalRunner *m_previous;
};

// A runner that answers from handlers and records every message it was shown;
// tests use it in place of a person.
class ScriptedModalRunner : public ModalRunner {
public:
    std::function<int(const MessageRequest &)> onMessage; // default: mrOk / mrYes
    std::function<int(QDialog &)> onDialog;               // default: reject
    QVector<MessageRequest> messages;
    int dialogCount = 0;

    int RunMessage(const MessageRequest &request) override;
    int RunDialog(QDialog &dialog) override;
};

// Texts of the standard buttons.
QString ButtonText(TModalResult button);
// The platform message box: one call shows one box.
int ShowMessageBox(QWidget *owner, const QString &text, const QString &caption, TMsgButtons buttons, TMsgIcon icon);
