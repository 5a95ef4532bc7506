/*
 * Finds the bundle that holds this code and reads pictures from it, keeping them in a table
 * guarded by a lock.
 */
#include "controls/collection/GXCollectionResources.h"

#include "platform/core/Bundle.h"

#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>
#include <mutex>

namespace {

std::shared_ptr<platform::Bundle> libraryBundle()
{
    Dl_info info {};
    // dladdr() turns this function's own address into the path of the library it was loaded from,
    // so no install location is assumed.
    if (dladdr(reinterpret_cast<const void*>(&libraryBundle), &info) == 0 || !info.dli_fname)
        return nullptr;
    return platform::Bundle::bundleForLibrary(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath());
}

} // namespace

QString GXCollectionResources::resourcePath(const QString& name, const QString& type)
{
    static const std::shared_ptr<platform::Bundle> bundle = libraryBundle();
    return bundle ? bundle->pathForResource(name, type) : QString();
}

QImage GXCollectionResources::image(const QString& name, const QString& type)
{
    static std::mutex lock;
    static QHash<QString, QImage> images;
    std::lock_guard guard(lock);
    const QString key = name + QLatin1Char('.') + type;
    auto it = images.find(key);
    if (it != images.end())
        return *it;
    const QString path = resourcePath(name, type);
    QImage picture = path.isEmpty() ? QImage() : QImage(path);
    if (!picture.isNull())
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Null results are stored too, so a missing picture is not searched for again.
    images.insert(key, picture);
    return picture;
}
