// One registered person: the caller's id and the features in order of addition.
#pragma once

#include "facematch/core/CFeatureData.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPersonalData {
public:
  CPersonalData() = default;
  virtual ~CPersonalData() = default;

  int32_t getPersonalID() const { return m_personalID; }
  void setPersonalID(int32_t id) { m_personalID = id; }
  int32_t getFeatureCount() const { return static_cast<int32_t>(m_features.size()); }
  // 4 when the index is out of range.
  int32_t getFeatureIDAt(int32_t index, int32_t* featureID) const;
  const CFeatureData* findFeature(int32_t featureID) const;
  const CFeatureData* featureAt(int32_t index) const { return m_features[static_cast<size_t>(index)].get(); }
  // Appends a copy under the smallest non-negative id not yet in use.
  int32_t addNewFeature(int32_t size, const uint8_t* bytes, int32_t* featureID);
  // Appends a copy keeping its id: 3 when invalid, 7 when the id is taken.
  int32_t addFeature(const CFeatureData& feature);
  int32_t removeFeature(int32_t featureID);
  void removeAllFeatures() { m_features.clear(); }

private:
  int32_t m_personalID = 0;
  std::vector<std::unique_ptr<CFeatureData>> m_features;
};
