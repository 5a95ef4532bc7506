/*
 * Puts faces into persons one at a time, with their features held in the library's dictionary and
 * the bookkeeping here. Both add() overloads get a score per dictionary person, choose() picks one
 * or none, and place() records the outcome; endBatch() then joins persons that turn out alike.
 * m_owner leads from a dictionary id to an index in m_persons, and one person may own several ids
 * after joins. The dictionary is shared and cleared on construction and destruction, so two
 * instances must not overlap in time.
 */
#include "bench/faceid/LibraryGrouping.h"

#include "bench/faceid/RealPeopleStudy.h"
#include "wrappers/mnl/MNLHelper.h"
#include "wrappers/mnl/PersonRegrouping.h"

#include <algorithm>
#include <cstdio>

// Empty means no tracing. namesOf() calls it unchecked, and an empty std::function throws, so call
// that only while this is set.
std::function<std::string(size_t)> LibraryGrouping::trace;

std::string LibraryGrouping::namesOf(const Person& p) const
{
  std::string out;
  for (size_t f : p.faces)
    out += (out.empty() ? "" : ",") + trace(f);
  return out;
}

// Entries that cannot be read are skipped, so the list may be shorter than m_featureCount says.
QList<QByteArray> LibraryGrouping::storedFeatures(int32_t id)
{
  constexpr int32_t kRecordBytes = 628; // the library's feature record
  QList<QByteArray> features;
  int32_t n = 0;
  MNLgetFeatureIDCount(id, &n);
  for (int32_t i = 0; i < n; ++i) {
    int32_t fid = 0, actual = 0;
    QByteArray bytes(kRecordBytes, '\0');
    if (MNLgetFeatureID(id, i, &fid) == MNL_OK
        && MNLgetFeature(id, fid, kRecordBytes, reinterpret_cast<uint8_t*>(bytes.data()), &actual) == MNL_OK)
      features.append(bytes.left(actual));
  }
  return features;
}

LibraryGrouping::LibraryGrouping(int32_t threshold, std::optional<double> joinBar, int32_t singleMargin)
    : m_threshold(threshold), m_joinBar(joinBar), m_singleMargin(singleMargin)
{
  // Ids restart at 1 here; an entry left from before would bring choose() an id that m_owner.at()
  // throws on.
  realpeople::clearDictionary();
}

LibraryGrouping::~LibraryGrouping()
{
  realpeople::clearDictionary();
}

// Only the best eligible candidate is judged. With scores 200, 190 and 180, where the owner of the
// first already holds this picture, 190 decides; if it is refused the answer is 0 and 180 is not
// tried.
int32_t LibraryGrouping::choose(std::vector<tagMNLsimilarity> scores, int64_t picture, const std::vector<uint8_t>& probe)
{
  // Stable, so equal scores keep their incoming order; from the feature overload that is the
  // lowest id first.
  std::stable_sort(scores.begin(), scores.end(),
                   [](const tagMNLsimilarity& a, const tagMNLsimilarity& b) { return a.similarity > b.similarity; });
  if (trace) {
    m_lastRunnersUp.clear();
    int shown = 0;
    for (const tagMNLsimilarity& c : scores)
      if (!m_persons[m_owner.at(c.personalID)].pictures.count(picture) && shown++ < 4)
        m_lastRunnersUp += " " + std::to_string(c.similarity) + "(" + std::to_string(m_featureCount[c.personalID]) + ")";
  }
  for (const tagMNLsimilarity& c : scores) {
    // The check is on the owning person, so it also rules out dictionary persons that came to it
    // by a join.
    if (m_persons[m_owner.at(c.personalID)].pictures.count(picture))
      continue;
    const int32_t n = m_featureCount[c.personalID];
    const QByteArray face(reinterpret_cast<const char*>(probe.data()), qsizetype(probe.size()));
    // A person's features are read when they decide: for a small face against one of one
    // feature (is it small too?) and for a person of several (the average).
    const QList<QByteArray> stored = (n == 1 && MNLHelper::smallFace(face)) || n > 1 ? storedFeatures(c.personalID)
                                                                                   : QList<QByteArray>();
    // The size check guards front(): the list is empty when the probe is not small or the read
    // failed.
    const bool bothSmall = n == 1 && stored.size() == 1 && MNLHelper::smallFace(stored.front());
    const std::optional<double> average = n > 1 ? MNLHelper::averageSimilarity(face, stored) : std::nullopt;
    m_lastSimilarity = c.similarity, m_lastCount = n;
    const double joinBar = m_joinBar.value_or(MNLHelper::joinBar(m_threshold));
    if (trace && average)
      std::printf("      trace: average %.2f of %d (bar %.2f)\n", *average, n, joinBar);
    return MNLHelper::matchesPerson(m_threshold, joinBar, c.similarity, n, bothSmall, m_nearestOnly ? std::nullopt : average,
                                    m_singleMargin)
               ? c.personalID
               : 0;
  }
  return 0;
}

void LibraryGrouping::add(size_t face, const MNLfaceImage& cut, int64_t picture)
{
  // Counted before place() registers this face, so it cannot match itself; at 0 scoring is skipped
  // and the face starts a person.
  int32_t dictionaryPersons = 0;
  MNLgetPersonalIDCount(&dictionaryPersons);
  int32_t matched = 0;
  std::vector<uint8_t> feature(628);
  int32_t actual = 0;
  if (MNLextractFeature(&cut, static_cast<int32_t>(feature.size()), feature.data(), &actual) != MNL_OK)
    feature.clear();
  feature.resize(static_cast<size_t>(actual));
  if (dictionaryPersons > 0) {
    std::vector<tagMNLsimilarity> result(static_cast<size_t>(dictionaryPersons));
    int32_t count = 0;
    if (MNLcalcSimilarity(&cut, dictionaryPersons, result.data(), &count) == MNL_OK) {
      result.resize(static_cast<size_t>(count));
      matched = choose(result, picture, feature);
    }
  }
  place(face, matched, feature, picture);
}

