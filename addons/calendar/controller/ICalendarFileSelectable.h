// The selection of the view of a display mode, as the calendar's actions (liaisons, printing,
// the function panel's buttons) read it.
#pragma once

#include <QString>
#include <QStringList>

class ICalendarFileSelectable {
public:
    virtual ~ICalendarFileSelectable() = default;
    // Full paths of the selected files, each once.
    virtual QStringList selectedFilePathArray() = 0;
    // The same with repetitions kept (a file in two selected events comes twice).
    virtual QStringList selectedFilePathRedundantArray() = 0;
    // The focused file; empty when none is.
    virtual QString activeFilePath() = 0;
    // The focused file's index among `paths`.
    virtual quint32 focusedItemIndexOfSelectedItems(const QStringList& paths) = 0;
};
