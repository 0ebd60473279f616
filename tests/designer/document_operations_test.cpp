// The document's operations, step after step, over designs with and without
// label layers, bound and unbound to merge data: opening a whole design, a
// design dropped on page k of n, an older page read onto a page, New,
// Close, Save, Save As into another folder and Undo. After every step each
// page holds the design it was given, every label layer it shows lies in the
// page's own folder under the document's, no folder is left behind for a
// page that went, and a second document open all along keeps its own layers
// untouched. Every save is read back and saved again to the same bytes, and
// a save with nothing changed since writes the bytes of the one before.
#include "DesignFileHead.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "XQDesignDocument.h"
#include "XQEditService.h"
#include "byte_difference.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"
#include "old_design_fixtures.h"
#include "page_captions.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace {

using testsupport::Captions;
using testsupport::ReadAll;

// What a page of the document holds: the design of one of the files below,
// or nothing on a page of its own.
enum class Design { Blank, Plain, Layered, Bound, Older };

const char *Name(Design d)
{
    switch (d) {
    case Design::Blank: return "blank";
    case Design::Plain: return "plain";
    case Design::Layered: return "layered";
    case Design::Bound: return "bound";
    case Design::Older: return "older";
    }
    return "?";
}

const TXQDataBinding kBinding{QStringLiteral("DM_DATA"), QStringLiteral("/data/회원.mdb"), 1, 3,
                              QStringLiteral("이름")};

QString Clean(const QString &path) { return QDir::cleanPath(path); }

bool Inside(const QString &path, const QString &folder)
{
    return Clean(path).startsWith(Clean(folder) + QLatin1Char('/'));
}

// A page as the user sees it and as its layers hold it: its binding, the
// label shown with what the page holds, and every other label that has a
// design of its own read back from its layer file. A layer file that is
// missing or lies outside the page's folder says so.
QString Fingerprint(TXQDesigner &page)
{
    QStringList parts;
    parts << QStringLiteral("data=%1").arg(page.UsedDB() ? page.Binding().CurrentMDBFile : QString());
    parts << QStringLiteral("label %1: %2").arg(page.CurrentLabel()).arg(Captions(page));
    for (int slot = 1; slot <= TXQDesigner::kMaxLabel; ++slot) {
        if (slot == page.CurrentLabel() || !page.LabelDesigned(slot))
            continue;
        const QString file = page.LayerFileName(slot);
        if (!QFileInfo(file).isFile()) {
            parts << QStringLiteral("label %1 lost (%2)").arg(slot).arg(file);
            continue;
        }
        if (!Inside(file, page.TempDir()))
            parts << QStringLiteral("label %1 outside its page's folder (%2)").arg(slot).arg(file);
        std::vector<std::unique_ptr<TXQGraphic>> objects;
        if (!page.ListFromTempClipFile(objects, slot, false)) {
            parts << QStringLiteral("label %1 unreadable").arg(slot);
            continue;
        }
        QStringList names;
        for (const auto &o : objects)
            names << QStringLiteral("#%1").arg(int(o->ObjectType()));
        parts << QStringLiteral("label %1: %2").arg(slot).arg(names.join(QLatin1Char('|')));
    }
    return parts.join(QStringLiteral("; "));
}

// The folders directly in a folder.
QSet<QString> SubFolders(const QString &folder)
{
    QSet<QString> out;
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        out.insert(Clean(fi.absoluteFilePath()));
    return out;
}

// The design files every row starts from, each written once by a document of
// its own, and the fingerprint of its page as a document reads it.
class Sources {
public:
    QTemporaryDir dir;
    std::map<Design, QString> file;
    std::map<Design, QString> print;
    QString pair; // two layered pages

