#include "FileChooser.h"
#include "ModalRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

TEST(FileChooser, AnswersTheChosenFileOnlyWhenTheDialogAcceptsOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    QFile existing(folder + "/목록.dgp");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    struct Case {
        const char *name;
        int result;       // how the dialog ends
        QString select;   // what the user picks or types, empty for nothing
        QString suffix;   // the caller's default suffix
        QString expected; // file name below the folder, empty for none
    };
    const Case cases[] = {
        {"declined with a file picked", QDialog::Rejected, "목록.dgp", "", ""},
        {"accepted with a file picked", QDialog::Accepted, "목록.dgp", "", "목록.dgp"},
        {"accepted with nothing picked", QDialog::Accepted, "", "", ""},
        {"a typed name gets the suffix", QDialog::Accepted, "목록", "dgp", "목록.dgp"},
    };
    QWidget owner;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        QString caption, directory, objectName;
        QStringList filters;
        bool ownedByCaller = false, openMode = false, existingOnly = false, qtOwn = false;
        runner.onDialog = [&](QDialog &d) {
            auto &fd = dynamic_cast<QFileDialog &>(d);
            caption = fd.windowTitle();
            directory = fd.directory().canonicalPath();
            objectName = fd.objectName();
            filters = fd.nameFilters();
            ownedByCaller = fd.parentWidget() == &owner;
            openMode = fd.acceptMode() == QFileDialog::AcceptOpen;
            existingOnly = fd.fileMode() == QFileDialog::ExistingFile;
            qtOwn = fd.testOption(QFileDialog::DontUseNativeDialog);
            if (!c.select.isEmpty())
                fd.selectFile(c.select);
            return c.result;
        };
        const QString chosen = ChooseExistingFile(&owner, "그림파일 선택", folder, "Report Template File(*.dgp)",
                                                  "odTemplate", c.suffix);
        EXPECT_EQ(runner.dialogCount, 1);
        EXPECT_EQ(chosen, c.expected.isEmpty() ? QString() : folder + "/" + c.expected);
        EXPECT_EQ(caption, QString("그림파일 선택"));
        EXPECT_EQ(directory, folder);
        EXPECT_EQ(objectName, QString("odTemplate"));
        EXPECT_EQ(filters, QStringList{"Report Template File(*.dgp)"});
        EXPECT_TRUE(ownedByCaller);
        EXPECT_TRUE(openMode);
        EXPECT_TRUE(existingOnly);
        EXPECT_TRUE(qtOwn);
    }
}

TEST(FileChooser, SaveAnswersTheNameAsTypedAndLeavesExistingFilesToTheCaller)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    QFile existing(folder + "/자료.mdb");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    struct Case {
        const char *name;
        int result;       // how the dialog ends
        QString proposed; // the name the caller offers
        QString select;   // what the user types, empty to keep the offer
        QString expected; // file name below the folder, empty for none
    };
    const Case cases[] = {
        {"declined", QDialog::Rejected, "새자료.mdb", "", ""},
        {"the offer kept", QDialog::Accepted, "새자료.mdb", "", "새자료.mdb"},
        {"a typed name gets the suffix", QDialog::Accepted, "", "목록", "목록.mdb"},
        {"an existing file is answered as it is", QDialog::Accepted, "", "자료.mdb", "자료.mdb"},
    };
    QWidget owner;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        QString caption, objectName;
        bool saveMode = false, ownQuestion = false, qtOwn = false;
        runner.onDialog = [&](QDialog &d) {
            auto &fd = dynamic_cast<QFileDialog &>(d);
            caption = fd.windowTitle();
            objectName = fd.objectName();
            saveMode = fd.acceptMode() == QFileDialog::AcceptSave;
            ownQuestion = fd.testOption(QFileDialog::DontConfirmOverwrite);
            qtOwn = fd.testOption(QFileDialog::DontUseNativeDialog);
            if (!c.select.isEmpty())
                fd.selectFile(c.select);
            return c.result;
        };
        const QString chosen = ChooseSaveFile(&owner, "다른 이름으로 자료 저장", folder,
                                              "Microsoft Access Files(*.mdb)", "mdb", c.proposed, "sdData");
        EXPECT_EQ(runner.dialogCount, 1);
        EXPECT_TRUE(runner.messages.isEmpty());
        EXPECT_EQ(chosen, c.expected.isEmpty() ? QString() : folder + "/" + c.expected);
        EXPECT_EQ(caption, QString("다른 이름으로 자료 저장"));
        EXPECT_EQ(objectName, QString("sdData"));
        EXPECT_TRUE(saveMode);
        EXPECT_TRUE(ownQuestion);
        EXPECT_TRUE(qtOwn);
    }
}
