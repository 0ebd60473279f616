/*
 * Shows a modal list of product codes and keeps track of the one picked. The constructor builds
 * the widgets and, on an open database, runs the catalogue fix-up and loads TA120; Open then
 * searches by p_labl_name and fills the grid. Grid rows and qrTA130 share the same index, so
 * m_row, which follows the grid's current cell, is enough for Current to find the record.
 */
#include "FindCode.h"

#include "ModalRunner.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

TfrmFindCode::TfrmFindCode(QWidget *owner, const QSqlDatabase &db, const QStringList &fixupCodes)
    : QDialog(owner, Qt::Tool), m_catalogue(db)
{
    setObjectName(QStringLiteral("frmFindCode"));
    setWindowTitle(QStringLiteral("제품코드 찾기"));
    setFixedSize(360, 335);

    dgLablName = new QTableWidget(0, 3, this);
    dgLablName->setObjectName(QStringLiteral("dgLablName"));
    dgLablName->setGeometry(8, 8, 344, 272);
    dgLablName->setHorizontalHeaderLabels(
        {QStringLiteral("제품코드"), QStringLiteral("제품설명"), QStringLiteral("라벨수")});
    dgLablName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgLablName->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgLablName->setSelectionMode(QAbstractItemView::SingleSelection);
    dgLablName->verticalHeader()->setDefaultSectionSize(20);
    dgLablName->verticalHeader()->setFixedWidth(24);
    dgLablName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The code and the count keep their width; the description takes what the
    // vertical scroll bar leaves, so no column runs under it.
    dgLablName->setColumnWidth(0, 72);
    dgLablName->setColumnWidth(2, 62);
    dgLablName->horizontalHeader()->setMinimumSectionSize(24);
    // Of the grid's 344 pixels the row header takes 24 and the outer columns 72 + 62, leaving the
    // description at most 186 before the frame and scroll bar.
    dgLablName->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dgLablName->installEventFilter(this);
    connect(dgLablName, &QTableWidget::cellDoubleClicked, this, [this] { done(mrOk); });
    // The slot takes just the first signal argument, the new row; it is -1 when the grid has no
    // current cell.
    connect(dgLablName, &QTableWidget::currentCellChanged, this, [this](int row) { m_row = row; });

    btnOK = new QPushButton(QStringLiteral("확인"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(180, 292, 82, 30);
    btnCancel = new QPushButton(QStringLiteral("취소"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(270, 292, 82, 30);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // With a closed database neither step runs and tbTA120 gets no rows here. A null or
    // non-numeric column is stored as 0.
    if (db.isOpen()) {
        m_fixupWritten = TSheetCatalogue::FixOldCatalogueRows(db, fixupCodes);
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select TYPE_NOXX, COMP_NOXX from TA120")))
            while (q.next())
                tbTA120.insert(q.value(0).toInt(), q.value(1).toInt());
    }
}

void TfrmFindCode::Open()
{
    qrTA130 = m_catalogue.FindCodes(p_labl_name);
    dgLablName->setRowCount(int(qrTA130.size()));
    for (int i = 0; i < qrTA130.size(); ++i) {
        const TFoundCode &c = qrTA130[i];
        // The table owns its items and deletes the one a cell held before, so Open can run again.
        dgLablName->setItem(i, 0, new QTableWidgetItem(c.LABL_NAME));
        dgLablName->setItem(i, 1, new QTableWidgetItem(c.LABL_DESC));
        auto *n = new QTableWidgetItem(QString::number(c.C_LABL_NUMS));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dgLablName->setItem(i, 2, n);
    }
    // Set outright, since a repeated Open may still hold a row of the previous result.
    m_row = qrTA130.isEmpty() ? -1 : 0;
    if (m_row == 0)
        SetCurrentRow(0);
}

// Null when nothing is selected or the list is empty, which can happen even after mrOk. The
// pointer leads into qrTA130, so the next Open invalidates it.
const TFoundCode *TfrmFindCode::Current() const
{
    if (m_row < 0 || m_row >= qrTA130.size())
        return nullptr;
    return &qrTA130[m_row];
}

void TfrmFindCode::SetCurrentRow(int row)
{
    dgLablName->setCurrentCell(row, 0);
    dgLablName->selectRow(row);
    // The grid emits no change signal if the cell was already current, so the row is stored here
    // too.
    m_row = row;
}

// Catches Return and keypad Enter before the grid handles them and closes with mrOk, like a double
// click; returning true ends the key's handling there.
bool TfrmFindCode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dgLablName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            done(mrOk);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
