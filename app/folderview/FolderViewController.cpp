#include "app/folderview/FolderViewController.h"

#include "app/common/HostBundle.h"
#include "app/common/HostMessages.h"
#include "app/controller/DiraVudeController.h"
#include "app/folderview/FolderViewCollectionViewItem.h"
#include "app/folderview/FolderViewDragAndDropController.h"
#include "app/folderview/FolderViewItemInfo.h"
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
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "platform/core/MainThread.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

namespace {

FolderViewController* g_shared = nullptr;

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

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

} // namespace

FolderViewController::FolderViewController(DiraVudeController& host)
    : m_host(host)
{
    auto& center = platform::NotificationCenter::defaultCenter();
    m_observers.push_back(center.addObserver(str(kFolderSelectDidChange), nullptr,
                                             [this](const platform::Notification& n) { folderDidChange(n); }, this));
    m_dragAndDrop = std::make_unique<FolderViewDragAndDropController>(*this);
    g_shared = this;
    buildViews();
    buildControlBar();
}

FolderViewController::~FolderViewController()
{
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    if (m_detailViewFrame)
        GXDetailViewHelper::releaseDetailViewFrame(std::move(m_detailViewFrame));
    if (g_shared == this)
        g_shared = nullptr;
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
    m_isShownFileName = isShownFileName();
    m_grid->setItemPrototype(std::make_unique<FolderViewCollectionViewItem>(m_isShownFileName));
    m_grid->setOperationCount(1);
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
    m_thumbnailModeButton->setChecked(true);
    m_detailModeButton = new GXHUDFooterButton;
    m_detailModeButton->setObjectName(QStringLiteral("oDetailViewModeButton"));
    m_detailModeButton->setPartsImage(HostBundle::partsImage(QStringLiteral("BottomView_ControlView_FolderView_Detail_Detail")));
    m_detailModeButton->setToolTip(HostBundle::text("DiraVude_00194"));
    m_detailModeButton->setEnabled(false);
    connect(m_detailModeButton, &QAbstractButton::clicked, this, [this] {
        if (m_grid->count() > 0)
            showDetailView();
    });
    m_zoomOutButton = new GXHUDButton;
    m_zoomOutButton->setObjectName(QStringLiteral("oZoomOutButton"));
    m_zoomOutButton->setPartsImage(HostBundle::partsImage(QStringLiteral("BottomView_ScaleSlider_Min")));
    m_zoomOutButton->setToolTip(HostBundle::text("DiraVude_00196"));
    connect(m_zoomOutButton, &QAbstractButton::clicked, this, [this] { sliderMinButton(); });
    m_zoomInButton = new GXHUDButton;
    m_zoomInButton->setObjectName(QStringLiteral("oZoomInButton"));
    m_zoomInButton->setPartsImage(HostBundle::partsImage(QStringLiteral("BottomView_ScaleSlider_Max")));
    m_zoomInButton->setToolTip(HostBundle::text("DiraVude_00198"));
    connect(m_zoomInButton, &QAbstractButton::clicked, this, [this] { sliderMaxButton(); });
    m_slider = new GXHUDSlider;
    m_slider->setObjectName(QStringLiteral("oSlider"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setRange(int(kZoomMinimum * 100), int(kZoomMaximum * 100));
    m_slider->setFixedWidth(120);
    m_slider->setToolTip(HostBundle::text("DiraVude_00197"));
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
    m_slider->setValue(int(std::lround(std::clamp(saved, kZoomMinimum, kZoomMaximum) * 100)));
    connect(m_slider, &QSlider::valueChanged, this, [this] { sliderMoved(); });
    setZoomValue(sliderValue());
    setZoomButtonState();
}

// --- Messages ----------------------------------------------------------------------------------

void FolderViewController::setMessageHandlers(MessageHandler message, ErrnoHandler sysErrno)
{
    m_messageHandler = std::move(message);
    m_errnoHandler = std::move(sysErrno);
}

qint32 FolderViewController::showMessage(qint32 messageID) const
{
    if (m_messageHandler)
        return m_messageHandler(messageID);
    return m_host.showMessageWithID(messageID, m_host.mainWindow());
}

qint32 FolderViewController::askToTrash(const QStringList& names) const
{
    if (m_messageHandler)
        return m_messageHandler(kMessageConfirmDelete);
    return HostMessages::askToTrashFiles(names, m_host.mainWindow());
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
    return general && general->fileNameDisplay();
}

void FolderViewController::postFolderDidChange(const std::optional<QStringList>& focusedPaths)
{
    QVariantMap info { { str(kFolderPathKey), m_folderPath } };
    if (focusedPaths)
        info.insert(str(kFocusedPathKey), *focusedPaths);
    platform::NotificationCenter::defaultCenter().postNotification(str(kFolderSelectDidChange), nullptr, info);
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

std::vector<std::shared_ptr<FolderViewItemInfo>> FolderViewController::makeItems(const QStringList& paths) const
{
    // One lookup for the whole folder; a failure leaves every file without its record.
    OptionalCorvexObjectList records;
    bool haveRecords = false;
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen()) {
        haveRecords = catalog->getFileObjectsFromPathsKeepArraySize(paths, true, true, &records) == 0 && records
                      && records->size() == size_t(paths.size());
    }
    std::vector<std::shared_ptr<FolderViewItemInfo>> items(size_t(paths.size()));
    const bool nameHidden = !m_isShownFileName;
    const auto make = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QString& path = paths[i];
            auto item = std::make_shared<FolderViewItemInfo>(path);
            const QFileInfo file(path);
            item->setLabel(FileUtility::displayFilenameBySystemFilename(file.fileName()));
            const CorvexFileObject* record = haveRecords ? fileObjectOf((*records)[size_t(i)]) : nullptr;
            if (record) {
                item->setFileDate(record->updateDateTime().toDateTime());
                item->setRating(record->rating().toInt());
                item->setExistsDB(true);
            } else {
                const QDateTime modified = file.lastModified();
                item->setFileDate(modified);
            }
            item->setNameflag(nameHidden);
            items[size_t(i)] = std::move(item);
        }
    };
    // A large folder's items are made side by side: each is a few microseconds of name and
    // record reading, ten thousand of them most of a listing.
    constexpr qsizetype kPerThread = 2500;
    const qsizetype threads = std::clamp<qsizetype>(paths.size() / kPerThread, 1,
                                                    std::max(1, QThread::idealThreadCount() / 2));
    if (threads == 1) {
        make(0, paths.size());
        return items;
    }
    std::vector<std::thread> helpers;
    const qsizetype share = (paths.size() + threads - 1) / threads;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.emplace_back(make, t * share, std::min(paths.size(), (t + 1) * share));
    make(0, std::min(paths.size(), share));
    for (std::thread& helper : helpers)
        helper.join();
    return items;
}

