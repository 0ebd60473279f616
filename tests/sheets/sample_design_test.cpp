// The sample-design window against a small download host on 127.0.0.1: the
// category tree and page ids, the sample list, checked downloads into the
// product's template folder, answers that must write nothing, and applying a
// sample to the main window through its double.
#include "DownloadStatus.h"
#include "ModalRunner.h"
#include "Registry.h"
#include "SampleDesign.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "frm_SampleDesign.h"
#include "frm_SelectSheet.h"
#include "local_http_server.h"
#include "sheets_test_helpers.h"
#include "test_support.h"
#include "Zip.h"
#include "zip_builder.h"
#include "uCommon.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <random>

using testsupport::LocalHttpServer;
using testsupport::MakeZip;

namespace {

QByteArray Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Every file below a folder, relative to it.
QStringList FilesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

class SampleDesign : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(docs.isValid());
        ASSERT_TRUE(server.IsListening());
        TRegistry reg;
        reg.OpenKey(ProgramRegKey, true);
        reg.WriteString("DownloadHost", "127.0.0.1");
        reg.WriteInteger("DownloadHostPort", server.Port());
        reg.WriteString("SampleDefaultCode", "LT2016");
        reg.CloseKey();
        reg.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true);
        reg.WriteString("Personal", docs.path());
        base = docs.path() + "/Lumitra/Plakato8/";
        design = "DGF sample design bytes";
        archive = MakeZip({{"ab12.dgf", design}, {"readme.txt", "x"}});
        server.Serve("/p8/indexs.php?id=addr_AB12",
                     "ab12.zip|주소 샘플|" + Hex(archive) + "\nbad line\n../up.zip|위로|" + Hex(archive) + "\n", 200,
                     "text/plain; charset=utf-8");
        server.Serve("/update/Plakato8/SDesign/ab12.zip", archive, 200, "application/zip");
        runner.onMessage = [this](const MessageRequest &m) {
            messages << m.text;
            return m.buttons == TMsgButtons::YesNo ? answer : int(mrOk);
        };
        cat = TTestCatalogue::Shipped();
        link.AddPage();
        sel = std::make_unique<Tfrm_SelectSheet>(cat->Db(), &link);
        sel->InternetAvailable = [] { return true; };
        ASSERT_TRUE(sel->LocateSheet("Lumitra", "주소용라벨", "LT2016"));
    }
    void TearDown() override
    {
        TRegistry reg;
        reg.OpenKey(ProgramRegKey, true);
        reg.DeleteValue("DownloadHost");
        reg.DeleteValue("DownloadHostPort");
    }
    std::unique_ptr<TfrmSampleDesign> Window(const QString &prefix = "addr_", const QString &code = "AB-12")
    {
        auto w = std::make_unique<TfrmSampleDesign>(cat->Db(), &link, sel.get());
        w->GetCode_1 = prefix;
        w->GetCode_3 = code;
        w->Start();
        return w;
    }
    QString Temp() const { return base + "Temp/"; }

    QTemporaryDir docs;
    LocalHttpServer server;
    QString base;
    QByteArray design, archive;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QStringList messages;
    int answer = mrYes;
    std::unique_ptr<TTestCatalogue> cat;
    TSheetLinkDouble link;
    std::unique_ptr<Tfrm_SelectSheet> sel;
};

} // namespace

TEST_F(SampleDesign, TreeHoldsTheCategoriesWithTheCatalogueProducts)
{
    const std::vector<TSampleCategory> tree = SampleCategoryTree(cat->Db());
    ASSERT_EQ(tree.size(), 21u);
    EXPECT_EQ(tree.front().caption, "주소표기용라벨");
    EXPECT_EQ(tree.back().caption, "인덱스라벨");
    for (const TSampleCategory &c : tree) {
        SCOPED_TRACE(c.caption.toStdString());
        if (c.caption == "주소표기용라벨") {
            // Both makers' address types, by their type name.
            EXPECT_EQ(c.prefix, "addr_");
            EXPECT_EQ(c.codes.size(), 7);
            EXPECT_TRUE(c.codes.contains("LT2016"));
        } else if (c.caption == "바인더라벨" || c.caption == "엽서용지") {
            EXPECT_TRUE(c.prefix.isEmpty());
            EXPECT_TRUE(c.codes.isEmpty());
        } else if (c.caption == "스페셜라벨") {
            EXPECT_TRUE(c.codes.contains("LM1005"));
        }
    }
    auto w = Window();
    EXPECT_EQ(w->windowTitle(), "샘플디자인");
    EXPECT_EQ(w->size(), QSize(1000, 641));
    EXPECT_EQ(w->tv1->topLevelItemCount(), 21);
}

