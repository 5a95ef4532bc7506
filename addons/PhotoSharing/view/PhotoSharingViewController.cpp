/*
 * Runs the photo search panel: it builds the widgets, queries the relay, fills the grid with
 * results and thumbnails, and passes selected photos on to saving or dragging. beginSearch stores
 * the query in m_settings and opens a modal window; messageWindowDoWork then makes the relay call
 * and the downloads on a worker and hands its code back through a shared integer. Worker code
 * reaches the grid and messages through platform::MainThread. The query and result in m_settings
 * also feed the paging, the bars and the saved view state, so they must be current before
 * updateBars runs.
 */
#include "addons/PhotoSharing/view/PhotoSharingViewController.h"

#include "addons/PhotoSharing/queue/DownloadQueue.h"
#include "addons/PhotoSharing/view/PhotoSharingMainViewItemInfo.h"
#include "addons/PhotoSharing/view/PhotoSharingUtility.h"
#include "addons/PhotoSharing/view/CopyrightWindowController.h"
#include "addons/PhotoSharing/view/SaveImageWindowController.h"

#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/FileUtility.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXDragPayload.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "online/interface/IPXQLIB.h"
#include "platform/core/MainThread.h"
#include "platform/core/SecureFile.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/imageio/PictureReader.h"

#include <QComboBox>
#include <QFileInfo>
#include <QUrl>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStringListModel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Owned by sharedController and sharedRelease; null before the first use and again after the
// release.
PhotoSharingViewController* gShared = nullptr;

// The zoom slider's range: the grid's item width is 2^x * 72 + 8.
constexpr int kSliderSteps = 100;
constexpr double kSliderMin = 0.0;
// The ends of the range give item widths of 2^0 * 72 + 8 = 80 and 2^2 * 72 + 8 = 296.
constexpr double kSliderMax = 2.0;

QString text(const char* key)
{
    return PhotoSharingUtility::localizedStringForKey(QString::fromLatin1(key));
}

} // namespace

// The first call builds the whole view, so it has to come from the main thread, as Qt requires for
// widgets. There is no lock around the creation.
PhotoSharingViewController* PhotoSharingViewController::sharedController()
{
    if (!gShared)
        gShared = new PhotoSharingViewController();
    return gShared;
}

// Deleting null does nothing, so a release without a controller is harmless. A later
// sharedController call builds a new one, and pointers from before the release are dangling.
void PhotoSharingViewController::sharedRelease()
{
    delete gShared;
    gShared = nullptr;
}

// The settings must be loaded first: buildView fills the keyword history from them.
PhotoSharingViewController::PhotoSharingViewController()
{
    m_settings.load();
    buildView();
}

// clearMainView still reaches into the grid, which is a child of m_view, so it runs before the
// widgets are deleted. The view, the zoom bar and the menu are created without a parent, which is
// why each is deleted here.
PhotoSharingViewController::~PhotoSharingViewController()
{
    terminateRelayHandle();
    clearMainView();
    delete m_view.data();
    delete m_zoomBar.data();
    delete m_menu.data();
}

