/*
 * Keeps the list of scanned pages and carries out what the user does with them, from viewing and
 * editing to saving and printing. m_pages is the model and row n of m_list shows its entry n, so
 * changes of order or membership end in rebuildList(). m_displayMode selects thumbnails (1), the
 * large page (2) or trimming (3) and decides which actions are open. Edits change only the page
 * objects; refreshItem() then has the thumbnail decoded on a pool thread and shown on the main
 * thread. The host must be set before getPreferenceSettings(), and that call must precede
 * searchTempFolder().
 */
#include "addons/scan/main/ScanViewController.h"

#include "addons/scan/main/ScanAddOnUtility.h"
#include "addons/scan/main/ScanCommandBuilder.h"
#include "addons/scan/main/ScanControlViewController.h"
#include "addons/scan/main/ScanDetailModePDFView.h"
#include "addons/scan/main/ScanDetailModeView.h"
#include "addons/scan/main/ScanThumbnailListWidget.h"

#include "catalog/db/CORVEXHelper.h"
#include "pdfutility/capture/DRFCaptureUtility.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "shared/filedb/FileDBUtility.h"

#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/image/CGImageUtility.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/imageio/ImageProperties.h"
#include "common/counters/SurveyWrapper.h"
#include "common/settings/PreferenceSettings.h"
#include "common/util/FileUtility.h"
#include "platform/imageio/PictureReader.h"
#include "platform/core/RegularFile.h"

#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Made by the first sharedController() and deleted by sharedRelease(). The survey below is also
// made on first use, but it is the controller's destructor that ends it.
ScanViewController* g_shared = nullptr;
SurveyWrapper* g_survey = nullptr;
QString g_settingsPath;

// Each list item carries its page under this role, so a changed item leads to its page without
// going through the row.
constexpr int kPageRole = Qt::UserRole + 1;
constexpr double kLargeImageSide = 10000;

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// Judged by the extension alone; the contents are not looked at here.
bool isScanFile(const QString& path)
{
    static const QStringList kinds { str("jpg"), str("jpeg"), str("tif"), str("tiff"), str("png"), str("pdf") };
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

// Four floats in the machine's byte order, 16 bytes together, which rectOfData() reads back. A
// float holds whole numbers exactly up to 16777216, so pixel positions keep their value.
QByteArray rectData(const QRectF& rect)
{
    const float values[4] = { float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height()) };
    return QByteArray(reinterpret_cast<const char*>(values), sizeof(values));
}

QRectF rectOfData(const QByteArray& data)
{
    // Any other length, such as the empty data of a missing entry, gives an empty rectangle, which
    // means untrimmed.
    if (data.size() != 16)
        return {};
    float values[4];
    std::memcpy(values, data.constData(), sizeof(values));
    return QRectF(values[0], values[1], values[2], values[3]);
}

int compareNames(const QString& a, const QString& b)
{
    return QString::compare(QFileInfo(a).fileName(), QFileInfo(b).fileName(), Qt::CaseInsensitive);
}

int compareDates(const QString& a, const QString& b)
{
    const QDateTime x = QFileInfo(a).lastModified(), y = QFileInfo(b).lastModified();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Ties are passed down the chain: kind, then date, then name. Two JPEG files of the same time are
// therefore ordered by name. The result is negative, zero or positive, and changeOrder() applies
// the direction to it.
int comparePages(int key, const QString& a, const QString& b)
{
    switch (key) {
    case ScanAddOnSettings::kSortDate: {
        const int byDate = compareDates(a, b);
        return byDate != 0 ? byDate : compareNames(a, b);
    }
    case ScanAddOnSettings::kSortKind: {
        const int byKind = QString::compare(QFileInfo(a).suffix(), QFileInfo(b).suffix(), Qt::CaseInsensitive);
        if (byKind != 0)
            return byKind;
        const int byDate = compareDates(a, b);
        return byDate != 0 ? byDate : compareNames(a, b);
    }
    default:
        return compareNames(a, b);
    }
}

namespace ip = platform::imageprops;

// The picture type a page file's extension names; empty for a PDF and anything else.
QString imageTypeOf(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return ip::kTypeJPEG;
    if (extension == QLatin1String("tif") || extension == QLatin1String("tiff"))
        return ip::kTypeTIFF;
    if (extension == QLatin1String("png"))
        return ip::kTypePNG;
    return {};
}

// Stands in for a PDF whose first page cannot be rendered. It paints on a QImage, which unlike a
// QPixmap may be used on the pool thread that loads thumbnails.
QImage pdfPlaceholder(const QSize& size, const QString& name)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(200, 40, 40), 3));
    painter.drawRect(image.rect().adjusted(2, 2, -3, -3));
    painter.drawText(image.rect(), Qt::AlignCenter, str("PDF\n") + name);
    return image;
}

} // namespace

ScanViewController* ScanViewController::sharedController()
{
    // Asking for the controller creates it, so code that must not create one asks
    // hasSharedController() first.
    if (!g_shared)
        g_shared = new ScanViewController();
    return g_shared;
}

void ScanViewController::sharedRelease()
{
    // Deleting the controller also ends the survey. Without a controller this does nothing, and
    // the pointer is reset so that the next request makes a new one.
    delete g_shared;
    g_shared = nullptr;
}

bool ScanViewController::hasSharedController()
{
    return g_shared != nullptr;
}

SurveyWrapper* ScanViewController::sharedSurvey()
{
    // The counters are set up once, when something is first counted, and then stay in memory
    // between the writes.
    if (!g_survey) {
        g_survey = new SurveyWrapper();
        g_survey->initialize();
        g_survey->initializeCounterInfo("Scan.srv", nullptr, 0);
    }
    return g_survey;
}

void ScanViewController::countAndWrite(const char* counter)
{
    // Null is accepted, so a caller can pass on a table entry that has no counter.
    if (!counter)
        return;
    SurveyWrapper* survey = sharedSurvey();
    survey->incrementCounterInfo(counter);
    survey->writeCounterInfo("Scan.srv");
}

void ScanViewController::setSettingsPathForTesting(const QString& path)
{
    // Has an effect only before the first sharedController(), since the constructor reads the path
    // once.
    g_settingsPath = path;
}

