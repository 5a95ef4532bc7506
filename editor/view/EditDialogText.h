// Texts of the editor's dialogs: the add-on's strings first, then the framework's.
#pragma once

#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataManagerBase.h"

#include <QString>

inline QString editDialogText(const EditDataManagerBase* dataManager, const QString& key)
{
    if (dataManager)
        if (const auto selector = dataManager->resSelector())
            return selector->loadLocalizedString(key);
    return ResourceSelector::frameworkLocalizedString(key);
}
