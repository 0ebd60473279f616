// Merge-data files on real SQLite files: layout, type maps, column changes.
#include "DataConnection.h"
#include "DataDB.h"
#include "datamodule_doubles_test.h"

#include <functional>

using namespace dmtest;

// A field's default as SQLite reports it: a value as written passes, and
// anything an operator, a name or a second quote makes an expression of
// does not, however much of it looks like a number or a text.
TEST(DataDBTypes, ALiteralDefaultIsAValueAsWrittenNeverAnExpression)
{
    // Pairs a default text with the expected verdict. Blanks around a value are accepted, as in "
    // 7 ". A doubled quote stays inside the text, so 'it''s' is one value, while 'a'b' ends after
    // the a and leaves a remainder. X'00ff' holds whole bytes and passes; X'0' holds half a byte
    // and does not.
    const struct {
        const char *text;
        bool literal;
    } cases[] = {
        {"0", true},      {"-1", true},         {"+16777215", true}, {" 7 ", true},  {"''", true},
        {"'A4'", true},   {"'it''s'", true},    {"1.5", true},       {"-1.5e3", true}, {"0x1F", true},
        {".5", true},     {"NULL", true},       {"current_date", true}, {"X'00ff'", true},
        {"", false},      {"+", false},         {"-", false},        {"'", false},   {"'a' || 'b'", false},
        {"'a'b'", false}, {"'''", false},       {"1 + 1", false},    {"1-2", false}, {"12a", false},
        {"++1", false},   {"(0)", false},       {"random()", false}, {"X'0'", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsLiteralDefault(QString::fromUtf8(c.text)), c.literal) << c.text;
}

// Takes a type along the whole chain: Korean name to Access text, to combo index, to declared
// SQLite type, and back to Access. The way back can lose something: AUTOINCREMENT is declared
// INTEGER, which reads back as LONG.
TEST(DataDBTypes, KoreanNamesAccessTextsAndDeclaredTypesMapBothWays)
{
    // The second word in declarations such as DATETIME TEXT matters to SQLite, which picks a
    // column's affinity by looking for TEXT, BLOB, INT and the like in the declared type. DATETIME
    // or MEMO alone would get numeric affinity and turn digit texts into numbers. A combo value of
    // -1 marks a type that has no index of its own among 0 to 6.
    struct Case {
        const char *korean, *access, *declared, *back;
        int combo;
    } cases[] = {
        {"문자열", "VARCHAR", "VARCHAR(20)", "VARCHAR(20)", 0},
        {"정수", "LONG", "INTEGER", "LONG", 1},
        {"실수", "DOUBLE", "DOUBLE", "DOUBLE", 2},
        {"통화", "CURRENCY", "NUMERIC", "CURRENCY", 3},
        {"날짜/시간", "DATETIME", "DATETIME TEXT", "DATETIME", 4},
        {"메모", "MEMO", "MEMO TEXT", "MEMO", 5},
        {"예/아니오", "LOGICAL", "BOOLEAN", "LOGICAL", 6},
        {"일련번호", "AUTOINCREMENT", "INTEGER", "LONG", -1},
        {"이진수", "BINARY", "BINARY BLOB", "BINARY", -1},
        {"OLE 개체", "OLEOBJECT", "BLOB", "OLEOBJECT", -1},
    };
    // The size 20 is passed for each type, but it shows up in the declared text of VARCHAR alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.access);
        EXPECT_EQ(GetTextToAccessType(QString::fromUtf8(c.korean)), c.access);
        EXPECT_EQ(GetAccessFieldTypeToComboItemIndex(c.access), c.combo);
        EXPECT_EQ(AccessTypeToSQLiteType(c.access, 20), c.declared);
        EXPECT_EQ(SQLiteTypeToAccessType(c.declared), c.back);
    }
    // The Korean name must match exactly: an English word or one trailing blank gives an empty
    // text instead of a near match.
    EXPECT_EQ(GetTextToAccessType("Memo"), "");
    EXPECT_EQ(GetTextToAccessType(QStringLiteral("메모 ")), "");
    EXPECT_EQ(AccessTypeToSQLiteType("GUID", 0), "MEMO TEXT"); // unknown types still make a column
    // Size 0 means no size was given, and the text type then takes 255.
    EXPECT_EQ(AccessTypeToSQLiteType("VARCHAR", 0), "VARCHAR(255)");
    // A size written inside the type text is used when the argument is 0; letter case and inner
    // blanks are normalised on the way.
    EXPECT_EQ(AccessTypeToSQLiteType("varchar( 12 )", 0), "VARCHAR(12)");
    // Anything beyond a size is no type: it must not add clauses or columns to the statement.
    EXPECT_EQ(AccessTypeToSQLiteType("VARCHAR(5) DEFAULT 'x', \"extra\" INTEGER", 0), "MEMO TEXT");
    // A size that is not a number makes the whole text unknown, so it falls back to the memo type
    // and not to a VARCHAR of default length.
    EXPECT_EQ(AccessTypeToSQLiteType("VARCHAR(x)", 0), "MEMO TEXT");
}

