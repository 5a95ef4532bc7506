// The frame of the host under test: a controller with a private home, the main window built
// and shown, its add-ons either the real entry bundles of the staged application folder or
// the fake ones. Screens are grabbed into LUMENO_SCREENSHOTS for a look.
#pragma once

#include "app/addon/AddOnManager.h"
#include "app/controller/DiraVudeController.h"
#include "app/window/MainWindow.h"

#include "common/contract/ActionControl.h"
#include "common/settings/PreferenceSettings.h"
#include "common/util/ScanUtilityLocator.h"

#include "platform/testsupport/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace frame {

// An action whose attributes the test gives, with a rule for the selections it runs on.
class TestAction : public ActionControl {
public:
    explicit TestAction(QVariantMap attributes, std::function<bool(const QVariantList&)> rule = {})
        : m_attributes(std::move(attributes))
        , m_rule(std::move(rule))
    {
    }
    StatusCode attributes(QVariantMap* out) const override
    {
        if (!out)
            return kStatusInvalidArgument;
        *out = m_attributes;
        return kStatusOK;
    }
    StatusCode canExecute(const QVariantList& selection, bool* result) override
    {
        if (!result)
            return kStatusInvalidArgument;
        *result = m_rule ? m_rule(selection) : true;
        return kStatusOK;
    }

private:
    QVariantMap m_attributes;
    std::function<bool(const QVariantList&)> m_rule;
};

// An action of `addOnId` that shows (or runs) `className` as `interfaceName`.
inline std::shared_ptr<ActionControl> action(const QString& addOnId, const QString& className,
                                             const QString& interfaceName = QStringLiteral("IAddOnView"),
                                             const QString& controlType = QStringLiteral("Button"),
                                             const QString& liaisonType = QString(), const QString& caption = QString())
{
    return std::make_shared<TestAction>(QVariantMap { { ActionControl::kAddOnId, addOnId },
                                                      { ActionControl::kClassName, className },
                                                      { ActionControl::kActionInterface, interfaceName },
                                                      { ActionControl::kControlType, controlType },
                                                      { ActionControl::kLiaisonActionType, liaisonType },
                                                      { ActionControl::kCaption, caption.isEmpty() ? className : caption } });
}

inline QString appFolder()
{
    return qEnvironmentVariable("LUMENO_APP_DIR");
}

// Saves a grab of the widget as <name>.png for a look; answers the grab.
inline QImage screenshot(QWidget* widget, const QString& name)
{
    QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    const QString folder = qEnvironmentVariable("LUMENO_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(folder + "/" + name + ".png");
    return image;
}

// The number of distinct colours in a part of an image: a drawn control has more than one.
inline int colours(const QImage& image, const QRect& area)
{
    QSet<QRgb> seen;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// A controller with its preferences and a private home; `addOnFolder` empty: no add-ons.
class Host {
public:
    explicit Host(const QString& addOnFolder = QString())
    {
        ScanUtilityLocator::setSupportFoldersForTesting({ m_home.file("no-scanner") });
        controller.setDefaultSettingsFilePath(appFolder() + "/DiraVudeDefaultSettings.plist");
        controller.setPreferenceSettings(std::shared_ptr<PreferenceSettings>(PreferenceSettings::initWithDefaultParam(false)));
        controller.setDefaultPreferenceSettings(std::shared_ptr<PreferenceSettings>(PreferenceSettings::initWithDefaultParam(true)));
        controller.setUrlOpener([this](const QUrl& url) {
            openedUrls.append(url);
            return true;
        });
        if (!addOnFolder.isEmpty()) {
            controller.createAddOnManager(addOnFolder);
            controller.collectActionControl();
        }
    }
    ~Host() { ScanUtilityLocator::setSupportFoldersForTesting({}); }

    // Builds the frame and shows the window.
    void show()
    {
        controller.initializeDiraVudeUIContents();
        controller.showMainWindow();
        window()->show();
        QApplication::processEvents();
    }
    MainWindow* window() const { return controller.mainWindowObject(); }
    QString home(const QString& relative = {}) const { return relative.isEmpty() ? m_home.path() : m_home.file(relative); }

    testsupport::TempHome m_home;
    DiraVudeController controller;
    QList<QUrl> openedUrls;
};

} // namespace frame
