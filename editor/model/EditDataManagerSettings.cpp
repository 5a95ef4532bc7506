// The project's settings file "ProjectSettings.plist" (the editor's records, image paths as
// file names), the add-on's default text settings, and the three cache folders of a project.
#include "editor/model/EditDataManagerBase.h"

#include "common/image/CGImageUtility.h"
#include "common/image/NSImageUtility.h"
#include "common/ui/MessageUtility.h"
#include "common/util/FileUtility.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataConverterBetweenDifferentVersions.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/IEditPageManager.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/IMaterialList.h"
#include "editor/project/ProjectFileManager.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/manager/WorkManager.h"

#include "platform/core/PropertyList.h"
#include "platform/imageio/ImageProperties.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace editkeys;

namespace {

constexpr int kCacheLongSide = 2000;

// The file name a stored reference may name, and nothing else: a name from the file can
// never reach outside the folder it is joined to.
QString storedName(const QString& reference)
{
    // A reference such as "/old/place/photo.jpg" comes down to "photo.jpg". An empty result means
    // there is no usable name, and the callers drop the entry or leave the path empty.
    const QString name = QFileInfo(reference).fileName();
    return ProjectFileManager::isPlainName(name) ? name : QString();
}

QStringList entryNames(const QString& folder)
{
    // QDir takes an empty path as the current directory, so without this test the program's
    // working folder would be listed in place of a project folder.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

} // namespace

void EditDataManagerBase::showInsufficientDiskSpace()
{
    const auto selector = resSelector();
    MessageUtility::showMessage(selector->loadLocalizedString(QStringLiteral("InsufficientDiskSpace")),
                                selector->loadLocalizedString(QStringLiteral("CommonEdit_00110")), QString(), QString(),
                                MessageUtility::kIconCritical, nullptr);
}

bool EditDataManagerBase::saveProjectData()
{
    return saveProjectData(true);
}

// Returns whether the settings file was written; a missing file manager or an empty path counts as
// a failed write. The records in memory keep their full paths, since the conversions work on
// copies.
bool EditDataManagerBase::saveProjectData(bool showMessage)
{
    if (m_workManager)
        m_workManager->saveWork();
    // The list on screen has the current order; without one, the order read by loadProjectData is
    // written back. Either way only file names are stored.
    IMaterialList* materials = m_editViewBaseController ? m_editViewBaseController->materialList() : nullptr;
    QVariantList materialOrder;
    for (const QString& path : materials ? materials->settingMaterialItemOrder() : m_materialItemList)
        materialOrder.append(QFileInfo(path).fileName());
    // Has to run before the settings map is built, because the map takes a copy of the preview
    // locations.
    if (m_currentPageManager && m_editViewBaseController)
        updateLocationData(m_currentPageManager->pageNumber(), m_editViewBaseController->pageViewIsFitting(),
                           CommonEditHelper::pageScale(), m_editViewBaseController->pageViewCenter());
    QVariantMap settings {
        { kSettingsMaterialOrder, materialOrder },
        { kSettingsBackgroundObjects, convertSlotDatas(m_backgroundDataList, true) },
        { kSettingsTemplateObjects, convertData(m_templateObjectsInfo, true) },
        { kSettingsEditableObjects, convertData(m_editableObjectsInfo, true) },
        { kSettingsPreviewLocation, m_previewLocationList },
        { kSettingsPageNumber, qlonglong(m_currentPageManager ? m_currentPageManager->pageNumber() : 0) },
        { kSettingsVersion, QStringLiteral("%1.%2").arg(kMajorVersion).arg(kMinorVersion) },
    };
    // The converter gets the whole map and its result is what is written, so anything added to the
    // settings has to be in the map before this call.
    settings = EditDataConverterBetweenDifferentVersions::convertData(settings, *this);
    ProjectFileManager* files = projectFileManager();
    const QString path = files ? files->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting() : QString();
    const bool written = !path.isEmpty() && platform::PropertyList::writeFile(path, settings);
    if (!written && showMessage)
        showInsufficientDiskSpace();
    return written;
}

// Returns the number of the page to show, 0 when the file has none that can be used. Each entry is
// checked for its type, and one of the wrong kind is read as empty, so a damaged file still loads
// in part.
quint32 EditDataManagerBase::loadProjectData()
{
    ProjectFileManager* files = projectFileManager();
    const QString path = files ? files->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting() : QString();
    const QString folder = files ? files->pathAddOnXPrintWorkXPrintLmq() : QString();
    const auto file = path.isEmpty() ? std::nullopt : platform::PropertyList::readDictionaryFile(path);
    // Without a file the records stay as they are and the project counts as having the current
    // version, so the handling of old versions further down does not apply to it.
    if (!file) {
        // A work the proposal add-on made has no settings file yet.
        if (!folder.isEmpty() && CommonEditHelper::integerValueOfString(TemplateUtility::getWSInfo(folder).value_or(QString())) == 1)
            overwriteEditEnabled(folder);
        m_majorVersion = kMajorVersion;
        m_minorVersion = kMinorVersion;
        return 0;
    }
    m_materialItemList.clear();
    for (const QVariant& item : file->value(kSettingsMaterialOrder).toList())
        if (item.typeId() == QMetaType::QString)
            if (const QString name = storedName(item.toString()); !name.isEmpty())
                m_materialItemList.append(name);
    // Loading turns the stored file names back into full paths in the project's source image
    // folder.
    const QVariant backgrounds = file->value(kSettingsBackgroundObjects);
    m_backgroundDataList = backgrounds.typeId() == QMetaType::QVariantList ? convertSlotDatas(backgrounds.toList(), false)
                                                                           : QVariantList();
    m_previewLocationList.clear();
    for (const QVariant& location : file->value(kSettingsPreviewLocation).toList())
        if (location.typeId() == QMetaType::QVariantMap)
            m_previewLocationList.append(location);
    const QVariant templates = file->value(kSettingsTemplateObjects);
    const QVariant editables = file->value(kSettingsEditableObjects);
    m_templateObjectsInfo = templates.typeId() == QMetaType::QVariantMap ? convertData(templates.toMap(), false) : ObjectSets();
    m_editableObjectsInfo = editables.typeId() == QMetaType::QVariantMap ? convertData(editables.toMap(), false) : ObjectSets();

    // "2.5" is 2.5, "10" is 10.0; no text is 0.0.
    const QVariant version = file->value(kSettingsVersion);
    const QStringList parts = version.typeId() == QMetaType::QString ? version.toString().split(QLatin1Char('.'))
                                                                     : QStringList();
    // A negative part counts as 0, and parts after the second are ignored: "2.5.1" gives 2 and 5.
    m_majorVersion = parts.isEmpty() ? 0 : quint32(std::max<qint64>(0, CommonEditHelper::integerValueOfString(parts.at(0))));
    m_minorVersion = parts.size() < 2 ? 0 : quint32(std::max<qint64>(0, CommonEditHelper::integerValueOfString(parts.at(1))));
    // Includes files without a version text, which were read as 0.0 just above.
    if (m_majorVersion <= 2)
        overwriteEditEnabled(folder);
    const QVariant page = file->value(kSettingsPageNumber);
    // The page number is accepted in whichever numeric type the property list reader delivers.
    // Text, a missing entry, zero and negative numbers all lead to page 0.
    const bool number = page.typeId() == QMetaType::LongLong || page.typeId() == QMetaType::Int
        || page.typeId() == QMetaType::Double || page.typeId() == QMetaType::ULongLong;
    return number && page.toLongLong() > 0 ? quint32(page.toLongLong()) : 0;
}

// Replaces only the containers the converter returned and leaves the others alone. The values pass
// through the same conversion as in loadProjectData, so image names become full paths again. The
// fields are set directly, so no undo step is registered.
void EditDataManagerBase::checkSettingsPlistCompatibility()
{
    const auto converted = EditDataConverterBetweenDifferentVersions::convertDataForCurrentVersion(*this);
    if (!converted)
        return;
    if (converted->contains(kSettingsTemplateObjects))
        m_templateObjectsInfo = convertData(converted->value(kSettingsTemplateObjects).toMap(), false);
    if (converted->contains(kSettingsEditableObjects))
        m_editableObjectsInfo = convertData(converted->value(kSettingsEditableObjects).toMap(), false);
    if (converted->contains(kSettingsBackgroundObjects))
        m_backgroundDataList = convertSlotDatas(converted->value(kSettingsBackgroundObjects).toList(), false);
}

// Works in both directions on a copy of the record. Saving cuts the image path down to its file
// name; loading joins the name to the source image folder and blanks it when no such file is
// there. Inner values go through convertNested, which calls back here for each map, so records are
// converted at any depth.
QVariantMap EditDataManagerBase::convertSlotData(const QVariantMap& data, bool toSave) const
{
    QVariantMap converted = data;
    // A record held inside another (or in a list there) names its image as a record does:
    // every path in what is loaded goes through the same reduction to a stored name.
    for (auto it = converted.begin(); it != converted.end(); ++it)
        if (it.key() != kSlotImagePath)
            it.value() = convertNested(it.value(), toSave);
    // On loading, this entry is reduced to a bare name and not joined to a folder. The test for
    // the key keeps the entry from being added to records that have none.
    if (!toSave && converted.contains(kSlotBackgroundFilePath))
        converted.insert(kSlotBackgroundFilePath, storedName(converted.value(kSlotBackgroundFilePath).toString()));
    const QVariant stored = data.value(kSlotImagePath);
    // The loop above passes over the image path entry, so a map or list stored there has not been
    // converted; it is dropped here and not carried along.
    if (stored.typeId() == QMetaType::QVariantMap || stored.typeId() == QMetaType::QVariantList) {
        converted.insert(kSlotImagePath, QString(""));
        return converted;
    }
    const QString path = stored.toString();
    // A record without an image path is returned as it is, so the key is not added to it.
    if (path.isEmpty())
        return converted;
    if (toSave) {
        converted.insert(kSlotImagePath, QFileInfo(path).fileName());
        return converted;
    }
    // With "photo.jpg" stored, the result is the source image folder plus "/photo.jpg", provided a
    // regular file is there; a folder of that name does not count. A missing file manager, an
    // unusable name or an absent file all leave an empty path.
    ProjectFileManager* files = projectFileManager();
    const QString folder = files ? files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage() : QString();
    const QString name = storedName(path);
    const QString full = folder.isEmpty() || name.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
    converted.insert(kSlotImagePath, !full.isEmpty() && QFileInfo(full).isFile() ? full : QString(""));
    return converted;
}

// Maps are treated as records and lists are converted item by item, keeping their length and
// order. Other values come back unchanged, which ends the recursion.
QVariant EditDataManagerBase::convertNested(const QVariant& value, bool toSave) const
{
    if (value.typeId() == QMetaType::QVariantMap)
        return convertSlotData(value.toMap(), toSave);
    if (value.typeId() != QMetaType::QVariantList)
        return value;
    QVariantList list = value.toList();
    for (QVariant& item : list)
        item = convertNested(item, toSave);
    return list;
}

// Entries that are not maps are dropped, both on saving and on loading, unlike in convertNested,
// which keeps them.
QVariantList EditDataManagerBase::convertSlotDatas(const QVariantList& datas, bool toSave) const
{
    QVariantList converted;
    for (const QVariant& data : datas)
        if (data.typeId() == QMetaType::QVariantMap)
            converted.append(convertSlotData(data.toMap(), toSave));
    return converted;
}

// The outer map goes from page id to that page's set, and the set holds the objects by id beside
// entries such as the z-order. Page keys are kept even when their value is not a map; such a page
// gets an empty set.
EditDataManagerBase::ObjectSets EditDataManagerBase::convertData(const ObjectSets& data, bool toSave) const
{
    ObjectSets converted;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        QVariantMap set = it.value().toMap();
        const QVariantMap objects = set.value(kEditObjects).toMap();
        // The objects are left to the loop below, which also drops those that are not maps. When
        // the objects entry is empty or not a map, that loop does not run, so the entry is
        // converted here like the rest.
        for (auto entry = set.begin(); entry != set.end(); ++entry)
            if (entry.key() != kEditObjects || objects.isEmpty())
                entry.value() = convertNested(entry.value(), toSave);
        if (!objects.isEmpty()) {
            QVariantMap convertedObjects;
            for (auto o = objects.cbegin(); o != objects.cend(); ++o)
                if (o.value().typeId() == QMetaType::QVariantMap)
                    convertedObjects.insert(o.key(), convertSlotData(o.value().toMap(), toSave));
            set.insert(kEditObjects, convertedObjects);
        }
        converted.insert(it.key(), set);
    }
    return converted;
}

