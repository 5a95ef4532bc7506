/*
 * Shows the general settings in a check box and two linked popups, and builds a new
 * GeneralSettings from them on request. The country list depends on the selected region, so the
 * region has to be selected before the countries are filled and one of them is looked up. The tags
 * last loaded or settled on are kept, so that a click handler can tell a real change from choosing
 * the same entry again.
 */
#include "app/preferences/GeneralSettingsController.h"

#include "app/common/HostBundle.h"
#include "app/preferences/RegionTable.h"

#include "common/settings/GeneralSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <typeinfo>

GeneralSettingsController::GeneralSettingsController(DiraVudeController& host, QWidget* parent)
    : SettingsBaseController(host, parent)
{
    setObjectName(QStringLiteral("GeneralSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    m_fileNameDisplay = new QCheckBox(HostBundle::text("Preference_FileNameDisplay"), this);
    m_fileNameDisplay->setObjectName(QStringLiteral("oFileNameDisplay"));
    layout->addWidget(m_fileNameDisplay);
    layout->addSpacing(12);
    auto* form = new QFormLayout;
    m_regionPopup = new QComboBox(this);
    m_regionPopup->setObjectName(QStringLiteral("oRegionPopup"));
    m_countryOrAreaPopup = new QComboBox(this);
    m_countryOrAreaPopup->setObjectName(QStringLiteral("oCountryOrAreaPopup"));
    m_countryOrAreaPopup->setMaxVisibleItems(16);
    form->addRow(HostBundle::text("Preference_Region"), m_regionPopup);
    form->addRow(HostBundle::text("Preference_CountryOrArea"), m_countryOrAreaPopup);
    layout->addLayout(form);
    addDefaultsButtonRow(layout);

    // The regions come first because filling the countries reads the selected region's tag.
    initializeRegionPopupButton();
    initCountryOrAreaItem();
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so loading
    // settings never brings up the change message.
    QObject::connect(m_regionPopup, &QComboBox::activated, this, [this] { regionPopupClick(); });
    QObject::connect(m_countryOrAreaPopup, &QComboBox::activated, this, [this] { areaPopupClick(); });
}

int GeneralSettingsController::selectedTag(const QComboBox* popup) const
{
    // An empty popup has index -1 and yields tag 0.
    return popup->currentIndex() < 0 ? 0 : popup->currentData().toInt();
}

void GeneralSettingsController::selectTag(QComboBox* popup, int tag)
{
    const int index = popup->findData(tag);
    // A tag without an entry leaves the selection as it was.
    if (index >= 0)
        popup->setCurrentIndex(index);
}

void GeneralSettingsController::initializeRegionPopupButton()
{
    m_regionPopup->clear();
    for (const RegionTable::Region& region : RegionTable::regions())
        m_regionPopup->addItem(HostBundle::text(region.titleKey), region.tag);
}

void GeneralSettingsController::initCountryOrAreaItem()
{
    m_lastRegionTag = selectedTag(m_regionPopup);
    m_countryOrAreaPopup->clear();
    for (const RegionTable::Area& area : RegionTable::areasOfRegion(m_lastRegionTag))
        m_countryOrAreaPopup->addItem(HostBundle::text(area.titleKey), area.areaTag);
}

void GeneralSettingsController::setViewItemElements(const std::shared_ptr<platform::Object>& object)
{
    const auto settings = std::dynamic_pointer_cast<GeneralSettings>(object);
    // The cast gives null for null or a foreign class; the typeid test also turns away classes
    // derived from GeneralSettings.
    if (!settings || typeid(*settings) != typeid(GeneralSettings))
        return;
    // This runs for the defaults too. The test that follows compares pointers, so only the very
    // object held as the defaults stops there, not an equal copy.
    m_fileNameDisplay->setChecked(settings->fileNameDisplay());
    // Defaults reset only the file-name display.
    if (settings == m_defaultSettings)
        return;
    if (!settings->region().isEmpty()) {
        selectTag(m_regionPopup, RegionTable::regionToTag(settings->region()));
        m_lastRegionTag = selectedTag(m_regionPopup);
    }
    if (!settings->countryOrArea().isEmpty()) {
        // The countries must match the region selected just above, or the saved country's tag
        // would be searched for in another region's list.
        initCountryOrAreaItem();
        selectTag(m_countryOrAreaPopup, RegionTable::areaToTag(settings->region(), settings->countryOrArea()));
        m_lastAreaTag = selectedTag(m_countryOrAreaPopup);
    }
}

std::shared_ptr<platform::Object> GeneralSettingsController::viewItemElements()
{
    auto settings = std::make_shared<GeneralSettings>();
    settings->setFileNameDisplay(m_fileNameDisplay->isChecked());
    const int region = selectedTag(m_regionPopup);
    settings->setRegion(RegionTable::tagToRegion(region));
    settings->setCountryOrArea(RegionTable::tagToArea(region, selectedTag(m_countryOrAreaPopup)));
    return settings;
}

void GeneralSettingsController::showChangeMessage()
{
    if (m_isDisplayChangeMessage)
        return;
    // Set before the message goes up, so a click handled while it is showing cannot bring up a
    // second one.
    m_isDisplayChangeMessage = true;
    showMessageWithID(kChangeMessage);
}

void GeneralSettingsController::regionPopupClick()
{
    // Choosing the same region again also arrives here; going on would refill the list and lose
    // the selected country.
    if (selectedTag(m_regionPopup) == m_lastRegionTag)
        return;
    showChangeMessage();
    initCountryOrAreaItem();
    m_countryOrAreaPopup->setCurrentIndex(0);
    // The new region's first country becomes the value that areaPopupClick compares with.
    m_lastAreaTag = selectedTag(m_countryOrAreaPopup);
}

void GeneralSettingsController::areaPopupClick()
{
    if (selectedTag(m_countryOrAreaPopup) != m_lastAreaTag)
        showChangeMessage();
}

void GeneralSettingsController::defaultsButtonClick()
{
    revertDefaultSettings(m_defaultSettings);
}
