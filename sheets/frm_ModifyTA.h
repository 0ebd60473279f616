#pragma once
// The three small grid editors of the catalogue editor: makers (TA110),
// product types of the selection's maker (TA120) and product codes of the
// selection's type (TA130). Each edits one name column of its table; rows are
// appended, renamed and deleted here, never by the catalogue editor itself.
#include <QDialog>
#include <QSqlDatabase>

class QPushButton;
class QSqlTableModel;
class QTableView;

class TfmModifyTable : public QDialog {
    Q_OBJECT
public:
    struct TSetup {
        QString caption;  // window caption
        QString table;    // TA110, TA120 or TA130
        QString column;   // the editable name column
        QString title;    // its grid title
        QString keyColumn;   // the parent key a new row gets (empty: none)
        QVariant keyValue;   // and its value; the grid shows only its rows
        QString deleteText;  // the delete question, "%1" the name
    };
    TfmModifyTable(const QSqlDatabase &db, const TSetup &setup, const QString &startName, QWidget *parent);

    // The name of the grid's current row (what the catalogue editor looks for afterwards).
    QString CurrentName() const;
    // "등록": appends a row and starts editing its name.
    void btnAppendClick();
    // "수정": edits the current row's name.
    void btnEditClick();
    // "삭제": deletes the current row after the question; the catalogue's
    // cascade removes what hangs below it.
    void btnDeleteClick();
    // Posts a pending edit or insertion; a row whose name is empty is dropped.
    bool Post();
    void done(int r) override;

    QTableView *Grid = nullptr;
    QPushButton *btnAppend = nullptr, *btnEdit = nullptr, *btnDelete = nullptr, *btnClose = nullptr;
    QSqlTableModel *Model = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DropEmptyRows();
    TSetup m_setup;
    int m_nameColumn = -1;
    QString m_lastName;
};

class TfmModifyTA110 : public TfmModifyTable {
    Q_OBJECT
public:
    TfmModifyTA110(const QSqlDatabase &db, const QString &compName, QWidget *parent = nullptr);
};

class TfmModifyTA120 : public TfmModifyTable {
    Q_OBJECT
public:
    TfmModifyTA120(const QSqlDatabase &db, int compNoxx, const QString &typeName, QWidget *parent = nullptr);
};

class TfmModifyTA130 : public TfmModifyTable {
    Q_OBJECT
public:
    TfmModifyTA130(const QSqlDatabase &db, int typeNoxx, const QString &lablName, QWidget *parent = nullptr);
};
