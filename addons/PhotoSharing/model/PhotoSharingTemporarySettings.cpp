#include "addons/PhotoSharing/model/PhotoSharingTemporarySettings.h"

#include "addons/PhotoSharing/model/PhotoSharingPermanentSettings.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDir>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(PhotoSharingTemporarySettings, platform::Object)

namespace {

const QStringList& archivedClasses()
{
    static const QStringList classes { QStringLiteral("PhotoSharingTemporarySettings"), QStringLiteral("SearchData"),
                                       QStringLiteral("SearchOption"), QStringLiteral("SearchResult"),
                                       QStringLiteral("PhotoInfo") };
    return classes;
}

} // namespace

PhotoSharingTemporarySettings::PhotoSharingTemporarySettings()
{
    searchData.option = SearchOption::defaultOption();
    displaySearchOption = SearchOption::defaultOption();
}

QString PhotoSharingTemporarySettings::propertyFileDirectory()
{
    return PhotoSharingPermanentSettings::propertyFileDirectory() + QLatin1String("/Temporary");
}

QString PhotoSharingTemporarySettings::propertyFilePath()
{
    return propertyFileDirectory() + QLatin1String("/TemporarySettings.plist");
}

bool PhotoSharingTemporarySettings::load()
{
    const auto archive = platform::PropertyList::readDictionaryFile(propertyFilePath());
    if (!archive)
        return false;
    const auto stored = platform::KeyedUnarchiver::unarchiveAs<PhotoSharingTemporarySettings>(*archive, archivedClasses());
    if (!stored)
        return false;
    searchData = stored->searchData;
    displaySearchOption = stored->displaySearchOption;
    selectedIndexes = stored->selectedIndexes;
    focusedIndex = stored->focusedIndex;
    return true;
}

bool PhotoSharingTemporarySettings::save() const
{
    if (platform::SecureFile::makeFolders(propertyFileDirectory())) {
        if (const auto archive = platform::KeyedArchiver::archiveObject(*this))
            platform::PropertyList::writeFile(propertyFilePath(), *archive);
    }
    return true;
}

bool PhotoSharingTemporarySettings::makeSaveDirectory() const
{
    QDir folder(propertyFileDirectory());
    if (folder.exists())
        folder.removeRecursively();
    platform::SecureFile::makeFolders(folder.path());
    return true;
}

bool PhotoSharingTemporarySettings::remove() const
{
    QDir folder(propertyFileDirectory());
    return folder.exists() && folder.removeRecursively();
}

void PhotoSharingTemporarySettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeObject(QStringLiteral("searchData"), &searchData);
    coder.encodeObject(QStringLiteral("displaySearchOption"), &displaySearchOption);
    QVariantList indexes;
    for (const int index : selectedIndexes)
        indexes.append(index);
    coder.encodeValue(QStringLiteral("selectedIndexes"), indexes);
    coder.encodeValue(QStringLiteral("focusedIndex"), focusedIndex);
}

bool PhotoSharingTemporarySettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    if (const auto data = coder.decodeObject<SearchData>(QStringLiteral("searchData")))
        searchData = *data;
    if (const auto option = coder.decodeObject<SearchOption>(QStringLiteral("displaySearchOption")))
        displaySearchOption = *option;
    if (coder.containsValue(QStringLiteral("selectedIndexes"))) {
        selectedIndexes.clear();
        for (const QVariant& index : coder.decodeList(QStringLiteral("selectedIndexes")))
            selectedIndexes.append(index.toInt());
    }
    focusedIndex = coder.decodeInt(QStringLiteral("focusedIndex"), focusedIndex);
    return true;
}