ScanViewController::ScanViewController()
{
    m_settings = std::make_unique<ScanAddOnSettings>(g_settingsPath.isEmpty() ? ScanAddOnSettings::defaultPath() : g_settingsPath);
    // Made without a parent, because the host gets it as a separate control view; the destructor
    // deletes it by hand.
    m_control = new ScanControlViewController();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_modes = new QStackedWidget(this);
    m_list = new ScanThumbnailListWidget(m_modes);
    m_list->setObjectName(str("oScanList"));
    m_list->setAccessibleName(ScanAddOnUtility::localizedStringForKey(str("Scan_ListName")));
    // The list asks for the paths when a drag starts, so it gets the selection of that moment and
    // needs no copy of the page list.
    m_list->setSelectedPaths([this] {
        QStringList paths;
        for (const Page& page : selectedPages())
            paths.append(page->filePath());
        return paths;
    });
    m_list->setPageWriter([this](const QString& folder) { return writeSelectedPages(folder); });
    m_list->setKeyHandler([this](QKeyEvent* event) { return thumbnailKeyDown(event); });
    m_list->setViewMode(QListView::IconMode);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSpacing(8);
    m_list->setWordWrap(true);
    // Only the edit key opens the name editor by itself, because a double click is used for
    // opening the large page.
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Dark as the window around it and its other thumbnail grids, not the style's white.
    QPalette dark = m_list->palette();
    dark.setColor(QPalette::Base, QColor(48, 48, 48));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    m_list->setPalette(dark);
    m_detail = new ScanDetailModeView(m_modes);
    m_pdfDetail = new ScanDetailModePDFView(m_modes);
    m_modes->addWidget(m_list);
    m_modes->addWidget(m_detail);
    m_modes->addWidget(m_pdfDetail);
    layout->addWidget(m_modes, 1);

    auto* bottom = new QWidget(this);
    auto* bar = new QHBoxLayout(bottom);
    bar->setContentsMargins(8, 4, 8, 4);
    // Each call appends to the bar, so the order of the calls below is the order of the buttons on
    // screen.
    auto button = [&](const char* key) {
        auto* b = new QToolButton(bottom);
        b->setText(ScanAddOnUtility::localizedStringForKey(str(key)));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        return b;
    };
    m_rotateLeft = button("Scan_RotateLeft");
    m_rotateRight = button("Scan_RotateRight");
    m_undoButton = button("Scan_Undo");
    bar->addStretch(1);
    m_previous = button("Scan_PreviousPage");
    m_pageLabel = new QLabel(bottom);
    bar->addWidget(m_pageLabel);
    m_next = button("Scan_NextPage");
    bar->addStretch(1);
    m_trimApply = button("Scan_TrimmingApply");
    m_trimCancel = button("Scan_TrimmingCancel");
    m_delete = button("Scan_Delete");
    m_saveButton = button("Scan_Save");
    layout->addWidget(bottom);

    connect(m_rotateLeft, &QToolButton::clicked, this, [this] { rotate(-90); });
    connect(m_rotateRight, &QToolButton::clicked, this, [this] { rotate(90); });
    connect(m_undoButton, &QToolButton::clicked, this, &ScanViewController::undo);
    connect(m_previous, &QToolButton::clicked, this, [this] { goToPage(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(1); });
    connect(m_delete, &QToolButton::clicked, this, [this] { thumbnailClear(true); });
    // Counted only when the frame was accepted: applyTrimming() refuses a frame narrower or lower
    // than one pixel.
    connect(m_trimApply, &QToolButton::clicked, this, [this] {
        if (applyTrimming(m_detail->trimmingFrame()))
            countAndWrite("Scan_TrimmingApply");
    });
    // Asking for mode 3 while in mode 3 leaves it for the mode before. The frame is not stored, so
    // the page keeps its earlier trimming.
    connect(m_trimCancel, &QToolButton::clicked, this, [this] {
        countAndWrite("Scan_TrimmingCancel");
        changeMode(3);
    });
    connect(m_saveButton, &QToolButton::clicked, this, &ScanViewController::saveImage);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        updateBars();
        updateInfoView();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { changeMode(2); });
    // The signal comes for icons as well as for names, so only a text that differs from the file's
    // name is a rename. When the rename is refused the old name goes back with signals blocked, or
    // this handler would run again.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const Page page = item->data(kPageRole).value<Page>();
        if (page && item->text() != page->fileName()) {
            QString why;
            if (!renamePage(page, item->text(), &why)) {
                const QSignalBlocker block(m_list);
                item->setText(page->fileName());
            }
        }
    });
    connect(m_control, &ScanControlViewController::scanRequested, this, [this](int mode) { scan(mode); });
    // The control may already show the requested mode. If there is no page to show in it, the
    // control is set back to the mode that is really on.
    connect(m_control, &ScanControlViewController::modeRequested, this, [this](int mode) {
        if (!changeMode(mode))
            m_control->changeMode(m_displayMode);
    });
    connect(m_control, &ScanControlViewController::sliderChanged, this, &ScanViewController::sliderDidChange);
    buildMenus();
    buildContextMenu();
    changeMode(1);
    updateBars();
}

ScanViewController::~ScanViewController()
{
    // The control view is not a child of this widget, so Qt would not delete it along with the
    // rest.
    delete m_control;
    if (g_survey) {
        g_survey->terminate();
        delete g_survey;
        g_survey = nullptr;
    }
}

QWidget* ScanViewController::controlView() const
{
    return m_control;
}

void ScanViewController::buildMenus()
{
    m_fileMenu = new QMenu(ScanAddOnUtility::localizedStringForKey(str("Scan_Menu")), this);
    // The action is created, given its shortcut and connected in one go. The order of the calls
    // fixes the positions that the aboutToShow handler uses, so a new item there means new
    // numbers.
    auto add = [this](QMenu* menu, const char* key, const QKeySequence& shortcut, auto slot) {
        QAction* action = menu->addAction(ScanAddOnUtility::localizedStringForKey(str(key)));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(m_fileMenu, "Scan_MenuOpen", QKeySequence(), [this] { changeMode(2); });
    add(m_fileMenu, "Scan_MenuRename", QKeySequence(), [this] {
        if (QListWidgetItem* item = m_list->currentItem())
            m_list->editItem(item);
    });
    add(m_fileMenu, "Scan_MenuDelete", QKeySequence::Delete, [this] { thumbnailClear(true); });
    add(m_fileMenu, "Scan_MenuSave", QKeySequence(), [this] { saveImage(); });
    add(m_fileMenu, "Scan_MenuPrint", QKeySequence::Print, [this] { printImage(); });
    m_fileMenu->addSeparator();
    add(m_fileMenu, "Scan_MenuSelectAll", QKeySequence::SelectAll, [this] { m_list->selectAll(); });
    add(m_fileMenu, "Scan_MenuUndo", QKeySequence::Undo, [this] { undo(); });
    QMenu* sort = m_fileMenu->addMenu(ScanAddOnUtility::localizedStringForKey(str("Scan_MenuSort")));
    auto* keys = new QActionGroup(sort);
    auto* directions = new QActionGroup(sort);
    // Sort keys and directions share one table. Tags below kAscending are keys and the others
    // directions, and each kind has its own exclusive group, so one of each can be checked.
    const std::pair<int, const char*> items[] = { { ScanAddOnSettings::kSortDate, "Scan_SortDate" },
                                                   { ScanAddOnSettings::kSortKind, "Scan_SortKind" },
                                                   { ScanAddOnSettings::kSortName, "Scan_SortName" },
                                                   { ScanAddOnSettings::kAscending, "Scan_SortAscending" },
                                                   { ScanAddOnSettings::kDescending, "Scan_SortDescending" } };
    for (const auto& [tag, key] : items) {
        QAction* action = sort->addAction(ScanAddOnUtility::localizedStringForKey(str(key)));
        action->setCheckable(true);
        action->setData(tag);
        (tag < ScanAddOnSettings::kAscending ? keys : directions)->addAction(action);
        // Choosing a key keeps the present direction, and choosing a direction keeps the key.
        connect(action, &QAction::triggered, this, [this, tag = tag] {
            if (tag < ScanAddOnSettings::kAscending)
                changeOrder(tag, m_sortDirection);
            else
                changeOrder(m_sortKey, tag);
        });
    }
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this, sort] {
        const bool thumbnails = m_displayMode == 1, any = !selectedPages().isEmpty();
        // The positions are 0 open, 1 rename, 2 delete, 3 save, 4 print, 5 the separator, 6 select
        // all, 7 undo and 8 the sort menu.
        const QList<QAction*> actions = m_fileMenu->actions();
        // Everything is set first by whether a page is being trimmed, and the branches below then
        // take away what the mode or an empty selection rules out. Save stays open without a
        // selection and answers with a message.
        for (QAction* action : actions)
            action->setEnabled(m_displayMode != 3);
        if (thumbnails) {
            for (int i : { 0, 1, 2, 4 })
                actions.at(i)->setEnabled(any);
        } else if (m_displayMode == 2) {
            for (int i : { 0, 1, 2, 6 })
                actions.at(i)->setEnabled(false);
            sort->setEnabled(false);
        }
        for (QAction* action : sort->actions())
            action->setChecked(action->data().toInt() == m_sortKey || action->data().toInt() == m_sortDirection);
    });
}

