/*
 * Shows the files of one folder in a thumbnail grid and runs the bar with its zoom and mode
 * buttons. A folder notification leads to folderDidChange(), which lists and sorts the files, puts
 * the first ones into the grid and leaves a long remainder to a pool thread. That thread and the
 * main thread share a ListingRest; its slices reach the grid through addMadeRest(), and
 * completeListing() brings in the whole remainder for work that needs it. While the detail viewer
 * is open, its current file takes the place of the grid's active one.
 */
#include "app/folderview/FolderViewController.h"

#include "app/common/HostBundle.h"
#include "app/common/HostMessages.h"
#include "app/controller/DiraVudeController.h"
#include "app/folderview/FolderViewCollectionViewItem.h"
#include "app/folderview/FolderViewDragAndDropController.h"
#include "app/folderview/FolderViewItemInfo.h"
#include "app/folderview/FolderViewListing.h"
#include "app/folderview/FolderViewMenuController.h"
#include "app/folderview/FolderViewNameEditor.h"
#include "app/folderview/FolderViewOrder.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/splitview/AddOnViewController.h"
#include "app/splitview/FolderViewPlaceholder.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/FileInformation.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"
#include "common/contract/IDetailViewFrame.h"
#include "common/settings/PreferenceSettings.h"
#include "common/util/FileUtility.h"
#include "common/util/GXHelper.h"
#include "common/util/ParallelRanges.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QMultiHash>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <numeric>

namespace {

// The controller constructed last, not owned here. It becomes null when that controller is
// destroyed; the end of an earlier one leaves it alone.
FolderViewController* g_shared = nullptr;

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// Gives a borrowed pointer, valid while the object lives, or null for an empty pointer or an
// object of another type. Callers test for null before they use it.
FolderViewItemInfo* infoOf(const GXCollectionViewItemObjectPtr& object)
{
    return dynamic_cast<FolderViewItemInfo*>(object.get());
}

const CorvexFileObject* fileObjectOf(const CorvexObjectPtr& object)
{
    return dynamic_cast<const CorvexFileObject*>(object.get());
}

// The control bar's dark strip.
class ControlBar : public QWidget {
public:
    ControlBar()
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, GXBasicWindowColors::areaBackgroundColor());
        setPalette(palette);
    }
};

using ItemList = std::vector<std::shared_ptr<FolderViewItemInfo>>;

// The grid objects of the listing's entries order[from] to order[to - 1]; any thread. Each
// is a few microseconds of name and record reading: `perThread` > 0 makes a large slice side
// by side on a few threads. Those the listing made already are taken as they are.
ItemList makeItems(const FolderViewListing& listing, size_t from, size_t to, bool nameHidden, qsizetype perThread)
{
    // The slice is half open and needs from <= to <= order.size(), since the unsigned difference
    // would wrap otherwise. All places exist before the threads start and each thread writes only
    // the indexes of its own range, so the vector needs no lock.
    ItemList items(to - from);
    const bool made = listing.hasObjects();
    // The last number is the length of one range. Ready objects, or a perThread of 0, make the
    // whole slice a single range; 4000 new objects with a perThread of 1024 are divided into
    // ranges instead.
    parallelranges::run(qsizetype(to - from), made ? qsizetype(to - from) : perThread > 0 ? perThread : qsizetype(to - from),
                        [&](qsizetype first, qsizetype last) {
        for (qsizetype i = first; i < last; ++i) {
            const FolderViewListing::Entry& entry = listing.entries[size_t(listing.order[from + size_t(i)])];
            std::shared_ptr<FolderViewItemInfo> item = made ? entry.object : FolderViewListing::objectOf(entry);
            item->setNameflag(nameHidden);
            items[size_t(i)] = std::move(item);
        }
    });
    return items;
}

} // namespace

// What a worker makes of a folder after its first screenful (the entries order[from] on),
// handed to the main thread in slices as they are made.
struct FolderViewController::ListingRest : std::enable_shared_from_this<ListingRest> {
    std::shared_ptr<const FolderViewListing> listing;
    size_t from = 0;
    bool nameHidden = false;
    // Set by dropRest() without the lock and read by make() between slices, hence atomic. A slice
    // already begun is still finished.
    std::atomic<bool> cancelled {false};
    // Under the lock: what is made and not yet taken; whether the worker has begun (until it
    // has, the main thread may take the work over) and is done.
    std::mutex lock;
    // Wakes completeListing(), which may be waiting for `finished` on the main thread.
    std::condition_variable changed;
    ItemList made;
    bool started = false;
    bool finished = false;
    // Main thread only: the view.
    QPointer<FolderViewController> owner;

