// Export of the member grid to CSV and xlsx from the data manager, read back
// byte for byte (CSV) and through the program's own foreign-file readers.
#include "ForeignTables.h"
#include "GridExport.h"
#include "LazyLibrary.h"
#include "MemberModel.h"
#include "datamanager_window.h"
#include "test_support.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTableView>

using namespace dmwin;

namespace {

using testsupport::ReadAll;

struct ExportEnv : Env {
    QString chosen;
    ExportEnv()
    {
        runner.onDialog = [this](QDialog &d) {
            auto &fd = static_cast<QFileDialog &>(d);
            fd.setDirectory(QFileInfo(chosen).absolutePath());
            fd.selectFile(QFileInfo(chosen).fileName());
            return int(QDialog::Accepted);
        };
    }
    // 선택, 이름 (text), 나이 (number), 주소 (text) with three members.
    void MakeMembers()
    {
        w->ShowMenuPage(QStringLiteral("3"));
        for (const auto &[name, type] : {std::pair{QStringLiteral("이름"), 0}, std::pair{QStringLiteral("나이"), 1},
                                         std::pair{QStringLiteral("주소"), 0}}) {
            w->cbFieldType1_3->setCurrentIndex(type);
            w->txtFieldName1_3->setText(name);
            w->btnUserAdd1_3Click();
        }
        w->txtDBFileName1_3->setEnabled(true);
        w->txtDBFileName1_3->setText(QStringLiteral("members"));
        w->btnCreateSimpleDB1_1Click();
        ASSERT_TRUE(w->mbOpenedDB());
        const qlonglong g = w->CurrentGroupId();
        Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 나이, 주소) VALUES (0, ?, '홍길동', 30, '서울/강남구')"), {g});
        Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 나이, 주소) VALUES (1, ?, ?, NULL, '00123')"),
             {g, QStringLiteral("a \"q\", b\r\nline")});
        Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 나이, 주소) VALUES (0, ?, '   ', 7, NULL)"), {g});
        w->MemberModel()->Refresh();
        w->LayoutMemberGrid();
    }
    void Export(const QString &path)
    {
        chosen = path;
        runner.messages.clear();
        w->MenuClick(QStringLiteral("lbmLM1_8"));
    }
};

} // namespace

TEST(GridExport, CsvGoldenBytesQuotesReadBackWholeAndOverwriteQuestion)
{
    ExportEnv e;
    e.MakeMembers();
    const QString path = e.link.data + QStringLiteral("목록.csv");
    e.Export(path);
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("목록파일이 정상적으로 변환 저장되었습니다.")});
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
                                + QStringLiteral("\"선택\",\"이름\",\"나이\",\"주소\"\r\n"
                                                 "False,\"홍길동\",30,\"서울/강남구\"\r\n"
                                                 "True,\"a \"\"q\"\", b\r\nline\",,\"00123\"\r\n"
                                                 "False,\"   \",7,\"\"\r\n")
                                      .toUtf8();
    EXPECT_EQ(ReadAll(path), expected);

    // Our own CSV reader gets every value back whole.
    QString error;
    auto reader = foreign::OpenCsvFile(path, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    const QString table = reader->Tables().value(0);
    std::vector<QVariantList> rows;
    ASSERT_TRUE(reader->ReadRows(table, [&](const QVariantList &r) {
        rows.push_back(r);
        return true;
    }));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].value(1).toString(), QStringLiteral("a \"q\", b\r\nline"));
    EXPECT_EQ(rows[1].value(3).toString(), QStringLiteral("00123"));
    EXPECT_EQ(rows[0].value(3).toString(), QStringLiteral("서울/강남구"));

    // Declining the question leaves the file as it was, and says nothing more.
    e.Exec(QStringLiteral("UPDATE 구성원 SET 이름 = 'changed'"));
    e.w->MemberModel()->Refresh();
    e.runner.onMessage = [](const MessageRequest &m) {
        return m.buttons == TMsgButtons::YesNo ? int(mrNo) : int(mrOk);
    };
    e.Export(path);
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("이미 '목록.csv' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?")});
    EXPECT_EQ(ReadAll(path), expected);
}

