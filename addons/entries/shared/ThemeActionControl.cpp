/*
 * Offers an action when a theme search over two folders finds something; fixFolders has to run
 * first, because it fills the paths that canExecute searches.
 */
#include "addons/entries/shared/ThemeActionControl.h"

#include "common/settings/GXFolderPath.h"
#include "templates/theme/ThemeUtility.h"

#include "platform/core/Bundle.h"

#include <QFileInfo>

void ThemeActionControl::fixFolders()
{
    const auto bundle = platform::Bundle::bundleForClass(className());
    if (!bundle)
        return;
    m_installedPath = QFileInfo(bundle->bundlePath()).absolutePath();
    const QString users = GXFolderPath::usersAddOnFolderPath();
    // addOnName() reads m_installedPath, so that must be set before this line.
    if (!users.isEmpty())
        m_downloadPath = users + QLatin1Char('/') + addOnName();
}

QString ThemeActionControl::addOnName() const
{
    return QFileInfo(m_installedPath).fileName();
}

StatusCode ThemeActionControl::canExecute(const QVariantList&, bool* result)
{
    if (!result)
        return kStatusInvalidArgument;
    *result = false;
    const ThemeUtility utility;
    const auto themes = utility.availableThemeList({ m_installedPath, m_downloadPath });
    // No list at all is a failure; an empty list is a plain "no" with status OK.
    if (!themes)
        return kStatusFailure;
    *result = !themes->isEmpty();
    return kStatusOK;
}
