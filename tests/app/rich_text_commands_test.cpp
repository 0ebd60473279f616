// The rich-text, MP3 track-list and insert-symbol commands on a real main
// window, their dialogs answered through the modal seam.
#include "ModalRunner.h"
#include "RtfReader.h"
#include "UCharacterEdit.h"
#include "UJSpecialCharacter.h"
#include "UReadMP3.h"
#include "XQDAutoCD.h"
#include "XQDLabel.h"
#include "XQDRichLabel.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

template <class T>
QVector<T *> OfClass(const TXQDesigner &d)
{
    QVector<T *> out;
    for (TXQGraphic *o : d.Objects())
        if (auto *t = dynamic_cast<T *>(o))
            out << t;
    return out;
}

class RichTextCommandsTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    Tfrm_Main w;
    TXQDesigner *d = nullptr;
    void SetUp() override
    {
        w.resize(900, 700);
        w.show();
        w.Doc().mstrCurrentDGFFile = QStringLiteral("/tmp/x.dgf");
        w.SetFileMenuEnabled();
        d = w.CurrentDesigner();
        ASSERT_NE(d, nullptr);
    }
};

} // namespace

TEST_F(RichTextCommandsTest, RichLabelToolKeepsAWrittenLabelAndRemovesAnEmptyOne)
{
    ASSERT_TRUE(w.Action("XqRichLabelcmd")->isEnabled());
    // Written and confirmed: kept, selected, its RTF as caption.
    runner.onDialog = [](QDialog &dlg) -> int {
        auto *e = qobject_cast<TfrmCharacterEdit *>(&dlg);
        if (!e)
            return QDialog::Rejected;
        e->RichEdit->insertPlainText(QStringLiteral("라벨 text"));
        e->btnDesignerDEL->click();
        return e->result();
    };
    w.Action("XqRichLabelcmd")->trigger();
    QVector<TXQRichLabel *> labels = OfClass<TXQRichLabel>(*d);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(RtfToPlainText(labels[0]->Caption().toLatin1()), QStringLiteral("라벨 text"));
    EXPECT_TRUE(labels[0]->Visible());
    EXPECT_TRUE(labels[0]->WordWrap());
    EXPECT_FALSE(labels[0]->AutoSize());
    ASSERT_EQ(d->SelectedObjects().size(), 1);
    EXPECT_EQ(d->SelectedObjects()[0].obj, labels[0]);
    EXPECT_FALSE(d->PropertyEditing());
    EXPECT_EQ(d->DrawObjectType(), otNone);

    // Closed without "확인": the new label goes again.
    runner.onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    w.Action("XqRichLabelcmd")->trigger();
    labels = OfClass<TXQRichLabel>(*d);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(d->SelectedObjects().isEmpty());
    EXPECT_FALSE(d->PropertyEditing());
    EXPECT_EQ(d->DrawObjectType(), otNone);

    // The properties path edits the kept label.
    runner.onDialog = [](QDialog &dlg) -> int {
        auto *e = qobject_cast<TfrmCharacterEdit *>(&dlg);
        if (!e)
            return QDialog::Rejected;
        EXPECT_EQ(e->RichEdit->toPlainText(), QStringLiteral("라벨 text"));
        e->RichEdit->moveCursor(QTextCursor::End);
        e->RichEdit->insertPlainText(QStringLiteral("!"));
        e->btnDesignerDEL->click();
        return e->result();
    };
    labels[0]->ShowPropertyEditor(2);
    EXPECT_EQ(RtfToPlainText(labels[0]->Caption().toLatin1()), QStringLiteral("라벨 text!"));
}

