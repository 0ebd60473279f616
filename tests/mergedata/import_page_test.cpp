// The import page and the conversion dialog on a workbook written by
// libxlsxwriter and on a reader double that can fail or be stopped midway;
// results are read from the converted file with SQL.
#include "ConvertDialog.h"
#include "ForeignReader.h"
#include "UntrustedHelper.h"
#include "UntrustedWait.h"
#include "helper_standin.h"
#include "caption_fit.h"
#include "compound_workbook.h"
#include "datamanager_window.h"
#include "test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <xlsxwriter.h>

using namespace dmwin;

namespace {

// 고객.xlsx: Sheet1 (two rows) and 주소록 (12 members, the sixth without an
// age), and a named range that is no sheet.
QString WriteWorkbook(const QString &folder)
{
    const QString path = folder + QStringLiteral("고객.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *s1 = workbook_add_worksheet(wb, "Sheet1");
    worksheet_write_string(s1, 0, 0, "코드", nullptr);
    worksheet_write_string(s1, 1, 0, "A1", nullptr);
    worksheet_write_string(s1, 2, 0, "A2", nullptr);
    lxw_worksheet *s2 = workbook_add_worksheet(wb, "주소록");
    const char *titles[] = {"선택", "이름", "주소", "나이"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(s2, 0, static_cast<lxw_col_t>(c), titles[c], nullptr);
    for (int r = 1; r <= 12; ++r) {
        worksheet_write_string(s2, static_cast<lxw_row_t>(r), 0, r % 2 ? "Y" : "N", nullptr);
        worksheet_write_string(s2, static_cast<lxw_row_t>(r), 1, QStringLiteral("사람%1").arg(r).toUtf8().constData(), nullptr);
        worksheet_write_string(s2, static_cast<lxw_row_t>(r), 2, "서울/강남구", nullptr);
        if (r != 6)
            worksheet_write_number(s2, static_cast<lxw_row_t>(r), 3, 20 + r, nullptr);
    }
    workbook_define_name(wb, "Names", "=Sheet1!$A$1:$A$3");
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

// A source of 12 rows in one table that can fail after a number of rows.
class RowsDouble : public TForeignReader {
public:
    int failAfter = -1;
    QStringList Tables() override { return {QStringLiteral("data#csv")}; }
    std::vector<TForeignColumn> Columns(const QString &) override
    {
        TForeignColumn c;
        c.Name = QStringLiteral("이름");
        c.Size = 50;
        return {c};
    }
    bool ReadRows(const QString &, const std::function<bool(const QVariantList &)> &onRow) override
    {
        for (int r = 1; r <= 12; ++r) {
            if (r - 1 == failAfter) {
                m_error = QStringLiteral("damaged");
                return false;
            }
            if (!onRow({QStringLiteral("행%1").arg(r)}))
                return true;
        }
        return true;
    }
    QString LastError() const override { return m_error; }

private:
    QString m_error;
};

struct ImportEnv : Env {
    QString source, proposed, saveAs;
    bool cancelOpen = false;
    QStringList group1, counts;
    std::function<void(TfrmConvertDB &, int)> onRow;
    ImportEnv()
    {
        runner.onDialog = [this](QDialog &d) {
            if (auto *convert = dynamic_cast<TfrmConvertDB *>(&d)) {
                convert->AfterRow = [this, convert](int position) {
                    group1 << convert->Label1->text();
                    counts << convert->Label5->text();
                    if (onRow)
                        onRow(*convert, position);
                };
                return convert->exec();
            }
            auto &fd = static_cast<QFileDialog &>(d);
            if (fd.acceptMode() == QFileDialog::AcceptOpen) {
                if (cancelOpen)
                    return int(QDialog::Rejected);
                fd.setDirectory(QFileInfo(source).absolutePath());
                fd.selectFile(QFileInfo(source).fileName());
                return int(QDialog::Accepted);
            }
            proposed = QFileInfo(fd.selectedFiles().value(0)).fileName();
            if (!saveAs.isEmpty())
                fd.selectFile(saveAs);
            return int(QDialog::Accepted);
        };
    }
    QStringList Listed(QListWidget *list) const
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? QString() : QStringLiteral("(off)"));
        return t;
    }
};

using testsupport::ReadAll;

} // namespace

// At the window's own size the preview of the chosen sheet takes most of the
// height, and every caption of the page shows whole.
TEST(ImportPage, PreviewTakesTheRoomAndCaptionsShowWhole)
{
    ImportEnv e;
    e.source = WriteWorkbook(e.link.data);
    e.w->show();
    e.w->MenuClick(QStringLiteral("lbmLM1_6"));
    e.w->lstTable1_6->setCurrentRow(1);
    e.w->lstTable1_6Click();
    QApplication::processEvents();
    const QTableView *g = e.w->dgFrom1_6;
    if (qEnvironmentVariableIsSet("PLAKATO_SCREENSHOTS"))
        e.w->grab().save(QStringLiteral("/tmp/ImportPage.png"));
    ASSERT_EQ(g->model()->rowCount(), 12);
    EXPECT_GE(g->viewport()->height() / g->verticalHeader()->defaultSectionSize(), 10);
    EXPECT_GT(g->height(), 2 * e.w->dgMember->height()); // the empty member grid gives way
    EXPECT_TRUE(testsupport::CutCaptions(*e.w->tbData1_6).isEmpty())
        << testsupport::CutCaptions(*e.w->tbData1_6).join(QStringLiteral("; ")).toStdString();
}

TEST(ImportPage, WorkbookSheetsFieldsRenamesAndConversion)
{
    ImportEnv e;
    e.source = WriteWorkbook(e.link.data);
    e.w->MenuClick(QStringLiteral("lbmLM1_6"));
    EXPECT_EQ(e.Page(), QStringLiteral("tbData1_6"));
    EXPECT_EQ(e.Listed(e.w->lstTable1_6), (QStringList{QStringLiteral("Sheet1(off)"), QStringLiteral("주소록(off)")}));
    EXPECT_EQ(e.proposed, QStringLiteral("고객_Sheet1.mdb"));
    EXPECT_EQ(e.w->lblDBSrcPath1_6->text(), QStringLiteral("고객"));
    EXPECT_TRUE(e.w->Import().Ready());

    e.w->lstTable1_6->setCurrentRow(1);
    e.w->lstTable1_6Click();
    const QString target = e.link.data + QStringLiteral("고객_주소록.mdb");
    EXPECT_EQ(e.w->lblDBSavePath1_6->toolTip(), target);
    EXPECT_EQ(e.w->lblDBSavePath1_6->text(), QStringLiteral("고객_주소록"));
    EXPECT_EQ(e.Listed(e.w->lstFieldList1_6),
              (QStringList{QStringLiteral("선택_(off)"), QStringLiteral("이름"), QStringLiteral("주소"), QStringLiteral("나이")}));
    EXPECT_EQ(e.w->dgFrom1_6->model()->rowCount(), 12);
    EXPECT_TRUE(e.w->dgFrom1_6->isColumnHidden(0));

    // Renames: to a listed name and to a reserved name refused, keeping the name.
    e.runner.messages.clear();
    e.w->lstFieldList1_6->setCurrentRow(1);
    for (const QString &name : {QStringLiteral("주소"), QStringLiteral("구성원일련번호")}) {
        e.w->txtFieldName1_6->setText(name);
        e.w->btnApply1_6Click();
        EXPECT_EQ(e.w->lstFieldList1_6->item(1)->text(), QStringLiteral("이름"));
        EXPECT_EQ(e.w->txtFieldName1_6->text(), QStringLiteral("이름"));
        EXPECT_FALSE(e.w->btnApply1_6->isEnabled());
    }
    EXPECT_EQ(e.Texts(), (QStringList{QStringLiteral("같은 이름의 필드가 존재합니다. 다른 이름으로 변경하세요"),
                                      QStringLiteral("시스템에 예약되어 있는 필드명입니다. 다른 이름으로 변경하세요.")}));
    // An accepted rename reaches the list, the grid's title and the choice.
    e.w->lstFieldList1_6->setCurrentRow(3);
    e.w->txtFieldName1_6->setText(QStringLiteral(" 연령 "));
    e.w->btnApply1_6Click();
    EXPECT_EQ(e.w->lstFieldList1_6->item(3)->text(), QStringLiteral("연령"));
    EXPECT_EQ(e.w->dgFrom1_6->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("연령"));
    EXPECT_EQ(e.w->Import().Fields().Infos(3)->DisplayName, QStringLiteral("연령"));
    // The reserved column is converted once checked.
    e.w->lstFieldList1_6->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(e.w->Import().Fields().Infos(0)->Visible);
    EXPECT_FALSE(e.w->dgFrom1_6->isColumnHidden(0));

    // Pictures to look at: the page with the workbook and the dialog mid-run.
    if (qEnvironmentVariableIsSet("PLAKATO_SHOTS")) {
        e.w->resize(1280, 800);
        e.w->show();
        e.w->grab().save(QStringLiteral("/tmp/import_page.png"));
        e.onRow = [](TfrmConvertDB &d, int position) {
            if (position == 6)
                d.grab().save(QStringLiteral("/tmp/convert_dialog.png"));
        };
    }
    e.runner.messages.clear();
    e.w->btnFileConvert1_6Click();
    e.onRow = nullptr;
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("자료변환작업이 성공적으로 완료되었습니다.")});
    EXPECT_EQ(e.group1.value(0), QStringLiteral("그룹[주소록]"));
    EXPECT_EQ(e.counts.value(0), QStringLiteral("1/12"));
    EXPECT_EQ(e.counts.last(), QStringLiteral("12/12"));
    EXPECT_TRUE(e.w->mbOpenedDB());
    EXPECT_EQ(e.dm->CurrentMDBFile(), target);
    EXPECT_EQ(e.Page(), QStringLiteral("tbData2_2"));
    testsupport::Peek peek(target);
    EXPECT_EQ(peek.Rows(QStringLiteral("SELECT 그룹이름 FROM 그룹")), QStringLiteral("주소록"));
    EXPECT_EQ(peek.Rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT 이름), MIN(선택_), MAX(연령) FROM 구성원")),
              QStringLiteral("12|12|N|32"));
    // The empty cell of the number column stays empty.
    EXPECT_EQ(peek.Rows(QStringLiteral("SELECT typeof(연령), length(연령) FROM 구성원 WHERE 이름 = '사람6'")),
              QStringLiteral("text|0"));
}

