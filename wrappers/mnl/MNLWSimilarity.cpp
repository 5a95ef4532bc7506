/*
 * Keeps a person's id with a score and turns the pair into the library's record.
 */
#include "wrappers/mnl/MNLWSimilarity.h"

MNLWSimilarity::MNLWSimilarity(int64_t personalId, int32_t similarity)
    : m_personalId(personalId)
    , m_similarity(similarity)
{
}

// Written out because std::atomic cannot be copied; the id is loaded from the source and stored
// anew.
MNLWSimilarity::MNLWSimilarity(const MNLWSimilarity& other)
    : m_personalId(other.personalId())
    , m_similarity(other.m_similarity)
{
}

MNLWSimilarity& MNLWSimilarity::operator=(const MNLWSimilarity& other)
{
    m_personalId.store(other.personalId());
    m_similarity = other.m_similarity;
    return *this;
}

void MNLWSimilarity::convertMNLsimilarityInfo(tagMNLsimilarity* info) const
{
    if (!info)
        return;
    // Drops the high half of the id, which names the dictionary record: 0x0000000200000005 becomes
    // 5.
    info->personalID = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(personalId())));
    info->similarity = m_similarity;
}
