// The base of the preference panes: a page of the window's tab view that does nothing with
// settings until a pane says what.
#pragma once

#include "app/preferences/ISettingsController.h"

#include <QPointer>
#include <QWidget>

class DiraVudeController;
class QBoxLayout;

class SettingsBaseController : public QWidget, public ISettingsController {
public:
    SettingsBaseController(DiraVudeController& host, QWidget* parent = nullptr);

    void setViewItemElements(const std::shared_ptr<platform::Object>& settings) override;
    std::shared_ptr<platform::Object> viewItemElements() override;
    void revertDefaultSettings(const std::shared_ptr<platform::Object>& settings) override;

    // The preferences window, the parent of the pane's messages (not owned).
    QWidget* preferenceDialogWindowHandle() const { return m_window.data(); }
    void setPreferenceDialogWindow(QWidget* window) { m_window = window; }
    // A host message over the preferences window.
    int showMessageWithID(qint32 messageID);
    // The pane's Defaults button: shows the pane's default settings.
    virtual void defaultsButtonClick() {}

protected:
    // Ends the pane's layout with the Defaults button at its bottom right.
    void addDefaultsButtonRow(QBoxLayout* layout);

    DiraVudeController& m_host;

private:
    QPointer<QWidget> m_window;
};
