// One catalog file as the calendar sees it: its id, its shooting date in local wall-clock
// time, its name and its folder. Made only by CalendarDBManager; shared by every calendar
// view and cache.
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <mutex>

class CalendarFileObject {
public:
    quint32 fileId() const { return m_fileId; }
    void setFileId(quint32 id) { m_fileId = id; }
    // The local shooting time, made from the stored value at its first use: a local time
    // asks the C library's zone (a file status each time), too dear for every file of a load.
    QDateTime takenDateTime() const;
    // The local calendar day of the shooting time.
    QDate takenDay() const { return m_takenDay; }
    // The catalog's stored value (the wall-clock time in a UTC value), its local day and
    // whether the zone's offset stays the same all that day.
    void setTaken(const QDateTime& stored, const QDate& day, bool steadyDay);
    // On a day of one offset the wall-clock order (to the second) is the order in time.
    bool steadyDay() const { return m_steadyDay; }
    qint64 wallClockSeconds() const { return m_wallClockSeconds; }
    QString fileName() const { return m_fileName; }
    void setFileName(QString name) { m_fileName = std::move(name); }
    QString folderPath() const { return m_folderPath; }
    void setFolderPath(QString path) { m_folderPath = std::move(path); }

    // The folder path with the file name appended as a path component.
    QString filePath() const;

private:
    quint32 m_fileId = 0;
    QDateTime m_storedTaken;
    QDate m_takenDay;
    bool m_steadyDay = false;
    qint64 m_wallClockSeconds = 0;
    mutable std::once_flag m_localMade;
    mutable QDateTime m_takenDateTime;
    QString m_fileName;
    QString m_folderPath;
};

using CalendarFileObjectPtr = std::shared_ptr<CalendarFileObject>;
using CalendarFileObjectList = QList<CalendarFileObjectPtr>;
