// The rich-text label and its editor, driven through the modal seam; the RTF
// the editor gives is read back by our own reader.
#include "ModalRunner.h"
#include "RtfReader.h"
#include "UCharacterEdit.h"
#include "XQDRichLabel.h"
#include "XQPObjects.h"
#include "XQShapeInfoDialog.h"
#include "objects_test_helpers.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

// A page whose dialogs have a real owner window.
class RichSurface : public FakeSurface {
public:
    QWidget host;
    int hides = 0;
    RichSurface() { host.resize(400, 300); }
    QWidget *DialogOwner() override { return &host; }
    QWidget *EditorParent() override { return &host; }
    void HideGrabHandles(TXQGraphic *) override { ++hides; }
};

struct Editor {
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    // What the test does with the rich editor; other dialogs are handed to onOther.
    std::function<int(TfrmCharacterEdit &)> onEditor;
    std::function<int(QDialog &)> onOther = [](QDialog &) { return int(QDialog::Rejected); };
    Editor()
    {
        runner.onDialog = [this](QDialog &d) -> int {
            if (auto *e = qobject_cast<TfrmCharacterEdit *>(&d)) {
                e->show();
                const int r = onEditor ? onEditor(*e) : int(QDialog::Rejected);
                e->hide();
                return r;
            }
            return onOther(d);
        };
    }
};

// Confirms the editor as its "확인" button does.
int Confirm(TfrmCharacterEdit &e)
{
    e.btnDesignerDEL->click();
    return e.result();
}

std::unique_ptr<QTextDocument> Parse(const QString &rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    RtfToDocument(rtf, *doc);
    return doc;
}

QTextCharFormat FirstCharFormat(const QTextDocument &doc)
{
    return doc.begin().begin().fragment().charFormat();
}

} // namespace

TEST(RichLabel, BoldRedJustifiedTextComesBackFromTheCaptionAndTheJustifySwitchReopens)
{
    RichSurface page;
    auto label = MakeKind<TXQRichLabel>(otRichLabel, page);
    label->SetObjectBounds(TRect(10, 10, 210, 60));
    Editor ed;
    ed.onOther = [](QDialog &d) -> int {
        auto *c = qobject_cast<QColorDialog *>(&d);
        if (!c)
            return QDialog::Rejected;
        EXPECT_EQ(c->objectName(), QStringLiteral("ColorDialog"));
        c->setCurrentColor(Qt::red);
        return QDialog::Accepted;
    };
    ed.onEditor = [](TfrmCharacterEdit &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("확장 문자열 등록정보"));
        QTest::keyClicks(e.RichEdit, QStringLiteral("Bold red words"));
        e.RichEdit->selectAll();
        e.btnBold->click();
        e.btnFontColor->click();
        e.btnBothSides->click();
        EXPECT_TRUE(e.mbBothSide);
        EXPECT_FALSE(e.btnLeft->isChecked() || e.btnCenter->isChecked() || e.btnRight->isChecked());
        return Confirm(e);
    };
    EXPECT_TRUE(label->ShowPropertyEditor(3));
    EXPECT_TRUE(label->Editing);
    EXPECT_TRUE(label->Visible());
    EXPECT_FALSE(page.editing); // the page has its keys back
    EXPECT_EQ(label->strRtfRealText, QStringLiteral("Bold red words"));

    ASSERT_TRUE(label->Caption().startsWith(QLatin1String("{\\rtf")));
    auto doc = Parse(label->Caption());
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("Bold red words"));
    EXPECT_TRUE(doc->begin().blockFormat().alignment() & Qt::AlignJustify);
    const QTextCharFormat f = FirstCharFormat(*doc);
    EXPECT_GE(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(label->mbBothSide);

    // Reopened: the switch presses the justify button and justifies the caret's paragraph.
    const QString caption = label->Caption();
    bool pressed = false, justified = false;
    ed.onEditor = [&](TfrmCharacterEdit &e) {
        pressed = e.btnBothSides->isChecked();
        justified = e.RichEdit->textCursor().blockFormat().alignment() & Qt::AlignJustify;
        EXPECT_EQ(e.RichEdit->toPlainText(), QStringLiteral("Bold red words"));
        return int(QDialog::Rejected);
    };
    page.modifiedWrites = 0;
    EXPECT_TRUE(label->ShowPropertyEditor(2));
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(justified);
    // Not confirmed: the caption stays, the page is marked all the same.
    EXPECT_EQ(label->Caption(), caption);
    EXPECT_GT(page.modifiedWrites, 0);
}

