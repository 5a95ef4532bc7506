// One file of a copy, move or duplicate that the catalog is told about: where it came from
// and where it went.
#pragma once

#include <QString>

#include <mutex>

class FileOperationInfo {
public:
    QString sourcePath() const;
    void setSourcePath(const QString& path);
    QString destinationPath() const;
    void setDestinationPath(const QString& path);

private:
    mutable std::mutex m_lock;
    QString m_sourcePath;
    QString m_destinationPath;
};
