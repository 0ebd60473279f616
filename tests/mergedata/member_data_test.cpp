// The data manager's statements on real merge-data files: groups, marking,
// copy and move, search, replace, duplicates and batch formats, each read
// back with plain SQL through a connection of its own.
#include "MemberData.h"
#include "datamanager_helpers.h"

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace member_data_test {

using dmgr::Sandbox;

namespace {

// MakeFile gets these as the member columns and Members as the order of each row's values.
// AddFindAndList expects MemberUserFields to return exactly this list, without system columns such
// as 선택.
const QStringList kFields{QStringLiteral("이름"), QStringLiteral("주소"), QStringLiteral("전화")};

// Starting data for the tests that touch a file. Members are numbered 1 to 4 in the order 가, 나, 다,
// 라, and several expectations rely on those numbers. The values overlap on purpose: 0101 occurs
// twice in g1 and once in g2, abc appears in both letter cases and both groups, and 나 holds the
// LIKE wildcards and a quote.
struct Filled : Sandbox {
    qlonglong g1 = 0, g2 = 0;
    Filled()
    {
        // The file comes first, then the groups, as the members are stored under the numbers Group
        // returns.
        MakeFile(QStringLiteral("a.mdb"), kFields);
        g1 = Group(QStringLiteral("친구"));
        g2 = Group(QStringLiteral("회사"));
        Members(g1, kFields, {{"가", "서울 abcabc", "0101"}, {"나", "50%_'x 부산", "0102"}, {"다", "ABC", "0101"}});
        Members(g2, kFields, {{"라", "abc", "0101"}});
    }
    // One line for the whole file, such as "가|1 나|0 다|1 라|0", so a mark that leaks into the other
    // group shows up in the same comparison. Sorting by member number keeps the order fixed.
    QString Marks() { return Rows(QStringLiteral("SELECT 이름, 선택 FROM 구성원 ORDER BY 구성원일련번호")).replace('\n', ' '); }
};

} // namespace

TEST(MemberDataGroups, AddFindAndList)
{
    Filled f;
    // The blanks around the name are dropped before it is stored.
    const qlonglong g3 = AddGroup(f.Db(), QStringLiteral("  가족 "));
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT 그룹이름 FROM 그룹 WHERE 그룹일련번호 = %1").arg(g3)), QStringLiteral("가족"));
    AddGroup(f.Db(), QStringLiteral("친구")); // same name: the first wins
    EXPECT_EQ(FindGroupByName(f.Db(), QStringLiteral(" 친구 ")), f.g1);
    EXPECT_EQ(FindGroupByName(f.Db(), QStringLiteral("없음")), -1);
    // The two groups of the fixture, 가족 and the second 친구 make four; the list keeps the order of
    // adding, so 가족 is at index 2.
    const auto groups = ReadGroups(f.Db());
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[2].name, QStringLiteral("가족"));
    EXPECT_EQ(MemberUserFields(f.Db()), kFields);
    EXPECT_EQ(CountMembers(f.Db(), f.g1), 3);
    // A group of -1 means the members of all groups: 3 + 1.
    EXPECT_EQ(CountMembers(f.Db(), -1), 4);
}

TEST(MemberDataSelection, AllInvertAndToggleStayInTheGroup)
{
    Filled f;
    SetSelection(f.Db(), f.g1, true);
    EXPECT_EQ(f.Marks(), QStringLiteral("가|1 나|1 다|1 라|0"));
    // Leaves the group as 1, 0, 1, so the next call has to turn marks both on and off.
    f.Exec(QStringLiteral("UPDATE 구성원 SET 선택 = 0 WHERE 이름 = '나'"));
    InvertSelection(f.Db(), f.g1);
    EXPECT_EQ(f.Marks(), QStringLiteral("가|0 나|1 다|0 라|0"));
    // With -1 the inversion also reaches 라, which the call for g1 left at 0.
    InvertSelection(f.Db(), -1);
    EXPECT_EQ(f.Marks(), QStringLiteral("가|1 나|0 다|1 라|1"));
    // The second argument is a member number, not a group: 1 is 가.
    ToggleSelection(f.Db(), 1);
    EXPECT_EQ(f.Marks(), QStringLiteral("가|0 나|0 다|1 라|1"));
}