TEST(GridExport, XlsxReadsBackInGridOrderWithTextValuesUnchanged)
{
    ExportEnv e;
    e.MakeMembers();
    // The user moved 주소 before 이름 and sorted by 이름.
    QHeaderView *header = e.w->dgMember->horizontalHeader();
    const int addr = e.w->MemberModel()->FieldIndex(QStringLiteral("주소"));
    const int name = e.w->MemberModel()->FieldIndex(QStringLiteral("이름"));
    header->moveSection(header->visualIndex(addr), header->visualIndex(name));
    e.w->MemberModel()->SetSource(e.Db(), e.w->CurrentGroupId(), QStringLiteral("이름"));
    e.w->LayoutMemberGrid();

    const QString path = e.link.data + QStringLiteral("명단.v2.xlsx");
    e.Export(path);
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("명단파일이 정상적으로 변환 저장되었습니다.")});
    QString error;
    auto reader = foreign::OpenXlsxFile(path, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    EXPECT_EQ(reader->Tables(), QStringList{QStringLiteral("명단$")});
    QStringList titles;
    for (const TForeignColumn &c : reader->Columns(QStringLiteral("명단$")))
        titles << c.Name;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("선택"), QStringLiteral("주소"), QStringLiteral("이름"), QStringLiteral("나이")}));
    QStringList lines;
    ASSERT_TRUE(reader->ReadRows(QStringLiteral("명단$"), [&](const QVariantList &r) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        lines << cells.join(QLatin1Char('|'));
        return true;
    }));
    // Sorted by 이름: the blanks, "a ...", 홍길동; blanks leave an empty cell.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("False|<null>|<null>|7"),
                                  QStringLiteral("True|00123|a \"q\", b\r\nline|<null>"),
                                  QStringLiteral("False|서울/강남구|홍길동|30")}));
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(e.link.data).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST(GridExport, RefusalsAndFailuresLeaveNothingBehind)
{
    ExportEnv e;
    // Without an open file the export is refused before any dialog.
    e.Export(e.link.data + QStringLiteral("x.csv"));
    EXPECT_EQ(e.Texts(), QStringList{kNeedFile});
    EXPECT_EQ(e.runner.dialogCount, 0);

    e.MakeMembers();
    // Another extension writes nothing and says nothing.
    e.Export(e.link.data + QStringLiteral("x.xls"));
    EXPECT_TRUE(e.Texts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(e.link.data + QStringLiteral("x.xls")));

    // A target that cannot take the name (a folder there): an error, the
    // folder untouched and no part file left.
    for (const QString &name : {QStringLiteral("busy.csv"), QStringLiteral("busy.xlsx")}) {
        const QString path = e.link.data + name;
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
        e.Export(path);
        ASSERT_EQ(e.Texts().size(), 2) << name.toStdString();
        EXPECT_EQ(e.Texts().last(), QStringLiteral("'") + name + QStringLiteral("' 파일로 저장할 수 없습니다."));
        EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
        EXPECT_EQ(QDir(e.link.data).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// Without libxlsxwriter the workbook export fails as for a target it cannot
// write: the same message, and the file already there keeps its bytes.
TEST(GridExport, WithoutItsLibraryTheWorkbookExportFailsAndWritesNothing)
{
    ExportEnv e;
    e.MakeMembers();
    const QString path = e.link.data + QStringLiteral("명단.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
    }
    const QVector<TExportColumn> columns = GridExportColumns(*e.w->dgMember, *e.w->MemberModel(), e.Db());
    TLazyLibrary missing("libxlsxwriter-not-here.so.4");
    QString error;
    int steps = 0;
    EXPECT_FALSE(WriteGridXlsx(missing, path, QStringLiteral("명단"), *e.w->MemberModel(), columns,
                               [&steps](int, int) { ++steps; }, &error));
    EXPECT_EQ(error, QStringLiteral("'명단.xlsx' 파일로 저장할 수 없습니다."));
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(ReadAll(path), "old bytes");
    EXPECT_EQ(QDir(e.link.data).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden), QStringList());

    // The same call through the program's own library writes the workbook.
    ASSERT_TRUE(WriteGridXlsx(LibXlsxWriter(), path, QStringLiteral("명단"), *e.w->MemberModel(), columns, {}, &error))
        << error.toStdString();
    auto reader = foreign::OpenXlsxFile(path, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    EXPECT_EQ(reader->Tables(), QStringList{QStringLiteral("명단$")});
}

TEST(GridExport, SheetNamesAndColumnWidths)
{
    const struct {
        const char *in, *out;
    } names[] = {{"주소록", "주소록"},
                 {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
                 {"'quoted'", "_quoted_"},
                 {"", "Sheet1"},
                 {"0123456789012345678901234567890123456789", "0123456789012345678901234567890"}};
    for (const auto &n : names)
        EXPECT_EQ(ExcelSheetName(QString::fromUtf8(n.in)), QString::fromUtf8(n.out)) << n.in;
    // 32 Hangul syllables: cut to 31 characters, not bytes.
    EXPECT_EQ(ExcelSheetName(QString(32, QChar(0xAC00))).size(), 31);

    EXPECT_DOUBLE_EQ(ExcelColumnWidth({QStringLiteral("ab")}), 8.43);
    EXPECT_DOUBLE_EQ(ExcelColumnWidth({QStringLiteral("abcdefghij")}), 12.0);
    // Wide characters count double; the widest line of a value counts.
    EXPECT_DOUBLE_EQ(ExcelColumnWidth({QStringLiteral("서울특별시강남구역삼동"), QStringLiteral("abcdefghijk")}), 24.0);
    EXPECT_DOUBLE_EQ(ExcelColumnWidth({QStringLiteral("서울 강남구"), QStringLiteral("x\nabcdefghijklmnopqrst")}), 22.0);
    EXPECT_DOUBLE_EQ(ExcelColumnWidth({QString(400, QLatin1Char('x'))}), 255.0);
}

namespace {

// The cells of a workbook's first sheet or of a CSV file, read by Python's
// zipfile, XML and csv modules: one list of texts per row.
QList<QStringList> ReadWithPython(const QString &path)
{
    static const char *script = R"py(
import csv, json, re, sys, zipfile
import xml.etree.ElementTree as ET
path = sys.argv[1]
rows = []
if path.endswith('.csv'):
    with open(path, newline='', encoding='utf-8-sig') as f:
        rows = [r for r in csv.reader(f)]
else:
    ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
    z = zipfile.ZipFile(path)
    shared = []
    if 'xl/sharedStrings.xml' in z.namelist():
        for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
            shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
    sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
    for row in sheet.find('m:sheetData', ns).findall('m:row', ns):
        cells = {}
        for c in row.findall('m:c', ns):
            col = re.match('[A-Z]+', c.get('r')).group(0)
            index = 0
            for ch in col:
                index = index * 26 + ord(ch) - 64
            v = c.find('m:v', ns)
            text = '' if v is None else v.text
            if c.get('t') == 's':
                text = shared[int(text)]
            cells[index - 1] = text
        rows.append([cells.get(i, '') for i in range(max(cells) + 1 if cells else 0)])
print(json.dumps(rows))
)py";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

} // namespace

// A memo longer than a workbook cell holds and a word typed into a number
// column: the CSV file keeps both whole, the workbook the word and the first
// 32,767 characters of the memo, said once; read back by another program.
TEST(GridExport, LongMemoAndTextInANumberColumn)
{
    ExportEnv e;
    e.w->ShowMenuPage(QStringLiteral("3"));
    for (const auto &[name, type] : {std::pair{QStringLiteral("이름"), 0}, std::pair{QStringLiteral("나이"), 1},
                                     std::pair{QStringLiteral("메모"), 5}}) {
        e.w->cbFieldType1_3->setCurrentIndex(type);
        e.w->txtFieldName1_3->setText(name);
        e.w->btnUserAdd1_3Click();
    }
    e.w->txtDBFileName1_3->setEnabled(true);
    e.w->txtDBFileName1_3->setText(QStringLiteral("memo"));
    e.w->btnCreateSimpleDB1_1Click();
    ASSERT_TRUE(e.w->mbOpenedDB());
    QString memo;
    for (int i = 0; memo.size() < 40000; ++i)
        memo += QStringLiteral("가나다라마바사아자차카타파하%1.").arg(i);
    memo.truncate(40000);
    const qlonglong g = e.w->CurrentGroupId();
    e.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 나이, 메모) VALUES (0, ?, '홍길동', '스물', ?)"), {g, memo});
    e.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 나이, 메모) VALUES (0, ?, '김철수', 30, ?)"),
           {g, memo + memo});
    e.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 나이, 메모) VALUES (0, ?, '이영희', 41, '짧음')"), {g});
    ASSERT_EQ(e.Rows(QStringLiteral("SELECT typeof(나이) FROM 구성원 WHERE 이름 = '홍길동'")), QStringLiteral("text"));
    e.w->MemberModel()->Refresh();
    e.w->LayoutMemberGrid();

    const QString csv = e.link.data + QStringLiteral("memo.csv");
    e.Export(csv);
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("memo파일이 정상적으로 변환 저장되었습니다.")});
    const QList<QStringList> csvRows = ReadWithPython(csv);
    ASSERT_EQ(csvRows.size(), 4);
    EXPECT_EQ(csvRows[0], (QStringList{QStringLiteral("선택"), QStringLiteral("이름"), QStringLiteral("나이"), QStringLiteral("메모")}));
    EXPECT_EQ(csvRows[1].mid(0, 3), (QStringList{QStringLiteral("False"), QStringLiteral("홍길동"), QStringLiteral("스물")}));
    EXPECT_EQ(csvRows[1].value(3), memo);
    EXPECT_EQ(csvRows[2].value(3), memo + memo);
    EXPECT_EQ(csvRows[2].value(2), QStringLiteral("30"));

    const QString xlsx = e.link.data + QStringLiteral("memo.xlsx");
    e.Export(xlsx);
    EXPECT_EQ(e.Texts(), (QStringList{QStringLiteral("엑셀 셀 하나에는 32,767자까지만 들어가므로 1번째 구성원의 '메모' 필드 등 "
                                                     "2개의 값은 앞의 32,767자만 저장했습니다."),
                                      QStringLiteral("memo파일이 정상적으로 변환 저장되었습니다.")}));
    const QList<QStringList> cells = ReadWithPython(xlsx);
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[1].mid(0, 3), (QStringList{QStringLiteral("False"), QStringLiteral("홍길동"), QStringLiteral("스물")}));
    EXPECT_EQ(cells[1].value(3), memo.left(32767));
    EXPECT_EQ(cells[2].value(3), memo.left(32767));
    EXPECT_EQ(cells[2].value(2), QStringLiteral("30"));
    EXPECT_EQ(cells[3], (QStringList{QStringLiteral("False"), QStringLiteral("이영희"), QStringLiteral("41"), QStringLiteral("짧음")}));
}

