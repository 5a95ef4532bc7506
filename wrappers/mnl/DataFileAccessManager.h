// Random access to one file whose changes survive a crash whole or not at all, at a cost
// proportional to the change. Every write first goes to a journal beside the file
// ("<name>.journal", mode 0600, never followed through a link): the range's offset, its
// bytes and a hash, synced; then the bytes are written in place and synced; then the
// journal is emptied. Opening the file applies a complete journal left by an interrupted
// write (again, which is harmless, when the write had gone through) and drops a torn one,
// whose write never counted as done. The journal names the file it belongs to by device and
// inode, so it never lands on another file that took the name.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class DataFileAccessManager {
public:
    // No such offset: the smallest 64-bit value.
    static constexpr int64_t kNoOffset = INT64_MIN;

    ~DataFileAccessManager();
    DataFileAccessManager(const DataFileAccessManager&) = delete;
    DataFileAccessManager& operator=(const DataFileAccessManager&) = delete;

    // Opens the file, creating an empty one (0600) when nothing is there, and applies what
    // its journal holds; null when it cannot be created or opened, or when the path names
    // something other than a file.
    static std::unique_ptr<DataFileAccessManager> initWithFilePath(const QString& path);
    // The journal that belongs to the file at `path`.
    static QString journalPath(const QString& path);

    // Appends the data; the offset at which it begins, or kNoOffset.
    int64_t addData(const QByteArray& data);
    // Writes the data at an offset inside the file or at its end.
    bool writeSeekData(const QByteArray& data, int64_t offset);
    // Up to `size` bytes at the offset, fewer at the end of the file; none when not open
    // or for a negative offset or size.
    std::optional<QByteArray> readSeekData(int64_t offset, int64_t size) const;
    // Makes the content durable; every write already is, so this only re-syncs.
    bool flush();
    uint64_t fileSize() const;
    bool canDataFileAccess() const { return m_fd >= 0; }
    QString path() const { return m_path; }

private:
    DataFileAccessManager() = default;
    bool writeRange(int64_t offset, const QByteArray& data);
    bool openJournal();
    bool replayJournal();

    QString m_path;
    int m_fd = -1;
    int m_journal = -1;
    // A write failed and could not be taken back: its journal waits for the next opening.
    bool m_broken = false;
    uint64_t m_size = 0;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
};
