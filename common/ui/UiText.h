// Texts of this framework's windows: the localised strings of kslmqcommon's bundle, looked up
// by key; a key without a text shows the key itself.
#pragma once

#include <QString>

namespace uitext {

QString text(const QString& key);

} // namespace uitext
