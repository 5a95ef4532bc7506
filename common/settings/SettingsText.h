// How the settings compare texts: a missing text and an empty one are the same "no value",
// so two untouched settings compare equal.
#pragma once

#include <QString>

namespace settingstext {

inline bool same(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return a == b;
}

} // namespace settingstext
