/*
 * Splits an external person id into its two signed 32-bit halves.
 */
#include "wrappers/mnl/MNLIndexPerson.h"

MNLIndexPerson::MNLIndexPerson(int32_t index_, int32_t personId_)
    : index(index_)
    , personId(personId_)
{
}

MNLIndexPerson MNLIndexPerson::initWithExternalId(int64_t externalId)
{
    // Shifting as unsigned brings in no sign bits: 0x0000000200000005 gives index 2 and personId
    // 5.
    const uint64_t bits = static_cast<uint64_t>(externalId);
    return MNLIndexPerson(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)),
                          static_cast<int32_t>(static_cast<uint32_t>(bits)));
}