    // On the worker: the rest in slices, each given to the main thread when it is made.
    void make()
    {
        {
            // Whether the worker or the main thread makes the rest is settled under this lock. If
            // completeListing() came first it has set `finished`, and the worker leaves; if
            // `started` is set first, completeListing() waits instead. So the files are not made
            // twice.
            std::lock_guard guard(lock);
            if (finished)
                return; // made on the main thread already
            started = true;
        }
        constexpr size_t kSlice = 16384;
        const size_t count = listing->order.size();
        for (size_t next = from; next < count && !cancelled.load();) {
            // With 20000 files and from = 60, the slices are 60 to 16443 and 16444 to 19999. The
            // objects are made outside the lock, so the main thread can take an earlier slice
            // meanwhile.
            const size_t to = std::min(count, next + kSlice);
            // On two threads: the thumbnails on screen are being made meanwhile.
            ItemList slice = makeItems(*listing, next, to, nameHidden, kSlice / 2);
            next = to;
            bool tell = false;
            {
                std::lock_guard guard(lock);
                // A call is posted only when nothing was waiting. If `made` still holds a slice,
                // the call posted for that one has yet to take it and will take this one along.
                tell = made.empty();
                made.insert(made.end(), std::make_move_iterator(slice.begin()), std::make_move_iterator(slice.end()));
                // Set in the same locked step as the last slice, so whoever sees `finished` after
                // a full run also finds the last objects in `made`.
                finished = next == count;
            }
            changed.notify_all();
            // Through the application object, which outlives the folder view.
            if (tell && QCoreApplication::instance()) {
                // The grid may be touched on the main thread only, so the call is queued there.
                // The weak pointer keeps a dropped listing from living on for the call's sake, and
                // the comparison with m_rest ignores a call that belongs to a folder shown
                // earlier.
                QMetaObject::invokeMethod(QCoreApplication::instance(), [weak = weak_from_this()] {
                    if (const auto rest = weak.lock(); rest && rest->owner && rest->owner->m_rest == rest)
                        rest->owner->addMadeRest();
                }, Qt::QueuedConnection);
            }
        }
        // Reached after a cancelled run too, where the loop has not set `finished`; a thread
        // waiting on it must still be woken.
        std::lock_guard guard(lock);
        finished = true;
        changed.notify_all();
    }
};

FolderViewController::FolderViewController(DiraVudeController& host)
    : m_host(host)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    m_observers.push_back(center.addObserver(str(kFolderSelectDidChange), nullptr,
                                             [this](const platform::Notification& n) { folderDidChange(n); }, this));
    m_dragAndDrop = std::make_unique<FolderViewDragAndDropController>(*this);
    g_shared = this;
    // The views come before the control bar: building the bar applies the saved zoom, which
    // already needs the grid and its prototype.
    buildViews();
    buildControlBar();
}

FolderViewController::~FolderViewController()
{
    // Only asks the worker to stop and does not wait for it. The worker holds its own reference to
    // the shared data, and its queued calls find that the listing is gone or no longer has an
    // owner.
    dropRest();
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    if (m_detailViewFrame)
        GXDetailViewHelper::releaseDetailViewFrame(std::move(m_detailViewFrame));
    if (g_shared == this)
        g_shared = nullptr;
    // The grid must not call back into a delegate that is being destroyed, so it is detached
    // before the views are deleted.
    if (m_grid)
        m_grid->setDelegate(nullptr);
    delete m_folderView.data();
    delete m_controlView.data();
}

FolderViewController* FolderViewController::sharedFolderViewController()
{
    return g_shared;
}

QWidget* FolderViewController::folderView() const
{
    return m_folderView.data();
}

QWidget* FolderViewController::controlView() const
{
    return m_controlView.data();
}

void FolderViewController::buildViews()
{
    auto* stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("oFolderView"));
    m_folderView = stack;
    m_grid = new GXCollectionView;
    m_grid->setObjectName(QStringLiteral("oCollectionView"));
    m_grid->setAccessibleName(QStringLiteral("Thumbnails"));
    m_grid->setDelegate(this);
    // Read before the prototype is made, because the prototype's height depends on whether names
    // are shown.
    m_isShownFileName = isShownFileName();
    m_grid->setItemPrototype(std::make_unique<FolderViewCollectionViewItem>(m_isShownFileName));
    // The thumbnails of a screenful are made side by side (one at a time, a screen of a
    // large folder took a quarter of a second to fill); a core is left for the rest.
    m_grid->setOperationCount(std::clamp(QThread::idealThreadCount() - 1, 2, 6));
    m_grid->setAcceptsMoveItem(false);
    m_grid->setAcceptsDropGMenu(true);
    m_grid->setAcceptsDropFinder(true);
    m_grid->layoutManager()->setLeftMargin(20.0);
    m_grid->layoutManager()->setTopMargin(10.0);
    m_grid->setEmptyMessage(HostBundle::text("DiraVude_00199"));
    stack->addWidget(m_grid);
    if (const DiraVudeSettings* settings = m_host.diraVudeSettings()) {
        m_orderType = settings->orderType();
        m_orderDirection = settings->orderDirection();
    }
}

