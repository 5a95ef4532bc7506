// The hub's life, display modes, screens, control state and zoom.
#include "addons/person/hub/PersonViewController.h"

#include "addons/person/data/PersonViewDataManager.h"
#include "addons/person/hub/PersonControlViewController.h"
#include "addons/person/hub/PersonFuncViewController.h"
#include "addons/person/hub/PersonViewMenuController.h"
#include "addons/person/ignored/IgnoredPersonViewController.h"
#include "addons/person/registered/RegisteredPersonGroupViewController.h"
#include "addons/person/photos/RegisteredPersonViewController.h"
#include "addons/person/support/PersonViewResource.h"
#include "addons/person/support/PersonViewSettings.h"
#include "addons/person/unregistered/UnregisteredPersonViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/contract/PlaceHolderView.h"
#include "common/counters/SurveyWrapper.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionPopupButton.h"
#include "controls/hud/GXAreaView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "controls/stack/GXTitleThumbnailStackView.h"

#include "platform/core/NotificationCenter.h"

#include <QResizeEvent>

#include <cmath>

namespace {

// Taken from the bottom of the hub's view while the panel is shown; layoutAreas uses it both for
// the panel's height and for what the main area loses.
constexpr int kFuncPanelHeight = 80;

// The hub's view: lays its two areas out whenever it changes size.
class PersonHubView : public QWidget {
public:
    explicit PersonHubView(PersonViewController* hub)
        : m_hub(hub)
    {
        setObjectName(QStringLiteral("PersonView"));
        QPalette colours = palette();
        colours.setColor(QPalette::Window, GXBasicWindowColors::baseColor());
        setPalette(colours);
        setAutoFillBackground(true);
    }

protected:
    // The areas are placed by hand with setGeometry and no Qt layout follows the view's size, so
    // without this call they would keep their old places.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_hub->layoutAreas();
    }

private:
    PersonViewController* m_hub;
};

// The action buttons take their selection as variants, so each path is wrapped in one, in the same
// order.
QVariantList pathsAsObjects(const QStringList& paths)
{
    return QVariantList(paths.cbegin(), paths.cend());
}

} // namespace

PersonViewController::PersonViewController(IDiraVudeInterface* host)
    : m_host(host)
{
    // The view comes first because it is the parent of the main and the function area. The control
    // area has no parent here, so the destructor deletes it separately.
    m_view = new PersonHubView(this);
    m_mainPlaceHolder = new PlaceHolderView(m_view);
    m_funcPlaceHolder = new PlaceHolderView(m_view);
    m_controlPlaceHolder = new PlaceHolderView;
    m_controlPlaceHolder->setObjectName(QStringLiteral("PersonControlArea"));
    m_controlPlaceHolder->setFixedHeight(30);

    // The three controllers receive a hub that is still being built: the settings, the data
    // manager and the survey do not exist yet, so their constructors must not use them.
    m_funcViewController = std::make_unique<PersonFuncViewController>(this);
    m_controlViewController = std::make_unique<PersonControlViewController>(this);
    m_menuController = std::make_unique<PersonViewMenuController>(this);
    m_funcPlaceHolder->setDisplayView(m_funcViewController->view());

    m_settings = std::make_unique<PersonViewSettings>();
    // Without stored settings these starting values apply; a successful load skips the whole
    // block.
    if (!m_settings->load()) {
        m_settings->setUnregisteredThumbnailMode(1);
        m_settings->setRegisteredThumbnailMode(2);
        m_settings->setIgnoredThumbnailMode(1);
        m_settings->setSortType(1);
        m_settings->setSortMode(1);
    }
    // This check also covers loaded settings: a stored mode other than 1 or 2, such as 0, is
    // replaced by 1.
    if (m_settings->ignoredThumbnailMode() != 1 && m_settings->ignoredThumbnailMode() != 2)
        m_settings->setIgnoredThumbnailMode(1);
    m_personViewDataManager = std::make_unique<PersonViewDataManager>();
    m_groupType = QLatin1String(kUnregisteredPersonGroup);
    m_survey = std::make_shared<SurveyWrapper>();
    m_survey->initialize();
    m_survey->initializeCounterInfo(kCounterFileName, nullptr, 0);
    m_personViewDataManager->setSurvey(m_survey);

    // The callback holds a bare pointer to the hub, so the registration must end before the hub
    // does; m_liaisonObserver is kept for that.
    m_liaisonObserver = platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("responseLiaisonResultNotification"), static_cast<platform::Object*>(this),
        [this](const platform::Notification& n) {
            // Posted on the main thread when the run loop is idle.
            responseLiaisonResultNotification(n.userInfo);
        });
    // Places the areas once without waiting for the first resize event.
    layoutAreas();
}

