#pragma once
// The merge-data records as the design objects see them: whether data is
// open, its fields in column order and the display text of a field in the
// current record, with notifications when the data opens or closes and when
// the record moves. The main window implements it over the member table;
// field links follow it on behalf of the objects bound to a field.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TXQFieldDataLink;

class TXQRecordSource {
public:
    TXQRecordSource() = default;
    virtual ~TXQRecordSource();
    TXQRecordSource(const TXQRecordSource &) = delete;
    TXQRecordSource &operator=(const TXQRecordSource &) = delete;

    virtual bool Active() const = 0;
    virtual QStringList FieldNames() const = 0;
    virtual bool HasField(const QString &Name) const { return FieldNames().contains(Name); }
    // The field's text in the current record; empty for no such field.
    virtual QString DisplayText(const QString &Name) const = 0;

protected:
    // Implementations call these after the data opened or closed and after
    // the current record moved or changed.
    void NotifyActiveChanged();
    void NotifyRecordChanged();

private:
    friend class TXQFieldDataLink;
    std::vector<TXQFieldDataLink *> m_links;
};

// Connects one object to a record source: the object hears when the data
// opens, closes or is re-targeted (active change) and when the record moves
// (data change), and reads its field through the link.
class TXQFieldDataLink {
public:
    TXQFieldDataLink(std::function<void()> OnActiveChange, std::function<void()> OnDataChange);
    ~TXQFieldDataLink();
    TXQFieldDataLink(const TXQFieldDataLink &) = delete;
    TXQFieldDataLink &operator=(const TXQFieldDataLink &) = delete;

    TXQRecordSource *DataSource() const { return m_source; }
    // Re-targeting counts as an active change.
    void SetDataSource(TXQRecordSource *Source);
    bool Active() const { return m_source && m_source->Active(); }
    // The bound field; empty for none.
    QString FieldName() const { return m_field; }
    void SetFieldName(const QString &Name) { m_field = Name; }
    bool HasField() const { return !m_field.isEmpty(); }
    QString DisplayText() const;

private:
    friend class TXQRecordSource;
    TXQRecordSource *m_source = nullptr;
    QString m_field;
    std::function<void()> m_onActive;
    std::function<void()> m_onData;
};