TEST(ImportPage, AnotherSheetOverAnExistingTargetAsksFirst)
{
    ImportEnv e;
    e.source = WriteWorkbook(e.link.data);
    const QString existing = e.link.data + QStringLiteral("고객_주소록.mdb");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    e.w->MenuClick(QStringLiteral("lbmLM1_6"));
    e.runner.messages.clear();
    e.runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::YesNo ? int(mrNo) : int(mrOk); };
    e.w->lstTable1_6->setCurrentRow(1);
    e.w->lstTable1_6Click();
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("이미 '고객_주소록.mdb' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?")});
    EXPECT_EQ(e.w->lstTable1_6->currentRow(), 0);
    EXPECT_EQ(e.w->lblDBSavePath1_6->toolTip(), e.link.data + QStringLiteral("고객_Sheet1.mdb"));
    EXPECT_EQ(e.w->Import().Table(), QStringLiteral("Sheet1$"));
    EXPECT_EQ(ReadAll(existing), QByteArray("keep me"));
}

// The menu opens the page empty: a source loaded on an earlier visit is not
// converted when the open dialog is cancelled this time.
TEST(ImportPage, TheMenuOpensThePageWithoutTheLastSource)
{
    ImportEnv e;
    e.source = WriteWorkbook(e.link.data);
    e.w->MenuClick(QStringLiteral("lbmLM1_6"));
    ASSERT_EQ(e.w->Import().Table(), QStringLiteral("Sheet1$"));
    e.cancelOpen = true;
    e.w->MenuClick(QStringLiteral("lbmLM1_6"));
    EXPECT_EQ(e.w->lstTable1_6->count(), 0);
    EXPECT_EQ(e.w->lstFieldList1_6->count(), 0);
    EXPECT_EQ(e.w->dgFrom1_6->model()->columnCount(), 0);
    EXPECT_TRUE(e.w->lblDBSavePath1_6->toolTip().isEmpty());
    e.runner.messages.clear();
    e.w->btnFileConvert1_6Click();
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("변환할 원본파일이 없습니다.\r'엑셀 등 타 프로그램 자료열기'로 먼저 파일을 열어 주십시요.")});
    EXPECT_FALSE(e.w->mbOpenedDB());
    EXPECT_EQ(QDir(e.link.data).entryList({QStringLiteral("*.mdb")}, QDir::Files), QStringList{});
}