void FolderViewController::buildControlBar()
{
    auto* stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("oControlView"));
    m_controlView = stack;
    auto* bar = new ControlBar;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(4);
    m_thumbnailModeButton = new GXHUDFooterButton;
    m_thumbnailModeButton->setObjectName(QStringLiteral("oThumbnailModeButton"));
    m_thumbnailModeButton->setPartsImage(HostBundle::partsImage(QStringLiteral("BottomView_ControlView_FolderView_Detail_Thumbnail")));
    m_thumbnailModeButton->setToolTip(HostBundle::text("DiraVude_00193"));
    // Not "Thumbnails": that is the grid's own name.
    m_thumbnailModeButton->setAccessibleName(HostBundle::text("FolderView_ThumbnailModeName"));
    m_thumbnailModeButton->setChecked(true);
    m_detailModeButton = new GXHUDFooterButton;
    m_detailModeButton->setObjectName(QStringLiteral("oDetailViewModeButton"));
    m_detailModeButton->setPartsImage(HostBundle::partsImage(QStringLiteral("BottomView_ControlView_FolderView_Detail_Detail")));
    m_detailModeButton->setToolTip(HostBundle::text("DiraVude_00194"));
    m_detailModeButton->setAccessibleName(HostBundle::text("DiraVude_00194"));
    m_detailModeButton->setEnabled(false);
    // The click does nothing in an empty grid, even if the button happens to be enabled.
    connect(m_detailModeButton, &QAbstractButton::clicked, this, [this] {
        if (m_grid->count() > 0)
            showDetailView();
    });
    m_zoomOutButton = new GXHUDButton;
    m_zoomOutButton->setObjectName(QStringLiteral("oZoomOutButton"));
    m_zoomOutButton->setPartsImage(HostBundle::partsImage(QStringLiteral("BottomView_ScaleSlider_Min")));
    m_zoomOutButton->setToolTip(HostBundle::text("DiraVude_00196"));
    m_zoomOutButton->setAccessibleName(HostBundle::text("DiraVude_00196"));
    connect(m_zoomOutButton, &QAbstractButton::clicked, this, [this] { sliderMinButton(); });
    m_zoomInButton = new GXHUDButton;
    m_zoomInButton->setObjectName(QStringLiteral("oZoomInButton"));
    m_zoomInButton->setPartsImage(HostBundle::partsImage(QStringLiteral("BottomView_ScaleSlider_Max")));
    m_zoomInButton->setToolTip(HostBundle::text("DiraVude_00198"));
    m_zoomInButton->setAccessibleName(HostBundle::text("DiraVude_00198"));
    connect(m_zoomInButton, &QAbstractButton::clicked, this, [this] { sliderMaxButton(); });
    m_slider = new GXHUDSlider;
    m_slider->setObjectName(QStringLiteral("oSlider"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setRange(int(kZoomMinimum * 100), int(kZoomMaximum * 100));
    m_slider->setFixedWidth(120);
    m_slider->setToolTip(HostBundle::text("DiraVude_00197"));
    m_slider->setAccessibleName(HostBundle::text("DiraVude_00197"));
    // The arrows change the size once the slider has the keyboard.
    m_slider->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_thumbnailModeButton);
    layout->addWidget(m_detailModeButton);
    layout->addStretch(1);
    layout->addWidget(m_zoomOutButton);
    layout->addWidget(m_slider);
    layout->addWidget(m_zoomInButton);
    stack->addWidget(bar);

    double saved = 0.0;
    if (const DiraVudeSettings* settings = m_host.diraVudeSettings())
        saved = settings->sliderValue();
    if (!std::isfinite(saved))
        saved = 0.0;
    // The slider works in whole hundredths: a saved 0.376, if within the range, becomes 38 and
    // reads back as 0.38. The value is set before valueChanged is connected, so restoring it does
    // not write it back to the settings; that is why the zoom and the button states are then
    // applied by hand.
    m_slider->setValue(int(std::lround(std::clamp(saved, kZoomMinimum, kZoomMaximum) * 100)));
    connect(m_slider, &QSlider::valueChanged, this, [this] { sliderMoved(); });
    setZoomValue(sliderValue());
    setZoomButtonState();
}

// --- Messages ----------------------------------------------------------------------------------

void FolderViewController::setMessageHandlers(MessageHandler message, ErrnoHandler sysErrno, TextHandler text)
{
    // Each handler that is set takes the place of the host's own message; an empty one leaves that
    // kind of message to the host.
    m_messageHandler = std::move(message);
    m_errnoHandler = std::move(sysErrno);
    m_textHandler = std::move(text);
}

void FolderViewController::showMessageText(const QString& text) const
{
    if (m_textHandler)
        m_textHandler(text);
    else
        m_host.showMessageText(text);
}

qint32 FolderViewController::showMessage(qint32 messageID) const
{
    if (m_messageHandler)
        return m_messageHandler(messageID);
    return m_host.showMessageWithID(messageID, m_host.mainWindow());
}

bool FolderViewController::isLibraryFolderShown() const
{
    // The files of one folder are shown: the folder decides for all of them.
    const CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    // No catalog, a closed catalog and an empty folder path all count as not being in the library.
    // The question is put for a path inside the folder, not for the folder itself.
    return catalog && catalog->isCatalogOpen() && !m_folderPath.isEmpty()
        && catalog->isManagedPath(QDir(m_folderPath).filePath(QStringLiteral("file")));
}

qint32 FolderViewController::askToTrash(const QStringList& names) const
{
    // With a handler set, the names and the library question play no part; the handler gets just
    // the message number and its answer is returned.
    if (m_messageHandler)
        return m_messageHandler(kMessageConfirmDelete);
    return HostMessages::askToTrashFiles(names, isLibraryFolderShown(), m_host.mainWindow());
}

void FolderViewController::showMessageWithSysErrno(int error) const
{
    if (m_errnoHandler)
        m_errnoHandler(error);
    else
        m_host.showMessageWithSysErrno(error);
}

bool FolderViewController::canAccessFolder(const QString& path, int mode, bool showAlert) const
{
    // Existence is tested before permission, so a missing folder is reported as not being a folder
    // rather than as access denied. The result does not depend on showAlert, which only decides
    // whether the user is told.
    const QFileInfo info(path);
    qint32 message = 0;
    if (path.isEmpty() || !info.exists() || !info.isDir())
        message = FolderViewPlaceholder::kMessageNotAFolder;
    else if (!FileUtility::hasPermission(path, mode))
        message = FolderViewPlaceholder::kMessageAccessDenied;
    if (message && showAlert)
        showMessage(message);
    return message == 0;
}