    Sources()
    {
        {
            TXQDesignDocument d;
            TXQDesigner *p = d.CreateXQDesigner(0, 420);
            p->ApplySheetRecord(labeltest::SheetOf(A4Labels2x5()));
            p->SetCurrentLayer(1);
            AddShape(*p, otEllipse, 2, 2);
            Save(d, Design::Plain, "plain.dgf");
        }
        {
            TXQDesignDocument d;
            Layered(d, 0);
            Save(d, Design::Layered, "layered.dgf");
            Layered(d, 1);
            pair = dir.filePath(QStringLiteral("pair.dgf"));
            EXPECT_TRUE(d.SaveToLumitraFile(pair)) << d.LastError().toStdString();
        }
        {
            // One design for every member, on the label's own layer.
            TXQDesignDocument d;
            TXQDesigner *p = d.CreateXQDesigner(0, 420);
            p->ApplySheetRecord(labeltest::SheetOf(A4Labels2x5()));
            p->SetCurrentLayer(10001);
            AddShape(*p, otRect, 1, 1);
            AddText(*p, QStringLiteral("이름"), 4);
            p->BindData(kBinding);
            Save(d, Design::Bound, "bound.dgt");
        }
        {
            Old6Writer older(222);
            older.FileHead(1);
            older.Sheet(labeltest::SheetOf(A4Labels2x5()));
            older.Word(222);
            older.Tag(otLabel);
            older.LabelRecord(QStringLiteral("이전 것"));
            file[Design::Older] = dir.filePath(QStringLiteral("older.dgn"));
            EXPECT_TRUE(testsupport::WriteAll(file[Design::Older], older.Bytes()));
        }
        for (const Design d : {Design::Plain, Design::Layered, Design::Bound, Design::Older}) {
            TDesignFileCheck check = CheckDesignFile(file[d], nullptr);
            EXPECT_TRUE(check.Ok && check.Read) << Name(d) << " " << check.Error.toStdString();
            if (check.Read)
                print[d] = Fingerprint(*check.Read->Page(0));
        }
        TXQDesignDocument blank;
        print[Design::Blank] = Fingerprint(*NewPage(blank, 0));
    }

    // A page of the sheet alone, as New and 페이지 추가 make it.
    static TXQDesigner *NewPage(TXQDesignDocument &doc, int slot)
    {
        TXQDesigner *p = doc.CreateXQDesigner(slot, 420);
        if (slot == 0)
            p->ApplySheetRecord(labeltest::SheetOf(A4Labels2x5()));
        else
            p->TakeLabelSetUp(*doc.Page(0));
        return p;
    }

private:
    // A logo on the master layer, a text on label 3 copied to label 5: two
    // label layers besides the master.
    static void Layered(TXQDesignDocument &d, int slot)
    {
        TXQDesigner *p = LogoAndTextPage(d, slot);
        EXPECT_TRUE(p->CurrentLabelToTempClipFile()) << p->LastFileError().toStdString();
        EXPECT_TRUE(p->MoveLabel(3, 5, true)) << p->LastFileError().toStdString();
    }
    void Save(TXQDesignDocument &d, Design design, const char *name)
    {
        file[design] = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(d.SaveToLumitraFile(file[design])) << d.LastError().toStdString();
    }
};

Sources &Files()
{
    static Sources sources;
    return sources;
}

enum class Op { OpenWhole, OpenPair, New, AddPage, Drop, Save, SaveAsElsewhere, Undo, Close };

struct Step {
    Op op;
    Design design = Design::Blank; // the file opened or dropped
    int slot = 0;                  // the page a drop lands on
};