// The editor shows a print token as typed, whichever way the stored RTF
// spells it: escaped as the editor writes it, or as a group of its own as
// RTF written by hand has it, which prints as the token too. Confirmed as it
// opened, the caption stays as stored; confirmed with an edit, the editor
// stores the token as it writes it.
TEST(RichLabel, TheEditorShowsATokenAsTyped)
{
    RichSurface page;
    const QString head =
        QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 굴림;}}\\pard\\f0\\fs20 ");
    for (const QString &spelled :
         {QStringLiteral("\\{DATE\\} {\\b \\{PAGE\\}}"), QStringLiteral("{DATE} {\\b {PAGE}}")}) {
        SCOPED_TRACE(spelled.toStdString());
        auto label = MakeKind<TXQRichLabel>(otRichLabel, page);
        label->SetObjectBounds(TRect(10, 10, 210, 60));
        label->SetCaption(head + QStringLiteral("작성일 ") + spelled + QStringLiteral("\\par}"));
        Editor ed;
        QString shown;
        ed.onEditor = [&](TfrmCharacterEdit &e) {
            shown = e.RichEdit->toPlainText();
            return Confirm(e);
        };
        const QString stored = label->Caption();
        label->ShowPropertyEditor(2);
        EXPECT_EQ(shown, QStringLiteral("작성일 {DATE} {PAGE}"));
        EXPECT_EQ(label->Caption(), stored);
        ed.onEditor = [&](TfrmCharacterEdit &e) {
            e.RichEdit->moveCursor(QTextCursor::End);
            e.RichEdit->insertPlainText(QStringLiteral("!"));
            return Confirm(e);
        };
        label->ShowPropertyEditor(2);
        EXPECT_EQ(Parse(label->Caption())->toPlainText(), QStringLiteral("작성일 {DATE} {PAGE}!"));
    }
}

TEST(RichLabel, NewLabelEditorClosedWithoutOkLeavesAnEmptyCaption)
{
    RichSurface page;
    auto label = MakeKind<TXQRichLabel>(otRichLabel, page);
    Editor ed;
    ed.onEditor = [](TfrmCharacterEdit &e) {
        QTest::keyClicks(e.RichEdit, QStringLiteral("typed, never confirmed"));
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(label->ShowPropertyEditor(3)); // never dropped because of the editor
    EXPECT_TRUE(label->Caption().isEmpty());
    EXPECT_TRUE(label->Transparent());
    EXPECT_EQ(page.hides, 1);
    EXPECT_FALSE(page.editing);
    EXPECT_TRUE(label->Visible());

    // Confirmed without text: an empty caption as well.
    ed.onEditor = [](TfrmCharacterEdit &e) { return Confirm(e); };
    EXPECT_TRUE(label->ShowPropertyEditor(3));
    EXPECT_TRUE(label->Caption().isEmpty());
    // Modes without an editor change nothing and still answer True.
    ed.onEditor = [](TfrmCharacterEdit &) -> int {
        ADD_FAILURE() << "no editor for this mode";
        return QDialog::Rejected;
    };
    EXPECT_TRUE(label->ShowPropertyEditor(1));
    EXPECT_TRUE(label->ShowPropertyEditor(4));
}

TEST(RichLabel, ANewDocumentTypesInGulim10AndTheSizeBoxRefusesLetters)
{
    RichSurface page;
    auto label = MakeKind<TXQRichLabel>(otRichLabel, page);
    Editor ed;
    ed.onEditor = [&](TfrmCharacterEdit &e) {
        EXPECT_EQ(e.CBFontName->currentText(), QStringLiteral("굴림"));
        EXPECT_EQ(e.CBFontSize->currentText(), QStringLiteral("10"));
        QTest::keyClicks(e.RichEdit, QStringLiteral("ab"));
        // Letters: the message, and the typing size stays.
        QLineEdit *size = e.CBFontSize->lineEdit();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("abc"));
        QTest::keyClick(size, Qt::Key_Return);
        EXPECT_EQ(ed.runner.messages.size(), 1);
        EXPECT_EQ(e.RichEdit->currentCharFormat().fontPointSize(), 10);
        EXPECT_EQ(e.CBFontSize->currentText(), QStringLiteral("10"));
        // A number not in the list is taken.
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("13"));
        QTest::keyClick(size, Qt::Key_Return);
        EXPECT_EQ(ed.runner.messages.size(), 1);
        QTest::keyClicks(e.RichEdit, QStringLiteral("cd"));
        return Confirm(e);
    };
    label->ShowPropertyEditor(3);
    ASSERT_EQ(ed.runner.messages.size(), 1);
    EXPECT_EQ(ed.runner.messages[0].text, QStringLiteral("'abc' is not a valid integer value"));
    auto doc = Parse(label->Caption());
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("abcd"));
    QVector<QPair<QString, qreal>> runs;
    for (auto it = doc->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        runs.append({it.fragment().text(), f.fontPointSize()});
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("굴림"))
            << it.fragment().text().toStdString();
    }
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0], qMakePair(QStringLiteral("ab"), qreal(10)));
    EXPECT_EQ(runs[1], qMakePair(QStringLiteral("cd"), qreal(13)));
}