// --- Showing a folder --------------------------------------------------------------------------

bool FolderViewController::isShownFileName() const
{
    const auto preferences = m_host.preferenceSettings();
    const auto general = preferences ? preferences->generalSettings() : nullptr;
    // Missing preferences count as names switched off.
    return general && general->fileNameDisplay();
}

void FolderViewController::postFolderDidChange(const std::optional<QStringList>& focusedPaths)
{
    // This controller observes the same notification, so posting it reloads the current folder
    // through folderDidChange(). Without focused paths the key is left out, and the receiver reads
    // an empty list.
    QVariantMap info { { str(kFolderPathKey), m_folderPath } };
    if (focusedPaths)
        info.insert(str(kFocusedPathKey), *focusedPaths);
    platform::NotificationCenter::defaultCenter().postNotification(str(kFolderSelectDidChange), nullptr, info);
}

void FolderViewController::updateFolderView()
{
    // The viewer steps through the folder by itself and tells the grid what it shows.
    if (m_detailViewFrame) {
        postFolderDidChange(std::nullopt);
        return;
    }
    // A click made while a new folder's files were being registered would otherwise be lost
    // to the listing that follows the registration.
    QStringList kept = selectingImagePathArray();
    // The focused file goes last because folderDidChange() gives the focus to the last path and
    // selects those before it. With a and b selected and the focus on b the list is a, b, b: the
    // first two are selected, then b is focused.
    if (const FolderViewItemInfo* item = infoOf(m_grid->focusedObject()))
        kept.append(item->filePath());
    postFolderDidChange(kept.isEmpty() ? std::nullopt : std::optional<QStringList>(kept));
}

namespace {

// The last listing's items hold nothing of the window (paths, dates, pictures): letting
// 10,000 of them go took a fifth of listing the next folder, so a worker does it.
void releaseOffTheMainThread(GXObjectList objects)
{
    if (objects.empty())
        return;
    QThreadPool::globalInstance()->start([objects = std::move(objects)]() mutable { objects.clear(); });
}

} // namespace


size_t FolderViewController::firstScreenfulCount() const
{
    // A grid not on screen has nothing to show first: the whole folder goes in at once.
    const qint32 cells = m_grid->isVisible() ? m_grid->layoutManager()->itemCountFilling(QSizeF(m_grid->viewport()->size())) : 0;
    // The largest size_t stands for no limit. Callers take the smaller of this and the real count,
    // so a hidden grid, or one that reports no cells, gets every file.
    return cells > 0 ? size_t(cells) : std::numeric_limits<size_t>::max();
}

void FolderViewController::addToGrid(const ItemList& items, size_t loadsNow)
{
    if (items.empty())
        return;
    // Made on a worker a moment ago: the file-name preference may have changed since.
    for (const auto& item : items)
        item->setNameflag(!m_isShownFileName);
    m_grid->addObjects(GXObjectList(items.begin(), items.end()));
    // The number is limited before the cast: the "no limit" value of firstScreenfulCount() would
    // turn into -1 as a qint32.
    m_grid->arrangeObjects(qint32(std::min<size_t>(loadsNow, size_t(std::numeric_limits<qint32>::max()))));
}

void FolderViewController::addMadeRest()
{
    if (!m_rest)
        return;
    // Each slice goes in as it is made: its loads are queued together behind those of the
    // cells on screen, so it holds the main thread for a few milliseconds only.
    ItemList made;
    bool finished = false;
    {
        // The objects and the `finished` flag are read under one lock. Read apart, a slice could
        // arrive in between and be lost when m_rest is let go. Swapping keeps the locked time
        // short and leaves `made` empty, which tells the worker to post again for its next slice.
        std::lock_guard guard(m_rest->lock);
        made.swap(m_rest->made);
        finished = m_rest->finished;
    }
    if (finished)
        m_rest.reset();
    addToGrid(made);
}

void FolderViewController::dropRest()
{
    // The worker ends after the slice it is making and lets it go.
    if (m_rest)
        m_rest->cancelled = true;
    // With m_rest empty, calls already queued for this listing do nothing, so its files cannot
    // slip into the next folder's grid.
    m_rest.reset();
}

// Blocks the main thread until every file of the folder is in the grid. Needed before anything
// that looks at all files, such as sorting or a search by path; returns at once when nothing is
// outstanding.
void FolderViewController::completeListing()
{
    if (!m_rest)
        return;
    bool takeOver = false;
    {
        std::unique_lock guard(m_rest->lock);
        // A worker not started yet (the pool's threads all busy) leaves the rest to this thread.
        takeOver = !m_rest->started;
        // Setting `finished` here makes a worker that starts later leave at once. In the other
        // branch the wait releases the lock, so the worker can go on adding slices.
        if (takeOver)
            m_rest->finished = true;
        else
            m_rest->changed.wait(guard, [this] { return m_rest->finished; });
    }
    if (takeOver) {
        // Moved into a local variable, so the listing stays alive while its objects are made
        // although m_rest is already empty.
        const std::shared_ptr<ListingRest> rest = std::move(m_rest);
        addToGrid(makeItems(*rest->listing, rest->from, rest->listing->order.size(), !m_isShownFileName, 1024));
        return;
    }
    // Takes whatever the worker has made and not yet handed over, and clears m_rest because
    // `finished` is set.
    addMadeRest();
}

