/*
 * Skips to the first character of the set, then counts on while characters belong to it; an empty
 * set matches nothing.
 */
#include "workdocs/foundation/NSStringExtention.h"

std::pair<qsizetype, qsizetype> NSStringExtention::segmentRangeOfCharacterFromSet(QStringView text, QStringView set)
{
    qsizetype i = 0;
    while (i < text.size() && !set.contains(text[i]))
        ++i;
    if (i >= text.size())
        return { -1, 0 };
    qsizetype j = i;
    while (j < text.size() && set.contains(text[j]))
        ++j;
    return { i, j - i };
}
