/*
 * Makes the thumbnail of one file and keeps it at hand for its cell. Loading picks a pipeline by
 * the file's type, stores the result in the cache and posts the picture that was read back to the
 * main thread; from then on the cache id is enough to drop the picture off screen and fetch it
 * again. Three values tie an answer to its question: the id of the entry, the id last shown and a
 * token that grows with each request or cancellation. A second load waits until the first has been
 * stored.
 */
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include "controls/collection/GXThumbnailPrefetch.h"

#include "common/image/CGImageUtility.h"
#include "common/image/NSImageUtility.h"
#include "common/util/FileUtility.h"
#include "controls/collection/GXCollectionResources.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXOperation.h"
#include "controls/collection/GXThumbnailDecorations.h"
#include "controls/collection/GXThumbnailPrefetch.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "platform/imageio/ImageProperties.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <utility>

GXThumbnailCollectionViewItemObject::GXThumbnailCollectionViewItemObject()
{
    setUseFailedIcon(true);
}

GXThumbnailCollectionViewItemObject::GXThumbnailCollectionViewItemObject(const QString& path)
    : GXThumbnailCollectionViewItemObject()
{
    setFilePath(path);
}

QImage GXThumbnailCollectionViewItemObject::pdfBadge()
{
    return GXCollectionResources::image(QStringLiteral("FolderView_Thumbnail_PDFIcon_N"));
}

QImage GXThumbnailCollectionViewItemObject::movieBadge()
{
    return GXCollectionResources::image(QStringLiteral("FolderView_Thumbnail_Movie_N"));
}

QImage GXThumbnailCollectionViewItemObject::sharedFailedIcon()
{
    return GXCollectionResources::image(QStringLiteral("FolderView_Thumbnail_DecodeFailed_N"));
}

// The scaled copy belongs to the picture being replaced, so it goes too. Whoever has a scaled copy
// for the new picture must set it after this call, as showReadBack does.
void GXThumbnailCollectionViewItemObject::setImage(const QImage& image)
{
    m_image = image;
    m_displayImage = QImage();
}

// Returns a copy made under the lock, so a loading thread can read the path while another one sets
// it.
QString GXThumbnailCollectionViewItemObject::filePath() const
{
    std::lock_guard guard(m_pathLock);
    return m_filePath;
}

QString GXThumbnailCollectionViewItemObject::accessibleName() const
{
    return QFileInfo(filePath()).fileName();
}

void GXThumbnailCollectionViewItemObject::setFilePath(const QString& path)
{
    {
        std::lock_guard guard(m_pathLock);
        // Compares the shared buffer and not the characters, which costs the same for any length.
        // An equal path in another buffer is merely stored and recognised again, with the same
        // outcome.
        if (path.isSharedWith(m_filePath) && !m_filePath.isNull())
            return;
        m_filePath = path;
    }
    // Works on the argument, so the lock need not be held for it.
    recognizeType(path);
}

// Judges by the name alone, without opening the file. For "/a/b.c/IMG.JPG" the name starts after
// the last slash, so the folder's dot is not seen, and "JPG" gives an image of kind JPEG. The
// image kind is set for pictures only; finishLoad chooses the cache's encoding by it.
void GXThumbnailCollectionViewItemObject::recognizeType(const QString& path)
{
    // The suffix as QFileInfo has it (after the name's last dot), read in place: a large
    // folder makes tens of thousands of objects.
    const QStringView name = QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot has an empty extension and ends as an image of another kind.
    const QStringView extension = dot < 0 ? QStringView() : name.mid(dot + 1);
    const auto is = [&extension](const char* wanted) {
        return extension.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
    };
    if (is("pdf")) {
        m_type = TypePDF;
    } else if (is("mov") || is("mp4")) {
        m_type = TypeMovie;
    } else {
        m_type = TypeImage;
        if (is("jpg") || is("jpeg"))
            m_imageType = ImageJPEG;
        else if (is("tif") || is("tiff"))
            m_imageType = ImageTIFF;
        else if (is("png"))
            m_imageType = ImagePNG;
        else
            m_imageType = ImageOther;
    }
}

