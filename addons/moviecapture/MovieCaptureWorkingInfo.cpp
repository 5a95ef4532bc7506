/*
 * Carries the state of the capture screen between the live controllers, nested QVariant maps and a
 * property list on disk. Leaving runs saveWorkingState, toPropertyList and save; coming back runs
 * load, fromPropertyList and restoreWorkingState, which needs the record load has filled. The
 * plist holds paths and numbers, the pictures are .tif files beside it, and corrected pictures
 * stay in their own folder under a .tmp name. isWorkingState goes by the frame files and not by
 * the plist, so deleting them at the end of a restore marks the state as used up.
 */
#include "addons/moviecapture/MovieCaptureWorkingInfo.h"

#include "addons/moviecapture/MovieCaptureAVPlayerView.h"
#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureDetailViewController.h"
#include "addons/moviecapture/MovieCaptureImageViewController.h"
#include "addons/moviecapture/MovieCapturePlayerView.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSliderCell.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "common/image/NSImageUtility.h"
#include "common/util/FileUtility.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "platform/core/PropertyList.h"
#include "platform/imageio/PictureReader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>

namespace {

// Key under which each map names its record type; load checks the root's name, the nested names
// are written but not read back.
const QString kClass = QStringLiteral("$class");

// Shared by isWorkingState and removeThumbnailImageFile, so what is counted is also what is
// deleted. Case is ignored: capture_0001.TIF counts, while capture_0001.tiff and the plist do not.
bool isFrameFile(const QFileInfo& info)
{
    return info.isFile() && info.suffix().compare(QLatin1String("tif"), Qt::CaseInsensitive) == 0;
}

// Swaps the last suffix and keeps the folder: /t/a.b.tif with "tmp" becomes /t/a.b.tmp, as
// completeBaseName stops at the last dot.
QString withExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    return QDir(info.path()).filePath(info.completeBaseName() + QLatin1Char('.') + extension);
}

// Uses the same keys as thumbnailFromMap, so a key changed here must be changed there too. The
// unsigned correctedState goes through qint64 so that 0x80000000 is stored as 2147483648 and does
// not turn negative.
QVariantMap thumbnailToMap(const MovieCaptureWorkingThumbnailInfo& t)
{
    QVariantMap map {{kClass, QStringLiteral("MovieCaptureWorkingThumbnailInfo")},
                     {QStringLiteral("captureImagePath"), t.captureImagePath},
                     {QStringLiteral("correctedState"), qint64(t.correctedState)},
                     {QStringLiteral("currentTimeValue"), t.currentTimeValue},
                     {QStringLiteral("currentTimeScale"), t.currentTimeScale},
                     {QStringLiteral("currentFlags"), t.currentFlags},
                     {QStringLiteral("selected"), t.selected ? 1 : 0},
                     {QStringLiteral("focused"), t.focused ? 1 : 0}};
    // Left out for a frame without a corrected file; reading then yields an empty string, which is
    // what the restore tests for.
    if (!t.correctedImagePath.isEmpty())
        map.insert(QStringLiteral("correctedImagePath"), t.correctedImagePath);
    return map;
}

MovieCaptureWorkingThumbnailInfo thumbnailFromMap(const QVariantMap& map)
{
    MovieCaptureWorkingThumbnailInfo t;
    t.captureImagePath = map.value(QStringLiteral("captureImagePath")).toString();
    t.correctedImagePath = map.value(QStringLiteral("correctedImagePath")).toString();
    t.correctedState = quint32(map.value(QStringLiteral("correctedState")).toLongLong());
    t.currentTimeValue = map.value(QStringLiteral("currentTimeValue")).toLongLong();
    t.currentTimeScale = map.value(QStringLiteral("currentTimeScale")).toInt();
    t.currentFlags = map.value(QStringLiteral("currentFlags")).toInt();
    t.selected = map.value(QStringLiteral("selected")).toInt() != 0;
    t.focused = map.value(QStringLiteral("focused")).toInt() != 0;
    return t;
}

} // namespace

