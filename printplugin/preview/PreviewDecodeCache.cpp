#include "printplugin/preview/PreviewDecodeCache.h"

#include <QFileInfo>

PreviewDecodeCache::PreviewDecodeCache(int capacity)
    : m_capacity(capacity)
{
}

ImagePrintOrder::Decoded PreviewDecodeCache::decoded(const QString& path, unsigned shortSide, double scale)
{
    // The file as it is before it is read: a change while it is read is a change after it.
    const QFileInfo info(path);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->path != path)
                continue;
            if (it->size == size && it->modified == modified && ImagePrintOrder::decodedServes(it->decoded, shortSide, scale)) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return m_entries.front().decoded;
            }
            m_entries.erase(it);
            break;
        }
    }
    Entry entry {path, size, modified, ImagePrintOrder::decode(path, shortSide, scale)};
    const ImagePrintOrder::Decoded out = entry.decoded;
    std::lock_guard<std::mutex> guard(m_lock);
    // Decoded meanwhile by another worker for the same file: the larger one stays.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->path == path) {
            m_entries.erase(it);
            break;
        }
    }
    m_entries.push_front(std::move(entry));
    while (int(m_entries.size()) > m_capacity)
        m_entries.pop_back();
    return out;
}

int PreviewDecodeCache::size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return int(m_entries.size());
}
