// The image editor as the user reaches it from the main window's edit
// command: an impossible size typed into its resize dialog is refused, a
// negative followed by a quarter turn and Ctrl+Z leaves the negative, and
// that is what the picture object takes back.
#include "EditDialogs.h"
#include "ModalRunner.h"
#include "UEditImage.h"
#include "XQDImage.h"
#include "XQDesigner.h"
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

// Drives the image editor through one modal callback that serves two dialogs. Triggering the edit
// action hands the editor to the callback, whose commands bring the resize dialog back into the
// same callback before the editor's own call has returned. The callback only records what it sees
// in locals captured by reference, and the checks run once the action returns.
TEST(ImageEditorSession, RefusedSizeAndCtrlZLeaveTheLastRecordedEdit)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    TXQDesigner *d = w.CurrentDesigner();
    ASSERT_NE(d, nullptr);
    // Unequal sides and a mark in one corner make a leftover quarter turn show: the size would
    // read 80 x 120 and the mark would sit in another corner.
    QImage marked(120, 80, QImage::Format_RGB32);
    marked.fill(Qt::white);
    QPainter(&marked).fillRect(0, 0, 10, 10, Qt::red);
    const QString file = home.path() + "/marked.png";
    ASSERT_TRUE(marked.save(file, "PNG"));
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
    d->OnDropFiles(d, file);
    TXQImage *img = nullptr;
    for (TXQGraphic *o : d->Objects())
        if (auto *i = dynamic_cast<TXQImage *>(o))
            img = i;
    ASSERT_NE(img, nullptr);
    const int boxW = img->Width(), boxH = img->Height();

    bool refused = false;
    QStringList lines;
    runner.onDialog = [&](QDialog &dialog) {
        if (auto *resize = dynamic_cast<TfrmResize *>(&dialog)) {
            resize->show();
            resize->txtWidth->setText(QStringLiteral("99999"));
            resize->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            // An accepted dialog would have hidden itself, so still visible with exactly one
            // message recorded means refused. The count starts with the runner, so any earlier
            // message would fail this.
            refused = resize->isVisible() && runner.messages.size() == 1;
            return int(QDialog::Rejected);
        }
        auto &editor = dynamic_cast<TfrmEditImage &>(dialog);
        editor.show();
        editor.RunCommand(33);
        editor.RunCommand(10);
        editor.RunCommand(29);
        QKeyEvent ctrlZ(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        QApplication::sendEvent(&editor, &ctrlZ);
        for (int i = 0; i < editor.lstImgEdit->count(); ++i)
            lines << editor.lstImgEdit->item(i)->text();
        // Set only now, so that the yes answers what closing asks and not the refusal above.
        runner.onMessage = [](const MessageRequest &) { return int(mrYes); };
        editor.close();
        return editor.result();
    };
    w.Action("ImageEditCmd")->trigger();
    EXPECT_TRUE(refused);
    EXPECT_EQ(lines, QStringList{QStringLiteral("색상반전")});
    const QImage result = img->Picture().Image();
    ASSERT_EQ(result.size(), QSize(120, 80));
    // Red FF0000 inverts to 00FFFF; the mask drops the alpha byte.
    EXPECT_EQ(result.pixel(5, 5) & 0xFFFFFF, 0x00FFFFu) << "the red mark, negative, where it was";
    EXPECT_EQ(result.pixel(60, 40) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(img->Width(), boxW);
    EXPECT_EQ(img->Height(), boxH);
}
