// One entry of a similarity list: a person named by its external id and its score
// (larger means more alike). The id is read and written as one atomic 8-byte value.
#pragma once

#include "facematch/api/MNL.h"

#include <atomic>
#include <cstdint>

class MNLWSimilarity {
public:
    MNLWSimilarity() = default;
    MNLWSimilarity(int64_t personalId, int32_t similarity);
    MNLWSimilarity(const MNLWSimilarity& other);
    MNLWSimilarity& operator=(const MNLWSimilarity& other);

    int64_t personalId() const { return m_personalId.load(); }
    void setPersonalId(int64_t id) { m_personalId.store(id); }
    int32_t similarity() const { return m_similarity; }
    void setSimilarity(int32_t similarity) { m_similarity = similarity; }

    // The library's record: the low 32 bits of the id and the score.
    void convertMNLsimilarityInfo(tagMNLsimilarity* info) const;

private:
    std::atomic<int64_t> m_personalId {0};
    int32_t m_similarity = 0;
};