void ScanViewController::load()
{
    m_thumbnailSliderValue = m_settings->sliderValue;
    m_sortKey = m_settings->sortKey;
    m_sortDirection = m_settings->sortDirection;
    // Only in the thumbnail mode does the slider hold the thumbnail size; in the others it holds
    // the zoom, which must not be overwritten. The pages are not sorted here, as addPage() sorts
    // them when they arrive.
    if (m_displayMode == 1) {
        m_control->setSliderValue(m_thumbnailSliderValue);
        sliderDidChange(m_thumbnailSliderValue);
    }
}

QVariantList ScanViewController::editState() const
{
    QVariantList state;
    for (const Page& page : m_pages) {
        // PDFs and untouched pages need no entry, since a page without one is loaded unturned and
        // untrimmed.
        if (page->isPdf() || (page->angle() == 0 && page->trimmingRect().isEmpty()))
            continue;
        // The path is the key by which addPage() finds the entry again. Turn and trimming are
        // stored only when set, and a missing one reads back as 0 or empty.
        QVariantMap entry { { str("ItemPath"), page->filePath() } };
        if (page->angle() != 0)
            entry.insert(str("ItemAngle"), double(page->angle()));
        if (!page->trimmingRect().isEmpty())
            entry.insert(str("ItemTrimmingRect"), rectData(page->trimmingRect()));
        state.append(entry);
    }
    return state;
}

bool ScanViewController::save()
{
    // In the detail modes the control's value is the zoom, so the thumbnail size remembered by
    // changeMode() is saved instead.
    m_settings->sliderValue = m_displayMode == 1 ? m_control->sliderValue() : m_thumbnailSliderValue;
    m_settings->sortKey = m_sortKey;
    m_settings->sortDirection = m_sortDirection;
    m_settings->editState = editState();
    return m_settings->save();
}

void ScanViewController::getPreferenceSettings()
{
    auto* preferences = m_host ? m_host->queryInterface<IDiraVudePreferences>(str("IDiraVudePreferences")) : nullptr;
    std::unique_ptr<PreferenceSettings> settings;
    // Without a host, or when the preferences cannot be had, the folder and language keep their
    // present values.
    if (!preferences || preferences->getPreferences(&settings) != kStatusOK || !settings || !settings->scanSettings())
        return;
    m_scanFolder = settings->scanSettings()->scanTemporaryPath();
    m_ocrLanguage = settings->scanSettings()->ocrLanguage();
}

void ScanViewController::searchTempFolder()
{
    // A new search may show the message about unusable files once more.
    m_loadFailAlertShown = false;
    // QDir takes an empty path for the current directory, whose pictures would then be listed as
    // scans.
    if (m_scanFolder.isEmpty())
        return;
    QStringList paths;
    const QDir folder(m_scanFolder);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (isScanFile(entry.fileName()))
            paths.append(entry.absoluteFilePath());
    }
    // The files were here before, so their turns and trimmings from the saved settings are put
    // back.
    if (!paths.isEmpty())
        addPage(paths, true);
}

void ScanViewController::addPage(const QStringList& paths, bool restore)
{
    // Pages of a new scan start without edits: a file that reuses an earlier name must not take
    // over the turn of the page that had it.
    const QVariantList state = restore ? m_settings->editState : QVariantList();
    bool refused = false;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Unusable files are passed over and the rest still added; they are reported together
        // after the loop.
        if (!info.isFile() || !info.isReadable() || !isScanFile(path)) {
            refused = true;
            continue;
        }
        // A page is listed once, whichever way it arrives.
        if (std::any_of(m_pages.cbegin(), m_pages.cend(), [&](const Page& p) { return p->filePath() == path; }))
            continue;
        auto page = std::make_shared<ScanThumbnailViewItemInfo>(path);
        if (page->isPdf()) {
            // Only a file that begins with the PDF signature is given to the page counter. One
            // that cannot be opened, or has just the extension, is listed with -1.
            const auto file = platform::RegularFile::open(path);
            page->setTotalPageCount(file && file->read(5) == "%PDF-" ? VWNWUtility::pdfPageNum(path) : -1);
        } else {
            for (const QVariant& value : state) {
                // Paths are matched without regard to case. Both values go straight into the page
                // object, before the page has a list item or a thumbnail.
                const QVariantMap entry = value.toMap();
                if (entry.value(str("ItemPath")).toString().compare(path, Qt::CaseInsensitive) != 0)
                    continue;
                page->setAngle(int(entry.value(str("ItemAngle")).toDouble()));
                const QRectF trimming = rectOfData(entry.value(str("ItemTrimmingRect")).toByteArray());
                if (!trimming.isEmpty())
                    page->setTrimmingRect(trimming);
            }
        }
        m_pages.append(page);
    }
    // The flag allows one message until a new search, a reset or a return to the thumbnails clears
    // it.
    if (refused && !m_loadFailAlertShown) {
        m_loadFailAlertShown = true;
        showMessage(str("IDS_ERROR_ADD_THUMBNAIL"));
    }
    // Sorting also rebuilds the list items, so this is what makes the added pages visible.
    changeOrder(m_sortKey, m_sortDirection);
}

void ScanViewController::scanDidDone(bool add)
{
    const QString list = QDir(m_scanFolder).filePath(QLatin1String(ScanCommandBuilder::kListFileName));
    const std::optional<QStringList> paths = ScanCommandBuilder::readListTextFile(list);
    // Without a readable list there is nothing to take in, for example when no scan was finished.
    if (!paths)
        return;
    for (const QString& path : *paths) {
        // The first oversized page is enough for the warning. It is only a notice: the pages are
        // added all the same.
        if (checkImageSize(path)) {
            showMessage(str("IDS_ERROR_MSG_MAY_NOT_PROCESS_SIZE_EXCEEDS"), str("10000"));
            break;
        }
    }
    if (add)
        addPage(*paths, false);
    // Removed once it is used, so the same scan is not taken in a second time.
    QFile::remove(list);
}

void ScanViewController::resetScanView()
{
    // The undo steps go together with the pages, since they hold pages too and would otherwise
    // bring edits back to pages no longer listed. Thumbnail loads still running have only weak
    // pointers and come to nothing.
    m_pages.clear();
    m_undo.clear();
    m_list->clear();
    m_loadFailAlertShown = false;
    updateBars();
}

bool ScanViewController::checkImageSize(const QString& path)
{
    platform::PictureReader reader(path);
    QSize size = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    // Both sides have to be over the limit: 10001 × 10001 counts as too large, 12000 × 9000 does
    // not.
    return size.width() > kLargeImageSide && size.height() > kLargeImageSide;
}

