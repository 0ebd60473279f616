#include "FieldPlacement.h"

#include "DataDB.h"
#include "XQDData.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "XQEditService.h"

#include <QAbstractButton>
#include <QListWidget>

QStringList OfferedFields(const QStringList &fields, const QString &dataMode)
{
    QStringList offered;
    const bool oldAddress = dataMode == QStringLiteral("DM_ADDRESS");
    for (const QString &f : fields) {
        const bool take = oldAddress
                              ? f.startsWith(QStringLiteral("발송")) || f == QStringLiteral("존칭")
                                    || f == QStringLiteral("이름")
                              : f != FieldSelect && f != FieldGroupNo && f != FieldMemberNo;
        if (take)
            offered << f;
    }
    return offered;
}

TFieldPlacement::TFieldPlacement(TXQDesigner &designer, QListWidget &list) : DesignerField(designer), lstAllField(list)
{
}

void TFieldPlacement::SetButtons(QAbstractButton *addOne, QAbstractButton *addAll, QAbstractButton *deleteOne,
                                 QAbstractButton *deleteAll, QAbstractButton *ok)
{
    btnAddOne = addOne;
    btnAddAll = addAll;
    btnDeleteOne = deleteOne;
    btnDeleteAll = deleteAll;
    btnOK = ok;
}

void TFieldPlacement::FillFields(bool open, const QStringList &fields, const QString &dataMode)
{
    AllFields.clear();
    lstAllField.clear();
    if (!open)
        return;
    AllFields = OfferedFields(fields, dataMode);
    lstAllField.addItems(AllFields);
}

void TFieldPlacement::GetAddPosition(long double &max_x, long double &max_y) const
{
    const TXQSheet &sheet = DesignerField.Sheet();
    // The outline's place on the page, in millimetres whatever the ruler shows.
    const long double left = sheet.LeftMM(), top = sheet.TopMM();
    max_x = left;
    max_y = top;
    // The bottom of the chain of objects each starting below the previous one.
    for (const TXQGraphic *obj : DesignerField.Objects()) {
        if (obj->ObjectTop() > max_y) {
            max_x = obj->ObjectLeft();
            max_y = obj->ObjectTop() + obj->ObjectHeight();
        }
    }
    if (max_y != top) {
        max_y += 1;
    } else {
        max_x = left + 1;
        max_y = top + 1;
    }
    // Past the label's right or bottom edge the field starts again at the
    // outline's left or top.
    if (max_x > left + sheet.WidthMM())
        max_x = left;
    if (max_y > top + sheet.HeightMM())
        max_y = top;
}

bool TFieldPlacement::AddObject(TObjectType ot, const QString &fn, bool)
{
    long double x = 0, y = 0;
    GetAddPosition(x, y);
    if (!DesignerField.Sheet().Visible() || (x == 0 && y == 0))
        return false;
    DesignerField.CreateToDesigner = true;
    TXQGraphic *made = DesignerField.CreateObject(ot);
    // Nothing made: the field stays offered.
    if (!made)
        return false;
    long double w = 0, h = 0;
    ObjectDefaultSize(ot, w, h);
    if (fn.contains(QStringLiteral("주소"))) {
        w *= 3;
        h *= 2;
    }
    if (auto *data = dynamic_cast<TXQData *>(made))
        data->SetDataField(fn);
    if (auto *text = dynamic_cast<TXQCustomLabel *>(made)) {
        text->SetAutoSize(false);
        text->SetWordWrap(false);
        text->SetAlignment(fn.contains(QStringLiteral("이름")) ? taRightJustify : taLeftJustify);
    }
    made->SetObjectBounds(x, y, w, h);
    if (auto *text = dynamic_cast<TXQCustomLabel *>(made)) {
        if (made->Parented())
            text->StripWordWrapText();
        text->AdjustBounds();
    }
    made->SetVisible(true);
    DesignerField.SetModified(true);
    DesignerField.viewport()->update();
    return true;
}

