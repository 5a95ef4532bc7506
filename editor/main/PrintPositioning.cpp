/*
 * Finds the print-position picture of a layout in two steps: layoutImageName takes the file name
 * from the theme's paper entry, and fromLayoutImage loads that file and adds the shift range.
 */
#include "editor/main/PrintPositioning.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/project/ProjectFileManager.h"
#include "common/contract/PositioningInfo.h"

#include <QImageReader>

namespace PrintPositioning {

std::shared_ptr<PositioningInfo> fromLayoutImage(const EditDataManagerBase& data, const QString& imageFile,
                                                 double limit)
{
    ProjectFileManager* files = data.projectFileManager();
    if (!files || !ProjectFileManager::isPlainName(imageFile))
        return nullptr;
    QImageReader reader(files->pathAddOnXPrintWorkXPrintLmqTemplate() + QStringLiteral("/wkx/thmb/") + imageFile);
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    // Both axes get the same symmetric range: a `limit` of 2000 allows -2000 to 2000, which is 2
    // mm either way.
    return std::make_shared<PositioningInfo>(image, -limit, limit, -limit, limit);
}

QString layoutImageName(const EditDataManagerBase& data, const QString& layoutFile)
{
    const auto theme = data.projectTheme();
    const auto paper = theme ? data.currentPaperInfo(*theme) : std::nullopt;
    if (!paper)
        return {};
    const QString key = QStringLiteral("LayoutPrintPositionImageFile");
    if (layoutFile.isEmpty())
        return paper->value(QStringLiteral("DefaultLayout")).toMap().value(key).toString();
    // The first entry with this file name wins. A layout that is not listed gives an empty name
    // and does not fall back to the default layout.
    for (const QVariant& layout : paper->value(QStringLiteral("layoutList")).toList())
        if (layout.toMap().value(QStringLiteral("LayoutFile")).toString() == layoutFile)
            return layout.toMap().value(key).toString();
    return {};
}

} // namespace PrintPositioning
