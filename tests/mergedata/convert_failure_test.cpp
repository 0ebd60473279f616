// Conversions that fail: midway, on a damaged source, on a bad field choice.
// Nothing half-made may remain and the source stays as it was.
#include "convert_helpers.h"

#include "ForeignTables.h"
#include "ForeignValues.h"

using namespace cvtest;

namespace {

// The real reader of a file that breaks down after a number of rows.
class BreakingReader : public TForeignReader {
public:
    // Takes over the inner reader and a row budget for the reader's whole life, not for one
    // ReadRows call.
    BreakingReader(std::unique_ptr<TForeignReader> inner, int rowsBeforeFailure)
        : m_inner(std::move(inner)), m_left(rowsBeforeFailure) {}
    QStringList Tables() override { return m_inner->Tables(); }
    std::vector<TForeignColumn> Columns(const QString &table) override { return m_inner->Columns(table); }
    // The countdown is kept in the object, so it runs on from one call to the next. With 17 and a
    // table of 12 rows, a first full pass uses up 12, and a second pass delivers 5 rows and breaks
    // on the sixth.
    bool ReadRows(const QString &table, const std::function<bool(const QVariantList &)> &onRow) override
    {
        bool broke = false;
        const bool ok = m_inner->ReadRows(table, [&](const QVariantList &row) {
            // The test comes before the decrement: with 5 left, five rows see 5 down to 1 and
            // pass, and the next one sees 0. Returning false asks the inner reader to stop.
            if (m_left-- <= 0) {
                broke = true;
                return false;
            }
            return onRow(row);
        });
        // The broke flag makes the result false whatever the inner reader returns for a pass that
        // its callback stopped.
        return ok && !broke;
    }
    QString LastError() const override { return QStringLiteral("read error"); }

private:
    std::unique_ptr<TForeignReader> m_inner;
    int m_left;
};

const QString kFailed = QStringLiteral("알수없는 원인으로 인해서 자료변환작업이 실패하였습니다.");

// The one failure message, naming its cause after the failure text.
void ExpectFailureWithCause(const QStringList &texts, const QString &cause)
{
    // ASSERT leaves only this helper, not the calling test, but it keeps texts[0] from being read
    // on an empty list.
    ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(texts[0].startsWith(kFailed + QStringLiteral("\r원인: "))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(cause)) << texts[0].toStdString();
}

} // namespace

// Each case gets its own Sandbox, fails inside ConvertAddressDB, and is then compared with the
// hashes and the file list taken before the call.
TEST(ConvertFailure, MidwayLeavesNoTargetOrTheOldTargetAndTheSourceUntouched)
{
    struct Case {
        const char *fixture;
        int kind;
        int breakAfter; // rows delivered before the reader breaks; -1 never
        bool existingTarget;
    };
    const Case cases[] = {
        // The row count is taken first (12 rows), then the copy breaks at row 6.
        {"foreign/주소록.csv", 3, 12 + 5, false},
        {"foreign/주소록.xlsx", 3, 12 + 5, true},
        // Tables laid out differently cannot share the member columns.
        {"access/nwind.mdb", 2, -1, false},
        {"access/nwind.mdb", 2, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + (c.existingTarget ? " over an existing target" : ""));
        Sandbox box;
        // Cases with -1 keep the data module's own opener and fail for the reason given in the
        // table.
        if (c.breakAfter >= 0)
            box.dm.ForeignOpener = [&c](const QString &path, QString *error) -> std::unique_ptr<TForeignReader> {
                auto inner = OpenForeignFile(path, error);
                // A failed open is passed on as null with its error text, so only a file that
                // really opens is wrapped.
                if (!inner)
                    return nullptr;
                return std::make_unique<BreakingReader>(std::move(inner), c.breakAfter);
            };
        const QString src = box.Fixture(QString::fromUtf8(c.fixture));
        const QByteArray source = FileSha256(src);
        const QString target = box.Work("target.mdb");
        QByteArray old;
        if (c.existingTarget)
            old = FileSha256(box.Write("target.mdb", "an older file the user agreed to replace"));
        // Taken after the fixture and any old target are in place. The later comparison therefore
        // catches a leftover temporary file as well as a half-made target.
        const QStringList filesBefore = box.Files();

        TAddressDBConverter converter(box.dm);
        EXPECT_FALSE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, c.kind));
        EXPECT_FALSE(converter.LastError().isEmpty());
        ExpectFailureWithCause(box.MessageTexts(), converter.LastError());
        EXPECT_FALSE(box.dm.connData2.Connected());
        // The source connection is closed first, so the hash is taken with that connection no
        // longer holding the file.
        box.dm.connData1.Close();
        EXPECT_EQ(FileSha256(src), source);
        EXPECT_EQ(box.Files(), filesBefore);
        if (c.existingTarget)
            EXPECT_EQ(FileSha256(target), old);
        else
            EXPECT_FALSE(QFileInfo::exists(target));
    }
}

