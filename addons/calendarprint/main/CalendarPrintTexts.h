// The calendar add-on's texts: its bundle's string table, or the same table built into the
// library when the classes run outside their bundle (the tests, the proposal worker).
#pragma once

#include <QString>

class CalendarPrintTexts {
public:
    CalendarPrintTexts() = delete;
    // The key itself when no table has it.
    static QString text(const QString& key);
};
