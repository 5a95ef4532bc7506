/*
 * Shows one file of the settings' path list in a viewer area with a control bar. Browsing,
 * deleting and updating change m_selectedIndex and lead to create() whenever a viewer has to be
 * built; it gets one from the factory, places its views, tells the caller and starts the timer
 * that counts the view in the catalog. Browsing can also be asked for by notification, with the
 * settings object as sender. The index is unsigned and is checked against the list where it is
 * used, as the list can change between calls. Printing and face naming go by the path last shown,
 * not by the index.
 */
#include "addons/viewer/frame/DetailViewFrameController.h"

#include "addons/viewer/frame/DetailViewAppearance.h"
#include "addons/viewer/frame/DetailViewBundle.h"
#include "addons/viewer/frame/DetailViewCallback.h"
#include "addons/viewer/frame/DetailViewFactory.h"
#include "addons/viewer/frame/DetailViewNotifications.h"
#include "addons/viewer/frame/DetailViewResizeRelay.h"
#include "addons/viewer/picture/DetailViewPicturePrefetch.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/IPrintOrderManager.h"
#include "common/contract/PlaceHolderView.h"
#include "common/ui/MessageUtility.h"
#include "common/settings/GXFolderPath.h"
#include "common/util/FileUtility.h"
#include "common/util/NSMenuUtility.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/SecureFile.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <QWidget>

namespace {

Q_LOGGING_CATEGORY(lcViewer, "lumeno.viewer")

constexpr int kLargeButtonMargin = 8;

} // namespace

DetailViewFrameController::DetailViewFrameController(const std::shared_ptr<DetailViewSettings>& settings)
    : m_detailViewSettings(settings)
    , m_detailViewFactory(std::make_unique<DetailViewFactory>())
{
    // The factory needs the settings before its first build: it passes them to the viewer and
    // takes the owner window from them.
    m_detailViewFactory->setDetailViewSettings(settings);
    m_selectedIndex = settings ? settings->selectedIndex() : 0;
    // Makes the holders and buttons without showing a file; that waits for create(). It comes
    // before the observers because callNext() and callPrevious() read the buttons.
    buildViews();

    // Only this viewer's own notifications: they carry its settings as sender.
    auto& center = platform::NotificationCenter::defaultCenter();
    const void* sender = m_detailViewSettings.get();
    using platform::Notification;
    // The last argument is the owner that removeObservers(this) names in the destructor. The
    // callbacks capture the same pointer, so they must be gone before the controller is.
    m_observers.push_back(center.addObserver(QLatin1String(DetailViewNotifications::kNext), sender,
                                             [this](const Notification&) { callNext(); }, this));
    m_observers.push_back(center.addObserver(QLatin1String(DetailViewNotifications::kPrevious), sender,
                                             [this](const Notification&) { callPrevious(); }, this));
    m_observers.push_back(center.addObserver(
        QLatin1String(DetailViewNotifications::kExecContextMenu), sender,
        [this](const Notification& n) {
            execContextMenu(n.userInfo.value(QLatin1String(DetailViewNotifications::kMenuItemTagKey)).toInt());
        },
        this));
    m_observers.push_back(center.addObserver(QLatin1String(DetailViewNotifications::kStopTimer), sender,
                                             [this](const Notification&) { stopTimer(); }, this));
    m_observers.push_back(center.addObserver(QLatin1String(DetailViewNotifications::kCloseFaceFrame), sender,
                                             [this](const Notification&) { updateCallerManagementInfo(); }, this));
}

DetailViewFrameController::~DetailViewFrameController()
{
    // Goes first, so that a notification posted during the teardown does not reach a
    // half-destroyed controller.
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    stopTimer();
    // The caller's buttons stay the caller's; the viewer's views go before their holders.
    m_placeActionButtonView->setDisplayView(nullptr);
    m_detailViewFactory.reset();
    delete m_view.data();
    delete m_controlView.data();
    // The photos made ahead are of no use once the viewer is closed.
    DetailViewPicturePrefetch::shared().clear();
}

