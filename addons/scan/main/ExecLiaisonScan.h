// Scans for another add-on without the scan screen: an image slot asks for "AutoScan",
// "DriverScan" or "ScannerPreferences"; the scanning program is started with the requesting
// project in its return tag, and the pages reach the project through the return launch.
#pragma once

#include "addons/scan/main/ScanUtilityWindowController.h"

#include "common/contract/ExecAddOnBase.h"
#include "common/contract/IAddOnLiaisonDst.h"

#include <QDateTime>
#include <QString>

class IDiraVudeInterface;

class ExecLiaisonScan : public ExecAddOnBase, public IAddOnLiaisonDst {
public:
    // `liaisonParams`: one map with "savePath", "addOnName" and "projectId".
    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    bool isLiaisonWithViewChange() override { return false; }
    // Starts the scanning program; its failures are shown, never returned.
    StatusCode execAddOn(QWidget* ownerWindow) override;
    // The pages of a list file the program wrote since this request started it; null otherwise.
    QVariant getLiaisonResult() override;

    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    QString liaisonScanMode() const { return m_liaisonScanMode; }
    QString liaisonSavePath() const { return m_liaisonSavePath; }
    QString liaisonAddOnName() const { return m_liaisonAddOnName; }
    QString liaisonProjectID() const { return m_liaisonProjectID; }
    ScanUtilityWindowController::Result lastResult() const { return m_result; }

private:
    void showMessage(const QString& key) const;

    IDiraVudeInterface* m_host = nullptr;
    QString m_liaisonScanMode;
    QString m_liaisonSavePath;
    QString m_liaisonAddOnName;
    QString m_liaisonProjectID;
    ScanUtilityWindowController::Result m_result = ScanUtilityWindowController::Result::NotInstalled;
    QDateTime m_startedAt;
};