// A source that cannot be read as a table ends in an EDataError plus one message, unlike the
// midway failures, which return false. The sandbox is shared by all three sources, so the messages
// are cleared for each.
TEST(ConvertFailure, DamagedSourceGivesTheMessageAndNothingIsWritten)
{
    Sandbox box;
    QByteArray xlsx;
    {
        QFile f(QStringLiteral(PLAKATO_FIXTURES_DIR "/foreign/주소록.xlsx"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        xlsx = f.readAll();
    }
    // The noise is computed, not random, so every run tests the same bytes: the first is 13, the
    // second (7919 + 13) % 251 = 151, and none exceeds 250.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    const std::pair<const char *, QByteArray> sources[] = {
        {"cut.xlsx", xlsx.left(xlsx.size() / 2)},
        {"noise.xls", noise},
        {"notable.html", "<html><body><p>표가 없는 쪽</p></body></html>"},
    };
    for (const auto &[name, bytes] : sources) {
        SCOPED_TRACE(name);
        box.runner.messages.clear();
        const QString src = box.Write(QString::fromUtf8(name), bytes);
        const QString target = box.Work("never.mdb");
        TAddressDBConverter converter(box.dm);
        EXPECT_THROW(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 3), EDataError);
        EXPECT_EQ(box.MessageTexts(), QStringList{ForeignFormatErrorText()});
        EXPECT_FALSE(QFileInfo::exists(target));
        // The bytes are still at hand, so the source is compared directly and not through a hash.
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
}

// The target names the copied source through an extra "/./", so the two path strings differ
// although the file is one. A plain string comparison would not notice that.
TEST(ConvertFailure, SourceAndTargetTheSameFileIsRefused)
{
    Sandbox box;
    const QString src = box.Fixture("foreign/주소록.csv");
    const QByteArray before = FileSha256(src);
    TAddressDBConverter converter(box.dm);
    EXPECT_FALSE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src,
                                            box.work.path() + "/./주소록.csv", 3));
    EXPECT_EQ(box.MessageTexts(), QStringList{QStringLiteral("원본파일과 대상파일이 동일합니다.  다시 하세요!")});
    EXPECT_EQ(FileSha256(src), before);
}

