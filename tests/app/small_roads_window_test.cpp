// Small roads a new user meets on the main window: the undo keys, the format
// bar once the last design is closed, and the message of a sheet picture
// that cannot be read while a design is opened.
#include "designed_labels.h"
#include "document_commands_fixture.h"
#include "label_sheet_helpers.h"
#include "open_roads.h"

#include <QComboBox>
#include <QTest>
#include <QToolButton>

namespace small_roads_window_test {

namespace {

using openroads::Road;

// The format bar's face, size and style controls, each with its state.
QMap<QString, bool> FormatBar(Tfrm_Main &w)
{
    QMap<QString, bool> on;
    for (const char *n : {"CBFontName", "vgcmbtxtbxFontSize", "vgbtnFont"})
        if (QWidget *c = w.findChild<QWidget *>(QString::fromLatin1(n)))
            on.insert(QString::fromLatin1(n), c->isEnabled());
    for (const char *n : {"FontNameCmd", "vgbtmpbtnBold", "vgbtmpbtnItalic", "vgbtmpbtnUnderLine"})
        on.insert(QString::fromLatin1(n), w.Action(QString::fromLatin1(n))->isEnabled());
    return on;
}

} // namespace

// Ctrl+Z takes back one step; Ctrl+Shift+Z, redo elsewhere, takes back none
// (there is no redo).
TEST_F(DocumentCommandsTest, CtrlShiftZTakesBackNothing)
{
    Tfrm_Main w;
    ShowInstalled(w);
    w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
    for (const char *tool : {"XQRectCmd", "XQCircleCmd", "XQRectCmd"})
        w.Commands().Execute(tool, w.Action(tool));
    TXQDesigner &d = *w.CurrentDesigner();
    ASSERT_EQ(d.ObjectCount(), 3);
    const struct {
        Qt::KeyboardModifiers keys;
        int objects; // left after the key
    } presses[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::ControlModifier, 2},
        {Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::ControlModifier, 1},
    };
    for (const auto &p : presses) {
        d.setFocus();
        QTest::keyClick(&d, Qt::Key_Z, p.keys);
        EXPECT_EQ(d.ObjectCount(), p.objects) << int(p.keys);
        EXPECT_EQ(d.Edits().UndoList().size(), static_cast<size_t>(p.objects)) << int(p.keys);
    }
}

// With a text selected the format bar works on it; once the design is gone
// by whatever road, nothing is selected and the bar is off again.
TEST_F(DocumentCommandsTest, TheFormatBarIsOffOnceTheDesignIsGone)
{
    SavedElsewhere("other.dgf", true);
    const struct {
        const char *road;
        std::function<void(Tfrm_Main &)> go;
    } roads[] = {
        {"닫기", [](Tfrm_Main &w) { w.Commands().Execute("FileCloseCmd", &w); }},
        {"새로 만들기", [](Tfrm_Main &w) { w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd")); }},
        {"열기", [this](Tfrm_Main &w) {
             answers << Path("other.dgf");
             w.Commands().Execute("FileOpenCmd", &w);
         }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        Tfrm_Main w;
        ShowInstalled(w);
        runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
        w.Commands().Execute("XQLabelCmd", w.Action("XQLabelCmd"));
        TXQDesigner &d = *w.CurrentDesigner();
        d.EndInPlaceEditing();
        ASSERT_EQ(d.ObjectCount(), 1);
        d.UnselectAll();
        d.AddSelectedObject(d.Objects().first());
        const QMap<QString, bool> selected = FormatBar(w);
        ASSERT_EQ(selected.size(), 7);
        for (auto it = selected.constBegin(); it != selected.constEnd(); ++it)
            ASSERT_TRUE(it.value()) << it.key().toStdString() << " with a text selected";
        r.go(w);
        const QMap<QString, bool> after = FormatBar(w);
        for (auto it = after.constBegin(); it != after.constEnd(); ++it)
            EXPECT_FALSE(it.value()) << it.key().toStdString();
    }
}

// A design whose sheet picture cannot be read is opened: the message opens
// over the main window (as it does from the product dialog), on every road
// that opens a design, and is told once.
TEST_F(DocumentCommandsTest, ASheetPictureMessageOnOpeningOpensOverTheWindow)
{
    Tfrm_Main w;
    ShowInstalled(w);
    NewSavedAs(w, "work.dgf", true);
    QVector<QWidget *> over;
    for (const Road road : {Road::Dialog, Road::Recent, Road::Drop}) {
        SCOPED_TRACE(openroads::RoadName(road));
        // A picture of its own for each road: each is told of once.
        const QString picture = Path(QStringLiteral("sheet%1.png").arg(int(road)));
        ASSERT_TRUE(WriteAll(picture, "no picture at all"));
        const QString file = Path(road == Road::Drop ? "pictured.dgt" : "pictured.dgf");
        {
            TXQDesignDocument doc;
            TXQDesigner &page = *doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
            TSheetRecord r = A4Labels3x7();
            r.SheetInfo.LabelStyle = stImage;
            r.SheetInfo.ImagePath = picture;
            page.ApplySheetRecord(r);
            ASSERT_TRUE(doc.SaveToLumitraFile(file));
        }
        runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        answers << Path("work.dgf");
        w.Commands().Execute("FileOpenCmd", &w);
        ASSERT_EQ(w.Doc().mstrCurrentDGFFile, Path("work.dgf"));
        runner.messages.clear();
        // The window the box opens over is its owner's window as it is shown.
        over.clear();
        runner.onMessage = [&over](const MessageRequest &m) {
            if (m.text.startsWith(QStringLiteral("그림 파일을 읽을 수 없습니다")))
                over << (m.owner ? m.owner->window() : nullptr);
            return m.buttons == TMsgButtons::OK ? int(mrOk) : int(mrNo);
        };
        openroads::OpenByRoad(w, road, file, answers);
        ASSERT_EQ(over.size(), 1);
        EXPECT_EQ(over[0], &w);
    }
    runner.onMessage = nullptr;
}

} // namespace small_roads_window_test
