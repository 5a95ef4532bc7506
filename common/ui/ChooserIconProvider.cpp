/*
 * Derives an entry's icon and kind text from its file status and name. Both lookups test root,
 * folder and ordinary file in that order, share one lookup of the MIME type by name, and end in a
 * generic icon or text.
 */
#include "common/ui/ChooserIconProvider.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

namespace {

// The type the name alone gives, for an ordinary file; invalid when it gives none.
QMimeType typeByName(const QFileInfo& info)
{
    // Only the name: mimeTypeForFile would open the file when the name is not enough.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(info.fileName());
    return types.isEmpty() ? QMimeType() : types.first();
}

QString kindText(const char* text)
{
    return QCoreApplication::translate("QAbstractFileIconProvider", text);
}

} // namespace

ChooserIconProvider* ChooserIconProvider::shared()
{
    static ChooserIconProvider provider;
    return &provider;
}

QIcon ChooserIconProvider::icon(const QFileInfo& info) const
{
    // A root is also a directory, so this test must come before isDir.
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    if (info.isFile()) {
        const QMimeType type = typeByName(info);
        if (type.isValid()) {
            // The type's own icon is tried first, then its generic one; a theme with neither gives
            // a null icon, and the plain file icon below is used.
            const QIcon themed = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
            if (!themed.isNull())
                return themed;
        }
    }
    return icon(File);
}

QString ChooserIconProvider::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return kindText("Drive");
    if (info.isDir())
        return kindText("Folder");
    if (!info.isFile())
        return kindText("Special file");
    const QMimeType type = typeByName(info);
    if (type.isValid() && !type.comment().isEmpty())
        return type.comment();
    // The suffix is the part after the last dot: "data.a.xyz", with no known type, gives "xyz
    // File".
    return info.suffix().isEmpty() ? kindText("File") : QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg(info.suffix());
}