// A dictionary person scores as its best stored feature: 120 and 180 give 180, and a failed
// comparison adds nothing.
void LibraryGrouping::add(size_t face, const std::vector<uint8_t>& feature, int64_t picture)
{
  const QByteArray probe(reinterpret_cast<const char*>(feature.data()), qsizetype(feature.size()));
  std::vector<tagMNLsimilarity> scores;
  for (const auto& [id, count] : m_featureCount) {
    int32_t best = 0;
    for (const QByteArray& stored : storedFeatures(id)) {
      int32_t s = 0;
      if (MNLHelper::featureSimilarity(probe, stored, &s) == 0)
        best = std::max(best, s);
    }
    // place() leaves a count of 0 when nothing could be registered; such ids have no feature to
    // score.
    if (count > 0)
      scores.push_back({id, best});
  }
  place(face, choose(scores, picture, feature), feature, picture);
}

void LibraryGrouping::place(size_t face, int32_t matched, const std::vector<uint8_t>& feature, int64_t picture)
{
  size_t person = 0;
  if (matched) {
    person = m_owner.at(matched);
    if (trace)
      std::printf("      trace: match %s -> [%s] similarity %d of %d features; best:%s\n", trace(face).c_str(),
                  namesOf(m_persons[person]).c_str(), m_lastSimilarity, m_lastCount, m_lastRunnersUp.c_str());
  } else {
    // Ids start at 1, which leaves 0 free to mean no match.
    matched = m_nextDictionaryId++;
    person = m_persons.size();
    m_persons.emplace_back();
    m_persons.back().dictionary.push_back(matched);
    m_owner[matched] = person;
  }
  // The limit is per dictionary person, so a joined person can hold more. A face with an empty
  // feature is still placed, just not registered.
  if (m_featureCount[matched] < MNLHelper::kMaxFeaturesPerPerson && !feature.empty()) {
    int32_t fid = 0;
    uint8_t isNew = 0;
    if (MNLregisterFeature(static_cast<int32_t>(feature.size()), feature.data(), matched, &fid, &isNew) == MNL_OK)
      ++m_featureCount[matched];
  }
  // Taken only now, because emplace_back above may move the elements.
  Person& p = m_persons[person];
  p.pictures.insert(picture);
  p.faces.push_back(face);
  p.touched = true;
  m_personOf[face] = person;
}

void LibraryGrouping::endBatch()
{
  if (!m_joinBar)
    return;
  std::vector<PersonRegrouping::Person> candidates;
  // Untouched persons are handed over too, with the flag telling them apart; it is cleared for the
  // next batch.
  for (size_t k = 0; k < m_persons.size(); ++k) {
    Person& p = m_persons[k];
    if (p.faces.empty())
      continue;
    PersonRegrouping::Person c;
    c.key = static_cast<int64_t>(k);
    c.touched = p.touched;
    p.touched = false;
    for (int32_t id : p.dictionary)
      c.features.append(storedFeatures(id));
    candidates.push_back(std::move(c));
  }
  std::vector<PersonRegrouping::Join> joins;
  PersonRegrouping::regroup(
      candidates, MNLHelper::regroupingBars(m_threshold, *m_joinBar, m_singleMargin), MNLHelper::featureSimilarity,
      [&](int64_t key) -> std::optional<QSet<int64_t>> {
        QSet<int64_t> s;
        for (int64_t picture : m_persons[static_cast<size_t>(key)].pictures)
          s.insert(picture);
        return s;
      },
      &joins);
  // Applied in the order given: if 3 joins 2 and then 2 joins 0, what 3 owned moves on to 0 as
  // well.
  for (const PersonRegrouping::Join& j : joins) {
    Person& into = m_persons[static_cast<size_t>(j.into)];
    Person& from = m_persons[static_cast<size_t>(j.from)];
    if (trace)
      std::printf("      trace: join [%s] + [%s]\n", namesOf(into).c_str(), namesOf(from).c_str());
    for (int32_t id : from.dictionary)
      m_owner[id] = static_cast<size_t>(j.into);
    into.dictionary.insert(into.dictionary.end(), from.dictionary.begin(), from.dictionary.end());
    into.pictures.insert(from.pictures.begin(), from.pictures.end());
    for (size_t f : from.faces)
      m_personOf[f] = static_cast<size_t>(j.into);
    into.faces.insert(into.faces.end(), from.faces.begin(), from.faces.end());
    // Emptied rather than erased, since m_owner and m_personOf hold indices into m_persons.
    from = Person();
  }
}

int LibraryGrouping::personOf(size_t face) const
{
  const auto it = m_personOf.find(face);
  return it == m_personOf.end() ? -1 : static_cast<int>(it->second);
}

// Counts persons that still have faces. With three created and 1 joined into 0 it gives 2, yet
// personOf() can still return 2, so its results are not bounded by this count.
int LibraryGrouping::persons() const
{
  return static_cast<int>(std::count_if(m_persons.begin(), m_persons.end(), [](const Person& p) { return !p.faces.empty(); }));
}