// Returns false, with nothing changed, when there is no active page to show or when trimming is
// asked for a PDF or an unreadable file.
bool ScanViewController::changeMode(int mode)
{
    if (mode == m_displayMode) {
        if (mode != 3)
            return true;
        // A second request for trimming means leaving it. Going from 2 to 3 and asking for 3 again
        // leads back to 2; if the mode before is also recorded as 3, the thumbnails are the way
        // out.
        mode = m_prevDisplayMode == 3 ? 1 : m_prevDisplayMode;
    }
    if (mode == 2 || mode == 3) {
        const Page page = activePage();
        if (!page)
            return false;
        if (mode == 3 && (page->isPdf() || !QFileInfo(page->filePath()).isReadable()))
            return false;
        // Taken only on leaving the thumbnails, since between the large page and trimming the
        // slider already holds a zoom.
        if (m_displayMode == 1)
            m_thumbnailSliderValue = m_control->sliderValue();
        m_modes->setCurrentWidget(page->isPdf() ? static_cast<QWidget*>(m_pdfDetail) : m_detail);
    } else {
        m_modes->setCurrentWidget(m_list);
        m_pdfDetail->clear();
        m_loadFailAlertShown = false;
        m_list->setFocus();
    }
    // The mode left is recorded before the new one is set; the request that ends trimming returns
    // to it.
    m_prevDisplayMode = m_displayMode;
    m_displayMode = mode;
    m_control->changeMode(mode);
    m_detail->setTrimming(mode == 3);
    // Trimming is done with the frame: it takes the keys, however the trimming was chosen.
    // After the event that chose it, as an arrow on the view buttons focuses its new button.
    if (mode == 3) {
        // The mode is tested again because it may have changed by the time the event loop gets
        // here. With the view as context, the call is dropped if the view is deleted first.
        QTimer::singleShot(0, m_detail, [this] {
            if (m_displayMode == 3 && m_detail->isVisible())
                m_detail->setFocus(Qt::OtherFocusReason);
        });
    }
    if (mode == 1) {
        m_control->setSliderValue(m_thumbnailSliderValue);
        // Called directly, so the icon size is applied whether or not setting the slider sends a
        // signal.
        sliderDidChange(m_thumbnailSliderValue);
    } else {
        m_detail->setScale(0);
        m_control->setSliderValue(100);
        // Must come after m_displayMode is set, because below mode 2 updateDetail() blanks the
        // view instead of loading the page.
        updateDetail();
    }
    static const char* const counters[] = { nullptr, "Scan_ThumbnailMode", "Scan_PreviewMode", "Scan_TrimmingMode" };
    // A previous mode of 0 means that no mode was on yet, so that change is not counted as the
    // user's.
    if (m_prevDisplayMode != 0)
        countAndWrite(counters[mode]);
    updateBars();
    return true;
}

void ScanViewController::sliderDidChange(double value)
{
    if (m_displayMode == 1) {
        // Each step of the slider doubles the variable part: 0 gives 80 pixels, 1 gives 152 and 2
        // gives 296. The grid cell is larger than the icon to leave room for the gap and the name.
        const int width = int(std::pow(2.0, value) * 72 + 8);
        m_list->setIconSize(QSize(width, width));
        m_list->setGridSize(QSize(width + 24, width + 40));
    } else if (m_displayMode == 2 || m_displayMode == 3) {
        // The slider counts in percent, so 150 becomes a scale of 1.5. Both detail views get it,
        // whichever of them is in front.
        m_detail->setScale(value / 100.0);
        m_pdfDetail->setScale(value / 100.0);
    }
}

ScanUtilityWindowController::Result ScanViewController::scan(int mode)
{
    const bool liaison = m_isLiaison;
    m_isLiaison = false;
    // The limit is tested before the scan, and the program's settings can still be opened with a
    // full list.
    if (mode != ScanCommandBuilder::Settings && m_pages.size() >= kMaxPages) {
        showMessage(str("IDS_ERROR_MSG_IMAGE_EXCEEDING_LIMIT"), QString::number(kMaxPages));
        return ScanUtilityWindowController::Result::TooManyPages;
    }
    // No command comes back when none can be built for the scan folder; the user then gets the
    // message about the folder's name.
    const std::optional<ScanCommandBuilder::Command> command = ScanCommandBuilder::createScanCommand(mode, m_scanFolder, false);
    if (!command) {
        showMessage(str("IDS_ERROR_MSG_SCAN_FOLDER_NAME"));
        return ScanUtilityWindowController::Result::FolderNotMade;
    }
    Q_UNUSED(liaison);
    const auto result = ScanUtilityWindowController::execScanUtility(*command, mode, false);
    // A launch is counted by its scan mode. Otherwise the result's message is shown if it has a
    // key.
    if (result == ScanUtilityWindowController::Result::Launched)
        countAndWrite(ScanCommandBuilder::counterOf(mode));
    else if (const QString key = ScanUtilityWindowController::messageKeyOf(result); !key.isEmpty())
        showMessage(key);
    return result;
}

void ScanViewController::showMessage(const QString& key, const QString& argument)
{
    QString text = ScanAddOnUtility::localizedStringForKey(key);
    if (!argument.isEmpty())
        text = text.arg(argument);
    // Kept even when no host is there to show the message.
    m_lastMessage = text;
    auto* message = m_host ? m_host->queryInterface<IDiraVudeMessage>(str("IDiraVudeMessage")) : nullptr;
    if (message)
        message->showMessage(text, ScanAddOnUtility::localizedStringForKey(str("IDS_OK")), {}, {}, 1);
}

QList<ScanViewController::Page> ScanViewController::selectedPages() const
{
    QList<Page> selected;
    // Goes by row, not by the order of clicking, so dragging, saving and printing take the pages
    // in the order shown.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            selected.append(m_pages.value(row));
    }
    return selected;
}

ScanViewController::Page ScanViewController::activePage() const
{
    const int row = activeRow();
    return row >= 0 ? m_pages.value(row) : Page();
}

int ScanViewController::activeRow() const
{
    // The current item can be unselected, for instance after a Ctrl click. Then a selected item
    // stands in for it, and with no selection the answer is -1.
    const int row = m_list->currentRow();
    if (row >= 0 && m_list->item(row)->isSelected())
        return row;
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void ScanViewController::selectPages(const QList<int>& rows)
{
    m_list->clearSelection();
    for (int row : rows) {
        // Rows outside the list have no item and are passed over.
        if (QListWidgetItem* item = m_list->item(row))
            item->setSelected(true);
    }
    // The flag carries no select or clear, so only the keyboard position moves and the selection
    // just made stays.
    if (!rows.isEmpty())
        m_list->setCurrentRow(rows.first(), QItemSelectionModel::Current);
}

void ScanViewController::setActiveRow(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    // Leaves this row as the only one selected, so that the large page and the selection agree.
    m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    updateDetail();
    updateBars();
}

QListWidgetItem* ScanViewController::itemOf(const Page& page) const
{
    // Pages are compared by identity, not by path. The result is null for a page that has left the
    // list but is still held elsewhere, so callers have to test it.
    const int row = int(m_pages.indexOf(page));
    return row >= 0 ? m_list->item(row) : nullptr;
}

void ScanViewController::changeOrder(int key, int direction)
{
    m_sortKey = key;
    m_sortDirection = direction;
    const bool descending = direction != ScanAddOnSettings::kAscending;
    // The selection is kept as pages, not rows: sorting moves the rows, and rebuildList() deletes
    // the items that carry the selection.
    const QList<Page> selected = selectedPages();
    const Page active = activePage();
    // Descending turns the test round with > instead of negating <. A negated test would put equal
    // pages before each other, which std::stable_sort does not allow.
    std::stable_sort(m_pages.begin(), m_pages.end(), [&](const Page& a, const Page& b) {
        const int order = comparePages(key, a->filePath(), b->filePath());
        return descending ? order > 0 : order < 0;
    });
    rebuildList();
    for (const Page& page : selected) {
        if (QListWidgetItem* item = itemOf(page))
            item->setSelected(true);
    }
    // The Current flag gives the active page back its keyboard focus without touching the
    // selection restored above.
    if (active)
        m_list->setCurrentRow(int(m_pages.indexOf(active)), QItemSelectionModel::Current);
}

void ScanViewController::rebuildList()
{
    // With signals blocked, the clearing and filling reach neither the rename nor the selection
    // handler while rows and m_pages are out of step. The bars are therefore updated by hand at
    // the end.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const Page& page : std::as_const(m_pages)) {
        // Giving the list as parent appends the item, so the rows follow the order of m_pages.
        auto* item = new QListWidgetItem(page->fileName(), m_list);
        item->setData(kPageRole, QVariant::fromValue(page));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        loadThumbnail(page);
    }
    updateBars();
}

