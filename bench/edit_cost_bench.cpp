// What one edit costs on a saved design of many labels, in the main window:
// each iteration is one user action on the page the window opened, the
// events it queued, and the window's question whether the design counts as
// changed (asked by the window on the page's hints, and once more after the
// events). The window is not shown, so nothing is painted: the figures are
// the edit's own work.
//
// The designs are of the 500-label product (20 x 25 labels of 10 x 11.5 mm
// on A4), saved, and opened through 열기 on label 1; labels 1..n each
// designed with objects of their own:
//   TextAndPicture0.8MB  a text and a picture, a PNG of noise of 0.8 MB;
//   TextAnd1000Rects     a text and 1,000 rectangles;
//   200Texts+TextAndPicture0.8MB
//                        label 1 with 200 texts, the others as the first.
// A design over 200 MB is not made (its case is skipped with the reason).
//
// The actions, each on label 1:
//   ArrowKey            a Right press and a Left press by turns on the text;
//   LetterTypedInPlace  "a" and "b" by turns typed over the last letter of
//                       the text edited in place (the editor opened as a
//                       double click opens it);
//   BoldCommand         the bold button on the selected text (on, off, ...);
//   FontFaceOf200Texts  a face chosen in the face box for the 200 texts
//                       selected ("돋움" and "바탕" by turns).
//
//   edit_cost_bench [--designs DIR] [benchmark options]
// keeps the designs in DIR (made there when missing), so that the runs of
// scripts/edit-cost share them;
//   edit_cost_bench [--designs DIR] --instructions CASE N
// opens the case and runs N iterations in InstructionRun and nothing else,
// for callgrind (--toggle-collect='*InstructionRun*'); started with
// --instr-atstart=no, callgrind instruments those iterations only, so the
// design is made and opened at nearly full speed.
#include "ModalRunner.h"
#include "XQDLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "XQMemoBox.h"
#include "bench_support.h"
#include "frm_Main.h"
#include "label_designs.h"
#include "open_answers.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

using labeldesigns::TKindCounts;

constexpr qint64 kLargestDesign = 200LL * 1000 * 1000;
constexpr int kPictureBytes = 800 * 1000;
constexpr int kRects = 1000;
constexpr int kTexts = 200;

enum class Design { TextAndPicture, TextAndRects, TextsAndPictures };
enum class Action { ArrowKey, LetterTyped, Bold, FontFace };

const char *DesignName(Design d)
{
    switch (d) {
    case Design::TextAndPicture:
        return "TextAndPicture0.8MB";
    case Design::TextAndRects:
        return "TextAnd1000Rects";
    case Design::TextsAndPictures:
        return "200Texts+TextAndPicture0.8MB";
    }
    return "";
}

const char *ActionName(Action a)
{
    switch (a) {
    case Action::ArrowKey:
        return "ArrowKey";
    case Action::LetterTyped:
        return "LetterTypedInPlace";
    case Action::Bold:
        return "BoldCommand";
    case Action::FontFace:
        return "FontFaceOf200Texts";
    }
    return "";
}

struct Case {
    Action action;
    Design design;
    int labels;
    std::string Name() const
    {
        return std::string("EditCost/") + ActionName(action) + "/" + DesignName(design) +
               "/labels:" + std::to_string(labels);
    }
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Design d : {Design::TextAndPicture, Design::TextAndRects})
        for (const int labels : {2, 20, 50, 200, 500})
            for (const Action a : {Action::ArrowKey, Action::LetterTyped, Action::Bold})
                cases.push_back({a, d, labels});
    for (const int labels : {1, 20})
        cases.push_back({Action::FontFace, Design::TextsAndPictures, labels});
    return cases;
}

// ---------------------------------------------------------------- the designs

// Where the designs are kept: --designs, or a folder of this run.
QString &DesignFolder()
{
    static QString folder;
    return folder;
}

QString DesignsHere()
{
    static QTemporaryDir own;
    return DesignFolder().isEmpty() ? own.path() : DesignFolder();
}

