#include "catalog/db/CorvexMovieObjectInfoExtension.h"

#include "catalog/db/ExtensionRecording.h"
#include "catalog/objects/CorvexFileObject.h"

using Fields = UpdateCorvexObjects::Fields;

void CorvexMovieObjectInfoExtension::setPlayTimeEx(CorvexMovieObjectInfo& info, const CorvexFileObject* file,
                                                   const QVariant& playTime, UpdateCorvexObjects* updates)
{
    extrecord::setCompared(info, &CorvexMovieObjectInfo::playTime, &CorvexMovieObjectInfo::setPlayTime, playTime,
                           updates, file, "playTime", &Fields::updateFileDetailProperties);
}
