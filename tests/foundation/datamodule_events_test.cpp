// The data module's catalogue connection and the events of its datasets, on
// real SQLite files in temporary folders.
#include "DataDB.h"
#include "datamodule_doubles_test.h"

#include <QSqlField>

using namespace dmtest;

TEST(DataModuleCatalogue, TheBaseFolderCopyWinsOverTheDocumentsCopy)
{
    // With false the sandbox starts without a catalogue, so each test that passes it decides
    // itself which files exist; the missing-catalogue test below relies on that.
    Sandbox box(false);
    const QString built = BuiltDataFolder() + "Lumitra.mdb";
    ASSERT_TRUE(QFile::copy(built, box.Base() + "Lumitra.mdb"));
    ASSERT_TRUE(QDir().mkpath(box.docsDir.path() + "/Lumitra/Plakato8"));
    // Both folders now hold the same catalogue, so only the order of the lookup can decide which
    // path the connection reports.
    ASSERT_TRUE(QFile::copy(built, box.docsDir.path() + "/Lumitra/Plakato8/Lumitra.mdb"));
    auto dm = box.MakeDM();
    EXPECT_TRUE(dm->connLumitra.Connected());
    EXPECT_EQ(dm->connLumitra.FileName(), box.Base() + "Lumitra.mdb");
    EXPECT_FALSE(dm->TerminateRequested());
    EXPECT_TRUE(box.runner.messages.isEmpty());

    // With the first choice gone, a newly made data module has to fall through to the documents
    // folder.
    QFile::remove(box.Base() + "Lumitra.mdb");
    auto second = box.MakeDM();
    EXPECT_EQ(second->connLumitra.FileName(), box.docsDir.path() + "/Lumitra/Plakato8/Lumitra.mdb");
}

TEST(DataModuleCatalogue, TheProgramsOwnLookupUsesTheSettingsTheDocumentsAndTheProgramFolder)
{
    Sandbox box(false);
    Sandbox::SetFolders(box.baseDir.path(), box.docsDir.path());
    // Built directly instead of through box.MakeDM(), so the candidates are those the class works
    // out itself. SetFolders has already pointed the base and documents folders at temporary ones.
    TfrmDM dm;
    // Comparing the whole list fixes the order as well as the entries: base folder, then
    // documents, then the program's own folder.
    EXPECT_EQ(dm.CatalogueCandidates(),
              (QStringList{box.Base() + "Lumitra.mdb", box.docsDir.path() + "/Lumitra/Plakato8/Lumitra.mdb",
                           QCoreApplication::applicationDirPath() + "/Lumitra/Plakato8/Lumitra.mdb"}));
}

TEST(DataModuleCatalogue, AMissingCatalogueGivesTheMessageAndEndsTheProgramWithoutMakingAFile)
{
    Sandbox box(false);
    auto dm = box.MakeDM();
    EXPECT_FALSE(dm->connLumitra.Connected());
    EXPECT_TRUE(dm->TerminateRequested());
    // The path is still reported when nothing could be opened there.
    EXPECT_EQ(dm->CataloguePath(), box.ProgramData() + "Lumitra.mdb");
    ASSERT_EQ(box.runner.messages.size(), 1u);
    EXPECT_EQ(box.runner.messages[0].text,
              QStringLiteral("'Lumitra.mdb' 파일에 연결할 수 없습니다. 확인 후 다시 실행하십시요."));
    EXPECT_EQ(box.runner.messages[0].caption, QStringLiteral("오류"));
    // SQLite creates a missing file when it opens one for writing, so a careless connection
    // attempt would leave an empty catalogue behind for the next start to find.
    EXPECT_FALSE(QFileInfo::exists(box.ProgramData() + "Lumitra.mdb"));
    // Without a connection the lookup has to give an empty text instead of failing.
    EXPECT_EQ(dm->GetAboutItem(QStringLiteral("버전")), "");
}

