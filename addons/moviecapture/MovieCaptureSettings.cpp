/*
 * Reads and writes the settings as a keyed archive in a property list. Loading decodes into a
 * separate object and copies its values over only after that succeeded, so a failed load leaves
 * the current values alone. Saving makes the folder first, then archives this object. A new
 * setting needs a key, a line in encodeWithCoder and one in initWithCoder, and a line in the copy
 * in loadSettings.
 */
#include "addons/moviecapture/MovieCaptureSettings.h"

#include "addons/moviecapture/MovieCaptureUtility.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

LUMENO_REGISTER_CLASS(MovieCaptureSettings, platform::Object)

namespace {

const QString kClassName = QStringLiteral("MovieCaptureSettings");
// These strings are the keys in the stored file: after renaming one, existing files read 0 or
// false for that setting.
const QString kOriginX = QStringLiteral("remoconWindowOrigin.x");
const QString kOriginY = QStringLiteral("remoconWindowOrigin.y");
const QString kMovieEditingClear = QStringLiteral("movieEditingClear");
const QString kMergeFrameExplanation = QStringLiteral("mergeFrameExplanation");
const QString kLmqTerminateWhenEditing = QStringLiteral("lmqTerminateWhenEditing");
const QString kAddCaptureTimeState = QStringLiteral("addCaptureTimeState");
const QString kMakeMovieNameDirState = QStringLiteral("makeMovieNameDirState");

} // namespace

QString MovieCaptureSettings::propertyFilePath()
{
    const QString folder = MovieCaptureUtility::propertyFileDir();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("MovieCaptureSettings.plist"));
}

void MovieCaptureSettings::createMovieCaptureFileDirectory() const
{
    const QString folder = MovieCaptureUtility::propertyFileDir();
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return;
    // A file in the folder's place stays; the save then fails quietly.
    platform::SecureFile::makeFolders(folder);
}

bool MovieCaptureSettings::loadSettings()
{
    const QString path = propertyFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const auto archive = platform::PropertyList::readDictionaryFile(path);
    if (!archive)
        return false;
    const auto stored = platform::KeyedUnarchiver::unarchiveAs<MovieCaptureSettings>(*archive, {kClassName});
    if (!stored)
        return false;
    // A setting left out of this copy would keep its old value while the load still reports
    // success.
    setRemoconWindowOrigin(stored->remoconWindowOrigin());
    setNeverShowMovieEditingClearMsg(stored->neverShowMovieEditingClearMsg());
    setNeverShowMergeFrameExplanationMsg(stored->neverShowMergeFrameExplanationMsg());
    setNeverShowLmqTerminateWhenEditingMsg(stored->neverShowLmqTerminateWhenEditingMsg());
    setBtnStateAddCaptureTime(stored->btnStateAddCaptureTime());
    setBtnStateMakeMovieNameDir(stored->btnStateMakeMovieNameDir());
    return true;
}

bool MovieCaptureSettings::saveSettings() const
{
    createMovieCaptureFileDirectory();
    const QString path = propertyFilePath();
    if (path.isEmpty())
        return true;
    // If no archive results, nothing is written and the file on disk stays as it is.
    if (const auto archive = platform::KeyedArchiver::archiveObject(*this))
        platform::PropertyList::writeFile(path, *archive);
    return true;
}

void MovieCaptureSettings::writeDefaultSettingsIfMissing()
{
    const QString path = propertyFilePath();
    // Anything at the path counts, even a damaged file that loadSettings refuses, so existing
    // content is not replaced by defaults.
    if (path.isEmpty() || QFileInfo::exists(path))
        return;
    MovieCaptureSettings settings;
    // These values differ from a newly constructed object, which has origin (0, 0) and both states
    // 0. They reach a caller only through the file, so this has to run before loadSettings on a
    // first start.
    settings.setRemoconWindowOrigin(QPointF(-1, -1));
    settings.setBtnStateAddCaptureTime(0);
    settings.setBtnStateMakeMovieNameDir(1);
    settings.saveSettings();
}

void MovieCaptureSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The setter has already narrowed the origin to float, so the stored number equals the one in
    // memory: 0.1 is kept as about 0.100000001 and compares equal after a reload.
    coder.encodeValue(kOriginX, double(float(m_remoconWindowOrigin.x())));
    coder.encodeValue(kOriginY, double(float(m_remoconWindowOrigin.y())));
    coder.encodeValue(kMovieEditingClear, m_neverShowMovieEditingClearMsg);
    coder.encodeValue(kMergeFrameExplanation, m_neverShowMergeFrameExplanationMsg);
    coder.encodeValue(kLmqTerminateWhenEditing, m_neverShowLmqTerminateWhenEditingMsg);
    coder.encodeValue(kAddCaptureTimeState, qint64(m_btnStateAddCaptureTime));
    coder.encodeValue(kMakeMovieNameDirState, qint64(m_btnStateMakeMovieNameDir));
}

bool MovieCaptureSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    // Absent keys read 0 or false; a coordinate that is no finite number spoils the file.
    const double x = coder.decodeDouble(kOriginX);
    const double y = coder.decodeDouble(kOriginY);
    // Checked before the first member is assigned, so a refused archive changes nothing in this
    // object.
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Goes through the setter so that a coordinate with more digits than a float holds is narrowed
    // like one set from code.
    setRemoconWindowOrigin(QPointF(x, y));
    m_neverShowMovieEditingClearMsg = coder.decodeBool(kMovieEditingClear);
    m_neverShowMergeFrameExplanationMsg = coder.decodeBool(kMergeFrameExplanation);
    m_neverShowLmqTerminateWhenEditingMsg = coder.decodeBool(kLmqTerminateWhenEditing);
    m_btnStateAddCaptureTime = coder.decodeInt(kAddCaptureTimeState);
    m_btnStateMakeMovieNameDir = coder.decodeInt(kMakeMovieNameDirState);
    return true;
}