TEST(MemberDataCopyMove, CopyGivesNewUnmarkedMembersOfTheTarget)
{
    Filled f;
    f.Exec(QStringLiteral("UPDATE 구성원 SET 선택 = 1 WHERE 이름 IN ('가', '다')"));
    // The last argument limits the copy to marked members, so 나 is left out and the result is 2.
    EXPECT_EQ(CopyMembers(f.Db(), f.g1, f.g2, true), 2);
    // Numbers above 4 can only be the copies. They carry mark 0 although their sources are marked,
    // and the number of the target group.
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT 구성원일련번호, 이름, 주소, 선택, 그룹일련번호 FROM 구성원 WHERE 구성원일련번호 > 4")),
              QStringLiteral("5|가|서울 abcabc|0|%1\n6|다|ABC|0|%1").arg(f.g2));
    // Sources stay as they were.
    EXPECT_EQ(CountMembers(f.Db(), f.g1), 3);
    // Nothing selected in the target: nothing copied.
    EXPECT_EQ(CopyMembers(f.Db(), f.g2, f.g1, true), 0);
    // Copying a group onto itself takes its three members once, 3 + 3 = 6; the new rows must not
    // be picked up as sources again.
    EXPECT_EQ(CopyMembers(f.Db(), f.g1, f.g1, false), 3);
    EXPECT_EQ(CountMembers(f.Db(), f.g1), 6);
}

TEST(MemberDataCopyMove, MoveSelectedWithAndWithoutUnselect)
{
    Filled f;
    // 라 is marked but already in the target group, so the move must neither count it nor clear its
    // mark.
    f.Exec(QStringLiteral("UPDATE 구성원 SET 선택 = 1 WHERE 이름 IN ('가', '라')"));
    // The first flag moves marked members only, the second clears the mark of those moved. Only 가
    // qualifies, hence 1.
    EXPECT_EQ(MoveMembers(f.Db(), f.g1, f.g2, true, true), 1);
    // The third column is a comparison, 1 for a member now in g2. 가 arrives unmarked while 라 keeps
    // its mark.
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT 이름, 선택, 그룹일련번호 = %1 FROM 구성원 ORDER BY 1").arg(f.g2)).replace('\n', ' '),
              QStringLiteral("가|0|1 나|0|0 다|0|0 라|1|1"));
    // Without the first flag both members of g2 move, marked or not, and without the second 라
    // stays marked. g1 then holds 나 and 다 plus these two.
    EXPECT_EQ(MoveMembers(f.Db(), f.g2, f.g1, false, false), 2);
    EXPECT_EQ(CountMembers(f.Db(), f.g1), 4);
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT 선택 FROM 구성원 WHERE 이름 = '라'")), QStringLiteral("1"));
}

TEST(MemberDataSearch, KeywordIsLiteralAndScoped)
{
    struct Case {
        const char *keyword;
        bool select;
        qlonglong group; // 0: first group, -1: all
        const char *marks;
    };
    // Used as a pattern, "%" or "_" would match all four addresses; taken literally each is found
    // only in 나's "50%_'x 부산". The quote must likewise be searched for as text.
    const Case cases[] = {
        {"abc", true, 0, "가|1 나|0 다|1 라|0"}, // LIKE ignores letter case, as the file's did
        {"abc", true, -1, "가|1 나|0 다|1 라|1"},
        {"50%_'x", true, 0, "가|0 나|1 다|0 라|0"},
        {"%", true, -1, "가|0 나|1 다|0 라|0"},
        {"_", true, -1, "가|0 나|1 다|0 라|0"},
        {"'", true, -1, "가|0 나|1 다|0 라|0"},
        {"없는말", true, -1, "가|0 나|0 다|0 라|0"},
    };
    for (const Case &c : cases) {
        // A new file for each case, as marks left by the case before would add to the expected
        // ones.
        Filled f;
        // The number of the first group is known only once the fixture is built, so the table
        // writes 0 for it, and here it is replaced by g1.
        MarkByKeyword(f.Db(), QStringLiteral("주소"), QString::fromUtf8(c.keyword), c.select, c.group == 0 ? f.g1 : -1);
        EXPECT_EQ(f.Marks(), QString::fromUtf8(c.marks)) << c.keyword;
    }
    Filled f;
    SetSelection(f.Db(), -1, true);
    // Clearing is scoped like marking: from all marked, 가 and 다 lose theirs, while 라 also contains
    // abc but belongs to g2 and keeps its mark.
    MarkByKeyword(f.Db(), QStringLiteral("주소"), QStringLiteral("abc"), false, f.g1);
    EXPECT_EQ(f.Marks(), QStringLiteral("가|0 나|1 다|0 라|1"));
    // A field box naming no member column never reaches a statement.
    EXPECT_THROW(MarkByKeyword(f.Db(), QStringLiteral("주소] = 1 OR [이름"), QStringLiteral("a"), true, -1), EDataError);
    // Same marks as before the refused call, so nothing was written before the exception.
    EXPECT_EQ(f.Marks(), QStringLiteral("가|0 나|1 다|0 라|1"));
}

