// The preferences window ("Preference"): three panes in a tab view (view, scan, general
// settings). While it is open the catalog's background registration is paused. OK copies the
// edited values into the live settings object the host and every add-on read and, when
// anything changed, tells the views on the right-pane stack; nothing is written to disk here.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

class DiraVudeController;
class GeneralSettingsController;
class PreferenceSettings;
class QTabWidget;
class ScanSettingsController;
class SettingsBaseController;
class ViewSettingsController;

class PreferenceController {
public:
    explicit PreferenceController(DiraVudeController& host);
    ~PreferenceController();
    PreferenceController(const PreferenceController&) = delete;
    PreferenceController& operator=(const PreferenceController&) = delete;

    std::shared_ptr<PreferenceSettings> currentSettings() const { return m_currentSettings; }
    void setCurrentSettings(const std::shared_ptr<PreferenceSettings>& settings) { m_currentSettings = settings; }
    std::shared_ptr<PreferenceSettings> defaultSettings() const { return m_defaultSettings; }
    void setDefaultSettings(const std::shared_ptr<PreferenceSettings>& settings) { m_defaultSettings = settings; }

    // Runs the window; 0 after OK, 1 after Cancel or a close.
    int openPreferenceWindow();
    void closePreferenceWindow();
    void okButtonClick();
    void cancelButtonClick();
    void setViewItems(const PreferenceSettings& settings);
    // A new settings object from the panes' values.
    std::unique_ptr<PreferenceSettings> viewItems();
    bool isEdited() const { return m_isEdited; }

    QDialog* prefWindow() const { return m_prefWindow; }
    QTabWidget* tabView() const { return m_tabView; }
    ViewSettingsController* viewSettingsController() const { return m_viewSettingsController; }
    ScanSettingsController* scanSettingsController() const { return m_scanSettingsController; }
    GeneralSettingsController* generalSettingsController() const { return m_generalSettingsController; }

private:
    DiraVudeController& m_host;
    std::shared_ptr<PreferenceSettings> m_currentSettings;
    std::shared_ptr<PreferenceSettings> m_defaultSettings;
    QPointer<QDialog> m_prefWindow;
    QTabWidget* m_tabView = nullptr;
    ViewSettingsController* m_viewSettingsController = nullptr;
    ScanSettingsController* m_scanSettingsController = nullptr;
    GeneralSettingsController* m_generalSettingsController = nullptr;
    QList<SettingsBaseController*> m_controllerArray;
    bool m_isEdited = false;
};