TEST(DataModuleCatalogue, AFileThatIsNoDatabaseIsRefusedAndLeftAlone)
{
    Sandbox box(false);
    QFile f(box.ProgramData() + "Lumitra.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes lack the SQLite header. SQLite notices that only when it first reads the file,
    // not when it opens it, so a successful open alone doesn't prove that the file is a database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    auto dm = box.MakeDM();
    EXPECT_TRUE(dm->TerminateRequested());
    EXPECT_EQ(box.runner.messages.size(), 1u);
    // The file must keep its exact bytes: refusing it may neither overwrite nor truncate it.
    EXPECT_EQ(ReadAll(f.fileName()), QByteArray(4096, 'x'));
}

TEST(DataModuleCatalogue, AboutItemsComeFromTheCatalogueIgnoringCase)
{
    Sandbox box;
    auto dm = box.MakeDM();
    // The expected text is read from the file itself, so the test keeps working when the
    // catalogue's version entry changes.
    const QString expected = Peek(box.ProgramData() + "Lumitra.mdb").Rows("SELECT DESCRIPTION FROM About WHERE ITEM = '버전'");
    // An unknown item also gives an empty text, so an empty expectation would let the next check
    // pass without proving anything.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(dm->GetAboutItem(QStringLiteral("버전")), expected);
    EXPECT_EQ(dm->GetAboutItem(QStringLiteral("없는항목")), "");
    dm->ExecDBCommand(dm->connLumitra, "INSERT INTO About VALUES ('Build', 'b-7')");
    // The row was inserted by an SQL command that goes past the tbAbout model, so the model has to
    // fetch its rows again before the lookup can see it.
    dm->tbAbout->select();
    EXPECT_EQ(dm->GetAboutItem("BUILD"), "b-7");
}

TEST(DataModuleCatalogue, SampleTablesFollowTheWizardProductType)
{
    Sandbox box;
    auto dm = box.MakeDM();
    // A field is put in first so that the count of 0 shows the event emptying the new table's
    // field list, not a list that was empty anyway.
    dm->NewTable.Add(Field("x", "LONG"));
    dm->dsTA320_2DataChange(1);
    EXPECT_EQ(dm->NewTable.Count(), 0);
    QStringList names;
    for (int r = 0; r < dm->tbTA210->rowCount(); ++r)
        names << dm->tbTA210->record(r).value("TABL_NAME").toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("기본주소록"), QStringLiteral("회사주소록")}));
    // Product type 1 gave two sample tables; -1 gives five, so it doesn't narrow the list to that
    // type.
    dm->dsTA320_2DataChange(-1);
    EXPECT_EQ(dm->tbTA210->rowCount(), 5);
    // The event of the sample tables fills tbTA220 with the fields belonging to the chosen one.
    dm->dsTA210DataChange(0);
    EXPECT_EQ(dm->tbTA220->record(0).value("FILD_NAME").toString(), QStringLiteral("이름"));
    EXPECT_EQ(dm->tbTA220->rowCount(), 8);

    dm->qrTA320_2->Open();
    // A null key, as when no record is current, must leave the dependent query empty and not show
    // every row; key 1 then brings two rows.
    dm->dsTA310_2DataChange(QVariant());
    EXPECT_EQ(dm->qrTA320_2->rowCount(), 0);
    dm->dsTA310_2DataChange(1);
    EXPECT_EQ(dm->qrTA320_2->rowCount(), 2);
    dm->qrTA310_2->Open();
    EXPECT_EQ(dm->qrTA310_2->rowCount(), 4); // wizard kinds only
}