// --- Admission ---------------------------------------------------------------------------------------

bool GXThumbnailCollectionViewItemObject::canAddObject(GXCollectionView* view)
{
    // Cleared first, so that no code of an earlier check survives. Afterwards 1 means missing, 2
    // hidden, 4 unreadable and 8 not decodable; a PDF or movie turned down by its own test leaves
    // 0.
    setCanAddObjectErrorCode(0);
    if (!m_acceptsCanAddObjectChecks)
        return true;
    // A picture whose place and name were looked at already needs none of its path: a large
    // folder is admitted without a copy of each.
    if (m_type == TypeImage && (m_canAddObjectCheckFlags & (CheckExists | CheckNotHidden | CheckReadable | CheckDecodes)) == 0)
        return true;
    const QString path = filePath();
    using Presence = FileUtility::Presence;
    // One look at the file serves both tests. When neither is asked for, Readable stands in and
    // lets both pass.
    const Presence presence = m_canAddObjectCheckFlags & (CheckExists | CheckReadable)
        ? FileUtility::readablePresenceAtPath(path)
        : Presence::Readable;
    if ((m_canAddObjectCheckFlags & CheckExists) && presence == Presence::Missing) {
        setCanAddObjectErrorCode(1);
        return false;
    }
    if ((m_canAddObjectCheckFlags & CheckNotHidden) && FileUtility::isHiddenFileAtPath(path)) {
        setCanAddObjectErrorCode(2);
        return false;
    }
    // A missing file also ends here, with code 4, when its existence was not to be checked.
    if ((m_canAddObjectCheckFlags & CheckReadable) && presence != Presence::Readable) {
        setCanAddObjectErrorCode(4);
        return false;
    }
    // The kind the path's extension gave when it was set.
    if (m_type == TypePDF) {
        // The verdict on a PDF is kept in the cache's registry by path, so the file is examined
        // once and later checks take the stored answer. A view without a cache has no registry and
        // turns PDFs down.
        GXThumbnailCacheManager* cache = view ? view->cacheManager() : nullptr;
        if (!cache)
            return false;
        // A PDF locked by a password is shown too (its picture says so): the catalog has it.
        if (!cache->isRegisteredAtPath(path))
            cache->registerRalvoPDFAtPath(path, VWNWUtility::isDRFPDF(path) || VWNWUtility::pdfPasswordType(path) > 0);
        return cache->isRalvoPDFAtPath(path);
    }
    if (m_type == TypeMovie)
        return MovieUtility::isSupportedMovie(path);
    if ((m_canAddObjectCheckFlags & CheckDecodes) && !CGImageUtility::tryDecode(path)) {
        setCanAddObjectErrorCode(8);
        return false;
    }
    return true;
}

// --- Load --------------------------------------------------------------------------------------------

void GXThumbnailCollectionViewItemObject::scheduleOnMainThread(const QImage& image, quint32 scaling, bool setIcon,
                                                               const QImage& icon, bool onlyIfVisible)
{
    // The queued call holds weak references, so it neither keeps the object alive nor touches a
    // view that has gone. It sets the badge or the picture, never both. finishLoad asks for the
    // visibility test only when there is a cache: without one, a picture skipped here could not be
    // read back later.
    std::weak_ptr<GXCollectionViewItemObject> weak = weak_from_this();
    QPointer<GXCollectionView> view = collectionView();
    auto apply = [weak, view, image, scaling, setIcon, icon, onlyIfVisible] {
        auto self = std::static_pointer_cast<GXThumbnailCollectionViewItemObject>(weak.lock());
        if (!self)
            return;
        // A cell off screen reads its picture back when it comes on screen.
        if (onlyIfVisible && (!view || !view->isVisibleObject(self.get())))
            return;
        if (setIcon)
            self->setIconImage(icon);
        else
            self->setImageOnMainThread(image, scaling);
        if (view)
            view->updateObjectCell(self.get());
    };
    // Queued even when called on the main thread, so the calls run in the order they were posted.
    // Without an application object there is no event loop to wait for, and the change is made at
    // once on the calling thread.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), apply, Qt::QueuedConnection);
    else
        apply();
}