void DetailViewFrameController::buildViews()
{
    // Made without a parent, like the control view below, and deleted by the destructor. The
    // widgets inside belong to these two as their children.
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("DetailViewFrame"));
    view->setMinimumSize(200, 150);
    DetailViewAppearance::fillBackground(view, DetailViewAppearance::kViewerBackground);
    m_view = view;
    m_placeViewerView = new PlaceHolderView(view);
    m_placeViewerView->setObjectName(QStringLiteral("oPlaceViewerView"));
    m_placeButtonView = new PlaceHolderView(view);
    m_placeButtonView->setObjectName(QStringLiteral("oPlaceButtonView"));
    m_placeButtonView->hide();
    m_previousButton = new GXHUDButton(view);
    m_previousButton->setObjectName(QStringLiteral("previousButton"));
    m_previousButton->setPartsImage(DetailViewBundle::partsImage(QStringLiteral("Preview_LargeButton_Back")));
    m_nextButton = new GXHUDButton(view);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setPartsImage(DetailViewBundle::partsImage(QStringLiteral("Preview_LargeButton_Forward")));
    for (GXHUDButton* button : {m_previousButton, m_nextButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setBordered(false);
        // No layout manages these two buttons, so they need a size of their own before
        // layoutViewerArea() computes their positions from it.
        button->resize(button->sizeHint());
    }
    // A disabled button emits no click, so the enabled state already keeps the index in range.
    // Notifications lack that protection and go through callNext() and callPrevious().
    connect(m_nextButton, &QAbstractButton::clicked, this, &DetailViewFrameController::next);
    connect(m_previousButton, &QAbstractButton::clicked, this, &DetailViewFrameController::previous);
    DetailViewResizeRelay::install(view, [this] { layoutViewerArea(); });

    auto* control = new QWidget;
    control->setObjectName(QStringLiteral("oControlView"));
    DetailViewAppearance::fillBackground(control, DetailViewAppearance::kControlBackground);
    control->setFixedHeight(40);
    m_controlView = control;
    auto* row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(8);
    m_placeControlView = new PlaceHolderView(control);
    m_placeControlView->setObjectName(QStringLiteral("oPlaceControlView"));
    m_placeActionButtonView = new PlaceHolderView(control);
    m_placeActionButtonView->setObjectName(QStringLiteral("oPlaceActionButtonView"));
    // The holder takes no width until create() finds action buttons from the caller.
    m_placeActionButtonView->setFixedWidth(0);
    m_printButton = new GXHUDButton(control);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    m_printButton->setPartsImage(GXPartsImage::libraryPartsImage(QStringLiteral("ActionButton_Print")));
    m_printButton->setText(DetailViewBundle::localizedString(QStringLiteral("DetailView_Print")));
    m_printButton->setBordered(false);
    m_printButton->setFocusPolicy(Qt::NoFocus);
    m_printButton->setFixedSize(m_printButton->sizeHint());
    connect(m_printButton, &QAbstractButton::clicked, this, [this] { printCurrentView(); });
    // The viewer's strip alone has a stretch factor, so it takes the spare width and pushes the
    // caller's buttons and the print button to the right.
    row->addWidget(m_placeControlView, 1);
    row->addWidget(m_placeActionButtonView);
    row->addWidget(m_printButton, 0, Qt::AlignVCenter);
}

void DetailViewFrameController::layoutViewerArea()
{
    if (!m_view)
        return;
    const QRect bounds = m_view->rect();
    m_placeViewerView->setGeometry(bounds);
    const QSize back = m_previousButton->size();
    const QSize forward = m_nextButton->size();
    // Centred vertically: in an area 600 high, a button 64 high gets its top at (600 - 64) / 2 =
    // 268.
    m_previousButton->move(kLargeButtonMargin, (bounds.height() - back.height()) / 2);
    m_nextButton->move(bounds.width() - forward.width() - kLargeButtonMargin, (bounds.height() - forward.height()) / 2);
    // The viewer's holder fills the same area as its sibling, so the buttons have to lie above it
    // to be seen and clicked.
    m_previousButton->raise();
    m_nextButton->raise();
}

