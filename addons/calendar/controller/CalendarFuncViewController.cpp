/*
 * Builds the row of function buttons below the calendar's views and passes clicks on to the
 * CalendarViewController. initWithController() has to run first, since it creates the widgets the
 * other methods use. After that updateButtonDisplayMode() decides which buttons a display mode
 * shows, while the setters, addressed by a Button value, feed them selected files, enabled state
 * and on/off state. The button view sits in a placeholder and can be taken out and put back.
 */
#include "addons/calendar/controller/CalendarFuncViewController.h"

#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarBundle.h"

#include "common/contract/ActionControl.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/PlaceHolderView.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXHUDButton.h"
#include "platform/core/ClassRegistry.h"

#include <QHBoxLayout>

LUMENO_REGISTER_CLASS(CalendarFuncViewController, platform::Object)

namespace {

// Makes a button for one kind of action by looking its control up by type among those the host
// listed. The parent owns the button.
GXActionButton* actionButton(QWidget* parent, const QList<std::shared_ptr<ActionControl>>& controls, const char* type)
{
    auto* button = new GXActionButton(parent);
    button->applyActionControl(GXActionButton::findActionControl(controls, QLatin1String(type)));
    button->setUseCanExecute(true);
    button->setFixedSize(90, 70);
    return button;
}

// Built on the first call and shared afterwards, so the returned reference stays valid. These ids
// pick the entries of the workshop button's menu.
const QStringList& printAddOnIds()
{
    static const QStringList ids { "PhotoLayoutPrint", "CollagePrint",   "CardPrint",        "CalendarPrint",
                                   "StickerPrint",     "DiscLabelPrint", "MovieLayoutPrint", "PaperCraftPrint" };
    return ids;
}

} // namespace

CalendarFuncViewController::~CalendarFuncViewController()
{
    // The delegate goes first, so that the popup button cannot call back into an object that is
    // being destroyed.
    if (m_workshopButton)
        m_workshopButton->setDelegate(nullptr);
    // The button view is deleted on its own because it may be detached and then no longer belongs
    // to m_view. If it still sits inside, Qt removes a deleted child from its parent, so deleting
    // m_view afterwards does not delete it twice.
    delete m_actionButtonView;
    delete m_view.data();
}