// Creates three separate trees: the main view, the zoom bar and the context menu. The signals are
// connected last, so setting up the controls cannot start a search or a zoom.
void PhotoSharingViewController::buildView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("PhotoSharingView"));
    m_view->setStyleSheet(QStringLiteral(
        "QWidget#PhotoSharingView { background: rgb(38,38,38); } QLabel { color: rgb(210,210,210); }"));
    auto* column = new QVBoxLayout(m_view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(10, 6, 10, 6);
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(text("UI0044"));
    m_searchField->setAccessibleName(m_searchField->placeholderText());
    m_searchField->setClearButtonEnabled(true);
    // The field's clear button is a control of its own: a screen reader reads it by its name.
    for (QToolButton* clear : m_searchField->findChildren<QToolButton*>())
        clear->setAccessibleName(text("UI0060"));
    auto* completer = new QCompleter(new QStringListModel(m_searchField), m_searchField);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The popup lists the complete history whatever has been typed; this keeps the row that clears
    // the history within reach.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_searchField->setCompleter(completer);
    // Needs the completer in place, because it finds the list model through the field.
    reloadRecentKeywords();
    // Bound to the completer, not to the field: a line edit that loses the focus drops every
    // connection of its completer to itself.
    QObject::connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), completer,
                     [this](const QModelIndex& index) {
                         // After the completer has put the row's text into the field.
                         const int row = index.row();
                         QTimer::singleShot(0, m_searchField, [this, row] { historyMenuAction(row); });
                     });
    auto* searchButton = new QPushButton(text("UI0045"));
    searchButton->setObjectName(QStringLiteral("searchButton"));
    auto* saveButton = new QPushButton(text("UI0058"));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    m_orderPopup = new QComboBox;
    m_orderPopup->setObjectName(QStringLiteral("orderPopup"));
    // The item data is the value that goes into the query. selectedOrder reads it, and
    // setControlsFromOption looks it up to find the row again.
    m_orderPopup->addItem(text("UI0046"), 1);
    m_orderPopup->addItem(text("UI0047"), 2);
    m_licensePopup = new QComboBox;
    m_licensePopup->setObjectName(QStringLiteral("licensePopup"));
    // As with the order, the number is the licenseSet value that is sent and stored, not a row
    // index.
    m_licensePopup->addItem(text("UI0048"), 127);
    m_licensePopup->addItem(text("UI0049"), 14);
    m_licensePopup->addItem(text("UI0050"), 112);
    topRow->addWidget(m_searchField, 1);
    topRow->addWidget(searchButton);
    topRow->addSpacing(12);
    // Each choice is read with its label.
    for (const auto& [popup, key] : {std::pair {m_orderPopup, "UI0061"}, std::pair {m_licensePopup, "UI0062"}}) {
        auto* label = new QLabel(text(key));
        label->setBuddy(popup);
        topRow->addWidget(label);
        topRow->addWidget(popup);
    }
    topRow->addSpacing(12);
    topRow->addWidget(saveButton);
    column->addWidget(top);

    m_grid = new GXCollectionView(nullptr, false);
    m_grid->setObjectName(QStringLiteral("photoGrid"));
    m_grid->setAccessibleName(text("UI0063"));
    // From here on the grid reports drags, drops and changes of the active item to this
    // controller.
    m_grid->setDelegate(this);
    m_grid->setItemPrototype(std::make_unique<GXThumbnailCollectionViewItem>(QSizeF(160, 140)));
    m_grid->setAcceptsMoveItem(false);
    m_grid->setAcceptsDropGMenu(true);
    m_grid->layoutManager()->setTopMargin(10.0);
    column->addWidget(m_grid, 1);

    auto* bottom = new QWidget;
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(10, 4, 10, 6);
    m_resultText = new QLabel;
    m_resultText->setObjectName(QStringLiteral("resultText"));
    m_previous = new QPushButton(QStringLiteral("<"));
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_previous->setToolTip(text("UI0064"));
    m_previous->setAccessibleName(m_previous->toolTip());
    m_pageField = new QLineEdit;
    m_pageField->setObjectName(QStringLiteral("pageField"));
    m_pageField->setAccessibleName(text("UI0065"));
    // With a validator set, the field emits returnPressed just for acceptable input, so an empty
    // field or 0 starts no search. The upper bound is the same 99999 at which updateBars caps the
    // page count.
    m_pageField->setValidator(new QIntValidator(1, 99999, m_pageField));
    m_pageField->setFixedWidth(60);
    m_pageField->setAlignment(Qt::AlignRight);
    m_totalPages = new QLabel;
    m_totalPages->setObjectName(QStringLiteral("totalPages"));
    m_next = new QPushButton(QStringLiteral(">"));
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_next->setToolTip(text("UI0066"));
    m_next->setAccessibleName(m_next->toolTip());
    bottomRow->addWidget(m_resultText, 1);
    bottomRow->addWidget(m_previous);
    bottomRow->addWidget(m_pageField);
    bottomRow->addWidget(m_totalPages);
    bottomRow->addWidget(m_next);
    column->addWidget(bottom);

    // Has no parent and is not in the main column, so it can be placed apart from the view.
    m_zoomBar = new QWidget;
    auto* zoomRow = new QHBoxLayout(m_zoomBar);
    zoomRow->setContentsMargins(8, 2, 8, 2);
    m_zoomSlider = new QSlider(Qt::Horizontal);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setToolTip(text("UI0067"));
    m_zoomSlider->setAccessibleName(m_zoomSlider->toolTip());
    m_zoomSlider->setRange(0, kSliderSteps);
    m_zoomSlider->setFixedWidth(140);
    zoomRow->addStretch(1);
    zoomRow->addWidget(m_zoomSlider);

    m_menu = new QMenu(text("UI0051"));
    m_menu->addAction(text("UI0052"), [this] { selectAll(); });
    m_menu->addAction(text("UI0053"), [this] { launchWEBBrowser(); });
    m_menu->addAction(text("UI0059"), [this] { showSaveWindow(); });

    // m_view is the context object of these connections, so they end when the view is deleted and
    // the lambdas are not called after that.
    QObject::connect(m_searchField, &QLineEdit::returnPressed, m_view, [this] { beginSearch(true, 1); });
    QObject::connect(searchButton, &QPushButton::clicked, m_view, [this] { beginSearch(true, 1); });
    QObject::connect(m_pageField, &QLineEdit::returnPressed, m_view,
                     [this] { beginSearch(false, std::max(1, m_pageField->text().toInt())); });
    QObject::connect(saveButton, &QPushButton::clicked, m_view, [this] { showSaveWindow(); });
    QObject::connect(m_previous, &QPushButton::clicked, m_view, [this] { showPreviousPage(); });
    QObject::connect(m_next, &QPushButton::clicked, m_view, [this] { showNextPage(); });
    QObject::connect(m_zoomSlider, &QSlider::valueChanged, m_view, [this](int step) {
        // Maps the whole steps 0 to 100 evenly onto the zoom range: step 50 gives 1.0.
        sliderValueChanged(kSliderMin + (kSliderMax - kSliderMin) * step / kSliderSteps);
    });
}

// A field holding just spaces yields an empty string, which beginSearch refuses for a new search.
QString PhotoSharingViewController::searchText() const
{
    return PhotoSharingUtility::createNoSpaceString(m_searchField->text());
}

uint16_t PhotoSharingViewController::selectedOrder() const
{
    return uint16_t(m_orderPopup->currentData().toInt());
}

uint16_t PhotoSharingViewController::selectedLicenseSet() const
{
    return uint16_t(m_licensePopup->currentData().toInt());
}

// Brings stored values back into the controls. A value that no row carries makes findData return
// -1, and the pop-up keeps its present choice.
void PhotoSharingViewController::setControlsFromOption(const SearchOption& option, bool updatePage)
{
    const int order = m_orderPopup->findData(int(option.sort));
    if (order >= 0)
        m_orderPopup->setCurrentIndex(order);
    const int licence = m_licensePopup->findData(int(option.licenseSet));
    if (licence >= 0)
        m_licensePopup->setCurrentIndex(licence);
    // Page 0 stands for no page; the field then keeps its text.
    if (updatePage && option.page != 0)
        m_pageField->setText(QString::number(option.page));
}

