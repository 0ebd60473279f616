// "우편번호 자동 검색" from the data manager: the detection dialog run over
// the shown group of a real merge-data file with a road-name lookup double,
// the candidate pop-up, stopping, cancelling and the write-back by key.
#include "PostNoAuto.h"
#include "datamanager_window.h"
#include "test_support.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace dmwin;
using namespace postal;

namespace {

// Answers by the building number: 1 one row, 3 three rows, 9 a failed
// request, anything else no row. onCall runs before each answer.
class RoadDouble : public IRoadNameLookup {
public:
    explicit RoadDouble(int &counter) : calls(counter) {}
    // Held by reference to PostEnv's counter, so the total can still be read once the dialog has
    // deleted this double.
    int &calls; // every dialog's requests; outlives the dialog that owns the double
    std::function<void(int call)> onCall;
    // The unnamed predicate is ignored: a stop asked for during a request never cuts the reply
    // short here.
    TPostReply Lookup(const QString &query, const std::function<bool()> &) override
    {
        ++calls;
        // Counts this double's own requests, so that a script's "call == 5" means the fifth record
        // of its own dialog, whatever earlier dialogs have added to the shared total.
        ++m_own;
        // A script can press buttons here, in the middle of a request. The reply is still built
        // afterwards, so the record in hand gets its answer even when the hook stops the run.
        if (onCall)
            onCall(m_own);
        TPostReply r;
        r.status = TPostStatus::Ok;
        // The closing quote belongs to the match: building 1 is told from 10 or 12, which fall
        // through to the reply without rows.
        if (query.contains(QStringLiteral("building_num = '1'")))
            r.text = QStringLiteral("h\r\n100111|서울|중구||세종대로|1&0<br>");
        else if (query.contains(QStringLiteral("building_num = '3'")))
            r.text = QStringLiteral("h\r\n100301|서울|중구||세종대로|3&0<br>100302|서울|중구||세종대로|3&1<br>"
                                    "100303|서울|중구||세종대로|3&2<br>");
        else if (query.contains(QStringLiteral("building_num = '9'")))
            r.status = TPostStatus::Failed;
        else
            r.text = QStringLiteral("h\r\n");
        // A failed reply leaves with an empty text, and an unknown number with its heading line
        // alone; the dialog counts both as 검출실패.
        return r;
    }

private:
    int m_own = 0;
};

struct PostEnv : Env {
    // Not owned: the dialog holds the double, so this pointer is good only while that dialog
    // lives, and each new dialog sets it afresh.
    RoadDouble *road = nullptr;
    int roadCalls = 0;
    std::function<void(TfrmPostNoAuto &)> script;
    PostEnv()
    {
        // Has to run before the runner's onDialog below, because the scripts reach through road to
        // set onCall.
        w->OnPostNoAuto = [this](TfrmPostNoAuto &d) {
            auto fake = std::make_unique<RoadDouble>(roadCalls);
            // Taken before the move, which leaves fake empty.
            road = fake.get();
            d.Lookup = std::move(fake);
            d.Online = [] { return true; };
            d.Server = [] {
                TZipCodeServer s;
                s.host = QStringLiteral("127.0.0.1");
                return s;
            };
        };
        runner.onDialog = [this](QDialog &d) {
            // A cast to a reference throws std::bad_cast if some other dialog is run, so a wrong
            // dialog can't pass unnoticed.
            auto &dialog = dynamic_cast<TfrmPostNoAuto &>(d);
            dialog.show();
            if (script)
                script(dialog);
            // A script that presses neither 적용 nor 취소 leaves the dialog open; it is closed here so
            // that result() belongs to a finished dialog.
            if (dialog.isVisible())
                dialog.close();
            return dialog.result();
        };
    }
    // Members with the building numbers given, in key order, named so that
    // the order by 이름 is the reverse.
    void MakeMembers(const QList<int> &numbers, bool withCodeField = false)
    {
        CreateFull(QStringLiteral("post"), {QStringLiteral("이름"), QStringLiteral("주소")});
        if (withCodeField)
            Exec(QStringLiteral("ALTER TABLE 구성원 ADD COLUMN 우편번호 VARCHAR(10)"));
        const qlonglong g = w->CurrentGroupId();
        // The name counts down while the key counts up: with four numbers the first member is 사람04
        // and the last 사람01. Two padded digits keep the text order equal to the number order up to
        // 99 members.
        for (int i = 0; i < numbers.size(); ++i)
            Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 주소) VALUES (0, ?, ?, ?)"),
                 {g, QStringLiteral("사람%1").arg(numbers.size() - i, 2, 10, QLatin1Char('0')), QStringLiteral("서울 중구 세종대로 %1").arg(numbers[i])});
        // A marker value: whatever still reads 'old' after a run was not written by it.
        if (withCodeField)
            Exec(QStringLiteral("UPDATE 구성원 SET 우편번호 = 'old'"));
        // The rows went in by SQL, past the grid's model, so it has to read them again.
        w->MemberModel()->Refresh();
    }
    QStringList Column(TfrmPostNoAuto &d, int column) const
    {
        QStringList cells;
        for (int r = 0; r < d.sgDsp->rowCount(); ++r)
            cells << (d.sgDsp->item(r, column) ? d.sgDsp->item(r, column)->text() : QStringLiteral("<none>"));
        return cells;
    }
};