TEST(DataDBTypes, ForeignColumnsGetATypeOfEveryKind)
{
    // Text keeps its size, so 7 gives VARCHAR(7), and 0 takes the same 255 as above. An Unknown
    // kind still becomes MEMO, so such a column can be created and hold whatever text arrives.
    struct Case {
        TForeignFieldKind kind;
        int size;
        const char *access;
    } cases[] = {
        {TForeignFieldKind::Text, 7, "VARCHAR(7)"}, {TForeignFieldKind::Text, 0, "VARCHAR(255)"},
        {TForeignFieldKind::Memo, 0, "MEMO"},       {TForeignFieldKind::Integer, 0, "LONG"},
        {TForeignFieldKind::Float, 0, "DOUBLE"},    {TForeignFieldKind::Currency, 0, "CURRENCY"},
        {TForeignFieldKind::DateTime, 0, "DATETIME"}, {TForeignFieldKind::Boolean, 0, "LOGICAL"},
        {TForeignFieldKind::Binary, 0, "OLEOBJECT"}, {TForeignFieldKind::Unknown, 0, "MEMO"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetForeignColumnToAccessType({"x", c.kind, c.size, {}}), c.access);
}

TEST(DataDBTypes, FieldListsBecomeQuotedColumnTexts)
{
    TXQFieldList fl;
    // An empty list gives an empty text, without a stray comma that would break a statement built
    // around it.
    EXPECT_EQ(FieldListToSQL(fl), "");
    fl.Add(Field(QStringLiteral("이름"), "VARCHAR", 20));
    fl.Add(Field(QStringLiteral("나이"), "LONG"));
    EXPECT_EQ(FieldListToSQL(fl), QStringLiteral("\"이름\" VARCHAR(20), \"나이\" INTEGER"));
    // The second form leaves the types out but keeps the blank after each name, so the comparison
    // includes those blanks.
    EXPECT_EQ(FieldListToSQL2(fl), QStringLiteral("\"이름\" , \"나이\" "));
    TXQFieldList odd;
    // Inside a double-quoted SQL identifier just the double quote needs doubling; the bracket
    // stays as it is.
    odd.Add(Field(QStringLiteral("a]b\"c"), "MEMO"));
    EXPECT_EQ(FieldListToSQL(odd), QStringLiteral("\"a]b\"\"c\" MEMO TEXT"));
}

namespace {

class MergeFile : public ::testing::Test {
protected:
    // Must stay declared before dm: members are destroyed in reverse order, and the data module
    // holds a pointer to the sandbox's main window.
    Sandbox box;
    std::unique_ptr<TfrmDM> dm = box.MakeDM();

    // Makes a merge file in the work folder through the data module, simple or full, and returns
    // its path. The new file becomes the one connData1 holds, so a later Exec goes to the file
    // made last.
    QString NewFile(const QString &name, std::initializer_list<PTXQFieldInfo> fields, bool simple = false,
                    TDataHandOver ho = {})
    {
        TXQFieldList fl;
        for (const auto &f : fields)
            fl.Add(f);
        const QString path = box.Work(name);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(simple ? dm->NewSimpleDataDB(path, fl, ho) : dm->NewDataDB(path, fl, ho));
        return path;
    }
    void Exec(const QString &sql, const QVariantList &binds = {}) { dm->ExecDBCommand(dm->connData1, sql, binds); }
};

} // namespace

TEST_F(MergeFile, NewFileHasTheLayoutInColumnOrderAndIsHandedToTheMainWindow)
{
    // The hand-over values 1, 2 and 5 are expected again below as exit state, select mode and
    // group number of the rebinding call.
    const QString path = NewFile(QStringLiteral("주소록.mdb"),
                                 {Field(QStringLiteral("이름"), "VARCHAR", 20), Field(QStringLiteral("나이"), "LONG")}, false,
                                 {1, 2, 5});
    Peek p(path);
    EXPECT_EQ(p.Rows("SELECT name || ' ' || type FROM pragma_table_info('그룹')"),
              QStringLiteral("그룹일련번호 INTEGER\n그룹이름 VARCHAR(30)"));
    // Reads name, type, notnull and pk per column. The three fixed columns come first, then the
    // given fields in list order; the member number is the primary key and the group number may
    // not be NULL.
    EXPECT_EQ(p.Rows("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('구성원')"),
              QStringLiteral("선택 BOOLEAN 0 0\n구성원일련번호 INTEGER 0 1\n그룹일련번호 INTEGER 1 0\n"
                             "이름 VARCHAR(20) 0 0\n나이 INTEGER 0 0"));
    // The index named A covers the group number, and the next check ties it to the member table.
    EXPECT_EQ(p.Rows("SELECT name FROM pragma_index_info('A')"), QStringLiteral("그룹일련번호"));
    EXPECT_EQ(p.Rows("SELECT tbl_name FROM sqlite_master WHERE name = 'A'"), QStringLiteral("구성원"));
    // A full file has no 구분 table, and its absence is what makes GetDBMode answer false just
    // below.
    EXPECT_EQ(p.Rows("SELECT count(*) FROM sqlite_master WHERE name = '구분'"), "0");
    EXPECT_FALSE(dm->GetDBMode());

    const TMainDataBinding &b = box.main.binding;
    EXPECT_EQ(dm->CurrentMDBFile(), path);
    EXPECT_EQ(dm->CurrentDataMode(), "DM_DATA");
    EXPECT_EQ(b.mnDataFormExitState, 1);
    EXPECT_EQ(b.mnCurrentSelectMode, 2);
    ASSERT_EQ(box.main.calls.size(), 1u);
    EXPECT_EQ(box.main.calls[0].group, 5);
    EXPECT_EQ(box.main.calls[0].ix, QStringLiteral("구성원일련번호"));
    // The selection flag defaults to false and the group must exist.
    Exec(QStringLiteral("INSERT INTO 그룹 (그룹이름) VALUES ('친구')"));
    Exec(QStringLiteral("INSERT INTO 구성원 (그룹일련번호, 이름) VALUES (1, '김하나')"));
    // The insert named neither column: 0 comes from the selection flag's default, and 1 is the
    // number SQLite gives the first row of an integer primary key.
    EXPECT_EQ(Peek(path).Rows("SELECT 선택, 구성원일련번호 FROM 구성원"), "0|1");
}

TEST_F(MergeFile, SimpleModeFileHasTheKindTableAndOnlyAnExactNameCounts)
{
    NewFile(QStringLiteral("simple.mdb"), {Field(QStringLiteral("이름"), "VARCHAR", 20)}, true);
    EXPECT_TRUE(dm->GetDBMode());
    EXPECT_EQ(box.main.calls.size(), 0u); // not left towards label design: no rebinding
    // Making this file moves the connection to it, so the tables created next land in a full file
    // that starts without the kind table.
    const QString other = NewFile(QStringLiteral("other.mdb"), {Field(QStringLiteral("이름"), "VARCHAR", 20)});
    // A longer name that merely begins with the kind table's name must not switch the mode.
    Exec(QStringLiteral("CREATE TABLE \"구분표\" (x)"));
    EXPECT_FALSE(dm->GetDBMode());
    // Blanks around the name do not matter: the match is on the whole name once they are set
    // aside.
    Exec(QStringLiteral("CREATE TABLE \" 구분 \" (x)"));
    EXPECT_TRUE(dm->GetDBMode());
    EXPECT_FALSE(dm->isOldAddressDB(dm->connData1));
    // The old-format answer depends on the member table being there: false while it exists, true
    // as soon as it is dropped.
    Exec(QStringLiteral("DROP TABLE 구성원"));
    EXPECT_TRUE(dm->isOldAddressDB(dm->connData1));
}

TEST_F(MergeFile, TextLikeValuesReadBackUnchanged)
{
    const QString path = NewFile(QStringLiteral("memo.mdb"), {Field(QStringLiteral("메모"), "MEMO"),
                                                              Field(QStringLiteral("날짜"), "DATETIME"),
                                                              Field(QStringLiteral("우편"), "VARCHAR", 7),
                                                              Field(QStringLiteral("금액"), "CURRENCY")});
    Exec(QStringLiteral("INSERT INTO 그룹 (그룹이름) VALUES ('기본')"));
    // All four values are bound as texts, so the column's declared type decides how they are
    // stored. The memo, date and VARCHAR columns have text affinity and keep leading zeros; with
    // numeric affinity 00123 would come back as 123. The currency column is NUMERIC, so "1500.50"
    // becomes a real.
    Exec(QStringLiteral("INSERT INTO 구성원 (그룹일련번호, 메모, 날짜, 우편, 금액) VALUES (1, ?, ?, ?, ?)"),
         {QStringLiteral("00123"), QStringLiteral("20150131"), QStringLiteral("012345"), QStringLiteral("1500.50")});
    EXPECT_EQ(Peek(path).Rows("SELECT typeof(메모), 메모, typeof(날짜), 날짜, 우편, typeof(금액) FROM 구성원"),
              "text|00123|text|20150131|012345|real");
}

TEST_F(MergeFile, AColumnWithQuotesAndBracketsRoundTrips)
{
    const QString odd = QStringLiteral("a]b\"c");
    const QString path = NewFile(QStringLiteral("odd.mdb"), {Field(odd, "VARCHAR", 10), Field(QStringLiteral("x"), "LONG")});
    // Columns 0 to 2 are the fixed ones, so cid 3 is the first field given to NewFile.
    EXPECT_EQ(Peek(path).Rows("SELECT name FROM pragma_table_info('구성원') WHERE cid = 3"), odd);
    Exec(QStringLiteral("INSERT INTO 그룹 (그룹이름) VALUES ('g')"));
    Exec(QStringLiteral("INSERT INTO 구성원 (그룹일련번호, %1) VALUES (1, 'v')").arg(QuoteIdent(odd)));
    // The quoted name is spelled out by hand here, so the result does not rest on QuoteIdent,
    // which built the insert.
    EXPECT_EQ(Peek(path).Rows("SELECT \"a]b\"\"c\" FROM 구성원"), "v");
    TXQFieldList drop;
    drop.Add(Field(odd, "VARCHAR", 10));
    // With nothing to add, the drop alone must also cope with the quote and bracket in the name.
    EXPECT_TRUE(dm->ModifyDB({}, drop));
    EXPECT_EQ(Peek(path).Rows("SELECT group_concat(name) FROM pragma_table_info('구성원')"),
              QStringLiteral("선택,구성원일련번호,그룹일련번호,x"));
}

TEST_F(MergeFile, AddingTheRepeatCountSetsOneForEveryMemberAndRebindsTheLabels)
{
    const QString path = NewFile(QStringLiteral("repeat.mdb"), {Field(QStringLiteral("이름"), "VARCHAR", 20),
                                                                Field(QStringLiteral("나이"), "LONG")});
    Exec(QStringLiteral("INSERT INTO 그룹 (그룹이름) VALUES ('a'), ('b')"));
    Exec(QStringLiteral("INSERT INTO 구성원 (그룹일련번호, 이름) VALUES (1, '가'), (2, '나'), (2, '다')"));
    // Stands for a label window that already shows members: the rebinding after the change is
    // expected to repeat this mode.
    box.main.binding.mnCurrentSelectMode = 2;
    box.main.binding.mstrCurrentIndexField = QStringLiteral("구성원일련번호");
    // The rows were inserted by plain SQL, so the member model has to be loaded again before one
    // of them can be made current.
    dm->tbMember->select();
    dm->dsMemberDataChange(1); // the member 나 of group 2 is current
    TXQFieldList add, drop;
    add.Add(Field(QStringLiteral("반복횟수"), "LONG"));
    drop.Add(Field(QStringLiteral("나이"), "LONG"));
    EXPECT_TRUE(dm->ModifyDB(add, drop));
    Peek p(path);
    // The added field carries no default, yet the members already present must read 1 and not
    // NULL.
    EXPECT_EQ(p.Rows("SELECT 이름, 반복횟수 FROM 구성원 ORDER BY 1"), QStringLiteral("가|1\n나|1\n다|1"));
    EXPECT_EQ(p.Rows("SELECT count(*) FROM pragma_table_info('구성원') WHERE name = '나이'"), "0");
    // One call although a column was added and another dropped, and it names group 2, the group of
    // the current member.
    ASSERT_EQ(box.main.calls.size(), 1u);
    EXPECT_EQ(box.main.calls[0].mode, 2);
    EXPECT_EQ(box.main.calls[0].group, 2);
}

TEST_F(MergeFile, AFailingChangeLeavesTheFileAsItWas)
{
    const QString path = NewFile(QStringLiteral("fail.mdb"), {Field(QStringLiteral("이름"), "VARCHAR", 20)});
    Exec(QStringLiteral("INSERT INTO 그룹 (그룹이름) VALUES ('a')"));
    Exec(QStringLiteral("INSERT INTO 구성원 (그룹일련번호, 이름) VALUES (1, '가')"));
    // Sorted by name so that the two snapshots compare line by line whatever order the schema
    // table returns.
    const QString schema = Peek(path).Rows("SELECT sql FROM sqlite_master ORDER BY name");
    TXQFieldList add, drop;
    add.Add(Field(QStringLiteral("반복횟수"), "LONG"));
    drop.Add(Field(QStringLiteral("없는필드"), "LONG")); // the last step fails
    // The added column and its filled-in values belong to the same call as the failing drop, so
    // they have to be undone together with it.
    EXPECT_THROW(dm->ModifyDB(add, drop), EDataError);
    Peek p(path);
    EXPECT_EQ(p.Rows("SELECT sql FROM sqlite_master ORDER BY name"), schema);
    // Four values: selection, member number, group number and name. A repeat count left behind
    // would show as a fifth.
    EXPECT_EQ(p.Rows("SELECT * FROM 구성원"), QStringLiteral("0|1|1|가"));
    EXPECT_TRUE(box.main.calls.empty());
}

TEST_F(MergeFile, FailuresToCreateAreReportedAndMakeNoFile)
{
    TXQFieldList none;
    // An empty field list is refused with one message, before anything is written to the path.
    EXPECT_FALSE(dm->NewDataDB(box.Work("none.mdb"), none));
    ASSERT_EQ(box.runner.messages.size(), 1u);
    EXPECT_EQ(box.runner.messages[0].caption, QStringLiteral("주의"));
    EXPECT_FALSE(QFileInfo::exists(box.Work("none.mdb")));

    TXQFieldList fl;
    fl.Add(Field(QStringLiteral("이름"), "VARCHAR", 20));
    // The sandbox put the template into the base folder. With both program folders pointing at a
    // place that does not exist, no template can be found to copy.
    box.main.base = box.Work("nowhere/");
    box.main.seven = box.Work("nowhere/");
    EXPECT_FALSE(dm->CreateEmptyDB(box.Work("t.mdb")));
    EXPECT_FALSE(dm->NewDataDB(box.Work("t.mdb"), fl));
    EXPECT_FALSE(QFileInfo::exists(box.Work("t.mdb")));
    // After a failed creation no file may appear as the current one.
    EXPECT_TRUE(dm->CurrentMDBFile().isEmpty());
}

TEST_F(MergeFile, ConnectingAMissingOrUnreadableFileSaysSo)
{
    // A missing file gives a message and false, whereas the unreadable file further down gives a
    // message and an exception. Callers have to handle both.
    EXPECT_FALSE(dm->OpenADOConnection(dm->connData1, box.Work("gone.mdb")));
    ASSERT_EQ(box.runner.messages.size(), 1u);
    EXPECT_EQ(box.runner.messages[0].text, QStringLiteral("'") + box.Work("gone.mdb") + QStringLiteral("' 파일이 없습니다."));
    EXPECT_EQ(box.runner.messages[0].caption, QStringLiteral("오류"));

    QFile junk(box.Work("junk.csv"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("a,b\n1,2\n");
    junk.close();
    // The file exists but is no SQLite file, so opening it goes through this replaceable opener. A
    // null reader means failure; the user sees the fixed text checked below, not the opener's own
    // error.
    dm->ForeignOpener = [](const QString &, QString *error) {
        *error = QStringLiteral("encrypted");
        return std::unique_ptr<TForeignReader>();
    };
    EXPECT_THROW(dm->OpenADOConnection(dm->connData1, junk.fileName()), EDataError);
    EXPECT_EQ(box.runner.messages.back().text, QStringLiteral("원본파일에 암호가 걸려있거나 변환할 수 없는 형식입니다."));
    EXPECT_FALSE(dm->connData1.Connected());
}

// The extension decides nothing: nwind.mdb is Access and empty.mdb is SQLite, though both end in
// .mdb.
TEST(DataFiles, KindIsToldByTheHeader)
{
    QTemporaryDir tmp;
    const QString fixtures = QStringLiteral(PLAKATO_FIXTURES_DIR);
    EXPECT_EQ(DetectDataFileKind(fixtures + "/access/nwind.mdb"), TDataFileKind::Access);
    EXPECT_EQ(DetectDataFileKind(fixtures + "/access/ASampleDatabase.accdb"), TDataFileKind::Access);
    EXPECT_EQ(DetectDataFileKind(fixtures + QStringLiteral("/foreign/주소록.csv")), TDataFileKind::Other);
    EXPECT_EQ(DetectDataFileKind(BuiltDataFolder() + "empty.mdb"), TDataFileKind::SQLite);
    EXPECT_EQ(DetectDataFileKind(tmp.filePath("none.mdb")), TDataFileKind::Missing);
}

// The window's data file and its simple flag are the connection's answers:
// every road that makes, opens, spoils or closes the file is seen at once,
// and no road can leave them naming a file the connection no longer holds.
TEST_F(MergeFile, TheBoundFileAndTheSimpleFlagFollowTheConnection)
{
    const QString simple = NewFile(QStringLiteral("simple.mdb"), {Field(QStringLiteral("이름"), "VARCHAR", 20)}, true);
    // Made second on purpose: the first step does nothing and expects this file to be the
    // connected one.
    const QString full = NewFile(QStringLiteral("full.mdb"), {Field(QStringLiteral("이름"), "VARCHAR", 20)});
    // The steps run in order, and each starts from the state the previous one left. Dropping the
    // members, for example, hits the simple file because the step before opened it. Moving or
    // inserting a step changes what the later ones act on.
    const struct {
        const char *name;
        std::function<void()> road;
        QString file;
        bool simple;
    } steps[] = {
        {"a full file made", [] {}, full, false},
        {"a simple file opened on the connection itself",
         [&] { ASSERT_TRUE(dm->OpenADOConnection(dm->connData1, simple)); }, simple, true},
        // A simple file without its member table is no merge data any more.
        {"its members dropped", [&] { Exec(QStringLiteral("DROP TABLE 구성원")); }, QString(), false},
        {"the full file opened by the data module", [&] { dm->OpenDataDB(full); }, full, false},
        {"the connection closed", [&] { dm->connData1.Close(); }, QString(), false},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        s.road();
        EXPECT_EQ(dm->CurrentMDBFile(), s.file);
        EXPECT_EQ(dm->SimpleData(), s.simple);
        // Whether a file is open must agree with whether a name is given, so no step lists it
        // separately.
        EXPECT_EQ(dm->DataFileOpen(), !s.file.isEmpty());
    }
}