// Shows a message through the host and returns the host's answer. It returns 0 when nothing was
// shown, either because the key is empty or because the host offers no message interface. It must
// run on the main thread, so the worker's callers wrap it in platform::MainThread.
int PhotoSharingViewController::showMessageForKey(const QString& key, const QString& defaultButton,
                                                  const QString& otherButton, const QString& more)
{
    if (key.isEmpty())
        return 0;
    QString message = PhotoSharingUtility::localizedStringForKey(key);
    if (!more.isEmpty())
        message += QLatin1Char('\n') + more;
    // For a key outside the icon table the host receives kNotInTable as the icon.
    const int icon = PhotoSharingUtility::messageIconTypeForKey(key);
    auto* host = m_host ? dynamic_cast<IDiraVudeMessage*>(m_host->getInterface(QStringLiteral("IDiraVudeMessage"))) : nullptr;
    if (!host)
        return 0;
    return host->showMessage(message, defaultButton.isEmpty() ? text("UI0033") : defaultButton, {}, otherButton, icon);
}

// The selection is copied before either window opens, so a later change in the grid does not alter
// what is saved. The save controller lives on the stack and ends with this call, together with the
// callback that captures this controller.
void PhotoSharingViewController::showSaveWindow()
{
    const QList<PhotoInfo> photos = selectedPhotos();
    if (photos.isEmpty()) {
        showMessageForKey(QStringLiteral("MSG0026"));
        return;
    }
    showCopyrightWindow();
    SaveImageWindowController save(
        photos,
        [this](const QString& key, const QString& defaultButton, const QString& otherButton) {
            return showMessageForKey(key, defaultButton, otherButton);
        },
        m_settings.permanent.maxPictureConnection, m_settings.permanent.pictureConnectTimeout);
    save.showWindow(m_view ? m_view->window() : nullptr);
}

namespace {

// Returned by the drag methods for each kind of failure; 0 means success.
constexpr quint32 kDragFailed = 0x8000ffff;

} // namespace

// Returns copies of the selected photos in the order in which the layout manager lists the
// indexes. An item of another type is skipped.
QList<PhotoInfo> PhotoSharingViewController::selectedPhotos() const
{
    QList<PhotoInfo> photos;
    for (const qint32 index : m_grid->layoutManager()->selectedIndexes()) {
        if (auto* info = dynamic_cast<PhotoSharingMainViewItemInfo*>(m_grid->objectAtIndex(index).get()))
            photos.append(info->photoInfo);
    }
    return photos;
}

// The same word is written as "Source" in the payload by draggingViewWillDrag.
QStringList PhotoSharingViewController::collectionViewWillDragAndDrop(GXCollectionView*)
{
    return { QStringLiteral("PHOTOSHARING") };
}

// First stage of a drag: the pasteboard gets just the names the pictures would have, and nothing
// is downloaded. draggingViewWillDrop later replaces these names with the paths of real files.
quint32 PhotoSharingViewController::draggingViewWillDrag(GXCollectionView* grid, QMimeData* pasteboard)
{
    if (!grid || !pasteboard)
        return kDragFailed;
    const QList<PhotoInfo> photos = selectedPhotos();
    if (photos.isEmpty())
        return kDragFailed;
    QStringList names;
    for (const PhotoInfo& photo : photos)
        names << PhotoSharingUtility::safeFileNameForURL(photo.imageURL);
    const QVariantMap entry { { QStringLiteral("Type"), QStringLiteral("PathList") },
                              { QStringLiteral("Content"), names },
                              { QStringLiteral("Operation"), QStringLiteral("Copy") } };
    const QVariantMap payload { { QStringLiteral("Source"), QStringLiteral("PHOTOSHARING") },
                                { QStringLiteral("TypeInfoList"), QVariantList { entry } } };
    return GXDragPayload::write(pasteboard, payload) ? 0 : kDragFailed;
}

// Second stage: the pictures are saved into a fresh temporary folder and the payload is rewritten
// to point at them. The payload that was read is changed and written back, so entries not touched
// here survive. Each failure returns before the pasteboard is written.
quint32 PhotoSharingViewController::draggingViewWillDrop(GXCollectionView* grid, QMimeData* pasteboard,
                                                        const QVariant& nodeInfo)
{
    std::optional<QVariantMap> payload = GXDragPayload::read(pasteboard);
    if (!payload)
        return kDragFailed;
    // Our own private temporary folder, remembered: the clean-up removes only this one.
    const QString unique = platform::TemporaryFolder::createFolder(QStringLiteral("LMQ_PS_"));
    if (unique.isEmpty()) {
        showMessageForKey(QStringLiteral("MSG0004"));
        return kDragFailed;
    }
    // Stored before the next steps can fail, so that draggingViewDidDrop knows the folder even
    // when this method returns early.
    m_dragExportFolder = unique;
    // Takes the last part of the target's path: "/a/b/Trip" gives "Trip". A path that is missing
    // or ends in a slash gives an empty name, which is replaced below.
    const QString node = QFileInfo(nodeInfo.toMap().value(QStringLiteral("FullPath")).toString()).fileName();
    QString component = FileUtility::systemFilenameByDisplayFilename(node);
    // "." would name the temporary folder itself and ".." its parent, so both are replaced as
    // well.
    if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
        component = QStringLiteral("Photos");
    const QString folder = unique + QLatin1Char('/') + component;
    if (!QDir().mkdir(folder)) {
        showMessageForKey(QStringLiteral("MSG0004"));
        return kDragFailed;
    }
    // canAccessFolder shows the message itself, so none is added here.
    if (!canAccessFolder(folder, 2, true))
        return kDragFailed;
    // The drop waits here for the download, since the receiver needs finished files. The paths
    // returned replace the names announced at the start of the drag.
    const QStringList saved = collectionViewDidDragAndDrop(grid, folder).toStringList();
    QVariantList list = payload->value(QStringLiteral("TypeInfoList")).toList();
    // The list is written back with a single entry. If it was empty, that entry holds nothing but
    // the content.
    QVariantMap first = list.isEmpty() ? QVariantMap() : list.first().toMap();
    first.insert(QStringLiteral("Content"), saved);
    payload->insert(QStringLiteral("TypeInfoList"), QVariantList { first });
    // Updated when present, so that both entries name the same files.
    if (payload->contains(QStringLiteral("AcceptTypeInfo"))) {
        QVariantMap accept = payload->value(QStringLiteral("AcceptTypeInfo")).toMap();
        accept.insert(QStringLiteral("Content"), saved);
        payload->insert(QStringLiteral("AcceptTypeInfo"), accept);
    }
    return GXDragPayload::write(pasteboard, *payload) ? 0 : kDragFailed;
}