void EditDataManagerBase::saveDefaultTextInfo(bool showMessage)
{
    // Without default text settings nothing is written and an existing file stays as it is.
    if (!m_defTextInfo)
        return;
    ProjectFileManager* files = projectFileManager();
    const QString path = files ? files->pathAddOnXPrintWorkDefaultTextInfo() : QString();
    if (!path.isEmpty() && platform::PropertyList::writeFile(path, *m_defTextInfo))
        return;
    if (showMessage)
        showInsufficientDiskSpace();
}

void EditDataManagerBase::loadDefaultTextInfo()
{
    ProjectFileManager* files = projectFileManager();
    const QString path = files ? files->pathAddOnXPrintWorkDefaultTextInfo() : QString();
    // A missing file leaves the settings in memory untouched. A file that exists replaces them
    // with whatever the reader returns, and if that is no value, the earlier settings are gone.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    m_defTextInfo = platform::PropertyList::readDictionaryFile(path);
}

// True means a cached copy is there, found or just made. False covers both an image small enough
// to need none and a copy that could not be made, so it is not by itself an error.
bool EditDataManagerBase::makeCacheImage(const QString& imagePath)
{
    ProjectFileManager* files = projectFileManager();
    const QString folder = files ? files->pathAddOnXPrintWorkXPrintLmqCacheImage() : QString();
    const QString name = QFileInfo(imagePath).fileName();
    if (folder.isEmpty() || name.isEmpty())
        return false;
    const QString cache = folder + QLatin1Char('/') + name;
    // A copy that exists is used without comparing it to the source. Code that rewrites a source
    // image has to remove the copy of that name before a new one can be made.
    if (QFileInfo::exists(cache))
        return true;
    // Images up to 2000 pixels a side are shown from their source.
    const QSize size = NSImageUtility::imageSizeAtPath(imagePath);
    // One side over the limit is enough: 3000 x 1500 gets a cached copy, 2000 x 2000 does not.
    if (size.width() > kCacheLongSide || size.height() > kCacheLongSide)
        return createCacheFile(imagePath, cache, kCacheLongSide, true);
    return false;
}