TEST(MemberDataDuplicates, OnlyWithinTheGroup)
{
    Filled f;
    // Both holders of 0101 are marked, the first one included, not just the later repeat.
    EXPECT_EQ(MarkDuplicates(f.Db(), QStringLiteral("전화"), f.g1, true), 2);
    EXPECT_EQ(f.Marks(), QStringLiteral("가|1 나|0 다|1 라|0"));
    // 0102 occurs once here; 0101 in the other group only once.
    EXPECT_EQ(MarkDuplicates(f.Db(), QStringLiteral("전화"), f.g2, true), 0);
    // The same search with false takes the marks off again.
    MarkDuplicates(f.Db(), QStringLiteral("전화"), f.g1, false);
    EXPECT_EQ(f.Marks(), QStringLiteral("가|0 나|0 다|0 라|0"));
}

TEST(MemberDataReplace, ExactCaseInTheGroupOnly)
{
    Filled f;
    // Both occurrences in "서울 abcabc" are replaced, yet the result is 1, as it counts members and
    // not occurrences. Unlike the keyword search this respects letter case, so "ABC" stays.
    EXPECT_EQ(ReplaceInField(f.Db(), QStringLiteral("주소"), f.g1, QStringLiteral("bc"), QStringLiteral("X")), 1);
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT 주소 FROM 구성원 ORDER BY 구성원일련번호")).replace('\n', ' '),
              QStringLiteral("서울 aXaX 50%_'x 부산 ABC abc"));
    // An empty search text replaces nothing and is not an error.
    EXPECT_EQ(ReplaceInField(f.Db(), QStringLiteral("주소"), f.g1, QString(), QStringLiteral("X")), 0);
    EXPECT_THROW(ReplaceInField(f.Db(), QStringLiteral("없음"), f.g1, QStringLiteral("a"), QStringLiteral("b")), EDataError);
}