void ScanViewController::showThumbnail(QPointer<ScanViewController> self, std::weak_ptr<ScanThumbnailViewItemInfo> page,
                                       const QImage& thumbnail)
{
    // Result of a load that may have taken a while: it is dropped if the controller or the page is
    // gone, or if the page no longer has a row.
    const Page p = page.lock();
    if (!self || !p)
        return;
    QListWidgetItem* item = self->itemOf(p);
    if (!item)
        return;
    // A changed item puts its text back into an open name editor: what is being typed would go.
    if (self->m_list->isEditing() && self->m_list->currentItem() == item) {
        // Tried again every 200 ms until the name editor is closed. The controller is the timer's
        // context, so the retries end with it.
        QTimer::singleShot(200, self.data(), [self, page, thumbnail] { showThumbnail(self, page, thumbnail); });
        return;
    }
    // A turned picture makes the cell shorter or longer: the list repaints only the new one,
    // which would leave the old picture's edge and name showing below it.
    const QRect before = self->m_list->visualItemRect(item);
    // This sends itemChanged too, but the text still equals the file's name, so the rename handler
    // does nothing.
    item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
    self->m_list->viewport()->update(before.united(self->m_list->visualItemRect(item)));
}

void ScanViewController::loadThumbnail(const Page& page)
{
    // Decoding runs aside; the result comes back to the main thread, where the page may be gone.
    QPointer<ScanViewController> self(this);
    // A weak pointer, so that a waiting load does not keep a removed page alive; such a load ends
    // at once when its turn comes.
    const std::weak_ptr<ScanThumbnailViewItemInfo> weak = page;
    QThreadPool::globalInstance()->start([self, weak] {
        const Page p = weak.lock();
        if (!p)
            return;
        QImage thumbnail;
        if (p->isPdf()) {
            thumbnail = VWNWUtility::newNSImageFromPDF(p->filePath(), 1, 300);
            if (thumbnail.isNull())
                thumbnail = pdfPlaceholder(QSize(212, 300), p->fileName());
        } else {
            platform::PictureReader reader(p->filePath());
            reader.setAutoTransform(true);
            const QSize size = reader.size();
            // Large pictures are read at a reduced size to save time and memory: 4800 × 3600 is
            // read as 600 × 450.
            if (size.isValid() && std::max(size.width(), size.height()) > 600)
                reader.setScaledSize(size.scaled(600, 600, Qt::KeepAspectRatio));
            const QImage small = reader.read();
            // The trimming is kept in full-size pixels: scale it with the picture.
            const double factor = size.isValid() && !small.isNull() ? double(small.width()) / size.width() : 1.0;
            QImage upright = ScanThumbnailViewItemInfo::render(small, p->angle(), {});
            const QRectF trimming = p->trimmingRect();
            if (!trimming.isEmpty())
                upright = ScanThumbnailViewItemInfo::render(upright, 0,
                                                            QRectF(trimming.topLeft() * factor, trimming.size() * factor));
            thumbnail = upright;
        }
        // Queued to the controller's thread, because pixmaps and list items may only be touched on
        // the main thread.
        QMetaObject::invokeMethod(self.data(), [self, weak, thumbnail] { showThumbnail(self, weak, thumbnail); });
    });
}

void ScanViewController::refreshItem(const Page& page)
{
    if (QListWidgetItem* item = itemOf(page)) {
        // Blocked because the new text would otherwise reach the rename handler.
        const QSignalBlocker block(m_list);
        item->setText(page->fileName());
    }
    loadThumbnail(page);
    // The large view shows only the active page, so edits to other pages need no reload there.
    if (page == activePage())
        updateDetail();
}

void ScanViewController::updateDetail()
{
    const Page page = activePage();
    // Outside the detail modes the view is emptied, so it does not hold on to a full-size picture
    // that nobody sees.
    if (!page || m_displayMode < 2) {
        m_detail->setPage({}, {}, {});
        return;
    }
    // The step to the next page may lead from a picture to a PDF or back, so the widget is chosen
    // again for each page.
    m_modes->setCurrentWidget(page->isPdf() ? static_cast<QWidget*>(m_pdfDetail) : m_detail);
    if (page->isPdf()) {
        m_pdfDetail->display(page->filePath());
        return;
    }
    QImage upright;
    {
        platform::PictureReader reader(page->filePath());
        reader.setAutoTransform(true);
        // Turned but not cropped: the view needs the whole picture for its trimming mode and does
        // the cropping itself from the rectangle it is given.
        upright = ScanThumbnailViewItemInfo::render(reader.read(), page->angle(), {});
    }
    m_detail->setPage(upright, page->trimmingRect(), page->fileName());
    m_detail->setTrimming(m_displayMode == 3);
}

void ScanViewController::updateBars()
{
    const bool any = !selectedPages().isEmpty();
    const Page active = activePage();
    const bool image = active && !active->isPdf();
    const bool trimming = m_displayMode == 3;
    // While a frame is being chosen, turning, undo, saving and page changes are closed, since each
    // could change or replace the picture under the frame.
    m_rotateLeft->setEnabled(any && !trimming);
    m_rotateRight->setEnabled(any && !trimming);
    m_undoButton->setEnabled(canUndo() && !trimming);
    m_delete->setEnabled(any && m_displayMode == 1);
    m_saveButton->setEnabled(any && !trimming);
    m_trimApply->setVisible(trimming);
    m_trimCancel->setVisible(trimming);
    const int row = activeRow();
    const bool detail = m_displayMode >= 2;
    m_previous->setVisible(detail);
    m_next->setVisible(detail);
    m_pageLabel->setVisible(detail);
    m_previous->setEnabled(detail && !trimming && row > 0);
    // Counting from 0, the last page has no next: with 3 pages, row 2 gives 2 + 1 < 3, which is
    // false.
    m_next->setEnabled(detail && !trimming && row >= 0 && row + 1 < m_pages.size());
    // The label counts from 1: row 2 of 12 pages reads 3 / 12. Without an active page it is empty.
    m_pageLabel->setText(row >= 0 ? QStringLiteral("%1 / %2").arg(row + 1).arg(m_pages.size()) : QString());
    if (m_displayMode == 1)
        m_control->setDetailEnabled(any);
    Q_UNUSED(image);
}