TEST_F(SampleDesign, PageIdsAndRequests)
{
    // A hyphen leaves the code; the node of the code is selected.
    auto w = Window("addr_", "AB-12");
    EXPECT_EQ(server.Requests(), QStringList{"/p8/indexs.php?id=addr_AB12"});
    EXPECT_EQ(w->CdirCode, "AB12");
    ASSERT_EQ(w->Samples().size(), 1u);
    EXPECT_EQ(w->Samples()[0].archive, "ab12.zip");
    EXPECT_EQ(w->lstSamples->count(), 1);
    EXPECT_TRUE(QFileInfo(base + "Template").isDir());
    EXPECT_TRUE(QFileInfo(base + "Temp").isDir());

    // No code: the default page, its node selected.
    server.ClearLog();
    auto d = Window("cate_", "");
    EXPECT_EQ(server.Requests(), QStringList{"/p8/indexs.php?id=addr_LT2016"});
    ASSERT_NE(d->tv1->currentItem(), nullptr);
    EXPECT_EQ(d->tv1->currentItem()->text(0), "LT2016");

    // A code node asks for its category's page; a category node asks for nothing.
    server.ClearLog();
    QTreeWidgetItem *special = nullptr;
    for (int i = 0; i < d->tv1->topLevelItemCount(); ++i)
        if (d->tv1->topLevelItem(i)->text(0) == "스페셜라벨")
            special = d->tv1->topLevelItem(i);
    ASSERT_NE(special, nullptr);
    d->tv1Click(special);
    EXPECT_TRUE(server.Requests().isEmpty());
    for (int i = 0; i < special->childCount(); ++i)
        if (special->child(i)->text(0) == "LM1005")
            d->tv1Click(special->child(i));
    EXPECT_EQ(server.Requests(), QStringList{"/p8/indexs.php?id=sp_LM1005"});
    EXPECT_EQ(d->GetCode_1, "sp_");

    // A type with no category prefix asks for nothing.
    EXPECT_TRUE(SamplePageUrl("127.0.0.1", 80, SampleCategoryPrefix("바인더라벨"), "X1").isEmpty());
    EXPECT_EQ(SampleCategoryPrefix("주소용라벨"), "addr_");
}

TEST_F(SampleDesign, EmptyHostRequestsNothing)
{
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    reg.WriteString("DownloadHost", "");
    auto w = Window();
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(w->lblPage->text(), kNoSampleServer);
    EXPECT_FALSE(w->DownloadSelected());
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST(SampleList, OnlyWellFormedLinesAreKept)
{
    const QByteArray h(64, 'a');
    const struct {
        QByteArray line;
        bool kept;
    } cases[] = {
        {"a.zip|제목|" + h, true},
        {"  B-1.ZIP | 제목 | " + h.toUpper() + "\r", true},
        {"../a.zip|t|" + h, false},
        {"dir/a.zip|t|" + h, false},
        {"a\\b.zip|t|" + h, false},
        {"a.exe|t|" + h, false},
        {"a.zip||" + h, false},
        {"a.zip|t|" + h.left(63), false},
        {"a.zip|t|" + h.left(63) + "g", false},
        {"a.zip|t|" + h + "|x", false},
        {"a.zip", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(ParseSampleList(c.line).size(), c.kept ? 1u : 0u);
    }
    // A page over the cap is not read at all.
    QByteArray big;
    while (big.size() <= kMaxSampleListBytes)
        big += "a.zip|t|" + h + "\n";
    EXPECT_TRUE(ParseSampleList(big).empty());
}

TEST_F(SampleDesign, DownloadLandsInTheTemplateFolderAndEmptiesTemp)
{
    auto w = Window();
    ASSERT_TRUE(w->DownloadSelected());
    const QString target = base + "Template/AB12/ab12.dgf";
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), design);
    EXPECT_EQ(w->edt3->text(), target);
    EXPECT_TRUE(FilesBelow(Temp()).isEmpty());
    EXPECT_EQ(FilesBelow(base + "Template"), QStringList{"AB12/ab12.dgf"});
    EXPECT_EQ(w->lbl2->text(), "파일 내려받기가 완료되었습니다. 하단 적용 버튼을 선택 해 주세요.");
    const QStringList log = w->mmo3->toPlainText().split('\n');
    ASSERT_FALSE(log.isEmpty());
    const QRegularExpression line(R"(^\[ 5\]: /update/Plakato8/SDesign/ab12\.zip - \d+/\d+$)");
    for (const QString &l : log)
        EXPECT_TRUE(line.match(l).hasMatch()) << l.toStdString();
    EXPECT_EQ(log.last(), QString("[ 5]: /update/Plakato8/SDesign/ab12.zip - %1/%1").arg(archive.size()));
    EXPECT_EQ(w->Gauge1->value(), w->Gauge1->maximum());
    EXPECT_TRUE(messages.isEmpty());

    // Once there, the question comes first; No uses the file without a request.
    server.ClearLog();
    answer = mrNo;
    w->edt3->clear();
    ASSERT_TRUE(w->DownloadSelected());
    EXPECT_EQ(messages, QStringList{"이미 다운받은 파일이 있습니다. 다시 받으시겠습니까?"});
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(w->edt3->text(), target);
    // ... and "적용" opens that file, still without a request.
    w->btn3Click();
    EXPECT_EQ(w->mnBNack, 1);
    EXPECT_TRUE(link.log.contains("load " + target)) << link.log.join('|').toStdString();
    EXPECT_TRUE(server.Requests().isEmpty());
}

