/*
 * Shares one record source and one pair of barcode dialogs among the objects of a design surface.
 * The page is a child of the surface's dialog owner, and BarcodePageOf finds it or makes it. A
 * TXQBarcodeLink passes the page's two signals to its object's callbacks and answers questions
 * about fields, with empty results while the data is closed.
 */
#include "XQBarcodePage.h"

#include "XQ2DBarcodeDialog.h"
#include "XQBarcodeDialog.h"
#include "XQDesignSurface.h"

#include <QWidget>

TXQBarcodePage::TXQBarcodePage(QObject *parent) : QObject(parent)
{
    // Null when the parent is no widget; the dialogs are then made without a parent.
    FDialogParent = qobject_cast<QWidget *>(parent);
}

TXQBarcodePage::~TXQBarcodePage() = default;

Tfrm2DBarcode &TXQBarcodePage::frm2DBarcode()
{
    if (!F2DDialog)
        F2DDialog = std::make_unique<Tfrm2DBarcode>(FDialogParent);
    return *F2DDialog;
}

TfrmBarCode &TXQBarcodePage::fmBarCode()
{
    if (!F1DDialog)
        F1DDialog = std::make_unique<TfrmBarCode>(FDialogParent);
    return *F1DDialog;
}

void TXQBarcodePage::SetDataSource(TXQRecordSource *source)
{
    if (source == FDataSource)
        return;
    // The old source is let go first, so its later signals no longer reach this page.
    disconnect(FActiveLink);
    disconnect(FDataLink);
    FDataSource = source;
    if (source) {
        FActiveLink = connect(source, &TXQRecordSource::ActiveChange, this, &TXQBarcodePage::ActiveChange);
        FDataLink = connect(source, &TXQRecordSource::DataChange, this, &TXQBarcodePage::DataChange);
    }
    // Sent for a null source too, so that bound objects notice the data has gone.
    emit ActiveChange();
    emit DataChange();
}

TXQBarcodePage *BarcodePageOf(TXQDesignSurface *surface)
{
    QWidget *owner = surface ? surface->DialogOwner() : nullptr;
    if (!owner)
        return nullptr;
    // Direct children only, so a page belonging to a nested owner is not taken by mistake.
    if (auto *page = owner->findChild<TXQBarcodePage *>(QString(), Qt::FindDirectChildrenOnly))
        return page;
    return new TXQBarcodePage(owner);
}

void SetBarcodeDataSource(TXQDesignSurface *surface, TXQRecordSource *source)
{
    if (TXQBarcodePage *page = BarcodePageOf(surface))
        page->SetDataSource(source);
}

TXQBarcodeLink::TXQBarcodeLink(TXQDesignSurface *owner, std::function<void()> onActive,
                               std::function<void()> onData)
{
    FPage = BarcodePageOf(owner);
    // Without an owner the link gets a private page with no source, so FPage is never null.
    if (!FPage) {
        FOwnPage = std::make_unique<TXQBarcodePage>();
        FPage = FOwnPage.get();
    }
    FActive = QObject::connect(FPage, &TXQBarcodePage::ActiveChange, std::move(onActive));
    FData = QObject::connect(FPage, &TXQBarcodePage::DataChange, std::move(onData));
}

TXQBarcodeLink::~TXQBarcodeLink()
{
    // These connections have no receiver object to end them, so the callbacks would otherwise
    // outlive the link.
    QObject::disconnect(FActive);
    QObject::disconnect(FData);
}

bool TXQBarcodeLink::Active() const
{
    const TXQRecordSource *src = Source();
    return src && src->Active();
}

// Empty unless the data is open and has this column, which lets FieldText use Source without a
// null check.
QString TXQBarcodeLink::BoundField(const QString &dataField) const
{
    if (!Active() || dataField.isEmpty() || !Source()->FieldNames().contains(dataField))
        return QString();
    return dataField;
}

QString TXQBarcodeLink::FieldText(const QString &dataField) const
{
    const QString field = BoundField(dataField);
    return field.isEmpty() ? QString() : Source()->DisplayText(field);
}

TXQBarcodeFieldList TXQBarcodeLink::FieldList() const
{
    TXQBarcodeFieldList list;
    list.HasDataSet = Source() != nullptr;
    list.Active = Active();
    if (list.Active)
        list.Columns = Source()->FieldNames();
    return list;
}