TEST(DataModuleZip, CalculatedCodeAndAddress)
{
    // The code is the first three digits, a dash and the rest: 339007 becomes 339-007. In the 세종
    // rows an empty or blank GU disappears together with its separator, while the 서울 row without a
    // GU keeps it and shows two blanks. An empty BUNJI or HO also keeps its separator, which
    // explains the blanks at the end of some addresses.
    struct Case {
        const char *zip, *si, *gu, *dong, *bunji, *ho, *code, *address;
    } cases[] = {
        {"123456", "세종", "", "한솔동", "12", "3", "123-456", "세종 한솔동 12 3"},
        {"123456", "세종", " ", "한솔동", "12", "", "123-456", "세종 한솔동 12 "},
        {"339007", "세종", "연기군", "조치원읍", "", "", "339-007", "세종 연기군 조치원읍  "},
        {"139221", "서울", "노원구", "중계1동", "350∼369", "", "139-221", "서울 노원구 중계1동 350∼369 "},
        {"100861", "서울", "", "충무로1가", "21-1", "중앙우체국", "100-861", "서울  충무로1가 21-1 중앙우체국"},
    };
    for (const Case &c : cases) {
        QSqlRecord r;
        // Setting a value by name reaches only a field the record already has, so all six are
        // appended before any is filled.
        for (const char *f : {"ZIPCODE", "SI", "GU", "DONG", "BUNJI", "HO"})
            r.append(QSqlField(f, QMetaType(QMetaType::QString)));
        r.setValue("ZIPCODE", QString::fromUtf8(c.zip));
        r.setValue("SI", QString::fromUtf8(c.si));
        r.setValue("GU", QString::fromUtf8(c.gu));
        r.setValue("DONG", QString::fromUtf8(c.dong));
        r.setValue("BUNJI", QString::fromUtf8(c.bunji));
        r.setValue("HO", QString::fromUtf8(c.ho));
        QString code, address;
        qrZipCodeCalcFields(r, code, address);
        EXPECT_EQ(code, QString::fromUtf8(c.code));
        EXPECT_EQ(address, QString::fromUtf8(c.address));
    }
}

TEST(DataModuleZip, TheQueryShowsTheCalculatedColumns)
{
    Sandbox box;
    auto dm = box.MakeDM();
    // Replaces the second line of the query's text with the condition, leaving the other lines as
    // they are; the parameter then matches every DONG that starts with 중계1.
    dm->qrZipCode->SQL[1] = QStringLiteral("WHERE DONG LIKE :dong");
    dm->qrZipCode->Params = {{":dong", QStringLiteral("중계1%")}};
    dm->qrZipCode->Open();
    ASSERT_EQ(dm->qrZipCode->rowCount(), 2);
    // The calculated columns follow the record's own fields, so the code sits at column base and
    // the address at base + 1.
    const int base = dm->qrZipCode->record().count();
    EXPECT_EQ(dm->qrZipCode->index(1, base).data().toString(), "139-221");
    EXPECT_EQ(dm->qrZipCode->index(1, base + 1).data().toString(), QStringLiteral("서울 노원구 중계1동 350∼369 "));
    EXPECT_EQ(dm->qrZipCode->headerData(base + 1, Qt::Horizontal).toString(), QStringLiteral("주소"));
    EXPECT_EQ(dm->qrZipCode->headerData(1, Qt::Horizontal).toString(), QStringLiteral("시/도"));
}

namespace {

// A merge-data file with groups 1 (two members), 2 (one member) and 7 (none).
class Groups : public ::testing::Test {
protected:
    // Declared first because dm and path are initialised from it. Members are built in order of
    // declaration and destroyed in reverse, so the sandbox also outlives the data module.
    Sandbox box;
    std::unique_ptr<TfrmDM> dm = box.MakeDM();
    FakeDataManager manager;
    QString path = box.Work("groups.mdb");