struct Case {
    const char *name;
    std::vector<Step> steps;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

const Step kNew{Op::New}, kAdd{Op::AddPage}, kSave{Op::Save}, kSaveAs{Op::SaveAsElsewhere}, kUndo{Op::Undo},
    kClose{Op::Close}, kPair{Op::OpenPair};
Step Open(Design d) { return {Op::OpenWhole, d}; }
Step Drop(Design d, int slot) { return {Op::Drop, d, slot}; }

const Case kCases[] = {
    {"PlainOpenedSavedUndoneSavedAsClosed", {Open(Design::Plain), kSave, kUndo, kSave, kSaveAs, kClose}},
    {"LayeredOpenedSavedUndoneSavedAsClosed", {Open(Design::Layered), kSave, kUndo, kSave, kSaveAs, kClose}},
    {"BoundOpenedUndoneSavedSavedAsClosed", {Open(Design::Bound), kUndo, kSave, kSaveAs, kSave, kClose}},
    {"LayeredDroppedOnPage2Of3", {kNew, kAdd, kAdd, Drop(Design::Layered, 1), kSave, kUndo, kSave, kClose}},
    {"LayeredDroppedOnPage3Then1Of3",
     {kNew, kAdd, kAdd, Drop(Design::Layered, 2), Drop(Design::Layered, 0), kSave, kSaveAs, kClose}},
    {"PlainDroppedOnPage2OfALayeredPair", {kPair, Drop(Design::Plain, 1), kSave, kUndo, kSave, kClose}},
    {"BoundDroppedOnTheOnlyPage", {kNew, Drop(Design::Bound, 0), kSave, kSaveAs, kUndo, kSave, kClose}},
    {"LayeredDroppedTwiceOnTheSamePage", {kNew, Drop(Design::Layered, 0), Drop(Design::Layered, 0), kSave, kClose}},
    {"OlderPageOnANewDesign", {kNew, Drop(Design::Older, 0), kSave, kUndo, kSave, kSaveAs, kClose}},
    {"OlderPageOnPage2OfALayeredPair", {kPair, Drop(Design::Older, 1), kSave, kSaveAs, kClose}},
    {"OpenedOverOpenDocuments",
     {kPair, Open(Design::Bound), kSave, Open(Design::Layered), kSave, Open(Design::Plain), kClose}},
    {"NewOverALayeredPairThenPagesAdded", {kPair, kSave, kNew, kAdd, kSave, kSaveAs, kClose}},
    {"ClosedThenOpenedAgain", {Open(Design::Layered), kClose, Open(Design::Layered), kSave, kClose}},
};

class DocumentOperations : public ::testing::TestWithParam<Case> {
protected:
    // The version question of an older file is not asked; no message is expected.
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir out;
    TXQDesignDocument doc;
    // A second document, open all along on the layered design.
    TXQDesignDocument other;
    // The designs the document's slots hold, by slot; no entry: out of use.
    std::map<int, Design> model;
    // The bytes of the last save and whether anything changed since.
    std::optional<QByteArray> lastSave;
    int saves = 0;

    void SetUp() override
    {
        runner.onMessage = [](const MessageRequest &) { return int(mrYes); };
        ASSERT_TRUE(other.LoadFromLumitraFile(Files().file[Design::Layered])) << other.LastError().toStdString();
    }

    QString SavePath(const QString &folder)
    {
        QDir().mkpath(out.filePath(folder));
        return JoinPath(out.filePath(folder), QStringLiteral("saved%1.dgf").arg(++saves));
    }

    // Saves, reads the file back into a document of its own and saves that:
    // the same bytes, and the same designs on the same pages.
    QByteArray SaveAndReadBack(const QString &path)
    {
        EXPECT_TRUE(doc.SaveToLumitraFile(path)) << doc.LastError().toStdString();
        const QByteArray bytes = ReadAll(path);
        TXQDesignDocument back;
        EXPECT_TRUE(back.LoadFromLumitraFile(path)) << back.LastError().toStdString();
        const QString again = out.filePath(QStringLiteral("again.dgf"));
        EXPECT_TRUE(back.SaveToLumitraFile(again)) << back.LastError().toStdString();
        EXPECT_EQ(Difference(ReadAll(again), bytes).toStdString(), "") << "saved, opened and saved again";
        QFile::remove(again);
        // The pages in use are saved in order, one after another.
        std::vector<Design> expected;
        for (const auto &[slot, design] : model)
            expected.push_back(design);
        // The page count after the header and the program's version text:
        // 1000 stands for one page bound to merge data.
        const int versionText = bytes.size() > 50 ? static_cast<uint8_t>(bytes[50]) : 0;
        const bool oneBound = expected.size() == 1 && expected[0] == Design::Bound;
        EXPECT_EQ(bytes.mid(54 + versionText, 4).toHex().toStdString(),
                  oneBound ? "e8030000" : QByteArray(1, char(expected.size())).toHex().toStdString() + "000000");
        EXPECT_EQ(back.PageCount(), int(expected.size()));
        for (int i = 0; i < back.PageCount() && i < int(expected.size()); ++i)
            EXPECT_EQ(Fingerprint(*back.Page(i)).toStdString(), Files().print[expected[size_t(i)]].toStdString()) << "page " << i + 1 << " read back";
        if (lastSave) {
            EXPECT_EQ(Difference(bytes, *lastSave).toStdString(), "") << "a save with nothing changed since the one before";
        }
        lastSave = bytes;
        return bytes;
    }

