// The two halves of an external person id: the dictionary record's index (high 32 bits)
// and the library's person id inside that record (low 32 bits).
#pragma once

#include <cstdint>

class MNLIndexPerson {
public:
    MNLIndexPerson() = default;
    MNLIndexPerson(int32_t index, int32_t personId);
    // Splits an external id.
    static MNLIndexPerson initWithExternalId(int64_t externalId);

    int32_t index = 0;
    int32_t personId = 0;
};
