// The collage project's model: photos laid out by their dates through the add-on's
// work-manager plug-in; a proposed work's texts become editable, its slots stay as the theme
// has them.
#pragma once

#include "editor/model/EditDataManagerBase.h"

class CollagePrintDataManager : public EditDataManagerBase {
public:
    static inline const QString kWorkManagerPlugIn = QStringLiteral("kslmqcollageprintworkmanager.plugin");

    int category() const override { return 0; }
    // No detail settings.
    quint32 actionButtonEnalbled() const override { return 0x200; }
    // Automatic flow and a layout change bring in the photos no other page shows.
    QStringList imageListForAutoflow() const override { return unusedImagesInOtherPage(true); }
    std::unique_ptr<WorkManager> createAddOnWorkManager() override;
    void overwriteEditEnabled(const QString& projectFolder) override;
};
