/*
 * Packs the path and the caller's optional dictionary into a temporary QObject and passes it to
 * the close or the update action of the settings.
 */
#include "addons/viewer/frame/DetailViewCallback.h"

#include "common/contract/DetailViewSettings.h"

#include <QObject>
#include <QVariant>

namespace {

void fill(QObject* argument, const DetailViewSettings* settings, const QString& path)
{
    // A plain QObject declares no such property, so this adds a dynamic one; setProperty() returns
    // false for those even when it works.
    argument->setProperty(DetailViewCallback::kFilePathKey, path);
    const QVariantMap information = settings->additionalInformation();
    if (!information.isEmpty())
        argument->setProperty(DetailViewCallback::kAdditionalInformationKey, information);
}

} // namespace

bool DetailViewCallback::sendClose(const DetailViewSettings* settings, const QString& path)
{
    if (!settings)
        return false;
    // The argument dies on return, so a receiver must copy the values it wants to keep.
    QObject argument;
    fill(&argument, settings, path);
    return settings->sendCloseAction(&argument);
}

bool DetailViewCallback::sendUpdate(const DetailViewSettings* settings, const QString& path)
{
    if (!settings)
        return false;
    QObject argument;
    fill(&argument, settings, path);
    return settings->sendUpdateAction(&argument);
}
