// The general pane of the preferences: whether file names show under thumbnails, and the
// region and the country or area. A first change of region or country in one opening of the
// window tells the user, once, what the change means.
#pragma once

#include "app/preferences/SettingsBaseController.h"

class GeneralSettings;
class GXHUDButton;
class QCheckBox;
class QComboBox;

class GeneralSettingsController : public SettingsBaseController {
public:
    static constexpr qint32 kChangeMessage = 0x20100004;

    explicit GeneralSettingsController(DiraVudeController& host, QWidget* parent = nullptr);

    void setViewItemElements(const std::shared_ptr<platform::Object>& settings) override;
    std::shared_ptr<platform::Object> viewItemElements() override;

    std::shared_ptr<GeneralSettings> defaultSettings() const { return m_defaultSettings; }
    void setDefaultSettings(const std::shared_ptr<GeneralSettings>& settings) { m_defaultSettings = settings; }

    void initializeRegionPopupButton();
    void initCountryOrAreaItem();
    void regionPopupClick();
    void areaPopupClick();
    void defaultsButtonClick() override;

    QCheckBox* fileNameDisplayBox() const { return m_fileNameDisplay; }
    QComboBox* regionPopup() const { return m_regionPopup; }
    QComboBox* countryOrAreaPopup() const { return m_countryOrAreaPopup; }
    int lastRegionTag() const { return m_lastRegionTag; }
    int lastAreaTag() const { return m_lastAreaTag; }
    bool isDisplayChangeMessage() const { return m_isDisplayChangeMessage; }

private:
    int selectedTag(const QComboBox* popup) const;
    void selectTag(QComboBox* popup, int tag);
    void showChangeMessage();

    QCheckBox* m_fileNameDisplay = nullptr;
    QComboBox* m_regionPopup = nullptr;
    QComboBox* m_countryOrAreaPopup = nullptr;
    std::shared_ptr<GeneralSettings> m_defaultSettings;
    bool m_isDisplayChangeMessage = false;
    int m_lastRegionTag = 0;
    int m_lastAreaTag = 0;
};
