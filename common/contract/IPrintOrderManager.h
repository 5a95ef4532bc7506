// The entry points of the print plug-in ("kslmqprinthelper.plugin" in the built-in plug-ins
// folder): its class "PrintOrderManager", created by name, keeps no state of its own.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {
class Object;
}

class IPrintOrderManager {
public:
    virtual ~IPrintOrderManager() = default;
    // True when the user printed. `directory`: the user's print-settings folder.
    virtual bool filePrintDialog(QWidget* owner, const QString& directory, const QStringList& paths,
                                 quint32 focusIndex) = 0;
    virtual bool workshopPrintDialog(QWidget* owner, const QString& directory, platform::Object* printData) = 0;
    virtual void setDefaultPrinterName(const QString& printerName) = 0;
};
