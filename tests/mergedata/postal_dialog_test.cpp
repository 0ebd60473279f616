// The postal-code search dialog: its local search plan as data, its pages on a
// TAZIP table in the test's catalogue and against a server on 127.0.0.1.
#include "ZipCodeDialog.h"
#include "datamanager_helpers.h"
#include "local_http_server.h"
#include "postal/LocalZipPlan.h"
#include "Registry.h"
#include "uCommon.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace postal_dialog_test {

using namespace postal;

namespace {

QString U(const char *s) { return QString::fromUtf8(s); }

struct Plan {
    int kind;
    const char *keyword, *province, *district;
    bool bad;
    std::vector<std::pair<const char *, const char *>> attempts; // WHERE line, :k
    const char *order;
};

void ResetSettings()
{
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    for (const char *v : {"ZipCodeGubun", "ZipCodeSearchGubun", "ZipCodeHost", "ZipCodeHostPort", "UpdateHost", "UpdateHostPort"})
        reg.DeleteValue(QString::fromLatin1(v));
}

void PointAt(quint16 port)
{
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    for (const char *host : {"ZipCodeHost", "UpdateHost"})
        reg.WriteString(QString::fromLatin1(host), QStringLiteral("127.0.0.1"));
    reg.WriteInteger(QStringLiteral("ZipCodeHostPort"), port);
    reg.WriteInteger(QStringLiteral("UpdateHostPort"), port);
}

} // namespace

TEST(PostalDialogPlan, AttemptsPerKindKeywordAndArea)
{
    const char *town = "ORDER BY SI, GU, DONG, BUNJI, HO", *code = "ORDER BY ZIPCODE";
    const std::vector<Plan> cases = {
        {0, "123-456", "전국", "전체", false,
         {{"WHERE ZIPCODE LIKE :k ESCAPE '\\'", "123456%"}, {"WHERE ZIPCODE LIKE :k ESCAPE '\\'", "%123456%"}}, code},
        {0, "12345", "전국", "전체", true, {}, code},
        {0, "1234-56-", "전국", "전체", true, {}, code},
        {1, "상계3동", "전국", "전체", false,
         {{"WHERE DONG LIKE :k ESCAPE '\\'", "상계3동%"}, {"WHERE DONG LIKE :k ESCAPE '\\'", "%상계3동%"},
          {"WHERE DONG LIKE :k ESCAPE '\\'", "상계3.4동%"}}, town},
        {1, "공릉3", "전국", "전체", false,
         {{"WHERE DONG LIKE :k ESCAPE '\\'", "공릉3%"}, {"WHERE DONG LIKE :k ESCAPE '\\'", "공릉1.3동%"}}, town},
        {1, "50%_", "서울", "전체", false,
         {{"WHERE (DONG LIKE :k ESCAPE '\\') AND (SI = :si)", "50\\%\\_%"}, {"WHERE (DONG LIKE :k ESCAPE '\\') AND (SI = :si)", "%50\\%\\_%"},
          {"WHERE (DONG LIKE :k ESCAPE '\\') AND (SI = :si)", "50\\%\\_%"}}, town},
        {1, "무교", " 서울 ", " 중구 ", false,
         {{"WHERE (DONG LIKE :k ESCAPE '\\') AND (SI = :si) AND (GU = :gu)", "무교%"},
          {"WHERE (DONG LIKE :k ESCAPE '\\') AND (SI = :si) AND (GU = :gu)", "%무교%"},
          {"WHERE (DONG LIKE :k ESCAPE '\\') AND (SI = :si) AND (GU = :gu)", "무교%"}}, town},
        {1, "", "전국", "전체", false, {{"", nullptr}}, town},
        {0, "", "서울", "전체", false, {{"WHERE SI = :si", nullptr}}, code},
        {1, "", "서울", "중구", false, {{"WHERE (SI = :si) AND (GU = :gu)", nullptr}}, town},
    };
    for (const Plan &c : cases) {
        const TLocalZipPlan p = LocalZipCodePlan(c.kind, U(c.keyword), U(c.province), U(c.district));
        EXPECT_EQ(p.badCode, c.bad) << c.keyword;
        ASSERT_EQ(p.attempts.size(), static_cast<int>(c.attempts.size())) << c.keyword;
        for (size_t i = 0; i < c.attempts.size(); ++i) {
            const TLocalZipAttempt &a = p.attempts[static_cast<int>(i)];
            EXPECT_EQ(a.sql, (QStringList{QStringLiteral("SELECT * FROM TAZIP"), U(c.attempts[i].first), U(c.order)})) << c.keyword;
            EXPECT_EQ(a.params.value(QStringLiteral(":k")).toString(), c.attempts[i].second ? U(c.attempts[i].second) : QString());
            EXPECT_EQ(a.params.value(QStringLiteral(":si")).toString(), U(c.province).trimmed() == U("전국") ? QString() : U(c.province).trimmed());
        }
    }
}