    void SetUp() override
    {
        dm->DataManager = &manager;
        TXQFieldList fl;
        fl.Add(Field(QStringLiteral("이름"), "VARCHAR", 20));
        ASSERT_TRUE(dm->NewDataDB(path, fl));
        // The ids 1, 2 and 7 have a gap, which keeps a group's id apart from its row: row 2 is
        // group 7.
        Exec("INSERT INTO 그룹 (그룹일련번호, 그룹이름) VALUES (1, '가족'), (2, '친구'), (7, '회사')");
        Exec("INSERT INTO 구성원 (그룹일련번호, 이름) VALUES (1, '가'), (1, '나'), (2, '다')");
        // The rows were written by SQL commands, so tbGroup must be selected again before row
        // numbers can be passed to DeleteGroup.
        dm->tbGroup->select();
    }
    void Exec(const char *sql) { dm->ExecDBCommand(dm->connData1, QString::fromUtf8(sql)); }
    // Reads the merge file by its path, not through the models, so the checks see what was really
    // stored. The order by serial number keeps the text comparable.
    QString Members() { return Peek(path).Rows("SELECT 그룹일련번호, 이름 FROM 구성원 ORDER BY 구성원일련번호"); }
    QString GroupIds() { return Peek(path).Rows("SELECT group_concat(그룹일련번호) FROM 그룹"); }
};

} // namespace

TEST_F(Groups, YesDeletesTheGroupWithItsMembersAndRefreshesTheManager)
{
    // The argument is a row, and row 0 holds group 1. No onMessage is set, and the runner's own
    // answer lets the deletion go ahead.
    dm->DeleteGroup(0);
    ASSERT_EQ(box.runner.messages.size(), 1u);
    EXPECT_EQ(box.runner.messages[0].text, QStringLiteral("해당그룹과 소속구성원을 정말 삭제하시겠습니까?"));
    EXPECT_EQ(GroupIds(), "2,7");
    EXPECT_EQ(Members(), QStringLiteral("2|다"));
    // The manager is told true before the deletion and false after it, and its display is
    // refreshed once.
    EXPECT_EQ(manager.groupDel, (std::vector<bool>{true, false}));
    EXPECT_EQ(manager.disps, 1);
    EXPECT_EQ(dm->tbGroup->rowCount(), 2);
}

TEST_F(Groups, NoKeepsEverything)
{
    box.runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    EXPECT_FALSE(dm->DeleteGroup(0));
    EXPECT_EQ(GroupIds(), "1,2,7");
    EXPECT_EQ(Members(), QStringLiteral("1|가\n1|나\n2|다"));
    // After a No the manager must not hear of a deletion at all, not even a true followed by a
    // false.
    EXPECT_TRUE(manager.groupDel.empty());
    EXPECT_EQ(manager.disps, 0);
}

TEST_F(Groups, TheOnlyGroupIsKept)
{
    Exec("DELETE FROM 구성원 WHERE 그룹일련번호 <> 1");
    Exec("DELETE FROM 그룹 WHERE 그룹일련번호 <> 1");
    // Brings the model down to the one remaining row, which is what DeleteGroup has to notice.
    dm->tbGroup->select();
    EXPECT_FALSE(dm->DeleteGroup(0));
    // The only message is the refusal: the question about deleting isn't asked first.
    ASSERT_EQ(box.runner.messages.size(), 1u);
    EXPECT_EQ(box.runner.messages[0].text, QStringLiteral("그룹은 최소한 1개 이상이어야 하므로 삭제할 수 없습니다."));
    EXPECT_EQ(box.runner.messages[0].caption, QStringLiteral("안내"));
    EXPECT_EQ(Members(), QStringLiteral("1|가\n1|나"));
}

TEST_F(Groups, AFailedGroupDeletionKeepsTheMembers)
{
    // A trigger makes the second step fail after the members are gone.
    Exec("CREATE TRIGGER keep BEFORE DELETE ON 그룹 BEGIN SELECT RAISE(ABORT, 'kept'); END");
    EXPECT_THROW(dm->DeleteGroup(0), EDataError);
    // The members were already deleted when the trigger fired, so finding them here shows that
    // both steps are undone together.
    EXPECT_EQ(Members(), QStringLiteral("1|가\n1|나\n2|다"));
    EXPECT_EQ(GroupIds(), "1,2,7");
    // The false must arrive even though an exception leaves DeleteGroup; otherwise the manager
    // would stay in its deleting state.
    EXPECT_EQ(manager.groupDel, (std::vector<bool>{true, false}));
}

