#pragma once
// Answers of the helper kept by the key of what was asked, bounded in memory
// by bytes and by entries, the least recently used going first.
#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

#include <map>

class TAnswerCache {
public:
    TAnswerCache(qsizetype maxBytes, size_t maxEntries) : m_maxBytes(maxBytes), m_maxEntries(maxEntries) {}

    bool Find(const QByteArray &key, QByteArray &answer)
    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return false;
        it->second.used = ++m_clock;
        answer = it->second.answer;
        return true;
    }

    // An answer larger than the whole bound is not kept.
    void Keep(const QByteArray &key, const QByteArray &answer)
    {
        if (answer.size() > m_maxBytes)
            return;
        const QMutexLocker lock(&m_mutex);
        auto &entry = m_entries[key];
        m_bytes += answer.size() - entry.answer.size();
        entry.answer = answer;
        entry.used = ++m_clock;
        while (m_bytes > m_maxBytes || m_entries.size() > m_maxEntries) {
            auto oldest = m_entries.begin();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
                if (it->second.used < oldest->second.used)
                    oldest = it;
            m_bytes -= oldest->second.answer.size();
            m_entries.erase(oldest);
        }
    }

    size_t Count()
    {
        const QMutexLocker lock(&m_mutex);
        return m_entries.size();
    }
    qsizetype Bytes()
    {
        const QMutexLocker lock(&m_mutex);
        return m_bytes;
    }

private:
    const qsizetype m_maxBytes;
    const size_t m_maxEntries;
    struct Entry {
        QByteArray answer;
        quint64 used = 0;
    };
    QMutex m_mutex;
    std::map<QByteArray, Entry> m_entries;
    qsizetype m_bytes = 0;
    quint64 m_clock = 0;
};
