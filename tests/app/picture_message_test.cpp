// The message that a picture file cannot be read, on the roads that read
// one into a new picture object (the picture command's chooser, a file
// dropped on the page): the box the user sees belongs to the main window
// and opens over its middle, not where the widget that asked happens to be.
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace picture_message_test {

namespace {

// Answers the dialogs from a script and shows every message box as the
// program does, noting where it opened and closing it.
class ShownBoxes : public ScriptedModalRunner {
public:
    explicit ShownBoxes(ModalRunner &shown) : m_shown(shown) {}
    struct Seen {
        QString text;
        const QWidget *parent = nullptr;
        QRect frame;
    };
    std::vector<Seen> seen;
    int RunMessage(const MessageRequest &request) override
    {
        QTimer::singleShot(0, [this, text = request.text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.push_back({text, box->parentWidget(), box->frameGeometry()});
            box->reject();
        });
        return m_shown.RunMessage(request);
    }

private:
    ModalRunner &m_shown;
};

} // namespace

TEST(PictureMessage, OpensOverTheMainWindow)
{
    ScopedTestHome home;
    ShownBoxes runner(ModalRunner::Current());
    ScopedModalRunner scope{runner};
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no picture at all");
    f.close();
    runner.onDialog = [&](QDialog &d) {
        if (auto *chooser = qobject_cast<QFileDialog *>(&d)) {
            chooser->selectFile(broken);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    Tfrm_Main w;
    w.InstallSheetDialog([] { return int(mrOk); },
                         [](TXQDesigner *d) { d->PutSheet(labeltest::Sheet("LS-3107", 3, 7), 1); });
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_NE(d, nullptr);
    const struct {
        const char *road;
        std::function<void()> run;
    } roads[] = {
        {"the picture command", [&] { w.Commands().Execute("XQImageCmd", w.Action("XQImageCmd")); }},
        {"a file dropped on the page", [&] { w.XQDesignerOnDropFiles(d, broken); }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        runner.seen.clear();
        r.run();
        ASSERT_EQ(runner.seen.size(), 1u);
        EXPECT_TRUE(runner.seen[0].text.startsWith(QStringLiteral("그림 파일을 읽을 수 없습니다.")));
        EXPECT_EQ(runner.seen[0].parent, &w);
        // Over the middle of the window, to the rounding of halves.
        EXPECT_LE((runner.seen[0].frame.center() - w.frameGeometry().center()).manhattanLength(), 4);
        EXPECT_EQ(d->ObjectCount(), 0);
    }
}

} // namespace picture_message_test