using testsupport::ReadAll;

} // namespace

TEST(PostNoAuto, RunChoiceWarningAndWriteBackByKey)
{
    PostEnv e;
    e.MakeMembers({1, 3, 7, 9});
    // The grid shows the members by 이름, the reverse of their keys: the codes still go by key.
    e.w->MemberModel()->SetSource(e.Db(), e.w->CurrentGroupId(), QStringLiteral("이름"));
    QStringList seen;
    e.script = [&](TfrmPostNoAuto &d) {
        // The file has the fields 이름 and 주소; the second, the address, comes checked.
        EXPECT_EQ(d.rlstAddress->count(), 2);
        EXPECT_EQ(d.rlstAddress->item(1)->checkState(), Qt::Checked);
        // No field marked: refused.
        d.rlstAddress->item(1)->setCheckState(Qt::Unchecked);
        d.btnSearch->click();
        EXPECT_FALSE(d.pnProgress->isVisibleTo(&d));
        d.rlstAddress->item(1)->setCheckState(Qt::Checked);
        d.rbRoadName->setChecked(true);
        // The whole search runs inside this click, so the lines after it see the finished result.
        d.btnSearch->click();
        EXPECT_EQ(d.lblCount->text(), QStringLiteral("( 4 / 4 )"));
        // Building 1 is found, 3 needs a choice, and both 7 (no row) and 9 (failed request) count
        // as failures.
        EXPECT_EQ(d.lblResult->text(), QStringLiteral("검출성공 : 1, 주소선택 : 1, 검출실패 : 2"));
        seen = e.Column(d, 2);
        // The grid holds the members in reverse key order: rows 0 and 1 are the failures, row 2 is
        // building 3 and row 3 is building 1.
        EXPECT_EQ(e.Column(d, 1), (QStringList{QStringLiteral(" "), QStringLiteral(" "), QString(), QStringLiteral("100-111")}));
        // A failed row opens no pop-up; the choice row offers three addresses.
        d.ShowCandidates(0, QPoint(10, 10));
        EXPECT_TRUE(d.pmSelectPostNo->actions().isEmpty());
        d.ShowCandidates(2, QPoint(10, 10));
        // Must be an ASSERT: it leaves the script before actions()[2] is read from a shorter list.
        ASSERT_EQ(d.pmSelectPostNo->actions().size(), 3);
        EXPECT_EQ(d.pmSelectPostNo->actions()[2]->toolTip(), QStringLiteral("100-303"));
        d.pmSelectPostNo->actions()[2]->trigger();
        // trigger() called from code doesn't close a menu that is showing.
        d.pmSelectPostNo->hide();
        EXPECT_EQ(d.sgDsp->item(2, 1)->text(), QStringLiteral("100-303"));
        EXPECT_EQ(d.sgDsp->item(2, 2)->text(), QStringLiteral("OK"));
        EXPECT_TRUE(d.btnApply->isEnabled());
        d.btnApply->click();
    };
    // Drops what the set-up may have said, so that the list compared below is this run's alone.
    e.runner.messages.clear();
    e.w->MenuClick(QStringLiteral("lbmLM3_5"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("검출실패"), QStringLiteral("검출실패"), QStringLiteral("주소선택"),
                                 QStringLiteral("OK")}));
    EXPECT_EQ(e.Texts(), (QStringList{postal::kNoFieldText, postal::kUnstableText}));
    // The file was made without a 우편번호 field, so the query also proves that applying added it.
    // Failed members keep NULL.
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 이름, 우편번호 FROM 구성원 ORDER BY 구성원일련번호")),
              QStringLiteral("사람04|100-111\n사람03|100-303\n사람02|NULL\n사람01|NULL"));
    EXPECT_EQ(e.Page(), QStringLiteral("tbData2_2"));
}

