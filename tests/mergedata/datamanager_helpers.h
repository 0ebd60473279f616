/*
 * Gives each test a private TfrmDM working on two temporary folders: one holds copies of empty.mdb
 * and Lumitra.mdb, the other receives the files a test makes. A test first calls MakeFile, which
 * leaves the new file open on connData1; Exec, Group and Members then write through that
 * connection. Rows reads the same file back by its path, so what is checked does not pass through
 * the connection that wrote it.
 */
#pragma once
// Real merge-data files for the data manager's tests: made by the data
// module from the template the build ships, in a temporary folder, with a
// main-window double and scripted message boxes.
#include "DataDB.h"
#include "DataModule.h"
#include "ModalRunner.h"
#include "sqlite_peek.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dmgr {

struct MainDouble : IMainWindowLink {
    TMainDataBinding binding;
    QString base, data;
    struct Call {
        int mode, group;
        QString ix;
    };
    std::vector<Call> calls;
    QWidget *Window() override { return nullptr; }
    const TMainDataBinding &DataBinding() const override { return binding; }
    void SetDataFormExitState(int State) override { binding.mnDataFormExitState = State; }
    QString XQBaseDir() const override { return base; }
    QString XQ7Dir() const override { return base; }
    QString XQDataDir() const override { return data; }
    void OpenActiveMember(int Mode, int GroupID, const QString &ixField) override
    {
        // The binding is told only the mode and the index field. The group number is kept only in
        // calls, so a test that cares about the group has to look there.
        binding.MembersAsked(Mode, ixField);
        calls.push_back({Mode, GroupID, ixField});
    }
};

// Each call allocates its own field object, so changing one returned field leaves the others
// alone. The defaults make a visible, nullable VARCHAR of 50 whose display name equals its field
// name.
inline PTXQFieldInfo Field(const QString &name, const QString &type = QStringLiteral("VARCHAR"), int size = 50)
{
    auto fi = std::make_shared<TXQFieldInfo>();
    fi->FieldName = name;
    fi->FieldType = type;
    fi->FieldSize = size;
    fi->DisplayName = name;
    fi->Visible = true;
    fi->AllowNull = true;
    return fi;
}

class Sandbox {
public:
    // Members are destroyed in reverse order, so the order here matters: dm goes first, while the
    // main-window double it points to, the message runner and both folders still exist. The
    // folders go last and delete their contents.
    QTemporaryDir base, data;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    MainDouble main;
    std::unique_ptr<TfrmDM> dm;

    Sandbox()
    {
        // The file name is appended directly, so the returned folder has to end with a slash, as
        // Base() and Data() do.
        const QString shipped = testsupport::BuiltDataFolder(QStringLiteral("empty.mdb"));
        EXPECT_FALSE(shipped.isEmpty()) << "the build did not place empty.mdb beside the program";
        QFile::copy(shipped + QStringLiteral("empty.mdb"), Base() + QStringLiteral("empty.mdb"));
        QFile::copy(shipped + QStringLiteral("Lumitra.mdb"), Base() + QStringLiteral("Lumitra.mdb"));
        main.base = Base();
        main.data = Data();
        // Built only after both files are copied, because it is handed the folder they lie in.
        dm = std::make_unique<TfrmDM>(TCatalogueFolders{Base(), base.path(), base.path()});
        dm->MainWindow = &main;
    }
    QString Base() const { return base.path() + QLatin1Char('/'); }
    QString Data() const { return data.path() + QLatin1Char('/'); }
    QSqlDatabase Db() const { return dm->connData1.Database(); }

    // A merge-data file with the fields and connected on connData1.
    QString MakeFile(const QString &name, const QStringList &fields)
    {
        // All fields take the VARCHAR(50) defaults of Field and keep the order given. The path is
        // returned even when creation fails, since EXPECT records the failure and lets the test go
        // on.
        TXQFieldList fl;
        for (const QString &f : fields)
            fl.Add(Field(f));
        const QString path = Data() + name;
        EXPECT_TRUE(dm->NewDataDB(path, fl));
        return path;
    }

    void Exec(const QString &sql, const QVariantList &binds = {})
    {
        // Binds fill the question marks by position. A failed ASSERT leaves only this function, so
        // the calling test continues with its next statement.
        QSqlQuery q(Db());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant &b : binds)
            q.addBindValue(b);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }
    // Returns the row id SQLite gave the new group, which is the number Members expects as its
    // group.
    qlonglong Group(const QString &name)
    {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("INSERT INTO 그룹 (그룹이름) VALUES (?)"));
        q.addBindValue(name);
        EXPECT_TRUE(q.exec());
        return q.lastInsertId().toLongLong();
    }
    // Members of the group with the first user fields set in order.
    void Members(qlonglong group, const QStringList &fields, const QList<QStringList> &rows, bool selected = false)
    {
        // One INSERT per row. For fields {A, B} and row {"x", "<null>"} the columns are 선택,
        // 그룹일련번호, A, B with four marks and the binds 0, group, "x", NULL. A row may be shorter
        // than fields, leaving the later columns out of the statement, but must not be longer,
        // because fields is indexed by the row's length.
        for (const QStringList &r : rows) {
            QStringList cols{QStringLiteral("선택"), QStringLiteral("그룹일련번호")};
            QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
            QVariantList binds{selected ? 1 : 0, group};
            for (int i = 0; i < r.size(); ++i) {
                cols << QuoteIdent(fields[i]);
                marks << QStringLiteral("?");
                // The marker <null> becomes an invalid QVariant, which is bound as SQL NULL; an
                // empty literal "" stays empty text, so tests can hold both cases.
                binds << (r[i] == QLatin1String("<null>") ? QVariant() : QVariant(r[i]));
            }
            Exec(QStringLiteral("INSERT INTO 구성원 (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')), binds);
        }
    }
    // An independent read of the file on disk.
    QString Rows(const QString &sql) const
    {
        // The path is asked for at each call, so the read follows whichever file connData1 names
        // at that moment.
        testsupport::Peek peek(dm->connData1.FileName());
        return peek.Rows(sql);
    }
};

// A small TAZIP table in the sandbox's catalogue.
inline void PutTazip(TfrmDM &dm)
{
    // Dropping the table first makes this repeatable on one data module.
    ASSERT_TRUE(dm.connLumitra.Connected());
    QSqlQuery q(dm.connLumitra.Database());
    q.exec(QStringLiteral("DROP TABLE IF EXISTS TAZIP"));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TAZIP (ZIPCODE TEXT, SI TEXT, GU TEXT, DONG TEXT, BUNJI TEXT, HO TEXT)")));
    // The last two rows differ for wildcards: used unescaped in LIKE, 50%_동 also matches 500x동,
    // with % taking "0" and _ taking "x". A literal search finds only the first.
    const char *rows[][6] = {{"139240", "서울", "노원구", "공릉1.3동", "1∼9", ""},   {"139201", "서울", "노원구", "상계3.4동", "", ""},
                             {"123456", "서울", "중구", "무교동", "1∼50", ""},        {"612020", "부산", "해운대구", "우동", "", ""},
                             {"100501", "서울", "중구", "50%_동", "1", ""},           {"100502", "서울", "중구", "500x동", "1", ""}};
    for (const auto &r : rows) {
        q.prepare(QStringLiteral("INSERT INTO TAZIP VALUES (?,?,?,?,?,?)"));
        for (const char *v : r)
            q.addBindValue(QString::fromUtf8(v));
        ASSERT_TRUE(q.exec());
    }
}

} // namespace dmgr