void CalendarFuncViewController::initWithController(CalendarViewController* controller)
{
    m_controller = controller;
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("CalendarFunctionView"));
    auto* row = new QHBoxLayout(m_view);
    row->setContentsMargins(10, 2, 10, 2);
    m_placeHolderView = new PlaceHolderView(m_view);
    row->addWidget(m_placeHolderView, 1);

    // Stays empty when there is no controller, no host or no liaison interface; the buttons are
    // created all the same.
    QList<std::shared_ptr<ActionControl>> controls;
    if (IDiraVudeInterface* host = controller ? controller->diraVudeIF() : nullptr) {
        if (auto* liaison = host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")))
            liaison->enumActionControl(&controls);
    }
    m_actionButtonView = new GXActionButtonView;
    m_actionButtonView->setMinimumHeight(72);
    m_workshopButton = new GXActionPopupButton(m_actionButtonView);
    QImage blank(64, 36, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be filled before use.
    blank.fill(Qt::transparent);
    m_workshopButton->setImage(blank);
    m_workshopButton->applyActionControl(controls, printAddOnIds());
    m_workshopButton->setDelegate(this);
    m_workshopButton->setUseCanExecute(true);
    m_workshopButton->setFixedSize(90, 70);
    m_mendraButton = actionButton(m_actionButtonView, controls, "Mendra");
    m_filterButton = actionButton(m_actionButtonView, controls, "Effect");
    m_pdfEditButton = actionButton(m_actionButtonView, controls, "PDFEdit");
    m_movieCaptureButton = actionButton(m_actionButtonView, controls, "MovieCapture");
    // Drawn as the action buttons beside it: its picture over its caption.
    m_eventRegistButton = new GXActionButton(m_actionButtonView);
    m_eventRegistButton->setObjectName(QStringLiteral("eventRegistButton"));
    m_eventRegistButton->setPartsImage(CalendarBundle::partsImage(QStringLiteral("ActionButton_EventRegist")));
    m_eventRegistButton->setFixedSize(90, 70);
    m_personSettingButton = new GXHUDButton(m_actionButtonView);
    // This button keeps an on/off state, which setButtonState() sets from outside.
    m_personSettingButton->setButtonType(GXHUDButtonCell::OnOff);
    m_personSettingButton->setPartsImage(CalendarBundle::partsImage(QStringLiteral("ActionButton_Person")));
    m_personSettingButton->setToolTip(CalendarBundle::localizedString(QStringLiteral("Calendar_00094")));
    m_personSettingButton->setFixedSize(90, 70);

    // m_view is the context object of these connections, so they end when it is destroyed. The
    // workshop button is missing here on purpose of its menu: its choices arrive through the
    // delegate, in actionPopupButtonMenuDidSelect().
    QObject::connect(m_mendraButton, &QAbstractButton::clicked, m_view, [this] { m_controller->performMendra(); });
    QObject::connect(m_filterButton, &QAbstractButton::clicked, m_view, [this] { m_controller->performFilter(); });
    QObject::connect(m_pdfEditButton, &QAbstractButton::clicked, m_view, [this] { m_controller->moveToPdfEdit(); });
    QObject::connect(m_movieCaptureButton, &QAbstractButton::clicked, m_view,
                     [this] { m_controller->moveToMovieCapture(); });
    QObject::connect(m_eventRegistButton, &QAbstractButton::clicked, m_view, [this] { m_controller->registerEvent(); });
    QObject::connect(m_personSettingButton, &QAbstractButton::clicked, m_view, [this] { m_controller->personSettings(); });
    attachActionButtonView();
}

QWidget* CalendarFuncViewController::view()
{
    return m_view;
}

void CalendarFuncViewController::attachActionButtonView()
{
    m_placeHolderView->setDisplayView(m_actionButtonView);
}

// Empties the placeholder and hands the button view out. It is only lent: the destructor still
// deletes it, so the receiver must not. attachActionButtonView() puts it back.
GXActionButtonView* CalendarFuncViewController::detachActionButtonView()
{
    m_placeHolderView->setDisplayView(nullptr);
    return m_actionButtonView;
}

void CalendarFuncViewController::updateButtonDisplayMode(int mode)
{
    // Thumbnail mode 1 matters in the day and event detail modes only: there the person settings
    // button appears and the workshop button is left out.
    const bool viewer = m_controller && m_controller->thumbnailMode() == 1;
    switch (mode) {
    case CalendarViewController::kModeMonth:
    case CalendarViewController::kModeEventList:
        m_shown = { m_workshopButton, m_eventRegistButton };
        // Each switch to one of these modes starts with the event button disabled; it stays so
        // until setButtonEnabled() turns it on, so that call has to come after this one.
        m_eventRegistButton->setEnabled(false);
        break;
    case CalendarViewController::kModeDay:
    case CalendarViewController::kModeEventDetail:
        if (viewer)
            m_shown = { m_mendraButton, m_filterButton, m_movieCaptureButton, m_pdfEditButton, m_personSettingButton };
        else
            m_shown = { m_workshopButton, m_mendraButton, m_filterButton, m_movieCaptureButton, m_pdfEditButton };
        break;
    default:
        // An unknown mode leaves the buttons, their visibility and the texts as they were.
        return;
    }
    // Goes through all seven buttons, not just the ones to show, so that those of the previous
    // mode are hidden. The casts give the list one common element type.
    for (QWidget* button : { static_cast<QWidget*>(m_workshopButton), static_cast<QWidget*>(m_mendraButton),
                             static_cast<QWidget*>(m_filterButton), static_cast<QWidget*>(m_pdfEditButton),
                             static_cast<QWidget*>(m_movieCaptureButton), static_cast<QWidget*>(m_eventRegistButton),
                             static_cast<QWidget*>(m_personSettingButton) })
        button->setVisible(m_shown.contains(button));
    m_actionButtonView->setActionButtonList(m_shown);
    // The same button serves two purposes: in the event list it takes texts 00142 and 00143, in
    // every other handled mode 00023 and 00024.
    const bool list = mode == CalendarViewController::kModeEventList;
    const QString title = CalendarBundle::localizedString(QLatin1String(list ? "Calendar_00142" : "Calendar_00023"));
    const QString tip = CalendarBundle::localizedString(QLatin1String(list ? "Calendar_00143" : "Calendar_00024"));
    m_eventRegistButton->setText(title);
    m_eventRegistButton->setToolTip(tip);
    m_eventRegistButton->setAccessibleName(title);
}

QWidget* CalendarFuncViewController::buttonWidget(Button button) const
{
    switch (button) {
    case kMendraButton:
        return m_mendraButton;
    case kFilterButton:
        return m_filterButton;
    case kPdfEditButton:
        return m_pdfEditButton;
    case kMovieCaptureButton:
        return m_movieCaptureButton;
    case kWorkshopButton:
        return m_workshopButton;
    case kPersonSettingButton:
        return m_personSettingButton;
    case kEventRegistButton:
        return m_eventRegistButton;
    }
    // Reached only for a value outside the enumeration; the setters below test for null and then
    // do nothing.
    return nullptr;
}

void CalendarFuncViewController::setSelectedObjects(Button button, const QStringList& paths)
{
    // The paths are wrapped as variants, the form both kinds of button take. A button that is
    // neither the workshop button nor a GXActionButton ignores the call.
    const QVariantList objects(paths.cbegin(), paths.cend());
    if (button == kWorkshopButton)
        m_workshopButton->setSelectedObjects(objects);
    else if (auto* action = dynamic_cast<GXActionButton*>(buttonWidget(button)))
        action->setSelectedObjects(objects);
}

void CalendarFuncViewController::setButtonEnabled(Button button, bool enabled)
{
    if (QWidget* widget = buttonWidget(button))
        widget->setEnabled(enabled);
}

void CalendarFuncViewController::setButtonState(Button button, int state)
{
    // Only state 1 checks the button; 0 and any other value, such as -1, uncheck it. Buttons that
    // are not a GXHUDButton are left alone.
    if (auto* hud = dynamic_cast<GXHUDButton*>(buttonWidget(button)))
        hud->setChecked(state == 1);
}

// Delegate call of the workshop button: the type of the chosen menu entry tells the controller
// which print function to start.
void CalendarFuncViewController::actionPopupButtonMenuDidSelect(GXActionPopupButton* button)
{
    if (m_controller && button)
        m_controller->performWorkshop(button->selectedLiaisonType());
}
