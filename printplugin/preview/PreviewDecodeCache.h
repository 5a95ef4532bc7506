// The pictures a preview has decoded, kept for the next drawing of their pages: a change of
// the settings (paper, borders, date, grayscale) or a page turned back draws the pages again
// from them instead of reading the files again. A picture serves while its file keeps the size
// and time it had and it is at least as large as the page asks; the last `capacity` used are
// kept. Used from the preview's workers.
#pragma once

#include "printplugin/image/ImagePrintOrder.h"

#include <QDateTime>
#include <QString>

#include <list>
#include <mutex>
#include <optional>

class PreviewDecodeCache {
public:
    explicit PreviewDecodeCache(int capacity = 36);

    // The file's picture for that short side and zoom, from the cache or decoded now.
    ImagePrintOrder::Decoded decoded(const QString& path, unsigned shortSide, double scale);
    int size() const;

private:
    struct Entry {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        ImagePrintOrder::Decoded decoded;
    };

    const int m_capacity;
    mutable std::mutex m_lock;
    // The most recently used first.
    std::list<Entry> m_entries;
};
