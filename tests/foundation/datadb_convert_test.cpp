// Opening merge-data files and converting foreign ones, with a reader held in
// memory in place of the file-format readers.
#include "DataDB.h"
#include "datamodule_doubles_test.h"

#include <QFileDialog>

using namespace dmtest;

namespace {

FakeTable AddressTable()
{
    FakeTable t;
    // Covers the field kinds under test. The first two names differ only by a trailing blank, and
    // the first is also a column that the merge table has itself.
    t.columns = {{QStringLiteral("선택"), TForeignFieldKind::Boolean, 0, {}},
                 {QStringLiteral("선택 "), TForeignFieldKind::Text, 5, {}},
                 {QStringLiteral("이름"), TForeignFieldKind::Text, 20, {}},
                 {QStringLiteral("우편번호"), TForeignFieldKind::Text, 7, {}},
                 {QStringLiteral("금액"), TForeignFieldKind::Currency, 0, {}},
                 {QStringLiteral("생일"), TForeignFieldKind::DateTime, 0, {}},
                 {QStringLiteral("기타"), TForeignFieldKind::Unknown, 0, {}}};
    // Values stand in column order. The postal code with a leading zero, the missing amount and
    // date, and the plain integers in the last column each have their effect checked after the
    // conversion.
    t.rows = {{true, QString(), QStringLiteral("김하나"), QStringLiteral("012345"), 1000.5, QStringLiteral("20150131"), 1},
              {false, QStringLiteral("x"), QStringLiteral("이둘"), QStringLiteral("100011"), QVariant(), QVariant(), 2}};
    return t;
}

// Holds a data module whose outside partners are scripted: the reader of foreign files, the save
// dialog and the data manager's conversion. A test calls OpenDataDB and then looks at what was
// asked, proposed, converted and bound.
class Convert : public ::testing::Test {
protected:
    Sandbox box;
    // Built through box, so box must stay declared before it.
    std::unique_ptr<TfrmDM> dm = box.MakeDM();
    FakeDataManager manager;
    // Paths handed to the foreign opener, in order; it shows that a file went through a reader.
    QStringList opened;
    QString target; // what the save dialog answers; empty cancels