void DetailViewFrameController::create()
{
    const QStringList paths = m_detailViewSettings->pathList();
    // Tested before anything is taken down, so an empty list or an index past the end leaves the
    // present viewer in place.
    if (m_selectedIndex >= quint32(paths.size()))
        return;
    m_displayFilePath = paths.at(int(m_selectedIndex));
    // Drops the count still pending for the previous file, so a file left before the delay runs
    // out is not counted. It also leaves m_timer null for the test at the end.
    stopTimer();

    QVariantMap imageDic;
    if (!m_detailViewSettings->changeBtnImageDic().isEmpty())
        imageDic.insert(QLatin1String(DetailViewBaseObject::kThumbnailButtonKey), m_detailViewSettings->changeBtnImageDic());
    if (!m_detailViewSettings->changeDetailBtnImageDic().isEmpty())
        imageDic.insert(QLatin1String(DetailViewBaseObject::kDetailViewButtonKey),
                        m_detailViewSettings->changeDetailBtnImageDic());

    // The old viewer goes first, with its views.
    m_placeViewerView->setDisplayView(nullptr);
    m_placeControlView->setDisplayView(nullptr);
    QWidget* detailView = nullptr;
    QWidget* controlView = nullptr;
    // The answer is not needed: a viewer that answers 0 hands out no views, and both holders then
    // stay empty. The viewer object exists even so, which is why the views and the viewer are
    // handled separately below.
    m_detailViewFactory->createDetailView(m_displayFilePath, imageDic, m_detailViewSettings->diraVudeInterface(),
                                          m_detailViewSettings->additionalInformation(), &detailView, &controlView);
    DetailViewBaseObject* viewer = m_detailViewFactory->detailView();
    m_placeViewerView->setDisplayView(detailView);
    if (viewer)
        viewer->setContextMenu(m_detailViewSettings->contextMenu());
    m_placeControlView->setDisplayView(controlView);
    if (QWidget* buttons = m_detailViewSettings->actionButtonView()) {
        // The holder starts with a fixed width of 0, so without this the caller's buttons would
        // have no room.
        m_placeActionButtonView->setFixedWidth(buttons->sizeHint().width());
        m_placeActionButtonView->setDisplayView(buttons);
    }
    layoutViewerArea();
    // On the first call the view has not been shown yet, so the focus stays where it is; while
    // browsing, the new viewer takes it over for the keyboard.
    if (detailView && m_view && m_view->isVisible())
        detailView->setFocus();

    // Comes before the buttons are updated, so if the caller's update action changes the path
    // list, they are set from the new count.
    updateCallerManagementInfo();
    updateNavigationButtons();

    // A timer can exist here if the caller's update action led back into create(); that inner call
    // has then started one for its own file.
    if (!m_timer) {
        // Beside the views, where a caller looking at them finds it.
        auto* timer = new QTimer(m_view);
        timer->setObjectName(QStringLiteral("browseCountTimer"));
        timer->setSingleShot(true);
        timer->setInterval(kBrowseCountDelayMs);
        // The callback keeps its own copy, so the count goes to the file this timer was started
        // for, whatever m_displayFilePath holds by then.
        const QString path = m_displayFilePath;
        connect(timer, &QTimer::timeout, this, [this, path] { incrementBrowseCount(path); });
        timer->start();
        m_timer = timer;
    }
}

void DetailViewFrameController::updateNavigationButtons()
{
    const quint32 count = quint32(m_detailViewSettings->pathList().size());
    // Adding to the index avoids count - 1, which would wrap to 4294967295 for an empty list. With
    // 3 files, index 1 gives 2 < 3 and enables the button; index 2 gives 3 < 3 and disables it.
    m_nextButton->setEnabled(m_selectedIndex + 1 < count);
    m_previousButton->setEnabled(m_selectedIndex != 0);
}