TEST_F(Groups, ANewMemberJoinsTheCurrentGroupUnselected)
{
    // Group 7 has no members, so the model starts empty and the new row is the only one.
    dm->dsGroupDataChange(7);
    dm->tbMember->select();
    EXPECT_EQ(dm->tbMember->rowCount(), 0);
    const int row = dm->tbMember->rowCount();
    ASSERT_TRUE(dm->tbMember->insertRow(row));
    // Only the name is filled in. The group 7 and the selection 0 in the stored row come from the
    // data module's handling of new records.
    dm->tbMember->setData(dm->tbMember->index(row, dm->tbMember->fieldIndex(QStringLiteral("이름"))), QStringLiteral("라"));
    ASSERT_TRUE(dm->tbMember->submitAll()) << dm->tbMember->lastError().text().toStdString();
    EXPECT_EQ(Peek(path).Rows("SELECT 그룹일련번호, 선택, 이름 FROM 구성원 WHERE 이름 = '라'"), QStringLiteral("7|0|라"));
    // Without a current group the member lands in group 0.
    dm->dsGroupDataChange(QVariant());
    QSqlRecord rec = dm->tbMember->record();
    dm->tbMemberNewRecord(rec);
    EXPECT_EQ(rec.value(FieldGroupNo).toInt(), 0);
}

TEST_F(Groups, TheGroupFilterAndTheRecordCounter)
{
    dm->dsGroupDataChange(1);
    dm->tbMember->select();
    EXPECT_EQ(dm->tbMember->rowCount(), 2);
    dm->dsMemberDataChange(1);
    // Rows count from 0 and the label from 1, so row 1 of two shows as 2 / 2.
    EXPECT_EQ(manager.recordLabel, " 2 / 2");
    dm->dsGroupDataChange(QVariant());
    // A null group lifts the filter, and the event refreshes tbMember by itself, as no select() is
    // called here.
    EXPECT_EQ(dm->tbMember->rowCount(), 3);
    dm->dsMemberDataChange(0);
    EXPECT_EQ(manager.recordLabel, " 1 / 3");
    // An empty table shows 0 / 0, not a first record that doesn't exist.
    EXPECT_EQ(TfrmDM::RecordLabelText(0, 0), " 0 / 0");
}

TEST_F(Groups, DeletingAMemberAsksFirst)
{
    dm->tbMember->select();
    box.runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
    EXPECT_FALSE(dm->DeleteMember(*dm->tbMember, 0));
    // Clearing the handler brings back the runner's own answer, which confirms the deletion.
    box.runner.onMessage = nullptr;
    EXPECT_TRUE(dm->DeleteMember(*dm->tbMember, 0));
    EXPECT_EQ(box.runner.messages[0].text, QStringLiteral("해당 구성원 자료를 정말 삭제하시겠습니까?"));
    EXPECT_EQ(Members(), QStringLiteral("1|나\n2|다"));
}

TEST_F(Groups, AnotherMergeFileLeavesTheCatalogueConnectionAlone)
{
    // Noted before any merge file is switched, to compare with afterwards.
    const QString catalogue = dm->connLumitra.FileName();
    TXQFieldList fl;
    fl.Add(Field(QStringLiteral("이름"), "VARCHAR", 20));
    ASSERT_TRUE(dm->NewDataDB(box.Work("second.mdb"), fl));
    // Creating the second file and going back to the first changes the merge connection twice;
    // neither change may close or redirect the catalogue's.
    dm->OpenDataDB(path);
    EXPECT_EQ(dm->connData1.FileName(), path);
    EXPECT_TRUE(dm->connLumitra.Connected());
    EXPECT_EQ(dm->connLumitra.FileName(), catalogue);
    // A lookup that still finds its text proves the catalogue connection can be used, not just
    // that it reports itself open.
    EXPECT_FALSE(dm->GetAboutItem(QStringLiteral("버전")).isEmpty());
}
