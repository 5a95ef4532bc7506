/*
 * Fills the photo grid with thumbnails, keeps it in step with the files on disk and answers the
 * grid's delegate calls. Paths go through makeThumbnails, which finds or makes a small picture for
 * each, and the items then reach the grid by putItems or putItemsAt. A removal by the user passes
 * collectionViewWillRemoveObject, which checks the files, and collectionViewDidRemoveObject, which
 * records the undo step; takeItems sets m_quiet and skips both. Positions noted in m_removedAt
 * last until the next removal, so removedIndexes has to be asked before that. A change in the
 * watched folder starts a delayed check for lost photos.
 */
#include "editor/screen/PictureThumbnailListViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/ui/MessageUtility.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXDragPayload.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/main/PrintMainBase.h"
#include "editor/screen/ControlViewController.h"
#include "editor/screen/EditUndoMaterialAddOrRemove.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PictureThumbnailListViewItem.h"
#include "editor/view/EditViewBase.h"

#include "platform/core/MainThread.h"
#include "platform/undo/UndoManager.h"
#include "platform/imageio/PictureReader.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Case is ignored, so "IMG_1.JPG" and "img_1.jpg" count as one photo on every file system. Nothing
// else is normalized: a path with other separators or a ".." in it does not match, so callers pass
// paths in the form the items hold.
bool samePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The items whose file is one of `paths`, in the list's order; a path (with its repeats) picks
// the first item of that file only.
std::vector<PictureThumbnailPtr> itemsOfPaths(const std::vector<PictureThumbnailPtr>& items, QStringList paths)
{
    std::vector<PictureThumbnailPtr> found;
    for (const auto& item : items) {
        const auto match = std::find_if(paths.begin(), paths.end(),
                                        [&](const QString& p) { return samePath(p, item->fileFullPath()); });
        if (match == paths.end())
            continue;
        // A copy, because the removeIf below changes the list that `match` points into.
        const QString matched = *match;
        // Every spelling of the path goes at once. With paths a.jpg, A.JPG and b.jpg and a list of
        // b.jpg, a.jpg, a.jpg, the result is b.jpg and the first a.jpg; the second finds no path
        // left.
        paths.removeIf([&](const QString& p) { return samePath(p, matched); });
        found.push_back(item);
    }
    return found;
}

// The picture with its longer side `pixels` long (or at full size for -1), turned upright.
QImage readPicture(const QString& path, int pixels)
{
    platform::PictureReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // Only shrinks: a picture that already fits keeps its size. For 75 pixels a 4000 x 3000 photo
    // is read as 75 x 56. The box is square, so the limit holds for a photo on its side as well,
    // before or after it is turned.
    if (pixels > 0 && size.isValid() && (size.width() > pixels || size.height() > pixels))
        reader.setScaledSize(size.scaled(pixels, pixels, Qt::KeepAspectRatio));
    return reader.read();
}

bool modalWindowIsUp()
{
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace

PictureThumbnailListViewController::PictureThumbnailListViewController(QWidget* parent)
    : m_view(new GXCollectionView(parent, false))
{
    m_view->setObjectName(QStringLiteral("PictureThumbnailListView"));
    m_view->setAccessibleName(QObject::tr("Photos"));
    m_view->setItemPrototype(std::make_unique<PictureThumbnailListViewItem>());
    m_view->setDelegate(this);
    m_view->setOperationCount(1);
    GXCollectionViewLayoutManager* layout = m_view->layoutManager();
    layout->setLeftMargin(5.0);
    layout->setTopMargin(5.0);
    layout->setHorizontalMargin(10.0);
    layout->setVerticalMargin(10.0);
    layout->setFixedMarginMode(true);
    m_view->setAcceptsDropRemove(true);
    m_view->setAcceptsMoveItem(true);
    m_view->setAcceptsItemDrag(true);
    m_view->setAcceptsKeyDelete(true);
    m_view->setAcceptsDropFromFinder(true);
    // Two filters for two kinds of event: drags and drops arrive at the viewport, focus changes at
    // the view itself. The filter tells them apart by the watched object.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    // The editor's own moves (undo, the removal check) are over before the check runs.
    m_missingCheck.setSingleShot(true);
    // Each change in the folder restarts the timer, so a burst ends in a single check 300 ms after
    // its last change: changes at 0, 100 and 250 ms give one check at 550 ms.
    m_missingCheck.setInterval(300);
    connect(&m_folderWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_missingCheck.start(); });
    connect(&m_missingCheck, &QTimer::timeout, this, [this] { dropMissingMaterials(); });
}