TEST(MemberDataFormats, ValueTable)
{
    struct Case {
        int format;
        const char *in, *out;
    };
    // Formats 0, 1 and 4 drop old separators before placing new ones: "12-345" becomes 12345 and
    // then "123-45". A length that does not fit comes back without separators, as "02-123-456"
    // does under 4. Formats 2 and 3 put their sign even before an empty text, and the numbers -1
    // and 6 return the text untouched.
    const Case cases[] = {
        {0, "123456", "123-456"}, {0, "12-345", "123-45"}, {0, "1234567", "1234567"},
        {1, "1234567", "1,234,567"}, {1, "123", "123"}, {1, "1,234 567", "1,234,567"},
        {2, "1234567", "\\1,234,567"}, {3, "1234567", "$1,234,567"}, {2, "", "\\"}, {3, "", "$"},
        {4, "01012345678", "010-1234-5678"}, {4, "021-234-5678", "021-234-5678"}, {4, "02-123-456", "02123456"},
        {5, "a?b", "a b"}, {-1, "a?b", "a?b"}, {6, "a?b", "a?b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApplyBatchFormat(c.format, QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.format << c.in;
    // The format is found by its sample text, which has to match as a whole; "1,234" is only part
    // of one and gives -1.
    EXPECT_EQ(BatchFormatIndex(QStringLiteral("$1,234,567")), 3);
    EXPECT_EQ(BatchFormatIndex(QStringLiteral("1,234")), -1);
}

TEST(MemberDataFormats, FileRunInTheGroupAndRefusals)
{
    Filled f;
    f.Exec(QStringLiteral("UPDATE 구성원 SET 전화 = '01012345678' WHERE 이름 = '가'"));
    // Three members are in the group, but only 가's eleven digits come out different, so the count
    // is 1.
    EXPECT_EQ(ApplyBatchFormat(f.Db(), QStringLiteral("전화"), f.g1, 4), 1);
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT 전화 FROM 구성원 ORDER BY 구성원일련번호")).replace('\n', ' '),
              QStringLiteral("010-1234-5678 0102 0101 0101"));
    // An unmatched format text changes nothing.
    const QString before = f.Rows(QStringLiteral("SELECT * FROM 구성원"));
    // BatchFormatIndex gives -1 for the unknown text, and ApplyBatchFormat takes that as nothing
    // to do instead of throwing.
    EXPECT_EQ(ApplyBatchFormat(f.Db(), QStringLiteral("전화"), f.g1, BatchFormatIndex(QStringLiteral("xyz"))), 0);
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT * FROM 구성원")), before);
    // Not a text column: refused, nothing written.
    f.Exec(QStringLiteral("ALTER TABLE 구성원 ADD COLUMN 나이 INTEGER"));
    EXPECT_FALSE(IsTextMemberField(f.Db(), QStringLiteral("나이")));
    EXPECT_TRUE(IsTextMemberField(f.Db(), QStringLiteral("주소")));
    // Format 5 is a valid one; it is the INTEGER column that causes the refusal.
    EXPECT_THROW(ApplyBatchFormat(f.Db(), QStringLiteral("나이"), f.g1, 5), EDataError);
}

// A value of blanks only comes out of every cleaning format as the same
// empty text, never as NULL in one format and '' in another.
TEST(MemberDataFormats, BlanksOnlyBecomeEmptyTextUnderEveryCleaningFormat)
{
    for (int format : {1, 4}) {
        SCOPED_TRACE(format);
        Filled f;
        f.Exec(QStringLiteral("UPDATE 구성원 SET 전화 = '   ' WHERE 이름 = '가'"));
        f.Exec(QStringLiteral("UPDATE 구성원 SET 전화 = NULL WHERE 이름 = '나'"));
        ApplyBatchFormat(f.Db(), QStringLiteral("전화"), f.g1, format);
        // quote() writes empty text as '' and a missing value as NULL, which keeps the two apart
        // here. 나 also shows that a NULL is left as it was.
        EXPECT_EQ(f.Rows(QStringLiteral("SELECT 이름, quote(전화) FROM 구성원 WHERE 이름 IN ('가', '나') ORDER BY 이름"))
                      .replace('\n', ' '),
                  QStringLiteral("가|'' 나|NULL"));
    }
}

TEST(MemberDataInput, AppendUpdateAndRefusals)
{
    Filled f;
    // Only the given fields are passed; the new member starts unmarked in the group of the second
    // argument, and its number is returned.
    const qlonglong no = AppendMember(f.Db(), f.g2, {{QStringLiteral("이름"), QStringLiteral("마")}, {QStringLiteral("주소"), QStringLiteral("x'y")}});
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT 이름, 주소, 선택, 그룹일련번호 FROM 구성원 WHERE 구성원일련번호 = %1").arg(no)),
              QStringLiteral("마|x'y|0|%1").arg(f.g2));
    UpdateMember(f.Db(), no, {{QStringLiteral("주소"), QStringLiteral("z")}});
    EXPECT_EQ(ReadMember(f.Db(), no).value(QStringLiteral("주소")).toString(), QStringLiteral("z"));
    // No member has number 999, and the update throws instead of quietly changing no row.
    EXPECT_THROW(UpdateMember(f.Db(), 999, {{QStringLiteral("주소"), QStringLiteral("z")}}), EDataError);
    // 그룹일련번호 is a real column but not a user field: the group can be set only through the
    // argument.
    EXPECT_THROW(AppendMember(f.Db(), f.g2, {{QStringLiteral("그룹일련번호"), 5}}), EDataError);
    EXPECT_THROW(AppendMember(f.Db(), f.g2, {{QStringLiteral("없음"), 5}}), EDataError);
}

