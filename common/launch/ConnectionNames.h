// The names of the two connections of the application: requests to the running instance, and
// the status channel of the proposal worker (on which nothing listens).
#pragma once

#include "common/settings/GXFolderPath.h"

#include <QString>

inline QString MainConnectionName()
{
    return GXFolderPath::applicationIdentifier() + QLatin1String("0002");
}

inline QString StatusConnectionName()
{
    return GXFolderPath::applicationIdentifier() + QLatin1String("0001");
}
