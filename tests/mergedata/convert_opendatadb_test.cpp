// The data module's opening of a file that is no merge-data file, converted
// through a data manager double that delegates to the converter.
#include "convert_helpers.h"

#include <QFileDialog>

using namespace cvtest;

namespace {

// Keeps the converter's progress calls in order, so the test can compare them with the rows found
// in the target.
struct ProgressLog : IConvertProgress {
    QStringList groups;
    std::vector<std::array<int, 4>> steps;
    // Joins caption and row count into one text, such as "그룹[주소록]:12".
    void GroupStarted(const QString &caption, int rows) override { groups << caption + QStringLiteral(":%1").arg(rows); }
    void RowConverted(int position, int rows, int total, int totalRows) override
    {
        steps.push_back({position, rows, total, totalRows});
    }
};

// Stands between the data module and a real converter: it notes what the data module passes in and
// ignores the display calls. The converter is built on the given data module, so the Sandbox is
// declared before this object and outlives it.
struct DataManagerDouble : IDataManagerLink {
    explicit DataManagerDouble(TfrmDM &dm) : converter(dm) {}
    TAddressDBConverter converter;
    QString savePath;
    bool showRange = false;
    int kind = 0;
    QWidget *Window() override { return nullptr; }
    void SetRecordLabel(const QString &) override {}
    void SetSavePathLabel(const QString &path) override { savePath = path; }
    void SetGroupDel(bool) override {}
    void SetShowDataRangeForm(bool value) override { showRange = value; }
    void DBConnectAndDisp() override {}
    bool ConvertAddressDB(DataConnection &FromAc, DataConnection &ToAc, const QString &FromFn, const QString &ToFn,
                          int Gubun) override
    {
        // Noted before the conversion starts, so the kind is known even if that fails.
        kind = Gubun;
        return converter.ConvertAddressDB(FromAc, ToAc, FromFn, ToFn, Gubun);
    }
};

} // namespace

// One OpenDataDB call runs the whole path: the question, the save dialog, the conversion through
// the manager, the success message and the binding of the new file.
TEST(ConvertOpenDataDB, ForeignFilesAreConvertedAndBoundEndToEnd)
{
    struct Case {
        const char *fixture;
        int kind;
        QString groups; // group names in order
        int members;
    };
    const Case cases[] = {
        {"foreign/주소록.xls", 3, "주소록", 12},
        {"access/DateTestDatabase.mdb", 2, "DateTest", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        Sandbox box;
        DataManagerDouble manager(box.dm);
        ProgressLog progress;
        manager.converter.Progress = &progress;
        box.dm.DataManager = &manager;
        const QString src = box.Fixture(QString::fromUtf8(c.fixture));
        const QByteArray before = FileSha256(src);
        const QString target = box.Work("converted.mdb");
        // Plays the user at the save dialog by choosing the target. Any other dialog is rejected,
        // and the casts give both returns the same type.
        box.runner.onDialog = [&](QDialog &dialog) {
            auto *fd = qobject_cast<QFileDialog *>(&dialog);
            EXPECT_NE(fd, nullptr);
            if (!fd)
                return int(QDialog::Rejected);
            fd->selectFile(target);
            return int(QDialog::Accepted);
        };

        box.dm.OpenDataDB(src, {1, 3, -1});

        // The kind is chosen by OpenDataDB itself: 3 for the workbook, 2 for the Access file.
        EXPECT_EQ(manager.kind, c.kind);
        EXPECT_EQ(manager.savePath, target);
        EXPECT_EQ(box.MessageTexts(), QStringList({QStringLiteral("Plakato 자료파일이 아닙니다. 변환 하시겠습니까?"),
                                                   QStringLiteral("자료변환작업이 성공적으로 완료되었습니다.")}));
        EXPECT_EQ(box.dm.CurrentMDBFile(), target);
        EXPECT_EQ(box.dm.CurrentDataMode(), "DM_DATA");
        EXPECT_TRUE(manager.showRange);
        // The target ends up on connData1 and connData2 is closed, whereas a direct
        // ConvertAddressDB call leaves it open on connData2.
        EXPECT_EQ(box.dm.connData1.FileName(), target);
        EXPECT_FALSE(box.dm.connData2.Connected());
        EXPECT_EQ(box.main.rebinds, 1);
        box.dm.connData1.Close();
        EXPECT_EQ(FileSha256(src), before);

        Peek peek(target);
        EXPECT_EQ(peek.Rows("SELECT group_concat(그룹이름) FROM 그룹"), c.groups);
        const int members = peek.Rows("SELECT count(*) FROM 구성원").toInt();
        // A count of -1 means that the table gives no number; then only a result above zero is
        // asked for.
        if (c.members >= 0) {
            EXPECT_EQ(members, c.members);
        }
        EXPECT_GT(members, 0);
        // The progress saw every row, group by group and in total.
        ASSERT_EQ(progress.groups.size(), 1);
        EXPECT_EQ(progress.groups[0], QStringLiteral("그룹[%1]:%2").arg(c.groups).arg(members));
        ASSERT_EQ(static_cast<int>(progress.steps.size()), members);
        // With a single group, the position in the group and the overall position run together:
        // for 12 members from {1, 12, 1, 12} to {12, 12, 12, 12}.
        EXPECT_EQ(progress.steps.front(), (std::array<int, 4>{1, members, 1, members}));
        EXPECT_EQ(progress.steps.back(), (std::array<int, 4>{members, members, members, members}));
    }
}
