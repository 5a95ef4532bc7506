#include "addons/PhotoSharing/model/PhotoSharingPermanentSettings.h"

#include "common/settings/GXFolderPath.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

LUMENO_REGISTER_CLASS(PhotoSharingPermanentSettings, platform::Object)

void PhotoSharingPermanentSettings::addRecentKeyword(const QString& keyword)
{
    for (qsizetype i = recentKeywords.size() - 1; i >= 0; --i) {
        if (recentKeywords.at(i).compare(keyword, Qt::CaseInsensitive) == 0) {
            recentKeywords.removeAt(i);
            break;
        }
    }
    if (recentKeywords.size() >= maxRecentKeywordCount)
        recentKeywords.removeLast();
    recentKeywords.prepend(keyword);
}

QString PhotoSharingPermanentSettings::propertyFileDirectory()
{
    return GXFolderPath::usersAddOnFolderPath() + QLatin1String("/PhotoSharing");
}

QString PhotoSharingPermanentSettings::propertyFilePath()
{
    return propertyFileDirectory() + QLatin1String("/PermanentSettings.plist");
}

bool PhotoSharingPermanentSettings::load()
{
    const auto archive = platform::PropertyList::readDictionaryFile(propertyFilePath());
    if (!archive)
        return false;
    const auto stored = platform::KeyedUnarchiver::unarchiveAs<PhotoSharingPermanentSettings>(
        *archive, { QStringLiteral("PhotoSharingPermanentSettings") });
    if (!stored)
        return false;
    recentKeywords = stored->recentKeywords;
    noMoreCopyrightAlert = stored->noMoreCopyrightAlert;
    zoomSliderValue = stored->zoomSliderValue;
    searchSort = stored->searchSort;
    searchLicenseBit = stored->searchLicenseBit;
    return true;
}

bool PhotoSharingPermanentSettings::save() const
{
    // A failed write is not reported: the settings are a convenience.
    if (platform::SecureFile::makeFolders(propertyFileDirectory())) {
        if (const auto archive = platform::KeyedArchiver::archiveObject(*this))
            platform::PropertyList::writeFile(propertyFilePath(), *archive);
    }
    return true;
}

void PhotoSharingPermanentSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(QStringLiteral("recentKeywords"), recentKeywords);
    coder.encodeValue(QStringLiteral("noMoreCopyrightAlert"), noMoreCopyrightAlert);
    coder.encodeValue(QStringLiteral("zoomSliderValue"), zoomSliderValue);
    coder.encodeValue(QStringLiteral("searchSort"), searchSort);
    coder.encodeValue(QStringLiteral("searchLicenseBit"), searchLicenseBit);
}

bool PhotoSharingPermanentSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    if (coder.containsValue(QStringLiteral("recentKeywords"))) {
        recentKeywords.clear();
        for (const QVariant& keyword : coder.decodeList(QStringLiteral("recentKeywords")))
            recentKeywords.append(keyword.toString());
    }
    noMoreCopyrightAlert = coder.decodeBool(QStringLiteral("noMoreCopyrightAlert"), noMoreCopyrightAlert);
    zoomSliderValue = coder.decodeDouble(QStringLiteral("zoomSliderValue"), zoomSliderValue);
    searchSort = coder.decodeInt(QStringLiteral("searchSort"), searchSort);
    searchLicenseBit = coder.decodeInt(QStringLiteral("searchLicenseBit"), searchLicenseBit);
    return true;
}