TEST_F(RichTextCommandsTest, TrackListToolOpensTheDialogThenTheInPlaceEditor)
{
    QTemporaryDir album;
    {
        // Two frames of MPEG-1 layer III, 128 kbit/s, 44.1 kHz.
        QByteArray frame(417, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        QFile f(album.filePath("Song.mp3"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(frame + frame);
    }
    ASSERT_TRUE(w.Action("XQReadMP3Cmd")->isEnabled());
    // Cancelled: nothing placed, the select tool back.
    runner.onDialog = [](QDialog &dlg) {
        EXPECT_NE(qobject_cast<TfrmReadMP3 *>(&dlg), nullptr);
        return int(QDialog::Rejected);
    };
    w.Action("XQReadMP3Cmd")->trigger();
    EXPECT_TRUE(OfClass<TXQAutoCD>(*d).isEmpty());
    EXPECT_EQ(d->DrawObjectType(), otNone);

    runner.onDialog = [&](QDialog &dlg) -> int {
        if (auto *fd = qobject_cast<QFileDialog *>(&dlg)) {
            fd->selectFile(album.path());
            return QDialog::Accepted;
        }
        auto *frm = qobject_cast<TfrmReadMP3 *>(&dlg);
        if (!frm)
            return QDialog::Rejected;
        frm->btnReadMP3->click();
        frm->btnOK->click();
        return frm->result();
    };
    w.Action("XQReadMP3Cmd")->trigger();
    const QVector<TXQAutoCD *> lists = OfClass<TXQAutoCD>(*d);
    ASSERT_EQ(lists.size(), 1);
    TXQAutoCD *cd = lists[0];
    EXPECT_TRUE(cd->Caption().startsWith(QStringLiteral("MP3 Files\r\n\r\n")));
    EXPECT_TRUE(cd->Caption().contains(QStringLiteral(" 1.  Song / Non Artist")));
    // The list is open for typing, all of it selected.
    EXPECT_TRUE(cd->Editing);
    ASSERT_NE(cd->EditBox(), nullptr);
    EXPECT_EQ(cd->EditBox()->textCursor().selectionStart(), 0);
    EXPECT_EQ(cd->EditBox()->textCursor().selectionEnd(), cd->EditBox()->toPlainText().size());
    EXPECT_TRUE(d->PropertyEditing());
    // Leaving the editor gives the page back (and before the window goes).
    cd->EditBoxExit();
    EXPECT_FALSE(cd->Editing);
    EXPECT_FALSE(d->PropertyEditing());
    EXPECT_TRUE(d->Modified());

    // The directory tool is not offered: no tool places an empty listing.
    EXPECT_FALSE(w.Action("XQDspDirFileCmd")->isEnabled());
    EXPECT_FALSE(w.Commands().HasHandler("XQDspDirFileCmd"));
}

TEST_F(RichTextCommandsTest, InsertSymbolEndsTheEditAndAppendsToTheSelectedLabel)
{
    w.Action("XQLabelCmd")->trigger();
    const QVector<TXQLabel *> labels = OfClass<TXQLabel>(*d);
    ASSERT_EQ(labels.size(), 1);
    TXQLabel *label = labels[0];
    ASSERT_TRUE(label->Editing); // a drawn label starts with its text being typed
    label->EditBox()->insertPlainText(QStringLiteral("Tel")); // typing over the selected default
    ASSERT_EQ(label->Caption(), QStringLiteral("Tel"));
    ASSERT_TRUE(w.Action("EditInsertSymbolCmd")->isEnabled());

    bool editingDuring = true;
    TXQGraphic *target = nullptr;
    runner.onDialog = [&](QDialog &dlg) -> int {
        auto *frm = qobject_cast<TfrmJSpecialCharacter *>(&dlg);
        if (!frm)
            return QDialog::Rejected;
        editingDuring = label->Editing;
        target = frm->objCurrSelect;
        frm->SgFontDo->setCurrentCell(0, 9); // ☏
        frm->btnInput->click();
        frm->SpeedButton1->click();
        return frm->result();
    };
    w.Action("EditInsertSymbolCmd")->trigger();
    EXPECT_EQ(runner.dialogCount, 1);
    EXPECT_FALSE(editingDuring);
    EXPECT_EQ(target, label);
    EXPECT_EQ(label->Caption(), QStringLiteral("Tel☏"));
    ASSERT_EQ(d->SelectedObjects().size(), 1);
    EXPECT_EQ(d->SelectedObjects()[0].obj, label);

    // With nothing selected the command is off and opens nothing.
    d->UnselectAll();
    EXPECT_FALSE(w.Action("EditInsertSymbolCmd")->isEnabled());
    w.Action("EditInsertSymbolCmd")->trigger();
    EXPECT_EQ(runner.dialogCount, 1);
    EXPECT_EQ(label->Caption(), QStringLiteral("Tel☏"));
}