void FolderViewController::showThumbnailLabel()
{
    // The cells take their size from the prototype: without names they are shorter.
    if (auto* prototype = dynamic_cast<FolderViewCollectionViewItem*>(m_grid->itemPrototype()))
        prototype->showThumbnailLabel(m_isShownFileName);
    m_grid->updateItemPrototype();
}

// Replaces the grid's contents with the folder named in the notification. It also serves as a
// reload of the same folder. An empty path or kDirEmpty leaves the grid empty.
void FolderViewController::folderDidChange(const platform::Notification& notification)
{
    m_detailModeButton->setEnabled(false);
    if (notification.sender == kDetailViewDelete && m_detailViewFrame)
        m_detailViewFrame->deleteCurrentView();
    m_folderPath = notification.userInfo.value(str(kFolderPathKey)).toString();
    m_isShownFileName = isShownFileName();
    showThumbnailLabel();
    // The old remainder is dropped before the grid is emptied, so that no late slice is added to
    // the new folder. The old objects are held in `previous` until the end, where a worker
    // releases them.
    dropRest();
    GXObjectList previous = m_grid->reset();
    const QStringList focused = notification.userInfo.value(str(kFocusedPathKey)).toStringList();
    if (!m_folderPath.isEmpty() && m_folderPath != QLatin1String(kDirEmpty)) {
        // A folder that goes in at once has its objects made by the listing, on its threads.
        constexpr size_t kMadeAtOnce = 16384;
        // The detail viewer needs every file at once, so no limit applies while it is open.
        const qsizetype madeByListing = m_detailViewFrame ? std::numeric_limits<qsizetype>::max() : qsizetype(kMadeAtOnce);
        auto listing = std::make_shared<FolderViewListing>(
            FolderViewListing::list(m_folderPath, GXHelper::supportedFileExtensionsArray(), madeByListing));
        // Sorting comes before the split: which files make up the first screenful depends on the
        // order.
        listing->sort(m_orderType, m_orderDirection);
        // What is on screen first; the files to focus and select, and every file while the
        // detail viewer (which steps through them all) is open, go in with it. A folder made
        // in about the time its first screenful's thumbnails take goes in at once.
        const size_t count = listing->order.size();
        // A folder of exactly 16384 files still goes in whole; one more and only the first
        // screenful does. With 20000 files and room for 60 cells, first is 60.
        size_t first = m_detailViewFrame || count <= kMadeAtOnce ? count : std::min(count, firstScreenfulCount());
        if (!focused.isEmpty()) {
            QSet<QString> names;
            QSet<QString> wanted;
            for (const QString& path : focused) {
                names.insert(QFileInfo(path).fileName());
                wanted.insert(QDir::cleanPath(path));
            }
            // Looks for wanted files beyond the first part and extends it to the last one found.
            // If first is 60 and a wanted file has position 499, first becomes 500 and the worker
            // starts at 500. Without this the file would not be in the grid yet when it is to be
            // selected below.
            for (size_t k = first; k < count; ++k) {
                const QString& path = listing->entries[size_t(listing->order[k])].path;
                const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
                // The file name is compared first because it is cheap to cut out; the full path is
                // cleaned only when the name matches.
                if (names.contains(name) && wanted.contains(QDir::cleanPath(path)))
                    first = k + 1;
            }
        }
        // The grid opens at its top: the loads of the cells on screen go first, the others'
        // once it is shown.
        addToGrid(makeItems(*listing, 0, first, !m_isShownFileName, 1024), firstScreenfulCount());
        if (first < count) {
            auto rest = std::make_shared<ListingRest>();
            rest->listing = listing;
            rest->from = first;
            rest->nameHidden = !m_isShownFileName;
            rest->owner = this;
            m_rest = rest;
            // The fields above are filled in before the worker starts, as it reads them without
            // the lock. The captured pointer keeps the listing alive even if the folder changes or
            // the controller goes away.
            QThreadPool::globalInstance()->start([rest] { rest->make(); });
        }
    }
    if (!focused.isEmpty()) {
        auto* layout = m_grid->layoutManager();
        if (focused.size() > 1) {
            // Each object's path looked at once, not once for each file to select (a paste of
            // many files into a large folder).
            const GXObjectList objects = m_grid->objects();
            QMultiHash<QString, qint32> indexes;
            indexes.reserve(qsizetype(objects.size()));
            for (size_t i = 0; i < objects.size(); ++i) {
                if (const FolderViewItemInfo* item = infoOf(objects[i]))
                    indexes.insert(QDir::cleanPath(item->filePath()), qint32(i));
            }
            // Runs up to the last path but one; the last is focused below. A path not in the
            // folder finds no index and is passed over.
            for (qsizetype k = 0; k + 1 < focused.size(); ++k) {
                QList<qint32> found = indexes.values(QDir::cleanPath(focused[k]));
                // QMultiHash gives the values of a key newest first; sorting brings them back to
                // grid order.
                std::sort(found.begin(), found.end());
                for (const qint32 i : found)
                    layout->selectAtIndex(i, false, true, false, false);
            }
        }
        const qint32 index = indexOfPath(focused.last());
        if (index >= 0)
            layout->setFocusedIndex(index, true);
        if (m_detailViewFrame) {
            updateInfoView(true);
            // The viewer's current file is handled after the requested ones, so it has the focus
            // in the end when it is in the grid.
            const qint32 shown = indexOfPath(detailViewCurrentPath());
            if (shown >= 0) {
                layout->selectAtIndex(shown, false, true, false, false);
                layout->setFocusedIndex(shown, true);
            }
        }
    }
    setModeButtons(false);
    tellButtonBar(false);
    // Done last, when the new folder is in place, so that releasing the old objects does not delay
    // it.
    releaseOffTheMainThread(std::move(previous));
}

