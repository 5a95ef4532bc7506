// What the print tests share that needs only the shared library, also for the tests that load
// the print plug-in instead of linking it: an answerer that clicks away every message box and
// keeps its text, and the residence region.
#pragma once

#include "common/settings/GXFolderPath.h"
#include "common/ui/AlertPanel.h"

#include "platform/core/PropertyList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Clicks the default button of every message box that shows, keeping its text.
class AlertAnswerer {
public:
    AlertAnswerer()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* panel = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget());
            if (panel && panel->isVisible() && panel->defaultButton()) {
                texts << panel->messageLabel()->text();
                panel->defaultButton()->click();
            }
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// The user's residence region ("JP", "US", ...).
inline void setResidence(const QString& area)
{
    const QString path = GXFolderPath::usersRegionPlistFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    platform::PropertyList::writeFile(path, QVariantMap {{QStringLiteral("Region"), QVariantMap {{QStringLiteral("AREA"), area}}}});
}
