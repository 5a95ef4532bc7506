// A headless host over the real entry bundles of the staged application folder. The scanning
// application is looked for where the test says, so that the scan add-on's withdrawal does
// not depend on the machine.
#pragma once

#include "app/addon/AddOnManager.h"
#include "app/controller/DiraVudeController.h"

#include "common/contract/ActionControl.h"
#include "common/util/ScanUtilityLocator.h"

#include "platform/testsupport/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace entries {

inline QString addOnFolder()
{
    return qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/AddOn");
}

class EntryHost {
public:
    // `scanUtilityFolders`: where the scanning application is registered (none: nowhere).
    explicit EntryHost(const QStringList& scanUtilityFolders = {})
    {
        ScanUtilityLocator::setSupportFoldersForTesting(
            scanUtilityFolders.isEmpty() ? QStringList { m_nowhere.filePath("none") } : scanUtilityFolders);
        host.setDefaultSettingsFilePath(qEnvironmentVariable("LUMENO_APP_DIR") + "/DiraVudeDefaultSettings.plist");
        host.createAddOnManager(addOnFolder());
        host.collectActionControl();
    }
    ~EntryHost() { ScanUtilityLocator::setSupportFoldersForTesting({}); }

    const AddOnManager& registry() const { return *host.addOnManager(); }
    // The actions of one add-on, in declaration order.
    QList<std::shared_ptr<ActionControl>> actionsOf(const QString& addOnId) const
    {
        QList<std::shared_ptr<ActionControl>> actions;
        for (const auto& action : host.actionControlList()) {
            if (action->attributesDictionary().value("AddOnId").toString() == addOnId)
                actions.append(action);
        }
        return actions;
    }
    // The first action of that add-on and control type.
    std::shared_ptr<ActionControl> actionOf(const QString& addOnId, const QString& controlType) const
    {
        for (const auto& action : actionsOf(addOnId)) {
            if (action->attributesDictionary().value("ControlType").toString() == controlType)
                return action;
        }
        return nullptr;
    }

    DiraVudeController host;

private:
    QTemporaryDir m_nowhere;
};

} // namespace entries