// Empty when no root folder is known, and each caller in this file tests for that: QDir of an
// empty path means the current directory, so going on would list or delete files there.
QString MovieCaptureWorkingInfo::workingDir()
{
    const QString root = MovieCaptureUtility::propertyFileDir();
    return root.isEmpty() ? QString() : QDir(root).filePath(QStringLiteral("WorkingDir"));
}

QString MovieCaptureWorkingInfo::workingInfoFilePath()
{
    const QString dir = workingDir();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("MovieCaptureWorkingInfo.plist"));
}

// The list keeps the strip's order, and detailThumbnailItem is an index into it, so items must not
// be sorted or filtered here.
QVariantMap MovieCaptureWorkingInfo::toPropertyList() const
{
    QVariantList items;
    for (const MovieCaptureWorkingThumbnailInfo& t : playerInfo.thumbnailItems)
        items.append(thumbnailToMap(t));
    const MovieCaptureWorkingPlayerInfo& p = playerInfo;
    const QVariantMap player {{kClass, QStringLiteral("MovieCaptureWorkingPlayerInfo")},
                              {QStringLiteral("thumbnailItems"), items},
                              {QStringLiteral("sliderValue"), p.sliderValue},
                              {QStringLiteral("sliderStartValue"), p.sliderStartValue},
                              {QStringLiteral("sliderEndValue"), p.sliderEndValue},
                              {QStringLiteral("captureMode"), p.captureMode},
                              {QStringLiteral("captureFrameMode"), p.captureFrameMode},
                              {QStringLiteral("captureNumber"), p.captureNumber},
                              {QStringLiteral("captureUnit"), p.captureUnit},
                              {QStringLiteral("bestFrame"), p.bestFrame},
                              {QStringLiteral("muted"), p.muted},
                              {QStringLiteral("imageSaved"), p.imageSaved}};
    // The zoom value is stored under "sliderValue", a key the player map uses as well; they do not
    // clash because each map has its own keys. The point is split into two numbers whose keys
    // contain a plain dot.
    const QVariantMap detail {{kClass, QStringLiteral("MovieCaptureWorkingDetailInfo")},
                              {QStringLiteral("sliderValue"), detailInfo.zoomSliderValue},
                              {QStringLiteral("detailThumbnailItem"), detailInfo.detailThumbnailItem},
                              {QStringLiteral("detailCenterLocation.x"), detailInfo.detailCenterLocation.x()},
                              {QStringLiteral("detailCenterLocation.y"), detailInfo.detailCenterLocation.y()},
                              {QStringLiteral("detailFit"), detailInfo.detailFit}};
    return {{kClass, QStringLiteral("MovieCaptureWorkingInfo")},
            {QStringLiteral("moviePath"), moviePath},
            {QStringLiteral("movieCaptureMode"), movieCaptureMode},
            {QStringLiteral("playerInfo"), player},
            {QStringLiteral("detailInfo"), detail}};
}