void GXThumbnailCollectionViewItemObject::setImageOnMainThread(const QImage& image, quint32 scaling)
{
    setImage(image);
    setImageScaling(scaling);
}

void GXThumbnailCollectionViewItemObject::load()
{
    // A load again waits for the last one's picture to be stored and shown.
    m_finishing.wait(true);
    setLoadFailed(false);
    // A repeated load first forgets the old entry, so that an answer still under way for it is
    // dropped.
    if (completed())
        unload();
    // Taken once and handed on to finishLoad: a path set in the meantime may change m_type, but
    // badge and pipeline still agree.
    const qint32 kind = m_type;
    QImage produced;
    // True just while the pipeline runs. It tells reducedToThumbnail to leave the scaling down to
    // finishLoad, so that this thread is free sooner for the next file.
    m_reducesWhenFinishing = true;
    switch (kind) {
    case TypeImage: produced = newNSImageOfImage(); break;
    case TypePDF: produced = newNSImageOfPDF(); break;
    case TypeMovie: produced = newNSImageOfMovie(); break;
    default: produced = newNSImageOfUnknownType(); break;
    }
    m_reducesWhenFinishing = false;
    // Read and cleared in one step; a request left standing would reduce the picture of the next
    // load as well.
    const bool reduce = std::exchange(m_reduceWhenFinishing, false);
    // A wait that gave up on the read (a mount that never answered) has let the grid and its
    // cache go on, or go: nothing is reported to them.
    if (!GXOperation::claimReport())
        return;
    // The cache's encode and read-back (and the showing) run on the queue's finishing thread
    // while its worker makes the next picture; what is shown is the same read-back picture.
    const auto self = std::static_pointer_cast<GXThumbnailCollectionViewItemObject>(weak_from_this().lock());
    // An object that no shared pointer owns cannot be kept alive for another thread, so the work
    // is finished here before returning.
    if (!self) {
        finishLoad(kind, std::move(produced), reduce);
        return;
    }
    // Must be set before the work is handed over. The other thread may be done at once, and a flag
    // raised after that would stay up and block the next load for good.
    m_finishing = true;
    const auto finished = [self] {
        self->m_finishing = false;
        self->m_finishing.notify_all();
    };
    // The closure holds a strong reference, so the object lasts until its picture is stored. If
    // finishAside answers false, the flag is lowered here, since the next load would otherwise
    // wait without end.
    if (!GXOperation::finishAside([self, kind, produced = std::move(produced), reduce, finished]() mutable {
            self->finishLoad(kind, std::move(produced), reduce);
            finished();
        }))
        finished();
}