// Only builds the path; whether a file is there is not checked. The name is that of the source,
// which matches the one makeCacheImage writes to.
QString EditDataManagerBase::cacheImagePath(const QString& imagePath) const
{
    ProjectFileManager* files = projectFileManager();
    if (imagePath.isEmpty() || !files)
        return imagePath;
    return files->pathAddOnXPrintWorkXPrintLmqCacheImage() + QLatin1Char('/') + QFileInfo(imagePath).fileName();
}

bool EditDataManagerBase::createCacheFile(const QString& sourcePath, const QString& cachePath, int size, bool convertARGB)
{
    namespace ip = platform::imageprops;
    QVariantMap metadata;
    // Stored as the source is (its orientation tag travels in the metadata), reduced.
    const QImage image = CGImageUtility::newCGImageAtPath(sourcePath, &metadata, false, convertARGB, size);
    FileError error;
    bool written = false;
    // Stays true only when an image was read and its type is one of the three written below. A
    // source that could not be read therefore returns false without a message.
    bool attempted = !image.isNull();
    if (!attempted) {
    } else if (FileUtility::isJpgFile(sourcePath)) {
        written = CGImageUtility::saveToJPEG(image, cachePath, metadata, sourcePath, 1.0, &error);
    } else if (FileUtility::isTifFile(sourcePath)) {
        written = CGImageUtility::saveToOriginalPath(image, cachePath, ip::kTypeTIFF, metadata, sourcePath, &error);
    } else if (FileUtility::isPngFile(sourcePath)) {
        written = CGImageUtility::saveToOriginalPath(image, cachePath, ip::kTypePNG, metadata, sourcePath, &error);
    } else {
        attempted = false;
    }
    // Only a write that failed is reported (a type without a cache is not).
    if (attempted && !written && error.code != 0)
        showInsufficientDiskSpace();
    return written;
}