PictureThumbnailListViewController::~PictureThumbnailListViewController()
{
    // The parent widget may have deleted the grid already, in which case the QPointer is null. A
    // grid that outlives this object must not keep it as its delegate.
    if (m_view)
        m_view->setDelegate(nullptr);
}

EditDataManagerBase* PictureThumbnailListViewController::dataManager() const
{
    return m_screen ? m_screen->dataManager() : nullptr;
}

EditViewBaseController* PictureThumbnailListViewController::screenController() const
{
    // The cast of a null screen is null too, so callers need one test for both "no screen" and "a
    // screen of another class".
    return dynamic_cast<EditViewBaseController*>(m_screen);
}

void PictureThumbnailListViewController::initializePictureThumbnails(const std::optional<QStringList>& paths)
{
    QStringList list = paths.value_or(QStringList());
    // No list and an empty list differ: without a list the folder is read in name order, while an
    // empty list shows no photos at all.
    if (!paths) {
        EditDataManagerBase* data = dataManager();
        ProjectFileManager* files = data ? data->projectFileManager() : nullptr;
        if (files) {
            const QDir folder(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
            for (const QString& name : folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
                list.append(folder.filePath(name));
        }
    }
    showInitialThumbnails(makeInitialThumbnails(list, {}));
}

std::vector<PictureThumbnailPtr> PictureThumbnailListViewController::makeInitialThumbnails(const QStringList& paths,
                                                                                         const std::function<bool()>& canceled)
{
    // The two lists describe the latest batch only, and makeThumbnails appends to them, so they
    // are emptied before it runs.
    m_validImages.clear();
    m_invalidImages.clear();
    return makeThumbnails(paths, canceled);
}

void PictureThumbnailListViewController::showInitialThumbnails(const std::vector<PictureThumbnailPtr>& items)
{
    // Added without a selection and straight into the grid, so no undo step arises from opening a
    // project.
    putItems(items, false, -1);
    watchProjectFolder();
}

void PictureThumbnailListViewController::watchProjectFolder()
{
    EditDataManagerBase* data = dataManager();
    ProjectFileManager* files = data ? data->projectFileManager() : nullptr;
    const QString folder = files ? files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage() : QString();
    // Watched anew: a folder put back in place (a theme change, its undo) is another folder.
    if (!m_folderWatcher.directories().isEmpty())
        m_folderWatcher.removePaths(m_folderWatcher.directories());
    if (!folder.isEmpty())
        m_folderWatcher.addPath(folder);
}

void PictureThumbnailListViewController::dropMissingMaterials()
{
    EditDataManagerBase* data = dataManager();
    if (!data || !m_view)
        return;
    // A modal step may be moving the project's files: look again once it is over.
    if (modalWindowIsUp()) {
        // Starts the same 300 ms wait again, so the check repeats until no modal window is up and
        // the folder change is not forgotten.
        m_missingCheck.start();
        return;
    }
    // All lost paths are gathered before the first one is reported, so the data manager's work on
    // one path cannot disturb the search for the others.
    QStringList missing;
    for (const PictureThumbnailPtr& item : items())
        if (!QFileInfo::exists(item->fileFullPath()))
            missing.append(item->fileFullPath());
    if (missing.isEmpty())
        return;
    for (const QString& path : std::as_const(missing))
        data->checkValidImagePathAndShowMessage(path);
    // Marks are refreshed and the message is shown once, after the last path, instead of once per
    // lost photo.
    data->refleshImageUsingMark();
    CommonEditHelper::showInvalidImageMessageIfNeeded(m_view->window());
}

// A snapshot in grid order. Other methods use a grid index as a position in this list, which holds
// as long as the grid contains PictureThumbnail objects only; an object of another class would be
// left out here and shift the positions after it.
std::vector<PictureThumbnailPtr> PictureThumbnailListViewController::items() const
{
    std::vector<PictureThumbnailPtr> out;
    if (!m_view)
        return out;
    for (const auto& object : m_view->objects())
        if (auto item = std::dynamic_pointer_cast<PictureThumbnail>(object))
            out.push_back(item);
    return out;
}

std::vector<PictureThumbnailPtr> PictureThumbnailListViewController::makeThumbnails(const QStringList& paths,
                                                                                  const std::function<bool()>& canceled)
{
    EditDataManagerBase* data = dataManager();
    ProjectFileManager* files = data ? data->projectFileManager() : nullptr;
    const QString cacheFolder = files ? files->pathAddOnXPrintWorkXPrintLmqCachePict() : QString();
    std::vector<PictureThumbnailPtr> made;
    for (const QString& path : paths) {
        // Asked before each photo. A cancel gives up the whole batch and returns no items, not the
        // part made so far.
        if (canceled && canceled())
            return {};
        const QString name = QFileInfo(path).fileName();
        // A hidden file such as ".thumb.jpg" is passed over silently: it enters neither the valid
        // nor the invalid list, so it is not reported as a bad photo.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('.')))
            continue;
        // The cache file bears the photo's file name without its folder, so two photos of the same
        // name would share one cache file. Names within one folder differ, which keeps the entries
        // apart.
        QString cache = cacheFolder.isEmpty() ? QString() : QDir(cacheFolder).filePath(name);
        QImage image;
        // The photo's size is asked only while no cache file exists; one that is there is used as
        // it is, which spares opening the large photo.
        if (!cache.isEmpty() && !QFileInfo::exists(cache) && data) {
            const QSize size = platform::PictureReader(path).size();
            // One side over the limit is enough: 76 x 40 gets a cache file, 75 x 75 does not and
            // is read directly below.
            if (size.width() > kThumbnailPixels || size.height() > kThumbnailPixels) {
                QDir().mkpath(cacheFolder);
                data->createCacheFile(path, cache, kThumbnailPixels, false);
            }
        }
        // Looked up again, since the step above may have made the file or failed to. It is read at
        // full size because it was made at thumbnail size.
        if (!cache.isEmpty() && QFileInfo::exists(cache))
            image = readPicture(cache, -1);
        if (image.isNull()) {
            // Small photos, and those whose cache could not be made, are shown from themselves.
            cache.clear();
            image = readPicture(path, kThumbnailPixels);
        }
        // Neither the cache nor the photo could be read. The path is noted as invalid and the rest
        // of the batch goes on.
        if (image.isNull()) {
            m_invalidImages.append(path);
            continue;
        }
        m_validImages.append(path);
        made.push_back(std::make_shared<PictureThumbnail>(path, cache, image, this));
    }
    return made;
}

void PictureThumbnailListViewController::addThumbnails(const QStringList& paths, bool isDoAdd, int focusIndex)
{
    m_validImages.clear();
    m_invalidImages.clear();
    // An undo or redo must not record a new step while it runs. Both result lists are already
    // empty at this point, so the caller sees that nothing was added.
    if (isDoAdd && m_undoManager && (m_undoManager->isUndoing() || m_undoManager->isRedoing()))
        return;
    // The items are made for both ways of adding. Without isDoAdd they go straight to the grid;
    // with it the undo step receives them, and the focus index counts within this batch, not
    // within the whole list.
    const std::vector<PictureThumbnailPtr> made = makeThumbnails(paths);
    if (!isDoAdd) {
        putItems(made, false, -1);
        return;
    }
    if (made.empty())
        return;
    // Reached only with at least one readable photo, so a batch of bad files leaves no empty step
    // on the undo stack.
    EditUndoMaterialAddOrRemove::create(dataManager(), this)->addMaterialsOnUserManipulation(made, focusIndex);
}

void PictureThumbnailListViewController::putItems(const std::vector<PictureThumbnailPtr>& items, bool select,
                                                  int focusIndex)
{
    if (!m_view || items.empty())
        return;
    m_view->layoutManager()->clearSelection();
    // Read before the new objects go in: the old count is the index of the first new item.
    const qint32 first = m_view->count();
    GXObjectList objects(items.begin(), items.end());
    m_view->addObjects(objects);
    m_view->arrangeObjects();
    // New items start without the "in use" mark, so the marks are worked out again once the items
    // are in the grid, where setRegistrationMarksWithPathArray can find them.
    if (EditDataManagerBase* data = dataManager())
        data->refleshImageUsingMark();
    if (!select)
        return;
    // Turns a position within the batch into a grid index: with 10 photos in the list and 3 added,
    // focusIndex 1 becomes 11. A negative value stays -1 and nothing is scrolled to.
    const qint32 focus = focusIndex < 0 ? -1 : first + focusIndex;
    m_view->layoutManager()->selectOfIndexSet(gxIndexSetOfRange(first, qint32(items.size())), false, focus, true);
    if (focus >= 0)
        m_view->scrollAtIndex(focus);
}

void PictureThumbnailListViewController::putItemsAt(const std::vector<PictureThumbnailPtr>& items,
                                                    const std::vector<int>& indexes)
{
    if (!m_view || items.empty())
        return;
    // One unknown place, or a count that does not match, makes the whole batch go to the end;
    // known and unknown places are not mixed.
    if (indexes.size() != items.size() || std::find(indexes.begin(), indexes.end(), -1) != indexes.end()) {
        putItems(items, false, -1);
        return;
    }
    m_view->layoutManager()->clearSelection();
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Lowest place first, so that everything before an item is back when it goes in. If B (1) and
    // D (3) left A B C D E, the grid holds A C E; B at 1 gives A B C E, then D at 3 restores the
    // order. D first would end behind E. Sorting positions instead of items keeps the two arrays
    // paired.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return indexes[a] < indexes[b]; });
    // The cap at the current count turns a place beyond the end of a list that has become shorter
    // into an append.
    for (size_t i : order)
        m_view->insertObject(items[i], std::min(indexes[i], m_view->count()));
    m_view->arrangeObjects();
    if (EditDataManagerBase* data = dataManager())
        data->refleshImageUsingMark();
}

std::vector<int> PictureThumbnailListViewController::removedIndexes(const std::vector<PictureThumbnailPtr>& items) const
{
    std::vector<int> out;
    for (const auto& item : items) {
        // The key is the object's address, so the very item that was removed must be passed; a new
        // PictureThumbnail of the same photo gives -1.
        const auto it = m_removedAt.find(item.get());
        out.push_back(it == m_removedAt.end() ? -1 : it->second);
    }
    return out;
}

void PictureThumbnailListViewController::takeItems(const std::vector<PictureThumbnailPtr>& items)
{
    if (!m_view)
        return;
    m_view->layoutManager()->clearSelection();
    GXObjectList present;
    m_removedAt.clear();
    // All places are read while the grid is still whole, so they are the indexes of the full list,
    // as putItemsAt expects them. Items no longer in the grid are left out and get no place.
    for (const auto& item : items)
        if (const qint32 index = m_view->indexOfObject(item.get()); index >= 0) {
            present.push_back(item);
            m_removedAt[item.get()] = index;
        }
    if (present.empty())
        return;
    // The grid calls the delegate back during the removal. With the flag set, the first callback
    // lets everything pass and the second records no step; it must be cleared right after, or the
    // user's own removals would skip the check and the undo.
    m_quiet = true;
    m_view->removeObjects(present);
    m_quiet = false;
    m_view->arrangeObjects();
}

void PictureThumbnailListViewController::removeThumbnails(const QStringList& paths)
{
    if (!m_view)
        return;
    GXObjectList hit;
    // These removals run with m_quiet off, so the rights check and the undo step apply to them as
    // to the Delete key.
    for (const auto& item : itemsOfPaths(items(), paths))
        hit.push_back(item);
    if (!hit.empty())
        m_view->removeObjects(hit);
}

void PictureThumbnailListViewController::removeThumbnailAtIndex(int index)
{
    if (m_view)
        m_view->removeObjectAtIndex(index);
}

void PictureThumbnailListViewController::removeSelectedThumbnails()
{
    if (!m_view)
        return;
    if (m_screen)
        m_screen->finishObjectAddMode();
    m_view->removeSelectedObjects();
}

int PictureThumbnailListViewController::indexOfThumbnail(const QString& path) const
{
    if (path.isEmpty())
        return -1;
    const auto list = items();
    for (size_t i = 0; i < list.size(); ++i)
        if (samePath(list[i]->fileFullPath(), path))
            return int(i);
    return -1;
}

void PictureThumbnailListViewController::setRegistrationMarksWithPathArray(const QStringList& paths)
{
    // A rebuild on a worker hands the marks to the list's thread.
    if (!platform::MainThread::isCurrent()) {
        // The lambda holds its own copy of the paths and calls this method again, this time on the
        // main thread, where the test above lets it through.
        platform::MainThread::run([this, paths] { setRegistrationMarksWithPathArray(paths); }, true);
        return;
    }
    QSet<QString> names;
    // Photos are matched by file name without folder or case, so "/x/IMG_1.JPG" marks the
    // project's copy "img_1.jpg".
    for (const QString& path : paths)
        names.insert(QFileInfo(path).fileName().toLower());
    // The marks are replaced, not added to: an item whose name is absent loses its mark, and an
    // empty list clears them all.
    for (const auto& item : items())
        item->setIsUsingImage(names.contains(QFileInfo(item->fileFullPath()).fileName().toLower()));
}

std::vector<PictureThumbnailPtr> PictureThumbnailListViewController::reloadPictureThumbnailImage(const QStringList& paths)
{
    const std::vector<PictureThumbnailPtr> reloaded = itemsOfPaths(items(), paths);
    for (const auto& item : reloaded) {
        // Reads only, and does not rebuild the cache: for a photo shown from its cache file, that
        // file has to be renewed before this call for a change to appear.
        const QImage image = item->fileCachePath().isEmpty() ? readPicture(item->fileFullPath(), kThumbnailPixels)
                                                             : readPicture(item->fileCachePath(), -1);
        item->setImage(image);
    }
    // setImage just stores the picture, so the grid has to be told to paint again.
    if (m_view)
        m_view->viewport()->update();
    return reloaded;
}

QStringList PictureThumbnailListViewController::settingMaterialItemOrder() const
{
    // The grid is read on the main thread only; a worker has the same method called there and gets
    // its result back.
    if (!platform::MainThread::isCurrent())
        return platform::MainThread::call([this] { return settingMaterialItemOrder(); });
    QStringList order;
    for (const auto& item : items())
        order.append(item->fileFullPath());
    return order;
}

int PictureThumbnailListViewController::materialCount() const
{
    return m_view ? m_view->count() : 0;
}

void PictureThumbnailListViewController::clearAddedImages()
{
    m_validImages.clear();
    m_invalidImages.clear();
}

QStringList PictureThumbnailListViewController::droppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    // Web addresses and other non-local URLs are skipped. The application's own payload is looked
    // at only when no local file was found, so a drag that carries both is not added twice.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    if (!paths.isEmpty())
        return paths;
    if (const auto payload = GXDragPayload::read(data))
        for (const QVariant& entry : payload->value(QStringLiteral("TypeInfoList")).toList()) {
            const QVariantMap info = entry.toMap();
            if (info.value(QStringLiteral("Type")).toString() == QLatin1String("PathList"))
                paths.append(info.value(QStringLiteral("Content")).toStringList());
        }
    return paths;
}

Qt::DropAction PictureThumbnailListViewController::dropActionForPaths(const QStringList& paths) const
{
    if (modalWindowIsUp())
        return Qt::IgnoreAction;
    // One acceptable file is enough to accept the whole drag; the paths are not filtered here, and
    // dropPaths hands all of them on.
    for (const QString& path : paths)
        if (CommonEditHelper::isValidDropFile(path))
            return Qt::CopyAction;
    return Qt::IgnoreAction;
}

bool PictureThumbnailListViewController::dropPaths(const QStringList& paths)
{
    EditViewBase* view = m_screen ? m_screen->editView() : nullptr;
    if (!view || dropActionForPaths(paths) == Qt::IgnoreAction)
        return false;
    view->setIsDropFinder(true);
    // The add runs its own modal steps: only after the drag session has ended.
    QPointer<QObject> guard(this);
    // Two lifetimes are covered: the timer call is dropped if its context object is destroyed
    // first, and the guard stops it if this list is gone while the main window lives on.
    QTimer::singleShot(0, view->mainWindow() ? static_cast<QObject*>(view->mainWindow()) : this, [guard, view, paths] {
        if (guard)
            view->addImages(paths);
    });
    return true;
}

bool PictureThumbnailListViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (m_view && watched == m_view.data()) {
        // A menu opening or the window losing the activation keeps the file menu here.
        if (event->type() == QEvent::FocusOut) {
            // Focus lost for any other reason gives the file menu back. The counterpart is
            // collectionViewWillBecomeFirstResponder, which claims it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                validateFileMenu(false);
        }
        return false;
    }
    if (!m_view || watched != m_view->viewport())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The cast holds for both events, as QDragEnterEvent derives from QDragMoveEvent.
        // Returning true below keeps the grid from handling the drag as well; false passes it on.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // The grid handles the moves of its own items.
        if (drag->source() == m_view.data())
            return false;
        // This test must follow the one for the grid as source: the list's own drags carry the
        // same private type, and in the other order they would be refused here and photos could no
        // longer be moved within the list.
        if (drag->mimeData()->hasFormat(kSlotImagePasteboardType)) {
            drag->ignore();
            return true;
        }
        const Qt::DropAction action = dropActionForPaths(droppedPaths(drag->mimeData()));
        if (action == Qt::IgnoreAction) {
            drag->ignore();
        } else {
            drag->setDropAction(action);
            drag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == m_view.data())
            return false;
        if (dropPaths(droppedPaths(drop->mimeData()))) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- Collection-view delegate -------------------------------------------------------------------

GXObjectList PictureThumbnailListViewController::collectionViewWillRemoveObject(GXCollectionView*,
                                                                                const GXObjectList& objects)
{
    // takeItems has noted the places itself; going on would clear and rebuild them and could hold
    // items back.
    if (m_quiet)
        return objects;
    // Places are noted for all objects asked for, before the grid changes. Those of refused photos
    // are noted too and do no harm, since they are looked up by item.
    m_removedAt.clear();
    if (m_view)
        for (const auto& object : objects)
            m_removedAt[object.get()] = m_view->indexOfObject(object.get());
    // Moving each file out and back would be the test for "locked or in use", but a failed
    // move back would lose the photo; the rights that a move needs say the same safely.
    GXObjectList allowed;
    // One flag for the whole removal, so several locked photos lead to a single message while the
    // others still go.
    bool refused = false;
    for (const auto& object : objects) {
        auto item = std::dynamic_pointer_cast<PictureThumbnail>(object);
        if (!item)
            continue;
        const QFileInfo file(item->fileFullPath());
        // With the file gone there are no rights to check, and refusing would leave an entry that
        // could not be taken out of the list.
        if (!file.exists()) {
            allowed.push_back(object);
            continue;
        }
        // A locked photo is one whose owner may not write it (the lock of this system); the
        // bits are read as well as the access rights, which the superuser always has.
        const QFileInfo folder(file.absolutePath());
        // The folder counts as much as the file, because moving a file out changes its folder's
        // entries. A photo with mode 0444 is refused even for the superuser: isWritable says yes,
        // but the owner's write bit is missing.
        if (file.isWritable() && file.permission(QFileDevice::WriteOwner) && folder.isWritable()
            && folder.permission(QFileDevice::WriteOwner))
            allowed.push_back(object);
        else
            refused = true;
    }
    if (refused) {
        QWidget* window = m_view ? m_view->window() : nullptr;
        QTimer::singleShot(0, [window] { MessageUtility::showMessageWithID(kMessageCannotRemove, window); });
    }
    return allowed;
}

void PictureThumbnailListViewController::collectionViewDidRemoveObject(GXCollectionView*, const GXObjectList& objects)
{
    if (m_quiet || objects.empty())
        return;
    // An undo or redo that removes items is itself a recorded step; a new one here would upset the
    // stack it is running on.
    if (m_undoManager && (m_undoManager->isUndoing() || m_undoManager->isRedoing()))
        return;
    std::vector<PictureThumbnailPtr> removed;
    for (const auto& object : objects)
        if (auto item = std::dynamic_pointer_cast<PictureThumbnail>(object))
            removed.push_back(item);
    EditUndoMaterialAddOrRemove::create(dataManager(), this)->removeMaterialsOnUserManipulation(removed);
}

void PictureThumbnailListViewController::collectionViewDidItemCountChange(GXCollectionView*)
{
    if (EditDataManagerBase* data = dataManager()) {
        data->checkImageNumberAndSlotNumber(false);
        // Auto Fill needs photos to fill with: the shown page does not change for this.
        data->setEnabledToAutoFlowButton();
    }
}

void PictureThumbnailListViewController::collectionViewDidActiveItemChange(GXCollectionView*,
                                                                          const GXCollectionViewItemObjectPtr& object)
{
    EditViewBase* view = m_screen ? m_screen->editView() : nullptr;
    if (!view)
        return;
    auto item = std::dynamic_pointer_cast<PictureThumbnail>(object);
    CommonEditHelper::displayInformationData(item ? item->fileFullPath() : QStringLiteral(""), view);
}

bool PictureThumbnailListViewController::collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) {
        if (EditDataManagerBase* data = dataManager()) {
            if (event->modifiers() & Qt::ShiftModifier)
                data->executeRedo();
            else
                data->executeUndo();
        }
        // The grid gets false for this key even when there is no data manager to undo with.
        return false;
    }
    return true;
}

