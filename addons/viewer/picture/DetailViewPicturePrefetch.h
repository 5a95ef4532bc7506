// Screen pictures of the photos beside the one shown, decoded ahead on a worker so that the
// next or previous step finds its picture made. At most the pictures last asked for are held;
// a picture is handed out only while its file is unchanged since it was read.
//
// No wait on it hangs on a read: a decode that has not ended in time (a file on a share that
// went away) is given up, its worker replaced, and it ends on its own, into an entry no one
// holds any more.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

class QThreadPool;

class DetailViewPicturePrefetch {
public:
    // How long the window waits for a picture being read before it gives it up.
    static constexpr std::chrono::milliseconds kReadBound {2000};

    DetailViewPicturePrefetch();
    ~DetailViewPicturePrefetch();

    // The one the viewer uses.
    static DetailViewPicturePrefetch& shared();

    // Holds the pictures of `paths` at `pixel`: those not held yet are decoded on the worker,
    // those held for other paths are let go.
    void prefetch(const QStringList& paths, int pixel);
    // Holds a picture already made (the one on screen), so that stepping back finds it.
    void keep(const QString& path, int pixel, const QImage& image, const QSize& shownSize);
    enum class Taken { Picture, None, StillReading };
    // The picture held for `path` at `pixel`, waited for while its decode runs, at most `bound`.
    // None when none is held, its decode failed or the file changed since; StillReading when
    // the decode did not end in time (the read did not return).
    Taken take(const QString& path, int pixel, QImage* image, QSize* shownSize,
               std::chrono::milliseconds bound = kReadBound);
    // The file read afresh on the worker, waited for as take() waits.
    Taken read(const QString& path, int pixel, QImage* image, QSize* shownSize,
               std::chrono::milliseconds bound = kReadBound);
    // Lets every picture go, when the viewer closes.
    void clear();
    // Waits for the worker; for tests.
    void waitForDone();

private:
    struct Entry {
        QString path;
        int pixel = 0;
        QDateTime modified;
        qint64 bytes = -1;
        QImage image;
        QSize shownSize;
        bool done = false;
    };
    struct Sync;
    static void stamp(Entry* entry);
    void startDecode(const std::shared_ptr<Entry>& entry, int priority);

    // Shared with the decodes, which may end after this object.
    std::shared_ptr<Sync> m_sync;
    std::vector<std::shared_ptr<Entry>> m_entries;
    // Let go only when idle: a pool's end waits for its workers.
    QThreadPool* m_pool;
};
