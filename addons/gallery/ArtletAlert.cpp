/*
 * Builds the gallery's warning and its confirm question from texts in its own bundle and returns
 * the number of the button pressed. Only kind 1 supplies the first text; another kind passes a
 * null string there and keeps the rest.
 */
#include "addons/gallery/ArtletAlert.h"

#include "addons/gallery/ArtletBundle.h"

#include "common/ui/MessageUtility.h"

#include <QWidget>

namespace {

QString text(const char* key)
{
    return ArtletBundle::localizedString(QLatin1String(key));
}

} // namespace

int ArtletAlert::showWarningDialog(int kind, QWidget* parent)
{
    // A null parent is allowed: the box then gets no owner window.
    return MessageUtility::showMessage(kind == 1 ? text("Artlet_00006") : QString(), text("DiraVude_00011"), QString(),
                                       QString(), MessageUtility::kIconWarning, parent ? parent->window() : nullptr);
}

int ArtletAlert::showConfirmDialog(int kind, QWidget* parent)
{
    // Return keeps the works: deleting them cannot be undone.
    return MessageUtility::askWithSafeReturn(kind == 1 ? text("Artlet_00031") : QString(), text("DiraVude_00187"),
                                             text("DiraVude_00188"), MessageUtility::kIconWarning,
                                             parent ? parent->window() : nullptr);
}
