// The comparison rule of the recording setters: a stored value is replaced only by a value
// that differs from it, and a missing new value never replaces a stored one. Numbers compare
// by value, dates by instant, strings character by character (or, for texts a person
// typed, with composed and decomposed forms counting as the same). Not part of the library's
// interface.
#pragma once

#include <QVariant>

namespace extvalues {

enum class Text {
    Exact,     // file names and paths: byte for byte
    Canonical, // names, keywords, comments: Unicode-equivalent forms are the same
};

// True when `a` and `b` are the same value by the rule above (both missing counts as same).
bool same(const QVariant& a, const QVariant& b, Text text = Text::Canonical);
// True when a setter with comparison should write `value` over `stored`.
bool shouldWrite(const QVariant& stored, const QVariant& value, Text text = Text::Canonical);
// Orders two values (numbers, dates, strings); 0 when they cannot be ordered.
int compare(const QVariant& a, const QVariant& b);
// True when both values can be ordered against each other.
bool comparable(const QVariant& a, const QVariant& b);

} // namespace extvalues
