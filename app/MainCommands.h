#pragma once
// The main window's action list: every menu and tool-bar command as a named
// action with its caption, hint and Tag. A command runs only through a
// handler bound to it; one that has none stays disabled whatever the state
// rules ask, so nothing offers work it cannot do.
#include <QAction>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

struct TCommandDef {
    const char *name;
    const char16_t *caption;     // the action's own caption (tool buttons)
    const char16_t *menuCaption; // the menu item's caption; null: the caption
    const char16_t *hint;        // tooltip; null: none
    int tag;
    bool checkable;
    bool checked;
};

// The commands of the main window, in menu order within their groups.
const std::vector<TCommandDef> &MainCommandDefs();

class TCommandList : public QObject {
public:
    explicit TCommandList(QObject *parent);
    // Creates every command of the table as a child action, disabled.
    void CreateAll();
    QAction *Add(const TCommandDef &def);
    QAction *Action(const QString &name) const;
    QAction *operator[](const QString &name) const { return Action(name); }
    QList<QAction *> Actions() const { return m_order; }

    // Binds a handler (receiving the action's sender) and enables the command.
    void Bind(const QString &name, std::function<void(QObject *sender)> handler);
    bool HasHandler(const QString &name) const;
    // The state rules' switch: enabling a command without a handler is refused.
    void SetEnabled(const QString &name, bool enabled);
    // Runs the command's handler as if triggered by sender; false when none.
    bool Execute(const QString &name, QObject *sender);
    // Called after every handler, however the command was run.
    std::function<void()> AfterCommand;

private:
    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_order;
    QHash<QString, std::function<void(QObject *)>> m_handlers;
};
