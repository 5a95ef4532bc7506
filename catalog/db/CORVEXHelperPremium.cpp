// The register of downloaded design materials. A material is a folder under an add-on's
// template folder, outside the managed library folders, so its record is one of a file type
// of its own (5) that the library scan skips: otherwise the next scan would take the folder
// for a file that left the library and drop its record.
#include "catalog/db/CORVEXHelper.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexFileObject.h"

using facade::intOf;

namespace {

CorvexObjectList premiumRecords(CORVEXHelper& helper, const QString& path = {})
{
    OptionalCorvexObjectList all;
    CorvexObjectList found;
    if (CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType) != kCatalogSuccess || !all)
        return found;
    for (const CorvexObjectPtr& object : *all) {
        const auto* file = dynamic_cast<const CorvexFileObject*>(object.get());
        if (!file || intOf(file->fileType()) != CORVEXHelper::kPremiumFileType)
            continue;
        if (path.isNull() || helper.getFilePathWithObject(file) == path)
            found.push_back(object);
    }
    return found;
}

} // namespace

quint32 CORVEXHelper::registerPremiumObject(const QString& path, const QDateTime& downloadDateTime)
{
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')) || !downloadDateTime.isValid())
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    quint32 result = kCatalogSuccess;
    if (premiumRecords(*this, path).empty()) {
        QString folder = path;
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        auto file = std::make_shared<CorvexFileObject>();
        setFileObject(*file, slash <= 0 ? QStringLiteral("/") : folder.left(slash), folder.mid(slash + 1),
                      kPremiumFileType, nullptr, downloadDateTime, downloadDateTime, downloadDateTime, nullptr);
        result = writeTogether([&] { return CorvexUtilWrapper::addObjects({file}, kCorvexFileObjectType, nullptr); });
    }
    startRegistering();
    return result;
}

quint32 CORVEXHelper::getPremiumObjectPaths(QStringList* paths)
{
    if (!paths)
        return kCatalogFailure;
    QStringList found;
    for (const CorvexObjectPtr& object : premiumRecords(*this))
        found.append(getFilePathWithObject(object.get()));
    if (!found.isEmpty())
        *paths = found;
    return kCatalogSuccess;
}

quint32 CORVEXHelper::getPremiumObject(const QString& path, CorvexObjectPtr* file)
{
    if (path.isNull() || !file)
        return kCatalogFailure;
    const CorvexObjectList found = premiumRecords(*this, path);
    if (!found.empty())
        *file = found.front();
    return kCatalogSuccess;
}
