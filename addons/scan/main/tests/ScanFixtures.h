// What the scan add-on's tests share: a stand-in host that answers the preferences with a
// scan folder and records messages, pictures written to disk, and the scanning program's
// registration pointed at a program of the test's choice.
#pragma once

#include "addons/scan/main/ScanViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/settings/PreferenceSettings.h"
#include "common/util/ScanUtilityLocator.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QThreadPool>

namespace scantest {

class StubHost : public platform::Object,
                 public IDiraVudeInterface,
                 public IDiraVudePreferences,
                 public IDiraVudeMessage,
                 public IDiraVudePrint {
public:
    platform::Object* getInterface(const QString& name) override
    {
        return name == QLatin1String("IDiraVudePreferences") || name == QLatin1String("IDiraVudeMessage")
                || name == QLatin1String("IDiraVudePrint")
            ? this
            : nullptr;
    }
    // The print dialog: what it was given, and the pictures as they were while it was open.
    bool filePrintDialog(const QStringList& paths, quint32 focusIndex) override
    {
        printed = paths;
        printFocus = focusIndex;
        printedImages.clear();
        for (const QString& path : paths)
            printedImages.append(QImage(path));
        return true;
    }
    bool workshopPrintDialog(platform::Object*) override { return false; }
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override
    {
        *out = std::make_unique<PreferenceSettings>();
        (*out)->scanSettings()->setScanTemporaryPath(scanFolder);
        return kStatusOK;
    }
    int showMessage(const QString& text, const QString&, const QString&, const QString&, int) override
    {
        messages.append(text);
        return 0;
    }
    QString scanFolder;
    QStringList messages;
    QStringList printed;
    quint32 printFocus = 0;
    QList<QImage> printedImages;
};

inline QString picture(const QString& path, int width = 120, int height = 80, const QColor& colour = QColor(200, 120, 40))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// The registration file in a folder of its own, naming `program`.
inline void registerScanProgram(const QString& folder, const QString& program)
{
    QDir().mkpath(folder);
    const QVariantMap registration { { QStringLiteral("AppInfo"),
                                       QVariantMap { { QStringLiteral("ScanUtility"),
                                                       QVariantMap { { QStringLiteral("AppPath"), program } } } } } };
    platform::PropertyList::writeFile(folder + QStringLiteral("/KQVUtilitySetting.plist"), registration);
    ScanUtilityLocator::setSupportFoldersForTesting({ folder });
}

// The controller over a temporary home; released, with its thumbnail loads, when it goes.
class ControllerFixture {
public:
    ControllerFixture()
    {
        ScanViewController::setSettingsPathForTesting(home.file(QStringLiteral("config/Scan.plist")));
        folder = home.file(QStringLiteral("Pictures/Scans"));
        QDir().mkpath(folder);
    }
    ~ControllerFixture()
    {
        release();
        ScanUtilityLocator::setSupportFoldersForTesting({});
        ScanViewController::setSettingsPathForTesting({});
    }
    ScanViewController* open()
    {
        ScanViewController* controller = ScanViewController::sharedController();
        controller->setDiraVudeIF(&host);
        controller->setScanTemporaryPath(folder);
        controller->load();
        return controller;
    }
    void release()
    {
        QThreadPool::globalInstance()->waitForDone();
        ScanViewController::sharedRelease();
    }
    QStringList names(ScanViewController* controller) const
    {
        QStringList result;
        for (const auto& page : controller->pages())
            result.append(page->fileName());
        return result;
    }

    testsupport::TempHome home;
    StubHost host;
    QString folder;
};

} // namespace scantest