void FolderViewController::showThumbnailLabel()
{
    // The cells take their size from the prototype: without names they are shorter.
    if (auto* prototype = dynamic_cast<FolderViewCollectionViewItem*>(m_grid->itemPrototype()))
        prototype->showThumbnailLabel(m_isShownFileName);
    m_grid->updateItemPrototype();
}

void FolderViewController::folderDidChange(const platform::Notification& notification)
{
    m_detailModeButton->setEnabled(false);
    if (notification.sender == kDetailViewDelete && m_detailViewFrame)
        m_detailViewFrame->deleteCurrentView();
    m_folderPath = notification.userInfo.value(str(kFolderPathKey)).toString();
    m_isShownFileName = isShownFileName();
    showThumbnailLabel();
    GXObjectList previous = m_grid->reset();
    if (!m_folderPath.isEmpty() && m_folderPath != QLatin1String(kDirEmpty)) {
        const QStringList supported = GXHelper::supportedFileExtensionsArray();
        const QDir folder(m_folderPath);
        QStringList paths;
        QList<bool> seenReadable;
        for (const FileUtility::FolderEntry& entry : FileUtility::nonFolderEntriesOf(m_folderPath)) {
            const qsizetype dot = entry.name.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0 && supported.contains(entry.name.mid(dot + 1).toLower())) {
                paths.append(folder.filePath(entry.name));
                seenReadable.append(entry.readableFile);
            }
        }
        GXObjectList objects;
        for (auto& item : makeItems(paths)) {
            // The listing has just found the file there and readable: the grid need not look again.
            if (seenReadable[qsizetype(objects.size())])
                item->setCanAddObjectCheckFlags(item->canAddObjectCheckFlags()
                                                & ~(GXThumbnailCollectionViewItemObject::CheckExists
                                                    | GXThumbnailCollectionViewItemObject::CheckReadable));
            objects.push_back(std::move(item));
        }
        m_grid->addObjects(objects);
        if (!paths.isEmpty()) {
            sortCollectionView();
            m_grid->arrangeObjects();
        }
    }
    const QStringList focused = notification.userInfo.value(str(kFocusedPathKey)).toStringList();
    if (!focused.isEmpty()) {
        auto* layout = m_grid->layoutManager();
        const GXObjectList objects = m_grid->objects();
        for (qsizetype k = 0; k + 1 < focused.size(); ++k) {
            for (size_t i = 0; i < objects.size(); ++i) {
                const FolderViewItemInfo* item = infoOf(objects[i]);
                if (item && QDir::cleanPath(item->filePath()) == QDir::cleanPath(focused[k]))
                    layout->selectAtIndex(qint32(i), false, true, false, false);
            }
        }
        const qint32 index = indexOfPath(focused.last());
        if (index >= 0)
            layout->setFocusedIndex(index, true);
        if (m_detailViewFrame) {
            updateInfoView(true);
            const qint32 shown = indexOfPath(detailViewCurrentPath());
            if (shown >= 0) {
                layout->selectAtIndex(shown, false, true, false, false);
                layout->setFocusedIndex(shown, true);
            }
        }
    }
    setModeButtons(false);
    tellButtonBar(false);
    releaseOffTheMainThread(std::move(previous));
}

