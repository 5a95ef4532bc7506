// The view the host shows for a photo layout project. A "PhotoLayoutPrint" liaison without a
// project makes a new one from the chosen theme, or, while no theme can be chosen, from the
// add-on's first theme; the photos it brings are copied into the project.
#pragma once

#include "editor/view/EditViewBase.h"

#include <QString>
#include <QStringList>

class PhotoLayoutPrintEditView : public EditViewBase {
public:
    static inline const QString kScanKeyword = QStringLiteral("ZUL_WorkShop_PhotoLayoutPrint:");

    void initialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    // Only the scanning program's return: -f="ZUL_WorkShop_PhotoLayoutPrint:<project id>" naming
    // a project of this add-on.
    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
    std::shared_ptr<GXPartsImage> partsImageOfWorkshopIcon() override;

    // The theme folder a new project takes: `themeId` among the user's installed themes or the
    // add-on's own, or the first of those when it is empty; empty when there is none.
    QString themeFolder(const QString& themeId) const;

private:
    bool makeNewProject(const QString& themeFolder, const QStringList& photos);
    void addProjectNode();
};
