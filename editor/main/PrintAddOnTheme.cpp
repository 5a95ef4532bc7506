#include "editor/main/PrintAddOnTheme.h"

#include "editor/model/EditDataManagerBase.h"

namespace PrintAddOnTheme {

QString subCategory(const EditDataManagerBase& data)
{
    const auto theme = data.projectTheme();
    return theme ? theme->value(QStringLiteral("type")).toMap().value(QStringLiteral("subCategory")).toString() : QString();
}

} // namespace PrintAddOnTheme
