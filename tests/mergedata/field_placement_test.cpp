// Placing data fields on a private page: positions in millimetres on a real
// page with a 3 x 7 product, the list and page staying complementary, the
// offered fields and the button states.
#include "FieldPlacement.h"
#include "placement_helpers.h"

#include "XQDData.h"
#include "XQDesigner.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct Page {
    TXQDesigner designer;
    QListWidget list;
    QPushButton addOne, addAll, deleteOne, deleteAll, ok;
    TFieldPlacement p{designer, list};
    long double L = 0, T = 0, W = 0, H = 0;

    explicit Page(const QStringList &fields = {})
    {
        designer.resize(361, 361);
        designer.ApplySheetRecord(placementtest::Sheet("LS-3107", 3, 7));
        L = designer.Sheet().LeftMM();
        T = designer.Sheet().TopMM();
        W = designer.Sheet().WidthMM();
        H = designer.Sheet().HeightMM();
        p.btnAddOne = &addOne;
        p.btnAddAll = &addAll;
        p.btnDeleteOne = &deleteOne;
        p.btnDeleteAll = &deleteAll;
        p.btnOK = &ok;
        p.Connect(true);
        p.FillFields(true, fields, "DM_DATA");
        if (list.count() > 0)
            list.setCurrentRow(0);
    }
    // An object put on the page by hand, as the user would have drawn it.
    TXQGraphic *Put(long double l, long double t, long double w, long double h)
    {
        designer.CreateToDesigner = true;
        TXQGraphic *o = designer.CreateObject(otLabel);
        o->SetObjectBounds(l, t, w, h);
        return o;
    }
    const TXQData *Data(const QString &field) const
    {
        for (const TXQGraphic *o : designer.Objects())
            if (auto *d = dynamic_cast<const TXQData *>(o); d && d->DataField() == field)
                return d;
        return nullptr;
    }
    QStringList Listed() const
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }
};

QStringList Twelve()
{
    return {"이름", "주소", "상세주소", "우편번호", "전화", "휴대폰", "회사", "부서", "직위", "메모", "이메일", "팩스"};
}

} // namespace

TEST(FieldPlacement, OutlineIsAPlausibleLabelOnThePage)
{
    Page pg;
    ASSERT_TRUE(pg.designer.Sheet().Visible());
    EXPECT_GT(pg.L, 1);
    EXPECT_GT(pg.T, 1);
    EXPECT_GT(pg.W, 20);
    EXPECT_GT(pg.H, 20);
}

TEST(FieldPlacement, FieldsLandAtTheirMillimetres)
{
    struct Case {
        const char *name;
        QStringList fields;       // placed in this order with ">"
        int check;                // index of the field checked
        long double dx, dy, w, h; // relative to the outline
        TAlignment align;
    };
    const std::vector<Case> cases = {
        {"first field", {"전화"}, 0, 1, 1, 30, 4.5L, taLeftJustify},
        {"second 1 mm below the first", {"전화", "메모"}, 1, 1, 1 + 4.5L + 1, 30, 4.5L, taLeftJustify},
        {"address triple wide, double high", {"주소"}, 0, 1, 1, 90, 9, taLeftJustify},
        {"detail address too", {"전화", "상세주소"}, 1, 1, 6.5L, 90, 9, taLeftJustify},
        {"name right-justified", {"이름"}, 0, 1, 1, 30, 4.5L, taRightJustify},
        {"sender name right-justified", {"발송이름"}, 0, 1, 1, 30, 4.5L, taRightJustify},
        {"below an address", {"주소", "이름"}, 1, 1, 1 + 9 + 1, 30, 4.5L, taRightJustify},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Page pg(c.fields);
        for (int i = 0; i < c.fields.size(); ++i)
            pg.p.AddOne();
        EXPECT_EQ(pg.list.count(), 0);
        const TXQData *d = pg.Data(c.fields[c.check]);
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(static_cast<double>(d->ObjectLeft() - pg.L), static_cast<double>(c.dx), 1e-9);
        EXPECT_NEAR(static_cast<double>(d->ObjectTop() - pg.T), static_cast<double>(c.dy), 1e-9);
        EXPECT_NEAR(static_cast<double>(d->ObjectWidth()), static_cast<double>(c.w), 1e-9);
        EXPECT_NEAR(static_cast<double>(d->ObjectHeight()), static_cast<double>(c.h), 1e-9);
        EXPECT_EQ(d->Alignment(), c.align);
        EXPECT_FALSE(d->AutoSize());
        EXPECT_FALSE(d->WordWrap());
        EXPECT_TRUE(d->Visible());
    }
}