void GXThumbnailCollectionViewItemObject::finishLoad(qint32 kind, QImage produced, bool reduce)
{
    // The reduction that reducedToThumbnail put off. It has to come before the cache stores the
    // picture, or the entry would hold the full size.
    if (reduce && !produced.isNull())
        produced = NSImageUtility::newNSImageFromCGImage(produced, kThumbnailPixel);
    if ((kind == TypePDF || kind == TypeMovie) && m_showIconView)
        scheduleOnMainThread({}, 0, true, kind == TypePDF ? pdfBadge() : movieBadge());

    GXCollectionView* view = collectionView();
    bool result = false;
    if (!produced.isNull()) {
        GXThumbnailCacheManager* cache = view ? view->cacheManager() : nullptr;
        QImage readBack;
        if (cache) {
            // PNG and TIFF sources keep their own format in the cache; JPEG and the other image
            // kinds are stored as JPEG.
            const QString fileType = m_imageType == ImagePNG   ? platform::imageprops::kTypePNG
                : m_imageType == ImageTIFF                     ? platform::imageprops::kTypeTIFF
                                                               : platform::imageprops::kTypeJPEG;
            m_cacheId = cache->addImage(produced, fileType);
            // Lets go of the picture made before its stored form is decoded, so that this load
            // does not hold both.
            produced = QImage();
            readBack = cache->imageByCacheId(m_cacheId);
        } else {
            // A grid without the cache shows the picture it made.
            readBack = produced;
        }
        if (!readBack.isNull()) {
            const QImage transformed = newTransformedThumbnailImage(readBack);
            if (!transformed.isNull())
                readBack = transformed;
        }
        // Whether the cell is on screen is judged on the main thread: a row being put on
        // screen there may have looked for this picture before it was made.
        scheduleOnMainThread(readBack, ScalingToFit, false, {}, cache != nullptr);
        // The load counts as failed when the stored entry could not be read back, even though the
        // file itself was decoded.
        result = !readBack.isNull();
        if (!result)
            setLoadFailed(true);
    } else {
        // ScalingNoScale makes the cell place the icon unscaled in its box instead of fitting it
        // like a picture.
        scheduleOnMainThread(useFailedIcon() ? failedIcon() : QImage(), ScalingNoScale, false, {});
        setLoadFailed(true);
    }
    // Failure completes a load too; the view learns the difference from the result. The flag is
    // set first, so the view finds the object completed when it is told.
    setCompleted(true);
    if (view)
        view->collectionViewItemObjectDidLoad(this, result);
}

void GXThumbnailCollectionViewItemObject::unload()
{
    setCompleted(false);
    setLoadFailed(false);
    unloadImage();
}

// With the ids reset, loadImage has nothing to ask for and showReadBack turns away an answer for
// the old entry. The picture itself is cleared only if m_unloadAndClearView says so.
void GXThumbnailCollectionViewItemObject::unloadImage()
{
    m_cacheId = -1;
    m_shownCacheId = -1;
    cancelReadBack();
    if (m_unloadAndClearView) {
        QImage none;
        // The picture is changed on the main thread alone: directly when already there, by a
        // queued call from a worker.
        if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
            scheduleOnMainThread(none, ScalingNoScale, false, {});
        else
            setImageOnMainThread(none, ScalingNoScale);
    }
}

// Nothing is stopped on the reader threads; the request just becomes outdated. If it was made with
// token 5, the token is now 6: a reader that has not begun is told the picture is not wanted, and
// one that has finished finds its answer ignored.
void GXThumbnailCollectionViewItemObject::cancelReadBack()
{
    ++m_readBackToken;
    m_readBackId = -1;
}

// Gives the picture's memory back while the cell is out of sight. The failed icon and a picture
// made without a cache have no entry to return from, so they stay.
void GXThumbnailCollectionViewItemObject::didLeaveScreen()
{
    cancelReadBack();
    // The picture can be read back from the cache when the cell returns.
    if (m_cacheId != -1 && m_imageScaling == ScalingToFit) {
        setImage(QImage());
        m_shownCacheId = -1;
    }
}

void GXThumbnailCollectionViewItemObject::loadImage()
{
    // A default QSizeF has negative sides, which loadImage takes as no box: the picture is read
    // without a scaled copy.
    loadImage(QSizeF());
}

// Each side is rounded by itself: 107 x 80 at a ratio of 1.5 gives 161 x 120. The reader's scaling
// and paint both go through here, which is what lets their sizes match exactly.
QSize GXThumbnailCollectionViewItemObject::devicePixelSize(const QSizeF& size, qreal pixelRatio)
{
    return QSize(qRound(size.width() * pixelRatio), qRound(size.height() * pixelRatio));
}

