// Random access to one file that is never changed in place: every write makes a new file
// beside it (mode 0600, exclusive creation) holding the old content with the change,
// syncs it, renames it over the old one and syncs the folder. A crash or a failed write
// leaves either the old file or the new one, never a torn mix, and the old file is
// never replaced by a partial copy. Unchanged ranges are copied inside the kernel.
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

    // Opens the file, creating an empty one (0600) when nothing is there; null when it
    // cannot be created or opened, or when the path names something other than a file.
    static std::unique_ptr<DataFileAccessManager> initWithFilePath(const QString& path);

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
    bool replaceRange(int64_t offset, const QByteArray& data);

    QString m_path;
    int m_fd = -1;
    uint64_t m_size = 0;
};
