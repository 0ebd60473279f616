/*
 * Plays a user's part in the open and save choosers and checks both the path they return and the
 * dialog they put up. Each table row gets a fresh scripted runner, whose callback receives the
 * dialog, copies its settings into locals, picks a file if the row names one and returns how the
 * dialog ends. The expectations run after the chooser has returned, on those copies.
 */
#include "FileChooser.h"
#include "ModalRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

// Both choosers against a scripted answer: what comes back for each way the
// dialog can end, and the dialog the callers rely on (theirs, Qt's own, in the
// right mode, with the overwrite question left to the saving caller).
TEST(FileChooser, AnswersWhatTheDialogChoseAndNothingWhenItWasDeclined)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The canonical form matters because the temporary path may contain a symbolic link, and the
    // folder is compared below with the dialog's canonical directory.
    const QString folder = QDir(dir.path()).canonicalPath();
    // Only the name matters, so the file stays empty. It must exist for the open rows, including
    // the one that types 목록 and gets 목록.dgp through the suffix dgp.
    QFile existing(folder + "/목록.dgp");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    struct Case {
        const char *name;
        bool save;
        int result;       // how the dialog ends
        QString proposed; // the name a saving caller offers
        QString select;   // what the user picks or types, empty for nothing
        QString suffix;   // the caller's default suffix
        QString expected; // file name below the folder, empty for none
    };
    const Case cases[] = {
        {"open: declined with a file picked", false, QDialog::Rejected, "", "목록.dgp", "", ""},
        {"open: accepted with a file picked", false, QDialog::Accepted, "", "목록.dgp", "", "목록.dgp"},
        {"open: accepted with nothing picked", false, QDialog::Accepted, "", "", "", ""},
        {"open: a typed name gets the suffix", false, QDialog::Accepted, "", "목록", "dgp", "목록.dgp"},
        {"save: declined", true, QDialog::Rejected, "새목록.dgp", "", "dgp", ""},
        {"save: the offer kept", true, QDialog::Accepted, "새목록.dgp", "", "dgp", "새목록.dgp"},
        {"save: a typed name gets the suffix", true, QDialog::Accepted, "", "표", "dgp", "표.dgp"},
        {"save: an existing file is answered unasked", true, QDialog::Accepted, "", "목록.dgp", "dgp", "목록.dgp"},
    };
    QWidget owner;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModalRunner runner;
        // Declared after the runner, so it is destroyed first, at the end of each row.
        ScopedModalRunner scope(runner);
        QString caption, directory, objectName;
        QStringList filters;
        // These start false, so the owner, mode and Qt checks fail if the callback never ran.
        bool ownedByCaller = false, rightMode = false, qtOwn = false, overwriteLeftToCaller = false;
        runner.onDialog = [&](QDialog &d) {
            // A cast to a reference throws if the dialog is of another type.
            auto &fd = dynamic_cast<QFileDialog &>(d);
            caption = fd.windowTitle();
            directory = fd.directory().canonicalPath();
            objectName = fd.objectName();
            filters = fd.nameFilters();
            ownedByCaller = fd.parentWidget() == &owner;
            rightMode = c.save ? fd.acceptMode() == QFileDialog::AcceptSave
                               : fd.acceptMode() == QFileDialog::AcceptOpen
                                     && fd.fileMode() == QFileDialog::ExistingFile;
            qtOwn = fd.testOption(QFileDialog::DontUseNativeDialog);
            overwriteLeftToCaller = fd.testOption(QFileDialog::DontConfirmOverwrite);
            // With nothing to select, the dialog is left as the chooser set it up: that is how the
            // offered 새목록.dgp comes back.
            if (!c.select.isEmpty())
                fd.selectFile(c.select);
            return c.result;
        };
        // The two argument orders differ: saving takes the object name last, opening takes it
        // before the suffix.
        const QString chosen =
            c.save ? ChooseSaveFile(&owner, "템플릿 저장", folder, "Report Template File(*.dgp)", c.suffix, c.proposed,
                                    "sdTemplate")
                   : ChooseExistingFile(&owner, "템플릿 저장", folder, "Report Template File(*.dgp)", "sdTemplate",
                                        c.suffix);
        EXPECT_EQ(runner.dialogCount, 1);
        EXPECT_TRUE(runner.messages.isEmpty());
        // Qt compares null and empty strings as equal, so either passes for a declined dialog.
        EXPECT_EQ(chosen, c.expected.isEmpty() ? QString() : folder + "/" + c.expected);
        EXPECT_EQ(caption, QString("템플릿 저장"));
        EXPECT_EQ(directory, folder);
        EXPECT_EQ(objectName, QString("sdTemplate"));
        EXPECT_EQ(filters, QStringList{"Report Template File(*.dgp)"});
        EXPECT_TRUE(ownedByCaller);
        EXPECT_TRUE(rightMode);
        EXPECT_TRUE(qtOwn);
        EXPECT_EQ(overwriteLeftToCaller, c.save);
    }
}
