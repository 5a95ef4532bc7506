// The order in which names are shown: letter case ignored and runs of digits compared by their
// value ("img2" before "img10"), without depending on the locale's collation tables. A key
// made once per name makes sorting many names cheap.
#pragma once

#include <QString>

class NaturalNameOrder {
public:
    NaturalNameOrder() = delete;

    // The case-folded name; compare keys with compareKeys().
    static QString sortKey(const QString& name);
    // -1, 0 or 1.
    static int compareKeys(const QString& a, const QString& b);
    static int compare(const QString& a, const QString& b) { return compareKeys(sortKey(a), sortKey(b)); }
};