TEST(ConvertDialog, FailureCancelAndRefusedClose)
{
    ImportEnv e;
    const QString src = e.link.data + QStringLiteral("data.csv");
    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\n");
    }
    int failAfter = -1;
    e.dm->ForeignOpener = [&](const QString &, QString *) {
        auto r = std::make_unique<RowsDouble>();
        r->failAfter = failAfter;
        return std::unique_ptr<TForeignReader>(std::move(r));
    };
    const QString target = e.link.data + QStringLiteral("data.mdb");
    const auto convert = [&] {
        e.runner.messages.clear();
        e.counts.clear();
        return e.w->ConvertAddressDB(e.dm->connData1, e.dm->connData2, src, target, 3);
    };

    // A close request while the rows are copied is refused; the run goes on.
    bool stillShown = false;
    e.onRow = [&](TfrmConvertDB &d, int position) {
        if (position == 3) {
            d.close();
            d.reject();
            stillShown = d.isVisible() && d.Running();
        }
    };
    EXPECT_TRUE(convert());
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(e.counts.last(), QStringLiteral("12/12"));
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("자료변환작업이 성공적으로 완료되었습니다.")});
    e.dm->connData2.Close();
    const QByteArray good = ReadAll(target);

    // "취소" after row 5: no message, the existing target byte-identical.
    e.onRow = [](TfrmConvertDB &d, int position) {
        if (position == 5)
            d.btnCancel->click();
    };
    EXPECT_FALSE(convert());
    EXPECT_TRUE(e.Texts().isEmpty());
    EXPECT_EQ(e.counts.last(), QStringLiteral("5/12"));
    EXPECT_EQ(ReadAll(target), good);
    QFile::remove(target);
    EXPECT_FALSE(convert());
    EXPECT_FALSE(QFileInfo::exists(target));

    // A source damaged after four rows: the failure text and no target.
    e.onRow = nullptr;
    failAfter = 4;
    EXPECT_FALSE(convert());
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_EQ(e.Texts().size(), 1);
    EXPECT_TRUE(e.Texts()[0].startsWith(QStringLiteral("알수없는 원인으로 인해서 자료변환작업이 실패하였습니다.\r원인: "))
                || e.Texts()[0] == QStringLiteral("원본파일에 암호가 걸려있거나 변환할 수 없는 형식입니다."))
        << e.Texts()[0].toStdString();
    EXPECT_EQ(QDir(e.link.data).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("data.csv")});
}