// Returns false without a file manager or when a removal failed. A failure does not stop the run,
// so the remaining entries are still dealt with.
bool EditDataManagerBase::synchronizeCacheFile()
{
    ProjectFileManager* files = projectFileManager();
    if (!files)
        return false;
    const QStringList sources = entryNames(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    // Cached files bear the full names of their sources, extension included, so comparing names is
    // enough. If no sources are listed, everything in both image cache folders is removed.
    const QSet<QString> kept(sources.cbegin(), sources.cend());
    bool ok = true;
    const auto destroy = [&ok](const QString& folder, const QString& name) {
        int error = 0;
        if (!FileUtility::fileDestroy(folder, QString(), name, &error))
            ok = false;
    };
    for (const QString& folder : { files->pathAddOnXPrintWorkXPrintLmqCachePict(), files->pathAddOnXPrintWorkXPrintLmqCacheImage() })
        for (const QString& name : entryNames(folder))
            if (!kept.contains(name))
                destroy(folder, name);
    const QString pages = files->pathAddOnXPrintWorkXPrintLmqCachePage();
    const QStringList thumbnails = entryNames(pages);
    if (thumbnails.size() == pageIDList().size())
        return ok;
    for (const QString& name : thumbnails) {
        // Other files there (the gallery's picture of the first page) stay.
        const QString id = QFileInfo(name).completeBaseName();
        // The id is the file name up to its last dot, and a thumbnail goes when the project no
        // longer has a page with that id.
        if (id.startsWith(WorkManager::kPageIdPrefix) && !pageIDList().contains(id))
            destroy(pages, name);
    }
    return ok;
}
