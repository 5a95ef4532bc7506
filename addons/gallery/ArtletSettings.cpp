/*
 * Keeps the gallery's settings as a keyed archive in one property list file. newSettings() tries
 * load(), which unarchives into a separate object and copies its fields over only once that has
 * succeeded. save() makes the folder when it is absent, then archives this object. The test folder
 * is shared by the whole process and, while set, takes the place of the user's folder for both
 * reading and writing.
 */
#include "addons/gallery/ArtletSettings.h"

#include "addons/gallery/ArtletBundle.h"

#include "common/util/FileUtility.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

LUMENO_REGISTER_CLASS(ArtletSettings, platform::Object)

namespace {

QString g_folderForTesting;

} // namespace

std::unique_ptr<ArtletSettings> ArtletSettings::newSettings()
{
    auto settings = std::make_unique<ArtletSettings>();
    // A failed load leaves the fields at their initial values, so only the version needs filling
    // in. After a successful load the version is the stored one, not this bundle's.
    if (!settings->load())
        settings->m_version = ArtletBundle::version();
    return settings;
}

void ArtletSettings::setPropertyFileDirForTesting(const QString& folder)
{
    g_folderForTesting = folder;
}

QString ArtletSettings::propertyFileDir()
{
    if (!g_folderForTesting.isEmpty())
        return g_folderForTesting;
    const QString support = FileUtility::pathOfApplicationSupport();
    // Empty means no folder, and propertyFilePath() passes it on, so load() and save() return
    // false instead of using a path at the root such as /ArtletSettings.plist.
    return support.isEmpty() ? QString() : support + QStringLiteral("/Ralvo/Lumeno/AddOn/Artlet");
}

QString ArtletSettings::propertyFilePath()
{
    const QString folder = propertyFileDir();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/ArtletSettings.plist");
}

bool ArtletSettings::load()
{
    const QString path = propertyFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const auto archive = platform::PropertyList::readDictionaryFile(path);
    if (!archive)
        return false;
    const auto stored = platform::KeyedUnarchiver::unarchiveAs<ArtletSettings>(*archive, { QStringLiteral("ArtletSettings") });
    if (!stored)
        return false;
    m_version = stored->m_version;
    m_sliderValue = stored->m_sliderValue;
    m_sortTarget = stored->m_sortTarget;
    m_sortOrder = stored->m_sortOrder;
    return true;
}

bool ArtletSettings::save() const
{
    const QString folder = propertyFileDir();
    if (folder.isEmpty())
        return false;
    if (!QFileInfo(folder).isDir() && !platform::SecureFile::makeFolders(folder))
        return false;
    const auto archive = platform::KeyedArchiver::archiveObject(*this);
    return archive && platform::PropertyList::writeFile(propertyFilePath(), *archive);
}

void ArtletSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // These keys are the file format: a change here must be matched in initWithCoder(), and files
    // already written still hold the old names.
    coder.encodeValue(QStringLiteral("version"), m_version);
    coder.encodeValue(QStringLiteral("sliderValue"), m_sliderValue);
    coder.encodeValue(QStringLiteral("sortTarget"), m_sortTarget);
    coder.encodeValue(QStringLiteral("sortOrder"), m_sortOrder);
}

bool ArtletSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    m_version = coder.decodeString(QStringLiteral("version"));
    m_sliderValue = coder.decodeDouble(QStringLiteral("sliderValue"));
    // A NaN or infinite number in the file falls back to the member's initial value.
    if (!std::isfinite(m_sliderValue))
        m_sliderValue = 0.0;
    m_sortTarget = coder.decodeInt(QStringLiteral("sortTarget"));
    m_sortOrder = coder.decodeInt(QStringLiteral("sortOrder"));
    return true;
}
