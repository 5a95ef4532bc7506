// The host's print dialogs: files, or the pages of a print project.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Object;
}

class IDiraVudePrint {
public:
    virtual ~IDiraVudePrint() = default;
    // True when the user printed; false also when the print dialogs cannot be loaded.
    virtual bool filePrintDialog(const QStringList& paths, quint32 focusIndex) = 0;
    // `printData`: the project's print-data object.
    virtual bool workshopPrintDialog(platform::Object* printData) = 0;
};
