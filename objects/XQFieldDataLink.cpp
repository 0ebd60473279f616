/*
 * Ties a design object to a record source through Qt connections. SetDataSource moves them from
 * the old source to the new one, whose signals then run the two callbacks given at construction.
 */
#include "XQFieldDataLink.h"

TXQFieldDataLink::TXQFieldDataLink(std::function<void()> OnActiveChange, std::function<void()> OnDataChange)
    : m_onActive(std::move(OnActiveChange)), m_onData(std::move(OnDataChange))
{
}

TXQFieldDataLink::~TXQFieldDataLink() = default;

void TXQFieldDataLink::SetDataSource(TXQRecordSource *Source)
{
    if (Source == m_source)
        return;
    // The QPointer turns null when its source is destroyed, so a source already gone is skipped
    // here.
    if (m_source)
        QObject::disconnect(m_source, nullptr, &m_receiver, nullptr);
    m_source = Source;
    if (m_source) {
        QObject::connect(m_source, &TXQRecordSource::ActiveChange, &m_receiver, [this] {
            if (m_onActive)
                m_onActive();
        });
        QObject::connect(m_source, &TXQRecordSource::DataChange, &m_receiver, [this] {
            if (m_onData)
                m_onData();
        });
    }
    if (m_onActive)
        m_onActive();
}

QString TXQFieldDataLink::DisplayText() const
{
    return Active() && HasField() ? m_source->DisplayText(m_field) : QString();
}
