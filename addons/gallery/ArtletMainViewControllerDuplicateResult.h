// What the duplicate worker hands back to the main thread for one copy.
#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

class ArtletMainViewItemInfo;

struct ArtletMainViewControllerDuplicateResult {
    QString addOnId;
    std::shared_ptr<ArtletMainViewItemInfo> itemInfo;
    QVariantMap projectInfo;
};
