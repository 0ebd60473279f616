#include "UDataManagement.h"

#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace fieldlist_test {

namespace {

PTXQFieldInfo Field(const QString &name, const QString &type = "VARCHAR", int size = 50)
{
    auto fi = std::make_shared<TXQFieldInfo>();
    fi->FieldName = name;
    fi->FieldType = type;
    fi->FieldSize = size;
    return fi;
}

} // namespace

TEST(FieldList, ExactNameLookupAndOrder)
{
    TXQFieldList list;
    list.Add(Field(QString::fromUtf16(u"이름")));
    list.Add(Field("Phone"));
    list.Add(Field("Phone", "LONG"));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(QString::fromUtf16(u"이름")), 0);
    EXPECT_EQ(list.IndexOf("Phone"), 1); // first of two equal names
    for (const char *miss : {"phone", "Phone ", "Ph one", ""})
        EXPECT_EQ(list.IndexOf(miss), -1) << miss;
    EXPECT_EQ(list.IndexOf(list.Infos(2)), 2);
    EXPECT_EQ(list.IndexOf(Field("Phone")), -1); // equal content, other record
    list.SetFieldNames(1, "Mobile");
    EXPECT_EQ(list.FieldNames(1), "Mobile");
    EXPECT_THROW(list.Infos(3), std::out_of_range);
    EXPECT_THROW(list.Delete(-1), std::out_of_range);
}

// Run under AddressSanitizer: a record freed while still held would be reported.
TEST(FieldList, RecordsHeldElsewhereSurviveClearDeleteAndDestruction)
{
    PTXQFieldInfo kept = Field("kept");
    {
        TXQFieldList list;
        list.Add(kept);
        list.Add(Field("owned"));
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(kept->FieldName, "kept");

        list.Add(kept);
        list.Add(Field("other"));
        list.Delete(0);
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(list.FieldNames(0), "other");
        EXPECT_EQ(kept->FieldName, "kept");
        list.Delete(0);
        EXPECT_EQ(list.Count(), 0);
        list.Add(kept);
    }
    kept->FieldName = "still valid";
    EXPECT_EQ(kept.use_count(), 1);
}

}  // namespace fieldlist_test
