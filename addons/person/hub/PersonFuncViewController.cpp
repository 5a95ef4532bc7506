/*
 * Builds two rows of action buttons and routes their clicks to the hub. The panel row holds the
 * print button and a button view whose contents updateButtonDisplayMode picks by mode; the detail
 * row is a separate top-level widget with a fixed set of buttons. Both rows are configured from
 * one list of action controls, fetched from the host once during construction. Most buttons report
 * through clicked, but the workshop popup reports its menu choice through the delegate call at the
 * end, which passes the chosen type on to the hub.
 */
#include "addons/person/hub/PersonFuncViewController.h"

#include "addons/person/hub/PersonViewController.h"
#include "addons/person/support/PersonBundle.h"

#include "common/contract/ActionControl.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXHUDButton.h"

#include <QHBoxLayout>

namespace {

// Picks the control of the given type out of the host's list and applies it to a new button owned
// by the parent. The panel and the detail row both use it, so their matching buttons get the same
// control.
GXActionButton* actionButton(QWidget* parent, const QList<std::shared_ptr<ActionControl>>& controls, const char* type)
{
    auto* button = new GXActionButton(parent);
    button->applyActionControl(GXActionButton::findActionControl(controls, QLatin1String(type)));
    return button;
}

} // namespace

// The add-ons offered in the workshop button's popup. The list is built on the first call and then
// shared by reference.
const QStringList& PersonFuncViewController::printAddOnIds()
{
    static const QStringList ids {"PhotoLayoutPrint", "CollagePrint",   "CardPrint",        "CalendarPrint",
                                  "StickerPrint",     "DiscLabelPrint", "MovieLayoutPrint", "PaperCraftPrint"};
    return ids;
}