TEST(RichLabel, BackgroundGoesThroughTheFillDialog)
{
    RichSurface page;
    auto label = MakeKind<TXQRichLabel>(otRichLabel, page);
    label->SetCaption(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 filled\\par}"));
    label->SetTransparent(false);
    label->SetColor(clYellow);
    Editor ed;
    // A coloured label opens the editor on that background, not transparent.
    ed.onOther = [](QDialog &d) -> int {
        auto *fill = qobject_cast<TfrmFillColor *>(&d);
        if (!fill)
            return QDialog::Rejected;
        EXPECT_FALSE(fill->chkFillBox->isChecked());
        EXPECT_TRUE(fill->pnColorSelect->isEnabled());
        fill->chkFillBox->click();
        EXPECT_FALSE(fill->pnColorSelect->isEnabled());
        fill->btnColorCheck->click();
        return fill->result();
    };
    ed.onEditor = [](TfrmCharacterEdit &e) {
        EXPECT_EQ(e.BackgroundColor(), clYellow);
        EXPECT_EQ(e.RichEdit->palette().color(QPalette::Base), QColor(Qt::yellow));
        EXPECT_FALSE(e.RtfFillChk);
        e.btnFillColor->click();
        EXPECT_TRUE(e.RtfFillChk);
        EXPECT_TRUE(e.RtfTransparent);
        return Confirm(e);
    };
    label->ShowPropertyEditor(2);
    EXPECT_TRUE(label->Transparent());
    EXPECT_EQ(Parse(label->Caption())->toPlainText(), QStringLiteral("filled"));

    // And back to a colour: the swatch chosen becomes the label's colour.
    ed.onOther = [](QDialog &d) -> int {
        auto *fill = qobject_cast<TfrmFillColor *>(&d);
        if (!fill)
            return QDialog::Rejected;
        fill->chkFillBox->click();
        fill->SetSelectedColor(clAqua);
        fill->btnColorCheck->click();
        return fill->result();
    };
    ed.onEditor = [](TfrmCharacterEdit &e) {
        EXPECT_TRUE(e.RtfFillChk);
        e.btnFillColor->click();
        EXPECT_EQ(e.BackgroundColor(), clAqua);
        return Confirm(e);
    };
    label->ShowPropertyEditor(2);
    EXPECT_FALSE(label->Transparent());
    EXPECT_EQ(label->Color(), clAqua);

    // A fill dialog closed without its button changes nothing but the switch.
    ed.onOther = [](QDialog &d) -> int {
        if (auto *fill = qobject_cast<TfrmFillColor *>(&d))
            fill->chkFillBox->setChecked(true);
        return QDialog::Rejected;
    };
    ed.onEditor = [](TfrmCharacterEdit &e) {
        e.btnFillColor->click();
        EXPECT_EQ(e.BackgroundColor(), clAqua);
        EXPECT_TRUE(e.RtfFillChk);
        return Confirm(e);
    };
    label->ShowPropertyEditor(2);
    EXPECT_TRUE(label->Transparent());
}

TEST(RichLabel, KoreanAndCharactersBeyondCodePage949ReachThePrintRecordUnchanged)
{
    RichSurface page;
    page.sheet = LabelWithHole();
    auto label = MakeKind<TXQRichLabel>(otRichLabel, page);
    label->SetObjectBounds(page.sheet.Left + 5, page.sheet.Top + 5, 40, 10);
    const QString text = QStringLiteral("가나 ก Ω") + QChar(0x2126);
    Editor ed;
    ed.onEditor = [&](TfrmCharacterEdit &e) {
        e.RichEdit->insertPlainText(text);
        return Confirm(e);
    };
    label->ShowPropertyEditor(3);
    const QString caption = label->Caption();
    // RTF is plain ASCII: Korean as code-page bytes, the rest as \uN.
    for (QChar c : caption)
        ASSERT_LT(c.unicode(), 0x80);
    EXPECT_EQ(RtfToPlainText(caption.toLatin1()), text);

    RecordedPage paper;
    label->Print(paper.Canvas(), 0, 0, 0, 0);
    ASSERT_EQ(paper.Objects().size(), 1u);
    const auto *box = paper.At<TXQPTextBoxObject>(0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->FCaption, caption);
    EXPECT_EQ(box->FX, 500);
    EXPECT_EQ(box->FX2, 4500);
}

// Writes the editor with formatted text to /tmp; run by hand.
TEST(RichLabel, DISABLED_Screenshots)
{
    RichSurface page;
    auto label = MakeKind<TXQRichLabel>(otRichLabel, page);
    Editor ed;
    ed.onEditor = [](TfrmCharacterEdit &e) {
        e.RichEdit->insertPlainText(QStringLiteral("확장 문자열 "));
        e.btnBold->click();
        e.RichEdit->insertPlainText(QStringLiteral("굵게 "));
        e.btnBold->click();
        e.RichEdit->insertPlainText(QStringLiteral("\nRich text label"));
        e.btnCenter->click();
        QCoreApplication::processEvents();
        e.grab().save(QStringLiteral("/tmp/rich_frmCharacterEdit.png"));
        return int(QDialog::Rejected);
    };
    label->ShowPropertyEditor(3);
}
