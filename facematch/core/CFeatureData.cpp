#include "facematch/core/CFeatureData.h"

#include <new>

int32_t CFeatureData::setData(int32_t featureID, int32_t size, const uint8_t* bytes)
{
  if (size < 1 || !bytes)
    return 3;
  try {
    std::vector<uint8_t> copy(bytes, bytes + size);
    m_data.swap(copy);
  } catch (const std::bad_alloc&) {
    return 5;
  }
  m_featureID = featureID;
  m_valid = true;
  return 0;
}
