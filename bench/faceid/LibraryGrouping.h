// The catalog's grouping of faces with the library, as face sensing does it: each face is
// scored against every dictionary person, the persons holding another face of its picture
// left out, and joins the person owning the best one past the matching bar, else starts a
// person; its feature goes to that dictionary person while it holds fewer than five. At the
// end of each sensing batch the persons the batch touched are regrouped (PersonRegrouping,
// at MNLHelper::joinBar of the threshold, or at a bar given) and the joined persons own each
// other's dictionary persons, as the catalog's merge leaves them. No person is named here.
#pragma once

#include "facematch/api/MNL.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class LibraryGrouping {
public:
  // No `joinBar`: no regrouping. `singleMargin`: MNLHelper's for faces seen once.
  LibraryGrouping(int32_t threshold, std::optional<double> joinBar, int32_t singleMargin);
  ~LibraryGrouping();
  LibraryGrouping(const LibraryGrouping&) = delete;
  LibraryGrouping& operator=(const LibraryGrouping&) = delete;

  // Face `face` (the caller's number) of picture `picture`, cut by the library just now.
  void add(size_t face, const MNLfaceImage& cut, int64_t picture);
  // The same from the face's feature (as extracted right after its cut): scored against
  // each dictionary person's features by MNLcalcFeatureSimilarity, which gives what
  // MNLcalcSimilarity gives for the face, without describing it again.
  void add(size_t face, const std::vector<uint8_t>& feature, int64_t picture);
  // The end of a sensing batch.
  void endBatch();
  // The person of each face added (-1 for none).
  int personOf(size_t face) const;
  int persons() const;
  // Faces matched to a person of several features by the nearest one alone (the former rule).
  void setNearestOnly(bool on) { m_nearestOnly = on; }
  // When set, each match and each join is printed with the faces' names.
  static std::function<std::string(size_t)> trace;

private:
  // Joins face `face` to the person of dictionary person `matched` (0: a new person), and
  // stores `feature` there while it holds fewer than five.
  void place(size_t face, int32_t matched, const std::vector<uint8_t>& feature, int64_t picture);
  // The best dictionary person for a face of `picture` (its feature `probe`) past the bar, 0
  // for none, from the dictionary persons' scores.
  int32_t choose(std::vector<tagMNLsimilarity> scores, int64_t picture, const std::vector<uint8_t>& probe);

  struct Person {
    std::vector<int32_t> dictionary; // the dictionary persons it owns
    std::set<int64_t> pictures;
    std::vector<size_t> faces;
    bool touched = false;
  };
  int32_t m_threshold;
  std::optional<double> m_joinBar;
  int32_t m_singleMargin;
  bool m_nearestOnly = false;
  std::vector<Person> m_persons; // by creation; joined ones emptied
  std::map<int32_t, size_t> m_owner; // dictionary person -> person
  std::map<int32_t, int> m_featureCount;
  std::map<size_t, size_t> m_personOf;
  int32_t m_nextDictionaryId = 1;
  int32_t m_lastSimilarity = 0, m_lastCount = 0;
  std::string m_lastRunnersUp;
  std::string namesOf(const Person& p) const;
  // The stored features of dictionary person `id`, in the order of their ids.
  static QList<QByteArray> storedFeatures(int32_t id);
};