void ScanViewController::updateInfoView()
{
    auto* info = m_host ? m_host->queryInterface<IDiraVudeInfoView>(str("IDiraVudeInfoView")) : nullptr;
    if (!info)
        return;
    const Page page = activePage();
    const QFileInfo file(page ? page->filePath() : QString());
    // The file may have been removed outside the program. An empty list then clears what the
    // host's panel showed before.
    if (!page || !file.exists()) {
        info->displayInfoView({});
        return;
    }
    auto row = [](const char* title, const QVariant& value, const char* type) {
        return QVariantMap { { str("Title"), ScanAddOnUtility::localizedStringForKey(str(title)) },
                             { str("Value"), value },
                             { str("Type"), str(type) } };
    };
    // The modification time is given twice, once to be shown as a date and once as a time. The
    // size is rounded up to whole KB, so 2049 bytes read 3 KB and only an empty file reads 0.
    info->displayInfoView({ row("GX_SCAN_UI_0001", page->fileName(), "String"),
                            row("GX_SCAN_UI_0002", file.lastModified(), "Date"),
                            row("GX_SCAN_UI_0003", file.lastModified(), "Time"),
                            row("GX_SCAN_UI_0004", QStringLiteral("%1 KB").arg(std::ceil(file.size() / 1024.0), 0, 'f', 0),
                                "String") });
}

void ScanViewController::rotate(int degrees)
{
    if (m_displayMode == 3)
        return;
    // In the large view only the page on display turns, even if more are selected behind it. The
    // active page can be null, which the loop tests.
    const QList<Page> pages = m_displayMode == 2 ? QList<Page> { activePage() } : selectedPages();
    // Selection and active page are recorded before the change, so that undo() can bring them back
    // together with the pages.
    UndoStep step { {}, selectedPages(), activePage() };
    bool pdfLeft = false;
    for (const Page& page : pages) {
        if (page && page->isPdf())
            pdfLeft = true;
        if (!page || page->isPdf())
            continue;
        // The old values must be stored before the two setters below overwrite them.
        step.pages.append({ page, page->angle(), page->trimmingRect() });
        // The trimming was chosen on the picture as it stood: it goes with the old turn.
        page->setTrimmingRect({});
        page->setAngle(page->angle() + degrees);
        refreshItem(page);
    }
    // When only PDFs were chosen nothing was turned, and an empty step would make one undo do
    // nothing.
    if (!step.pages.isEmpty()) {
        pushUndo(std::move(step));
        countAndWrite("Scan_Rotate");
    }
    updateBars();
    // A PDF keeps its pages as they are here: say so rather than leave it looking forgotten.
    if (pdfLeft)
        showMessage(str("IDS_MSG_PDF_NOT_TURNED"));
}

bool ScanViewController::thumbnailKeyDown(QKeyEvent* event)
{
    // The keypad's Enter carries an extra modifier flag; with that removed it counts as a plain
    // key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Z && modifiers == Qt::ControlModifier) {
        undo();
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An item that is current but not selected is not renamed. The key still counts as taken,
        // so the list does not act on it either.
        if (QListWidgetItem* item = m_list->currentItem(); item && item->isSelected())
            m_list->editItem(item);
        return true;
    case Qt::Key_Space:
        changeMode(2);
        return true;
    default:
        return false;
    }
}

void ScanViewController::pushUndo(UndoStep step)
{
    // At the limit the oldest step makes room, so the memory held by undo stays bounded.
    if (m_undo.size() >= kUndoLevels)
        m_undo.removeFirst();
    m_undo.append(std::move(step));
}

bool ScanViewController::applyTrimming(const QRectF& rect)
{
    const Page page = activePage();
    // A frame below one pixel either way is refused, as a mere click in the picture can produce
    // one.
    if (!page || m_displayMode != 3 || rect.width() < 1 || rect.height() < 1)
        return false;
    pushUndo({ { { page, page->angle(), page->trimmingRect() } }, selectedPages(), page });
    page->setTrimmingRect(rect);
    // In mode 3 this leaves the trimming. It comes after the new rectangle is stored, because the
    // mode change loads the large page again with the page's trimming.
    changeMode(3);
    refreshItem(page);
    return true;
}

void ScanViewController::undo()
{
    if (m_undo.isEmpty() || m_displayMode == 3)
        return;
    const UndoStep step = m_undo.takeLast();
    for (const UndoStep::Before& before : step.pages) {
        // The stored values are put back as they were instead of turning the other way, since a
        // turn also removed the trimming.
        before.page->setAngle(before.angle);
        before.page->setTrimmingRect(before.trimming);
        refreshItem(before.page);
    }
    // The selection the action was made on comes back with it, as far as its pages remain.
    QList<int> rows;
    for (const Page& page : step.selection) {
        if (const qsizetype row = m_pages.indexOf(page); row >= 0)
            rows.append(int(row));
    }
    // If none of the pages is left, the present selection stays as it is.
    if (!rows.isEmpty()) {
        selectPages(rows);
        // The earlier active page is made current only if it belongs to the restored selection.
        // NoUpdate keeps that selection whole.
        if (const qsizetype focus = m_pages.indexOf(step.focus); focus >= 0 && rows.contains(int(focus)))
            m_list->setCurrentRow(int(focus), QItemSelectionModel::NoUpdate);
    }
    updateDetail();
    updateBars();
}

void ScanViewController::goToPage(int delta)
{
    const int row = activeRow();
    if (row < 0 || m_displayMode == 3)
        return;
    // Stays within the list: going back from row 0 gives 0 again, and going on from the last row
    // stays there.
    setActiveRow(std::clamp(row + delta, 0, int(m_pages.size()) - 1));
}

