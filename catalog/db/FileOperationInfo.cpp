/*
 * Guards both paths with one mutex and returns them by value; each call locks separately, so a
 * reader may see a new source with an old destination.
 */
#include "catalog/db/FileOperationInfo.h"

QString FileOperationInfo::sourcePath() const
{
    std::lock_guard guard(m_lock);
    return m_sourcePath;
}

void FileOperationInfo::setSourcePath(const QString& path)
{
    std::lock_guard guard(m_lock);
    m_sourcePath = path;
}

QString FileOperationInfo::destinationPath() const
{
    std::lock_guard guard(m_lock);
    return m_destinationPath;
}

void FileOperationInfo::setDestinationPath(const QString& path)
{
    std::lock_guard guard(m_lock);
    m_destinationPath = path;
}
