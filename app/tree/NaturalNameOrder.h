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
    // For sorting many keys: a string whose plain comparison (QString::compare) orders keys
    // as compareKeys does, each run of ASCII digits written as a marker, its length without
    // leading zeros, those digits and its whole length. Null for a key holding a digit of
    // another script, which only compareKeys orders.
    static QString collationKey(const QString& key);
    static int compare(const QString& a, const QString& b) { return compareKeys(sortKey(a), sortKey(b)); }
};