// What label n of a design holds, by kind.
TKindCounts Expected(Design d, int label)
{
    if (d == Design::TextsAndPictures && label == 1)
        return {{otLabel, kTexts}};
    if (d == Design::TextAndRects)
        return {{otLabel, 1}, {otRect, kRects}};
    return {{otLabel, 1}, {otImage, 1}};
}

bool Fill(TXQDesigner &page, Design d, int label, const QByteArray &png)
{
    const QString caption = QStringLiteral("라벨 %1").arg(label);
    if (d == Design::TextsAndPictures && label == 1) {
        for (int i = 0; i < kTexts; ++i)
            labeldesigns::PutText(page, QStringLiteral("텍스트 %1").arg(i), (i % 10) * 0.2L, (i / 10) * 0.4L, 8, 3);
        return true;
    }
    labeldesigns::PutText(page, caption, 1, 1, 8, 3);
    if (d == Design::TextAndRects) {
        for (int i = 0; i < kRects; ++i)
            labeldesigns::PutRect(page, (i % 40) * 0.25L, 4.5L + (i / 40) * 0.25L, 0.2L, 0.2L);
        return true;
    }
    labeldesigns::PutPicture(page, png, 1, 4.5L, 8, 6);
    return true;
}

// The saved design of the case, made once into the designs folder; empty
// with Why told when it is not made.
QString DesignFile(Design d, int labels, std::string &why)
{
    const QString path =
        QDir(DesignsHere()).filePath(QStringLiteral("%1-%2.dgf").arg(QString::fromLatin1(DesignName(d))).arg(labels));
    if (QFileInfo::exists(path))
        return path;
    if (!QDir().mkpath(DesignsHere())) {
        why = "the designs folder cannot be made";
        return QString();
    }
    const QByteArray png = labeldesigns::NoisePng(kPictureBytes);
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    page->ApplySheetRecord(labeldesigns::Sheet500());
    // Once the first label of the usual kind is stored, its layer file
    // tells what the design would weigh.
    const int sample = d == Design::TextsAndPictures ? 2 : 1;
    const bool made = labeldesigns::DesignLabels(*page, labels, [&](TXQDesigner &p, int label) {
        if (label == sample + 1) {
            const qint64 weight = QFileInfo(p.LayerFileName(sample)).size() * (labels - sample + 1);
            if (weight > kLargestDesign) {
                why = "a design of about " + std::to_string(weight / 1000000) + " MB, over 200 MB";
                return false;
            }
        }
        return Fill(p, d, label, png);
    });
    if (!made) {
        if (why.empty())
            why = "the labels were not designed";
        return QString();
    }
    const QString writing = path + QStringLiteral(".part");
    if (!doc.SaveDocumentAs(writing)) {
        why = "the design was not saved: " + doc.LastError().toStdString();
        return QString();
    }
    if (QFileInfo(writing).size() > kLargestDesign) {
        QFile::remove(writing);
        why = "a design over 200 MB";
        return QString();
    }
    if (!QFile::rename(writing, path)) {
        why = "the design was not kept";
        return QString();
    }
    return path;
}

// ---------------------------------------------------------------- a session

// The main window with a case's design opened, its targets selected and the
// action ready; one Act() is one iteration.
class Session {
public:
    explicit Session(const Case &c) : FCase(c) {}
    ~Session()
    {
        FWindow.reset();
        qputenv("HOME", FOldHome);
    }
    // Opens the design and makes one action, checking that it did what it
    // names; empty, or why the case cannot run.
    std::string Open();
    void Act();
    // The window's answer: whether the save command is on.
    bool Unsaved() const { return FWindow->Action(QStringLiteral("FileSaveCmd"))->isEnabled(); }
    int ObjectsShown() const { return FPage->ObjectCount(); }

private:
    void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    std::string Select();
    // The action alone, without its events and the question.
    void Do();
    std::string Done() const;