void FolderViewController::sortCollectionView()
{
    const int type = m_orderType;
    const int direction = m_orderDirection;
    // The keys are looked up once per file, not twice per comparison.
    m_grid->sortUsingOrder([type, direction](const GXObjectList& objects) {
        std::vector<const FolderViewOrder::Key*> keys(objects.size(), nullptr);
        for (size_t i = 0; i < objects.size(); ++i) {
            if (const auto* item = dynamic_cast<const FolderViewItemInfo*>(objects[i].get()))
                keys[i] = &item->orderKey();
        }
        std::vector<qint32> order(objects.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys, type, direction](qint32 a, qint32 b) {
            const FolderViewOrder::Key* x = keys[size_t(a)];
            const FolderViewOrder::Key* y = keys[size_t(b)];
            return x && y && FolderViewOrder::compare(*x, *y, type, direction) < 0;
        });
        return order;
    });
}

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

int FolderViewController::activeItemIndexOfSelectedIndexes() const
{
    return std::max(0, int(m_grid->layoutManager()->activeItemIndexOfSelectedIndexes()));
}

QPointF FolderViewController::viewVisiblePoint() const
{
    return m_grid ? m_grid->visibleRect().topLeft() : QPointF();
}

void FolderViewController::scrollAtPoint(const QPointF& point)
{
    const double limit = std::max(0.0, m_grid->frameSize().height() - m_grid->visibleRect().height());
    m_grid->scrollPoint(QPointF(point.x(), std::min(point.y(), limit)));
}

void FolderViewController::clearSelectionFolderView()
{
    auto* layout = m_grid->layoutManager();
    if (m_grid->count() > 0)
        layout->setFocusedIndex(0, true);
    layout->clearSelection();
    layout->clearFocus();
}

void FolderViewController::clearFolderView()
{
    if (m_grid->count() > 0)
        m_grid->reset();
}

void FolderViewController::selectFileWithFilePath(const QString& path)
{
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
    m_grid->layoutManager()->setScale(FolderViewOrder::scaleForZoom(value, imagePadding()));
    m_grid->arrangeObjects();
}

void FolderViewController::sliderMoved()
{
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
        m_host.displayInfoView({});
        return;
    }
    const QString path = item->filePath();
    const QFileInfo file(path);
    CorvexObjectPtr record;
    std::shared_ptr<FileInformation> info;
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen()) {
        OptionalCorvexObjectList found;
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
        size = QStringLiteral("%1 %2").arg((bytes + 1023) / 1024).arg(QStringLiteral("KB"));
    }
    if (!date.isValid())
        date = now;
    auto row = [](const char* title, const char* type, const QVariant& value) {
        return QVariantMap { { str("Title"), HostBundle::text(title) }, { str("Value"), value }, { str("Type"), str(type) } };
    };
    QVariantList rows { row("FolderUnit_00001", "String", name), row("FolderUnit_00002", "Date", date),
                        row("FolderUnit_00003", "Time", date),   row("FolderUnit_00004", "String", size),
                        row("FolderUnit_00005", "Rate", rate),   row("FolderUnit_00006", "String", event),
                        row("FolderUnit_00007", "String", person) };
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
    if (catalog->getFileObjectsFromPathsKeepArraySize(paths, true, true, &records) != 0 || !records
        || records->size() != size_t(all.size()))
        return;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (const CorvexFileObject* record = fileObjectOf((*records)[size_t(i)])) {
            all[i]->setExistsDB(true);
            all[i]->setRating(record->rating().toInt());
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
    if (isMenuEnabled(kTagOpen))
        menuOpen();
}

bool FolderViewController::collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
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
    return m_dragAndDrop->draggingViewDidDrop(view, pasteboard, nodeInfo.toMap(), succeeded);
}
