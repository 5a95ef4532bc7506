// What the calendar shows of one catalog file: its id, its stored taken date (the wall-clock
// time in a UTC value), its name and its folder.
#pragma once

#include <QDateTime>
#include <QString>

struct CalendarFileRow {
    qint64 fileId = 0;
    QDateTime taken;
    QString fileName;
    QString folderPath;
};