// The helper that reads the source stalls midway through its rows: the
// dialog and the window behind it go on living (their timers run) and the
// dialog's "취소" ends the helper; the conversion then ends as any cancelled
// one, with no message and no target, the source as it was.
TEST(ConvertDialog, CancelEndsAStalledHelperAndTheWindowLives)
{
    ImportEnv e;
    const QString src = e.link.data + QStringLiteral("주소록.csv");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLAKATO_FIXTURES_DIR "/foreign/주소록.csv"), src));
    const QByteArray source = ReadAll(src);
    QTemporaryDir scripts;
    ASSERT_TRUE(QDir().mkpath(scripts.filePath("pids")));
    const QByteArray real = QFile::encodeName(UntrustedHelperPath());
    testsupport::HelperStandIn standIn(scripts, "if [ \"$1\" = rows ]; then mkdir \"" + QFile::encodeName(scripts.filePath("pids"))
                                                    + "/$$\"; \"" + real + "\" \"$@\" | head -c 300; exec sleep 10; fi\nexec \""
                                                    + real + "\" \"$@\"\n");
    e.dm->ForeignOpener = [](const QString &path, QString *error) { return OpenForeignFileUntrusted(path, error); };
    const QString target = e.link.data + QStringLiteral("주소록.mdb");
    int ticks = 0;
    bool cancelled = false;
    QString helperPid;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        const QStringList pids = QDir(scripts.filePath("pids")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (cancelled || ticks < 20 || pids.isEmpty())
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *convert = dynamic_cast<TfrmConvertDB *>(w);
            if (convert && convert->isVisible() && convert->Running()) {
                helperPid = pids.first();
                EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(helperPid)));
                cancelled = true;
                convert->btnCancel->click();
            }
        }
    });
    timer.start(20);
    EXPECT_FALSE(e.w->ConvertAddressDB(e.dm->connData1, e.dm->connData2, src, target, 3));
    timer.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_GE(ticks, 20);
    EXPECT_TRUE(e.Texts().isEmpty()) << e.Texts().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(ReadAll(src), source);
    ASSERT_FALSE(helperPid.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(helperPid)));
}

