// The class-wide state of MNLHelper, shared by its source files: the open store, its
// header and record list, the active record and the model-version verdict.
#pragma once

#include "wrappers/mnl/DataFileAccessManager.h"
#include "wrappers/mnl/MNLDataHeaderEntity.h"
#include "wrappers/mnl/MNLDataSeekInfo.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace mnlw {

struct MNLHelperState {
    QString faceDicPath;
    std::unique_ptr<DataFileAccessManager> dataFileAccessManager;
    std::optional<MNLDataHeaderEntity> mnlDataHeaderEntity;
    std::vector<MNLDataSeekInfo> mnlDataSeekList;
    // The last record scan stopped at a record header that cannot be right.
    bool scanFoundDamage = false;
    int32_t activeMnlDataIndex = -1;
    std::shared_ptr<MNLHelper> instance;
    // The helper whose opening the store belongs to; only its destruction closes it.
    const MNLHelper* owner = nullptr;
    std::mutex instanceLock;
    std::mutex terminateLock;
    MNLHelper::FeatureRebuild rebuild = MNLHelper::FeatureRebuild::None;
    QString setAsidePath;
};

MNLHelperState& helperState();

} // namespace mnlw