PersonViewController::~PersonViewController()
{
    // The order matters. The observer goes first so that no notification reaches a hub half taken
    // down. The screens go next, while the panels still exist, because a screen calls
    // updateControlState and that uses the panels unchecked.
    platform::NotificationCenter::defaultCenter().removeObserver(m_liaisonObserver);
    releaseScreens();
    m_menuController.reset();
    m_controlViewController.reset();
    m_funcViewController.reset();
    m_survey->terminate();
    // Both are guarded pointers: if a widget was already deleted elsewhere, the pointer is null
    // and delete does nothing. Deleting the view also deletes the areas that are still its
    // children.
    delete m_controlPlaceHolder.data();
    delete m_view.data();
}

// Must come before createView to have effect on the slider, whose range is read there; without
// resources it runs from 0 to 0.
void PersonViewController::setResources(std::shared_ptr<PersonViewResource> resources)
{
    m_resources = std::move(resources);
}

// ---- Life of the view --------------------------------------------------------------------------

QWidget* PersonViewController::createView()
{
    const qint32 mode = updateDisplayMode();
    GXHUDSlider* slider = m_controlViewController->oSlider();
    const double convert = m_resources ? m_resources->sliderLogicConvertValue() : 0;
    {
        // The signals are held back because the screen to be zoomed is not built yet; updateView
        // applies the value at its end. The range is set before the value, since a Qt slider
        // clamps a value to its current range.
        const QSignalBlocker quiet(slider);
        slider->setMinimum(int(m_resources ? m_resources->sliderMinValue() : 0));
        slider->setMaximum(int(m_resources ? m_resources->sliderMaxValue() : 0));
        // The slider holds whole numbers and the settings hold the zoom step. With a factor of
        // 100, a stored 1.5 puts the slider at 150, and sliderValue turns that back into 1.5.
        slider->setValue(int(std::lround(m_settings->sliderDefault() * convert)));
    }
    m_controlPlaceHolder->setDisplayView(m_controlViewController->view());
    updateView(mode);
    return m_view;
}

bool PersonViewController::canDestroyView()
{
    // What is to be kept is copied into the settings first and written by save at the end. The
    // unregistered screen adds its own values, which it can do only while it is the current one.
    m_settings->setSliderDefault(sliderValue());
    if (m_displayMode == kModeUnregistered && m_unregisteredPersonViewController)
        m_unregisteredPersonViewController->saveSettings(m_settings.get());
    m_survey->writeCounterInfo(kCounterFileName);
    m_settings->save();
    return true;
}

// Tells the current screen to let go of its view but keeps the screen object; releaseScreens or
// the hub's destructor frees that.
void PersonViewController::destroyView()
{
    if (IPersonMainViewController* screen = currentViewController())
        screen->destroyView();
}

StatusCode PersonViewController::notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates,
                                                     platform::Object* view)
{
    // The current screen alone is told. The other modes have no screen object at this time; a new
    // one is built when the mode changes.
    IPersonMainViewController* screen = currentViewController();
    return screen ? screen->notifyDataBaseEvent(state, updates, view) : kStatusOK;
}

double PersonViewController::sliderValue() const
{
    const double convert = m_resources ? m_resources->sliderLogicConvertValue() : 0;
    // A factor of 0, as when there are no resources, would divide by zero; the result is then step
    // 0, which sliderValueChanged turns into scale 1.
    return convert != 0 ? m_controlViewController->oSlider()->value() / convert : 0;
}

// ---- Modes and screens ---------------------------------------------------------------------------

qint32 PersonViewController::updateDisplayMode()
{
    // This value stays for a group type that matches none of the three, and updateMainView then
    // falls back to the unregistered persons.
    qint32 mode = kModeNone;
    if (m_groupType == QLatin1String(kRegisteredPersonGroup)) {
        // An empty id or the group's own name means the node of all registered persons and gives
        // the list. Another id, say 17, means one person and gives that person's photos.
        mode = (m_groupId.isEmpty() || m_groupId == QLatin1String(kRegisteredPersonGroup)) ? kModePersonList
                                                                                            : kModePersonPhotos;
    } else if (m_groupType == QLatin1String(kUnregisteredPersonGroup)) {
        mode = kModeUnregistered;
    } else if (m_groupType == QLatin1String(kIgnoredPersonGroup)) {
        mode = kModeIgnored;
    }
    m_settings->setDisplayMode(mode);
    return mode;
}

