// Texts of this framework's windows: the localised strings of kslmqcommon's bundle, looked up
// by key; a key without a text shows the key itself.
#pragma once

#include <QString>
#include <QStringList>

namespace uitext {

QString text(const QString& key);

// The names in quotes, one after the other; past `shown` of them the first ones and "and N
// more", so that a message about a thousand files stays a message.
QString namedList(const QStringList& names, int shown = 5);

} // namespace uitext
