// The view of a print add-on whose new projects come from a theme: the add-on's "Move"
// liaison names the theme (among the user's installed themes, then the add-on's own; the
// first of them when it names none) and the photos, which the new project takes in as every
// photo comes in: through the add-on view's one intake (its limit, messages and names).
#pragma once

#include "editor/view/EditViewBase.h"

#include <QString>
#include <QStringList>

class ThemeProjectEditView : public EditViewBase {
public:
    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    StatusCode createProject(QVariantMap* project) override;

    // The theme folder a new project takes: `themeId` among the user's installed themes or the
    // add-on's own, or the first of those when it is empty; empty when there is none.
    QString themeFolder(const QString& themeId) const;

private:
    QString m_newProjectTheme;
    QStringList m_newProjectPhotos;
};