// A typed "_x0041_" is text, not an escaped character: the workbook holds its
// underscore escaped ("_x005F_"), so both another program's reader and the
// program's own import give the value back as typed.
TEST(GridExport, XlsxKeepsTypedCharacterEscapesAsTyped)
{
    ExportEnv e;
    e.MakeMembers();
    const QString typed = QStringLiteral("_x0041_ 와 _x0041_x0042_, _x00_, _x005F_ 끝_x0043_");
    e.Exec(QStringLiteral("UPDATE 구성원 SET 주소 = ? WHERE 이름 = '홍길동'"), {typed});
    e.w->MemberModel()->Refresh();
    e.w->LayoutMemberGrid();

    const QString path = e.link.data + QStringLiteral("escape.xlsx");
    e.Export(path);
    EXPECT_EQ(e.Texts(), QStringList{QStringLiteral("escape파일이 정상적으로 변환 저장되었습니다.")});
    const QList<QStringList> raw = ReadWithPython(path);
    ASSERT_EQ(raw.size(), 4);
    EXPECT_EQ(raw[1].value(3),
              QStringLiteral("_x005F_x0041_ 와 _x005F_x0041_x005F_x0042_, _x00_, _x005F_x005F_ 끝_x005F_x0043_"));

    QString error;
    auto reader = foreign::OpenXlsxFile(path, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    QStringList addresses;
    ASSERT_TRUE(reader->ReadRows(reader->Tables().value(0), [&](const QVariantList &r) {
        addresses << r.value(3).toString();
        return true;
    }));
    ASSERT_EQ(addresses.size(), 3);
    EXPECT_EQ(addresses[0], typed);
}
