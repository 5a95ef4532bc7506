/*
 * Walks the support folders in order and takes the settings file in each through checks of
 * existence, trust and readability, then checks the program it names for existence and trust. A
 * folder that fails a check adds one reason and the walk goes on to the next; the first that
 * passes them all ends it. A folder list set by tests is kept behind a lock and takes the place of
 * the built-in folders while it is not empty.
 */
#include "common/util/ScanUtilityLocator.h"

#include "common/settings/GXFolderPath.h"

#include "platform/core/PropertyList.h"
#include "platform/core/TrustedPath.h"

#include <QFileInfo>

#include <mutex>

namespace {

std::mutex g_lock;
QStringList g_testFolders;

QVariantMap dictionaryAt(const QVariantMap& map, const char* key)
{
    // An absent key gives an invalid QVariant, so a missing entry and one of another type both end
    // as an empty map. Two lookups can therefore be nested without a check in between.
    const QVariant value = map.value(QLatin1String(key));
    return value.metaType().id() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace

QStringList ScanUtilityLocator::supportFolders()
{
    {
        std::lock_guard guard(g_lock);
        if (!g_testFolders.isEmpty())
            return g_testFolders;
    }
    // The current edition ships with the application and registers itself in the application
    // folder; an older one installed on its own registers in the system's read-only data
    // folder, as root.
    QStringList folders;
    const QString company = GXFolderPath::companyFolderPath();
    if (!company.isEmpty())
        folders.append(company + QLatin1String("/KQVUtility2"));
    folders.append(QStringLiteral("/usr/share/Ralvo/KQVUtility"));
    return folders;
}

void ScanUtilityLocator::setSupportFoldersForTesting(const QStringList& folders)
{
    std::lock_guard guard(g_lock);
    g_testFolders = folders;
}

QString ScanUtilityLocator::scanUtilityPath(QString* why)
{
    QStringList reasons;
    for (const QString& folder : supportFolders()) {
        const QString settings = folder + QLatin1Char('/') + QLatin1String(kSettingsFileName);
        if (!QFileInfo(settings).isFile()) {
            reasons.append(QStringLiteral("%1 does not exist").arg(settings));
            continue;
        }
        const QString distrust = platform::TrustedPath::whyUntrusted(settings);
        if (!distrust.isEmpty()) {
            reasons.append(distrust);
            continue;
        }
        QString reason;
        const auto plist = platform::PropertyList::readDictionaryFile(settings, &reason);
        if (!plist) {
            reasons.append(QStringLiteral("%1 cannot be read: %2").arg(settings, reason));
            continue;
        }
        const QVariant appPath = dictionaryAt(dictionaryAt(*plist, "AppInfo"), "ScanUtility").value(QStringLiteral("AppPath"));
        const QString program = appPath.metaType().id() == QMetaType::QString ? appPath.toString() : QString();
        if (program.isEmpty() || !QFileInfo::exists(program)) {
            reasons.append(QStringLiteral("%1 names no existing program").arg(settings));
            continue;
        }
        const QString programDistrust = platform::TrustedPath::whyUntrusted(program);
        if (!programDistrust.isEmpty()) {
            reasons.append(programDistrust);
            continue;
        }
        return program;
    }
    // `why` is written only when no folder served; on success it keeps what the caller had in it,
    // even if an earlier folder was passed over.
    if (why)
        *why = reasons.join(QStringLiteral("; "));
    return {};
}