TEST(PostNoAuto, StopAtRecordFiveWritesNothingAfterItAndCancelChangesNothing)
{
    PostEnv e;
    // Parentheses, not braces: twenty members with building number 1, so each record searched
    // yields a code.
    e.MakeMembers(QList<int>(20, 1), true);
    e.script = [&](TfrmPostNoAuto &d) {
        e.road->onCall = [&](int call) {
            if (call == 5) {
                EXPECT_EQ(d.btnSearch->text(), QStringLiteral("중단"));
                EXPECT_FALSE(d.rbJibeon->isEnabled());
                // While a run goes on the search button is the stop button, so the same click that
                // started the search ends it.
                d.btnSearch->click();
            }
        };
        d.rbRoadName->setChecked(true);
        d.btnSearch->click();
        // The fifth record, in hand when the stop came, is finished and kept.
        EXPECT_EQ(d.Rows().size(), 5);
        EXPECT_EQ(d.lblCount->text(), QStringLiteral("( 5 / 20 )"));
        EXPECT_EQ(d.btnSearch->text(), QStringLiteral("검색 시작"));
        d.btnApply->click();
    };
    // Overwrite (No to the empty-only question).
    e.runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::YesNo ? int(mrNo) : int(mrOk); };
    e.w->MenuClick(QStringLiteral("lbmLM3_5"));
    // Five members carry the new code and the fifteen never reached keep their marker.
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT 우편번호, COUNT(*) FROM 구성원 GROUP BY 우편번호 ORDER BY 우편번호")),
              QStringLiteral("100-111|5\nold|15"));

    // A run cancelled from its own close box, and Cancel: the file byte-identical.
    const QString file = e.dm->connData1.FileName();
    // Taken after the first run's write-back, so the state to be kept already includes its five
    // codes.
    const QByteArray before = ReadAll(file);
    e.script = [&](TfrmPostNoAuto &d) {
        e.road->onCall = [&](int call) {
            if (call == 3)
                d.close();
        };
        d.rbRoadName->setChecked(true);
        d.btnSearch->click();
        EXPECT_EQ(d.Rows().size(), 3);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.mbResult);
    };
    e.w->MenuClick(QStringLiteral("lbmLM3_5"));
    e.script = [&](TfrmPostNoAuto &d) {
        // This dialog has a fresh double without onCall, so the search runs to its end before
        // Cancel throws the result away.
        d.rbRoadName->setChecked(true);
        d.btnSearch->click();
        d.btnCancel->click();
    };
    e.w->MenuClick(QStringLiteral("lbmLM3_5"));
    EXPECT_EQ(ReadAll(file), before);
}

TEST(PostNoAuto, NoServerSendsNothingAndSaysSo)
{
    PostEnv e;
    e.MakeMembers({1});
    // Replaces the hook PostEnv installed, so the lookup double has to be set up again here.
    e.w->OnPostNoAuto = [&](TfrmPostNoAuto &d) {
        auto fake = std::make_unique<RoadDouble>(e.roadCalls);
        e.road = fake.get();
        d.Lookup = std::move(fake);
        d.Server = [] { return TZipCodeServer{}; };
        d.Online = [] {
            ADD_FAILURE() << "the online test runs only with a server";
            return true;
        };
    };
    e.script = [&](TfrmPostNoAuto &d) {
        d.rbRoadName->setChecked(true);
        d.btnSearch->click();
        EXPECT_FALSE(d.btnApply->isEnabled());
    };
    e.runner.messages.clear();
    e.w->MenuClick(QStringLiteral("lbmLM3_5"));
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("우편번호 서버가 설정되지 않았습니다.")});
    // Read from the shared total, not through road, whose double belongs to the dialog.
    EXPECT_EQ(e.roadCalls, 0);
}