// Gets the stored picture back for a cell of the given box. It tries what is cheapest first: the
// picture already shown, a request already made, what the cache keeps decoded, and finally a
// background read.
void GXThumbnailCollectionViewItemObject::loadImage(const QSizeF& displayBox, qreal pixelRatio)
{
    // Taken once, because a load finishing on another thread may store a new id meanwhile;
    // everything below speaks of the same entry. At -1 there is no entry yet, and finishLoad will
    // post the picture itself.
    const qint32 id = m_cacheId;
    if (id == -1)
        return;
    if (m_shownCacheId == id && !m_image.isNull())
        return;
    if (m_readBackId == id)
        return; // asked for already
    GXCollectionView* view = collectionView();
    GXThumbnailCacheManager* cache = view ? view->cacheManager() : nullptr;
    if (!cache) {
        showReadBack(id, QImage());
        return;
    }
    const bool scaled = displayBox.width() > 0 && displayBox.height() > 0;
    // Follows the same steps as imageFrame and paint of the cell. It captures values and not the
    // object, since it also runs on a reader thread.
    auto displaySize = [displayBox, pixelRatio](const QImage& image) {
        return devicePixelSize(GXThumbnailImageView::fittedFrame(displayBox, QSizeF(image.size()), 4).size(), pixelRatio);
    };
    // Decoded (and scaled for this cell) already: shown at once, without a placeholder.
    const QImage kept = cache->keptImageByCacheId(id);
    if (!kept.isNull()) {
        // The decoded picture alone is not enough for a cell with a box: showing it would make
        // paint scale it on the main thread. Without a scaled copy of this size the request goes
        // to a reader.
        const QImage display = scaled ? cache->keptPreparedImage(id, displaySize(kept)) : QImage();
        if (!scaled || !display.isNull()) {
            showReadBack(id, kept, display);
            return;
        }
    }
    // The new token outdates any earlier request, and the id noted beside it makes further calls
    // for the same entry return early until the answer comes.
    const quint64 token = ++m_readBackToken;
    m_readBackId = id;
    // A read holds the object weakly, so scrolling quickly through a large folder does not keep
    // removed objects alive.
    std::weak_ptr<GXCollectionViewItemObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<GXThumbnailCollectionViewItemObject>(weak.lock()); };
    GXThumbnailCacheManager::Prepare prepare;
    if (scaled) {
        prepare = [displaySize, pixelRatio](const QImage& image) {
            QImage display = image.scaled(displaySize(image), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The ratio leaves the size in pixels as it is, and that size is what paint compares
            // and what the cache looks the copy up by.
            display.setDevicePixelRatio(pixelRatio);
            return display;
        };
    }
    cache->readImageInBackground(
        id, view,
        [self, token] {
            auto object = self();
            return object && object->m_readBackToken == token;
        },
        std::move(prepare),
        [self, token, id](const QImage& image, const QImage& display) {
            // Checked again on arrival, since the cell may have left the screen or been unloaded
            // after the reader began.
            auto object = self();
            if (!object || object->m_readBackToken != token || object->m_readBackId != id)
                return;
            // Cleared whatever the answer is, so that a null picture can be asked for again.
            object->m_readBackId = -1;
            object->showReadBack(id, image, display);
            if (GXCollectionView* grid = object->collectionView())
                grid->updateObjectCell(object.get());
        });
}

void GXThumbnailCollectionViewItemObject::showReadBack(qint32 id, QImage image, const QImage& display)
{
    if (m_cacheId != id)
        return; // unloaded or loaded anew meanwhile
    const QImage transformed = newTransformedThumbnailImage(image);
    if (!transformed.isNull())
        image = transformed;
    // Comes before the scaled copy is set, because setting the picture clears that copy.
    setImageOnMainThread(image, ScalingToFit);
    // The reader scaled the picture as read; a transformed one is scaled by its cell.
    if (transformed.isNull())
        m_displayImage = display;
    // A null picture is not noted as shown, so the next loadImage tries the entry again.
    m_shownCacheId = image.isNull() ? -1 : id;
}

// --- Pipelines ---------------------------------------------------------------------------------------

QImage GXThumbnailCollectionViewItemObject::thumbnailOfImageFile(const QString& path)
{
    // The start may have decoded it already, while the window was being made.
    if (std::optional<QImage> ready = GXThumbnailPrefetch::take(path))
        return *std::move(ready);
    // Reached when nothing was ready. A ready result is used even if it holds a null picture, so a
    // decode that failed early is not repeated here.
    return decodeThumbnailOfImageFile(path);
}

