#pragma once
// Test doubles and a sandbox for the data module: the main window and the
// data manager as the data module sees them, a foreign reader held in memory,
// and temporary folders holding the shipped catalogue and template.
#include "DataModule.h"
#include "ModalRunner.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include "fake_reader.h"
#include "sqlite_peek.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <map>

namespace dmtest {

// The catalogue and template as the build placed them beside the program.
inline QString BuiltDataFolder()
{
    return testsupport::BuiltDataFolder(QStringLiteral("Lumitra.mdb"));
}

struct FakeMainWindow : IMainWindowLink {
    TMainDataBinding binding;
    QString base, seven, data;
    struct Call {
        int mode, group;
        QString ix;
    };
    std::vector<Call> calls;
    QWidget *Window() override { return nullptr; }
    const TMainDataBinding &DataBinding() const override { return binding; }
    void SetDataFormExitState(int State) override { binding.mnDataFormExitState = State; }
    QString XQBaseDir() const override { return base; }
    QString XQ7Dir() const override { return seven; }
    QString XQDataDir() const override { return data; }
    // Passes the request on to the binding as well as logging it, so code that reads DataBinding()
    // afterwards works with the updated state.
    void OpenActiveMember(int Mode, int GroupID, const QString &ixField) override
    {
        binding.MembersAsked(Mode, ixField);
        calls.push_back({Mode, GroupID, ixField});
    }
};

struct FakeDataManager : IDataManagerLink {
    QString recordLabel, savePath;
    // Keeps the whole sequence of values, unlike showRange, which holds just the last one set.
    std::vector<bool> groupDel;
    bool showRange = false;
    int disps = 0;
    std::function<bool(DataConnection &, DataConnection &, const QString &, const QString &, int)> convert;
    QWidget *Window() override { return nullptr; }
    void SetRecordLabel(const QString &text) override { recordLabel = text; }
    void SetSavePathLabel(const QString &path) override { savePath = path; }
    void SetGroupDel(bool value) override { groupDel.push_back(value); }
    void SetShowDataRangeForm(bool value) override { showRange = value; }
    void DBConnectAndDisp() override { ++disps; }
    bool ConvertAddressDB(DataConnection &from, DataConnection &to, const QString &fromFn, const QString &toFn,
                          int gubun) override
    {
        // Calling an empty std::function throws, so a test that sets no converter gets a plain
        // failed conversion.
        return convert ? convert(from, to, fromFn, toFn, gubun) : false;
    }
};

// Temporary base, documents and program folders; the catalogue lies in the
// program's data folder and the template in the base folder.
class Sandbox {
public:
    QTemporaryDir baseDir, docsDir, programDir, work;
    ScriptedModalRunner runner;
    // Declared after runner because it refers to it; it is then destroyed first, while the runner
    // still exists.
    ScopedModalRunner scope{runner};

    Sandbox(bool withCatalogue = true)
    {
        const QString built = BuiltDataFolder();
        EXPECT_FALSE(built.isEmpty()) << "the build did not place Lumitra.mdb beside the program";
        // QFile::copy does not create folders, so the nested program folder has to exist before
        // the catalogue is copied. Without a catalogue the folder is still there, but empty.
        QDir().mkpath(ProgramData());
        if (withCatalogue)
            QFile::copy(built + QStringLiteral("Lumitra.mdb"), ProgramData() + QStringLiteral("Lumitra.mdb"));
        QFile::copy(built + QStringLiteral("empty.mdb"), Base() + QStringLiteral("empty.mdb"));
        main.base = Base();
        main.seven = ProgramData();
        // The folder texts end in a slash, because file names are appended to them directly.
        main.data = work.path() + QLatin1Char('/');
    }

    // Writes the folders where the program's own lookup finds them.
    static void SetFolders(const QString &base, const QString &docs)
    {
        TRegistry reg;
        reg.OpenKey(QStringLiteral("\\Software\\Lumitra\\Plakato8"), true);
        reg.WriteString(QStringLiteral("BaseDirectory"), base);
        TRegistry shell;
        shell.OpenKey(QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"), true);
        shell.WriteString(QStringLiteral("Personal"), docs);
    }

    QString Base() const { return baseDir.path() + QLatin1Char('/'); }
    QString ProgramData() const { return programDir.path() + QStringLiteral("/Lumitra/Plakato8/"); }
    QString Work(const QString &name) const { return work.path() + QLatin1Char('/') + name; }

    std::unique_ptr<TfrmDM> MakeDM()
    {
        // Hands over the bare documents and program folders, while the catalogue lies deeper,
        // under the subfolder that ProgramData() adds.
        auto dm = std::make_unique<TfrmDM>(TCatalogueFolders{Base(), docsDir.path(), programDir.path()});
        dm->MainWindow = &main;
        return dm;
    }

    FakeMainWindow main;
};

using testsupport::Peek;

// Builds a fresh field on each call; size 0 stands for no size given.
inline PTXQFieldInfo Field(const QString &name, const QString &type, int size = 0)
{
    auto fi = std::make_shared<TXQFieldInfo>();
    fi->FieldName = name;
    fi->FieldType = type;
    fi->FieldSize = size;
    return fi;
}

using testsupport::ReadAll;

} // namespace dmtest