void PersonViewController::updateView(qint32 mode)
{
    auto* controller = m_host ? m_host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController"))
                              : nullptr;
    // The lock is released below only if it was obtained here, so a lock held by someone else
    // stays in place.
    const bool locked = controller && controller->lockViewManagerIfNeeded();
    // The screen is built first because the calls after it work on it. They pass m_displayMode
    // instead of the argument, since updateMainView may have replaced an unknown mode.
    updateMainView(mode);
    m_funcViewController->updateButtonDisplayMode(m_displayMode);
    updateControlState();
    m_controlViewController->updateDisplayMode(m_displayMode);
    m_survey->incrementCounterInfo("LaunchPV");
    // A new screen does not know the slider's position, so the current zoom is applied to it.
    sliderValueChanged(sliderValue());
    clearInfoView();
    if (locked)
        controller->unlockViewManager();
}

// Frees whichever screen exists; currentViewController returns null from here until updateMainView
// has built the next one.
void PersonViewController::releaseScreens()
{
    m_registeredPersonGroupViewController.reset();
    m_registeredPersonViewController.reset();
    m_unregisteredPersonViewController.reset();
    m_ignoredPersonViewController.reset();
}

void PersonViewController::updateMainView(qint32 mode)
{
    // The old screen is destroyed before the new one is made. When the change starts in a handler
    // of the old screen, such as a double-click on a person, that handler must not touch its own
    // members after this returns.
    releaseScreens();
    // A view opened without one of the three nodes shows the unregistered persons.
    if (mode != kModePersonPhotos && mode != kModePersonList && mode != kModeIgnored)
        mode = kModeUnregistered;
    // Set before the screen is built, because during createView a screen asks the hub for the mode
    // to choose between person and face ids.
    m_displayMode = mode;
    m_settings->setDisplayMode(mode);
    IPersonMainViewController* screen = nullptr;
    switch (mode) {
    case kModePersonPhotos:
        m_registeredPersonViewController = std::make_unique<RegisteredPersonViewController>(this);
        screen = m_registeredPersonViewController.get();
        break;
    case kModePersonList:
        m_registeredPersonGroupViewController = std::make_unique<RegisteredPersonGroupViewController>(this);
        screen = m_registeredPersonGroupViewController.get();
        break;
    case kModeIgnored:
        m_ignoredPersonViewController = std::make_unique<IgnoredPersonViewController>(this);
        screen = m_ignoredPersonViewController.get();
        break;
    default:
        m_unregisteredPersonViewController = std::make_unique<UnregisteredPersonViewController>(this);
        m_unregisteredPersonViewController->setSurvey(m_survey);
        screen = m_unregisteredPersonViewController.get();
        break;
    }
    if ((mode == kModePersonPhotos || mode == kModeIgnored) && screen->areaView())
        screen->areaView()->setNeedsBackground(true);
    // By now the screen is stored in its member, so the updateControlState it triggers while
    // building finds it through currentViewController. Its view exists only after this call.
    screen->createView(m_groupId);
    m_mainPlaceHolder->setDisplayView(screen->view());
}

void PersonViewController::changeCurrentView(const QString& groupType, const QString& groupId)
{
    // Both values are required, so the list of all registered persons is asked for with the
    // group's name as the id, not with an empty one.
    if (groupType.isEmpty() || groupId.isEmpty())
        return;
    m_groupType = groupType;
    // For the other two groups the id stays as it was; updateDisplayMode looks at it only for
    // registered persons.
    if (groupType == QLatin1String(kRegisteredPersonGroup))
        m_groupId = groupId;
    updateView(updateDisplayMode());
}

IPersonMainViewController* PersonViewController::currentViewController() const
{
    switch (m_displayMode) {
    case kModePersonPhotos:
        return m_registeredPersonViewController.get();
    case kModePersonList:
        return m_registeredPersonGroupViewController.get();
    case kModeUnregistered:
        return m_unregisteredPersonViewController.get();
    case kModeIgnored:
        return m_ignoredPersonViewController.get();
    default:
        return nullptr;
    }
}

QWidget* PersonViewController::currentView() const
{
    IPersonMainViewController* screen = currentViewController();
    if (!screen)
        return nullptr;
    // The unregistered screen shows its persons in a stack view, while the other screens show a
    // grid.
    if (m_displayMode == kModeUnregistered)
        return screen->stackView();
    return screen->collectionView();
}

