// Recording setter of a movie file's detail information: its play time in seconds. The key
// comes from the owning file; the change is recorded in the file-detail properties.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexMovieObjectInfo.h"

class CorvexFileObject;

class CorvexMovieObjectInfoExtension {
public:
    CorvexMovieObjectInfoExtension() = delete;
    static QVariant playTimeEx(const CorvexMovieObjectInfo& info) { return info.playTime(); }
    static void setPlayTimeEx(CorvexMovieObjectInfo& info, const CorvexFileObject* file, const QVariant& playTime,
                              UpdateCorvexObjects* updates);
};