    void Apply(const Step &s)
    {
        switch (s.op) {
        case Op::OpenWhole:
        case Op::OpenPair: {
            const QString file = s.op == Op::OpenPair ? Files().pair : Files().file[s.design];
            ASSERT_TRUE(doc.LoadFromLumitraFile(file)) << doc.LastError().toStdString();
            model.clear();
            model[0] = s.op == Op::OpenPair ? Design::Layered : s.design;
            if (s.op == Op::OpenPair)
                model[1] = Design::Layered;
            // Saved with nothing changed, the document writes the bytes it was read from.
            lastSave = ReadAll(file);
            break;
        }
        case Op::New:
            doc.Close();
            Sources::NewPage(doc, 0);
            model = {{0, Design::Blank}};
            lastSave.reset();
            break;
        case Op::AddPage: {
            const int slot = doc.mnDesignerCnt;
            Sources::NewPage(doc, slot);
            model[slot] = Design::Blank;
            lastSave.reset();
            break;
        }
        case Op::Drop: {
            // Read for the page it lands on, into a page the document made
            // for it, and seated there.
            TDesignFileCheck check = CheckDesignFileForPage(Files().file[s.design], nullptr, doc, s.slot);
            ASSERT_TRUE(check.Ok && check.Page) << check.Error.toStdString();
            EXPECT_EQ(check.Read, nullptr);
            std::unique_ptr<TXQDesigner> replaced;
            ASSERT_NE(doc.TakeReadPage(check.Page, s.slot, replaced), nullptr);
            EXPECT_NE(replaced, nullptr) << "the page dropped on goes";
            replaced.reset();
            model[s.slot] = s.design;
            // A design taking the only page is that design's file again;
            // an older page is written anew.
            if (model.size() == 1 && s.design != Design::Older)
                lastSave = ReadAll(Files().file[s.design]);
            else
                lastSave.reset();
            break;
        }
        case Op::Save:
            SaveAndReadBack(SavePath(QStringLiteral("designs")));
            break;
        case Op::SaveAsElsewhere: {
            // Another folder: the file alone goes there, the layers stay the document's.
            const QString folder = QStringLiteral("elsewhere%1").arg(saves);
            const QString path = SavePath(folder);
            SaveAndReadBack(path);
            EXPECT_EQ(QDir(out.filePath(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{QFileInfo(path).fileName()});
            break;
        }
        case Op::Undo: {
            // A move of the page's first object, undone: the page is as it
            // was, down to the bytes a save writes.
            TXQDesigner *page = doc.CurrentPage();
            ASSERT_NE(page, nullptr);
            if (!lastSave)
                SaveAndReadBack(SavePath(QStringLiteral("designs")));
            if (page->ObjectCount() == 0)
                break;
            // The window gives every page its undo depth.
            page->Edits().SetMaxUndoLevel(10);
            TXQGraphic *o = page->Objects().front();
            const size_t steps = page->Edits().UndoList().size();
            page->Edits().AddUndoPosition({page->Content().KeyOf(o)});
            ASSERT_EQ(page->Edits().UndoList().size(), steps + 1);
            o->SetObjectBounds(o->LeftMM() + 3.25L, o->TopMM() + 1.5L, o->WidthMM(), o->HeightMM());
            page->Undo();
            EXPECT_EQ(page->Edits().UndoList().size(), steps);
            break;
        }
        case Op::Close:
            doc.Close();
            model.clear();
            lastSave.reset();
            break;
        }
    }

    // What must hold after every step.
    void Check()
    {
        std::vector<int> inUse;
        for (int i = 0; i < doc.mnDesignerCnt; ++i)
            if (doc.Page(i))
                inUse.push_back(i);
        std::vector<int> modelled;
        for (const auto &[slot, design] : model)
            modelled.push_back(slot);
        ASSERT_EQ(inUse, modelled);
        QSet<QString> folders;
        for (const int slot : inUse) {
            TXQDesigner &page = *doc.Page(slot);
            SCOPED_TRACE(testing::Message() << "slot " << slot);
            // The page works in a folder of its own, in the document's.
            EXPECT_TRUE(Inside(page.TempDir(), doc.XQTempDir())) << page.TempDir().toStdString();
            EXPECT_FALSE(Inside(page.TempDir(), other.XQTempDir()));
            EXPECT_FALSE(folders.contains(Clean(page.TempDir()))) << "two pages share " << page.TempDir().toStdString();
            folders.insert(Clean(page.TempDir()));
            EXPECT_EQ(page.DesignerIDX().toStdString(), PageNumberText(slot).toStdString());
            EXPECT_EQ(Fingerprint(page).toStdString(), Files().print[model[slot]].toStdString());
        }
        // No folder is left of a page that went.
        for (const QString &f : SubFolders(doc.XQTempDir()))
            EXPECT_TRUE(folders.contains(f)) << "left behind: " << f.toStdString();
        if (inUse.empty()) {
            EXPECT_TRUE(QDir(doc.XQTempDir()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                << QDir(doc.XQTempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
        }
        // The other document keeps its own layers, whatever happened here.
        ASSERT_NE(other.Page(0), nullptr);
        EXPECT_NE(Clean(other.XQTempDir()), Clean(doc.XQTempDir()));
        EXPECT_EQ(Fingerprint(*other.Page(0)).toStdString(), Files().print[Design::Layered].toStdString())
            << "the other document";
    }
};

} // namespace

TEST_P(DocumentOperations, EveryPageKeepsItsDesignAndItsOwnLayers)
{
    ASSERT_FALSE(Files().print[Design::Layered].isEmpty());
    // The designs differ from one another, so a page holding the wrong one shows.
    QSet<QString> prints;
    for (const auto &[design, print] : Files().print)
        prints.insert(print);
    ASSERT_EQ(prints.size(), int(Files().print.size()));
    int n = 0;
    for (const Step &s : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++n);
        Apply(s);
        if (HasFatalFailure())
            return;
        Check();
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(runner.messages.isEmpty()) << runner.messages.front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, DocumentOperations, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &p) { return std::string(p.param.name); });

// ---- one page taken into a slot: read where it stays, nothing moved

namespace {

// Every file under a folder, by path, with its bytes.
QMap<QString, QByteArray> FilesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files.insert(f, ReadAll(f));
    }
    return files;
}

// Every layer file a page has, by the path it names, with the file's inode
// there (0: no file): the same path and inode later mean the file was
// neither written anew, copied nor moved.
std::map<QString, ino_t> LayerFiles(TXQDesigner &page)
{
    std::map<QString, ino_t> out;
    for (int n = 0; n <= TXQDesigner::kMaxLabel; ++n) {
        if (!page.LabelDesigned(n))
            continue;
        const QString f = page.LayerFileName(n);
        struct stat st {};
        out[f] = ::stat(QFile::encodeName(f).constData(), &st) == 0 ? st.st_ino : 0;
    }
    return out;
}

// Folders made apart from every document land in a folder the case watches.
class ScopedTempPath {
public:
    explicit ScopedTempPath(const QString &path) { qputenv("TMPDIR", QFile::encodeName(path)); }
    ~ScopedTempPath()
    {
        if (m_had)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }

private:
    bool m_had = qEnvironmentVariableIsSet("TMPDIR");
    QByteArray m_saved = qgetenv("TMPDIR");
};

// The document's pages in use and everything in its folder.
struct DocumentState {
    std::vector<TXQDesigner *> pages;
    std::vector<std::string> prints;
    int current = -1;
    QMap<QString, QByteArray> files;

    explicit DocumentState(TXQDesignDocument &doc)
    {
        current = doc.mnCurrDesigner;
        for (int i = 0; i < doc.mnDesignerCnt; ++i) {
            pages.push_back(doc.Page(i));
            prints.push_back(doc.Page(i) ? Fingerprint(*doc.Page(i)).toStdString() : std::string());
        }
        files = FilesUnder(doc.XQTempDir());
    }
    bool operator==(const DocumentState &o) const
    {
        return pages == o.pages && prints == o.prints && current == o.current && files == o.files;
    }
};

} // namespace

// A design dropped on page k of n, of every kind (a one-page container, the
// first page of two, a page bound to merge data, an older page file): the
// check reads it into a page the document made for slot k, in a folder of
// its own inside the document's and under page k's number, while nothing is
// written in any other folder; the document's pages stay as they were until
// it is seated. Seated, it is that page, every layer file at the path and
// with the inode it had, and it holds the design of the file.
TEST(DocumentPageTake, ADroppedPageIsReadWhereItStaysAndNothingIsMoved)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    runner.onMessage = [](const MessageRequest &) { return int(mrYes); };
    const struct {
        const char *name;
        QString file;
        Design design;
    } rows[] = {
        {"plain", Files().file[Design::Plain], Design::Plain},
        {"layered", Files().file[Design::Layered], Design::Layered},
        {"first of a pair", Files().pair, Design::Layered},
        {"bound", Files().file[Design::Bound], Design::Bound},
        {"older", Files().file[Design::Older], Design::Older},
    };
    for (const auto &r : rows)
        for (const int pages : {1, 3}) {
            const int slot = pages - 2 > 0 ? pages - 2 : 0;
            SCOPED_TRACE(testing::Message() << r.name << " on page " << slot + 1 << " of " << pages);
            TXQDesignDocument doc;
            for (int i = 0; i < pages; ++i)
                Sources::NewPage(doc, i);
            const DocumentState before(doc);
            QTemporaryDir watched;
            TDesignFileCheck check;
            {
                const ScopedTempPath tmp(watched.path());
                check = CheckDesignFileForPage(r.file, nullptr, doc, slot);
            }
            ASSERT_TRUE(check.Ok && check.Page) << check.Error.toStdString();
            EXPECT_EQ(check.Slot, slot);
            EXPECT_EQ(check.FirstPage(), check.Page.get());
            EXPECT_TRUE(FilesUnder(watched.path()).isEmpty())
                << FilesUnder(watched.path()).keys().join(' ').toStdString();
            EXPECT_TRUE(DocumentState(doc).pages == before.pages) << "read apart, nothing seated yet";
            TXQDesigner *read = check.Page.get();
            EXPECT_TRUE(Inside(read->TempDir(), doc.XQTempDir())) << read->TempDir().toStdString();
            EXPECT_EQ(read->DesignerIDX().toStdString(), PageNumberText(slot).toStdString());
            const std::map<QString, ino_t> layers = LayerFiles(*read);
            for (const auto &[file, inode] : layers) {
                EXPECT_NE(inode, ino_t(0)) << file.toStdString();
                EXPECT_TRUE(Inside(file, read->TempDir())) << file.toStdString();
                EXPECT_TRUE(QFileInfo(file).fileName().startsWith(PageNumberText(slot) + QLatin1Char('_')))
                    << file.toStdString();
            }
            if (r.design != Design::Bound) {
                EXPECT_FALSE(layers.empty());
            }
            std::unique_ptr<TXQDesigner> replaced;
            ASSERT_EQ(doc.TakeReadPage(check.Page, slot, replaced), read);
            EXPECT_EQ(replaced.get(), before.pages[size_t(slot)]);
            replaced.reset();
            check = TDesignFileCheck();
            EXPECT_EQ(doc.CurrentPage(), read);
            EXPECT_EQ(LayerFiles(*read), layers) << "the layer files stay where they were read";
            EXPECT_EQ(Fingerprint(*read).toStdString(), Files().print[r.design].toStdString());
            for (int i = 0; i < pages; ++i) {
                if (i != slot) {
                    EXPECT_EQ(doc.Page(i), before.pages[size_t(i)]);
                }
            }
            EXPECT_TRUE(FilesUnder(watched.path()).isEmpty());
        }
}

// A design that fails its check leaves the document it was to give a page
// exactly as it was: its pages, their designs and every file in its folder,
// the page the check made gone with its folder. Among the files: the second
// page of two damaged, read after the first has written its layer files in
// the document's folder; a newer design answered No; an older page file cut
// short.
TEST(DocumentPageTake, AFailedReadLeavesTheDocumentAsItWas)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir dir;
    // The pair with the form byte of its second page unknown; the index still
    // says where each page lies, so the first is read before it fails.
    QByteArray broken = ReadAll(Files().pair);
    QVector<qint64> offsets, lengths;
    ASSERT_TRUE(TXQDesignDocument::ParseContainerIndex(QString::fromLatin1(broken.right(256)), 2, offsets, lengths));
    broken[offsets[1]] = char(0x77);
    QByteArray newer = ReadAll(Files().file[Design::Layered]);
    newer[48] = char(421 & 0xFF);
    newer[49] = char(421 >> 8);
    const QByteArray older = ReadAll(Files().file[Design::Older]);
    const struct {
        const char *name;
        QByteArray bytes;
        bool layersWrittenBeforeFailing;
    } rows[] = {
        {"broken.dgf", broken, true},
        {"newer.dgf", newer, false},
        {"cut.dgn", older.left(older.size() * 2 / 3), false},
    };
    for (const auto &r : rows)
        for (const int slot : {0, 1}) {
            SCOPED_TRACE(testing::Message() << r.name << " on page " << slot + 1);
            const QString file = dir.filePath(QString::fromLatin1(r.name));
            ASSERT_TRUE(testsupport::WriteAll(file, r.bytes));
            TXQDesignDocument doc;
            ASSERT_TRUE(doc.LoadFromLumitraFile(Files().pair)) << doc.LastError().toStdString();
            doc.SetCurrentPage(slot);
            for (int i = 0; i < 2; ++i)
                LayerFiles(*doc.Page(i));
            const DocumentState before(doc);
            ASSERT_FALSE(before.files.isEmpty());
            // What lies in the document's folder when the reader tells the
            // failure: the page made for the check is still there.
            int strayAtMessage = 0;
            runner.onMessage = [&](const MessageRequest &m) {
                for (const QString &f : FilesUnder(doc.XQTempDir()).keys())
                    strayAtMessage += !before.files.contains(f);
                return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo);
            };
            runner.messages.clear();
            TDesignFileCheck check = CheckDesignFileForPage(file, nullptr, doc, slot);
            EXPECT_FALSE(check.Ok);
            EXPECT_EQ(check.Page, nullptr);
            EXPECT_EQ(runner.messages.size(), 1);
            if (r.layersWrittenBeforeFailing) {
                EXPECT_GE(strayAtMessage, 1) << "the first page wrote its layers before the second failed";
            }
            check = TDesignFileCheck();
            EXPECT_TRUE(DocumentState(doc) == before);
            EXPECT_EQ(SubFolders(doc.XQTempDir()).size(), 2) << "a folder is left of the page read";
        }
}

