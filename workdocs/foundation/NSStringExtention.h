// Text helpers of the layout format.
#pragma once

#include <QString>

class NSStringExtention {
public:
    NSStringExtention() = delete;

    // The first run of characters of `set`: its start and length; (-1, 0) when there is none.
    static std::pair<qsizetype, qsizetype> segmentRangeOfCharacterFromSet(QStringView text, QStringView set);
};
