#pragma once
// Connects one design object to a record source on behalf of its field: the
// object hears when the data opens, closes or is re-targeted (active change)
// and when the record moves (data change), and reads its field through it.
#include "XQRecordSource.h"

#include <QPointer>
#include <functional>

class TXQFieldDataLink {
public:
    TXQFieldDataLink(std::function<void()> OnActiveChange, std::function<void()> OnDataChange);
    ~TXQFieldDataLink();
    TXQFieldDataLink(const TXQFieldDataLink &) = delete;
    TXQFieldDataLink &operator=(const TXQFieldDataLink &) = delete;

    TXQRecordSource *DataSource() const { return m_source.data(); }
    // Re-targeting counts as an active change.
    void SetDataSource(TXQRecordSource *Source);
    bool Active() const { return m_source && m_source->Active(); }
    bool SourceHasField(const QString &Name) const { return m_source && m_source->FieldNames().contains(Name); }
    // The bound field; empty for none.
    QString FieldName() const { return m_field; }
    void SetFieldName(const QString &Name) { m_field = Name; }
    bool HasField() const { return !m_field.isEmpty(); }
    QString DisplayText() const;

private:
    QPointer<TXQRecordSource> m_source;
    // Receives the source's announcements; gone with the link, so is every
    // connection.
    QObject m_receiver;
    QString m_field;
    std::function<void()> m_onActive;
    std::function<void()> m_onData;
};