TEST(FieldPlacement, PositionFollowsTheChainAndWrapsWithoutGap)
{
    {
        SCOPED_TRACE("a tall object starting above the chain's bottom is passed over");
        Page pg;
        pg.Put(pg.L + 1, pg.T + 1, 30, 4.5L);
        pg.Put(pg.L + 20, pg.T + 3, 10, 50);
        long double x, y;
        pg.p.GetAddPosition(x, y);
        EXPECT_NEAR(static_cast<double>(x - pg.L), 1, 1e-9);
        EXPECT_NEAR(static_cast<double>(y - pg.T), 6.5, 1e-9);
    }
    {
        SCOPED_TRACE("below the label's bottom: back to the outline's top, same left");
        Page pg;
        pg.Put(pg.L + 10, pg.T + pg.H - 2, 30, 4.5L);
        long double x, y;
        pg.p.GetAddPosition(x, y);
        EXPECT_NEAR(static_cast<double>(x - pg.L), 10, 1e-9);
        EXPECT_NEAR(static_cast<double>(y - pg.T), 0, 1e-9);
    }
    {
        SCOPED_TRACE("beyond the label's right edge: back to the outline's left");
        Page pg;
        pg.Put(pg.L + pg.W + 5, pg.T + 2, 30, 4.5L);
        long double x, y;
        pg.p.GetAddPosition(x, y);
        EXPECT_NEAR(static_cast<double>(x - pg.L), 0, 1e-9);
        EXPECT_NEAR(static_cast<double>(y - pg.T), 7.5, 1e-9);
    }
}

TEST(FieldPlacement, AddAllPlacesEveryFieldAndRemoveAllGivesThemBackInOrder)
{
    Page pg(Twelve());
    pg.p.SetAddFieldBtnEnabled();
    pg.addAll.click();
    EXPECT_EQ(pg.list.count(), 0);
    ASSERT_EQ(pg.designer.ObjectCount(), 12);
    for (const QString &f : Twelve()) {
        const TXQData *d = pg.Data(f);
        ASSERT_NE(d, nullptr) << f.toStdString();
        // Every field stays on the label, wrapping back to the top.
        EXPECT_GE(d->ObjectTop(), pg.T);
        EXPECT_LE(d->ObjectTop(), pg.T + pg.H);
    }
    EXPECT_TRUE(pg.deleteAll.isEnabled());
    EXPECT_TRUE(pg.ok.isEnabled());
    EXPECT_FALSE(pg.addAll.isEnabled());

    // A field already listed stays first; the removed ones follow in page order.
    pg.list.addItem("기타");
    pg.deleteAll.click();
    EXPECT_EQ(pg.designer.ObjectCount(), 0);
    EXPECT_EQ(pg.Listed(), QStringList{"기타"} + Twelve());
    EXPECT_FALSE(pg.deleteAll.isEnabled());
    EXPECT_FALSE(pg.ok.isEnabled());
}

TEST(FieldPlacement, RemoveOneGivesBackTheSelectedFieldOnly)
{
    Page pg({"이름", "주소", "전화"});
    pg.p.AddAll();
    pg.designer.UnselectAll();
    EXPECT_FALSE(pg.deleteOne.isEnabled());
    pg.designer.AddSelectedObject(const_cast<TXQData *>(pg.Data("주소")));
    EXPECT_TRUE(pg.deleteOne.isEnabled());
    pg.deleteOne.click();
    EXPECT_EQ(pg.Listed(), QStringList{"주소"});
    EXPECT_EQ(pg.designer.ObjectCount(), 2);
    EXPECT_EQ(pg.Data("주소"), nullptr);
    // Nothing selected: nothing removed, the answer is False.
    EXPECT_FALSE(pg.p.RemoveObject(false));
}

TEST(FieldPlacement, RefusalsLeaveListAndPageUnchanged)
{
    {
        SCOPED_TRACE("hidden outline");
        Page pg({"이름", "주소"});
        pg.designer.Sheet().SetVisible(false);
        pg.p.AddOne();
        pg.p.AddAll();
        EXPECT_EQ(pg.Listed(), (QStringList{"이름", "주소"}));
        EXPECT_EQ(pg.designer.ObjectCount(), 0);
    }
    {
        SCOPED_TRACE("a kind the surface does not create");
        Page pg({"이름"});
        EXPECT_FALSE(pg.p.AddObject(otNone, "이름", false));
        EXPECT_EQ(pg.designer.ObjectCount(), 0);
        EXPECT_EQ(pg.Listed(), QStringList{"이름"});
    }
    {
        SCOPED_TRACE("property editing");
        Page pg({"이름", "주소"});
        pg.p.AddAll();
        pg.designer.SetPropertyEditing(true);
        EXPECT_TRUE(pg.p.RemoveObject(true));
        EXPECT_EQ(pg.designer.ObjectCount(), 2);
        EXPECT_EQ(pg.list.count(), 0);
        pg.designer.SetPropertyEditing(false);
    }
}

