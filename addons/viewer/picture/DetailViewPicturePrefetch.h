// Screen pictures of the photos beside the one shown, decoded ahead on a worker so that the
// next or previous step finds its picture made. At most the pictures last asked for are held;
// a picture is handed out only while its file is unchanged since it was read.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QWaitCondition>

#include <memory>
#include <vector>

class DetailViewPicturePrefetch {
public:
    DetailViewPicturePrefetch();
    ~DetailViewPicturePrefetch();

    // The one the viewer uses.
    static DetailViewPicturePrefetch& shared();

    // Holds the pictures of `paths` at `pixel`: those not held yet are decoded on the worker,
    // those held for other paths are let go.
    void prefetch(const QStringList& paths, int pixel);
    // Holds a picture already made (the one on screen), so that stepping back finds it.
    void keep(const QString& path, int pixel, const QImage& image, const QSize& shownSize);
    // The picture held for `path` at `pixel`, waited for while its decode runs. False when
    // none is held, its decode failed or the file changed since.
    bool take(const QString& path, int pixel, QImage* image, QSize* shownSize);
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
    static void stamp(Entry* entry);

    QMutex m_mutex;
    QWaitCondition m_finished;
    std::vector<std::shared_ptr<Entry>> m_entries;
    QThreadPool m_pool;
};