// A file already in the product's template folder under the name of an
// archive's design is the user's: never replaced without the question, and
// No keeps it and takes nothing. The file the user agreed to fetch again
// is not asked about a second time.
TEST_F(SampleDesign, ExistingFilesAreReplacedOnlyWhenTheUserSaysSo)
{
    const QByteArray mine = MakeZip({{"ab12-mine.dgf", design}});
    server.Serve("/p8/indexs.php?id=addr_AB12", "ab12.zip|s|" + Hex(mine));
    server.Serve("/update/Plakato8/SDesign/ab12.zip", mine);
    const QString target = base + "Template/AB12/ab12-mine.dgf";
    QDir().mkpath(base + "Template/AB12");
    auto own = [&] {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("the user's own design");
    };
    auto content = [&] { return testsupport::ReadAll(target); };
    const QString question = "이미 'ab12-mine.dgf' 파일이 있습니다.  기존 파일을 이 파일로 바꾸시겠습니까?";
    for (const int said : {int(mrNo), int(mrYes)}) {
        SCOPED_TRACE(said == mrYes ? "yes" : "no");
        own();
        messages.clear();
        answer = said;
        auto w = Window();
        EXPECT_EQ(w->DownloadSelected(), said == mrYes);
        EXPECT_EQ(messages, QStringList{question});
        EXPECT_EQ(content(), said == mrYes ? design : QByteArray("the user's own design"));
        EXPECT_EQ(w->edt3->text(), said == mrYes ? target : QString());
        EXPECT_TRUE(FilesBelow(Temp()).isEmpty());
        EXPECT_EQ(FilesBelow(base + "Template"), QStringList{"AB12/ab12-mine.dgf"});
    }

    // The archive's own name: asked once, before the download.
    server.Serve("/p8/indexs.php?id=addr_AB12", "ab12.zip|s|" + Hex(archive));
    server.Serve("/update/Plakato8/SDesign/ab12.zip", archive);
    QFile::remove(target);
    {
        QFile f(base + "Template/AB12/ab12.dgf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an older sample");
    }
    messages.clear();
    answer = mrYes;
    auto w = Window();
    ASSERT_TRUE(w->DownloadSelected());
    EXPECT_EQ(messages, QStringList{"이미 다운받은 파일이 있습니다. 다시 받으시겠습니까?"});
    QFile f(base + "Template/AB12/ab12.dgf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), design);
}

TEST_F(SampleDesign, BadAnswersGiveOneMessageAndWriteNothing)
{
    const QByteArray escaping = MakeZip({{"../x.dgf", "DGF evil"}, {"ab12.dgf", design}});
    const QByteArray noDesign = MakeZip({{"other.txt", "x"}});
    const QByteArray bomb = testsupport::ZipOfZeros({{"ab12.dgf", 1024}}); // 1 MiB to 1 GiB
    struct Case {
        const char *name;
        std::function<void()> serve;
        QString message;
    } cases[] = {
        {"404", [&] { server.Remove("/update/Plakato8/SDesign/ab12.zip"); }, kTransferError},
        {"cut", [&] { server.Cut("/update/Plakato8/SDesign/ab12.zip", archive, archive.size() / 2); },
         kTransferError},
        {"digest", [&] { server.Serve("/update/Plakato8/SDesign/ab12.zip", archive + "x"); }, kTransferError},
        {"escape",
         [&] {
             server.Serve("/p8/indexs.php?id=addr_AB12", "ab12.zip|s|" + Hex(escaping));
             server.Serve("/update/Plakato8/SDesign/ab12.zip", escaping);
         },
         "파일이 손상되었습니다."},
        {"no design",
         [&] {
             server.Serve("/p8/indexs.php?id=addr_AB12", "ab12.zip|s|" + Hex(noDesign));
             server.Serve("/update/Plakato8/SDesign/ab12.zip", noDesign);
         },
         "파일이 손상되었습니다."},
        {"zip bomb",
         [&] {
             server.Serve("/p8/indexs.php?id=addr_AB12", "ab12.zip|s|" + Hex(bomb));
             server.Serve("/update/Plakato8/SDesign/ab12.zip", bomb);
         },
         ZipTooLargeText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.serve();
        messages.clear();
        auto w = Window();
        EXPECT_FALSE(w->DownloadSelected());
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_TRUE(w->edt3->text().isEmpty());
        EXPECT_TRUE(FilesBelow(Temp()).isEmpty()) << FilesBelow(Temp()).join(',').toStdString();
        EXPECT_TRUE(FilesBelow(base + "Template").isEmpty());
        EXPECT_FALSE(QFile::exists(base + "x.dgf"));
        EXPECT_FALSE(QFile::exists(base + "Template/x.dgf"));
        EXPECT_FALSE(QFile::exists(base + "Template/AB12/x.dgf"));
    }
}

TEST_F(SampleDesign, ApplyOpensTheSampleAsANewDocument)
{
    auto w = Window();
    ASSERT_TRUE(w->DownloadSelected());
    const QString file = w->edt3->text();
    link.documentName = "/docs/old.dgf";
    // Cancelled close: nothing is opened and the window stays.
    link.closeAnswer = false;
    w->btn3Click();
    EXPECT_EQ(w->mnBNack, 0);
    EXPECT_EQ(link.documentName, "/docs/old.dgf");
    EXPECT_FALSE(link.log.join('|').contains("load"));

    link.closeAnswer = true;
    link.log.clear();
    w->btn3Click();
    EXPECT_EQ(w->mnBNack, 1);
    EXPECT_EQ(w->result(), int(mrOk));
    EXPECT_TRUE(link.log.contains("load " + file)) << link.log.join('|').toStdString();
    EXPECT_EQ(link.documentName, link.designDir + "새 디자인.dgf");
    EXPECT_TRUE(link.Flag_Sample);
    EXPECT_TRUE(link.log.contains("tools"));
}

TEST_F(SampleDesign, MixedProductOnlyTakesTheCurrentForm)
{
    ASSERT_TRUE(sel->LocateSheet("Lumitra", "스페셜라벨", "LM1005"));
    ASSERT_GE(sel->SheetPreview->SheetInfo().MixLBLCnt, 1);
    QTemporaryDir dir;
    const QString dgt = dir.filePath("m.dgt"), dgf = dir.filePath("m.dgf"), bad = dir.filePath("m.txt");
    for (const QString &f : {dgt, dgf, bad}) {
        QFile out(f);
        out.open(QIODevice::WriteOnly);
        out.write("DGF");
    }
    TfrmSampleDesign w(cat->Db(), &link, sel.get());
    for (const QString &f : {dgt, bad}) {
        w.edt3->setText(f);
        w.btn3Click();
        EXPECT_EQ(w.mnBNack, 0) << f.toStdString();
        EXPECT_FALSE(link.log.join('|').contains("load")) << f.toStdString();
    }
    // The page the sample opens on had a history: the mixed sample clears it.
    TXQDesigner *page = link.Page(link.CurrentPage());
    ASSERT_NE(page, nullptr);
    page->Edits().SetMaxUndoLevel(10);
    page->CreateToDesigner = true;
    TXQGraphic *o = page->CreateObject(otRect);
    ASSERT_NE(o, nullptr);
    page->Edits().AddUndoCreate(page->Content().KeyOf(o));
    ASSERT_FALSE(page->Edits().UndoList().empty());
    w.edt3->setText(dgf);
    w.btn3Click();
    EXPECT_EQ(w.mnBNack, 1);
    EXPECT_TRUE(link.log.contains("convert DGF " + dgf));
    EXPECT_TRUE(page->Edits().UndoList().empty());
    EXPECT_TRUE(link.Flag_Sample);
}

TEST_F(SampleDesign, UnreadableSampleClosesAndStays)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("u.dgf");
    QFile out(f);
    out.open(QIODevice::WriteOnly);
    out.write("not a design");
    out.close();
    TfrmSampleDesign w(cat->Db(), &link, sel.get());
    w.edt3->setText(f);
    w.btn3Click();
    EXPECT_EQ(w.mnBNack, 0);
    EXPECT_EQ(link.log.count("close command"), 2);
    EXPECT_FALSE(link.Flag_Sample);
    // Closing without applying answers 2; the downloaded file stays.
    w.done(mrCancel);
    EXPECT_EQ(w.mnBNack, 2);
    EXPECT_TRUE(QFile::exists(f));
}

TEST_F(SampleDesign, SelectionButtonOpensTheWindowAndClosesByItsAnswer)
{
    for (int nack : {1, 2}) {
        int shown = 0;
        runner.onDialog = [&](QDialog &d) {
            auto *w = qobject_cast<TfrmSampleDesign *>(&d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return int(QDialog::Rejected);
            ++shown;
            EXPECT_EQ(w->GetCode_1, "addr_");
            EXPECT_EQ(w->GetCode_3, "LT2016");
            w->mnBNack = nack == 1 ? 1 : 0;
            w->done(nack == 1 ? mrOk : mrCancel);
            return w->result();
        };
        sel->setResult(0);
        sel->btnSimpleDesignClick();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(sel->result(), nack == 1 ? int(mrNo) : int(mrCancel));
    }
}

TEST_F(SampleDesign, WindowScreenshot)
{
    auto w = Window();
    w->show();
    w->pnl7->show();
    w->mmo3->appendPlainText(TMyStatus::FormatLine(5, "/update/Plakato8/SDesign/ab12.zip", 512, 1024));
    w->Gauge1->setMaximum(1024);
    w->Gauge1->setValue(512);
    const QImage shot = w->grab().toImage();
    shot.save("/tmp/sample_design.png");
    EXPECT_EQ(shot.size(), QSize(1000, 641));
}

// Damaged sample lists and archives: reading never crashes, and an archive
// that does not hold a sound design writes nothing outside Temp.
TEST_F(SampleDesign, CorruptionSweep)
{
    const QByteArray page = "ab12.zip|주소 샘플|" + Hex(archive) + "\n";
    testsupport::FuzzSeed("fuzz_sampledesign", page);
    testsupport::FuzzSeed("fuzz_sampledesign", archive);
    std::mt19937 rng(34);
    for (int i = 0; i < 200; ++i) {
        QByteArray p = page;
        const int at = int(rng() % quint32(p.size()));
        if (i % 2)
            p.truncate(at);
        else
            p[at] = char(rng());
        for (const TSampleEntry &e : ParseSampleList(p)) {
            EXPECT_TRUE(e.archive.endsWith(".zip", Qt::CaseInsensitive));
            EXPECT_FALSE(e.archive.contains('/'));
            EXPECT_EQ(e.sha256.size(), 32);
        }
    }
    const QString temp = Temp(), templ = base + "Template/AB12/";
    QDir().mkpath(temp);
    for (int i = 0; i < 120; ++i) {
        QByteArray z = archive;
        const int at = int(rng() % quint32(z.size()));
        if (i % 3 == 0)
            z.truncate(at);
        else
            z[at] = char(z[at] ^ char(1 + rng() % 255));
        QFile out(temp + "ab12.zip");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(z);
        out.close();
        const QString got = UnpackSampleFile(temp + "ab12.zip", temp, templ).design;
        EXPECT_TRUE(FilesBelow(temp).isEmpty());
        if (!got.isEmpty()) {
            EXPECT_EQ(QFileInfo(got).absolutePath() + '/', templ);
            QFile::remove(got);
        }
        EXPECT_TRUE(FilesBelow(templ).isEmpty());
    }
}