void FolderViewController::sortCollectionView()
{
    // The grid sorts only what it holds. A slice added afterwards would follow the sorted files in
    // whatever order was valid when the folder was listed.
    completeListing();
    const int type = m_orderType;
    const int direction = m_orderDirection;
    // The keys are looked up once per file, not twice per comparison.
    m_grid->sortUsingOrder([type, direction](const GXObjectList& objects) {
        // The keys are borrowed from the objects, which the list keeps alive during the sort.
        std::vector<const FolderViewOrder::Key*> keys(objects.size(), nullptr);
        for (size_t i = 0; i < objects.size(); ++i) {
            if (const auto* item = dynamic_cast<const FolderViewItemInfo*>(objects[i].get()))
                keys[i] = &item->orderKey();
        }
        std::vector<qint32> order(objects.size());
        // Positions are sorted, not objects: order[0] is the old index of the file that comes
        // first. If the third of three files belongs in front and the others stay, the result is
        // 2, 0, 1. The stable sort leaves files that compare equal in their previous order.
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys, type, direction](qint32 a, qint32 b) {
            const FolderViewOrder::Key* x = keys[size_t(a)];
            const FolderViewOrder::Key* y = keys[size_t(b)];
            return x && y && FolderViewOrder::compare(*x, *y, type, direction) < 0;
        });
        return order;
    });
}

// The pointers are borrowed from the grid's objects and must not be kept beyond a reset of the
// grid. Files still being made by the worker are not among them.
QList<FolderViewItemInfo*> FolderViewController::items() const
{
    QList<FolderViewItemInfo*> result;
    for (const auto& object : m_grid->objects()) {
        if (FolderViewItemInfo* item = infoOf(object))
            result.append(item);
    }
    return result;
}

qint32 FolderViewController::indexOfPath(const QString& path) const
{
    if (path.isEmpty())
        return -1;
    // Searches the grid from the start and returns the first match, or -1. A file that exists but
    // is still with the worker is not found; call completeListing() first where that matters.
    const GXObjectList objects = m_grid->objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        const FolderViewItemInfo* item = infoOf(objects[i]);
        if (item && QDir::cleanPath(item->filePath()) == QDir::cleanPath(path))
            return qint32(i);
    }
    return -1;
}

FolderViewItemInfo* FolderViewController::itemOfPath(const QString& path) const
{
    const qint32 index = indexOfPath(path);
    return index >= 0 ? infoOf(m_grid->objectAtIndex(index)) : nullptr;
}

FolderViewItemInfo* FolderViewController::activeItem() const
{
    // The file in the viewer may differ from the one focused in the grid, so the viewer decides
    // while it is open. The result is null when that file is not in the grid.
    if (m_detailViewFrame)
        return itemOfPath(detailViewCurrentPath());
    return infoOf(m_grid->activeObject());
}

// --- Selection and scrolling -------------------------------------------------------------------

QStringList FolderViewController::selectingImagePathArray() const
{
    QStringList paths;
    for (const auto& object : m_grid->objectsOfSelection()) {
        if (const FolderViewItemInfo* item = infoOf(object))
            paths.append(item->filePath());
    }
    return paths;
}

bool FolderViewController::holdsKeptUnsupportedFile(bool detail) const
{
    // In the viewer only the file shown counts; in the grid one such file in the selection is
    // enough.
    if (detail) {
        const FolderViewItemInfo* shown = itemOfPath(detailViewCurrentPath());
        return shown && shown->keptUnsupported();
    }
    for (const auto& object : m_grid->objectsOfSelection()) {
        if (const FolderViewItemInfo* item = infoOf(object); item && item->keptUnsupported())
            return true;
    }
    return false;
}

int FolderViewController::activeItemIndexOfSelectedIndexes() const
{
    // A negative index becomes 0, so the caller cannot tell "nothing selected" from the first
    // file.
    return std::max(0, int(m_grid->layoutManager()->activeItemIndexOfSelectedIndexes()));
}

QPointF FolderViewController::viewVisiblePoint() const
{
    return m_grid ? m_grid->visibleRect().topLeft() : QPointF();
}

void FolderViewController::scrollAtPoint(const QPointF& point)
{
    // Keeps the view from scrolling past the end: with contents 2000 high and 600 visible, a y of
    // 1800 becomes 1400. Contents shorter than the view give a limit of 0.
    const double limit = std::max(0.0, m_grid->frameSize().height() - m_grid->visibleRect().height());
    m_grid->scrollPoint(QPointF(point.x(), std::min(point.y(), limit)));
}

void FolderViewController::clearSelectionFolderView()
{
    auto* layout = m_grid->layoutManager();
    if (m_grid->count() > 0)
        layout->setFocusedIndex(0, true);
    // The clearing has to follow the line above, or the focus just given to the first file would
    // remain.
    layout->clearSelection();
    layout->clearFocus();
}

void FolderViewController::clearFolderView()
{
    // Dropped even if the grid is empty, since slices on their way would otherwise fill it again.
    dropRest();
    if (m_grid->count() > 0)
        m_grid->reset();
}