// Mirror of toPropertyList. A missing value, or one that cannot be converted, becomes an empty
// container, 0, false or empty text instead of an error, and this replaces the struct's defaults
// too: without its key, captureNumber is empty and not "9".
MovieCaptureWorkingInfo MovieCaptureWorkingInfo::fromPropertyList(const QVariantMap& root)
{
    MovieCaptureWorkingInfo info;
    info.moviePath = root.value(QStringLiteral("moviePath")).toString();
    info.movieCaptureMode = root.value(QStringLiteral("movieCaptureMode")).toInt();
    const QVariantMap player = root.value(QStringLiteral("playerInfo")).toMap();
    for (const QVariant& item : player.value(QStringLiteral("thumbnailItems")).toList())
        info.playerInfo.thumbnailItems.append(thumbnailFromMap(item.toMap()));
    MovieCaptureWorkingPlayerInfo& p = info.playerInfo;
    p.sliderValue = player.value(QStringLiteral("sliderValue")).toDouble();
    p.sliderStartValue = player.value(QStringLiteral("sliderStartValue")).toDouble();
    p.sliderEndValue = player.value(QStringLiteral("sliderEndValue")).toDouble();
    p.captureMode = player.value(QStringLiteral("captureMode")).toInt();
    p.captureFrameMode = player.value(QStringLiteral("captureFrameMode")).toInt();
    p.captureNumber = player.value(QStringLiteral("captureNumber")).toString();
    p.captureUnit = player.value(QStringLiteral("captureUnit")).toInt();
    p.bestFrame = player.value(QStringLiteral("bestFrame")).toBool();
    p.muted = player.value(QStringLiteral("muted")).toBool();
    p.imageSaved = player.value(QStringLiteral("imageSaved")).toBool();
    const QVariantMap detail = root.value(QStringLiteral("detailInfo")).toMap();
    info.detailInfo.zoomSliderValue = detail.value(QStringLiteral("sliderValue")).toDouble();
    info.detailInfo.detailThumbnailItem = detail.value(QStringLiteral("detailThumbnailItem")).toInt();
    info.detailInfo.detailCenterLocation = QPointF(detail.value(QStringLiteral("detailCenterLocation.x")).toDouble(),
                                                   detail.value(QStringLiteral("detailCenterLocation.y")).toDouble());
    info.detailInfo.detailFit = detail.value(QStringLiteral("detailFit")).toBool();
    return info;
}

// Builds a separate record and assigns it in one step after both checks, so there is no half-read
// state. The class name at the root keeps a readable plist of another kind from being taken for a
// state.
bool MovieCaptureWorkingInfo::load()
{
    const QString path = workingInfoFilePath();
    if (path.isEmpty())
        return false;
    const std::optional<QVariantMap> root = platform::PropertyList::readDictionaryFile(path);
    if (!root || root->value(kClass).toString() != QLatin1String("MovieCaptureWorkingInfo"))
        return false;
    *this = fromPropertyList(*root);
    return true;
}

bool MovieCaptureWorkingInfo::save() const
{
    if (moviePath.isEmpty())
        return false;
    return platform::PropertyList::writeFile(workingInfoFilePath(), toPropertyList());
}

// An unknown root folder and a folder that is already gone both count as success; false means that
// the recursive delete failed.
bool MovieCaptureWorkingInfo::remove()
{
    const QString dir = workingDir();
    return dir.isEmpty() || !QFileInfo::exists(dir) || QDir(dir).removeRecursively();
}

bool MovieCaptureWorkingInfo::isWorkingState()
{
    const QString dir = workingDir();
    if (dir.isEmpty())
        return false;
    // Listing a folder that does not exist gives an empty list, so that case ends in false without
    // a test of its own.
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files)) {
        if (isFrameFile(info))
            return true;
    }
    return false;
}

void MovieCaptureWorkingInfo::removeThumbnailImageFile()
{
    const QString dir = workingDir();
    if (dir.isEmpty())
        return;
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files)) {
        if (isFrameFile(info))
            QFile::remove(info.filePath());
    }
}

void MovieCaptureWorkingInfo::removeCorrectedImageFile() const
{
    // The paths come from a file: only corrected copies in our own temporary folder go.
    const QString ours = QFileInfo(MovieCaptureUtility::temporaryFileDir()).canonicalFilePath();
    if (ours.isEmpty())
        return;
    for (const MovieCaptureWorkingThumbnailInfo& t : playerInfo.thumbnailItems) {
        if (t.correctedImagePath.isEmpty())
            continue;
        // The canonical path has links and ".." resolved and is empty for a file that does not
        // exist, so real locations are compared. The added slash keeps siblings out: with /tmp/mc
        // as our folder, /tmp/mc/a.tmp matches and /tmp/mc2/a.tmp does not.
        const QString file = QFileInfo(t.correctedImagePath).canonicalFilePath();
        if (!file.isEmpty() && file.startsWith(ours + QLatin1Char('/')))
            QFile::remove(file);
    }
}

void MovieCaptureWorkingInfo::removeTemporaryImageFile() const
{
    removeThumbnailImageFile();
    removeCorrectedImageFile();
}

