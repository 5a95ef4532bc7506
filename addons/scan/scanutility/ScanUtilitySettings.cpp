/*
 * Keeps the scanning program's choices as a property list holding a device string and a dictionary
 * of resolutions keyed by mode name. load() starts from an empty object and takes over only
 * entries that pass its checks. Defaults are therefore not filled in on loading: resolution()
 * works them out when a mode has no entry. save() writes the whole object back, after making the
 * settings folder.
 */
#include "addons/scan/scanutility/ScanUtilitySettings.h"

#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"
#include "platform/core/StandardFolders.h"

#include <QFileInfo>

namespace {

int defaultResolution(const QString& mode)
{
    if (mode == QLatin1String("Photo"))
        return 600;
    return 300;
}

} // namespace

QString ScanUtilitySettings::filePath()
{
    const QString folder = platform::StandardFolders::configFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String("/KQVUtility.plist");
}

ScanUtilitySettings ScanUtilitySettings::load()
{
    ScanUtilitySettings s;
    const QString path = filePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return s;
    const auto plist = platform::PropertyList::readDictionaryFile(path);
    if (!plist)
        return s;
    s.m_device = plist->value(QStringLiteral("Device")).toString();
    const QVariantMap resolutions = plist->value(QStringLiteral("Resolutions")).toMap();
    for (auto it = resolutions.cbegin(); it != resolutions.cend(); ++it) {
        bool ok = false;
        const int dpi = it.value().toInt(&ok);
        // A bad entry is skipped by itself and the others still load. Its mode then falls back to
        // its default: a stored 9600 for "Photo" reads as 600.
        if (ok && dpi >= 50 && dpi <= 4800)
            s.m_resolutions.insert(it.key(), dpi);
    }
    return s;
}

bool ScanUtilitySettings::save(QString* error) const
{
    const QString path = filePath();
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("there is no settings folder");
        return false;
    }
    if (!platform::SecureFile::makeFolders(QFileInfo(path).absolutePath(), error))
        return false;
    QVariantMap resolutions;
    for (auto it = m_resolutions.cbegin(); it != m_resolutions.cend(); ++it)
        resolutions.insert(it.key(), it.value());
    const QVariantMap plist { { QStringLiteral("Device"), m_device }, { QStringLiteral("Resolutions"), resolutions } };
    const auto data = platform::PropertyList::toData(plist);
    return data && platform::SecureFile::writeAtomically(path, *data, error);
}

int ScanUtilitySettings::resolution(const QString& mode) const
{
    return m_resolutions.value(mode, defaultResolution(mode));
}

// Keep dpi within 50 to 4800: load() drops a stored value outside that range.
void ScanUtilitySettings::setResolution(const QString& mode, int dpi)
{
    m_resolutions.insert(mode, dpi);
}