// Last stage: removes the folder that draggingViewWillDrop made, once the receiver has had its
// files. Forgetting the path afterwards keeps a second call from deleting anything.
quint32 PhotoSharingViewController::draggingViewDidDrop(GXCollectionView*, QMimeData* pasteboard, const QVariant&, bool)
{
    if (!GXDragPayload::read(pasteboard))
        return kDragFailed;
    // A recursive delete needs both checks: a path must have been stored, and it must lie within
    // the temporary folder.
    if (!m_dragExportFolder.isEmpty() && platform::TemporaryFolder::contains(m_dragExportFolder))
        QDir(m_dragExportFolder).removeRecursively();
    m_dragExportFolder.clear();
    return 0;
}

// Saves the selection into the given folder and returns the paths of the saved files, or an empty
// list when nothing is selected.
QVariant PhotoSharingViewController::collectionViewDidDragAndDrop(GXCollectionView*, const QVariant& folder)
{
    const QList<PhotoInfo> photos = selectedPhotos();
    if (photos.isEmpty())
        return QStringList();
    // A single photo is named after its address without the extension: ".../beach.small.jpg" gives
    // "beach.small". For several photos an empty name is passed, as one name cannot serve them
    // all.
    const QString name = photos.size() == 1 ? QFileInfo(QUrl(photos.first().imageURL).path()).completeBaseName() : QString();
    SaveImageWindowController save(
        photos,
        [this](const QString& key, const QString& defaultButton, const QString& otherButton) {
            return showMessageForKey(key, defaultButton, otherButton);
        },
        m_settings.permanent.maxPictureConnection, m_settings.permanent.pictureConnectTimeout);
    save.doSave(folder.toString(), save.targetNames(name), m_view ? m_view->window() : nullptr);
    // Must be read after doSave, which produces the files it lists.
    return save.savedPathArray();
}

// The path must be an existing folder as well as permitted for the mode; a plain file fails.
bool PhotoSharingViewController::canAccessFolder(const QString& path, int mode, bool showAlert)
{
    if (QFileInfo(path).isDir() && FileUtility::hasPermission(path, mode))
        return true;
    if (showAlert)
        showMessageForKey(QStringLiteral("MSG0004"));
    return false;
}

// The answer goes into the permanent settings, so once the user has declined further notices this
// returns at once. The callback runs while the notice, a local object, still exists.
void PhotoSharingViewController::showCopyrightWindow()
{
    if (m_settings.permanent.noMoreCopyrightAlert)
        return;
    CopyrightWindowController notice([this](bool noMore) { m_settings.permanent.noMoreCopyrightAlert = noMore; });
    notice.setParentWindow(m_view ? m_view->window() : nullptr);
    notice.showWindow();
}

// Clearing the handle makes a repeated call harmless. Each search calls this before opening a new
// handle, and the destructor calls it for the last one.
void PhotoSharingViewController::terminateRelayHandle()
{
    if (m_pxqlib && m_ptrPxqlib)
        m_pxqlib->pxqlib_Terminate(m_ptrPxqlib);
    m_ptrPxqlib = nullptr;
}

