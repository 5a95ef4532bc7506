/*
 * Opens a plug-in bundle, has it make its principal object and hands that on as a WorkManager,
 * giving null at the first step that fails.
 */
#include "editor/main/WorkManagerPlugIn.h"

#include "platform/core/Bundle.h"
#include "workdocs/manager/WorkManager.h"

#include <QFileInfo>

namespace WorkManagerPlugIn {

std::unique_ptr<WorkManager> load(const QString& className, const QString& fileName)
{
    const auto own = platform::Bundle::bundleForClass(className);
    if (!own)
        return nullptr;
    return loadFrom(QFileInfo(own->bundlePath()).path() + QLatin1Char('/') + fileName);
}

std::unique_ptr<WorkManager> loadFrom(const QString& bundlePath)
{
    const auto bundle = platform::Bundle::open(bundlePath);
    if (!bundle)
        return nullptr;
    std::unique_ptr<platform::Object> object = bundle->createPrincipalObject();
    auto* manager = dynamic_cast<WorkManager*>(object.get());
    if (!manager)
        return nullptr;
    // Released only after the cast has succeeded; on a failed cast `object` still owns the
    // instance.
    object.release();
    return std::unique_ptr<WorkManager>(manager);
}

} // namespace WorkManagerPlugIn