PersonFuncViewController::PersonFuncViewController(PersonViewController* hub)
    : m_hub(hub)
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("PersonFunctionView"));
    auto* row = new QHBoxLayout(m_view);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(8);

    // Stays empty when there is no host or it does not offer the liaison interface; the buttons
    // are still created, so the rest of the class can use their pointers without checking.
    QList<std::shared_ptr<ActionControl>> controls;
    if (IDiraVudeInterface* host = hub->diraVudeIF()) {
        if (auto* liaison = host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")))
            liaison->enumActionControl(&controls);
    }

    m_printButton = new GXHUDButton(m_view);
    m_printButton->setPartsImage(GXPartsImage::libraryPartsImage(QStringLiteral("ActionButton_Print")));
    m_printButton->setToolTip(PersonBundle::localizedString("Person_00065"));
    m_printButton->setFixedSize(96, 28);
    // The lambda reads m_hub and the button through this when clicked. With m_view as context, the
    // connection ends when the panel is deleted.
    QObject::connect(m_printButton, &QAbstractButton::clicked, m_view, [this] { m_hub->print(m_printButton); });

    m_workshopButton = new GXActionPopupButton(m_view);
    QImage blank(64, 36, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so without the fill the button would show random
    // content.
    blank.fill(Qt::transparent);
    m_workshopButton->setImage(blank);
    m_workshopButton->applyActionControl(controls, printAddOnIds());
    // The choice made in the popup comes back through actionPopupButtonMenuDidSelect, which is why
    // this button has no clicked connection like its neighbours.
    m_workshopButton->setDelegate(this);
    m_mendraButton = actionButton(m_view, controls, "Mendra");
    m_filterButton = actionButton(m_view, controls, "Effect");
    m_pdfEditButton = actionButton(m_view, controls, "PDFEdit");
    // The casts give the initializer list a single element type; the buttons are of different
    // classes and the type could not be deduced otherwise.
    for (GXHUDButton* b : {static_cast<GXHUDButton*>(m_workshopButton), static_cast<GXHUDButton*>(m_mendraButton),
                           static_cast<GXHUDButton*>(m_filterButton), static_cast<GXHUDButton*>(m_pdfEditButton)})
        b->setFixedSize(90, 70);
    m_workshopButton->setUseCanExecute(true);
    m_mendraButton->setUseCanExecute(true);
    m_filterButton->setUseCanExecute(true);
    m_pdfEditButton->setUseCanExecute(true);
    QObject::connect(m_mendraButton, &QAbstractButton::clicked, m_view, [this] { m_hub->performMendra(m_mendraButton); });
    QObject::connect(m_filterButton, &QAbstractButton::clicked, m_view, [this] { m_hub->performFilter(m_filterButton); });
    QObject::connect(m_pdfEditButton, &QAbstractButton::clicked, m_view, [this] { m_hub->moveToPdfEdit(m_pdfEditButton); });

    // Part of the row in person list mode only; see updateButtonDisplayMode. It takes no action
    // control from the host, so its picture and tool tip come from the add-on's own bundle.
    m_profileRegistButton = new GXHUDButton(m_view);
    m_profileRegistButton->setPartsImage(PersonBundle::partsImage(QStringLiteral("ActionButton_ProfileRegist")));
    m_profileRegistButton->setToolTip(PersonBundle::localizedString("Person_00011"));
    m_profileRegistButton->setFixedSize(90, 70);
    QObject::connect(m_profileRegistButton, &QAbstractButton::clicked, m_view,
                     [this] { m_hub->registerProfile(m_profileRegistButton); });

    m_printButton->setObjectName(QStringLiteral("oPrintButton"));
    m_workshopButton->setObjectName(QStringLiteral("oWorkshopButton"));
    m_mendraButton->setObjectName(QStringLiteral("oMendraButton"));
    m_filterButton->setObjectName(QStringLiteral("oFilterButton"));
    m_pdfEditButton->setObjectName(QStringLiteral("oPdfEditButton"));
    m_profileRegistButton->setObjectName(QStringLiteral("oProfileRegistButton"));
    // The row shows the buttons of the mode; until a button joins it, it is not drawn.
    for (QWidget* button : std::initializer_list<QWidget*> {m_workshopButton, m_mendraButton, m_filterButton,
                                                            m_pdfEditButton, m_profileRegistButton})
        button->hide();
    m_actionButtonView = new GXActionButtonView(m_view);
    m_actionButtonView->setMinimumHeight(72);
    // The print button sits beside the button view, not in it, so a change of mode does not remove
    // it.
    row->addWidget(m_printButton, 0, Qt::AlignVCenter);
    row->addWidget(m_actionButtonView, 1);

    // The detail viewer's row; the viewer shows it, so it is no child of the panel.
    m_detailActionButtonView = new GXActionButtonView;
    // A widget can have only one parent, so this row needs its own Mendra and Effect buttons and
    // cannot borrow the panel's.
    m_detailMendraButton = actionButton(m_detailActionButtonView, controls, "Mendra");
    m_detailFilterButton = actionButton(m_detailActionButtonView, controls, "Effect");
    m_detailMendraButton->setUseCanExecute(true);
    m_detailFilterButton->setUseCanExecute(true);
    m_detailPersonSettingButton = new GXHUDButton(m_detailActionButtonView);
    m_detailPersonSettingButton->setButtonType(GXHUDButtonCell::OnOff);
    m_detailPersonSettingButton->setPartsImage(PersonBundle::partsImage(QStringLiteral("ActionButton_Person")));
    m_detailPersonSettingButton->setToolTip(PersonBundle::localizedString("Person_00041"));
    for (GXHUDButton* b : {static_cast<GXHUDButton*>(m_detailMendraButton),
                           static_cast<GXHUDButton*>(m_detailFilterButton), m_detailPersonSettingButton})
        b->setFixedSize(90, 70);
    QObject::connect(m_detailMendraButton, &QAbstractButton::clicked, m_detailActionButtonView,
                     [this] { m_hub->performMendra(m_detailMendraButton); });
    QObject::connect(m_detailFilterButton, &QAbstractButton::clicked, m_detailActionButtonView,
                     [this] { m_hub->performFilter(m_detailFilterButton); });
    QObject::connect(m_detailPersonSettingButton, &QAbstractButton::clicked, m_detailActionButtonView,
                     [this] { m_hub->personSettings(m_detailPersonSettingButton); });
    // Set once here: updateButtonDisplayMode changes the panel's row and leaves this one alone.
    m_detailActionButtonView->setActionButtonList({m_detailMendraButton, m_detailFilterButton, m_detailPersonSettingButton});
}

PersonFuncViewController::~PersonFuncViewController()
{
    // The button holds a pointer to this object as its delegate, so it is cleared before the
    // teardown and nothing can call back into an object that is going away.
    m_workshopButton->setDelegate(nullptr);
    // Deleted separately because it is not a child of m_view. Each view takes its child buttons
    // with it.
    delete m_detailActionButtonView.data();
    delete m_view.data();
}

void PersonFuncViewController::updateButtonDisplayMode(qint32 mode)
{
    // The person list gets the workshop and profile buttons. Any other mode value, even an unknown
    // one, gets the four photo actions, so a new mode needs a branch here if it should differ.
    if (mode == PersonViewController::kModePersonList)
        m_actionButtonView->setActionButtonList({m_workshopButton, m_profileRegistButton});
    else
        m_actionButtonView->setActionButtonList({m_workshopButton, m_mendraButton, m_filterButton, m_pdfEditButton});
}

void PersonFuncViewController::actionPopupButtonMenuDidSelect(GXActionPopupButton* button)
{
    // A null button is passed on as an empty type, so the hub is called in either case and has to
    // cope with an empty string.
    m_hub->actionPopupButtonMenuDidSelect(button ? button->selectedLiaisonType() : QString());
}