// Starts a new query from the controls, or fetches another page of the stored one. The stored
// option is changed in place before the worker starts, because the worker reads the query from
// there.
void PhotoSharingViewController::beginSearch(bool newSearch, int page)
{
    const QString keyword = searchText();
    if (newSearch && keyword.isEmpty())
        return;
    SearchOption& option = m_settings.temporary.searchData.option;
    // A copy, as option refers to the stored object that is about to change. A failed search puts
    // it back.
    const SearchOption backup = SearchOption::initWithOption(option);
    option.page = uint32_t(page);
    if (newSearch) {
        option.searchText = keyword;
        option.sort = selectedOrder();
        option.licenseSet = selectedLicenseSet();
        // The message about deleted pictures appears once per query; paging through the same query
        // does not bring it back.
        m_settings.dontShowFileDeleteMessage = false;
    } else {
        // A page of the stored query, whatever the pop-ups show now.
        setControlsFromOption(option, false);
        m_searchField->setText(option.searchText);
    }
    m_newSearch = newSearch;

    MessageWindowController window;
    window.setParentWindow(m_view ? m_view->window() : nullptr);
    window.showIndicator(false);
    // Shown until the first thumbnail arrives; downloadComplete then puts in the real counts.
    window.setTitle(text("UI0051"), text("MSG0011").arg(QStringLiteral("0"), QStringLiteral("30")), QString());
    if (auto* dialog = window.window()) {
        // Takes the first push button found in the window as the cancel button and gives it the
        // add-on's own text.
        if (auto* cancel = dialog->findChild<QPushButton*>())
            cancel->setText(text("UI0027"));
    }
    // Shared with the worker, which writes its code here. It is read after the modal call has
    // returned.
    auto result = std::make_shared<int>(0);
    window.runModalWithDelegate(this, result);
    const int code = *result;
    // A cancelled search counts as carried out: the new query stays stored, its keyword enters the
    // history and no message appears.
    if (code == 0 || code == kPxqCancelled) {
        if (newSearch) {
            m_searchField->setText(option.searchText);
            m_settings.addRecentKeyword(keyword);
            reloadRecentKeywords();
        }
    } else {
        m_settings.temporary.searchData.option = backup;
        // A search that failed leaves nothing of the earlier page on screen as if it were its
        // own: the grid, the number found and the page bar go with it.
        m_settings.temporary.searchData.result = SearchResult();
        clearMainView();
        // Cleared by hand, because updateBars leaves this text alone when the total is 0.
        m_resultText->clear();
        updateBars();
        // What the relay last said is added below the message when there is something to show.
        showMessageForKey(PhotoSharingUtility::keyForPXQLibError(uint16_t(code)), {}, {},
                          m_relayAnswer.isEmpty() ? QString() : text("MSG_ANSWERED").arg(m_relayAnswer));
    }
    ++m_searchCount;
    updateBars();
    // Selects and focuses the first photo, so the keyboard has a starting point. An empty grid has
    // no index 0 to select.
    if (m_grid->count() > 0) {
        m_grid->layoutManager()->selectAtIndex(0, false, false);
        m_grid->layoutManager()->setFocusedIndex(0);
    }
}

// The worker's part of a search: open the handle, query, store the result, load the thumbnails.
// Each way out that follows a relay call writes a code for beginSearch to judge. The relay handle
// stays open afterwards.
void PhotoSharingViewController::messageWindowDoWork(MessageWindowController* window, MessageWindowWorkerArgument* args)
{
    auto result = std::any_cast<std::shared_ptr<int>>(args->argument());
    // Both are left over from the previous search and would otherwise stop this one or add an old
    // answer to its message.
    m_canceled = false;
    m_relayAnswer.clear();
    // The relay handle is opened here, on the worker, so the window never waits for the relay.
    terminateRelayHandle();
    if (!m_pxqlib)
        return;
    uint16_t code = m_pxqlib->pxqlib_Initialize(&m_ptrPxqlib, "", "", 1, "03.02.00.00", 1);
    if (code != kPxqSuccess) {
        m_ptrPxqlib = nullptr;
        m_relayAnswer = relayAnswer();
        *result = code;
        return;
    }
    // A cancel during the opening sets just the flag, as pxqlib_Cancel is called solely while a
    // search is running. It is therefore checked here, before the query goes out.
    if (m_canceled) {
        *result = kPxqCancelled;
        return;
    }
    SEARCHOPTION record;
    const SearchOption option = m_settings.temporary.searchData.option;
    option.getSearchOption(&record);
    tagSEARCHRESULTHEADER* block = nullptr;
    // The flag encloses the blocking call, and messageWindowDidCancel uses it to decide whether
    // there is a search to interrupt.
    m_pxqlibSearch = true;
    code = m_pxqlib->pxqlib_SearchPhoto(m_ptrPxqlib, "japan", &record, &block);
    m_pxqlibSearch = false;
    if (code != kPxqSuccess)
        m_relayAnswer = relayAnswer();
    if (code == kPxqSuccess) {
        // Must come before the block is released below, since the result is built from it.
        m_settings.temporary.searchData.result = SearchResult::initWithSearchResult(block);
        clearMainView();
        window->showIndicator(true);
        window->setIndicatorMinValue(0);
        // One step for each photo on the page; downloadComplete advances the indicator by one.
        window->setIndicatorMaxValue(m_settings.temporary.searchData.result.perPageResult);
        downloadThumbnails(window);
    }
    // Released on success and on failure alike, whenever the library has handed out a block. It
    // goes back through the library that allocated it.
    if (block)
        m_pxqlib->pxqlib_DisposeMemory(block);
    *result = code;
}

// Reads the relay's last answer into a buffer of 512 bytes and decodes it as UTF-8. Without a
// library or an answer the result is empty, and beginSearch then adds nothing to its message.
QString PhotoSharingViewController::relayAnswer() const
{
    char said[512];
    return m_pxqlib && m_pxqlib->pxqlib_LastAnswer(said, sizeof said) == kPxqSuccess ? QString::fromUtf8(said) : QString();
}

// Interrupts a running query and raises the flag for the steps after it. The worker is not stopped
// here; it returns by itself.
void PhotoSharingViewController::messageWindowDidCancel(MessageWindowController*, MessageWindowWorkerArgument*)
{
    if (m_pxqlibSearch && m_pxqlib)
        m_pxqlib->pxqlib_Cancel();
    m_canceled = true;
}

