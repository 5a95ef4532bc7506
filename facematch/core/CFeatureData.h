// One stored feature: its id within its person and a private copy of its bytes.
#pragma once

#include <cstdint>
#include <vector>

class CFeatureData {
public:
  CFeatureData() = default;
  CFeatureData(const CFeatureData&) = default;
  CFeatureData& operator=(const CFeatureData& other);
  virtual ~CFeatureData();

  // Moves on whenever the bytes of any feature change or a feature goes away: while it
  // stands, a feature's address still shows the bytes it showed.
  static uint64_t generation();

  // 3 for an empty or missing byte string, 5 when memory runs out (old content kept).
  int32_t setData(int32_t featureID, int32_t size, const uint8_t* bytes);

  int32_t featureID() const { return m_featureID; }
  int32_t size() const { return static_cast<int32_t>(m_data.size()); }
  const uint8_t* data() const { return m_data.data(); }
  bool valid() const { return m_valid; }

private:
  int32_t m_featureID = 0;
  std::vector<uint8_t> m_data;
  bool m_valid = false;
};
