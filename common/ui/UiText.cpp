/*
 * Looks texts up in the framework's bundle and shortens long lists of names; without a bundle the
 * key itself is the text.
 */
#include "common/ui/UiText.h"

#include "common/util/CommonFramework.h"

#include "platform/core/Bundle.h"

#include <algorithm>

namespace uitext {

QString text(const QString& key)
{
    const std::shared_ptr<platform::Bundle> bundle = commonframework::bundle();
    return bundle ? bundle->localizedString(key) : key;
}

QString namedList(const QStringList& names, int shown)
{
    QStringList quoted;
    const int count = int(names.size());
    // At least one name is listed once the list is cut: 7 names with shown 5 list 5 and count 2
    // more, with shown 0 list 1 and count 6.
    const int listed = count > shown ? std::max(1, shown) : count;
    for (int i = 0; i < listed; ++i)
        quoted.append(QStringLiteral("“%1”").arg(names.at(i)));
    QString joined = quoted.join(QStringLiteral(", "));
    if (count > listed) {
        QString more = text(QStringLiteral("NamedListMore"));
        // text hands back the key when it finds nothing, so equality means the built-in English
        // pattern is needed.
        if (more == QLatin1String("NamedListMore"))
            more = QStringLiteral("%1 and %2 more");
        joined = more.arg(joined).arg(count - listed);
    }
    return joined;
}

} // namespace uitext
