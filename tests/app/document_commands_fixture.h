#pragma once
// The main window's document commands as a user issues them: the window,
// its modal answers and the files a case writes.
#include "DataModule.h"
#include "DesignFileHead.h"
#include "DgnObjectList.h"
#include "DgnPrimitives.h"
#include "MainSheetCommands.h"
#include "MainDocument.h"
#include "ModalRunner.h"
#include "XQDObjectFactory.h"
#include "XQDRuler.h"
#include "XQDLabel.h"
#include "XQDPvLabel.h"
#include "XQDesigner.h"
#include "XQDesignDocument.h"
#include "../designer/old_design_fixtures.h"
#include "app_test_helpers.h"
#include "file_size_limit.h"
#include "label_places.h"
#include "named_files.h"
#include "XQSheet.h"
#include "frm_Main.h"
#include "frm_SelectSheet.h"
#include "sheet_record_helpers.h"
#include "test_support.h"

#include <functional>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Named, not anonymous: the cases of both files are of one test suite,
// which must see one fixture class.
namespace doccmd {

using testsupport::ReadAll;
using testsupport::WriteAll;

inline int Count(const QVector<MessageRequest> &messages, const QString &text)
{
    int n = 0;
    for (const MessageRequest &m : messages)
        n += m.text == text;
    return n;
}

const QString kSaveQuestion = QStringLiteral("작업한 디자인을 저장 할까요?");

class DocumentCommandsTest : public ::testing::Test {
protected:
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    QTemporaryDir files;
    int sheetResult = mrOk;
    int sheetDialogs = 0;
    QStringList answers; // files the file dialogs choose, in order; empty: cancel
    QStringList dialogTitles;

    void SetUp() override
    {
        runner.onDialog = [this](QDialog &dlg) {
            auto *fd = qobject_cast<QFileDialog *>(&dlg);
            if (!fd)
                return int(QDialog::Rejected);
            dialogTitles << fd->windowTitle();
            if (answers.isEmpty())
                return int(QDialog::Rejected);
            fd->selectFile(answers.takeFirst());
            return int(QDialog::Accepted);
        };
    }

    void Install(Tfrm_Main &w)
    {
        w.InstallSheetDialog([this] { ++sheetDialogs; return sheetResult; },
                             [](TXQDesigner *d) { d->PutSheet(A4Labels3x7(), 1); });
    }

    QString Path(const QString &name) const { return files.filePath(name); }

    // The window as a user sees it, with the scripted sheet.
    void ShowInstalled(Tfrm_Main &w)
    {
        Install(w);
        w.resize(1000, 700);
        w.show();
    }

    // A design saved by another window of its own: the user's file.
    void SavedElsewhere(const QString &name, bool shapes)
    {
        Tfrm_Main other;
        Install(other);
        NewSavedAs(other, name, shapes);
    }

    // New with the scripted sheet, one rectangle and one ellipse placed by their tools.
    void NewWithTwoShapes(Tfrm_Main &w)
    {
        w.Commands().Execute("FileNewCmd", w.Action("FileNewCmd"));
        ASSERT_TRUE(w.CurrentPageShowsOutline());
        w.Commands().Execute("XQRectCmd", w.Action("XQRectCmd"));
        w.Commands().Execute("XQCircleCmd", w.Action("XQCircleCmd"));
        ASSERT_EQ(w.CurrentDesigner()->ObjectCount(), 2);
    }

    // A fresh design with the two shapes and unsaved work, the one before
    // closed without saving and no message kept: the window's title.
    QString NewUnsavedWork(Tfrm_Main &w)
    {
        runner.onMessage = [](const MessageRequest &) { return int(mrNo); };
        if (w.DocumentOpen())
            w.Commands().Execute("FileCloseCmd", &w);
        NewWithTwoShapes(w);
        runner.messages.clear();
        return w.windowTitle();
    }

    // A fresh design with the two shapes and unsaved work (the one before
    // closed without saving), then file dropped on its page, its messages
    // answered by answer and a wait on a FIFO ended. The window's title
    // before the drop.
    QString DropOnNewUnsavedWork(Tfrm_Main &w, const QString &file,
                                 const std::function<int(const MessageRequest &)> &answer)
    {
        const QString title = NewUnsavedWork(w);
        runner.onMessage = answer;
        const testsupport::FifoWaitEnder ender(file);
        DropFile(w.CurrentDesigner()->viewport(), file);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return title;
    }

    // A new document, with the two shapes or empty, saved under a name.
    void NewSavedAs(Tfrm_Main &w, const QString &name, bool shapes)
    {
        if (shapes)
            NewWithTwoShapes(w);
        else
            w.Commands().Execute("FileNewCmd", &w);
        answers << Path(name);
        ASSERT_TRUE(w.FileSaveAsCmdExecute(&w));
    }

    // Three pages, the two shapes on the first, saved as "three.dgf": its bytes.
    QByteArray ThreePagesSaved(Tfrm_Main &w)
    {
        NewWithTwoShapes(w);
        w.AddPageClick();
        w.AddPageClick();
        answers << Path("three.dgf");
        EXPECT_TRUE(w.FileSaveAsCmdExecute(&w));
        return ReadAll(Path("three.dgf"));
    }
};

} // namespace doccmd

using namespace doccmd;