    Case FCase;
    QTemporaryDir FHome;
    QByteArray FOldHome = qgetenv("HOME");
    ScriptedModalRunner FRunner;
    ScopedModalRunner FScope{FRunner};
    std::unique_ptr<Tfrm_Main> FWindow;
    TXQDesigner *FPage = nullptr;
    std::vector<TXQLabel *> FTexts;
    QPointer<TXQMemoBox> FBox;
    QComboBox *FFaces = nullptr;
    int FTurn = 0;
    // What the first action is to leave.
    long double FLeft = 0;
    QString FCaption;
    TFontStyles FStyle = 0;
};

std::string Session::Open()
{
    std::string why;
    const QString path = DesignFile(FCase.design, FCase.labels, why);
    if (path.isEmpty())
        return why;
    qputenv("HOME", FHome.path().toUtf8());
    AnswerOpenWith(FRunner, path);
    FWindow = std::make_unique<Tfrm_Main>();
    FWindow->resize(1000, 700);
    Settle();
    FWindow->Commands().Execute("FileOpenCmd", FWindow.get());
    Settle();
    FPage = FWindow->CurrentDesigner();
    if (!FPage || FWindow->Doc().PageCount() != 1)
        return "the design did not open";
    const QString wrong = labeldesigns::CheckDesignedLabels(
        *FPage, FCase.labels, [this](int label) { return Expected(FCase.design, label); });
    if (!wrong.isEmpty())
        return "the opened design is not the one named: " + wrong.toStdString();
    if (FPage->CurrentLabel() != 1)
        return "the window does not show label 1";
    if (FWindow->Doc().Modified() || Unsaved())
        return "the opened design counts as changed";
    why = Select();
    if (!why.empty())
        return why;
    Act();
    why = Done();
    if (!why.empty())
        return why;
    if (!FWindow->Doc().Modified() || !Unsaved())
        return "the design does not count as changed after the action";
    return std::string();
}

std::string Session::Select()
{
    for (TXQGraphic *o : FPage->Objects())
        if (o->ObjectType() == otLabel)
            FTexts.push_back(static_cast<TXQLabel *>(o));
    const size_t texts = FCase.action == Action::FontFace ? kTexts : 1;
    if (FTexts.size() != texts)
        return "label 1 holds " + std::to_string(FTexts.size()) + " texts";
    FPage->UnselectAll();
    for (TXQLabel *t : FTexts)
        FPage->AddSelectedObject(t);
    Settle();
    TXQLabel *text = FTexts.front();
    FLeft = text->ObjectLeft();
    FCaption = text->Caption();
    FStyle = text->FontStyle();
    switch (FCase.action) {
    case Action::ArrowKey:
        break;
    case Action::LetterTyped:
        // As a double click on the text opens its editor.
        FPage->EditProperties(text, 3);
        Settle();
        FBox = text->EditBox();
        if (!FBox || !text->Editing)
            return "the text is not edited in place";
        break;
    case Action::Bold:
        if (!FWindow->Action(QStringLiteral("vgbtmpbtnBold"))->isEnabled())
            return "the bold button is off for a selected text";
        break;
    case Action::FontFace:
        FFaces = FWindow->findChild<QComboBox *>(QStringLiteral("CBFontName"));
        if (!FFaces || !FFaces->isEnabled())
            return "the face box is off for the selected texts";
        for (const QString &face : {QStringLiteral("돋움"), QStringLiteral("바탕")})
            if (FFaces->findText(face) < 0)
                return "the face box lacks " + face.toStdString();
        break;
    }
    return std::string();
}