// A workbook whose sheets claim more cells than a file may unfold into is
// refused on the import page with the reason the reader gave, as the helper
// program reads it; a file that cannot be read at all keeps its own words.
// Nothing is shown or listed.
TEST(ImportPage, ARefusedFileIsToldWhyTheReaderRefusedIt)
{
    for (const auto &row : testsupport::RefusedWorkbooks()) {
        SCOPED_TRACE(row.name);
        ImportEnv e;
        e.dm->ForeignOpener = [](const QString &path, QString *error) { return OpenForeignFileUntrusted(path, error); };
        e.source = e.link.data + QString::fromLatin1(row.name);
        ASSERT_TRUE(testsupport::WriteAll(e.source, row.bytes));
        e.w->btnEtcDBOpen1_6Click();
        EXPECT_EQ(e.Texts(), QStringList{row.told});
        EXPECT_FALSE(e.w->mbOpenedDB());
        EXPECT_EQ(e.w->lstTable1_6->count(), 0);
    }
}

// Opening a foreign file on the import page while its helper stalls, in the
// list of its tables or in the rows the page previews: the window's wait
// window comes up, its "취소" ends the helper, and the page says nothing of a
// file that cannot be converted, as the user stopped it.
TEST(ImportPage, StoppingAStalledHelperIsNoFailureToTell)
{
    for (const char *stalled : {"tables", "rows"}) {
        SCOPED_TRACE(stalled);
        ImportEnv e;
        e.source = e.link.data + QStringLiteral("주소록.csv");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PLAKATO_FIXTURES_DIR "/foreign/주소록.csv"), e.source));
        QTemporaryDir scripts;
        ASSERT_TRUE(QDir().mkpath(scripts.filePath("pids")));
        const QByteArray real = QFile::encodeName(UntrustedHelperPath());
        testsupport::HelperStandIn standIn(scripts, QByteArray("if [ \"$1\" = ") + stalled + " ]; then mkdir \""
                                                        + QFile::encodeName(scripts.filePath("pids"))
                                                        + "/$$\"; exec sleep 10; fi\nexec \"" + real + "\" \"$@\"\n");
        SetUntrustedWaiter(MakeWindowUntrustedWaiter());
        int ticks = 0;
        bool cancelled = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            // Cancelled once the stalled helper has begun, however long a
            // loaded machine takes to start it.
            const bool begun =
                !QDir(scripts.filePath("pids")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *cancel = w->findChild<QPushButton *>(QStringLiteral("btnCancel"));
                if (!cancelled && begun && w->objectName() == QLatin1String("frmUntrustedWait") && w->isVisible()
                    && cancel) {
                    cancelled = true;
                    cancel->click();
                }
            }
        });
        timer.start(20);
        e.w->btnEtcDBOpen1_6Click();
        timer.stop();
        SetUntrustedWaiter(nullptr);
        EXPECT_TRUE(cancelled);
        EXPECT_GT(ticks, 0);
        EXPECT_TRUE(e.Texts().isEmpty()) << e.Texts().join('\n').toStdString();
        const QStringList pids = QDir(scripts.filePath("pids")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(pids.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pids.first())));
    }
}