// Returns true only when every selected file was deleted. With confirm false the question is
// skipped. Pages whose files stayed remain in the list, so the user can try again.
bool ScanViewController::thumbnailClear(bool confirm)
{
    const QList<Page> selected = selectedPages();
    if (selected.isEmpty() || m_displayMode != 1)
        return false;
    // Return keeps the pages: deleting is asked for with Yes itself.
    if (confirm
        && QMessageBox::question(this, QString(), ScanAddOnUtility::localizedStringForKey(str("IDS_CONFIRM_DELETE")),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    bool all = true;
    for (const Page& page : selected) {
        // Each file goes from its own folder: a list file may name several.
        // The catalog loses the file's record with it; only a file that stayed is a failure.
        const QFileInfo file(page->filePath());
        int error = 0;
        quint32 catalogError = 0;
        if (!FileDBUtility::fileRecycle(file.absolutePath(), file.absolutePath(), file.fileName(), &error, &catalogError)
            && (error != 0 || QFileInfo::exists(file.absoluteFilePath()))) {
            all = false;
            continue;
        }
        // Done page by page, so one failed file does not keep the deleted ones listed.
        m_pages.removeAll(page);
    }
    // Deleted pages leave every action; an action left with none goes.
    for (UndoStep& step : m_undo) {
        // A step holds its pages by shared pointer, so without this they would live on and undo()
        // would edit pages that have no file.
        step.pages.removeIf([&](const UndoStep::Before& b) { return !m_pages.contains(b.page); });
        step.selection.removeIf([&](const Page& p) { return !m_pages.contains(p); });
    }
    m_undo.removeIf([](const UndoStep& step) { return step.pages.isEmpty(); });
    // The new items start unselected, so no action works on a leftover selection after the
    // deletion.
    rebuildList();
    countAndWrite("Scan_DeleteImage");
    if (!all)
        showMessage(str("IDS_ERROR_MSG_DELETE_FAILED"));
    return all;
}

bool ScanViewController::renamePage(const Page& page, const QString& newName, QString* why)
{
    if (!page || !m_pages.contains(page))
        return false;
    const QFileInfo old(page->filePath());
    QString name = newName.trimmed();
    const QString suffix = QLatin1Char('.') + old.suffix();
    // The extension cannot be changed: for a.jpg the name b becomes b.jpg and b.png becomes
    // b.png.jpg, while b.JPG is taken as it is.
    if (!name.endsWith(suffix, Qt::CaseInsensitive))
        name += suffix;
    const QString stem = name.left(name.size() - suffix.size());
    // The part before the extension must say something, so .jpg alone is refused. A slash would
    // move the file into another folder instead of renaming it.
    if (stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String("..") || !FileUtility::isValidFileName(name)
        || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        if (why)
            *why = str("IDS_ERROR_MSG_INVALID_NAME");
        showMessage(str("IDS_ERROR_MSG_INVALID_NAME"));
        return false;
    }
    const QString target = old.absoluteDir().filePath(name);
    // An unchanged name counts as success and touches neither the disk nor the catalog.
    if (target == old.absoluteFilePath())
        return true;
    // An existing file is never replaced. A rename that the system refuses is reported with the
    // same message.
    if (QFileInfo::exists(target) || !QFile::rename(old.absoluteFilePath(), target)) {
        if (why)
            *why = str("IDS_ERROR_MSG_NAME_TAKEN");
        showMessage(str("IDS_ERROR_MSG_NAME_TAKEN"));
        return false;
    }
    // The catalog follows the file, so this comes after the rename on disk. It is asked by the old
    // path, under which it knows the file, and a file it does not know is left alone.
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen()) {
        OptionalCorvexObjectList known;
        if (catalog->getFileObjectsFromPaths({ old.absoluteFilePath() }, true, &known) == 0 && known && !known->empty())
            catalog->renameFile(old.absolutePath(), old.fileName(), name);
    }
    // Changed only now that the file has its new name; on the failures above the page still points
    // to the file that exists.
    page->setFilePath(target);
    refreshItem(page);
    if (page == activePage())
        updateInfoView();
    countAndWrite("Scan_RenameFIlename");
    return true;
}


QListWidget* ScanViewController::thumbnailList() const
{
    return m_list;
}

void ScanViewController::buildContextMenu()
{
    // The list's own menu: the page items need a selection, the sort items want none.
    m_contextMenu = new QMenu(this);
    auto add = [this](const char* key, auto slot) {
        QAction* action = m_contextMenu->addAction(ScanAddOnUtility::localizedStringForKey(str(key)));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const QList<QAction*> pageItems {
        add("Scan_MenuOpen", [this] { changeMode(2); }),
        add("Scan_MenuRename", [this] {
            if (QListWidgetItem* item = m_list->currentItem())
                m_list->editItem(item);
        }),
        add("Scan_MenuDelete", [this] { thumbnailClear(true); }),
        add("Scan_MenuPrint", [this] { printImageFromThumbnailView(); }),
    };
    m_contextMenu->addSeparator();
    QList<QAction*> sortItems;
    const std::pair<int, const char*> items[] = { { ScanAddOnSettings::kSortDate, "Scan_SortDate" },
                                                   { ScanAddOnSettings::kSortKind, "Scan_SortKind" },
                                                   { ScanAddOnSettings::kSortName, "Scan_SortName" },
                                                   { ScanAddOnSettings::kAscending, "Scan_SortAscending" },
                                                   { ScanAddOnSettings::kDescending, "Scan_SortDescending" } };
    // There is no action group here, so the check marks are set from the present order each time
    // the menu opens.
    for (const auto& [tag, key] : items) {
        QAction* action = add(key, [this, tag = tag] {
            if (tag < ScanAddOnSettings::kAscending)
                changeOrder(tag, m_sortDirection);
            else
                changeOrder(m_sortKey, tag);
        });
        action->setCheckable(true);
        action->setData(tag);
        sortItems.append(action);
    }
    connect(m_contextMenu, &QMenu::aboutToShow, this, [this, pageItems, sortItems] {
        const bool any = !selectedPages().isEmpty();
        for (QAction* action : pageItems)
            action->setEnabled(any);
        for (QAction* action : sortItems) {
            action->setEnabled(!any);
            action->setChecked(action->data().toInt() == m_sortKey || action->data().toInt() == m_sortDirection);
        }
    });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates, so it is the viewport that maps it to the
    // screen.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_contextMenu->popup(m_list->viewport()->mapToGlobal(at)); });
    // The large page has a menu of one item: print it.
    for (QWidget* detail : { static_cast<QWidget*>(m_detail), static_cast<QWidget*>(m_pdfDetail) }) {
        auto* print = new QAction(ScanAddOnUtility::localizedStringForKey(str("GX_SCAN_UI_0005")), detail);
        connect(print, &QAction::triggered, this, [this] { printImage(); });
        detail->addAction(print);
        // With this policy Qt builds the menu from the widget's own actions, so no handler is
        // needed.
        detail->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

// --- Saving -------------------------------------------------------------------------------------

std::unique_ptr<PDFSaveWindowController> ScanViewController::newSaveWindowController()
{
    // The large view saves the page on display, the thumbnail view the selected ones in list
    // order. The first entry is tested because an active page can be null.
    const QList<Page> pages = m_displayMode >= 2 ? QList<Page> { activePage() } : selectedPages();
    if (pages.isEmpty() || !pages.first()) {
        showMessage(str("GX_SCAN_MSG_2"));
        return nullptr;
    }
    // These counts decide which file kind the dialog proposes. Whatever is not JPEG, TIFF or PNG
    // by its extension counts as a PDF.
    int jpeg = 0, tiff = 0, png = 0, pdf = 0, pdfPages = 0;
    QList<PDFSaveInfo> items;
    for (const Page& page : pages) {
        const QString type = imageTypeOf(page->filePath());
        if (type == ip::kTypeJPEG)
            ++jpeg;
        else if (type == ip::kTypeTIFF)
            ++tiff;
        else if (type == ip::kTypePNG)
            ++png;
        else {
            ++pdf;
            // A negative page count is taken as 0, so that one unreadable PDF does not lower the
            // sum of the others.
            pdfPages += std::max(0, VWNWUtility::pdfPageNum(page->filePath()));
        }
        items.append(page->saveInfo());
    }
    const std::optional<QList<PDFSaveInfo>> valid = PDFSaveWindowController::getValidItemArray(items, true);
    if (!valid || valid->isEmpty())
        return nullptr;
    auto dialog = std::make_unique<PDFSaveWindowController>(*valid, &m_settings->pdfSettings, QString());
    if (m_host) {
        if (auto* preferences = m_host->queryInterface<IDiraVudePreferences>(str("IDiraVudePreferences"))) {
            std::unique_ptr<PreferenceSettings> settings;
            // Without a preferences interface or a root for temporary data, the dialog keeps its
            // own cache folder.
            if (preferences->getPreferences(&settings) == kStatusOK && settings && !settings->addOnTempDataRoot().isEmpty())
                dialog->setCacheDirPath(QDir(settings->addOnTempDataRoot()).filePath(str("Scan")));
        }
    }
    // As delegate this object is told when the saving starts and ends, and it pauses the catalog's
    // registering in between.
    dialog->setDelegate(this);
    dialog->setBaseDirectoryPath(m_settings->saveFolder);
    dialog->setSaveDirectoryPath();
    const int total = int(pages.size());
    int kind = 6;
    // Three JPEG pages give 0, two JPEG and a PNG give 6, a single PDF of one page gives 3, and
    // one of four pages gives 5, as do several PDFs.
    if (jpeg == total)
        kind = 0;
    else if (tiff == total)
        kind = 1;
    else if (png == total)
        kind = 2;
    else if (pdf == total)
        kind = pdf == 1 && pdfPages < 2 ? 3 : 5;
    dialog->selectFileKindPopUpItem(kind);
    // Entry 6 is kept only for a mixed selection.
    if (kind != 6)
        dialog->deleteFileKindPopUpItem(6);
    // One picture or a one-page PDF has no use for entry 5. The entry chosen above is not lost by
    // this, since such a page was given 0 to 3.
    if (total == 1 && (pdf == 0 || pdfPages == 1))
        dialog->deleteFileKindPopUpItem(5);
    dialog->updateFileKindSettingButton();
    dialog->setParentWindow(window());
    return dialog;
}

QStringList ScanViewController::didSave(const PDFSaveWindowController& dialog)
{
    // With any other result nothing is remembered, registered or counted.
    if (dialog.resultCode() != 1)
        return {};
    // The next dialog starts from this folder. It reaches the settings file only with the next
    // save().
    m_settings->saveFolder = dialog.baseDirectoryPath();
    const QStringList saved = dialog.savedPathArray();
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen() && !saved.isEmpty()) {
        // Files saved over older ones get fresh records.
        catalog->stopBackgroundRegistering();
        // The old records go before the new ones are made, with background registering stopped so
        // that it does not work on the same files meanwhile.
        catalog->unregisterFileObjectsFromPaths(saved);
        OptionalCorvexObjectList files;
        catalog->registerFileObjectsFromPaths(saved, &files);
        catalog->startBackgroundRegistering();
    }
    // Each saved file is counted by its kind, and PDFs separately by whether they have a password;
    // the save as a whole is counted once after the loop.
    for (const QString& path : saved) {
        const QString type = imageTypeOf(path);
        if (type == ip::kTypeJPEG)
            countAndWrite("Scan_SaveJPEG");
        else if (type == ip::kTypeTIFF)
            countAndWrite("Scan_SaveTIFF");
        else if (type == ip::kTypePNG)
            countAndWrite("Scan_SavePNG");
        else
            countAndWrite(VWNWUtility::pdfPasswordType(path) < 1 ? "Scan_SavePDF" : "Scan_SavePDF_PASS");
    }
    countAndWrite("Scan_SaveImage");
    return saved;
}

void ScanViewController::saveImage()
{
    std::unique_ptr<PDFSaveWindowController> dialog = newSaveWindowController();
    if (!dialog)
        return;
    dialog->showWindow();
    // Comes after showWindow(), because it reads the result and the paths from the dialog.
    didSave(*dialog);
    updateBars();
}

QStringList ScanViewController::writeSelectedPages(const QString& folder)
{
    QList<PDFSaveInfo> items;
    // Uses the same saveInfo() as the dialog, so dragged pages get the same turn and trimming as
    // saved ones.
    for (const Page& page : selectedPages())
        items.append(page->saveInfo());
    // An empty result tells the thumbnail list that nothing was written, and it then drops the
    // drop.
    if (items.isEmpty() || !QFileInfo(folder).isDir() || !FileUtility::hasPermission(folder, 2))
        return {};
    PDFSaveWindowController writer(items, &m_settings->pdfSettings, QString());
    writer.setDelegate(this);
    writer.saveWithoutSaveDialog(items, folder, window());
    return writer.savedPathArray();
}

void ScanViewController::saveWindowControllerProcessStart()
{
    // Keeps the catalog from registering files that are still being written. Each start is matched
    // by the call in saveWindowControllerProcessEnd(), and both do nothing without an open
    // catalog.
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen())
        catalog->stopBackgroundRegistering();
}

void ScanViewController::saveWindowControllerProcessEnd()
{
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen())
        catalog->startBackgroundRegistering();
}

// --- Printing -----------------------------------------------------------------------------------

QString ScanViewController::createPrintTempImage(const Page& page) const
{
    if (!page)
        return {};
    const QString source = page->filePath();
    const QString type = imageTypeOf(source);
    // Only pictures get a print copy; a PDF gives an empty path, just as an unreadable picture
    // does.
    if (type.isEmpty())
        return {};
    const QImage image = page->renderedImage();
    if (image.isNull())
        return {};
    // A folder of its own, so that the page keeps its name.
    const QString folder = platform::TemporaryFolder::createFolder(str("print"));
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QFileInfo(source).fileName());
    // The pixels are already upright, so the copy is marked with orientation 1. The source's own
    // value would have the picture turned a second time.
    const QVariantMap metadata = CGImageUtility::newOrientationMetadata(CGImageUtility::appMergedMetadataWithPath(source, true), 1);
    FileError error;
    if (!CGImageUtility::saveToOriginalPath(image, path, type, metadata, source, &error)) {
        // A failed save may leave a partial file, so the whole folder goes.
        QDir(folder).removeRecursively();
        return {};
    }
    return path;
}

