/*
 * Loads and saves the remote control's origin as a keyed archive in a property list. load() has
 * the unarchiver build a second settings object through initWithCoder and copies its origin;
 * save() archives this object through encodeWithCoder and writes the result. Both start from
 * propertyFilePath() and answer false when it is empty.
 */
#include "addons/viewer/movie/DetailViewMovieSettings.h"

#include "common/settings/GXFolderPath.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

LUMENO_REGISTER_CLASS(DetailViewMovieSettings, platform::Object)

namespace {

// Spelled like the class registered above; load() hands it to the unarchiver as the class name to
// accept.
const QString kClassName = QStringLiteral("DetailViewMovieSettings");

} // namespace

QString DetailViewMovieSettings::propertyFilePath()
{
    const QString common = GXFolderPath::usersCommonFolderPath();
    return common.isEmpty() ? QString() : QDir(common).filePath(QStringLiteral("DetailViewMovie.plist"));
}

bool DetailViewMovieSettings::load()
{
    const QString path = propertyFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const auto archive = platform::PropertyList::readDictionaryFile(path);
    if (!archive)
        return false;
    const auto stored = platform::KeyedUnarchiver::unarchiveAs<DetailViewMovieSettings>(*archive, {kClassName});
    if (!stored)
        return false;
    // Assigned only after every step has succeeded, so a failed load leaves the current origin as
    // it was.
    m_remoconWindowOrigin = stored->remoconWindowOrigin();
    return true;
}

bool DetailViewMovieSettings::save() const
{
    const QString path = propertyFilePath();
    if (path.isEmpty())
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !platform::SecureFile::makeFolders(folder))
        return false;
    const auto archive = platform::KeyedArchiver::archiveObject(*this);
    // Nothing is written when archiving yields no result.
    return archive && platform::PropertyList::writeFile(path, *archive);
}

void DetailViewMovieSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The point is split into two plain numbers: (410, 678) is stored as 410.0 and 678.0 under
    // separate keys.
    coder.encodeValue(QLatin1String(kOriginXKey), double(m_remoconWindowOrigin.x()));
    coder.encodeValue(QLatin1String(kOriginYKey), double(m_remoconWindowOrigin.y()));
}

bool DetailViewMovieSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    // A missing coordinate reads 0; one that is no finite number spoils the file.
    const double x = coder.decodeDouble(QLatin1String(kOriginXKey));
    const double y = coder.decodeDouble(QLatin1String(kOriginYKey));
    // Both values are tested before the member changes, so a NaN or an infinity in one never
    // leaves a half-read point.
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    m_remoconWindowOrigin = QPointF(x, y);
    return true;
}