namespace {

// A CSV file (UTF-8) or a workbook with one sheet of the header and rows.
QString WriteTable(const QString &folder, const QString &name, const QStringList &header, const QList<QStringList> &rows)
{
    const QString path = folder + name;
    if (name.endsWith(QStringLiteral(".csv"))) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QStringList lines{header.join(QLatin1Char(','))};
        for (const QStringList &r : rows)
            lines << r.join(QLatin1Char(','));
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    QList<QStringList> all{header};
    all += rows;
    for (int r = 0; r < all.size(); ++r)
        for (int c = 0; c < all[r].size(); ++c)
            worksheet_write_string(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), all[r][c].toUtf8().constData(),
                                   nullptr);
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

} // namespace

// A header that repeats a name (also in another letter case, or with blanks
// around it) lists the later columns under the next free name; a column the
// user renames keeps its own values, read back from the converted file.
TEST(ImportPage, RepeatedHeaderNamesKeepTheirOwnColumns)
{
    struct Case {
        const char *file;
        QStringList header;
        QStringList listed;
        const char *rename; // new name of the third entry, or null
        const char *query;
    };
    const Case cases[] = {
        {"반복.csv", {"이름", "전화", "이름"}, {"이름", "전화", "이름1"}, "받는이름", "SELECT 이름, 전화, 받는이름 FROM 구성원"},
        {"반복.xlsx", {"이름", "전화", "이름"}, {"이름", "전화", "이름1"}, "받는이름", "SELECT 이름, 전화, 받는이름 FROM 구성원"},
        {"대소문자.csv", {"Name", "전화", "name"}, {"Name", "전화", "name1"}, nullptr, "SELECT Name, 전화, name1 FROM 구성원"},
        {"공백.xlsx", {"이름 ", "전화", "이름"}, {"이름", "전화", "이름1"}, nullptr, "SELECT 이름, 전화, 이름1 FROM 구성원"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ImportEnv e;
        e.source = WriteTable(e.link.data, QString::fromUtf8(c.file), c.header,
                              {{"김철수", "010-1111-2222", "박영희"}, {"이민수", "010-3333-4444", "최지우"}});
        e.w->MenuClick(QStringLiteral("lbmLM1_6"));
        ASSERT_EQ(e.Listed(e.w->lstFieldList1_6), c.listed);
        if (c.rename) {
            e.w->lstFieldList1_6->setCurrentRow(2);
            e.w->txtFieldName1_6->setText(QString::fromUtf8(c.rename));
            e.w->btnApply1_6Click();
            EXPECT_EQ(e.w->lstFieldList1_6->item(2)->text(), QString::fromUtf8(c.rename));
        }
        const QString target = e.w->lblDBSavePath1_6->toolTip();
        e.runner.messages.clear();
        e.w->btnFileConvert1_6Click();
        EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("자료변환작업이 성공적으로 완료되었습니다.")});
        testsupport::Peek peek(target);
        EXPECT_EQ(peek.Rows(QString::fromUtf8(c.query)),
                  QStringLiteral("김철수|010-1111-2222|박영희\n이민수|010-3333-4444|최지우"));
    }
}