// The document seats only a page it made for the slot: one made by another
// document, or for another slot, or for a slot past the next is refused, the
// page staying with the caller and the document as it was.
TEST(DocumentPageTake, APageMadeElsewhereOrForAnotherSlotIsRefused)
{
    TXQDesignDocument doc, other;
    for (int i = 0; i < 2; ++i) {
        Sources::NewPage(doc, i);
        Sources::NewPage(other, i);
    }
    doc.SetCurrentPage(0);
    for (int i = 0; i < 2; ++i)
        LayerFiles(*doc.Page(i));
    const DocumentState before(doc);
    const struct {
        const char *name;
        std::function<std::unique_ptr<TXQDesigner>()> make;
        int slot;
    } rows[] = {
        {"made by another document", [&] { return other.MakePageApart(1, 420); }, 1},
        {"made for page 1, taken as page 2", [&] { return doc.MakePageApart(0, 420); }, 1},
        {"made for page 3, taken as page 4 of 2", [&] { return doc.MakePageApart(2, 420); }, 3},
    };
    // Nor is one made for a slot past the next.
    EXPECT_EQ(doc.MakePageApart(3, 420), nullptr);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<TXQDesigner> page = r.make();
        ASSERT_NE(page, nullptr);
        TXQDesigner *made = page.get();
        std::unique_ptr<TXQDesigner> replaced;
        EXPECT_EQ(doc.TakeReadPage(page, r.slot, replaced), nullptr);
        EXPECT_EQ(page.get(), made);
        EXPECT_EQ(replaced, nullptr);
        EXPECT_TRUE(DocumentState(doc) == before);
    }
    std::unique_ptr<TXQDesigner> page = doc.MakePageApart(1, 420);
    TXQDesigner *made = page.get();
    std::unique_ptr<TXQDesigner> replaced;
    EXPECT_EQ(doc.TakeReadPage(page, 1, replaced), made);
    EXPECT_EQ(replaced.get(), before.pages[1]);
}