void FolderViewController::selectFileWithFilePath(const QString& path)
{
    // The file may be in the part the worker has not delivered, and the search below sees only the
    // grid. If it is not found, the selection stays as it is, but the grid still gets the
    // keyboard.
    completeListing();
    const GXObjectList objects = m_grid->objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        const FolderViewItemInfo* item = infoOf(objects[i]);
        if (item && FileUtility::isEqualPath(item->filePath(), path)) {
            m_grid->layoutManager()->selectAtIndex(qint32(i), false, false, false, false);
            m_grid->layoutManager()->setFocusedIndex(qint32(i), true);
            break;
        }
    }
    m_grid->setFocus();
}

void FolderViewController::setModeButtons(bool detail)
{
    m_thumbnailModeButton->setChecked(!detail);
    m_detailModeButton->setChecked(detail);
}

void FolderViewController::tellButtonBar(bool detail)
{
    if (FolderViewPlaceholder* frame = m_host.folderView()) {
        if (AddOnViewController* bar = frame->addOnViewController())
            bar->setButtonEnabled(detail);
    }
}

QWidget* FolderViewController::detailAddOnButtonView() const
{
    FolderViewPlaceholder* frame = m_host.folderView();
    AddOnViewController* bar = frame ? frame->addOnViewController() : nullptr;
    return bar ? bar->detailAddOnButtonView() : nullptr;
}

void FolderViewController::showFolderAddOnArea(bool shown)
{
    FolderViewPlaceholder* frame = m_host.folderView();
    AddOnViewController* bar = frame ? frame->addOnViewController() : nullptr;
    if (QWidget* area = bar ? bar->addOnView() : nullptr)
        area->setVisible(shown);
}

// --- Zoom --------------------------------------------------------------------------------------

double FolderViewController::sliderValue() const
{
    return m_slider->value() / 100.0;
}

double FolderViewController::imagePadding() const
{
    return GXThumbnailCollectionViewItem::imagePaddingOf(m_grid->itemPrototype());
}

void FolderViewController::setZoomValue(double value)
{
    // The scale depends on the prototype's padding as well as on the zoom value, and the cells
    // take their new places with the arranging that follows.
    m_grid->layoutManager()->setScale(FolderViewOrder::scaleForZoom(value, imagePadding()));
    m_grid->arrangeObjects();
}

void FolderViewController::sliderMoved()
{
    // Applies the position first, then stores it if there are settings, and last updates the
    // buttons, which are disabled at the ends of the range.
    setZoomValue(sliderValue());
    if (DiraVudeSettings* settings = m_host.diraVudeSettings())
        settings->setSliderValue(float(sliderValue()));
    setZoomButtonState();
}

void FolderViewController::setZoomButtonState()
{
    m_zoomOutButton->setEnabled(m_slider->value() != m_slider->minimum());
    m_zoomInButton->setEnabled(m_slider->value() != m_slider->maximum());
}

void FolderViewController::sliderMinButton()
{
    // The step is worked out on the zoom value and rounded back to hundredths for the slider, just
    // as when the saved value is restored.
    m_slider->setValue(int(std::lround(FolderViewOrder::zoomOutValue(sliderValue(), kZoomMinimum) * 100)));
    sliderMoved();
}

void FolderViewController::sliderMaxButton()
{
    m_slider->setValue(int(std::lround(FolderViewOrder::zoomInValue(sliderValue(), kZoomMaximum) * 100)));
    sliderMoved();
}

// --- Catalog, preferences and the information panel ------------------------------------------

StatusCode FolderViewController::notifyDataBaseEvent(const QString&, const std::shared_ptr<UpdateCorvexObjects>& updates)
{
    if (!updates)
        return 0;
    // Only what the panel shows of other records: events, faces and persons.
    const bool relevant = !updates->removeMasters().empty() || !updates->updateMasters().empty()
                          || !updates->updateFaces().empty() || !updates->updatePersons().empty()
                          || !updates->removePersons().empty();
    if (!relevant)
        return 0;
    // The controller may be gone by the time the call runs on the main thread, so it is held by a
    // guarded pointer and tested there. The active item is also looked up there, as that reads the
    // grid.
    QPointer<FolderViewController> self(this);
    platform::MainThread::run([self] {
        if (self && self->activeItem())
            self->updateInfoView();
    }, true);
    return 0;
}

void FolderViewController::notifyPreferencesChanged()
{
    m_isShownFileName = isShownFileName();
    // Covers the objects already in the grid. Those still with the worker were made with the old
    // flag and get the new one in addToGrid().
    for (FolderViewItemInfo* item : items())
        item->setNameflag(!m_isShownFileName);
    showThumbnailLabel();
    m_grid->arrangeObjects();
    m_grid->update();
}

