#pragma once
// A sandbox for conversions: the built template in a base folder of its own,
// a work folder holding copies of the fixtures, a data module wired to a
// main-window double, scripted message boxes, and an independent look at
// the produced SQLite files.
#include "AddressConvert.h"
#include "DataModule.h"
#include "ModalRunner.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include "sqlite_peek.h"

#include <gtest/gtest.h>

// Readable failures: texts as UTF-8.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{ \"" << l.join(QStringLiteral("\", \"")).toStdString() << "\" }";
}

namespace cvtest {

struct MainWindowDouble : IMainWindowLink {
    TMainDataBinding binding;
    QString base, data;
    int rebinds = 0;
    QWidget *Window() override { return nullptr; }
    const TMainDataBinding &DataBinding() const override { return binding; }
    void SetDataFormExitState(int State) override { binding.mnDataFormExitState = State; }
    QString XQBaseDir() const override { return base; }
    QString XQ7Dir() const override { return base; }
    QString XQDataDir() const override { return data; }
    void OpenActiveMember(int Mode, int, const QString &ixField) override
    {
        binding.MembersAsked(Mode, ixField);
        ++rebinds;
    }
};

class Sandbox {
public:
    QTemporaryDir baseDir, work;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    MainWindowDouble main;
    TfrmDM dm{TCatalogueFolders{baseDir.path(), baseDir.path(), baseDir.path()}};

    Sandbox()
    {
        const QString built = testsupport::BuiltDataFolder(QStringLiteral("empty.mdb"));
        EXPECT_FALSE(built.isEmpty()) << "the build did not place empty.mdb beside the program";
        EXPECT_TRUE(QFile::copy(built + QStringLiteral("empty.mdb"), Base() + QStringLiteral("empty.mdb")));
        main.base = Base();
        main.data = Work(QString());
        dm.MainWindow = &main;
        runner.messages.clear();
    }

    QString Base() const { return baseDir.path() + QLatin1Char('/'); }
    QString Work(const QString &name) const { return work.path() + QLatin1Char('/') + name; }

    // A copy of a shared fixture in the work folder.
    QString Fixture(const QString &relative)
    {
        const QString target = Work(QFileInfo(relative).fileName());
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QStringLiteral(PLAKATO_FIXTURES_DIR "/") + relative, target)) << relative.toStdString();
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return target;
    }

    QString Write(const QString &name, const QByteArray &bytes)
    {
        QFile f(Work(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // A copy of a shared fixture damaged by damage, written to the work
    // folder as hostile.<its extension>; its bytes in *bytes. Empty when the
    // fixture is missing or damage found nothing to change.
    QString WriteDamaged(const char *relative, QByteArray (*damage)(const QByteArray &), QByteArray *bytes)
    {
        const QString name = QString::fromUtf8(relative);
        QFile original(QStringLiteral(PLAKATO_FIXTURES_DIR "/") + name);
        *bytes = original.open(QIODevice::ReadOnly) ? damage(original.readAll()) : QByteArray();
        return bytes->isEmpty() ? QString() : Write(QStringLiteral("hostile.") + QFileInfo(name).suffix(), *bytes);
    }

    // Files of the work folder, hidden ones included.
    QStringList Files() const
    {
        return QDir(work.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const auto &m : runner.messages)
            texts << m.text;
        return texts;
    }
};

using testsupport::FileSha256;
using testsupport::Peek;

// Member columns after the three reserved ones: "name type" each.
inline QStringList UserColumns(const Peek &peek)
{
    return peek.Rows(QStringLiteral("SELECT name || ' ' || type FROM pragma_table_info('구성원')"))
        .split(QLatin1Char('\n'))
        .mid(3);
}

} // namespace cvtest
