// The view the host shows for a photo layout project. A new project takes the theme that the
// "PhotoLayoutPrint" liaison chose or, while no theme can be chosen, the add-on's first theme;
// its photos (the liaison's, or the host's selection) are copied into the project.
#pragma once

#include "editor/view/ThemeProjectEditView.h"

#include <QString>
#include <QStringList>

class PhotoLayoutPrintEditView : public ThemeProjectEditView {
public:
    static inline const QString kScanKeyword = QStringLiteral("ZUL_WorkShop_PhotoLayoutPrint:");

    void initialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    // Only the scanning program's return: -f="ZUL_WorkShop_PhotoLayoutPrint:<project id>" naming
    // a project of this add-on.
    StatusCode setExecParameters(const QString& launchOptions) override;
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
    std::shared_ptr<GXPartsImage> partsImageOfWorkshopIcon() override;
};