bool TFieldPlacement::RemoveObject(bool isAll)
{
    if (isAll)
        DesignerField.SelectAll();
    if (DesignerField.SelectedObjects().isEmpty())
        return false;
    if (!DesignerField.PropertyEditing()) {
        for (const TXQGraphic *obj : DesignerField.GetAllSelectedObject())
            if (obj->ObjectType() == otData)
                if (auto *data = dynamic_cast<const TXQData *>(obj))
                    lstAllField.addItem(data->DataField());
        DesignerField.RemoveSelectedObject();
    }
    return true;
}

void TFieldPlacement::SetAddFieldBtnEnabled()
{
    if (!ManageButtons)
        return;
    const bool deleteAll = DesignerField.ObjectCount() > 0;
    if (btnAddOne)
        btnAddOne->setEnabled(lstAllField.currentRow() >= 0 && lstAllField.currentItem()
                              && lstAllField.currentItem()->isSelected());
    if (btnAddAll)
        btnAddAll->setEnabled(lstAllField.count() > 0);
    if (btnDeleteAll)
        btnDeleteAll->setEnabled(deleteAll);
    if (btnOK)
        btnOK->setEnabled(deleteAll);
}

void TFieldPlacement::SyncMainToDesigner(TXQDesigner &main) { DesignerField.TakeLabelSetUp(main); }

void TFieldPlacement::SyncDesignerToMain(TXQDesigner &main)
{
    main.TakeLabelSetUp(DesignerField);
    main.PrintSettings().FirstLabelRow = 0;
    main.PrintSettings().FirstLabelCol = 0;
}

void TFieldPlacement::HandOver(TXQDesigner &page, const std::shared_ptr<QByteArray> &stream)
{
    DesignerField.Edits().SetXQMS(stream);
    page.Edits().SetXQMS(stream);
    if (DesignerField.ObjectCount() == 0)
        return;
    DesignerField.Edits().CopyToClipboardAll();
    page.PasteFromClipboard(false);
}

void TFieldPlacement::AddOne()
{
    const int row = lstAllField.currentRow();
    QListWidgetItem *item = lstAllField.currentItem();
    if (row < 0 || !item)
        return;
    if (AddObject(otData, item->text(), false)) {
        delete lstAllField.takeItem(row);
        if (lstAllField.count() > 0) {
            const int next = std::min(row, lstAllField.count() - 1);
            lstAllField.setCurrentRow(next);
            lstAllField.item(next)->setSelected(true);
        }
    }
    SetAddFieldBtnEnabled();
}

void TFieldPlacement::AddAll()
{
    while (lstAllField.count() > 0 && AddObject(otData, lstAllField.item(0)->text(), true))
        delete lstAllField.takeItem(0);
    SetAddFieldBtnEnabled();
}

void TFieldPlacement::RemoveOne()
{
    RemoveObject(false);
    SetAddFieldBtnEnabled();
}

void TFieldPlacement::RemoveAll()
{
    RemoveObject(true);
    SetAddFieldBtnEnabled();
}

void TFieldPlacement::Connect(bool selectionEnablesDeleteOne)
{
    QObject *ctx = &lstAllField;
    if (btnAddOne)
        QObject::connect(btnAddOne, &QAbstractButton::clicked, ctx, [this] { AddOne(); });
    if (btnAddAll)
        QObject::connect(btnAddAll, &QAbstractButton::clicked, ctx, [this] { AddAll(); });
    if (btnDeleteOne)
        QObject::connect(btnDeleteOne, &QAbstractButton::clicked, ctx, [this] { RemoveOne(); });
    if (btnDeleteAll)
        QObject::connect(btnDeleteAll, &QAbstractButton::clicked, ctx, [this] { RemoveAll(); });
    QObject::connect(&lstAllField, &QListWidget::itemDoubleClicked, ctx, [this] { AddOne(); });
    QObject::connect(&lstAllField, &QListWidget::itemClicked, ctx, [this] { SetAddFieldBtnEnabled(); });
    QObject::connect(&lstAllField, &QListWidget::itemSelectionChanged, ctx, [this] { SetAddFieldBtnEnabled(); });
    if (selectionEnablesDeleteOne && btnDeleteOne)
        DesignerField.AfterSelectedChange = [this](TXQDesigner *, const QVector<TXQSelEntry> &, int count) {
            btnDeleteOne->setEnabled(count > 0);
        };
}
