#include "templates/theme/ThemeUtility.h"

#include "platform/core/ClassRegistry.h"

#include <QDir>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(ThemeUtility, platform::Object)

std::optional<QStringList> ThemeUtility::availableThemeList(const QStringList& themeRoots) const
{
    if (themeRoots.isEmpty())
        return std::nullopt;
    QStringList themes;
    for (const QString& root : themeRoots) {
        const QDir templates(root + QLatin1String("/template"));
        if (root.isEmpty() || !QFileInfo(templates.path()).isDir())
            continue;
        // Sorted by name: the listing order of the file system is no order at all.
        const QStringList entries = templates.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QString& entry : entries) {
            const QString description = templates.filePath(entry) + QLatin1String("/template/theme.xml");
            const QFileInfo info(description);
            if (info.exists() && !info.isDir())
                themes.append(description);
        }
    }
    return themes;
}
