#pragma once
// The current record of a page's merge data as the design objects see it:
// open or closed, its columns, and each column's display text. The page (or
// the printing that moves through the records) implements it and announces
// record moves and opening or closing, which the objects bound to a field
// follow.
#include <QObject>
#include <QStringList>

class TXQRecordSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // True while the data set is open and a record is current.
    virtual bool Active() const = 0;
    // Every column of the data set in column order.
    virtual QStringList FieldNames() const = 0;
    // The current record's display text of a column; empty for an unknown one.
    virtual QString DisplayText(const QString &field) const = 0;

signals:
    // The data set opened or closed.
    void ActiveChange();
    // The current record moved or its values changed.
    void DataChange();
};
