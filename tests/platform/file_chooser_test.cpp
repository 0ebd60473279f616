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