// First checks the field list built from a source, then runs conversions with edited lists. A
// field is converted when Visible is set, and its DisplayName becomes the column name.
TEST(ConvertFields, ChosenFieldsNamesAndReservedColumns)
{
    Sandbox box;
    const QString src = box.Write("picked.csv", "선택,이름,우편번호\n1,김하나,01234\n0,이둘,00501\n");
    auto reader = OpenForeignFile(src);
    ASSERT_TRUE(reader);
    TXQFieldList listed;
    SetGridToFieldList(*reader, "picked#csv", listed);
    ASSERT_EQ(listed.Count(), 3);
    EXPECT_EQ(listed.Infos(0)->FieldName, QStringLiteral("선택"));
    // 선택 is already a column of the member table, so the source field is offered as 선택_ and starts
    // unchecked.
    EXPECT_EQ(listed.Infos(0)->DisplayName, QStringLiteral("선택_"));
    EXPECT_FALSE(listed.Infos(0)->Visible);
    EXPECT_TRUE(listed.Infos(1)->Visible);
    // Releases the source before the conversions open it again.
    reader.reset();

    struct Case {
        const char *name;
        std::function<void(TXQFieldList &)> edit; // null: the converter's own list
        QString columns;                          // empty: the conversion fails
        QString rows;
    };
    const Case cases[] = {
        {"a reserved name is left out unless checked", nullptr, "이름 VARCHAR(255)|우편번호 VARCHAR(255)",
         "김하나|01234\n이둘|00501"},
        {"checked and renamed",
         [](TXQFieldList &fl) {
             // Checking the reserved field brings it in under its underscored name. The blanks
             // around 성명 must be gone from the resulting column.
             fl.Infos(0)->Visible = true;
             fl.Infos(1)->DisplayName = QStringLiteral("  성명 ");
         },
         "선택_ VARCHAR(255)|성명 VARCHAR(255)|우편번호 VARCHAR(255)", "1|김하나|01234\n0|이둘|00501"},
        {"unchecked field", [](TXQFieldList &fl) { fl.Infos(2)->Visible = false; }, "이름 VARCHAR(255)", "김하나\n이둘"},
        {"two fields under one name after trimming",
         [](TXQFieldList &fl) { fl.Infos(2)->DisplayName = QStringLiteral("이름 "); }, QString(), QString()},
        {"no field left", [](TXQFieldList &fl) { fl.Infos(1)->Visible = fl.Infos(2)->Visible = false; }, QString(),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box.runner.messages.clear();
        const QString target = box.Work("picked.mdb");
        // All cases share one target name. Without the removal, a file from an earlier case would
        // spoil the check that a failed conversion leaves none.
        QFile::remove(target);
        TAddressDBConverter converter(box.dm);
        converter.FromTable = QStringLiteral("picked#csv");
        // The list must be filled from the source before it is edited, since edit reaches into it
        // by index. Without an edit it stays empty and the converter chooses the fields.
        if (c.edit) {
            auto r = OpenForeignFile(src);
            SetGridToFieldList(*r, converter.FromTable, converter.ConvertFieldList);
            c.edit(converter.ConvertFieldList);
        }
        const bool ok = converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, target, 3);
        box.dm.connData1.Close();
        box.dm.connData2.Close();
        // An empty columns text stands for an expected failure, so one field serves as both flag
        // and expected value.
        EXPECT_EQ(ok, !c.columns.isEmpty());
        if (!ok) {
            ExpectFailureWithCause(box.MessageTexts(), converter.LastError());
            EXPECT_FALSE(QFileInfo::exists(target));
            continue;
        }
        Peek peek(target);
        EXPECT_EQ(UserColumns(peek).join('|'), c.columns);
        // Cuts each "name type" entry at its first blank, so "이름 VARCHAR(255)" gives "이름", and
        // quotes it for the SELECT.
        QStringList names;
        for (const QString &col : UserColumns(peek))
            names << '"' + col.section(' ', 0, 0) + '"';
        EXPECT_EQ(peek.Rows("SELECT " + names.join(", ") + " FROM 구성원 ORDER BY 구성원일련번호"), c.rows);
        // The reserved 선택 starts at 0 for both members, even where the source's own 선택 held 1;
        // that value goes to 선택_ or is left out.
        EXPECT_EQ(peek.Rows("SELECT group_concat(선택) FROM 구성원"), "0,0");
    }
}

// The replaced opener ignores the path and returns a reader with no tables. This is refused with a
// plain warning, without the failure text and its cause, and without an exception.
TEST(ConvertFields, AnEmptySourceTableListGivesTheNoTableWarning)
{
    Sandbox box;
    box.dm.ForeignOpener = [](const QString &, QString *) -> std::unique_ptr<TForeignReader> {
        return std::make_unique<TMemoryTableReader>(std::vector<TForeignTable>{});
    };
    const QString src = box.Write("empty.csv", "");
    TAddressDBConverter converter(box.dm);
    EXPECT_FALSE(converter.ConvertAddressDB(box.dm.connData1, box.dm.connData2, src, box.Work("x.mdb"), 3));
    EXPECT_EQ(box.MessageTexts(), QStringList{QStringLiteral("변환할 테이블이 없습니다.")});
    EXPECT_FALSE(QFileInfo::exists(box.Work("x.mdb")));
}