// The path is worked out on first use and kept, so a change of the host's data root does not move
// it later. The folder is <root>/PhotoSharing/thumbnail, with the temporary folder as root when
// the host names none.
QString PhotoSharingViewController::thumbnailFolder()
{
    if (m_thumbnailDirPath.isEmpty()) {
        QString root;
        auto* preferences = m_host ? dynamic_cast<IDiraVudePreferences*>(m_host->getInterface(QStringLiteral("IDiraVudePreferences")))
                                   : nullptr;
        std::unique_ptr<PreferenceSettings> copy;
        if (preferences && preferences->getPreferences(&copy) == 0 && copy)
            root = copy->addOnDataRoot();
        if (root.isEmpty())
            root = platform::TemporaryFolder::path();
        m_thumbnailDirPath = root + QStringLiteral("/%1/thumbnail").arg(QStringLiteral("PhotoSharing"));
        platform::SecureFile::makeFolders(m_thumbnailDirPath);
    }
    return m_thumbnailDirPath;
}

// Deletes the thumbnail files and empties the grid. It is called from the worker as well as from
// the main thread, so the grid part goes through platform::MainThread.
void PhotoSharingViewController::clearMainView()
{
    // Until thumbnailFolder has run the path is empty, and QDir takes an empty path for the
    // current directory, which must not be deleted.
    if (!m_thumbnailDirPath.isEmpty()) {
        QDir(m_thumbnailDirPath).removeRecursively();
        // The folder is made again at once, because thumbnailFolder creates it just the first time
        // and the next downloads write into it.
        platform::SecureFile::makeFolders(m_thumbnailDirPath);
    }
    platform::MainThread::run([this] {
        if (m_grid)
            m_grid->removeAllItems();
    });
}

// Touches widgets, so it belongs on the main thread. The objects start without a picture, and
// downloadComplete supplies it later.
void PhotoSharingViewController::fillGrid(const SearchResult& result)
{
    m_grid->removeAllItems();
    for (const PhotoInfo& photo : result.photoInfo)
        m_grid->addObject(std::make_shared<PhotoSharingMainViewItemInfo>(photo));
    m_grid->arrangeObjects();
}

// Runs on the worker. The grid is filled first, then one download per object is queued, and
// finally the objects left without a picture are removed. The queue reports back through
// downloadComplete and downloadFailed.
void PhotoSharingViewController::downloadThumbnails(MessageWindowController* window)
{
    const QString folder = thumbnailFolder();
    platform::MainThread::run([this] { fillGrid(m_settings.temporary.searchData.result); });
    DownloadQueue queue(this);
    queue.maxConnection = m_settings.permanent.maxThumbnailConnection;
    queue.timeout = m_settings.permanent.thumbnailConnectTimeout;
    queue.maximumLength = DownloadQueue::kMaximumThumbnailLength;
    // The progress window travels as an untyped pointer and is cast back in downloadComplete; the
    // types on both sides must stay the same.
    queue.object = QVariant::fromValue(static_cast<void*>(window));
    // Shared by the whole batch, so that two addresses ending in "thumb.jpg" become "thumb.jpg"
    // and "thumb_0001.jpg" and do not overwrite each other.
    QSet<QString> names;
    // Fetched on the main thread, which owns the grid. The list also keeps the objects alive while
    // the queue items below carry raw pointers to them, even if the grid is emptied meanwhile.
    const GXObjectList objects = platform::MainThread::call([this] { return m_grid->objects(); });
    for (const auto& object : objects) {
        auto info = std::dynamic_pointer_cast<PhotoSharingMainViewItemInfo>(object);
        if (!info)
            continue;
        // Set before the item is queued, because downloadComplete reads the picture back from this
        // path.
        info->photoInfo.localFilePath =
            folder + QLatin1Char('/') + PhotoSharingUtility::safeFileNameForURL(info->photoInfo.thumbnailURL, &names);
        auto item = std::make_shared<DownloadQueueItem>(info->photoInfo.thumbnailURL, info->photoInfo.localFilePath,
                                                        QVariant::fromValue(static_cast<void*>(info.get())));
        queue.enqueue(item);
    }
    const int outcome = queue.startDownload();
    if (outcome == DownloadQueue::kAborted) {
        // An aborted run leaves no half-filled page: the files and the grid both go.
        clearMainView();
    } else {
        // Said when each picture answered 404, and then not again until a new query resets the
        // flag. A cancelled run is left out, as its answers are incomplete.
        if (!m_settings.dontShowFileDeleteMessage && !m_canceled && queue.isAllDownloadedItemsHttpStatus(404)) {
            platform::MainThread::run([this] { showMessageForKey(PhotoSharingUtility::keyForPSError(102)); });
            m_settings.dontShowFileDeleteMessage = true;
        }
        platform::MainThread::run([this] { removeAllUnDownloadObject(); });
    }
}

// Called by the queue for a finished item. Everything needed is taken out of the item first, so
// the code on the main thread does not touch the queue.
void PhotoSharingViewController::downloadComplete(DownloadQueueItem* item)
{
    auto* info = static_cast<PhotoSharingMainViewItemInfo*>(item->object.value<void*>());
    auto* window = static_cast<MessageWindowController*>(item->queue->object.value<void*>());
    // The item being reported is added to the count, so the first one reads 1 and not 0.
    const int done = item->queue->downloadedCount() + 1;
    const int all = item->queue->queueSize();
    platform::MainThread::run([this, info, window, done, all] {
        // A thumbnail that is no picture (a web page served as one) still shows its result.
        const QImage picture = platform::PictureReader::readImage(info->photoInfo.localFilePath);
        if (picture.isNull())
            info->showPlaceholder();
        else
            info->showThumbnail(picture);
        if (m_grid)
            m_grid->viewport()->update();
        if (window) {
            // The first and last texts are passed as null strings; just the progress line gets new
            // content.
            window->setTitle(QString(), text("MSG0011").arg(QString::number(done), QString::number(all)), QString());
            window->incrementIndicator();
        }
    });
}

