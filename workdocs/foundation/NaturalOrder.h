// Natural order of texts: runs of digits compare by their value ("Day 2" before "Day 10",
// "WorkPageID2" before "WorkPageID10"), every other character one by one.
#pragma once

#include <QStringView>

class NaturalOrder {
public:
    NaturalOrder() = delete;

    // Answers -1, 0 or 1. Leading zeros do not count ("007" equals "7"); `cs` applies to the
    // characters outside digit runs.
    static int compare(QStringView a, QStringView b, Qt::CaseSensitivity cs = Qt::CaseSensitive);
};
