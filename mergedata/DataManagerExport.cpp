// The data manager's export of the member grid: "엑셀 파일로 저장".
#include "UDataManager.h"

#include "GridExport.h"
#include "MemberModel.h"
#include "Progress.h"
#include "uCommon.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableView>

namespace {

// Asks before a file is replaced; false leaves it as it is.
bool MayReplace(QWidget *owner, const QString &path)
{
    // A free name needs no question, so the user is asked only when something would be
    // overwritten.
    if (!QFileInfo::exists(path))
        return true;
    return MsgYesNo(owner, QStringLiteral("이미 '") + QFileInfo(path).fileName() + QStringLiteral("' 파일이 있습니다.  ")
                               + QStringLiteral("기존 파일을 이 파일로 바꾸시겠습니까?"));
}

} // namespace

// Lets the extension of the chosen name decide the writer. With any extension other than these
// two, nothing is written and no message follows. The writers show their own errors, so only
// success is reported here.
void TfrmDataManager::lbmLM1_8Click()
{
    if (!NeedsFile())
        return;
    SetCaption(QStringLiteral("엑셀 파일로 저장(xls, csv)"));
    const QString path = AskSaveFile(QStringLiteral("Microsoft Excel Files(*.xlsx);;Text Files - CSV (*.csv)"),
                                     QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    // In upper case, so that "list.csv" and "list.CSV" reach the same writer.
    const QString ext = QFileInfo(path).suffix().toUpper();
    bool written = false;
    if (ext == QLatin1String("XLSX"))
        written = DBGridToExcel(path);
    else if (ext == QLatin1String("CSV"))
        written = DBGridToCSV(path);
    if (written)
        MsgInfo(this, ExtractFileNameNoExt(QFileInfo(path).fileName()) + QStringLiteral("파일이 정상적으로 변환 저장되었습니다."));
    if (QWidget *page = pgDBControl->currentWidget())
        page->update();
}

// Returns true only when the file was written; a refused replacement and a failed write both give
// false, which keeps the caller from announcing success.
bool TfrmDataManager::DBGridToExcel(const QString &strFileName)
{
    if (strFileName.isEmpty() || !NeedsFile())
        return false;
    if (!MayReplace(this, strFileName))
        return false;
    const QVector<TExportColumn> columns = GridExportColumns(*dgMember, *m_members, Db());
    // The progress is counted in cells: 5 columns and 20 members give a total of 100.
    const int total = static_cast<int>(columns.size()) * m_members->rowCount();
    QApplication::processEvents();
    TfrmProgress progress(this);
    progress.Start(QStringLiteral("엑셀파일로 저장"), QStringLiteral("엑셀파일로 변환하여 저장하고 있습니다."), total);
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error, notice;
    // The callback returns early inside a row: with 5 columns it skips 1 to 4 and redraws at 5, 10
    // and so on. The very last count is always shown.
    const bool ok = WriteGridXlsx(strFileName, ExtractFileNameNoExt(QFileInfo(strFileName).fileName()), *m_members,
                                  columns,
                                  [&](int done, int all) {
                                      // The bar counts cells; the window repaints after each row.
                                      if (done % columns.size() != 0 && done != all)
                                          return;
                                      progress.pbSelect->setValue(done);
                                      progress.lbProgress->setText(QStringLiteral("%1/%2").arg(done).arg(all));
                                      QApplication::processEvents();
                                  },
                                  &error, &notice);
    // Restored before the messages below, so that they do not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    // A notice comes with a file that was written: the warning is shown, the result stays true and
    // the caller still reports the saved file.
    if (!ok)
        MsgError(this, error);
    else if (!notice.isEmpty())
        MsgWarning(this, notice);
    return ok;
}

bool TfrmDataManager::DBGridToCSV(const QString &strFileName)
{
    if (strFileName.isEmpty() || !NeedsFile())
        return false;
    if (!MayReplace(this, strFileName))
        return false;
    // Remembered so that the user's place in the grid can be set again after the export, whether
    // it succeeded or not. A negative row means there was no current member and nothing is set.
    const int row = CurrentMemberRow();
    QString error;
    const bool ok = WriteGridCsv(strFileName, *m_members, GridExportColumns(*dgMember, *m_members, Db()), &error);
    if (row >= 0)
        dgMember->setCurrentIndex(m_members->index(row, dgMember->currentIndex().column()));
    if (!ok)
        MsgError(this, error);
    return ok;
}