TEST(PostalDialog, LocalPageFindsCodesAndAddressesOnTheCatalogue)
{
    dmgr::Sandbox s;
    ResetSettings();
    dmgr::PutTazip(*s.dm);
    TfrmZipCode d(*s.dm);
    d.show();
    // First use: the road-name page with its first kind, written back.
    EXPECT_EQ(d.pcZipCode->currentIndex(), 1);
    EXPECT_EQ(d.cbb_STATE->currentIndex(), 0);
    {
        TRegistry reg;
        reg.OpenKey(ProgramRegKey, true);
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("ZipCodeGubun"), -1), 1);
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("ZipCodeSearchGubun"), -1), 0);
    }
    d.pcZipCode->setCurrentIndex(0);
    EXPECT_EQ(d.cbGubun->currentIndex(), 1); // no kind yet: by town
    EXPECT_EQ(d.lbKeyword->text(), U("읍/면/동:"));

    d.edKeyword->setText(U("상계3동"));
    d.FindLocalZipCode(); // prefix and part find nothing; the last try names the merged town
    EXPECT_EQ(d.ZipCode(), U("139-201"));
    EXPECT_EQ(d.Address(), U("서울 노원구 상계3.4동"));
    d.edKeyword->setText(U("50%_"));
    d.FindLocalZipCode();
    EXPECT_EQ(s.dm->qrZipCode->rowCount(), 1); // "500x동" is no match
    EXPECT_EQ(d.ZipCode(), U("100-501"));

    d.cbGubun->setCurrentIndex(0);
    EXPECT_EQ(d.lbKeyword->text(), U("우편번호:"));
    EXPECT_EQ(d.edKeyword->maxLength(), 7);
    d.edKeyword->setText(U("12345"));
    s.runner.messages.clear();
    d.FindLocalZipCode();
    ASSERT_EQ(s.runner.messages.size(), 1);
    EXPECT_EQ(s.runner.messages[0].text, kBadZipCodeText);
    EXPECT_TRUE(d.ZipCode().isEmpty());
    d.edKeyword->setText(U("123-456"));
    d.FindLocalZipCode();
    EXPECT_EQ(d.ZipCode(), U("123-456"));
    EXPECT_TRUE(d.Address().startsWith(U("서울 중구 무교동"))) << d.Address().toStdString();
    d.rbZipCode->setChecked(true);
    d.btnCopytoClip->click();
    EXPECT_EQ(QApplication::clipboard()->text(), U("123-456"));

    // Districts of a province come from the table.
    d.cmbAddr1->setCurrentText(U("부산"));
    EXPECT_EQ(d.cmbAddr2->count(), 2);
    EXPECT_EQ(d.cmbAddr2->itemText(1), U("해운대구"));
    d.reject();
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("ZipCodeGubun"), -1), 0);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("ZipCodeSearchGubun"), -1), 0);
}

TEST(PostalDialog, RoadPageAsksTheServerAndChecksItsInputs)
{
    dmgr::Sandbox s;
    ResetSettings();
    testsupport::LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Serve(kQueryPath, "head\r\nx\n123456|서울특별시|강남구||테헤란로|152&0<br>654321|서울특별시|중구||세종대로|1&2<br>", 200,
                 "text/plain");
    server.Serve(QStringLiteral("/"), "ok");
    TfrmZipCode d(*s.dm);
    d.PostOptions.deadlineMs = 3000;
    d.show();
    // No host: nothing is sent.
    d.edRoadName->setText(U("테헤란로"));
    d.GetPostAddr();
    ASSERT_EQ(s.runner.messages.size(), 1);
    EXPECT_EQ(s.runner.messages[0].text, kNoServerText);
    EXPECT_EQ(server.RequestCount(kQueryPath), 0);

    PointAt(server.Port());
    s.runner.messages.clear();
    d.edRoadName->clear();
    d.GetPostAddr();
    ASSERT_EQ(s.runner.messages.size(), 1);
    EXPECT_EQ(s.runner.messages[0].text, U("도로명을 입력하세요!"));
    EXPECT_EQ(s.runner.messages[0].caption, U("Plakato 8"));
    EXPECT_EQ(server.RequestCount(kQueryPath), 0);

    d.edRoadName->setText(U("테헤란로"));
    d.GetPostAddr();
    EXPECT_EQ(server.RequestCount(kQueryPath), 1);
    EXPECT_TRUE(server.LastBody(kQueryPath).contains(U("and road_name like '%테헤란로%'").toUtf8()));
    ASSERT_EQ(d.Res_Grid->rowCount(), 2);
    EXPECT_EQ(d.ZipCode(), U("123-456"));
    EXPECT_EQ(d.Address(), U("서울특별시 강남구 테헤란로 152"));
    d.Res_Grid->setCurrentCell(1, 0);
    EXPECT_EQ(d.ZipCode(), U("654-321"));
    EXPECT_EQ(d.Address(), U("서울특별시 중구 세종대로 1-2"));
    EXPECT_TRUE(d.pnl_Prog->isHidden());

    // Kind 1: province, then district (세종 has none), then road.
    s.runner.messages.clear();
    d.cbb_STATE->setCurrentIndex(1);
    d.GetPostAddr();
    d.cbb_Do->setCurrentText(U("서울특별시"));
    d.GetPostAddr();
    QStringList texts;
    for (const MessageRequest &m : s.runner.messages)
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{U("시도를 입력하세요!"), U("시구군을 입력하세요!")}));
    server.Serve(kDistrictPath, "\r\n\n<br>", 200, "text/plain");
    d.cbb_Do->setCurrentText(U("세종특별자치시"));
    emit d.cbb_Do->activated(d.cbb_Do->currentIndex());
    EXPECT_TRUE(d.edt_Dong->isEnabled());
    EXPECT_TRUE(d.edt_Jibeon->isEnabled());
    d.edt_Dong->setText(U("한누리대로"));
    d.GetPostAddr();
    const QByteArray body = server.LastBody(kQueryPath);
    EXPECT_TRUE(body.contains(U("sedo = '세종특별자치시'").toUtf8()));
    EXPECT_FALSE(body.contains("and segungu"));

    // A failing server: one warning and an empty grid.
    server.Serve(kQueryPath, "oops", 500);
    s.runner.messages.clear();
    d.GetPostAddr();
    ASSERT_EQ(s.runner.messages.size(), 1);
    EXPECT_EQ(s.runner.messages[0].text, kUnstableText);
    EXPECT_TRUE(d.ZipCode().isEmpty());
    ResetSettings();
}

}  // namespace postal_dialog_test