void DetailViewFrameController::updateCallerManagementInfo()
{
    // The result is ignored because a caller need not name an update action.
    DetailViewCallback::sendUpdate(m_detailViewSettings.get(), m_displayFilePath);
}

void DetailViewFrameController::updateDetailView()
{
    // Browsing moves just the controller's index, so this replaces the place the user has reached
    // with the caller's selection.
    m_selectedIndex = m_detailViewSettings->selectedIndex();
    // value() gives an empty string for an index outside the list, where at() would assert.
    const QString path = m_detailViewSettings->pathList().value(int(m_selectedIndex));
    // The same file may now stand elsewhere in a changed list, so the buttons are worked out
    // again, but the viewer is kept and only refreshes its image.
    if (FileUtility::isEqualPath(path, m_displayFilePath)) {
        updateNavigationButtons();
        if (DetailViewBaseObject* viewer = m_detailViewFactory->detailView())
            viewer->updateImage();
        return;
    }
    create();
}

void DetailViewFrameController::deleteCurrentView()
{
    // This is a copy, so the removal takes effect through setPathList() below. Only the list
    // changes here; no file is deleted.
    QStringList paths = m_detailViewSettings->pathList();
    if (m_selectedIndex < quint32(paths.size()))
        paths.removeAt(int(m_selectedIndex));
    m_detailViewSettings->setPathList(paths);
    if (paths.isEmpty()) {
        stopTimer();
        // A caller may release the viewer inside its close action, which destroys this controller,
        // so no member may be used after this call.
        DetailViewCallback::sendClose(m_detailViewSettings.get(), QString(""));
        return;
    }
    // The following file moves into the freed place, so the index usually stays. Removing the last
    // of 3 files leaves index 2 with 2 paths, and it becomes 1. The subtraction cannot wrap, as
    // the empty list has already returned.
    if (m_selectedIndex >= quint32(paths.size()))
        m_selectedIndex = quint32(paths.size()) - 1;
    create();
}

void DetailViewFrameController::next()
{
    // Has no range check of its own: call it only while the next button is enabled.
    ++m_selectedIndex;
    create();
}

void DetailViewFrameController::previous()
{
    // Call only while the previous button is enabled; from 0 the unsigned index would wrap to
    // 4294967295.
    --m_selectedIndex;
    create();
}

void DetailViewFrameController::callNext()
{
    // A notification can arrive at the end of the list, so the button's state serves as the range
    // check. isEnabled() is also false while a parent widget is disabled.
    if (m_nextButton->isEnabled())
        next();
}

void DetailViewFrameController::callPrevious()
{
    if (m_previousButton->isEnabled())
        previous();
}

void DetailViewFrameController::execContextMenu(int tag)
{
    QMenu* menu = m_detailViewSettings->contextMenu();
    if (!menu)
        return;
    // Searches the top level of the menu, not its submenus, and the first action with the tag
    // wins. A disabled action ignores trigger(), yet the search still ends there.
    for (QAction* action : menu->actions()) {
        if (NSMenuUtility::tag(action) == tag) {
            action->trigger();
            return;
        }
    }
}

void DetailViewFrameController::stopTimer()
{
    if (m_timer) {
        m_timer->stop();
        // Deleted at once, not with deleteLater(), because create() tests m_timer soon afterwards
        // and starts a new timer only when it is null.
        delete m_timer.data();
    }
}

void DetailViewFrameController::incrementBrowseCount(const QString& path)
{
    // The count belongs to the catalog; without one nothing is counted.
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance()) {
        CorvexObjectPtr file;
        // 0 is the success answer; the object is tested as well, so nothing is counted without a
        // catalog entry.
        if (catalog->getFileObjectFromPath(path, &file) == 0 && file)
            catalog->incrementBrowseCount({file});
    }
    if (m_timer)
        m_timer->deleteLater();
}

