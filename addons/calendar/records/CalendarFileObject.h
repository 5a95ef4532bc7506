// One catalog file as the calendar sees it: its id, its shooting date in local wall-clock
// time, its name and its folder. Made only by CalendarDBManager; shared by every calendar
// view and cache.
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class CalendarFileObject {
public:
    quint32 fileId() const { return m_fileId; }
    void setFileId(quint32 id) { m_fileId = id; }
    QDateTime takenDateTime() const { return m_takenDateTime; }
    void setTakenDateTime(const QDateTime& date) { m_takenDateTime = date; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    QString folderPath() const { return m_folderPath; }
    void setFolderPath(const QString& path) { m_folderPath = path; }

    // The folder path with the file name appended as a path component.
    QString filePath() const;

private:
    quint32 m_fileId = 0;
    QDateTime m_takenDateTime;
    QString m_fileName;
    QString m_folderPath;
};

using CalendarFileObjectPtr = std::shared_ptr<CalendarFileObject>;
using CalendarFileObjectList = QList<CalendarFileObjectPtr>;