// A plain 404 is tolerated: it returns false without a message, and the photo is removed once the
// downloads are over. Other failures show their message and return true.
bool PhotoSharingViewController::downloadFailed(DownloadQueueItem* item)
{
    // The HTTP status counts just when neither the library nor the connection reported an error.
    if (item->errorCode == 0 && item->dwCommunicationStatus == 0 && item->dwHttpStatusCode == 404)
        return false;
    // Also keeps downloadThumbnails from adding its message about deleted pictures to the one
    // shown here.
    m_canceled = true;
    const QString key = PhotoSharingUtility::keyForHttpLibError(item->errorCode, int(item->dwCommunicationStatus),
                                                                int(item->dwHttpStatusCode));
    platform::MainThread::run([this, key] { showMessageForKey(key); });
    return true;
}

// The objects are collected first and removed together, so the list is not changed while it is
// walked. The grid is then arranged anew to close the gaps.
void PhotoSharingViewController::removeAllUnDownloadObject()
{
    GXObjectList missing;
    for (const auto& object : m_grid->objects()) {
        auto* info = dynamic_cast<PhotoSharingMainViewItemInfo*>(object.get());
        if (info && !info->hasImage())
            missing.push_back(object);
    }
    m_grid->removeObjects(missing);
    m_grid->arrangeObjects();
}

// Derives the result text, the page field and the page buttons from the stored query and result,
// not from what the controls show. It is therefore called after those have been changed.
void PhotoSharingViewController::updateBars()
{
    const SearchData& data = m_settings.temporary.searchData;
    if (data.result.total != 0) {
        // From 100000 pages on, the number shown is what the reachable pages can hold: with 30 per
        // page, 30 * 99999 = 2999970. The cast makes the product 64 bits wide, so a large page
        // size cannot overflow it.
        const uint64_t found = data.result.pageResult < 100000 ? data.result.total : uint64_t(data.option.perPage) * 99999;
        m_resultText->setText(text("UI0043").arg(found));
    }
    // Pages only for a result with photos; otherwise the page bar is empty and off.
    const bool paged = !data.result.photoInfo.isEmpty();
    // The cap matches the page field, which accepts no more than 99999.
    const uint32_t pages = std::min<uint32_t>(data.result.pageResult, 99999);
    m_pageField->setEnabled(paged);
    m_totalPages->setText(paged ? QStringLiteral("/ %1").arg(pages) : QString());
    if (!paged)
        m_pageField->clear();
    else if (data.option.page != 0)
        m_pageField->setText(QString::number(data.option.page));
    m_previous->setEnabled(paged && data.option.page >= 2);
    // On page 5 of 5 the test is 5 >= 6, so the button is off.
    m_next->setEnabled(paged && pages >= data.option.page + 1);
}

// Adds one row after the keywords that clears the history. With no keywords the list stays empty,
// without that row.
void PhotoSharingViewController::reloadRecentKeywords()
{
    QStringList rows = m_settings.permanent.recentKeywords;
    if (!rows.isEmpty())
        rows << text("UI0042");
    if (auto* model = qobject_cast<QStringListModel*>(m_searchField->completer()->model()))
        model->setStringList(rows);
}

// Reacts just to the clearing row, the last one. With three keywords there are four rows, and row
// 3 clears; rows 0 to 2 need nothing more, as the completer has already put their text into the
// field.
void PhotoSharingViewController::historyMenuAction(int row)
{
    const int rows = int(m_settings.permanent.recentKeywords.size()) + 1;
    if (rows < 2 || row != rows - 1)
        return;
    m_settings.permanent.removeAllRecentKeywords();
    reloadRecentKeywords();
    // The completer has written the label of the clearing row into the field, where it would pass
    // for a keyword.
    m_searchField->clear();
}

// Counts from the number in the page field, so a page typed but not yet opened is the starting
// point: 7 in the field leads to 8 if the result has that many pages.
void PhotoSharingViewController::showNextPage()
{
    const int page = m_pageField->text().toInt();
    if (int(m_settings.temporary.searchData.result.pageResult) >= page + 1)
        beginSearch(false, page + 1);
}

// An empty field reads as 0 and page 1 has nothing before it, so both do nothing.
void PhotoSharingViewController::showPreviousPage()
{
    const int page = m_pageField->text().toInt();
    if (page >= 2)
        beginSearch(false, page - 1);
}

void PhotoSharingViewController::selectAll()
{
    m_grid->layoutManager()->selectAll();
}

// Opens the page of the active photo, not of each selected one. Without an active object the cast
// gives null and nothing happens.
void PhotoSharingViewController::launchWEBBrowser()
{
    auto* info = dynamic_cast<PhotoSharingMainViewItemInfo*>(m_grid->activeObject().get());
    if (info)
        PhotoSharingUtility::launchWEBBrowser(info->photoInfo.workURL);
}

void PhotoSharingViewController::collectionViewDidActiveItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr&)
{
    updateInfoView();
}

// Sends the title and author of the active photo to the host's info view. With no active photo an
// empty list is sent.
void PhotoSharingViewController::updateInfoView()
{
    QVariantList rows;
    if (auto* info = dynamic_cast<PhotoSharingMainViewItemInfo*>(m_grid->activeObject().get())) {
        rows.append(QVariantMap { { QStringLiteral("Title"), text("TOOLTIP0023") },
                                  { QStringLiteral("Value"), info->label() },
                                  { QStringLiteral("Type"), QStringLiteral("String") } });
        rows.append(QVariantMap { { QStringLiteral("Title"), text("UI0036") },
                                  { QStringLiteral("Value"), info->photoInfo.authorName },
                                  { QStringLiteral("Type"), QStringLiteral("String") } });
    }
    if (auto* infoView = m_host ? dynamic_cast<IDiraVudeInfoView*>(m_host->getInterface(QStringLiteral("IDiraVudeInfoView")))
                                : nullptr)
        infoView->displayInfoView(rows);
}

