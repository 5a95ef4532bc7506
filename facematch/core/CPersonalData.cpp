/*
 * Owns a person's features through pointers, so a feature's address stays the same while the list
 * grows and lasts until that feature is removed. Both adding methods finish a copy before
 * appending it, so a failure leaves the list as it was.
 */
#include "facematch/core/CPersonalData.h"

#include <algorithm>
#include <new>

int32_t CPersonalData::getFeatureIDAt(int32_t index, int32_t* featureID) const
{
  if (index < 0 || index >= getFeatureCount())
    return 4;
  *featureID = m_features[static_cast<size_t>(index)]->featureID();
  return 0;
}

const CFeatureData* CPersonalData::findFeature(int32_t featureID) const
{
  for (const auto& f : m_features)
    if (f->featureID() == featureID)
      return f.get();
  return nullptr;
}

int32_t CPersonalData::addNewFeature(int32_t size, const uint8_t* bytes, int32_t* featureID)
{
  if (size < 1 || !bytes || !featureID)
    return 3;
  try {
    std::vector<int32_t> ids;
    ids.reserve(m_features.size());
    for (const auto& f : m_features)
      ids.push_back(f->featureID());
    // Sorted ids let one pass find the first gap: 0, 1, 3 raise the candidate to 2 and stop at 3.
    // Negative ids, which addFeature can bring in, match neither branch and are passed over, so
    // -5, 0 gives 1. A removed id can thus be given out again.
    std::sort(ids.begin(), ids.end());
    int32_t candidate = 0;
    for (int32_t id : ids) {
      if (id == candidate)
        ++candidate;
      else if (id > candidate)
        break;
    }
    auto feature = std::make_unique<CFeatureData>();
    int32_t rc = feature->setData(candidate, size, bytes);
    if (rc != 0)
      return rc;
    m_features.push_back(std::move(feature));
    *featureID = candidate;
  } catch (const std::bad_alloc&) {
    return 5;
  }
  return 0;
}

int32_t CPersonalData::addFeature(const CFeatureData& feature)
{
  if (!feature.valid())
    return 3;
  if (findFeature(feature.featureID()))
    return 7;
  try {
    auto copy = std::make_unique<CFeatureData>();
    int32_t rc = copy->setData(feature.featureID(), feature.size(), feature.data());
    if (rc != 0)
      return rc;
    m_features.push_back(std::move(copy));
  } catch (const std::bad_alloc&) {
    return 5;
  }
  return 0;
}

int32_t CPersonalData::removeFeature(int32_t featureID)
{
  auto it = std::find_if(m_features.begin(), m_features.end(),
                         [&](const auto& f) { return f->featureID() == featureID; });
  if (it == m_features.end())
    return 3;
  m_features.erase(it);
  return 0;
}