void Session::Do()
{
    const bool first = FTurn++ % 2 == 0;
    switch (FCase.action) {
    case Action::ArrowKey: {
        QKeyEvent key(QEvent::KeyPress, first ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(FPage, &key);
        break;
    }
    case Action::LetterTyped: {
        // The last letter selected, so the text keeps its length.
        QTextCursor cursor = FBox->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        FBox->setTextCursor(cursor);
        QKeyEvent key(QEvent::KeyPress, first ? Qt::Key_A : Qt::Key_B, Qt::NoModifier,
                      first ? QStringLiteral("a") : QStringLiteral("b"));
        QApplication::sendEvent(FBox, &key);
        break;
    }
    case Action::Bold:
        FWindow->Action(QStringLiteral("vgbtmpbtnBold"))->trigger();
        break;
    case Action::FontFace: {
        const int at = FFaces->findText(first ? QStringLiteral("돋움") : QStringLiteral("바탕"));
        FFaces->setCurrentIndex(at);
        emit FFaces->activated(at);
        break;
    }
    }
}

void Session::Act()
{
    Do();
    QApplication::processEvents();
    benchmark::DoNotOptimize(FWindow->Doc().Modified());
    benchmark::DoNotOptimize(Unsaved());
}

// Whether the first action did what it names.
std::string Session::Done() const
{
    const TXQLabel *text = FTexts.front();
    switch (FCase.action) {
    case Action::ArrowKey:
        return text->ObjectLeft() > FLeft ? std::string() : "the arrow key did not move the text";
    case Action::LetterTyped:
        return text->Caption() == FCaption.left(FCaption.size() - 1) + QLatin1Char('a')
                   ? std::string()
                   : "the letter typed is not in the text";
    case Action::Bold:
        return (text->FontStyle() & fsBold) != (FStyle & fsBold) ? std::string() : "the text's bold did not change";
    case Action::FontFace:
        for (const TXQLabel *t : FTexts)
            if (t->FontName() != QStringLiteral("돋움"))
                return "a selected text did not take the face";
        return std::string();
    }
    return std::string();
}

// The open session, kept from one run of a case to the next.
std::unique_ptr<Session> &Current()
{
    static std::unique_ptr<Session> s;
    return s;
}

std::string &CurrentName()
{
    static std::string name;
    return name;
}

// The case's session, opened when it is not the one open; empty Why when it runs.
Session *SessionOf(const Case &c, std::string &why)
{
    if (CurrentName() != c.Name() || !Current()) {
        Current().reset();
        CurrentName() = c.Name();
        auto s = std::make_unique<Session>(c);
        why = s->Open();
        if (!why.empty())
            return nullptr;
        Current() = std::move(s);
    }
    return Current().get();
}

void BM_EditCost(benchmark::State &state, Case c)
{
    std::string why;
    Session *s = SessionOf(c, why);
    if (!s) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state)
        s->Act();
    state.counters["objects_shown"] = s->ObjectsShown();
}

// N iterations and nothing else, for counting instructions under callgrind.
__attribute__((noinline)) void InstructionRun(Session &s, int n)
{
    for (int i = 0; i < n; ++i)
        s.Act();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our own options first; the rest are the benchmark library's.
    std::vector<char *> rest{argv[0]};
    const char *instructions = nullptr;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--designs") == 0 && i + 1 < argc) {
            DesignFolder() = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--instructions") == 0 && i + 2 < argc) {
            instructions = argv[++i];
            runs = std::atoi(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(rest.size());
    QApplication app(argc, argv);
    int result = 0;
    if (instructions) {
        result = 1;
        for (const Case &c : Cases())
            if (c.Name() == instructions) {
                std::string why;
                if (Session *s = SessionOf(c, why)) {
                    CALLGRIND_START_INSTRUMENTATION;
                    InstructionRun(*s, runs);
                    CALLGRIND_STOP_INSTRUMENTATION;
                    result = 0;
                } else {
                    std::fprintf(stderr, "%s: %s\n", instructions, why.c_str());
                    result = 2;
                }
            }
        if (result == 1)
            std::fprintf(stderr, "no case %s\n", instructions);
    } else {
        for (const Case &c : Cases())
            benchmark::RegisterBenchmark(c.Name().c_str(), BM_EditCost, c)->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&count, rest.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // The window goes while the application is still there.
    Current().reset();
    return result;
}
