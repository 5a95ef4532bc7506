/*
 * Counts, for the whole process, every assignment, successful setData and destruction of a
 * feature, so that holders of feature addresses can tell when to look again.
 */
#include "facematch/core/CFeatureData.h"

#include <atomic>
#include <new>

namespace {
std::atomic<uint64_t> g_generation{0};
}

uint64_t CFeatureData::generation() { return g_generation.load(std::memory_order_acquire); }

CFeatureData::~CFeatureData() { g_generation.fetch_add(1, std::memory_order_acq_rel); }

CFeatureData& CFeatureData::operator=(const CFeatureData& other)
{
  g_generation.fetch_add(1, std::memory_order_acq_rel);
  m_featureID = other.m_featureID;
  m_data = other.m_data;
  m_valid = other.m_valid;
  return *this;
}

int32_t CFeatureData::setData(int32_t featureID, int32_t size, const uint8_t* bytes)
{
  if (size < 1 || !bytes)
    return 3;
  try {
    // Copied before anything changes, so a failed allocation leaves bytes, id and counter alone.
    std::vector<uint8_t> copy(bytes, bytes + size);
    g_generation.fetch_add(1, std::memory_order_acq_rel);
    m_data.swap(copy);
  } catch (const std::bad_alloc&) {
    return 5;
  }
  m_featureID = featureID;
  m_valid = true;
  return 0;
}