bool ScanViewController::printPaths(const QStringList& paths, quint32 focus, const QStringList& temporary)
{
    auto* print = m_host ? m_host->queryInterface<IDiraVudePrint>(str("IDiraVudePrint")) : nullptr;
    // With no paths the dialog is not opened; the call then only removes the temporary files.
    const bool shown = print && !paths.isEmpty() && print->filePrintDialog(paths, focus);
    for (const QString& path : temporary) {
        // Every copy has a folder to itself, so the folder is removed whole. The test makes sure
        // that it lies in the temporary area and is not the scan folder. By now the print dialog
        // has returned, so nothing may need the copies later.
        if (platform::TemporaryFolder::contains(path))
            QDir(QFileInfo(path).absolutePath()).removeRecursively();
    }
    if (shown)
        countAndWrite("Scan_PrintImage");
    return shown;
}

bool ScanViewController::printImageFromThumbnailView()
{
    const QList<Page> pages = selectedPages();
    if (pages.isEmpty())
        return false;
    const Page focused = activePage();
    bool allPdf = true;
    QStringList paths, temporary;
    quint32 focus = 0;
    for (const Page& page : pages) {
        allPdf = allPdf && page->isPdf();
        // The size before appending is the position this page will get: with the second of three
        // pages active, the focus is 1.
        if (page == focused)
            focus = quint32(paths.size());
        // Turned or trimmed pages are printed from a copy that has the edits in its pixels;
        // untouched ones go out as the scanned file itself.
        if (page->angle() != 0 || !page->trimmingRect().isEmpty()) {
            const QString made = createPrintTempImage(page);
            if (made.isEmpty()) {
                // Nothing is printed; what was made for it goes.
                printPaths({}, 0, temporary);
                showMessage(str("IDS_ERROR_INVALID_IMAGES_ALL"));
                return false;
            }
            temporary.append(made);
            paths.append(made);
        } else {
            paths.append(page->filePath());
        }
    }
    // The position of the active page is passed on only when all the pages are PDFs; otherwise the
    // print starts from 0.
    return printPaths(paths, allPdf ? focus : 0, temporary);
}

bool ScanViewController::printImageFromDetailImageView(const Page& page)
{
    if (!page)
        return false;
    if (page->angle() == 0 && page->trimmingRect().isEmpty())
        return printPaths({ page->filePath() }, 0, {});
    const QString made = createPrintTempImage(page);
    if (made.isEmpty()) {
        showMessage(str("IDS_ERROR_INVALID_IMAGES_ALL"));
        return false;
    }
    // The copy is given both as the page to print and as the file to remove afterwards.
    return printPaths({ made }, 0, { made });
}

bool ScanViewController::printImageFromDetailPdfView(const Page& page)
{
    return page && printPaths({ page->filePath() }, 0, {});
}

bool ScanViewController::printImage()
{
    if (m_displayMode == 1)
        return printImageFromThumbnailView();
    const Page page = activePage();
    if (page && page->isPdf())
        return printImageFromDetailPdfView(page);
    // Also reached without an active page, in which case the callee returns false.
    return printImageFromDetailImageView(page);
}