QStringList PictureThumbnailListViewController::collectionViewWillDragAndDrop(GXCollectionView*)
{
    // The same type that image slots use, which is why the drag tests in this class look at the
    // source as well as the type.
    return { kSlotImagePasteboardType };
}

QVariant PictureThumbnailListViewController::collectionViewDidDragAndDrop(GXCollectionView*, const QVariant&)
{
    if (!m_view)
        return {};
    const GXObjectList selected = m_view->objectsOfSelection();
    if (selected.empty())
        return {};
    // A drag of several photos carries one path, that of the first selected object.
    auto item = std::dynamic_pointer_cast<PictureThumbnail>(selected.front());
    return item ? QVariant(item->fileFullPath()) : QVariant();
}

bool PictureThumbnailListViewController::collectionViewWillDraggingUpdated(GXCollectionView*, const GXDraggingInfo& info)
{
    // An image dragged out of a slot does not come back into the list.
    return !(info.source != m_view.data() && info.mimeData && info.mimeData->hasFormat(kSlotImagePasteboardType));
}

void PictureThumbnailListViewController::collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet& indexes)
{
    EditViewBaseController* screen = screenController();
    if (ControlViewController* bar = screen ? screen->controlViewController() : nullptr)
        bar->showDetailViewButton()->setEnabled(!indexes.empty());
}

