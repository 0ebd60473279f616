// Qt's own parts of the program speak Korean once the program has set up its
// application: the file dialogs' titles, labels, buttons and tool tips.
#include "FileChooser.h"
#include "ModalRunner.h"
#include "ProgramStart.h"
#include "app_test_helpers.h"
#include "frm_Main.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTranslator>

namespace {

// A text with a Latin word left once accelerators such as "(&O)" are gone.
bool HasLatinWord(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
    return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

// Every text the user reads on a file dialog that is still in English.
QStringList EnglishTexts(QFileDialog &dlg)
{
    QStringList english;
    if (dlg.windowTitle().isEmpty() || HasLatinWord(dlg.windowTitle()))
        english << QStringLiteral("title: ") + dlg.windowTitle();
    for (QLabel *l : dlg.findChildren<QLabel *>())
        if (HasLatinWord(l->text()))
            english << QStringLiteral("label: ") + l->text();
    for (QAbstractButton *b : dlg.findChildren<QAbstractButton *>()) {
        if (HasLatinWord(b->text()))
            english << QStringLiteral("button: ") + b->text();
        if (HasLatinWord(b->toolTip()))
            english << QStringLiteral("tip: ") + b->toolTip();
    }
    return english;
}

class KoreanTextsTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QStringList english;
    QStringList titles;
    int buttons = 0;

    void SetUp() override
    {
        PrepareApplication();
        runner.onDialog = [this](QDialog &dlg) {
            auto *fd = qobject_cast<QFileDialog *>(&dlg);
            if (!fd)
                return int(QDialog::Rejected);
            titles << fd->windowTitle();
            buttons += fd->findChildren<QAbstractButton *>().size();
            english << EnglishTexts(*fd);
            return int(QDialog::Rejected);
        };
    }
    // The translations stay with this test only.
    void TearDown() override
    {
        for (QTranslator *t : qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly))
            delete t;
    }
};

} // namespace

TEST_F(KoreanTextsTest, FileDialogsOfTheMainWindowAreKorean)
{
    Tfrm_Main w;
    w.InstallSheetDialog([] { return int(mrOk); }, [](TXQDesigner *) {});
    w.Commands().Execute("FileOpenCmd", &w);
    w.Commands().Execute("FileNewCmd", &w);
    w.FileSaveAsCmdExecute(&w);
    // The chooser the other windows share, also where they give no title.
    ChooseExistingFile(&w, QString(), home.path(), QStringLiteral("MDB Files(*.mdb)"));
    ChooseSaveFile(&w, QString(), home.path(), QStringLiteral("PDF Files(*.pdf)"), QStringLiteral("pdf"));
    ASSERT_EQ(titles.size(), 4);
    EXPECT_EQ(titles.value(0), QStringLiteral("디자인 파일 열기"));
    EXPECT_GT(buttons, 4 * 2); // the dialogs were read with their buttons in place
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(" | ")).toStdString();
}