// The early returns come before any frame file is touched, so a refused save leaves the earlier
// state in place. After them the order is: old frames deleted, new ones written, corrected files
// renamed, and the plist last, when the paths it names are settled.
bool MovieCaptureWorkingInfo::saveWorkingState(MovieCaptureViewController* controller)
{
    if (!controller)
        return false;
    MovieCapturePlayerViewController* player = controller->playerViewController();
    // A screen that never opened its movie has nothing to keep (and must not drop the last state).
    if (player->movieFilePath().isEmpty())
        return false;
    MovieCaptureWorkingInfo info;
    info.moviePath = player->movieFilePath();
    info.movieCaptureMode = controller->movieCaptureMode();
    info.playerInfo.imageSaved = controller->imageSaved();
    info.detailInfo.zoomSliderValue = controller->controlViewController()->sliderValue();
    MovieCaptureDetailViewController* detail = controller->detailViewController();
    const GXCenteringView* detailView = detail->imageViewController()->centeringView();
    info.detailInfo.detailCenterLocation = detailView->centerLocation();
    info.detailInfo.detailFit = detailView->fit();
    const QString dir = workingDir();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return false;
    // Frames are numbered from 0 at every save, so deleted frames leave no gap.
    removeThumbnailImageFile();
    const auto frames = player->thumbnailViewController()->thumbnails();
    GXCollectionViewLayoutManager* layout = player->thumbnailViewController()->collectionView()->layoutManager();
    // The index ties the records together: frame 12 is written as capture_0012.tif, is item 12 of
    // the list, and is looked up as 12 among the layout manager's selected and focused indexes.
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const auto& frame = frames.at(i);
        MovieCaptureWorkingThumbnailInfo t;
        t.captureImagePath = QDir(dir).filePath(QString::asprintf("capture_%04d.tif", int(i)));
        FileError error;
        NSImageUtility::saveToTIFF(frame->captureImage(), t.captureImagePath, &error);
        t.correctedState = frame->correctedState();
        const CMTime time = frame->currentTime();
        t.currentTimeValue = time.value;
        t.currentTimeScale = time.timescale;
        t.currentFlags = qint32(time.flags);
        t.selected = layout->selectedIndexes().contains(qint32(i));
        t.focused = layout->focusedIndex() == qint32(i);
        if (!frame->correctedImagePath().isEmpty()) {
            // QFile::rename does not overwrite, so a .tmp left by an earlier save has to go first.
            // The path is recorded only if the rename worked; otherwise the frame keeps its file
            // and the state names none.
            const QString parked = withExtension(frame->correctedImagePath(), QStringLiteral("tmp"));
            QFile::remove(parked);
            if (QFile::rename(frame->correctedImagePath(), parked)) {
                // The file now belongs to the state, not to the frame that goes with the screen.
                frame->setRemoveCorrectedFile(false);
                t.correctedImagePath = parked;
            }
        }
        // With no match, the index keeps its default of 0.
        if (frame == detail->thumbnail())
            info.detailInfo.detailThumbnailItem = qint32(i);
        info.playerInfo.thumbnailItems.append(t);
    }
    MovieCaptureRemoconWindow* remote = player->remoconWindow();
    MovieCaptureSliderCell* cell = remote->movieSliderCell();
    info.playerInfo.sliderValue = cell->doubleValue();
    info.playerInfo.sliderStartValue = cell->startValue();
    info.playerInfo.sliderEndValue = cell->endValue();
    info.playerInfo.captureMode = remote->captureMode();
    info.playerInfo.captureFrameMode = remote->captureFrameMode();
    info.playerInfo.captureNumber = remote->customFrameText()->text();
    info.playerInfo.captureUnit = remote->customFramePopupButton()->currentIndex();
    info.playerInfo.bestFrame = remote->bestFrameButton()->isChecked();
    info.playerInfo.muted = remote->isMuted();
    return info.save();
}

