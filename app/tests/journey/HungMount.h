// A folder on a file system of the test's own whose reads never return, as a network share
// that went away leaves one: listing it and looking at its files' sizes answer at once, but a
// read of a file waits until the test lets it go (release()), and then returns the bytes of the
// file it stands for (a file of `source` by the same name). It is FUSE, served by the system's
// Python (python3-fusepy). As on a network file system, a signal that ends the program ends a
// thread waiting for a read too; what is read once stays in the system's cache.
//
// The mount goes with the object (the file system is ended, so that a read still waiting fails,
// then unmounted lazily), and with the test program too: the file system ends with its parent
// and unmounts itself.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace journey {

class HungMount {
public:
    // Mounts on `folder` (made when missing) the files of `source` (a folder of photos), by
    // their names; the log of the reads goes to `log`. None, with the reason in `why`, where
    // FUSE cannot be mounted here (no /dev/fuse, no fusepy, not permitted).
    static std::unique_ptr<HungMount> make(const QString& folder, const QString& source, const QString& log, QString* why);
    ~HungMount();
    HungMount(const HungMount&) = delete;
    HungMount& operator=(const HungMount&) = delete;

    QString path() const { return m_folder; }
    QStringList names() const { return m_names; }
    // Reads asked for that have not returned, and reads that returned, so far.
    int waitingReads() const;
    int answeredReads() const;
    // From now on every read returns, those waiting too.
    void release();

private:
    HungMount(const QString& folder, const QString& log, const QString& releaseFile);
    int count(const char* what) const;
    void unmount();

    QString m_folder;
    QString m_log;
    QString m_releaseFile;
    QStringList m_names;
    qint64 m_pid = 0;
};

} // namespace journey
