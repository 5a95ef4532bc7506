// The view the host shows for a photo layout project. A new project takes the theme that the
// "PhotoLayoutPrint" liaison chose or, while no theme can be chosen, the add-on's first theme;
// its photos (the liaison's, or the host's selection) are copied into the project.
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
    StatusCode createProject(QVariantMap* project) override;
    StatusCode addImages(const QStringList& paths) override;
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
    std::shared_ptr<GXPartsImage> partsImageOfWorkshopIcon() override;

    // The theme folder a new project takes: `themeId` among the user's installed themes or the
    // add-on's own, or the first of those when it is empty; empty when there is none.
    QString themeFolder(const QString& themeId) const;

private:
    QString m_newProjectTheme;
    QStringList m_newProjectPhotos;
};
