/*
 * Runs the data manager window against a double that keeps the main window's state in plain
 * fields. A test sets those fields to steer the window's questions, then reads them and the
 * recorded calls to see what the window asked for. Env takes the folders and data module from the
 * Sandbox, points the module at this double and shows the window, so a test starts with it open.
 */
#pragma once
// The data manager window on a sandbox file: a main-window double for its
// hand-over and a window shown as the program shows it.
#include "Registry.h"
#include "UDataManager.h"
#include "datamanager_helpers.h"

#include <QLineEdit>
#include <QStackedWidget>

#include <map>
#include <tuple>

namespace dmwin {

struct MainLink : IDataManagerMainLink {
    TMainDataBinding binding;
    QString base, data;
    std::vector<dmgr::MainDouble::Call> calls;
    QWidget *Window() override { return nullptr; }
    const TMainDataBinding &DataBinding() const override { return binding; }
    void SetDataFormExitState(int State) override { binding.mnDataFormExitState = State; }
    QString XQBaseDir() const override { return base; }
    QString XQ7Dir() const override { return base; }
    QString XQDataDir() const override { return data; }
    void OpenActiveMember(int Mode, int GroupID, const QString &ixField) override
    {
        binding.MembersAsked(Mode, ixField);
        calls.push_back({Mode, GroupID, ixField});
    }

    bool editingOnly = false;
    int show = 1;
    // Starts at -1 so that a value set through SetRepeatByField, such as 0, shows up as a change.
    int repeat = -1;
    int designer = 0, designerCount = 1;
    // closes is raised by both CloseData and CloseActiveMember, so the count alone does not tell
    // which was called.
    int firstPages = 0, closes = 0, btnRefresh = 0, gridWidth = 0;
    std::map<int, bool> usedDB;
    bool handOverResult = true;
    std::vector<std::tuple<int, bool, bool>> handOvers;

    bool isEditingOnly() const override { return editingOnly; }
    void SetEditingOnly(bool v) override { editingOnly = v; }
    int mnShow() const override { return show; }
    void SetShow(int v) override { show = v; }
    void SetRepeatByField(int v) override { repeat = v; }
    void SetXQDataDir(const QString &f) override { data = f; }
    int mnCurrDesigner() const override { return designer; }
    int mnDesignerCnt() const override { return designerCount; }
    void CreateFirstPage() override
    {
        ++firstPages;
        designerCount = 1;
    }
    void BindPage(int slot) override { usedDB[slot] = true; }
    void CloseData() override
    {
        // Slots are marked unused but stay in the map: after BindPage(0) and CloseData, usedDB
        // holds 0 with false, while a slot never bound has no entry.
        for (auto &u : usedDB)
            u.second = false;
        ++closes;
    }
    void SetDataBtnEnabled() override { ++btnRefresh; }
    void SetDataGridColumnWidths(int w) override { gridWidth = w; }
    void CloseActiveMember() override { ++closes; }
    bool LabelDesignHandOver(int slot, bool simple, bool newDesign) override
    {
        // The arguments are recorded whatever the answer, so a test that sets handOverResult to
        // false can still check what was handed over.
        handOvers.emplace_back(slot, simple, newDesign);
        return handOverResult;
    }
};

inline const QString kNeedFile = QStringLiteral("데이터베이스가 연결된 상태에서만 사용가능한 메뉴입니다.");
// The \r is part of the text; a comparison with a recorded message has to match it exactly.
inline const QString kAlreadyOpen = QStringLiteral("이미 데이터베이스가 연결된 상태입니다.\r'자료닫기'를 한 후에 다시 사용해 주십시요.");

struct Env : dmgr::Sandbox {
    MainLink link;
    std::unique_ptr<TfrmDataManager> w;
    Env()
    {
        // Removed before the window is built, so entries left under this key by an earlier test
        // cannot reach it.
        TRegistry().DeleteKey(TRecentDataFiles::RegistryKey());
        link.base = main.base;
        link.data = main.data;
        // Replaces the Sandbox's own double: from here on the data module's member requests land
        // in link.calls, and main.calls stays empty.
        dm->MainWindow = &link;
        w = std::make_unique<TfrmDataManager>(*dm, link);
        w->FormShow();
    }
    // The window goes first, while the link and data module it was given still exist.
    ~Env() { w.reset(); }
    QString Page() const { return w->pgDBControl->currentWidget()->objectName(); }
    QStringList Texts() const
    {
        QStringList t;
        for (const MessageRequest &m : runner.messages)
            t << m.text;
        return t;
    }
    // A full data file made on the create page with the given fields.
    void CreateFull(const QString &name, const QStringList &fields)
    {
        // Follows the steps on the page: open it, type and add the fields one at a time, so their
        // order is the order of adding, then name the file and create it. Message boxes raised on
        // the way are answered by the runner.
        w->ShowMenuPage(QStringLiteral("3"));
        for (const QString &f : fields) {
            w->txtFieldName1_3->setText(f);
            w->btnUserAdd1_3Click();
        }
        w->txtDBFileName1_3->setEnabled(true);
        w->txtDBFileName1_3->setText(name);
        w->btnCreateSimpleDB1_1Click();
    }
    QString Rows(const QString &sql) const
    {
        // Hides the Sandbox function of the same name and reads in the same way.
        testsupport::Peek peek(dm->connData1.FileName());
        return peek.Rows(sql);
    }
};

} // namespace dmwin
