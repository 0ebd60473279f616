/*
 * Lets the user add, rename and delete the names held in one column of a catalogue table, shown in
 * a one-column grid over a QSqlTableModel. Three thin subclasses supply only the table, the
 * column, the parent key and the texts; all behaviour sits in the base dialog. Typed text goes
 * from the cell editor to the model's cache and from there to the database through Post, which
 * adding, deleting, Enter and closing all run. Rows are found again by name after a requery, and
 * m_lastName answers for the current row when the grid has none.
 */
#include "frm_ModifyTA.h"

#include "ModalRunner.h"
#include "uCommon.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>

namespace {

// The grid, able to hand an open cell editor's text to the model on demand
// (a button press or closing must not lose what was typed).
class TNameGrid : public QTableView {
public:
    using QTableView::QTableView;
    void CommitOpenEditor()
    {
        if (state() != EditingState)
            return;
        // The line editors the delegate opens are children of the viewport, so they are found
        // there. NoHint closes them without moving the current cell.
        for (QLineEdit *editor : viewport()->findChildren<QLineEdit *>()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

} // namespace

TfmModifyTable::TfmModifyTable(const QSqlDatabase &db, const TSetup &setup, const QString &startName,
                               QWidget *parent)
    : QDialog(parent), m_setup(setup)
{
    setWindowTitle(setup.caption);
    setFixedSize(411, 285);

    Model = new QSqlTableModel(this, db);
    Model->setTable(setup.table);
    // Edits, inserts and deletions wait in the model's cache until submitAll, which is what lets
    // DropEmptyRows and revertAll take them back.
    Model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // With a parent key only its children are listed, e.g. "COMP_NOXX = 7"; an empty key column
    // lists the whole table. Going through a number keeps the SQL text purely numeric.
    if (!setup.keyColumn.isEmpty())
        Model->setFilter(setup.keyColumn + QStringLiteral(" = ") + QString::number(setup.keyValue.toLongLong()));
    // fieldIndex gives -1 for a missing column, and the first column then sets the order. setTable
    // has to come first, as it loads the field names.
    Model->setSort(Model->fieldIndex(QStringLiteral("SORT_ORDR")) >= 0 ? Model->fieldIndex(QStringLiteral("SORT_ORDR"))
                                                                        : 0,
                   Qt::AscendingOrder);
    Model->select();
    m_nameColumn = Model->fieldIndex(setup.column);
    Model->setHeaderData(m_nameColumn, Qt::Horizontal, setup.title);

    auto *grid = new TNameGrid(this);
    Grid = grid;
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setGeometry(8, 8, 300, 269);
    Grid->setModel(Model);
    for (int c = 0; c < Model->columnCount(); ++c)
        Grid->setColumnHidden(c, c != m_nameColumn);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setDefaultSectionSize(19);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    Grid->installEventFilter(this);
    // Enter in a cell editor posts the row.
    connect(Grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Only Enter ends an edit with this hint. The call is queued because Post may
                // requery the model, which must wait until the view has finished closing the
                // editor.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    Post();
            },
            Qt::QueuedConnection);

    auto button = [this](const char *name, const QString &text, int y) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(316, y, 87, 28);
        // Without this a focused button would take over Enter from btnClose, the dialog's default.
        b->setAutoDefault(false);
        return b;
    };
    btnAppend = button("btnAppend", QStringLiteral("등록"), 8);
    btnEdit = button("btnEdit", QStringLiteral("수정"), 42);
    btnDelete = button("btnDelete", QStringLiteral("삭제"), 76);
    btnClose = button("btnClose", QStringLiteral("닫기"), 249);
    btnClose->setDefault(true);
    connect(btnAppend, &QPushButton::clicked, this, [this] { btnAppendClick(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOk); });