    void SetUp() override
    {
        dm->DataManager = &manager;
        // Makes a new reader at each opening, whatever the path, so the rows come from
        // AddressTable and not from the file on disk.
        dm->ForeignOpener = [this](const QString &path, QString *) {
            opened << path;
            return std::make_unique<FakeReader>(std::vector<std::pair<QString, FakeTable>>{{"주소록#csv", AddressTable()}});
        };
        box.runner.onDialog = [this](QDialog &dialog) {
            auto *fd = qobject_cast<QFileDialog *>(&dialog);
            EXPECT_NE(fd, nullptr);
            if (!fd || target.isEmpty())
                return int(QDialog::Rejected);
            // Read before selectFile below, which replaces the proposed name with the test's own.
            proposed = fd->selectedFiles().value(0);
            title = fd->windowTitle();
            fd->selectFile(target);
            return int(QDialog::Accepted);
        };
        // The data manager's conversion: a new file from the template, both
        // connected, the layout made and the rows copied.
        manager.convert = [this](DataConnection &from, DataConnection &to, const QString &, const QString &toFn, int gubun) {
            // Records the kind it was called with. It stays 0 when no conversion ran, which the
            // refusal tests rely on.
            kind = gubun;
            if (!dm->CreateEmptyDB(toFn) || !dm->OpenADOConnection(to, toFn))
                return false;
            // Makes the member table from the source's columns, so it has to come before the rows
            // are inserted.
            dm->CreateConvertDB(from, to);
            // The member rows below name group 1, so a group is put in first.
            dm->ExecDBCommand(to, QStringLiteral("INSERT INTO 그룹 (그룹이름) VALUES ('기본')"));
            const QString table = from.TableNames().first();
            from.Foreign()->ReadRows(table, [&](const QVariantList &row) {
                // The row is bound to the seven placeholders by position, so the column list must
                // follow the order of AddressTable. The source's 선택 goes to 선택_, leaving the merge
                // table's own 선택 untouched.
                dm->ExecDBCommand(to,
                                  QStringLiteral("INSERT INTO 구성원 (그룹일련번호, 선택_, \"선택 \", 이름, 우편번호, 금액, 생일, 기타)"
                                                 " VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
                                  row);
                return true;
            });
            return true;
        };
    }

    // Makes the file exist under the given name; its rows are never used, since the scripted
    // reader supplies them.
    QString MakeSource(const QString &name)
    {
        QFile f(box.Work(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("이름,우편번호\n");
        return f.fileName();
    }

    QString proposed, title;
    int kind = 0;
};

} // namespace

TEST_F(Convert, ForeignColumnsBecomeMemberColumnsWithReservedNamesMovedAside)
{
    const QString src = MakeSource("list.csv");
    ASSERT_TRUE(dm->OpenADOConnection(dm->connData1, src));
    // Only the exact name 선택 is moved aside, by an underscore; the one with a trailing blank is a
    // different name and stays. Text keeps its length, and dates and unknown kinds become text
    // columns.
    EXPECT_EQ(dm->GetConnectionToSQL(dm->connData1),
              QStringLiteral("\"선택_\" BOOLEAN, \"선택 \" VARCHAR(5), \"이름\" VARCHAR(20), \"우편번호\" VARCHAR(7), "
                             "\"금액\" NUMERIC, \"생일\" DATETIME TEXT, \"기타\" MEMO TEXT"));
    // A source without tables has no columns to offer, and asking for them aborts instead of
    // giving an empty list.
    dm->ForeignOpener = [](const QString &, QString *) {
        return std::make_unique<FakeReader>(std::vector<std::pair<QString, FakeTable>>{});
    };
    ASSERT_TRUE(dm->OpenADOConnection(dm->connData2, src));
    EXPECT_THROW(dm->GetConnectionToSQL(dm->connData2), EAbort);
}

TEST_F(Convert, AForeignFileIsConvertedIntoANewMergeFileAndBound)
{
    const QString src = MakeSource("list.csv");
    target = box.Work("converted.mdb");
    dm->OpenDataDB(src, {1, 3, -1});
    // The proposal is the source's name with the merge file's extension, in the same folder.
    EXPECT_EQ(proposed, box.Work("list.mdb"));
    EXPECT_EQ(title, QStringLiteral("다른 이름으로 자료 저장"));
    ASSERT_EQ(box.runner.messages.size(), 1u);
    EXPECT_EQ(box.runner.messages[0].text, QStringLiteral("Plakato 자료파일이 아닙니다. 변환 하시겠습니까?"));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(manager.savePath, target);
    EXPECT_TRUE(manager.showRange);
    // What ends up bound is the new file, not the source: the first connection holds it and the
    // second, used during the conversion, is closed.
    EXPECT_EQ(dm->CurrentMDBFile(), target);
    EXPECT_EQ(dm->CurrentDataMode(), "DM_DATA");
    EXPECT_FALSE(dm->SimpleData());
    EXPECT_EQ(dm->connData1.FileName(), target);
    EXPECT_FALSE(dm->connData2.Connected());
    // The list passed to OpenDataDB leads to one call with mode 3; the Access test below passes
    // none and expects no call.
    ASSERT_EQ(box.main.calls.size(), 1u);
    EXPECT_EQ(box.main.calls[0].mode, 3);
    // The first row's true lands in 선택_ as 1 while the table's own 선택 is 0 in both rows. 012345
    // keeps its zero and missing values stay NULL. The integers 1 and 2 come back as text because
    // a declared type containing TEXT makes SQLite store them so.
    EXPECT_EQ(Peek(target).Rows("SELECT 선택, 선택_, 이름, 우편번호, 금액, 생일, typeof(기타) FROM 구성원 ORDER BY 구성원일련번호"),
              QStringLiteral("0|1|김하나|012345|1000.5|20150131|text\n0|0|이둘|100011|NULL|NULL|text"));
}

// A foreign file is read for a conversion, never taken as merge data, even
// when its tables carry the names of ours: it is not open as data, and
// opening it asks the conversion question.
TEST_F(Convert, AForeignFileWithTheMergeTablesNamesIsNoMergeFile)
{
    dm->ForeignOpener = [this](const QString &path, QString *) {
        opened << path;
        return std::make_unique<FakeReader>(std::vector<std::pair<QString, FakeTable>>{
            {QStringLiteral("그룹"), AddressTable()}, {QStringLiteral("구성원"), AddressTable()}});
    };
    const QString src = MakeSource("members.csv");
    ASSERT_TRUE(dm->OpenADOConnection(dm->connData1, src));
    ASSERT_TRUE(dm->connData1.IsForeign());
    EXPECT_EQ(dm->connData1.TableNames(), QStringList({QStringLiteral("그룹"), QStringLiteral("구성원")}));
    EXPECT_FALSE(dm->DataFileOpen());

    // Answering no ends the matter after the one question, and nothing is bound.
    box.runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    dm->OpenDataDB(src);
    ASSERT_EQ(box.runner.messages.size(), 1u);
    EXPECT_EQ(box.runner.messages[0].text, QStringLiteral("Plakato 자료파일이 아닙니다. 변환 하시겠습니까?"));
    EXPECT_TRUE(dm->CurrentMDBFile().isEmpty());
    EXPECT_FALSE(dm->DataFileOpen());
}

TEST_F(Convert, AnAccessSourceIsProposedUnderANewNameAndConvertedAsKindTwo)
{
    const QString src = box.Work("old.mdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLAKATO_FIXTURES_DIR) + "/access/DateTestDatabase.mdb", src));
    target = box.Work("new_old.mdb");
    dm->OpenDataDB(src);
    // The source already ends in .mdb, so its own name with that extension would be the source
    // itself; new_ is put in front instead.
    EXPECT_EQ(proposed, box.Work("new_old.mdb"));
    EXPECT_EQ(opened, QStringList{src}); // read through its reader, never opened as our own
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(dm->CurrentMDBFile(), target);
    EXPECT_TRUE(box.main.calls.empty()); // not left towards label design
}

TEST_F(Convert, TheSameFileUnderAnotherSpellingIsRefusedAndLeftAlone)
{
    // An SQLite file without the merge tables is no merge-data file either.
    const QString src = box.Work("plain.mdb");
    ASSERT_TRUE(QFile::copy(BuiltDataFolder() + "empty.mdb", src));
    // A copy takes over the permissions of its original. Making it writable means that unchanged
    // bytes at the end show that nothing wrote to it, not that it was protected.
    QFile::setPermissions(src, QFile::ReadOwner | QFile::WriteOwner);
    // Both spellings need real folders to resolve: sub for the way down and up again, and alias as
    // a link to the work folder itself. Comparing the path texts would miss either.
    ASSERT_TRUE(QDir(box.work.path()).mkdir("sub"));
    ASSERT_TRUE(QFile::link(box.work.path(), box.Work("alias")));
    const QByteArray before = ReadAll(src);
    const QString old = dm->CurrentMDBFile();
    for (const QString &spelling : {box.Work("sub/../plain.mdb"), box.Work("alias/plain.mdb")}) {
        target = spelling;
        // Cleared for each spelling, so that message 0 is this turn's conversion question and
        // message 1 the refusal.
        box.runner.messages.clear();
        dm->OpenDataDB(src);
        ASSERT_EQ(box.runner.messages.size(), 2u) << spelling.toStdString();
        EXPECT_EQ(box.runner.messages[1].text, QStringLiteral("원본파일과 대상파일이 동일합니다.  다시 하세요!"));
        EXPECT_EQ(box.runner.messages[1].caption, QStringLiteral("오류"));
    }
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(ReadAll(src), before);
    EXPECT_EQ(dm->CurrentMDBFile(), old);
    EXPECT_FALSE(manager.showRange);
}

TEST_F(Convert, DecliningAtAnyQuestionChangesNothing)
{
    const QString src = MakeSource("list.csv");
    const QString existing = box.Work("taken.mdb");
    ASSERT_TRUE(QFile::copy(BuiltDataFolder() + "empty.mdb", existing));
    const QByteArray before = ReadAll(existing);
    // No to converting; then cancel in the dialog; then No to replacing.
    box.runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    dm->OpenDataDB(src);
    // Without a handler the runner's own answer lets the conversion go ahead, so this second try
    // gets as far as the dialog, where the empty target cancels.
    box.runner.onMessage = nullptr;
    target.clear();
    dm->OpenDataDB(src);
    target = existing;
    // Both questions reach this handler and are told apart by their first word: yes to converting,
    // no to replacing the existing file.
    box.runner.onMessage = [](const MessageRequest &r) { return r.text.startsWith(QStringLiteral("이미")) ? int(mrNo) : int(mrYes); };
    dm->OpenDataDB(src);
    EXPECT_EQ(box.runner.messages.back().text,
              QStringLiteral("이미 'taken.mdb' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?"));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(ReadAll(existing), before);
    EXPECT_TRUE(dm->CurrentMDBFile().isEmpty());
}

TEST_F(Convert, AMergeFileOpensDirectlyAndTheDefaultAddressBookFollowsTheCatalogue)
{
    const QString path = box.Work("book.mdb");
    // Builds a merge file step by step: the empty file, the kind table, then the default address
    // book. The connection is closed before OpenDataDB opens the same file.
    ASSERT_TRUE(dm->CreateEmptyDB(path));
    ASSERT_TRUE(dm->OpenADOConnection(dm->connData2, path));
    dm->ExecDBCommand(dm->connData2, CreateKindTableSQL());
    dm->CreateDefaultAddressDB(dm->connData2);
    dm->connData2.Close();
    dm->OpenDataDB(path);
    // A file of our own kind is bound without a question, and with the default address book it
    // counts as simple data, unlike the converted file above.
    EXPECT_TRUE(box.runner.messages.isEmpty());
    EXPECT_EQ(dm->CurrentMDBFile(), path);
    EXPECT_TRUE(dm->SimpleData());
    EXPECT_TRUE(manager.showRange);
    // The member columns are the catalogue's sample fields, in their order.
    Peek cat(box.ProgramData() + "Lumitra.mdb");
    // The inner select sorts first, so that the names are joined in the catalogue's order.
    const QString sample = cat.Rows("SELECT group_concat(FILD_NAME, ',') FROM (SELECT f.FILD_NAME FROM TA220 f JOIN TA210 t"
                                    " ON t.TABL_NOXX = f.TABL_NOXX WHERE t.TABL_NAME = '기본주소록' ORDER BY f.SORT_ORDR)");
    // Column ids start at 0, so this skips the three columns that the member table has before the
    // address fields.
    EXPECT_EQ(Peek(path).Rows("SELECT group_concat(name, ',') FROM pragma_table_info('구성원') WHERE cid > 2"), sample);
    EXPECT_EQ(dm->GetCreateTableSQL(QStringLiteral("없는표")), "");
}

// Sets no ForeignOpener of its own, unlike the tests above, and goes through the conversion steps
// by hand on copies of real files, without dialogs or a data manager.
TEST(ConvertRealFiles, SpreadsheetAndAccessSourcesGiveTheirColumns)
{
    Sandbox box;
    auto dm = box.MakeDM();
    const QString fixtures = QStringLiteral(PLAKATO_FIXTURES_DIR);
    const QString xlsx = box.Work(QStringLiteral("주소록.xlsx"));
    ASSERT_TRUE(QFile::copy(fixtures + QStringLiteral("/foreign/주소록.xlsx"), xlsx));
    ASSERT_TRUE(dm->OpenADOConnection(dm->connData1, xlsx));
    EXPECT_TRUE(dm->connData1.IsForeign());
    const QString target = box.Work("from-xlsx.mdb");
    ASSERT_TRUE(dm->CreateEmptyDB(target));
    ASSERT_TRUE(dm->OpenADOConnection(dm->connData2, target));
    dm->CreateConvertDB(dm->connData1, dm->connData2);
    // Closed before Peek reads the same file.
    dm->connData2.Close();
    const QString columns = Peek(target).Rows("SELECT group_concat(name, ',') FROM pragma_table_info('구성원') WHERE cid > 2");
    EXPECT_TRUE(columns.contains(QStringLiteral("우편번호"))) << columns.toStdString();
    EXPECT_TRUE(columns.contains(QStringLiteral("생년월일"))) << columns.toStdString();
    // Postal codes keep their leading zeros: a text column.
    EXPECT_EQ(Peek(target).Rows("SELECT type LIKE 'VARCHAR%' FROM pragma_table_info('구성원') WHERE name = '우편번호'"), "1");

    const QString mdb = box.Work("dates.mdb");
    ASSERT_TRUE(QFile::copy(fixtures + "/access/DateTestDatabase.mdb", mdb));
    const QByteArray before = ReadAll(mdb);
    // The first connection still holds the spreadsheet; opening it again replaces that source, as
    // the table list shows.
    ASSERT_TRUE(dm->OpenADOConnection(dm->connData1, mdb));
    EXPECT_TRUE(dm->connData1.TableNames().contains("DateTest"));
    EXPECT_TRUE(dm->isOldAddressDB(dm->connData1));
    EXPECT_FALSE(dm->GetConnectionToSQL(dm->connData1).isEmpty());
    // Closed before the bytes are compared, so the check covers opening, reading and closing the
    // source.
    dm->connData1.Close();
    EXPECT_EQ(ReadAll(mdb), before);
}
