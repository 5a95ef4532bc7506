/*
 * Keeps the add-on's view settings in a keyed archive and brings them back. Saving encodes this
 * object and writes it under the user's add-on folder; loading decodes into a separate object and
 * copies its fields over once that has worked. Encoding and decoding meet only through the key
 * names, so both must use the same ones.
 */
#include "addons/person/support/PersonViewSettings.h"

#include "addons/person/support/PersonViewAlert.h"

#include "common/settings/GXFolderPath.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDir>
#include <QFile>

LUMENO_REGISTER_CLASS(PersonViewSettings, platform::Object)

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

QString PersonViewSettings::propertyFileDir()
{
    // An empty root is passed on as an empty path instead of being joined, which would give a path
    // relative to the working directory. The callers test for empty.
    const QString root = GXFolderPath::usersAddOnFolderPath();
    return root.isEmpty() ? QString() : QDir(root).filePath(QStringLiteral("Person"));
}

QString PersonViewSettings::propertyFilePath()
{
    const QString folder = propertyFileDir();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QLatin1String(kFileName));
}

bool PersonViewSettings::load()
{
    const QString path = propertyFilePath();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // Data that is no property list becomes an empty map here, so a damaged file ends in the null
    // check below like a file without settings.
    const std::unique_ptr<PersonViewSettings> stored
        = platform::KeyedUnarchiver::unarchiveAs<PersonViewSettings>(
            platform::PropertyList::fromData(file.readAll()).value_or(QVariant()).toMap(),
            {QStringLiteral("PersonViewSettings")});
    if (!stored)
        return false;
    // Copied field by field, since the atomic zoom value makes the class non-copyable. A new
    // setting has to be added here, in the encoder and in the decoder.
    m_displayMode = stored->m_displayMode;
    m_unregisteredThumbnailMode = stored->m_unregisteredThumbnailMode;
    m_registeredThumbnailMode = stored->m_registeredThumbnailMode;
    m_ignoredThumbnailMode = stored->m_ignoredThumbnailMode;
    m_sliderDefault.store(stored->sliderDefault());
    m_sortType = stored->m_sortType;
    m_sortMode = stored->m_sortMode;
    m_unregisteredPersonIdArray = stored->m_unregisteredPersonIdArray;
    return true;
}

bool PersonViewSettings::save()
{
    const QString folder = propertyFileDir();
    const std::optional<QByteArray> data = platform::KeyedArchiver::archivedData(*this);
    // The order matters: the settings are encoded before the disk is touched, and the folder must
    // exist before the file is written in it. The first step that fails skips the rest and leads
    // to the alert.
    if (folder.isEmpty() || !data || !platform::SecureFile::makeFolders(folder)
        || !platform::SecureFile::writeAtomically(propertyFilePath(), *data)) {
        PersonViewAlert::showAlertDialog(7);
        return false;
    }
    return true;
}

qint32 PersonViewSettings::thumbnailMode() const
{
    // Modes 1 and 2 share the registered kind and 4 has its own; anything else, such as 0 or 3,
    // falls to the unregistered kind.
    if (m_displayMode == 4)
        return m_ignoredThumbnailMode;
    if (m_displayMode == 1 || m_displayMode == 2)
        return m_registeredThumbnailMode;
    return m_unregisteredThumbnailMode;
}

void PersonViewSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(key("displayMode"), m_displayMode);
    coder.encodeValue(key("unregisteredThumbnailMode"), m_unregisteredThumbnailMode);
    coder.encodeValue(key("registeredThumbnailMode"), m_registeredThumbnailMode);
    coder.encodeValue(key("ignoredThumbnailMode"), m_ignoredThumbnailMode);
    coder.encodeValue(key("sliderDefault"), sliderDefault());
    coder.encodeValue(key("sortType"), m_sortType);
    coder.encodeValue(key("sortMode"), m_sortMode);
    if (!m_unregisteredPersonIdArray.isEmpty())
        coder.encodeValue(key("unregisteredPersonIdArray"), m_unregisteredPersonIdArray);
}

bool PersonViewSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    m_displayMode = coder.decodeInt(key("displayMode"));
    m_unregisteredThumbnailMode = coder.decodeInt(key("unregisteredThumbnailMode"));
    m_registeredThumbnailMode = coder.decodeInt(key("registeredThumbnailMode"));
    m_ignoredThumbnailMode = coder.decodeInt(key("ignoredThumbnailMode"));
    m_sliderDefault.store(coder.decodeDouble(key("sliderDefault")));
    m_sortType = coder.decodeInt(key("sortType"));
    m_sortMode = coder.decodeInt(key("sortMode"));
    // Only numbers: a damaged list reads as none.
    QVariantList ids = coder.decodeList(key("unregisteredPersonIdArray"));
    for (const QVariant& id : ids) {
        // One entry of another type drops the whole list: 12, "x", 15 reads as empty, not as 12,
        // 15. The loop must end right after the clear, because its iterators are no longer valid.
        if (id.typeId() != QMetaType::LongLong && id.typeId() != QMetaType::Int) {
            ids.clear();
            break;
        }
    }
    m_unregisteredPersonIdArray = ids;
    // A dropped list doesn't fail the decoding, so the other settings are still restored.
    return true;
}