// The scale is exponential, so each whole unit of zoom doubles the variable part of the width: 0,
// 1 and 2 give 80, 152 and 296.
void PhotoSharingViewController::sliderValueChanged(double value)
{
    m_grid->layoutManager()->setScaleByWidth(std::pow(2.0, value) * 72.0 + 8.0);
    m_grid->arrangeObjects();
}

// Puts back the state written by saveViewState. A saved session restores the photos, the controls
// and the selection; failing that, the permanent settings supply the order and licence choice;
// with neither, the controls keep their defaults. The bars and the zoom are set in each case.
void PhotoSharingViewController::restoreViewState()
{
    PhotoSharingTemporarySettings& state = m_settings.temporary;
    if (QFileInfo::exists(PhotoSharingTemporarySettings::propertyFilePath())) {
        m_grid->removeAllItems();
        for (const PhotoInfo& photo : state.searchData.result.photoInfo) {
            auto info = std::make_shared<PhotoSharingMainViewItemInfo>(photo);
            const QImage image = platform::PictureReader::readImage(photo.localFilePath);
            // A photo whose saved picture cannot be read is left out of the grid.
            if (image.isNull())
                continue;
            info->showThumbnail(image);
            m_grid->addObject(info);
        }
        m_grid->arrangeObjects();
        m_searchField->setText(state.displaySearchOption.searchText);
        setControlsFromOption(state.displaySearchOption, true);
        if (state.displaySearchOption.page != 0)
            m_pageField->setText(QString::number(state.displaySearchOption.page));
        // Applied after the grid has been filled and arranged, because the indexes refer to its
        // items.
        GXIndexSet selection;
        for (const int index : state.selectedIndexes)
            selection.insert(index);
        m_grid->layoutManager()->selectOfIndexSet(selection, false, state.focusedIndex);
    } else if (QFileInfo::exists(PhotoSharingPermanentSettings::propertyFilePath())) {
        SearchOption fromSettings;
        fromSettings.sort = uint16_t(m_settings.permanent.searchSort);
        fromSettings.licenseSet = uint16_t(m_settings.permanent.searchLicenseBit);
        // These settings carry no page, so the page field is left alone.
        setControlsFromOption(fromSettings, false);
    }
    updateBars();
    const double zoom = m_settings.permanent.zoomSliderValue;
    // The reverse of the slider's mapping: a zoom of 1.0 gives step 50. Rounding avoids landing
    // one step too low through floating-point error.
    m_zoomSlider->setValue(int(std::lround((zoom - kSliderMin) / (kSliderMax - kSliderMin) * kSliderSteps)));
    // Called directly because the slider signals just a change: a stored zoom of 0 on a slider
    // already at 0 would leave the grid without its scale.
    sliderValueChanged(zoom);
}

// Writes the pictures on show to the settings directory and records the grid, the selection and
// the controls. The settings are saved last, when all of these values are in place.
void PhotoSharingViewController::saveViewState()
{
    PhotoSharingTemporarySettings& state = m_settings.temporary;
    // The directory has to exist before the pictures are written into it below.
    state.makeSaveDirectory();
    QList<PhotoInfo> shown;
    int i = 0;
    for (const auto& object : m_grid->objects()) {
        auto* info = dynamic_cast<PhotoSharingMainViewItemInfo*>(object.get());
        if (!info)
            continue;
        // A copy, so that just the saved record points to the new file and the object in the grid
        // keeps its thumbnail path.
        PhotoInfo photo = info->photoInfo;
        // Files are numbered by position, 00.tif, 01.tif and so on, so the next save reuses the
        // same names. Two digits is the minimum width, not a limit.
        photo.localFilePath = PhotoSharingTemporarySettings::propertyFileDirectory()
            + QStringLiteral("/%1.tif").arg(i++, 2, 10, QLatin1Char('0'));
        info->image().save(photo.localFilePath, "TIFF");
        shown.append(photo);
    }
    // The stored result now lists just the photos in the grid, each with the path of its saved
    // picture, which restoreViewState reads.
    state.searchData.result.photoInfo = shown;
    state.selectedIndexes.clear();
    for (const qint32 index : m_grid->layoutManager()->selectedIndexes())
        state.selectedIndexes.append(index);
    state.focusedIndex = m_grid->layoutManager()->focusedIndex();
    // The display option records what the controls show, which may differ from the query last run.
    // An empty page field is stored as 0, and restoring then leaves the field empty.
    state.displaySearchOption.page = uint32_t(m_pageField->text().toInt());
    state.displaySearchOption.sort = selectedOrder();
    state.displaySearchOption.licenseSet = selectedLicenseSet();
    state.displaySearchOption.searchText = searchText();
    // No control shows these two, so they come from the last query.
    state.displaySearchOption.site = state.searchData.option.site;
    state.displaySearchOption.perPage = state.searchData.option.perPage;
    // Step 25 is stored as 0.5, so the setting does not depend on the number of slider steps.
    m_settings.permanent.zoomSliderValue =
        kSliderMin + (kSliderMax - kSliderMin) * m_zoomSlider->value() / double(kSliderSteps);
    m_settings.permanent.searchSort = selectedOrder();
    m_settings.permanent.searchLicenseBit = selectedLicenseSet();
    m_settings.save();
}
