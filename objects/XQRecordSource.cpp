/*
 * Keeps record sources and field links pointing at each other through a plain list. SetDataSource
 * enters a link in its source's m_links, the link's destructor takes it out, and the source's
 * destructor clears the pointer in the links still listed. The two Notify methods walk that list
 * to run the callbacks.
 */
#include "XQRecordSource.h"

#include <algorithm>

TXQRecordSource::~TXQRecordSource()
{
    // Links outlive a closed source without pointing at it.
    for (TXQFieldDataLink *l : m_links)
        l->m_source = nullptr;
}

void TXQRecordSource::NotifyActiveChanged()
{
    // A handler may bind or unbind links, so walk a copy.
    const std::vector<TXQFieldDataLink *> links = m_links;
    // An earlier handler may have unbound or destroyed a link still in the copy, so the pointer is
    // looked up in m_links before it is dereferenced.
    for (TXQFieldDataLink *l : links)
        if (std::find(m_links.begin(), m_links.end(), l) != m_links.end() && l->m_onActive)
            l->m_onActive();
}

void TXQRecordSource::NotifyRecordChanged()
{
    const std::vector<TXQFieldDataLink *> links = m_links;
    for (TXQFieldDataLink *l : links)
        if (std::find(m_links.begin(), m_links.end(), l) != m_links.end() && l->m_onData)
            l->m_onData();
}

TXQFieldDataLink::TXQFieldDataLink(std::function<void()> OnActiveChange, std::function<void()> OnDataChange)
    : m_onActive(std::move(OnActiveChange)), m_onData(std::move(OnDataChange))
{
}

TXQFieldDataLink::~TXQFieldDataLink()
{
    if (m_source) {
        auto &links = m_source->m_links;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void TXQFieldDataLink::SetDataSource(TXQRecordSource *Source)
{
    if (Source == m_source)
        return;
    if (m_source) {
        auto &links = m_source->m_links;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    m_source = Source;
    if (m_source)
        m_source->m_links.push_back(this);
    if (m_onActive)
        m_onActive();
}

QString TXQFieldDataLink::DisplayText() const
{
    return Active() && HasField() ? m_source->DisplayText(m_field) : QString();
}