    // Starts on the first row bearing the caller's name, or on the top row when none does; an
    // empty table leaves no current row.
    for (int r = 0; r < Model->rowCount(); ++r)
        if (Model->data(Model->index(r, m_nameColumn)).toString() == startName) {
            Grid->setCurrentIndex(Model->index(r, m_nameColumn));
            break;
        }
    if (!Grid->currentIndex().isValid() && Model->rowCount() > 0)
        Grid->setCurrentIndex(Model->index(0, m_nameColumn));
    m_lastName = CurrentName();
}

QString TfmModifyTable::CurrentName() const
{
    const QModelIndex i = Grid->currentIndex();
    if (!i.isValid())
        return m_lastName;
    return Model->data(Model->index(i.row(), m_nameColumn)).toString();
}

void TfmModifyTable::btnAppendClick()
{
    // Pending work is written first, since posting can change the row count on which the new row's
    // position depends.
    Post();
    const int row = Model->rowCount();
    if (!Model->insertRow(row))
        return;
    // The new row gets the parent key that the filter tests; otherwise it would vanish from the
    // list at the next requery.
    if (!m_setup.keyColumn.isEmpty())
        Model->setData(Model->index(row, Model->fieldIndex(m_setup.keyColumn)), m_setup.keyValue);
    const QModelIndex name = Model->index(row, m_nameColumn);
    Grid->setCurrentIndex(name);
    Grid->setFocus();
    Grid->edit(name);
}

void TfmModifyTable::btnEditClick()
{
    const QModelIndex i = Grid->currentIndex();
    Grid->setFocus();
    if (i.isValid())
        Grid->edit(Model->index(i.row(), m_nameColumn));
}

void TfmModifyTable::btnDeleteClick()
{
    // Posting may requery and move the current row, so the index is read only afterwards.
    Post();
    Grid->setFocus();
    const QModelIndex i = Grid->currentIndex();
    if (!i.isValid())
        return;
    const QString name = Model->data(Model->index(i.row(), m_nameColumn)).toString();
    if (ShowMessageBox(this, m_setup.deleteText.arg(name), QStringLiteral("질의"), TMsgButtons::YesNo,
                       TMsgIcon::Question) != mrYes)
        return;
    // What hangs below the row goes with it, through the catalogue's cascade.
    QSqlQuery(Model->database()).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // This only marks the row in the cache; submitAll carries out the deletion.
    Model->removeRow(i.row());
    if (!Model->submitAll()) {
        MsgError(this, Model->lastError().text());
        Model->revertAll();
    }
    Model->select();
    // The row that moved up into the gap becomes current. Deleting row 4 of five leaves four rows,
    // so min(4, 3) picks row 3.
    if (Model->rowCount() > 0)
        Grid->setCurrentIndex(Model->index(qMin(i.row(), Model->rowCount() - 1), m_nameColumn));
    m_lastName = CurrentName();
}

// Undoes rows whose name is blank or only spaces: a newly added one disappears, a stored one gets
// its old name back. It runs from the bottom because removing a row shifts those below it.
void TfmModifyTable::DropEmptyRows()
{
    for (int r = Model->rowCount() - 1; r >= 0; --r)
        if (Model->data(Model->index(r, m_nameColumn)).toString().trimmed().isEmpty())
            Model->revertRow(r);
}

// Returns true when the write succeeded or nothing was pending, false after showing the database
// error and dropping all cached changes. The open editor must be committed first, so that its text
// counts in the blank and dirty checks.
bool TfmModifyTable::Post()
{
    static_cast<TNameGrid *>(Grid)->CommitOpenEditor();
    DropEmptyRows();
    if (!Model->isDirty())
        return true;
    // Row and name are noted before submitAll, because its requery resets the grid's current
    // index.
    const int row = Grid->currentIndex().isValid() ? Grid->currentIndex().row() : -1;
    m_lastName = CurrentName();
    const bool ok = Model->submitAll();
    if (!ok) {
        MsgError(this, Model->lastError().text());
        Model->revertAll();
    }
    // Stay on the row just written (the model reads its rows anew).
    for (int r = 0; r < Model->rowCount(); ++r)
        if (Model->data(Model->index(r, m_nameColumn)).toString() == m_lastName) {
            Grid->setCurrentIndex(Model->index(r, m_nameColumn));
            return ok;
        }
    // Reached when the name is no longer listed. If adding row 3 to rows 0 to 2 fails, the revert
    // removes it and min(3, 2) selects row 2.
    if (row >= 0 && Model->rowCount() > 0)
        Grid->setCurrentIndex(Model->index(qMin(row, Model->rowCount() - 1), m_nameColumn));
    return ok;
}

// The close button, Escape and the window's close box all end here, so typed text is posted on
// each way out. The name is read again because Post returns early when nothing changed, though the
// user may have moved to another row.
void TfmModifyTable::done(int r)
{
    Post();
    m_lastName = CurrentName();
    QDialog::done(r);
}

bool TfmModifyTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Handles Enter while the grid itself has the focus, not a cell editor. Returning true
        // keeps the key from reaching the default button, which would close the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Post();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// No key column, so all rows of the table are listed and new ones get no parent key.
TfmModifyTA110::TfmModifyTA110(const QSqlDatabase &db, const QString &compName, QWidget *parent)
    : TfmModifyTable(db,
                     {QStringLiteral("제조회사 등록/수정/삭제"), QStringLiteral("TA110"), QStringLiteral("COMP_NAME"),
                      QStringLiteral("제조 회사"), QString(), QVariant(),
                      QStringLiteral("정말 '%1' 항목과 해당 항목의 모든 관련 자료를 삭제하시겠습니까?")},
                     compName, parent)
{
    setObjectName(QStringLiteral("fmModifyTA110"));
}

// compNoxx both filters the list and is written into each added row.
TfmModifyTA120::TfmModifyTA120(const QSqlDatabase &db, int compNoxx, const QString &typeName, QWidget *parent)
    : TfmModifyTable(db,
                     {QStringLiteral("제품유형 등록/수정/삭제"), QStringLiteral("TA120"), QStringLiteral("TYPE_NAME"),
                      QStringLiteral("제품 유형"), QStringLiteral("COMP_NOXX"), compNoxx,
                      QStringLiteral("정말 '%1' 항목과 해당 항목의 모든 관련 자료를 삭제하시겠습니까?")},
                     typeName, parent)
{
    setObjectName(QStringLiteral("fmModifyTA120"));
}

// Works below one TYPE_NOXX in the same way; its question speaks of the item alone, not of related
// data.
TfmModifyTA130::TfmModifyTA130(const QSqlDatabase &db, int typeNoxx, const QString &lablName, QWidget *parent)
    : TfmModifyTable(db,
                     {QStringLiteral("제품코드 등록/수정/삭제"), QStringLiteral("TA130"), QStringLiteral("LABL_NAME"),
                      QStringLiteral("제품 코드"), QStringLiteral("TYPE_NOXX"), typeNoxx,
                      QStringLiteral("정말 '%1' 항목을 삭제하시겠습니까?")},
                     lablName, parent)
{
    setObjectName(QStringLiteral("fmModifyTA130"));
}