// The movie is opened first because the frames below take their asset from the player. If that
// fails, no frame has been added and the frame files are still there for another try.
bool MovieCaptureWorkingInfo::restoreWorkingState(MovieCaptureViewController* controller)
{
    MovieCapturePlayerViewController* player = controller->playerViewController();
    if (moviePath.isEmpty() || !player->setMovieForPath(moviePath))
        return false;
    std::shared_ptr<MovieCaptureThumbnail> detailFrame;
    for (const MovieCaptureWorkingThumbnailInfo& t : playerInfo.thumbnailItems) {
        auto frame = std::make_shared<MovieCaptureThumbnail>();
        // count() is read before the frame is added, so on a strip that started empty it is this
        // frame's index: with detailThumbnailItem 2, the match comes when two frames are already
        // in.
        if (player->thumbnailViewController()->count() == detailInfo.detailThumbnailItem)
            detailFrame = frame;
        platform::PictureReader reader(t.captureImagePath);
        frame->setCaptureImage(reader.read());
        if (!t.correctedImagePath.isEmpty()) {
            const QString back = withExtension(t.correctedImagePath, QStringLiteral("tif"));
            QFile::rename(t.correctedImagePath, back);
            frame->setCorrectedImagePath(back);
        }
        frame->setCorrectedState(t.correctedState);
        // The fields are value, timescale, flags and epoch. The flags were stored signed and get
        // their bits back through the cast; the epoch is not stored and is set to 0.
        frame->setCurrentTime({t.currentTimeValue, t.currentTimeScale, quint32(t.currentFlags), 0});
        frame->setAsset(player->asset());
        player->thumbnailViewController()->addThumbnail(frame, t.selected, t.focused);
    }
    MovieCaptureRemoconWindow* remote = player->remoconWindow();
    // Any stored number other than 0 is taken as 1, so setCaptureMode gets one of two values.
    const int mode = playerInfo.captureMode != 0 ? 1 : 0;
    remote->setCaptureMode(mode);
    player->playerView()->movieSliderCell()->setRanged(mode == 1);
    // Both sliders get the same values. The end goes to the maximum first: with an old end of 40
    // and a stored range of 60 to 80, setting the start first would put it beyond the end. The
    // play position comes last, when the range is final.
    for (MovieCaptureSliderCell* cell : {remote->movieSliderCell(), player->playerView()->movieSliderCell()}) {
        cell->setEndValue(cell->maxValue());
        cell->setStartValue(playerInfo.sliderStartValue);
        cell->setEndValue(playerInfo.sliderEndValue);
        cell->setDoubleValue(playerInfo.sliderValue);
    }
    remote->setCaptureFrameMode(playerInfo.captureFrameMode);
    remote->customFramePopupButton()->setCurrentIndex(playerInfo.captureUnit);
    remote->customFrameText()->setText(playerInfo.captureNumber);
    remote->bestFrameButton()->setChecked(playerInfo.bestFrame);
    if (playerInfo.muted)
        player->muteOn();
    else
        player->muteOff();
    controller->setImageSaved(playerInfo.imageSaved);
    controller->controlViewController()->showZoomValue(detailInfo.zoomSliderValue);
    // The detail screen comes back as it was; the correct and mix screens start again from
    // the player, their frames and corrections being on the player's strip.
    if (movieCaptureMode == 1) {
        controller->showDetailView(detailFrame);
        GXCenteringView* detailView = controller->detailViewController()->imageViewController()->centeringView();
        detailView->setCenterLocation(detailInfo.detailCenterLocation);
        if (detailInfo.detailFit) {
            detailView->setFit(true);
        } else {
            detailView->setFit(false);
            // The zoom value is a percentage, so 150 gives a scale of 1.5. With fit on, the stored
            // value is shown but not applied as a scale.
            detailView->setScale(detailInfo.zoomSliderValue / 100);
            controller->controlViewController()->showZoomValue(detailInfo.zoomSliderValue);
        }
        controller->controlViewController()->setFitState(detailInfo.detailFit);
    } else {
        controller->showPlayerView();
    }
    // Has to stay behind the loop above, which reads the pictures from these files.
    removeThumbnailImageFile();
    return true;
}