// Which slot a page may be read for and seated in: a page in use, in a full
// document as in any other; the next new slot and a deleted page's slot
// only while fewer than ten pages are in use; never a slot past the next.
TEST(DocumentPageTake, APageInUseTakesAPageInAFullDocumentToo)
{
    const struct {
        const char *name;
        int made, removed; // slots made; removed: -1 none
        int slot;
        bool takes;
    } rows[] = {
        {"page 1 of 1", 1, -1, 0, true},
        {"the next new page of 1", 1, -1, 1, true},
        {"past the next of 1", 1, -1, 2, false},
        {"page 1 of 10", 10, -1, 0, true},
        {"page 10 of 10", 10, -1, 9, true},
        {"the next new page of 10", 10, -1, 10, false},
        {"a deleted page's slot, 9 in use", 10, 4, 4, true},
        {"the next new page, 9 in use", 10, 4, 10, true},
        {"a deleted page's slot, 10 in use", 11, 4, 4, false},
        {"page 11 of 11 slots, 10 in use", 11, 4, 10, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        TXQDesignDocument doc;
        for (int i = 0; i < r.made; ++i) {
            ASSERT_NE(Sources::NewPage(doc, i), nullptr) << i;
            if (i == r.removed)
                doc.RemovePage(i);
        }
        const TXQDesigner *held = doc.Page(r.slot);
        EXPECT_EQ(doc.SlotCanTakePage(r.slot), r.takes);
        std::unique_ptr<TXQDesigner> page = doc.MakePageApart(r.slot, 420);
        ASSERT_EQ(page != nullptr, r.takes);
        if (!r.takes)
            continue;
        TXQDesigner *made = page.get();
        std::unique_ptr<TXQDesigner> replaced;
        EXPECT_EQ(doc.TakeReadPage(page, r.slot, replaced), made);
        EXPECT_EQ(replaced.get(), held);
        EXPECT_EQ(doc.Page(r.slot), made);
    }
}

// The drop's read over damaged bytes: a layered pair cut anywhere or with a
// byte changed anywhere is either refused, the document it was to join
// exactly as it was, or read whole into the page made for the slot, which
// the document then seats.
TEST(DocumentPageTake, CorruptDesignsDroppedLeaveTheDocumentOrGiveItThePage)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    runner.onMessage = [](const MessageRequest &m) { return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo); };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("damaged.dgf"));
    const QByteArray pair = ReadAll(Files().pair);
    // The fuzz target's first byte 0xC0: a ".dgf" dropped on a page.
    testsupport::FuzzSeed("fuzz_designcontainer", QByteArray(1, char(0xC0)) + pair);
    TXQDesignDocument doc;
    Sources::NewPage(doc, 0);
    Sources::NewPage(doc, 1);
    LayerFiles(*doc.Page(0));
    int refused = 0, read = 0;
    const int step = std::max(1, int(pair.size() / 97));
    for (int at = 0; at < pair.size(); at += step)
        for (const bool cut : {true, false}) {
            SCOPED_TRACE(testing::Message() << (cut ? "cut at " : "byte changed at ") << at);
            QByteArray bytes = cut ? pair.left(at) : pair;
            if (!cut)
                bytes[at] = char(bytes[at] ^ 0x5A);
            ASSERT_TRUE(testsupport::WriteAll(file, bytes));
            doc.SetCurrentPage(1);
            const DocumentState before(doc);
            TDesignFileCheck check = CheckDesignFileForPage(file, nullptr, doc, 1);
            if (!check.Ok) {
                ++refused;
                EXPECT_EQ(check.Page, nullptr);
                check = TDesignFileCheck();
                EXPECT_TRUE(DocumentState(doc) == before);
                continue;
            }
            ++read;
            ASSERT_NE(check.Page, nullptr);
            std::unique_ptr<TXQDesigner> replaced;
            ASSERT_NE(doc.TakeReadPage(check.Page, 1, replaced), nullptr);
            EXPECT_EQ(replaced.get(), before.pages[1]);
        }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}