void FolderViewController::updateInfoView(bool detail)
{
    const FolderViewItemInfo* item = detail ? itemOfPath(detailViewCurrentPath()) : infoOf(m_grid->activeObject());
    if (!item) {
        // An empty list is sent when no file is active, so the panel does not go on showing the
        // previous one.
        m_host.displayInfoView({});
        return;
    }
    const QString path = item->filePath();
    const QFileInfo file(path);
    CorvexObjectPtr record;
    std::shared_ptr<FileInformation> info;
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen()) {
        OptionalCorvexObjectList found;
        // The catalog's answer is used only if the call succeeded and the first result is a file
        // record. Otherwise `record` stays empty and the values are taken from the disk.
        if (catalog->getFileObjectsFromPaths({ path }, true, &found) == 0 && found && !found->empty() && fileObjectOf(found->front())) {
            record = found->front();
            if (catalog->getFileInformation(record, &info) != 0)
                info.reset();
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    QString name;
    QDateTime date;
    QString size;
    QVariant rate = 0;
    QString event;
    QString person;
    // Both parts are needed. If the record was found but its details could not be read, the panel
    // shows the file's own name, date and size, with rating 0 and no event or person.
    if (record && info) {
        name = FileUtility::displayFilenameBySystemFilename(info->fileName());
        date = fileObjectOf(record)->updateDateTime().toDateTime();
        size = QStringLiteral("%1 %2").arg(info->fileSize().toLongLong()).arg(QStringLiteral("KB"));
        rate = info->rating().isValid() ? info->rating() : QVariant(0);
        event = info->eventName();
        person = info->personName();
    } else {
        name = FileUtility::displayFilenameBySystemFilename(file.fileName());
        date = file.exists() ? file.lastModified() : QDateTime();
        const qint64 bytes = file.exists() ? file.size() : 0;
        // Rounded up to whole KB: 0 bytes give 0, 1 byte gives 1, 1024 give 1 and 1025 give 2.
        size = QStringLiteral("%1 %2").arg((bytes + 1023) / 1024).arg(QStringLiteral("KB"));
    }
    // A missing file or a record without a valid date shows the current time, so the date and time
    // rows have a value to display.
    if (!date.isValid())
        date = now;
    auto row = [](const char* title, const char* type, const QVariant& value) {
        return QVariantMap { { str("Title"), HostBundle::text(title) }, { str("Value"), value }, { str("Type"), str(type) } };
    };
    QVariantList rows { row("FolderUnit_00001", "String", name), row("FolderUnit_00002", "Date", date),
                        row("FolderUnit_00003", "Time", date),   row("FolderUnit_00004", "String", size),
                        row("FolderUnit_00005", "Rate", rate),   row("FolderUnit_00006", "String", event),
                        row("FolderUnit_00007", "String", person) };
    // This row depends on the record alone, so it also appears when the details could not be read;
    // the text is then the one for a file that is not secured.
    if (record && fileObjectOf(record)->fileType().toInt() == 4) {
        const bool secured = info && info->isSecurityPdf().toBool();
        rows.append(row("FolderUnit_00008", "String", HostBundle::text(secured ? "FolderUnit_00009" : "FolderUnit_00010")));
    }
    m_host.displayInfoView(rows);
}

void FolderViewController::updateFavoriteRate()
{
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    if (!catalog || !catalog->isCatalogOpen())
        return;
    const QList<FolderViewItemInfo*> all = items();
    QStringList paths;
    for (const FolderViewItemInfo* item : all)
        paths.append(item->filePath());
    OptionalCorvexObjectList records;
    // All paths are asked for in one call, and the records are matched to the items by position. A
    // result of another length could give files the wrong ratings, so nothing is changed then.
    if (catalog->getFileObjectsFromPathsKeepArraySize(paths, true, true, &records) != 0 || !records
        || records->size() != size_t(all.size()))
        return;
    for (qsizetype i = 0; i < all.size(); ++i) {
        // A place without a file record leaves that item's flag and rating as they were.
        if (const CorvexFileObject* record = fileObjectOf((*records)[size_t(i)])) {
            all[i]->setExistsDB(true);
            all[i]->setRating(record->rating().toInt());
            all[i]->setKeptUnsupported(FolderViewItemInfo::isKeptUnsupportedType(record->fileType()));
        }
    }
    m_grid->update();
}

// --- Grid delegate -----------------------------------------------------------------------------

void FolderViewController::collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet& indexes)
{
    m_detailModeButton->setEnabled(!indexes.empty());
    tellButtonBar(false);
}

void FolderViewController::collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    // A double click goes by the same rule as the menu command, so it does nothing while opening
    // is disabled.
    if (isMenuEnabled(kTagOpen))
        menuOpen();
}

bool FolderViewController::collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event)
{
    // Selecting all and going to the last file mean the whole folder.
    if (event->matches(QKeySequence::SelectAll) || event->key() == Qt::Key_End)
        completeListing();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter rename, Space opens. The answer is false for these keys even when the
        // command is disabled, and true for all others.
        if (isMenuEnabled(kTagRename))
            menuRename();
        return false;
    case Qt::Key_Space:
        if (isMenuEnabled(kTagOpen))
            menuOpen();
        return false;
    default:
        return true;
    }
}

std::optional<QStringList> FolderViewController::collectionViewDropFilenames(GXCollectionView*, const GXObjectList& objects)
{
    QStringList paths;
    for (const auto& object : objects) {
        if (const FolderViewItemInfo* item = infoOf(object))
            paths.append(item->filePath());
    }
    return paths;
}

void FolderViewController::collectionViewDidActiveItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    // Asks for the grid's active file, not the one in the detail viewer.
    updateInfoView(false);
}

bool FolderViewController::collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** outMenu)
{
    *outMenu = menu();
    return true;
}

quint32 FolderViewController::draggingViewWillDrag(GXCollectionView* view, QMimeData* pasteboard)
{
    return m_dragAndDrop->draggingViewWillDrag(view, pasteboard);
}

quint32 FolderViewController::draggingViewDidDrop(GXCollectionView* view, QMimeData* pasteboard, const QVariant& nodeInfo,
                                                  bool succeeded)
{
    // The node information is passed on as a map; a value that is not a map arrives as an empty
    // one.
    return m_dragAndDrop->draggingViewDidDrop(view, pasteboard, nodeInfo.toMap(), succeeded);
}