QImage GXThumbnailCollectionViewItemObject::decodeThumbnailOfImageFile(const QString& path)
{
    return NSImageUtility::newNSImageAtPath(path, kThumbnailPixel, nullptr, true, false);
}

// Two routes: by default the file is decoded straight to thumbnail size. When the original is
// wanted, the full picture goes to the hook and the transformation first and is reduced
// afterwards.
QImage GXThumbnailCollectionViewItemObject::newNSImageOfImage()
{
    const QString path = filePath();
    if (!wantsOriginalImage()) {
        // Decoded at the reduced size directly, turned upright.
        return thumbnailOfImageFile(path);
    }
    QVariantMap metadata;
    QImage full = CGImageUtility::newCGImageAtPath(path, &metadata, false, false, CGImageUtility::kNoSizeLimit);
    if (full.isNull())
        return {};
    imageThumbnailWillLoad(full, metadata);
    const QImage transformed = newTransformedOriginalImage(full, metadata);
    // The full picture is released before the reduction or the second decode, either of which
    // needs memory of its own.
    full = QImage();
    if (transformed.isNull())
        return thumbnailOfImageFile(path);
    // If reducing fails, the transformed picture is used at its full size rather than none.
    QImage reduced = CGImageUtility::newResizedCGImage(transformed, kThumbnailPixel);
    if (reduced.isNull())
        return NSImageUtility::newNSImageFromCGImage(transformed);
    // Applied after the reduction, so it handles the few pixels of the thumbnail. A null result
    // means the reduced picture is taken as it is.
    const QImage oriented = CGImageUtility::newMetadataReflectedCGImage(reduced, metadata);
    return NSImageUtility::newNSImageFromCGImage(oriented.isNull() ? reduced : oriented);
}

QImage GXThumbnailCollectionViewItemObject::newNSImageOfPDF()
{
    const QString path = filePath();
    // Drawn at the size it is shown at: a page drawn for print and scaled down costs a hundred times more.
    DRTIMG* record = VWNWUtility::newDRTIMGFromPDF(path, m_pdfPageNum == 0 ? 1 : m_pdfPageNum, kThumbnailPixel);
    if (!record)
        return {};
    // The hook sees the record before the picture is made from it, and must not keep the pointer:
    // the record is released below.
    pdfThumbnailWillLoad(record);
    QImage image = VWNWUtility::newCGImageFromDRTIMG(record);
    // Released before the picture is tested, so the failing path gives the record back as well.
    VWNWUtility::releaseNativeDRTIMG(record);
    if (image.isNull())
        return {};
    const QImage transformed = newTransformedOriginalImage(image, {});
    if (!transformed.isNull())
        image = transformed;
    return reducedToThumbnail(image);
}

// During load() this only notes the wish and returns the picture unreduced; finishLoad does the
// scaling. Called at any other time, it reduces at once.
QImage GXThumbnailCollectionViewItemObject::reducedToThumbnail(const QImage& image)
{
    if (m_reducesWhenFinishing) {
        m_reduceWhenFinishing = true;
        return image;
    }
    return NSImageUtility::newNSImageFromCGImage(image, kThumbnailPixel);
}

QImage GXThumbnailCollectionViewItemObject::newNSImageOfMovie()
{
    const QString path = filePath();
    if (MovieUtility::isAvailableAVFoundation())
        return MovieUtility::newNSImageAtMoviePath(path, kThumbnailPixel);
    MovieUtility::QTMoviePtr movie = MovieUtility::createQTMovieAtPath(path);
    // Only this route has a movie object to offer the hook; the one above works from the path. The
    // movie has to stay open until the picture has been taken from it.
    movieThumbnailWillLoad(movie.get());
    QImage image = MovieUtility::newNSImageAtMovie(movie.get(), kThumbnailPixel);
    MovieUtility::releaseQTMovie(std::move(movie));
    return image;
}
