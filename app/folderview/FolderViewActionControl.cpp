/*
 * Turns the dictionaries of a property list into the folder view's own action controls. The static
 * reader creates one control per usable entry, and the constructor works out the two folders that
 * a control reports. Resources come from the main bundle, and the last line registers the class
 * under its base class.
 */
#include "app/folderview/FolderViewActionControl.h"

#include "common/settings/GXFolderPath.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFileInfo>

FolderViewActionControl::FolderViewActionControl()
{
    if (const auto bundle = platform::Bundle::mainBundle())
        m_installedPath = QFileInfo(bundle->bundlePath()).absolutePath();
    const QString users = GXFolderPath::usersAddOnFolderPath();
    if (!users.isEmpty())
        m_downloadPath = QDir(users).filePath(QLatin1String(kAddOnName));
}

std::shared_ptr<platform::Bundle> FolderViewActionControl::resourceBundle() const
{
    return platform::Bundle::mainBundle();
}

StatusCode FolderViewActionControl::canExecute(const QVariantList&, bool* result)
{
    if (!result)
        return kStatusInvalidArgument;
    *result = true;
    return kStatusOK;
}

QList<std::shared_ptr<ActionControl>> FolderViewActionControl::folderViewActionControls(const QString& plistPath)
{
    QString path = plistPath;
    if (path.isEmpty()) {
        if (const auto main = platform::Bundle::mainBundle())
            path = main->pathForResource(QStringLiteral("FolderView"), QStringLiteral("plist"));
    }
    QList<std::shared_ptr<ActionControl>> controls;
    // An empty path skips the read; that and a failed read both end in the empty list below.
    const auto plist = path.isEmpty() ? std::nullopt : platform::PropertyList::readDictionaryFile(path);
    if (!plist)
        return controls;
    for (const QVariant& item : plist->value(QStringLiteral("ActionControls")).toList()) {
        auto control = std::make_shared<FolderViewActionControl>();
        // An entry whose attributes are refused is left out and the others keep their order. An
        // item that is not a map arrives here as an empty map.
        if (control->makeAttributesWithDictionary(item.toMap()))
            controls.append(control);
    }
    return controls;
}

LUMENO_REGISTER_CLASS(FolderViewActionControl, ActionControl)
