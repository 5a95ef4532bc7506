/*
 * Forwards each direction of the conversion between system and display names to FileUtility and
 * keeps no state.
 */
#include "controls/text/GXFileNameTransformer.h"

#include "common/util/FileUtility.h"

QString GXFileNameTransformer::transformedValue(const QString& systemName)
{
    return FileUtility::displayFilenameBySystemFilename(systemName);
}

QString GXFileNameTransformer::reverseTransformedValue(const QString& displayName)
{
    return FileUtility::systemFilenameByDisplayFilename(displayName);
}