void PersonViewController::updateControlState()
{
    IPersonMainViewController* screen = currentViewController();
    PersonFuncViewController* panel = m_funcViewController.get();
    panel->printButton()->setEnabled(true);
    panel->workshopButton()->setEnabled(true);
    // In the list the selection is made of persons, so the ids decide and only the profile button
    // follows them. The return leaves the objects of the action buttons untouched.
    if (m_displayMode == kModePersonList) {
        const bool selected = screen && !screen->selectedIdArray().isEmpty();
        panel->profileRegistButton()->setEnabled(selected);
        return;
    }
    // No screen gives an empty list, which clears the buttons' selection. On a grid screen with
    // its viewer open, the list holds just the photo shown there.
    const QVariantList selection = screen ? pathsAsObjects(screen->selectedFilePathArray()) : QVariantList();
    panel->workshopButton()->setSelectedObjects(selection);
    panel->mendraButton()->setSelectedObjects(selection);
    panel->filterButton()->setSelectedObjects(selection);
    panel->pdfEditButton()->setSelectedObjects(selection);
    m_controlViewController->updateDisplayMode(m_displayMode);
}

void PersonViewController::showActionButton(bool show)
{
    m_showsActionButton = show;
    layoutAreas();
}

void PersonViewController::layoutAreas()
{
    // The view pointer is still empty while the view is being constructed, and empty again once
    // the widget is gone.
    if (!m_view)
        return;
    const int width = m_view->width();
    const int height = m_view->height();
    if (m_showsActionButton) {
        // At 800 by 600 the main area gets 520 rows and the panel starts at 520. At a height of 50
        // the main area shrinks to 0 and the panel starts at 0, cut off by the view's edge, where
        // a plain subtraction would give negative sizes.
        m_mainPlaceHolder->setGeometry(0, 0, width, std::max(0, height - kFuncPanelHeight));
        m_funcPlaceHolder->setGeometry(0, std::max(0, height - kFuncPanelHeight), width, kFuncPanelHeight);
        m_funcPlaceHolder->show();
    } else {
        m_mainPlaceHolder->setGeometry(0, 0, width, height);
        m_funcPlaceHolder->hide();
    }
}

void PersonViewController::displayThumbnailView()
{
    if (IPersonMainViewController* screen = currentViewController(); screen && m_displayMode != kModePersonList) {
        screen->showThumbnailView();
        // A detail view can put controls of its own into this area through setControlView, so the
        // hub's are brought back with the thumbnails.
        m_controlPlaceHolder->setDisplayView(m_controlViewController->view());
        m_controlViewController->updateDisplayMode(m_displayMode);
    }
    m_controlViewController->oThumbnailDisplayButton()->setChecked(true);
    m_controlViewController->oDetailDisplayButton()->setChecked(false);
}

void PersonViewController::displayDetailView()
{
    // The person list has no detail view. On the other screens it is the screen that picks the
    // photo, and it may open nothing when none is selected.
    if (IPersonMainViewController* screen = currentViewController(); screen && m_displayMode != kModePersonList)
        screen->showDetailView();
}

void PersonViewController::setControlView(QWidget* view)
{
    m_controlPlaceHolder->setDisplayView(view);
}

void PersonViewController::sliderValueChanged(double value)
{
    IPersonMainViewController* screen = currentViewController();
    if (screen) {
        const double m = m_resources ? m_resources->thumbnailMinSize() : 0;
        const double p = screen->imagePadding();
        // A cell is the image m plus the padding p, and only the image doubles with each step.
        // With m = 100 and p = 10, step 1 gives (200 + 10) / 110, about 1.91, and step 0 gives
        // exactly 1. The check keeps a sum of 0 out of the division.
        const double scale = (m + p) != 0 ? (m * std::pow(2.0, value) + p) / (m + p) : 1.0;
        if (m_displayMode == kModeUnregistered)
            screen->setScale(scale);
        else if (GXCollectionView* grid = screen->collectionView())
            grid->layoutManager()->setScale(scale);
    }
    m_controlViewController->updateZoomButtonStatus();
}

void PersonViewController::personSettings(QAbstractButton* sender)
{
    // The command works on faces, and the list shows whole persons, so it does nothing there.
    if (m_displayMode == kModePersonList)
        return;
    if (IPersonMainViewController* screen = currentViewController())
        screen->personSettings(sender);
}