bool PictureThumbnailListViewController::collectionViewWillBecomeFirstResponder(GXCollectionView*)
{
    validateFileMenu(true);
    return true;
}

void PictureThumbnailListViewController::collectionViewDidMouseDown(GXCollectionView*, const GXMouseEvent& event)
{
    if (!m_view)
        return;
    GXCollectionViewLayoutManager* layout = m_view->layoutManager();
    // A click on empty space between the photos leaves the object-add mode on; only a click on an
    // item ends it.
    if (layout->indexOfPoint(event.location) >= 0 && m_screen)
        m_screen->finishObjectAddMode();
    const qint32 active = layout->activeItemIndex();
    const auto list = items();
    // Reported on every click, also when the active item stays the same, so the information panel
    // returns to this photo after showing something else. The bounds test covers a grid without an
    // active item (a negative index).
    if (active >= 0 && active < qint32(list.size()))
        collectionViewDidActiveItemChange(m_view, list[size_t(active)]);
}

void PictureThumbnailListViewController::collectionViewDidItemDoubleClick(GXCollectionView*,
                                                                         const GXCollectionViewItemObjectPtr&)
{
    if (EditViewBaseController* screen = screenController())
        screen->showDetailView();
}

bool PictureThumbnailListViewController::collectionViewDidChooseItem(GXCollectionView*,
                                                                    const GXCollectionViewItemObjectPtr&)
{
    if (EditViewBaseController* screen = screenController())
        screen->showDetailView();
    return true;
}

