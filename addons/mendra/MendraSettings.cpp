/*
 * Keeps the engine window's frame as a property list of four numbers, one key each for the
 * origin's two parts and the size's two. Loading and saving spell out the same key strings
 * separately, so a key changed in one has to be changed in the other.
 */
#include "addons/mendra/MendraSettings.h"

#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFileInfo>

bool MendraSettings::load(const QString& path)
{
    const std::optional<QVariantMap> stored = platform::PropertyList::readDictionaryFile(path);
    if (!stored || stored->isEmpty())
        return false;
    const char* const keys[] = { "mendraFrame.origin.x", "mendraFrame.origin.y", "mendraFrame.size.width",
                                 "mendraFrame.size.height" };
    int32_t values[4];
    // The numbers are gathered apart and put into the frame together, so a missing or non-numeric
    // third key leaves the first two unapplied as well. Fractions are cut towards zero: 10.7 gives
    // 10.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double value = stored->value(QLatin1String(keys[i])).toDouble(&ok);
        if (!ok)
            return false;
        values[i] = int32_t(value);
    }
    mendraFrame = { values[0], values[1], values[2], values[3] };
    return true;
}

bool MendraSettings::save(const QString& path) const
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.exists() && !folder.isDir())
        return false;
    if (!folder.exists() && !QDir().mkpath(folder.absoluteFilePath()))
        return false;
    return platform::PropertyList::writeFile(path, QVariantMap {
                                                       { QStringLiteral("mendraFrame.origin.x"), double(mendraFrame.X) },
                                                       { QStringLiteral("mendraFrame.origin.y"), double(mendraFrame.Y) },
                                                       { QStringLiteral("mendraFrame.size.width"), double(mendraFrame.cx) },
                                                       { QStringLiteral("mendraFrame.size.height"), double(mendraFrame.cy) },
                                                   });
}
