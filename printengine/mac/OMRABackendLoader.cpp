/*
 * Turns a back end's short name into a plug-in path under the application bundle and makes its
 * principal object. One private name table decides which names exist, and the environment, path
 * and load steps consult it.
 */
#include "printengine/mac/OMRABackendLoader.h"

#include "platform/core/Bundle.h"

#include <QDir>

namespace {

QString bundleName(const QString& name)
{
    if (name == QLatin1String("cups"))
        return QStringLiteral("OMRACups.plugin");
    if (name == QLatin1String("fake"))
        return QStringLiteral("OMRAFake.plugin");
    return {};
}

} // namespace

QString OMRABackendLoader::configuredName()
{
    const QString wanted = qEnvironmentVariable("LUMENO_PRINT_BACKEND").trimmed().toLower();
    // An unknown or unset value falls back to "cups"; " Fake " becomes "fake".
    return bundleName(wanted).isEmpty() ? QStringLiteral("cups") : wanted;
}

QString OMRABackendLoader::bundlePath(const QString& name)
{
    const QString bundle = bundleName(name);
    if (bundle.isEmpty())
        return {};
    const std::shared_ptr<platform::Bundle> main = platform::Bundle::mainBundle();
    return QDir(main ? main->bundlePath() : QString()).filePath(QStringLiteral("PlugIns/") + bundle);
}

std::unique_ptr<OMRABackend> OMRABackendLoader::load(const QString& name, QString* error)
{
    const QString path = bundlePath(name);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no back end named \"%1\"").arg(name);
        return nullptr;
    }
    const std::shared_ptr<platform::Bundle> bundle = platform::Bundle::open(path, error);
    if (!bundle || !bundle->load(error))
        return nullptr;
    std::unique_ptr<platform::Object> object = bundle->createPrincipalObject(error);
    // Also null when no object was made; the error then stays as createPrincipalObject left it.
    auto* backend = dynamic_cast<OMRABackend*>(object.get());
    if (!backend) {
        if (error && object)
            *error = QStringLiteral("%1 is not a printer back end").arg(object->className());
        return nullptr;
    }
    // Ownership moves only after the cast succeeded; until then `object` deletes a misfit.
    object.release();
    return std::unique_ptr<OMRABackend>(backend);
}