TEST(FieldPlacement, OfferedFieldsFollowTheDataMode)
{
    const QStringList source = {"선택", "구성원일련번호", "그룹일련번호", "발송이름", "발송주소", "발송우편번호",
                                "존칭", "이름", "주소", "전화"};
    struct Case {
        const char *mode;
        QStringList offered;
    };
    const std::vector<Case> cases = {
        {"DM_ADDRESS", {"발송이름", "발송주소", "발송우편번호", "존칭", "이름"}},
        {"DM_DATA", {"발송이름", "발송주소", "발송우편번호", "존칭", "이름", "주소", "전화"}},
        {"", {"발송이름", "발송주소", "발송우편번호", "존칭", "이름", "주소", "전화"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(OfferedFields(source, c.mode), c.offered);
        Page pg;
        pg.p.FillFields(true, source, c.mode);
        EXPECT_EQ(pg.Listed(), c.offered);
        EXPECT_EQ(pg.p.AllFields, c.offered);
        pg.p.FillFields(false, source, c.mode);
        EXPECT_EQ(pg.list.count(), 0);
        EXPECT_TRUE(pg.p.AllFields.isEmpty());
    }
}

TEST(FieldPlacement, ButtonStatesFollowListAndPage)
{
    struct Case {
        const char *name;
        int listed;    // entries in the list
        bool selected; // an entry selected
        int placed;    // objects on the page
        bool addOne, addAll, deleteAll;
    };
    const std::vector<Case> cases = {
        {"empty", 0, false, 0, false, false, false},
        {"listed, none selected", 2, false, 0, false, true, false},
        {"listed and selected", 2, true, 0, true, true, false},
        {"all placed", 0, false, 2, false, false, true},
        {"some placed, one selected", 1, true, 1, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Page pg;
        QStringList fields;
        for (int i = 0; i < c.listed + c.placed; ++i)
            fields << QString("필드%1").arg(i);
        pg.p.FillFields(true, fields, "DM_DATA");
        for (int i = 0; i < c.placed; ++i) {
            pg.list.setCurrentRow(0);
            pg.p.AddOne();
        }
        pg.list.clearSelection();
        pg.list.setCurrentRow(-1);
        if (c.selected)
            pg.list.setCurrentRow(0);
        pg.p.SetAddFieldBtnEnabled();
        EXPECT_EQ(pg.addOne.isEnabled(), c.addOne);
        EXPECT_EQ(pg.addAll.isEnabled(), c.addAll);
        EXPECT_EQ(pg.deleteAll.isEnabled(), c.deleteAll);
        EXPECT_EQ(pg.ok.isEnabled(), c.deleteAll);
    }
}

TEST(FieldPlacement, SyncCopiesTheLabelSetUpBothWays)
{
    TXQDesigner main;
    main.resize(600, 600);
    TSheetRecord r = placementtest::Sheet("LS-3107", 3, 7);
    r.PrinterOrientation = 0;
    main.ApplySheetRecord(r);
    main.BindData({"DM_DATA", "main.mdb", 0, 0, {}});
    main.PrintSettings().FirstLabelRow = 2;
    Page pg;
    pg.designer.Sheet().SetVisible(false);
    pg.p.SyncMainToDesigner(main);
    EXPECT_TRUE(pg.designer.Sheet().Visible());
    EXPECT_EQ(pg.designer.Sheet().CodeName, QString("LS-3107"));
    EXPECT_EQ(pg.designer.SheetInfo().LabelCols, 7);
    EXPECT_TRUE(pg.designer.Binding().CurrentMDBFile.isEmpty());
    EXPECT_FALSE(pg.designer.UsedDB());

    TXQDesigner other;
    other.BindData({"DM_DATA", "other.mdb", 0, 0, {}});
    other.PrintSettings().FirstLabelRow = 3;
    other.PrintSettings().FirstLabelCol = 1;
    pg.p.SyncDesignerToMain(other);
    EXPECT_EQ(other.Sheet().CodeName, QString("LS-3107"));
    EXPECT_EQ(other.Binding().CurrentMDBFile, QString("other.mdb"));
    EXPECT_EQ(other.PrintSettings().FirstLabelRow, 0);
    EXPECT_EQ(other.PrintSettings().FirstLabelCol, 0);
}