// Loads the print plug-in, sees that the print settings folder exists, and then asks the registry
// for the class, in that order. A step that fails ends with false, which DetailViewFrame turns
// into its failure status.
bool DetailViewFrameController::printCurrentView()
{
    const auto main = platform::Bundle::mainBundle();
    const QString plugIn = (main ? main->bundlePath() : QString()) + QLatin1String("/PlugIns/kslmqprinthelper.plugin");
    QString error;
    const auto bundle = platform::Bundle::open(plugIn, &error);
    if (!bundle || !bundle->load(&error)) {
        qCWarning(lcViewer).noquote() << "cannot print: the print plug-in does not load:" << error;
        return false;
    }
    const QString common = GXFolderPath::usersCommonFolderPath();
    if (common.isEmpty())
        return false;
    const QString folder = common + QLatin1String("/PrintSettings");
    if (!QFileInfo(folder).isDir() && !platform::SecureFile::makeFolders(folder, &error)) {
        qCWarning(lcViewer).noquote() << "cannot print: the print settings folder cannot be made:" << error;
        return false;
    }
    // The entry class by name, and only from the print plug-in itself.
    const QString className = QStringLiteral("PrintOrderManager");
    // Canonical paths are compared so that symbolic links and ".." parts do not make one file look
    // like two.
    if (QFileInfo(platform::ClassRegistry::libraryPathOfClass(className)).canonicalFilePath()
        != QFileInfo(bundle->executablePath()).canonicalFilePath()) {
        qCWarning(lcViewer).noquote() << "cannot print:" << plugIn << "has no" << className;
        return false;
    }
    const std::unique_ptr<IPrintOrderManager> manager = platform::ClassRegistry::createAs<IPrintOrderManager>(className);
    if (!manager) {
        qCWarning(lcViewer).noquote() << "cannot print:" << className << "of" << plugIn << "has no print entry points";
        return false;
    }
    // The manager is destroyed on return, so the dialog must have finished with it by then.
    return manager->filePrintDialog(m_detailViewSettings->ownerWindow(), folder, {m_displayFilePath}, 0);
}

bool DetailViewFrameController::canChangeModePersonRegist() const
{
    // Offered for any picture that can hold a face frame: for one the catalog does not hold,
    // the click says why no face can be named on it.
    DetailViewBaseObject* viewer = m_detailViewFactory->detailView();
    return viewer && viewer->canChangeModePersonRegist();
}

// Reports the first obstacle, from general to particular, and an empty string when there is none.
// The open catalog is tested first because the other two questions are put to it.
QString DetailViewFrameController::whyNoFaceCanBeNamed() const
{
    const QString name = QFileInfo(m_displayFilePath).fileName();
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    if (!catalog || !catalog->isCatalogOpen())
        return DetailViewBundle::localizedString(QStringLiteral("DetailView_PersonNoCatalog"));
    if (!catalog->isManagedPath(m_displayFilePath))
        return DetailViewBundle::localizedString(QStringLiteral("DetailView_PersonOutsideLibrary")).arg(name);
    CorvexObjectPtr file;
    if (catalog->getFileObjectFromPath(m_displayFilePath, &file) != 0 || !file)
        return DetailViewBundle::localizedString(QStringLiteral("DetailView_PersonNotInCatalogYet")).arg(name);
    return {};
}

void DetailViewFrameController::changeModePersonRegist(bool on)
{
    // Null until create() has built a first viewer.
    DetailViewBaseObject* viewer = m_detailViewFactory->detailView();
    if (!viewer)
        return;
    // Checked just when switching on, so the mode can still be left after the catalog has been
    // closed.
    if (on) {
        if (const QString why = whyNoFaceCanBeNamed(); !why.isEmpty()) {
            MessageUtility::showMessage(why, DetailViewBundle::localizedString(QStringLiteral("DiraVude_00011")),
                                        QString(), QString(), MessageUtility::kIconInformational,
                                        m_detailViewSettings ? m_detailViewSettings->ownerWindow() : nullptr);
            return;
        }
    }
    viewer->changeModePersonRegist(on);
}

bool DetailViewFrameController::isPersonRegistMode() const
{
    DetailViewBaseObject* viewer = m_detailViewFactory->detailView();
    return viewer && viewer->isPersonRegistMode();
}
