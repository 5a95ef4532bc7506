/*
 * Flattens a control's record into the editor's map, with numbers as text and pairs in braces,
 * such as "{10, 20}".
 */
#include "workdocs/manager/WKXLayoutAnalysis.h"

// Rotation and opacity are written with six decimals, 90 as "90.000000"; the clip paths are left
// out.
QVariantMap WKXControlRecord::toDictionary() const
{
    return {
        { QStringLiteral("objectData_type"), QString::number(type) },
        { QStringLiteral("objectData_entryName"), entryName },
        { QStringLiteral("objectData_origin"), QStringLiteral("{%1, %2}").arg(origin.x()).arg(origin.y()) },
        { QStringLiteral("objectData_size"), QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height()) },
        { QStringLiteral("objectData_rotate"), QString::asprintf("%f", double(rotate)) },
        { QStringLiteral("objectData_opacity"), QString::asprintf("%f", double(opacity)) },
    };
}
