#pragma once
// What the barcode objects of one page share: the page's 2D barcode dialog
// and its 1D dialog (which keep their boxes, lists and preview settings
// between uses), and the page's record source. It lives as a
// child of the page's widget, so it is made with the first barcode that asks
// and freed with the page; an object on no page keeps one of its own.
#include "XQRecordSource.h"
#include "XQZipBarcodeDialog.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class TXQDesignSurface;
class Tfrm2DBarcode;
class TfrmBarCode;
class QWidget;

class TXQBarcodePage : public QObject {
    Q_OBJECT
public:
    explicit TXQBarcodePage(QObject *parent = nullptr);
    ~TXQBarcodePage() override;

    // The page's one 2D dialog, made on first use.
    Tfrm2DBarcode &frm2DBarcode();
    // The page's one 1D dialog, made on first use; its preview control keeps
    // the appearance last confirmed, which a new 1D barcode takes.
    TfrmBarCode &fmBarCode();

    // The page's record source; None while no merge data is bound.
    TXQRecordSource *DataSource() const { return FDataSource; }
    void SetDataSource(TXQRecordSource *source);

signals:
    // The record source's announcements, passed on to the page's barcodes;
    // also sent when another source is bound.
    void ActiveChange();
    void DataChange();

private:
    QWidget *FDialogParent = nullptr;
    std::unique_ptr<Tfrm2DBarcode> F2DDialog;
    std::unique_ptr<TfrmBarCode> F1DDialog;
    QPointer<TXQRecordSource> FDataSource;
    QMetaObject::Connection FActiveLink, FDataLink;
};

// The shared part of the page the surface shows, made on first use; None
// for an object on no page or a page without a window.
TXQBarcodePage *BarcodePageOf(TXQDesignSurface *surface);
// Binds a page's barcodes to its merge data (None unbinds).
void SetBarcodeDataSource(TXQDesignSurface *surface, TXQRecordSource *source);

// A barcode object's tie to its page's records: the object's two handlers
// run on every announcement of the page's record source, for as long as the
// link lives.
class TXQBarcodeLink {
public:
    TXQBarcodeLink(TXQDesignSurface *owner, std::function<void()> onActive, std::function<void()> onData);
    ~TXQBarcodeLink();
    TXQBarcodeLink(const TXQBarcodeLink &) = delete;
    TXQBarcodeLink &operator=(const TXQBarcodeLink &) = delete;

    TXQBarcodePage &Page() { return *FPage; }
    TXQRecordSource *Source() const { return FPage->DataSource(); }
    // The data set is open with a current record.
    bool Active() const;
    // The column a DataField binds: itself when the open data set has it, else empty.
    QString BoundField(const QString &dataField) const;
    // The current record's display text of the bound column.
    QString FieldText(const QString &dataField) const;
    // The columns the page's dialogs offer.
    TXQBarcodeFieldList FieldList() const;

private:
    std::unique_ptr<TXQBarcodePage> FOwnPage;
    TXQBarcodePage *FPage = nullptr;
    QMetaObject::Connection FActive, FData;
};