bool PictureThumbnailListViewController::collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&,
                                                                       QMenu** outMenu)
{
    EditViewBaseController* screen = screenController();
    if (!m_view || !screen || !outMenu)
        return false;
    // Built at the first request and kept; the grid is its parent and deletes it. The enabled
    // states are set again below each time the menu is asked for.
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(m_view);
        m_contextMenu->setObjectName(QStringLiteral("materialListMenu"));
        // Queued: the menu has closed before a viewer, a dialog or a removal starts.
        auto add = [this](const QString& name, const QString& text, auto&& act) {
            // addAction makes the menu the action's parent, which the findChild calls below depend
            // on.
            QAction* action = m_contextMenu->addAction(text);
            action->setObjectName(name);
            connect(action, &QAction::triggered, this, act, Qt::QueuedConnection);
        };
        add(QStringLiteral("materialMenuOpen"), tr("Open"), [this] {
            if (EditViewBaseController* s = screenController())
                s->showDetailView();
        });
        add(QStringLiteral("materialMenuSimplePrint"), tr("Print Photos…"), [this] { simplePrint(); });
        add(QStringLiteral("materialMenuDelete"), tr("Remove Photo"), [this] { removeSelectedThumbnails(); });
        m_contextMenu->addSeparator();
        add(QStringLiteral("materialMenuSelectAll"), tr("Select All Photos"), [this] { actionEditMenuSelectAll(); });
        m_contextMenu->addSeparator();
        add(QStringLiteral("materialMenuPrint"), tr("Print…"), [this] {
            if (EditViewBaseController* s = screenController())
                s->actionFileMenuPrint();
        });
    }
    const bool selected = !m_view->layoutManager()->selectedIndexes().empty();
    // These names must equal the object names given above: findChild returns null for an unknown
    // one, and the result is used without a test.
    for (const char* name : { "materialMenuOpen", "materialMenuSimplePrint", "materialMenuDelete" })
        m_contextMenu->findChild<QAction*>(QLatin1String(name))->setEnabled(selected);
    m_contextMenu->findChild<QAction*>(QStringLiteral("materialMenuSelectAll"))->setEnabled(materialCount() > 0);
    m_contextMenu->findChild<QAction*>(QStringLiteral("materialMenuPrint"))->setEnabled(!screen->isDetailViewActive());
    *outMenu = m_contextMenu;
    return true;
}