TEST(MemberDataNames, UniqueAndStructureChecks)
{
    EXPECT_EQ(UniqueFieldName(QStringLiteral("이름"), {}), QStringLiteral("이름"));
    EXPECT_EQ(UniqueFieldName(QStringLiteral("이름"), {QStringLiteral("이름")}), QStringLiteral("이름1"));
    // The lowest free number is taken: 1 is in use, so 2 follows.
    EXPECT_EQ(UniqueFieldName(QStringLiteral("반복횟수"), {QStringLiteral("반복횟수"), QStringLiteral("반복횟수1")}),
              QStringLiteral("반복횟수2"));
    // Names that differ only in letter case count as the same, and the result keeps the spelling
    // asked for.
    EXPECT_EQ(UniqueFieldName(QStringLiteral("Name"), {QStringLiteral("NAME")}), QStringLiteral("Name1"));
    const QStringList current{QStringLiteral("이름"), QStringLiteral("Tel")};
    // The check answers with the message to show, or an empty text for an acceptable name. The
    // second argument holds the current fields and the third those already added, each with a
    // message of its own.
    EXPECT_EQ(CheckNewFieldName(QStringLiteral("선택"), current, {}),
              QStringLiteral("시스템에 예약되어 있는 필드명입니다. 다른 이름으로 변경하세요."));
    EXPECT_EQ(CheckNewFieldName(QStringLiteral(" 이름 "), current, {}),
              QStringLiteral("'현재필드' 리스트에 같은 이름의 필드가 이미 존재합니다. 다른 이름으로 변경하세요."));
    EXPECT_EQ(CheckNewFieldName(QStringLiteral("tel"), current, {}),
              QStringLiteral("'현재필드' 리스트에 같은 이름의 필드가 이미 존재합니다. 다른 이름으로 변경하세요."));
    EXPECT_EQ(CheckNewFieldName(QStringLiteral("나이"), current, {QStringLiteral("나이")}),
              QStringLiteral("같은 이름의 필드가 이미 추가되어 있습니다. 다른 이름으로 변경하세요."));
    EXPECT_TRUE(CheckNewFieldName(QStringLiteral("나이"), current, {}).isEmpty());
}

TEST(MemberInputLayout, GeneratedPlaces)
{
    // Plain inputs stand 210 apart, up to three in a row, and rows are 21 apart. 주소 gets a wide
    // box on a row of its own, so it leaves the third place of the first row empty and 다 starts
    // the row after it.
    const auto a = LayoutMemberInputs({QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("주소"), QStringLiteral("다")});
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(a[0].label, QRect(20, 10, 65, 12));
    EXPECT_EQ(a[0].edit, QRect(100, 6, 120, 18));
    EXPECT_EQ(a[1].label, QRect(230, 10, 65, 12));
    EXPECT_EQ(a[1].edit, QRect(310, 6, 120, 18));
    EXPECT_EQ(a[2].label, QRect(20, 31, 65, 12));
    EXPECT_EQ(a[2].edit, QRect(100, 27, 450, 18));
    EXPECT_EQ(a[3].label, QRect(20, 52, 65, 12));
    EXPECT_EQ(a[3].edit, QRect(100, 48, 120, 18));

    // 상세주소 is wide as well, so the width does not depend on the exact name 주소. A wide field at the
    // start uses the first row and leaves no gap above it.
    const auto b = LayoutMemberInputs({QStringLiteral("주소"), QStringLiteral("상세주소")});
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].edit, QRect(100, 6, 450, 18));
    EXPECT_EQ(b[1].edit, QRect(100, 27, 450, 18));

    // With plain names only, the third input still fits at 310 + 210 = 520 and the fourth wraps to
    // the next row, from 6 to 27.
    const auto c = LayoutMemberInputs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    EXPECT_EQ(c[2].edit, QRect(520, 6, 120, 18));
    EXPECT_EQ(c[3].edit, QRect(100, 27, 120, 18));
}

}  // namespace member_data_test
