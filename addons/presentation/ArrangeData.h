// Removes proposed works named in an option file ("delete" with list files, or "deleteAll")
// on a worker thread, and sends the outcome to the outside launcher's connection.
#pragma once

#include "addons/presentation/PresentationExec.h"

#include <QDateTime>

class ArrangeData : public PresentationExec {
public:
    static constexpr qint32 kDone = 5;
    static constexpr qint32 kFailed = -3;

    ArrangeData();
    ~ArrangeData() override;

    void setFolders(const QString& userDataFolder, const QString& addOnFolder);
    void setStatusConnectionName(const QString& name) { m_connectionName = name; }
    const QString& xmlFile() const { return m_xmlFile; }

    // Takes the option file from the "d" item; 0x80000001 without one.
    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode execAddOn(QWidget* ownerWindow) override;
    bool isAsynchronousAddOn() override { return true; }

private:
    void execute();
    qint32 arrange(const QString& userDataFolder, const QString& addOnFolder);

    QString m_xmlFile;
    QString m_userDataFolder;
    QString m_addOnFolder;
    QString m_connectionName;
};