bool PictureThumbnailListViewController::simplePrint()
{
    if (m_screen)
        m_screen->finishObjectAddMode();
    if (!m_view)
        return false;
    QStringList paths;
    const auto list = items();
    // The grid's indexes are checked against the snapshot, so one outside it is skipped instead of
    // read past the end.
    for (qint32 index : m_view->layoutManager()->selectedIndexes())
        if (index >= 0 && index < qint32(list.size()))
            paths.append(list[size_t(index)]->fileFullPath());
    if (paths.isEmpty())
        return false;
    EditViewBase* view = m_screen ? m_screen->editView() : nullptr;
    PrintMainBase* main = view ? view->printMain() : nullptr;
    IDiraVudeInterface* host = main ? main->diraVudeIF() : nullptr;
    // Each link from the screen to the host may be missing; a null passes down the chain and the
    // method ends with false instead of opening a dialog.
    auto* print = host ? dynamic_cast<IDiraVudePrint*>(host->getInterface(QStringLiteral("IDiraVudePrint"))) : nullptr;
    return print && print->filePrintDialog(paths, 0);
}

void PictureThumbnailListViewController::actionEditMenuSelectAll()
{
    if (m_screen) {
        // A running operation and the object-add mode are ended before the selection changes.
        m_screen->finishOperation();
        m_screen->finishObjectAddMode();
    }
    if (m_view)
        m_view->layoutManager()->selectAll();
}

void PictureThumbnailListViewController::validateFileMenu(bool owns)
{
    // Called with true when the grid takes the focus and with false from the event filter when it
    // loses it. Without a screen of the expected class it does nothing.
    if (EditViewBaseController* screen = screenController())
        screen->setMaterialListOwnsFileMenu(owns);
}
