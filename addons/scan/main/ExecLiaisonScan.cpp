/*
 * Serves a scan request in three steps that build on each other: setLiaisonParameters stores the
 * mode, folder and ids, execAddOn turns them into a command and launches the program, and
 * getLiaisonResult later collects the list file from the same folder. The steps share the stored
 * mode and folder as well as m_result and m_startedAt, which together decide whether a list file
 * found in the folder counts as the answer to this request.
 */
#include "addons/scan/main/ExecLiaisonScan.h"

#include "addons/scan/main/ScanAddOnUtility.h"
#include "addons/scan/main/ScanCommandBuilder.h"
#include "addons/scan/main/ScanViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ScanSettings.h"

#include "platform/core/ClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(ExecLiaisonScan, ExecAddOnBase)

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

StatusCode ExecLiaisonScan::setLiaisonParameters(const QString& actionType, platform::Object*, const QVariantList& liaisonParams)
{
    if (ScanViewController::hasSharedController())
        ScanViewController::sharedController()->setIsLiaison(true);
    // A rejected action leaves the mode, folder and ids of the previous request in place.
    if (actionType != QLatin1String("AutoScan") && actionType != QLatin1String("DriverScan")
        && actionType != QLatin1String("ScannerPreferences"))
        return kStatusInvalidArgument;
    m_liaisonScanMode = actionType;
    // An empty parameter list gives an empty map here, so all three values become empty strings
    // and the folder is looked up in the preferences.
    const QVariantMap parameters = liaisonParams.value(0).toMap();
    m_liaisonSavePath = parameters.value(str("savePath")).toString();
    m_liaisonAddOnName = parameters.value(str("addOnName")).toString();
    m_liaisonProjectID = parameters.value(str("projectId")).toString();
    if (m_liaisonSavePath.isEmpty()) {
        auto* preferences = m_host ? m_host->queryInterface<IDiraVudePreferences>(str("IDiraVudePreferences")) : nullptr;
        // Owns the settings filled in by getPreferences until this block ends; the path is stored
        // in the member before that. If a step of the lookup fails, the folder stays empty and
        // execAddOn reports it.
        std::unique_ptr<PreferenceSettings> settings;
        if (preferences && preferences->getPreferences(&settings) == kStatusOK && settings && settings->scanSettings())
            m_liaisonSavePath = settings->scanSettings()->scanTemporaryPath();
    }
    return kStatusOK;
}

StatusCode ExecLiaisonScan::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    const int mode = m_liaisonScanMode == QLatin1String("AutoScan") ? ScanCommandBuilder::Auto
        : m_liaisonScanMode == QLatin1String("DriverScan")          ? ScanCommandBuilder::Driver
                                                                    : ScanCommandBuilder::Settings;
    if (mode != ScanCommandBuilder::Settings && m_liaisonSavePath.isEmpty()) {
        // Nowhere to scan into: the host gave no preferences.
        m_result = ScanUtilityWindowController::Result::FolderNotMade;
        showMessage(str("IDS_ERROR_MSG_SCAN_FOLDER_NOT_WRITABLE"));
        return kStatusOK;
    }
    const auto command
        = ScanCommandBuilder::createScanCommand(mode, m_liaisonSavePath, true, m_liaisonAddOnName, m_liaisonProjectID);
    // The mode is in range here, so a null command means a double quote in the folder, the add-on
    // name or the project id.
    if (!command) {
        m_result = ScanUtilityWindowController::Result::FolderNotMade;
        showMessage(str("IDS_ERROR_MSG_SCAN_FOLDER_NAME"));
        return kStatusOK;
    }
    // File times have whole-second precision on some file systems.
    m_startedAt = QDateTime::currentDateTime().addSecs(-1);
    // The start time has to be taken before this call, or a list written right after the launch
    // could look older than the request.
    m_result = ScanUtilityWindowController::execScanUtility(*command, mode, true);
    if (m_result == ScanUtilityWindowController::Result::Launched)
        ScanViewController::countAndWrite(ScanCommandBuilder::counterOf(mode));
    else if (const QString key = ScanUtilityWindowController::messageKeyOf(m_result); !key.isEmpty())
        showMessage(key);
    return kStatusOK;
}

QVariant ExecLiaisonScan::getLiaisonResult()
{
    if (m_liaisonScanMode == QLatin1String("ScannerPreferences") || m_liaisonSavePath.isEmpty())
        return {};
    // A list left from an earlier or cancelled scan belongs to no one: only the program this
    // request started may answer.
    if (m_result != ScanUtilityWindowController::Result::Launched)
        return {};
    const QString list = QDir(m_liaisonSavePath).filePath(QLatin1String(ScanCommandBuilder::kListFileName));
    const QFileInfo info(list);
    // With a start at 10:00:05.4, m_startedAt is 10:00:04.4: a list written at 10:00:05.7 but
    // stored as 10:00:05 passes, one from 10:00:03 is refused.
    if (!info.exists() || info.lastModified() < m_startedAt)
        return {};
    const std::optional<QStringList> paths = ScanCommandBuilder::readListTextFile(list);
    // Once removed, the list cannot answer a second call, which then returns null.
    QFile::remove(list);
    return paths ? QVariant(*paths) : QVariant();
}

void ExecLiaisonScan::showMessage(const QString& key) const
{
    // Without a host or its message interface nothing is shown; m_result still tells the outcome.
    if (auto* message = m_host ? m_host->queryInterface<IDiraVudeMessage>(str("IDiraVudeMessage")) : nullptr)
        message->showMessage(ScanAddOnUtility::localizedStringForKey(key), ScanAddOnUtility::localizedStringForKey(str("IDS_OK")),
                             {}, {}, 1);
}