// An Access database of many tables: "자료 열기(mdb)" cannot run its tables
// together and says why; the import page takes the one table chosen and
// binds it, its rows counted by SQL on the converted file.
TEST(ImportPage, AccessDatabaseTakesTheChosenTable)
{
    ImportEnv e;
    e.source = e.link.data + QStringLiteral("nwind.mdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLAKATO_FIXTURES_DIR "/access/nwind.mdb"), e.source));
    const QByteArray original = ReadAll(e.source);

    e.w->MenuClick(QStringLiteral("lbmLM1_4"));
    const QStringList said = e.Texts();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().contains(QStringLiteral("테이블의 구조가 첫 테이블과 다릅니다"))) << said.last().toStdString();
    EXPECT_TRUE(said.last().contains(QStringLiteral("엑셀 등 타 프로그램 자료열기"))) << said.last().toStdString();
    EXPECT_FALSE(e.w->mbOpenedDB());
    EXPECT_EQ(QDir(e.link.data).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("nwind.mdb")});

    // The open dialog offers Access files among the files it shows first.
    QString offered;
    const auto answer = e.runner.onDialog;
    e.runner.onDialog = [&](QDialog &d) {
        if (auto *fd = qobject_cast<QFileDialog *>(&d); fd && fd->acceptMode() == QFileDialog::AcceptOpen)
            offered = fd->nameFilters().value(0);
        return answer(d);
    };
    e.runner.messages.clear();
    e.w->MenuClick(QStringLiteral("lbmLM1_6"));
    EXPECT_TRUE(offered.contains(QStringLiteral("*.mdb")) && offered.contains(QStringLiteral("*.accdb")))
        << offered.toStdString();
    EXPECT_TRUE(e.Texts().isEmpty()) << e.Texts().join('|').toStdString();
    QStringList tables;
    for (int i = 0; i < e.w->lstTable1_6->count(); ++i)
        tables << e.w->lstTable1_6->item(i)->text();
    const int customers = static_cast<int>(tables.indexOf(QStringLiteral("Customers")));
    ASSERT_GE(customers, 0) << tables.join('|').toStdString();
    e.w->lstTable1_6->setCurrentRow(customers);
    e.w->lstTable1_6Click();
    const QString target = e.link.data + QStringLiteral("nwind_Customers.mdb");
    EXPECT_EQ(e.w->lblDBSavePath1_6->toolTip(), target);
    EXPECT_EQ(e.w->dgFrom1_6->model()->rowCount(), 91);
    e.w->btnFileConvert1_6Click();
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("자료변환작업이 성공적으로 완료되었습니다.")});
    EXPECT_TRUE(e.w->mbOpenedDB());
    EXPECT_EQ(e.dm->CurrentMDBFile(), target);
    testsupport::Peek peek(target);
    EXPECT_EQ(peek.Rows(QStringLiteral("SELECT 그룹이름, COUNT(*) FROM 그룹 JOIN 구성원 USING (그룹일련번호)")),
              QStringLiteral("Customers|91"));
    EXPECT_EQ(peek.Rows(QStringLiteral("SELECT CompanyName FROM 구성원 WHERE CustomerID = 'ALFKI'")),
              QStringLiteral("Alfreds Futterkiste"));
    EXPECT_EQ(ReadAll(e.source), original);
}
