#include "bench/faceid/RealPeopleStudy.h"

#include "bench/faceid/LibraryGrouping.h"
#include "bench/faceid/StrangersGroupPhotos.h"
#include "facematch/api/MNL.h"
#include "facematch/core/FaceChip.h"
#include "facematch/core/LearnedEngine.h"
#include "platform/facenet/FaceDescriptorNet.h"
#include "platform/facenet/GraphNet.h"
#include "wrappers/mnl/MNLHelper.h"
#include "wrappers/mnl/MNLWImage.h"
#include "wrappers/tqv/TQVHelper.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

namespace realpeople {

namespace {

// Made: the group photos of strangers made for one fold (StrangersGroupPhotos); Source: the
// photos of people seen nowhere else that they are made of, never judged themselves;
// StrangerGroup: real group photos of people seen nowhere else, reduced whole to group-photo
// faces.
enum SetKind { Own, Groups, Small, TestData, Made, Source, StrangerGroup };
const char* const kSetNames[] = {"own photos", "group photos of strangers", "own photos reduced to group-photo faces",
                                 "the catalog tests' copies (512 pixels)", "made group photos of strangers (all folds)",
                                 "photos the made group photos take strangers from",
                                 "real group photos of people seen nowhere else, reduced"};

struct Photo {
  std::string name;
  SetKind set = Own;
  int fold = -1; // the fold a made group photo belongs to
  QImage rgba;
  MNLimage* picture = nullptr; // the library's copy (RGB, rows bottom-up)
};

struct Face {
  size_t photo = 0;
  std::string person; // empty: a face nobody labelled (it takes part, but no pair counts it)
  MNLfacePosition box{};
  std::vector<uint8_t> cut; // the library's grey cut
  std::vector<uint8_t> feature; // the library's feature, extracted right after the cut
  double eyeDistance = 0;   // picture pixels
  QPointF leftEye, rightEye;
  double sharpness = 0;     // mean gradient of the cut's central part
};

struct Study {
  std::vector<Photo> photos;
  std::vector<Face> faces;
  ~Study()
  {
    for (Photo& p : photos)
      MNLWImage::deleteImage(p.picture);
  }
};

std::vector<std::pair<std::string, std::string>> readLabels(const std::string& folder)
{
  std::vector<std::pair<std::string, std::string>> rows;
  std::ifstream in(folder + "/identities.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream f(line);
    std::string file, person;
    if (f >> file >> person)
      rows.emplace_back(file, person);
  }
  return rows;
}

struct GroupLabel {
  std::string file, person;
  double x = 0, y = 0;
};

std::vector<GroupLabel> readGroupLabels(const std::string& path)
{
  std::vector<GroupLabel> rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream f(line);
    GroupLabel g;
    if (f >> g.file >> g.x >> g.y >> g.person)
      rows.push_back(g);
  }
  return rows;
}

double sharpnessOf(const std::vector<uint8_t>& cut)
{
  // Mean absolute difference of neighbours over the face's middle (eyes to mouth).
  double sum = 0;
  int n = 0;
  for (int y = 30; y < 100; ++y)
    for (int x = 20; x < 76; ++x) {
      const int v = cut[static_cast<size_t>(y) * 96 + x];
      sum += std::abs(v - cut[static_cast<size_t>(y) * 96 + x + 1]) + std::abs(v - cut[static_cast<size_t>(y + 1) * 96 + x]);
      ++n;
    }
  return sum / n;
}

// Senses a picture as the catalog does and adds its faces. `labelled`: the person of its
// largest face (single-person photos); group photos label their faces from `groups`.
bool addPicture(Study& s, const std::string& file, QImage picture, SetKind set, const std::string& labelled,
                const std::vector<GroupLabel>& groups, double groupScale, double eyesTo = 0, int fold = -1)
{
  Photo p;
  p.name = file;
  p.set = set;
  p.fold = fold;
  p.rgba = picture.convertToFormat(QImage::Format_RGBA8888);
  if (p.rgba.isNull())
    return false;
  QByteArray blob;
  uint32_t size = 0;
  std::optional<TQVHelper::FacePositionList> positions;
  if (TQVHelper::executeSensingWithImage(&p.rgba, nullptr, true, &blob, &size, &positions) != 0 || blob.isNull())
    return false;
  if (eyesTo > 0 && positions && !positions->isEmpty()) {
    // A face of a group photo: the picture reduced until its largest face's eyes lie `eyesTo`
    // pixels apart, and stored again as a camera would (JPEG, quality 80).
    double eyes = 0;
    for (const auto& pos : *positions)
      eyes = std::max(eyes, std::hypot(pos->rightEye().x() - pos->leftEye().x(), pos->rightEye().y() - pos->leftEye().y()));
    const double scale = eyesTo / eyes;
    if (scale < 1) {
      const QImage reduced = p.rgba.scaled(std::max(32, int(p.rgba.width() * scale)), std::max(32, int(p.rgba.height() * scale)),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      QByteArray jpeg;
      QBuffer buffer(&jpeg);
      buffer.open(QIODevice::WriteOnly);
      reduced.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", 80);
      p.rgba = QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGBA8888);
      positions.reset();
      if (TQVHelper::executeSensingWithImage(&p.rgba, nullptr, true, &blob, &size, &positions) != 0 || blob.isNull())
        return false;
    }
  }
  p.picture = MNLHelper::convertImage(&p.rgba);
  s.photos.push_back(std::move(p));
  const size_t photo = s.photos.size() - 1;
  const Photo& ph = s.photos.back();
  std::vector<Face> found;
  for (const auto& pos : positions ? *positions : TQVHelper::FacePositionList()) {
    Face f;
    f.photo = photo;
    std::unique_ptr<MNLfacePosition, void (*)(MNLfacePosition*)> box(MNLHelper::newPosition(pos.get()),
                                                                     MNLHelper::deletePosition);
    if (!box)
      continue;
    f.box = *box;
    f.eyeDistance = std::hypot(pos->rightEye().x() - pos->leftEye().x(), pos->rightEye().y() - pos->leftEye().y());
    f.leftEye = pos->leftEye(), f.rightEye = pos->rightEye();
    MNLfaceImage* cut = nullptr;
    MNLfacePosition copy = f.box;
    if (MNLHelper::faceImageWithImageRep(&ph.rgba, &copy, 1.0f, &cut) != 0 || !cut)
      continue;
    f.cut.assign(cut->data, cut->data + 96 * 120);
    f.feature.resize(628);
    int32_t actual = 0;
    if (MNLextractFeature(cut, static_cast<int32_t>(f.feature.size()), f.feature.data(), &actual) == MNL_OK)
      f.feature.resize(static_cast<size_t>(actual));
    else
      f.feature.clear();
    MNLWImage::deleteNormalizeFaceImage(cut);
    // The cut's rows are bottom-up; sharpness does not mind.
    f.sharpness = sharpnessOf(f.cut);
    found.push_back(std::move(f));
  }
  if (!labelled.empty() && !found.empty()) {
    auto largest = std::max_element(found.begin(), found.end(),
                                    [](const Face& a, const Face& b) { return a.eyeDistance < b.eyeDistance; });
    largest->person = labelled;
  }
  for (const GroupLabel& g : groups) {
    if (g.file != file)
      continue;
    Face* best = nullptr;
    double bestDistance = 0;
    for (Face& f : found) {
      const double cx = (f.box.leftTopX + f.box.rightBottomX) / 2.0, cy = (f.box.leftTopY + f.box.rightBottomY) / 2.0;
      const double d = std::hypot(cx - g.x * groupScale, cy - g.y * groupScale);
      if (d < 1.2 * f.eyeDistance && (!best || d < bestDistance))
        best = &f, bestDistance = d;
    }
    if (best)
      best->person = g.person;
  }
  for (size_t k = 0; k < found.size(); ++k)
    if (found[k].person.empty() && (set == Groups || set == Made))
      found[k].person = file + "#" + std::to_string(k); // an unlabelled face of a group photo: a stranger
  for (Face& f : found)
    s.faces.push_back(std::move(f));
  return true;
}

bool addPhoto(Study& s, const std::string& folder, const std::string& file, SetKind set, const std::string& labelled,
              const std::vector<GroupLabel>& groups, double groupScale, double eyesTo = 0)
{
  QImageReader reader(QString::fromStdString(folder + "/" + file));
  reader.setAutoTransform(true);
  return addPicture(s, file, reader.read(), set, labelled, groups, groupScale, eyesTo);
}

// The people seen nowhere else (stranger-faces.tsv): each photo sensed, the face nearest its
// labelled box taken, or every face of a group photo. Answers how many faces were taken.
int addStrangerSources(Study& s, const std::string& list, const std::map<std::string, std::string>& roots)
{
  std::ifstream in(list);
  std::string line;
  int added = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream f(line);
    std::string where, file, bx, by, bw, bh, person;
    int pw = 0, ph = 0;
    if (!(f >> where >> file >> bx >> by >> bw >> bh >> pw >> ph >> person) || !roots.count(where))
      continue;
    QImageReader reader(QString::fromStdString(roots.at(where) + "/" + file));
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (pw > 0 && ph > 0)
      picture = picture.copy(0, 0, pw, ph); // the photo's part the people are in
    const size_t before = s.faces.size();
    if (bx == "-") {
      // A group photo of strangers, as large as one handed round by phone (its faces about 20
      // to 30 pixels from eye to eye), stored as a camera stores it.
      QByteArray jpeg;
      QBuffer buffer(&jpeg);
      buffer.open(QIODevice::WriteOnly);
      picture.scaledToWidth(720, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", 85);
      if (!addPicture(s, "group:" + person, QImage::fromData(jpeg, "JPEG"), StrangerGroup, "", {}, 1))
        continue;
      for (size_t i = before; i < s.faces.size(); ++i)
        s.faces[i].person = "stranger:" + person + "#" + std::to_string(i - before), ++added;
      continue;
    }
    if (!addPicture(s, file, picture, Source, "", {}, 1))
      continue;
    const double x = std::atof(bx.c_str()), y = std::atof(by.c_str()), w = std::atof(bw.c_str()),
                 h = std::atof(bh.c_str());
    Face* best = nullptr;
    double bestDistance = 0;
    for (size_t i = before; i < s.faces.size(); ++i) {
      Face& face = s.faces[i];
      const double cx = (face.box.leftTopX + face.box.rightBottomX) / 2.0, cy = (face.box.leftTopY + face.box.rightBottomY) / 2.0;
      const double d = std::hypot(cx - (x + w / 2), cy - (y + h / 2));
      if (d < 0.5 * w && (!best || d < bestDistance))
        best = &face, bestDistance = d;
    }
    if (best) {
      best->person = "stranger:" + person;
      ++added;
    }
  }
  return added;
}

using Matrix = std::vector<std::vector<float>>;
using Vector = std::vector<float>;

// One way of describing faces: one or two descriptors per face (parts), a face's distance to
// another the weighted sum of its parts' Euclidean distances (weights set per fold).
struct Described {
  std::string name;
  std::vector<std::vector<Vector>> parts; // part, face
  std::vector<Matrix> distances;          // part, face, face
  std::vector<double> weight{1.0, 1.0};
};

float euclid(const Vector& a, const Vector& b)
{
  double s = 0;
  for (size_t k = 0; k < a.size(); ++k)
    s += double(a[k] - b[k]) * double(a[k] - b[k]);
  return static_cast<float>(std::sqrt(s));
}

void fillDistances(Described& d)
{
  d.distances.clear();
  for (const auto& part : d.parts) {
    Matrix m(part.size(), Vector(part.size(), 0.f));
    for (size_t i = 0; i < part.size(); ++i)
      for (size_t j = i + 1; j < part.size(); ++j)
        m[i][j] = m[j][i] = euclid(part[i], part[j]);
    d.distances.push_back(std::move(m));
  }
}

float pairDistance(const Described& d, size_t i, size_t j)
{
  double s = 0;
  for (size_t k = 0; k < d.distances.size(); ++k)
    s += d.weight[k] * d.distances[k][i][j];
  return static_cast<float>(s);
}

// How a face is matched to a person of several faces.
enum class Match { Nearest, Centroid, TwoNearest };
// Whether a face within the bar of several persons brings them together.
enum class Merge { None, Bridge, Average };

struct Rule {
  std::string name;
  Match match = Match::Nearest;
  // Whether a face takes part in matching at all (else: found and shown, a person of its own,
  // no feature).
  std::function<bool(const Face&)> matchable;
  // The features a person keeps: those of its first faces.
  size_t kept = 5;
  Merge merge = Merge::None;
};

// The rule's distance of face i to a person whose stored features are these faces.
float distanceTo(const Described& d, size_t i, const std::vector<size_t>& features, Match m)
{
  if (m == Match::Centroid && features.size() > 1) {
    double s = 0;
    for (size_t k = 0; k < d.parts.size(); ++k) {
      Vector mean(d.parts[k][i].size(), 0.f);
      for (size_t j : features)
        for (size_t c = 0; c < mean.size(); ++c)
          mean[c] += d.parts[k][j][c] / static_cast<float>(features.size());
      s += d.weight[k] * euclid(d.parts[k][i], mean);
    }
    return static_cast<float>(s);
  }
  std::vector<float> ds;
  for (size_t j : features)
    ds.push_back(pairDistance(d, i, j));
  std::sort(ds.begin(), ds.end());
  if (m == Match::TwoNearest && ds.size() > 1)
    return (ds[0] + ds[1]) / 2;
  return ds.front();
}

struct Grouped {
  double precision = 1, recall = 1;
  int mixed = 0;          // persons holding faces of two or more labelled people
  int mixedStrangers = 0; // of them, those with a face from a group photo
  int persons = 0;
  std::string split; // the people spread over several persons, with their faces in each
};

Grouped judge(const Study& s, const std::vector<size_t>& members, const std::vector<int>& personOf, int persons);

// The catalog's grouping of the faces `members` (in that order): each face joins the nearest
// person by the rule when nearer than `bar` (a person holding another face of its photo left
// out), else starts a person; a person keeps the features of its first five faces.
Grouped group(const Study& s, const Described& d, const std::vector<size_t>& members, const Rule& rule, float bar)
{
  std::vector<int> personOf(s.faces.size(), -1);
  std::vector<std::vector<size_t>> features; // per person
  std::vector<std::set<size_t>> photosOf;
  for (size_t i : members) {
    const Face& f = s.faces[i];
    std::vector<std::pair<float, size_t>> within; // the persons within the bar, nearest first
    if (rule.matchable(f))
      for (size_t p = 0; p < features.size(); ++p) {
        if (features[p].empty() || photosOf[p].count(f.photo))
          continue;
        const float dist = distanceTo(d, i, features[p], rule.match);
        if (dist < bar)
          within.emplace_back(dist, p);
      }
    std::sort(within.begin(), within.end());
    int best = within.empty() ? -1 : static_cast<int>(within.front().second);
    if (best < 0) {
      features.emplace_back();
      photosOf.emplace_back();
      best = static_cast<int>(features.size() - 1);
      if (rule.matchable(f))
        features.back().push_back(i);
    } else if (features[static_cast<size_t>(best)].size() < rule.kept) {
      features[static_cast<size_t>(best)].push_back(i);
    }
    const size_t b = static_cast<size_t>(best);
    photosOf[b].insert(f.photo);
    personOf[i] = best;
    // A face within the bar of several persons: the others join its person (every one, or
    // only those whose features lie within the bar of its person's on average).
    for (size_t k = 1; k < within.size() && rule.merge != Merge::None; ++k) {
      const size_t q = within[k].second;
      bool shared = false;
      for (size_t photo : photosOf[q])
        shared = shared || photosOf[b].count(photo);
      if (shared || features[q].empty())
        continue;
      if (rule.merge == Merge::Average) {
        double sum = 0;
        for (size_t x : features[b])
          for (size_t y : features[q])
            sum += pairDistance(d, x, y);
        if (sum / double(features[b].size() * features[q].size()) >= bar)
          continue;
      }
      features[b].insert(features[b].end(), features[q].begin(), features[q].end());
      features[q].clear();
      photosOf[b].insert(photosOf[q].begin(), photosOf[q].end());
      photosOf[q].clear();
      for (int& owner : personOf)
        if (owner == static_cast<int>(q))
          owner = best;
    }
  }
  return judge(s, members, personOf, static_cast<int>(features.size()));
}



// Pictures the catalog senses in one batch, at the end of which it regroups persons.
constexpr size_t kSensingBatch = 10;

int32_t thresholdOf(double precision)
{
  return static_cast<int32_t>(precision * 255 / 100);
}

// A face as LUMENO_FACEID_TRACE prints it: person (? unlabelled), the first letter of its
// set and its photo, its eye distance, and where its middle lies in the photo (per cent).
std::string traceName(const Study& s, size_t i)
{
  const Face& f = s.faces[i];
  const Photo& p = s.photos[f.photo];
  int32_t eyes = 0;
  MNLgetFeatureEyeDistance(static_cast<int32_t>(f.feature.size()), f.feature.data(), &eyes);
  char where[48];
  std::snprintf(where, sizeof where, "/%d@%d,%d", eyes,
                100 * (f.box.leftTopX + f.box.rightBottomX) / 2 / std::max(1, p.rgba.width()),
                100 * (f.box.leftTopY + f.box.rightBottomY) / 2 / std::max(1, p.rgba.height()));
  return (f.person.empty() ? std::string("?") : f.person) + "/" + kSetNames[p.set][0] + std::to_string(f.photo) + where;
}

// The library's own grouping at `precision` as the catalog senses faces: batches of ten
// pictures, each face matched as it comes, the persons a batch touched regrouped at its end
// at `joinBar` (none: never). `exact`: each face cut again and scored by MNLcalcSimilarity
// as the catalog calls it; else scored from its feature (the same figures, much faster).
Grouped groupByLibrary(const Study& s, const std::vector<size_t>& members, double precision,
                       std::optional<double> joinBar, bool exact, int32_t singleMargin)
{
  LibraryGrouping grouping(thresholdOf(precision), joinBar, singleMargin);
  std::set<size_t> batch;
  for (size_t i : members) {
    const Face& f = s.faces[i];
    if (!batch.count(f.photo) && batch.size() == kSensingBatch) {
      grouping.endBatch();
      batch.clear();
    }
    batch.insert(f.photo);
    if (!exact) {
      grouping.add(i, f.feature, static_cast<int64_t>(f.photo));
      continue;
    }
    MNLfacePosition box = f.box;
    MNLfaceImage* cut = nullptr;
    if (MNLHelper::faceImageWithImageRep(&s.photos[f.photo].rgba, &box, 1.0f, &cut) != 0 || !cut)
      continue;
    grouping.add(i, *cut, static_cast<int64_t>(f.photo));
    MNLWImage::deleteNormalizeFaceImage(cut);
  }
  grouping.endBatch();
  std::vector<int> personOf(s.faces.size(), -1);
  for (size_t i : members)
    personOf[i] = grouping.personOf(i);
  return judge(s, members, personOf, grouping.persons());
}

Grouped judge(const Study& s, const std::vector<size_t>& members, const std::vector<int>& personOf, int persons)
{
  Grouped g;
  g.persons = persons;
  long together = 0, right = 0, same = 0;
  for (size_t a = 0; a < members.size(); ++a)
    for (size_t b = a + 1; b < members.size(); ++b) {
      const Face &fa = s.faces[members[a]], &fb = s.faces[members[b]];
      if (fa.person.empty() || fb.person.empty())
        continue;
      const bool isSame = fa.person == fb.person, joined = personOf[members[a]] == personOf[members[b]];
      together += joined;
      same += isSame;
      right += isSame && joined;
    }
  g.precision = together ? double(right) / double(together) : 1.0;
  g.recall = same ? double(right) / double(same) : 1.0;
  std::map<int, std::set<std::string>> people;
  std::map<int, bool> fromGroup;
  for (size_t i : members) {
    if (s.faces[i].person.empty())
      continue;
    people[personOf[i]].insert(s.faces[i].person);
    const SetKind k = s.photos[s.faces[i].photo].set;
    fromGroup[personOf[i]] = fromGroup[personOf[i]] || k == Groups || k == Made || k == StrangerGroup;
  }
  for (const auto& [p, who] : people)
    if (who.size() > 1) {
      ++g.mixed;
      g.mixedStrangers += fromGroup[p];
      std::string names;
      for (const std::string& w : who)
        names += (names.empty() ? "" : "+") + w;
      g.split += " mixed " + names;
    }
  std::map<std::string, std::map<int, int>> spread;
  for (size_t i : members)
    if (!s.faces[i].person.empty())
      ++spread[s.faces[i].person][personOf[i]];
  for (const auto& [who, persons] : spread)
    if (persons.size() > 1) {
      std::vector<int> n;
      for (const auto& [p, count] : persons)
        n.push_back(count);
      std::sort(n.rbegin(), n.rend());
      g.split += " " + who + " ";
      for (size_t k = 0; k < n.size(); ++k)
        g.split += (k ? "+" : "") + std::to_string(n[k]);
    }
  return g;
}

// Worst precision, least recall and most mixed persons of three orders: as listed, reversed,
// and a fixed shuffle.
std::vector<std::vector<size_t>> ordersOf(const std::vector<size_t>& members)
{
  std::vector<std::vector<size_t>> orders{members, std::vector<size_t>(members.rbegin(), members.rend()), {}};
  const size_t n = members.size();
  for (size_t k = 0; k < n; ++k)
    orders[2].push_back(members[(k * 7 + 3) % n]);
  if (n % 7 == 0)
    orders.pop_back();
  return orders;
}

Grouped worstOf(const std::vector<Grouped>& all)
{
  Grouped worst;
  std::string mixedToo; // the people mixed in any of them, beside the splits of the least recall
  for (const Grouped& g : all) {
    worst.precision = std::min(worst.precision, g.precision);
    if (g.recall < worst.recall || worst.split.empty())
      worst.split = g.recall <= worst.recall ? g.split : worst.split;
    for (size_t at = g.split.find(" mixed "); at != std::string::npos; at = g.split.find(" mixed ", at + 1)) {
      const std::string one = g.split.substr(at, g.split.find(' ', at + 7) - at);
      if (mixedToo.find(one) == std::string::npos)
        mixedToo += one;
    }
    worst.recall = std::min(worst.recall, g.recall);
    worst.mixed = std::max(worst.mixed, g.mixed);
    worst.mixedStrangers = std::max(worst.mixedStrangers, g.mixedStrangers);
    worst.persons = std::max(worst.persons, g.persons);
  }
  for (size_t at = mixedToo.find(" mixed "); at != std::string::npos; at = mixedToo.find(" mixed ", at + 1)) {
    const std::string one = mixedToo.substr(at, mixedToo.find(' ', at + 7) - at);
    if (worst.split.find(one) == std::string::npos)
      worst.split = one + worst.split;
  }
  return worst;
}

Grouped groupInOrders(const Study& s, const Described& d, const std::vector<size_t>& members, const Rule& rule, float bar)
{
  std::vector<Grouped> all;
  for (const auto& order : ordersOf(members))
    all.push_back(group(s, d, order, rule, bar));
  return worstOf(all);
}

Grouped libraryInOrders(const Study& s, const std::vector<size_t>& members, double precision,
                        std::optional<double> joinBar, bool exact = false, int32_t singleMargin = MNLHelper::kSmallSingleMargin)
{
  std::vector<Grouped> all;
  for (const auto& order : ordersOf(members))
    all.push_back(groupByLibrary(s, order, precision, joinBar, exact, singleMargin));
  return worstOf(all);
}

// The calibration: the strictest bar at which the calibration people's faces reach `recall`
// in every order. Bars are tried at the calibration's own same-person distances, rising (the
// greedy grouping's recall need not rise with the bar).
float calibrate(const Study& s, const Described& d, const std::vector<size_t>& calibration, const Rule& rule,
                double recall)
{
  std::vector<float> bars;
  for (size_t a = 0; a < calibration.size(); ++a)
    for (size_t b = a + 1; b < calibration.size(); ++b) {
      const Face &fa = s.faces[calibration[a]], &fb = s.faces[calibration[b]];
      if (!fa.person.empty() && fa.person == fb.person)
        bars.push_back(pairDistance(d, calibration[a], calibration[b]) + 1e-4f);
    }
  std::sort(bars.begin(), bars.end());
  for (float bar : bars)
    if (groupInOrders(s, d, calibration, rule, bar).recall >= recall)
      return bar;
  return bars.empty() ? 0.f : bars.back();
}

// A bar calibrated on some people: the middle of the bars tried at which their photos are
// grouped best, in every order: no two of them in one person, and as many pairs of one
// person's photos together as any bar that mixes nobody brings (all, mostly). The loosest and
// the strictest of those bars beside it.
struct Calibrated {
  double bar = 0, loosest = 0, strictest = 0;
};

template <class Grouping>
Calibrated middleOfPlateau(const std::vector<double>& bars, Grouping grouped)
{
  std::vector<std::pair<double, Grouped>> tried;
  double bestRecall = -1;
  for (double bar : bars) {
    tried.emplace_back(bar, grouped(bar));
    if (tried.back().second.precision >= 1.0)
      bestRecall = std::max(bestRecall, tried.back().second.recall);
  }
  Calibrated c;
  bool any = false;
  for (const auto& [bar, g] : tried)
    if (g.precision >= 1.0 && g.recall >= bestRecall) {
      c.loosest = any ? std::min(c.loosest, bar) : bar;
      c.strictest = any ? std::max(c.strictest, bar) : bar;
      any = true;
    }
  c.bar = (c.loosest + c.strictest) / 2;
  return c;
}

// Join bars tried: average similarities from `lowest` to the matching threshold in steps of
// 0.5. A bar past the threshold would ask persons to be more alike on average than one face
// must be to its nearest feature to match, and such persons are matched as their faces come.
// Below 0 two persons would join whose faces are on average farther apart than the distance
// at which the library's similarity stops finding any likeness; the calibration starts there
// (bars down to -20, distances about 0.73, are tried only to show what lower bars do).
std::vector<double> joinBarsTried(int32_t threshold, double lowest)
{
  std::vector<double> bars;
  for (int k = static_cast<int>(2 * lowest); k <= 2 * threshold; ++k)
    bars.push_back(k * 0.5);
  return bars;
}

// The distance from which the library's similarity is 0.
double similarityZero()
{
  int k = 0;
  while (k < 10000 && LearnedEngine::similarityOfDistance(static_cast<float>(k) / 10000) > 0)
    ++k;
  return k / 10000.0;
}

// How persons that the one-face-at-a-time grouping made are compared when they are regrouped
// at the end of a batch: by their nearest features, all of them on average, their farthest,
// on average with distances past the similarity's zero counted as that, or on average but
// two persons of one feature each only past the matching bar (as the catalog did).
enum class Linkage { Single, Average, Capped, Complete, Shipped };

// The catalog's grouping in distances: each face joins the person of its nearest stored
// feature nearer than `matchBar` (a person holding another face of its picture left out;
// five features kept a dictionary person), and at the end of each batch of ten pictures the
// persons the batch touched join the most alike other person while their linkage is nearer
// than `joinBar`, never two holding faces of one picture.
Grouped regrouped(const Study& s, const Described& d, const std::vector<size_t>& members, float matchBar,
                  Linkage linkage, float joinBar)
{
  struct P {
    std::vector<std::vector<size_t>> dictionary; // kept features, per dictionary person
    std::set<size_t> photos;
    std::vector<size_t> faces;
    bool touched = false;
  };
  std::vector<P> persons;
  std::vector<int> personOf(s.faces.size(), -1);
  // The linkage, and whether it passes the bar.
  auto link = [&](const P& a, const P& b) -> std::pair<double, bool> {
    double sum = 0, lo = 1e9, hi = 0;
    int n = 0;
    for (const auto& da : a.dictionary)
      for (size_t x : da)
        for (const auto& db : b.dictionary)
          for (size_t y : db) {
            const double v = pairDistance(d, x, y);
            sum += linkage == Linkage::Capped ? std::min(v, similarityZero()) : v;
            lo = std::min(lo, v), hi = std::max(hi, v), ++n;
          }
    if (!n)
      return {1e9, false};
    const double v = linkage == Linkage::Single ? lo : linkage == Linkage::Complete ? hi : sum / n;
    if (linkage == Linkage::Shipped && n == 1)
      return {v, lo < matchBar};
    return {v, v < joinBar};
  };
  auto regroup = [&] {
    for (;;) {
      size_t bestA = 0, bestB = 0;
      double best = 1e9;
      for (size_t a = 0; a < persons.size(); ++a)
        for (size_t b = a + 1; b < persons.size(); ++b) {
          const P &pa = persons[a], &pb = persons[b];
          if (pa.faces.empty() || pb.faces.empty() || (!pa.touched && !pb.touched))
            continue;
          bool shared = false;
          for (size_t photo : pa.photos)
            shared = shared || pb.photos.count(photo);
          if (shared)
            continue;
          const auto [v, passes] = link(pa, pb);
          if (passes && v < best)
            best = v, bestA = a, bestB = b;
        }
      if (best >= 1e9)
        break;
      P &into = persons[bestA], &from = persons[bestB];
      into.dictionary.insert(into.dictionary.end(), from.dictionary.begin(), from.dictionary.end());
      into.photos.insert(from.photos.begin(), from.photos.end());
      for (size_t f : from.faces)
        personOf[f] = static_cast<int>(bestA);
      into.faces.insert(into.faces.end(), from.faces.begin(), from.faces.end());
      into.touched = true;
      from = P();
    }
    for (P& p : persons)
      p.touched = false;
  };
  std::set<size_t> batch;
  for (size_t i : members) {
    const Face& f = s.faces[i];
    if (!batch.count(f.photo) && batch.size() == kSensingBatch) {
      regroup();
      batch.clear();
    }
    batch.insert(f.photo);
    float nearest = matchBar;
    size_t bestP = 0, bestD = 0;
    bool found = false;
    for (size_t p = 0; p < persons.size(); ++p) {
      if (persons[p].faces.empty() || persons[p].photos.count(f.photo))
        continue;
      for (size_t k = 0; k < persons[p].dictionary.size(); ++k)
        for (size_t j : persons[p].dictionary[k]) {
          const float v = pairDistance(d, i, j);
          if (v < nearest)
            nearest = v, bestP = p, bestD = k, found = true;
        }
    }
    if (!found) {
      persons.emplace_back();
      persons.back().dictionary.emplace_back();
      bestP = persons.size() - 1, bestD = 0;
    }
    P& p = persons[bestP];
    if (p.dictionary[bestD].size() < 5)
      p.dictionary[bestD].push_back(i);
    p.photos.insert(f.photo);
    p.faces.push_back(i);
    p.touched = true;
    personOf[i] = static_cast<int>(bestP);
  }
  regroup();
  int n = 0;
  for (const P& p : persons)
    n += !p.faces.empty();
  return judge(s, members, personOf, n);
}

// Different people's distances over a set of faces: their median (the scale of a part).
double medianDifferent(const Study& s, const Matrix& m, const std::vector<size_t>& members)
{
  std::vector<float> v;
  for (size_t a = 0; a < members.size(); ++a)
    for (size_t b = a + 1; b < members.size(); ++b) {
      const Face &fa = s.faces[members[a]], &fb = s.faces[members[b]];
      if (!fa.person.empty() && !fb.person.empty() && fa.person != fb.person)
        v.push_back(m[members[a]][members[b]]);
    }
  if (v.empty())
    return 1;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void printDistances(const Study& s, const Described& d, const std::vector<size_t>& members)
{
  std::vector<float> same, different;
  for (size_t a = 0; a < members.size(); ++a)
    for (size_t b = a + 1; b < members.size(); ++b) {
      const Face &fa = s.faces[members[a]], &fb = s.faces[members[b]];
      if (fa.person.empty() || fb.person.empty() || fa.photo == fb.photo)
        continue;
      (fa.person == fb.person ? same : different).push_back(pairDistance(d, members[a], members[b]));
    }
  std::sort(same.begin(), same.end());
  std::sort(different.begin(), different.end());
  auto q = [](const std::vector<float>& v, double p) {
    return v.empty() ? 0.f : v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
  };
  // The share of (same, different) pairs ranked correctly.
  double right = 0;
  for (float a : same)
    for (float b : different)
      right += a < b ? 1.0 : (a == b ? 0.5 : 0.0);
  std::printf("    distances over everyone: same person median %.3f, p90 %.3f, max %.3f (%zu pairs); different people "
              "min %.3f, p1 %.3f, median %.3f (%zu); pairs ranked correctly %.4f\n",
              q(same, 0.5), q(same, 0.9), same.empty() ? 0.f : same.back(), same.size(),
              different.empty() ? 0.f : different.front(), q(different, 0.01), q(different, 0.5), different.size(),
              same.empty() || different.empty() ? 0.0 : right / (double(same.size()) * double(different.size())));
}

// Folds over people: `repeats` shuffles of the people, each cut into `k` parts; each part is
// held out once (judged, with the group photos of strangers), the rest calibrate.
std::vector<std::vector<std::string>> heldOutFolds(std::vector<std::string> people, int k, int repeats,
                                                   uint32_t seed = 20240611)
{
  std::vector<std::vector<std::string>> folds;
  for (int r = 0; r < repeats; ++r) {
    for (size_t i = people.size(); i > 1; --i) {
      seed = seed * 1664525u + 1013904223u;
      std::swap(people[i - 1], people[(seed >> 8) % i]);
    }
    for (int f = 0; f < k; ++f) {
      std::vector<std::string> part;
      for (size_t i = static_cast<size_t>(f); i < people.size(); i += static_cast<size_t>(k))
        part.push_back(people[i]);
      folds.push_back(part);
    }
  }
  return folds;
}

struct FoldSets {
  // The calibration people's own photos, the same reduced to group-photo faces, and the group
  // photos of strangers made for the calibration.
  std::vector<size_t> calibration, calibrationReduced, calibrationMade, judged, reduced, testData;
};

struct Summary {
  Grouped worst, mean, reducedWorst, reducedMean, testWorst;
  std::vector<Grouped> each; // per fold
  int folds = 0;
  void add(const Grouped& g, const Grouped& r, const Grouped& t = Grouped())
  {
    each.push_back(g);
    if (folds == 0)
      worst = g, reducedWorst = r, testWorst = t, mean = Grouped{0, 0, 0, 0, 0, {}},
      reducedMean = Grouped{0, 0, 0, 0, 0, {}};
    worst = worstOf({worst, g});
    reducedWorst = worstOf({reducedWorst, r});
    testWorst = worstOf({testWorst, t});
    mean.precision += g.precision, mean.recall += g.recall;
    reducedMean.precision += r.precision, reducedMean.recall += r.recall;
    mean.mixed = std::max(mean.mixed, g.mixed), mean.mixedStrangers = std::max(mean.mixedStrangers, g.mixedStrangers);
    ++folds;
  }
  void finish()
  {
    if (!folds)
      return;
    mean.precision /= folds, mean.recall /= folds;
    reducedMean.precision /= folds, reducedMean.recall /= folds;
  }
};

void printSummary(const char* name, const Summary& m, const std::string& extra = {})
{
  std::printf("    %-58s worst fold P %.3f R %.3f | mean P %.3f R %.3f | mixed %d (strangers %d) | reduced worst P "
              "%.3f R %.3f, mean R %.3f%s\n",
              name, m.worst.precision, m.worst.recall, m.mean.precision, m.mean.recall, m.worst.mixed,
              m.worst.mixedStrangers, m.reducedWorst.precision, m.reducedWorst.recall, m.reducedMean.recall,
              extra.c_str());
  if (std::getenv("FACEID_VERBOSE"))
    std::printf("      worst fold:%s\n", m.worst.split.c_str());
}

// Each fold's own figures (precision/recall, persons holding two people).
void printFolds(const Summary& m)
{
  std::printf("      fold by fold:");
  for (size_t k = 0; k < m.each.size(); ++k)
    std::printf(" %zu: %.3f/%.3f%s", k + 1, m.each[k].precision, m.each[k].recall,
                m.each[k].mixed ? (" mixed " + std::to_string(m.each[k].mixed)).c_str() : "");
  std::printf("\n");
  if (std::getenv("FACEID_VERBOSE"))
    for (size_t k = 0; k < m.each.size(); ++k)
      std::printf("        fold %zu:%s\n", k + 1, m.each[k].split.c_str());
}

// The catalog tests' copies of the people held out, judged with the group photos.
void printTestCopies(const Summary& m)
{
  std::printf("      the catalog tests' copies held out, worst fold P %.3f R %.3f, mixed %d (strangers %d)%s%s\n",
              m.testWorst.precision, m.testWorst.recall, m.testWorst.mixed, m.testWorst.mixedStrangers,
              std::getenv("FACEID_VERBOSE") ? ":" : "", std::getenv("FACEID_VERBOSE") ? m.testWorst.split.c_str() : "");
}

// The shipped features' distances of pairs of faces of different photos, by the smaller face
// of the pair (its eye distance): what a bar for small faces has to tell apart.
void printDistancesBySize(const Study& s)
{
  auto descriptor = [](const Face& f) {
    Vector v(128, 0.f);
    if (f.feature.size() >= 4 + 128 * 4)
      std::memcpy(v.data(), f.feature.data() + 4, 128 * 4);
    return v;
  };
  const double edges[] = {0, 18, 21, 24, 27, 30, 40, 60, 1e9};
  const size_t bins = std::size(edges) - 1;
  std::vector<std::vector<float>> same(bins), different(bins);
  std::vector<Vector> d;
  for (const Face& f : s.faces)
    d.push_back(descriptor(f));
  for (size_t i = 0; i < s.faces.size(); ++i)
    for (size_t j = i + 1; j < s.faces.size(); ++j) {
      const Face &a = s.faces[i], &b = s.faces[j];
      const SetKind ka = s.photos[a.photo].set, kb = s.photos[b.photo].set;
      if (a.person.empty() || b.person.empty() || a.photo == b.photo || ka == TestData || kb == TestData
          || s.photos[a.photo].name == s.photos[b.photo].name || a.feature.empty() || b.feature.empty())
        continue;
      const double small = std::min(a.eyeDistance, b.eyeDistance);
      size_t bin = 0;
      while (bin + 1 < bins && small >= edges[bin + 1])
        ++bin;
      (a.person == b.person ? same : different)[bin].push_back(euclid(d[i], d[j]));
    }
  {
    // The nearest faces of different people among those the made photos take strangers from,
    // seen at the size of their own photos: where a look by eye says whether they are two.
    std::vector<std::tuple<float, std::string, std::string>> nearest;
    for (size_t i = 0; i < s.faces.size(); ++i)
      for (size_t j = i + 1; j < s.faces.size(); ++j) {
        const Face &a = s.faces[i], &b = s.faces[j];
        if (s.photos[a.photo].set != Source || s.photos[b.photo].set != Source || a.person.empty() || b.person.empty()
            || a.person == b.person || a.feature.empty() || b.feature.empty())
          continue;
        nearest.emplace_back(euclid(d[i], d[j]), a.person, b.person);
      }
    std::sort(nearest.begin(), nearest.end());
    std::printf("  the nearest strangers, at their photos' size:");
    for (size_t k = 0; k < std::min<size_t>(8, nearest.size()); ++k)
      std::printf(" %s/%s %.3f;", std::get<1>(nearest[k]).c_str(), std::get<2>(nearest[k]).c_str(), std::get<0>(nearest[k]));
    std::printf("\n");
  }
  std::printf("  distances of the shipped features by the smaller face of a pair (eye distance, px):\n");
  for (size_t k = 0; k < bins; ++k) {
    auto& sa = same[k];
    auto& di = different[k];
    std::sort(sa.begin(), sa.end());
    std::sort(di.begin(), di.end());
    auto q = [](const std::vector<float>& v, double p) {
      return v.empty() ? 0.f : v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
    };
    std::printf("    %3.0f-%-4.0f same n=%4zu median %.3f p90 %.3f max %.3f | different n=%5zu min %.3f p0.1 %.3f p1 %.3f "
                "p5 %.3f\n",
                edges[k], std::min(edges[k + 1], 999.0), sa.size(), q(sa, 0.5), q(sa, 0.9), sa.empty() ? 0.f : sa.back(),
                di.size(), di.empty() ? 0.f : di.front(), q(di, 0.001), q(di, 0.01), q(di, 0.05));
  }
}

Figures figuresOf(const Grouped& g)
{
  return {g.precision, g.recall, g.mixed, g.mixedStrangers};
}

// Made group photos of the calibration of fold f are tagged kCalibrationMade + f, those of the
// calibration on everyone kEveryoneMade; a judged fold's own are tagged f.
constexpr int kCalibrationMade = 100, kEveryoneMade = 1000;

struct MadeStats {
  int laid = 0, found = 0;
  std::map<int, std::pair<int, int>> bySize; // eye distance: faces laid down, found
};

// Group photos made of one photo of each of `people` with three or more and of the faces of
// `strangers`, shuffled, four to a photo, sensed and added as Made photos tagged `tag`. Answers
// the names of the people's photos taken.
std::set<std::string> addMadeGroupPhotos(Study& s, const std::vector<std::string>& people,
                                         const std::vector<std::string>& strangerNames, int tag,
                                         const std::vector<QImage>& grounds, MadeStats& stats)
{
  std::set<std::string> taken;
  std::vector<strangers::Piece> pieces;
  for (const std::string& person : people) {
    std::vector<const Face*> own;
    for (const Face& f : s.faces)
      if (f.person == person && s.photos[f.photo].set == Own)
        own.push_back(&f);
    if (own.size() < 3)
      continue;
    const Face& f = *own[static_cast<size_t>(tag) % own.size()];
    taken.insert(s.photos[f.photo].name);
    pieces.push_back({&s.photos[f.photo].rgba, f.leftEye, f.rightEye, f.person});
  }
  const std::set<std::string> wanted(strangerNames.begin(), strangerNames.end());
  for (const Face& f : s.faces)
    if (s.photos[f.photo].set == Source && wanted.count(f.person))
      pieces.push_back({&s.photos[f.photo].rgba, f.leftEye, f.rightEye, f.person});
  uint32_t seed = 7919u * static_cast<uint32_t>(tag + 1);
  for (size_t i = pieces.size(); i > 1; --i) {
    seed = seed * 1664525u + 1013904223u;
    std::swap(pieces[i - 1], pieces[(seed >> 8) % i]);
  }
  // The faces' pictures are read from s.photos, which grows below: made first.
  const std::vector<strangers::GroupPhoto> made = strangers::make(pieces, 4, seed, grounds);
  for (size_t m = 0; m < made.size(); ++m) {
    const std::string name = "made-" + std::to_string(tag) + "-" + std::to_string(m) + ".jpg";
    std::vector<GroupLabel> labels;
    for (const strangers::Placed& p : made[m].faces)
      labels.push_back({name, p.person, p.eyes.x(), p.eyes.y() + 0.47 * p.eyeDistance});
    // For a person to look at: FACEID_SAVE_MADE names a folder to keep them in.
    if (const char* keep = std::getenv("FACEID_SAVE_MADE"))
      made[m].image.save(QString::fromStdString(std::string(keep) + "/" + name));
    const size_t before = s.faces.size();
    addPicture(s, name, made[m].image, Made, "", labels, 1, 0, tag);
    for (const strangers::Placed& p : made[m].faces) {
      bool found = false;
      for (size_t i = before; i < s.faces.size(); ++i)
        found = found || s.faces[i].person == p.person;
      ++stats.laid, stats.found += found;
      auto& [laid, sensed] = stats.bySize[static_cast<int>(std::lround(p.eyeDistance))];
      ++laid, sensed += found;
    }
  }
  return taken;
}

} // namespace

void clearDictionary()
{
  int32_t persons = 0;
  MNLgetPersonalIDCount(&persons);
  for (int32_t k = persons - 1; k >= 0; --k) {
    int32_t id = 0;
    MNLgetPersonalID(k, &id);
    MNLremoveFeaturesOfPersonalID(id);
  }
}

Shipped run(const Sets& sets, double shippedPrecision, bool alternatives)
{
  Shipped shipped;
  Study s;
  // The people: the labelled set of ../shared when there is one, else the project's own
  // downsized copy of six of its people; their group photos of strangers beside them.
  const bool shared = !readLabels(sets.sharedFolder).empty();
  const std::string people = shared ? sets.sharedFolder : sets.subsetFolder;
  const std::string groupFolder = shared ? sets.sharedFolder : sets.strangersFolder;
  const std::vector<GroupLabel> groups = readGroupLabels(shared ? sets.groupLabels : sets.strangersFolder + "/faces.tsv");
  std::set<std::string> groupFiles;
  for (const GroupLabel& g : groups)
    groupFiles.insert(g.file);
  for (const auto& [file, person] : readLabels(people))
    addPhoto(s, people, file, Own, person, {}, 1);
  for (const std::string& file : groupFiles)
    addPhoto(s, groupFolder, file, Groups, "", groups, 1);
  // Each person as group photos show people: faces 20 to 36 pixels from eye to eye.
  int k = 0;
  for (const auto& [file, person] : readLabels(people))
    addPhoto(s, people, file, Small, person, {}, 1, 20 + 4 * (k++ % 5));
  // The catalog tests' own copies of six of the people (512 pixels at the longer side).
  if (shared)
    for (const auto& [file, person] : readLabels(sets.subsetFolder))
      addPhoto(s, sets.subsetFolder, file, TestData, person, {}, 1);
  addStrangerSources(
      s, sets.strangerFaces, {{"opencv-doc", "/usr/share/doc/opencv-doc"}, {"face-api-demo", sets.faceApiDemo}});
  if (s.faces.empty()) {
    std::printf("\nreal people: no labelled photos found\n");
    return shipped;
  }
  if (!shared)
    std::printf("\nreal people: %s; the project's own copy of six of its people is judged\n",
                sets.sharedFolder.empty() ? "the labelled photos were not found"
                                          : (sets.sharedFolder + " holds no labelled photos").c_str());
  std::map<SetKind, int> facesOf, labelledOf;
  std::set<std::string> everyone;
  for (const Face& f : s.faces) {
    ++facesOf[s.photos[f.photo].set];
    labelledOf[s.photos[f.photo].set] += !f.person.empty();
    if (s.photos[f.photo].set == Own && !f.person.empty())
      everyone.insert(f.person);
  }
  std::printf("\nReal people, cross-validated over people (%s: %zu people; group photos of strangers in every judged "
              "fold)\n",
              people.c_str(), everyone.size());
  for (const auto& [kind, n] : facesOf)
    std::printf("  %s: %d faces sensed, %d labelled\n", kSetNames[kind], n, labelledOf[kind]);

  // Folds: three parts of the people, in three shuffles. The reduced photos and the tests'
  // copies of the people held out are judged apart from their own photos, each with the
  // group photos.
  const std::vector<std::vector<std::string>> folds =
      heldOutFolds(std::vector<std::string>(everyone.begin(), everyone.end()), 3, 3);
  // Group photos of strangers made for each fold: for the people judged, of a part of the
  // people seen nowhere else and one photo of each judged person with three or more (that photo
  // then judged only there, so that no photo is seen twice); for the calibration, of the other
  // strangers and one photo of each calibration person. The strangers are cut into three parts
  // in three shuffles as the people are: each fold is judged with one part and calibrates on
  // the other two. All faces are of group-photo size.
  // Strangers come one a photo (opencv-doc's portraits, laid into made group photos) or in
  // real group photos of their own (reduced whole); a group photo is cut among the parts as
  // one.
  std::vector<std::string> strangerNames;
  for (const Face& f : s.faces)
    if (s.photos[f.photo].set == Source && f.person.rfind("stranger:", 0) == 0)
      strangerNames.push_back(f.person);
  for (const Photo& p : s.photos)
    if (p.set == StrangerGroup)
      strangerNames.push_back(p.name);
  const std::vector<std::vector<std::string>> strangerParts = heldOutFolds(strangerNames, 3, 3, 19700101);
  const std::vector<QImage> grounds = strangers::wallpapers(12);
  MadeStats stats;
  std::vector<std::set<std::string>> judgedAway(folds.size()), calibrationAway(folds.size());
  for (size_t fi = 0; fi < folds.size(); ++fi) {
    const std::set<std::string> judgedStrangers(strangerParts[fi].begin(), strangerParts[fi].end());
    std::vector<std::string> calibrationStrangers, calibrationPeople;
    for (const std::string& n : strangerNames)
      if (!judgedStrangers.count(n))
        calibrationStrangers.push_back(n);
    for (const std::string& p : everyone)
      if (std::find(folds[fi].begin(), folds[fi].end(), p) == folds[fi].end())
        calibrationPeople.push_back(p);
    judgedAway[fi] = addMadeGroupPhotos(s, folds[fi], strangerParts[fi], static_cast<int>(fi), grounds, stats);
    calibrationAway[fi] = addMadeGroupPhotos(s, calibrationPeople, calibrationStrangers,
                                             kCalibrationMade + static_cast<int>(fi), grounds, stats);
  }
  const std::set<std::string> everyoneAway = addMadeGroupPhotos(
      s, std::vector<std::string>(everyone.begin(), everyone.end()), strangerNames, kEveryoneMade, grounds, stats);
  std::printf("  made group photos of strangers: %d faces laid down (one photo of each person with three or more and "
              "the people seen nowhere else of a part; of the parts of those and of the real group photos of strangers, "
              "%zu in all, a third judged with each fold's people and the rest calibrating), %d of them found by "
              "sensing\n",
              stats.laid, strangerNames.size(), stats.found);
  std::printf("    found by eye distance:");
  for (const auto& [eyes, n] : stats.bySize)
    std::printf(" %d px %d of %d;", eyes, n.second, n.first);
  std::printf("\n");
  std::vector<FoldSets> sets_;
  for (size_t fi = 0; fi < folds.size(); ++fi) {
    const std::set<std::string> out(folds[fi].begin(), folds[fi].end());
    FoldSets f;
    for (size_t i = 0; i < s.faces.size(); ++i) {
      const Face& face = s.faces[i];
      const Photo& photo = s.photos[face.photo];
      const SetKind kind = photo.set;
      if (kind == Source)
        continue;
      if (kind == StrangerGroup) {
        const auto& part = strangerParts[fi];
        if (std::find(part.begin(), part.end(), photo.name) != part.end())
          f.judged.push_back(i), f.reduced.push_back(i), f.testData.push_back(i);
        else
          f.calibrationMade.push_back(i);
        continue;
      }
      if (kind == Made) {
        if (photo.fold == static_cast<int>(fi))
          f.judged.push_back(i), f.reduced.push_back(i), f.testData.push_back(i);
        else if (photo.fold == kCalibrationMade + static_cast<int>(fi))
          f.calibrationMade.push_back(i);
      } else if (kind == Groups) {
        f.judged.push_back(i), f.reduced.push_back(i), f.testData.push_back(i);
      } else if (out.count(face.person) ? judgedAway[fi].count(photo.name) : calibrationAway[fi].count(photo.name)) {
        continue; // in a made group photo
      } else if (kind == Own) {
        (out.count(face.person) ? f.judged : f.calibration).push_back(i);
      } else if (out.count(face.person)) {
        (kind == Small ? f.reduced : f.testData).push_back(i);
      } else if (kind == Small) {
        f.calibrationReduced.push_back(i);
      }
    }
    sets_.push_back(std::move(f));
  }
  printDistancesBySize(s);
  std::printf("  %zu folds, each holding out:", folds.size());
  for (const auto& f : folds) {
    std::printf(" {");
    for (const std::string& p : f)
      std::printf("%s%s", p.c_str(), &p == &f.back() ? "" : " ");
    std::printf("}");
  }
  std::printf("\n");

  // The library's grouping as the catalog does it, the persons of each batch regrouped at a
  // join bar calibrated in each fold on the fold's calibration people alone, judged on the
  // people held out with the group photos of strangers, their photos reduced to group-photo
  // faces and the catalog tests' copies of them. The calibration: the middle of the bars from
  // 0 up at which the calibration people are grouped without a fault and with the most pairs
  // of one person's photos together, on their own photos and on the same reduced to
  // group-photo faces alike. Eight or nine people are told apart at almost any bar, so from
  // -20 up their plateau stayed open downwards and its middle fell with it (to -5.25, where a
  // stranger of a group photo joined a held-out person); their reduced faces bring its
  // strict end down to where small faces are split.
  const int32_t threshold = thresholdOf(shippedPrecision);
  const double shippedBar = MNLHelper::joinBar(threshold);
  auto calibrateJoin = [&](const std::vector<size_t>& calibration, const std::vector<size_t>& reducedToo,
                           double lowest = 0, int32_t single = MNLHelper::kSmallSingleMargin) {
    return middleOfPlateau(joinBarsTried(threshold, lowest), [&](double bar) {
      Grouped g = libraryInOrders(s, calibration, shippedPrecision, bar, false, single);
      if (!reducedToo.empty()) {
        const Grouped r = libraryInOrders(s, reducedToo, shippedPrecision, bar, false, single);
        g.precision = std::min(g.precision, r.precision);
        g.recall = (g.recall + r.recall) / 2;
      }
      return g;
    });
  };
  // Both bars together: the join bar on the people's own photos and their reduced copies with
  // faces seen once held to the threshold alone; then the margin of two small faces seen once,
  // the middle of the margins at which the people's own photos with the made group photos of
  // strangers, and their reduced copies, are grouped without a fault and with the most pairs
  // together (the reduced copies, a person seen only in group photos, close the margins from
  // above: there small faces of one person must come together); then the join bar again at
  // that margin, the made group photos with the people's own.
  struct Both {
    Calibrated join, single;
  };
  std::vector<double> marginsTried;
  for (int k = 0; k <= 32; ++k)
    marginsTried.push_back(k);
  auto calibrateBoth = [&](const std::vector<size_t>& own, const std::vector<size_t>& made,
                           const std::vector<size_t>& reduced) {
    std::vector<size_t> withMade = own;
    withMade.insert(withMade.end(), made.begin(), made.end());
    const Calibrated first = calibrateJoin(own, reduced, 0, 0);
    Both b;
    b.single = middleOfPlateau(marginsTried, [&](double margin) {
      const int32_t single = static_cast<int32_t>(std::lround(margin));
      Grouped g = libraryInOrders(s, withMade, shippedPrecision, first.bar, false, single);
      const Grouped r = libraryInOrders(s, reduced, shippedPrecision, first.bar, false, single);
      g.precision = std::min(g.precision, r.precision);
      g.recall = (g.recall + r.recall) / 2;
      return g;
    });
    b.join = calibrateJoin(withMade, reduced, 0, static_cast<int32_t>(std::lround(b.single.bar)));
    return b;
  };
  // The margin of two small faces seen once from the calibration's own look-alikes: the bar
  // that at most `rate` of the pairs of different people's small faces (of different photos)
  // pass, as a matcher's threshold is set at a false-match rate.
  auto singleAtFalseMatchRate = [&](const std::vector<size_t>& faces, double rate) {
    const auto bytes = [](const std::vector<uint8_t>& f) {
      return QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()));
    };
    std::vector<size_t> small;
    for (size_t i : faces)
      if (!s.faces[i].person.empty() && MNLHelper::smallFace(bytes(s.faces[i].feature)))
        small.push_back(i);
    std::vector<int32_t> impostors;
    for (size_t a = 0; a < small.size(); ++a)
      for (size_t b = a + 1; b < small.size(); ++b) {
        const Face& x = s.faces[small[a]];
        const Face& y = s.faces[small[b]];
        int32_t similarity = 0;
        if (x.person == y.person || x.photo == y.photo
            || MNLHelper::featureSimilarity(bytes(x.feature), bytes(y.feature), &similarity) != 0)
          continue;
        impostors.push_back(similarity);
      }
    std::sort(impostors.begin(), impostors.end(), std::greater<>());
    const size_t passing = static_cast<size_t>(rate * static_cast<double>(impostors.size()));
    const int32_t bar = passing < impostors.size() ? impostors[passing] : threshold;
    Calibrated c;
    c.bar = c.loosest = c.strictest = std::clamp(bar - threshold, 0, 32);
    return c;
  };
  auto calibrateAtRate = [&](const std::vector<size_t>& own, const std::vector<size_t>& made,
                             const std::vector<size_t>& reduced, double rate) {
    std::vector<size_t> withMade = own;
    withMade.insert(withMade.end(), made.begin(), made.end());
    std::vector<size_t> every = withMade;
    every.insert(every.end(), reduced.begin(), reduced.end());
    Both b;
    b.single = singleAtFalseMatchRate(every, rate);
    b.join = calibrateJoin(withMade, reduced, 0, static_cast<int32_t>(std::lround(b.single.bar)));
    return b;
  };
  double singleRate = 0; // 0: the plateau's middle
  // Each fold judged at its own calibrated bars; the bars per fold and their spread.
  auto crossValidated = [&](const char* name, bool singleToo, Shipped* into) {
    Summary m;
    std::string bars;
    double lo = 1e9, hi = -1e9, singleLo = 1e9, singleHi = -1e9;
    for (const FoldSets& f : sets_) {
      Both b;
      if (singleToo && singleRate > 0) {
        b = calibrateAtRate(f.calibration, f.calibrationMade, f.calibrationReduced, singleRate);
      } else if (singleToo) {
        b = calibrateBoth(f.calibration, f.calibrationMade, f.calibrationReduced);
      } else {
        std::vector<size_t> withMade = f.calibration;
        withMade.insert(withMade.end(), f.calibrationMade.begin(), f.calibrationMade.end());
        b.join = calibrateJoin(withMade, f.calibrationReduced, 0, 0);
      }
      const int32_t single = static_cast<int32_t>(std::lround(b.single.bar));
      lo = std::min(lo, b.join.bar), hi = std::max(hi, b.join.bar);
      singleLo = std::min(singleLo, b.single.bar), singleHi = std::max(singleHi, b.single.bar);
      char one[96];
      std::snprintf(one, sizeof one, " %.2f (%.1f-%.1f)/%d (%.0f-%.0f)", b.join.bar, b.join.loosest, b.join.strictest, single,
                    b.single.loosest, b.single.strictest);
      bars += one;
      if (std::getenv("LUMENO_FACEID_TRACE") && into) {
        std::printf("      trace: %s, fold %zu, join %.2f margin %d\n", name, size_t(&f - sets_.data()) + 1, b.join.bar,
                    single);
        LibraryGrouping::trace = [&](size_t i) { return traceName(s, i); };
      }
      m.add(libraryInOrders(s, f.judged, shippedPrecision, b.join.bar, false, single),
            libraryInOrders(s, f.reduced, shippedPrecision, b.join.bar, false, single),
            libraryInOrders(s, f.testData, shippedPrecision, b.join.bar, false, single));
      LibraryGrouping::trace = nullptr;
    }
    m.finish();
    printSummary(name, m);
    printFolds(m);
    printTestCopies(m);
    std::printf("      join bar / margin of faces seen once per fold (the plateaus each was the middle of):%s; spread "
                "%.2f-%.2f / %.0f-%.0f\n",
                bars.c_str(), lo, hi, singleLo, singleHi);
    if (!into)
      return;
    into->ran = true;
    into->worst = figuresOf(m.worst);
    into->mean = figuresOf(m.mean);
    into->reducedWorst = figuresOf(m.reducedWorst);
    into->testWorst = figuresOf(m.testWorst);
    into->folds = m.folds;
    into->barLow = lo, into->barHigh = hi;
    into->singleLow = singleLo, into->singleHigh = singleHi;
  };
  std::printf("\n  the library at precision %.1f, persons regrouped at each fold's calibrated bars (each fold the worst "
              "of three orders):\n",
              shippedPrecision);
  crossValidated("join bar and margin of faces seen once calibrated", true, &shipped);
  crossValidated("join bar calibrated, faces seen once at the threshold", false, nullptr);
  for (double rate : {0.01, 0.003, 0.001, 0.0003}) {
    singleRate = rate;
    char name[96];
    std::snprintf(name, sizeof name, "margin of faces seen once at false-match rate %g", rate);
    crossValidated(name, true, nullptr);
  }
  singleRate = 0;
  // One margin for faces seen once in every fold (not judged fairly: not calibrated without
  // the judged people and strangers), the join bar at it calibrated: how wide the range of
  // margins is that groups the held-out people well.
  // 255: two small faces seen once never taken for one person on their likeness alone (a gate
  // on faces too small to tell), the join bar still calibrated in each fold.
  for (int32_t single : {4, 8, 10, 12, 14, 16, 20, 255}) {
    Summary m;
    for (const FoldSets& f : sets_) {
      std::vector<size_t> withMade = f.calibration;
      withMade.insert(withMade.end(), f.calibrationMade.begin(), f.calibrationMade.end());
      const Calibrated c = calibrateJoin(withMade, f.calibrationReduced, 0, single);
      m.add(libraryInOrders(s, f.judged, shippedPrecision, c.bar, false, single),
            libraryInOrders(s, f.reduced, shippedPrecision, c.bar, false, single),
            libraryInOrders(s, f.testData, shippedPrecision, c.bar, false, single));
    }
    m.finish();
    char name[96];
    if (single == 255)
      std::snprintf(name, sizeof name, "small faces seen once never joined alone");
    else
      std::snprintf(name, sizeof name, "margin of faces seen once %d in every fold", single);
    printSummary(name, m);
    printFolds(m);
    printTestCopies(m);
  }
  {
    // The shipped bars: the calibration on everyone.
    std::vector<size_t> everyFace, everyMade, everyReduced;
    for (size_t i = 0; i < s.faces.size(); ++i) {
      const Photo& photo = s.photos[s.faces[i].photo];
      if ((photo.set == Made && photo.fold == kEveryoneMade) || photo.set == StrangerGroup)
        everyMade.push_back(i);
      else if ((photo.set == Own || photo.set == Small) && everyoneAway.count(photo.name))
        continue;
      else if (photo.set == Own)
        everyFace.push_back(i);
      else if (photo.set == Small)
        everyReduced.push_back(i);
    }
    const Both all = calibrateBoth(everyFace, everyMade, everyReduced);
    for (double rate : {0.01, 0.003, 0.001, 0.0003}) {
      const Both r = calibrateAtRate(everyFace, everyMade, everyReduced, rate);
      std::printf("      calibrated on everyone at false-match rate %g: join bar %.2f, margin of small faces seen once %.0f\n",
                  rate, r.join.bar, r.single.bar);
    }
    shipped.allPeopleBar = all.join.bar;
    shipped.shippedBar = shippedBar;
    shipped.allPeopleSingle = all.single.bar;
    shipped.shippedSingle = MNLHelper::kSmallSingleMargin;
    std::printf("      calibrated on all %zu people and all strangers: join bar %.2f (%.1f-%.1f), shipped %.2f "
                "(MNLHelper::joinBar(%d)); margin of small faces seen once %.1f (%.0f-%.0f), shipped %d "
                "(MNLHelper::kSmallSingleMargin)\n",
                everyone.size(), all.join.bar, all.join.loosest, all.join.strictest, shippedBar, threshold, all.single.bar,
                all.single.loosest, all.single.strictest, MNLHelper::kSmallSingleMargin);
  }
  {
    // The shipped settings in every fold, as the catalog calls the library (each face cut and
    // scored again), and the same from the faces' features, which the calibration uses.
    Summary exact, fast, none, former;
    for (const FoldSets& f : sets_) {
      exact.add(libraryInOrders(s, f.judged, shippedPrecision, shippedBar, true),
                libraryInOrders(s, f.reduced, shippedPrecision, shippedBar, true));
      fast.add(libraryInOrders(s, f.judged, shippedPrecision, shippedBar),
               libraryInOrders(s, f.reduced, shippedPrecision, shippedBar),
               libraryInOrders(s, f.testData, shippedPrecision, shippedBar));
      none.add(libraryInOrders(s, f.judged, shippedPrecision, std::nullopt),
               libraryInOrders(s, f.reduced, shippedPrecision, std::nullopt),
               libraryInOrders(s, f.testData, shippedPrecision, std::nullopt));
      // The former calibration: the strictest bar at which every calibration person's photos
      // come together.
      const double strictest = calibrateJoin(f.calibration, {}, -20).strictest;
      former.add(libraryInOrders(s, f.judged, shippedPrecision, strictest),
                 libraryInOrders(s, f.reduced, shippedPrecision, strictest));
    }
    for (Summary* m : {&exact, &fast, &none, &former})
      m->finish();
    char name[96];
    std::snprintf(name, sizeof name, "shipped join bar %.2f, as the catalog calls the library", shippedBar);
    printSummary(name, exact);
    printFolds(exact);
    printSummary("the same scored from the faces' features", fast);
    printTestCopies(fast);
    printSummary("no regrouping (the former grouping)", none);
    printTestCopies(none);
    printSummary("join bar: each fold's strictest that joins all its people", former);
    // One join bar for every fold (not judged fairly: the bar is not calibrated without the
    // judged people): how wide the range of bars is that groups the held-out people well.
    for (double bar : {-15.0, -10.0, -5.0, 0.0, 4.0, 8.5, 12.0, 15.0}) {
      Summary m;
      for (const FoldSets& f : sets_)
        m.add(libraryInOrders(s, f.judged, shippedPrecision, bar), libraryInOrders(s, f.reduced, shippedPrecision, bar));
      m.finish();
      std::snprintf(name, sizeof name, "join bar %.1f in every fold", bar);
      printSummary(name, m);
    }
    shipped.featuresAgree = exact.worst.precision == fast.worst.precision && exact.worst.recall == fast.worst.recall
                            && exact.mean.recall == fast.mean.recall && exact.reducedWorst.recall == fast.reducedWorst.recall;
    if (!shipped.featuresAgree)
      std::printf("      the library scored from features does NOT group as it does from faces\n");
  }

  // The alternatives, each calibrated in every fold on the fold's calibration people alone.
  if (!alternatives)
    return shipped;
  facenet::FaceDescriptorNet net;
  std::string error;
  if (!net.load(facenet::FaceDescriptorNet::defaultManifestPath(), &error)) {
    std::printf("  the descriptor network does not load: %s\n", error.c_str());
    return shipped;
  }
  facenet::GraphNet second;
  std::string secondError;
  bool haveSecond = second.load(sets.secondModel, &secondError);
  if (haveSecond && second.inputSide() != FaceChip::kSecondSide)
    haveSecond = false, secondError = "its input is not " + std::to_string(FaceChip::kSecondSide) + " pixels wide";
  if (!haveSecond)
    std::printf("  the second descriptor does not load (%s): its alternatives are left out\n", secondError.c_str());
  // MobileFace takes 0..255 (its first nodes scale it); MobileFaceNet takes -1..1.
  const std::string secondFile = sets.secondModel.substr(sets.secondModel.find_last_of('/') + 1);
  const bool secondScalesItself = secondFile == "mobileface.json";
  const std::string secondName = secondScalesItself ? "MobileFace" : "MobileFaceNet";

  auto flip = [](std::vector<uint8_t>& rgb, int side) {
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side / 2; ++x)
        for (int c = 0; c < 3; ++c)
          std::swap(rgb[(static_cast<size_t>(y) * side + x) * 3 + c],
                    rgb[(static_cast<size_t>(y) * side + (side - 1 - x)) * 3 + c]);
  };
  auto unit = [](Vector v) {
    double n = 0;
    for (float x : v)
      n += double(x) * x;
    n = std::sqrt(std::max(n, 1e-12));
    for (float& x : v)
      x = static_cast<float>(x / n);
    return v;
  };
  auto average = [](const Vector& a, const Vector& b) {
    Vector m(a.size());
    for (size_t i = 0; i < a.size(); ++i)
      m[i] = (a[i] + b[i]) / 2;
    return m;
  };
  std::vector<Vector> a, am, b, bm, am2;
  std::vector<uint8_t> rgb;
  for (const Face& f : s.faces) {
    const MNLimage& picture = *s.photos[f.photo].picture;
    const FaceChip::Eyes eyes = FaceChip::eyesOfBox(f.box);
    rgb.resize(FaceChip::kSide * FaceChip::kSide * 3);
    FaceChip::sample(picture, eyes, true, rgb.data());
    const auto d = net.describe(rgb.data(), FaceChip::kSide * 3);
    flip(rgb, FaceChip::kSide);
    const auto dm = net.describe(rgb.data(), FaceChip::kSide * 3);
    a.emplace_back(d.begin(), d.end());
    am.push_back(average(a.back(), Vector(dm.begin(), dm.end())));
    {
      const FaceChip::Placement mirror{FaceChip::kSide - FaceChip::kTrained.rightX, FaceChip::kSide - FaceChip::kTrained.leftX, FaceChip::kTrained.y};
      FaceChip::sample(picture, eyes, true, rgb.data(), mirror);
      flip(rgb, FaceChip::kSide);
      const auto d2 = net.describe(rgb.data(), FaceChip::kSide * 3);
      am2.push_back(average(a.back(), Vector(d2.begin(), d2.end())));
    }
    if (haveSecond) {
      const int side = FaceChip::kSecondSide;
      rgb.resize(static_cast<size_t>(side) * side * 3);
      FaceChip::sample(picture, eyes, true, rgb.data(), FaceChip::kSecondTrained, side);
      auto describe = [&](const std::vector<uint8_t>& chip) {
        facenet::FeatureMap in;
        in.resize(side, side, 3);
        for (size_t i = 0; i < in.v.size(); ++i)
          in.v[i] = secondScalesItself ? static_cast<float>(chip[i]) : (static_cast<float>(chip[i]) - 127.5f) / 128.f;
        const facenet::FeatureMap& out = second.run(in);
        return unit(out.v);
      };
      b.push_back(describe(rgb));
      flip(rgb, side);
      bm.push_back(unit(average(b.back(), describe(rgb))));
    }
  }
  if (haveSecond && std::any_of(b.begin(), b.end(), [](const Vector& v) { return v.empty(); })) {
    std::printf("  the second descriptor gives no vector for some faces: its alternatives are left out\n");
    haveSecond = false;
  }
  std::vector<Described> ways{
      {"A, the face-api network's descriptor of the colour chip (the former feature)", {a}, {}, {1, 1}},
      {"A mirrored: averaged with its mirror image's (the shipped feature)", {am}, {}, {1, 1}},
      {"A mirrored, the mirror image sampled with the eyes where the chip has them", {am2}, {}, {1, 1}}};
  const size_t firstWays = ways.size();
  if (haveSecond) {
    ways.push_back({"B: " + secondName + " of human-models, chip at its template's eyes", {b}, {}, {1, 1}});
    ways.push_back({"B mirrored", {bm}, {}, {1, 1}});
    ways.push_back({"A + B: both distances, each over its median", {a, b}, {}, {1, 1}});
    ways.push_back({"A + B mirrored", {am, bm}, {}, {1, 1}});
  }
  auto all = [](const Face&) { return true; };
  const std::vector<Rule> rules{
      {"nearest feature", Match::Nearest, all},
      {"centroid of the person's features", Match::Centroid, all},
      {"mean of the two nearest features", Match::TwoNearest, all},
      {"nearest; eyes under 24 px unmatched", Match::Nearest, [](const Face& f) { return f.eyeDistance >= 24; }},
      {"nearest; eyes under 30 px unmatched", Match::Nearest, [](const Face& f) { return f.eyeDistance >= 30; }},
      {"nearest; soft faces unmatched", Match::Nearest, [](const Face& f) { return f.sharpness >= 4.0; }},
      {"centroid; eyes under 24 px unmatched", Match::Centroid, [](const Face& f) { return f.eyeDistance >= 24; }},
      {"nearest of up to 20 features a person", Match::Nearest, all, 20},
      {"nearest; a face near two persons joins them", Match::Nearest, all, 5, Merge::Bridge},
      {"nearest; ... when they are near on average too", Match::Nearest, all, 5, Merge::Average},
      {"centroid; ... when they are near on average too", Match::Centroid, all, 5, Merge::Average},
  };
  // The distance below which a face matches at the shipped threshold.
  float shippedMatchDistance = 0;
  for (int k = 0; k < 10000; ++k)
    if (LearnedEngine::similarityOfDistance(static_cast<float>(k) / 10000) > static_cast<uint32_t>(threshold))
      shippedMatchDistance = static_cast<float>(k + 1) / 10000;
  std::vector<size_t> ownFaces;
  for (size_t i = 0; i < s.faces.size(); ++i)
    if (s.photos[s.faces[i].photo].set == Own || s.photos[s.faces[i].photo].set == Groups)
      ownFaces.push_back(i);
  for (Described& way : ways) {
    fillDistances(way);
    std::printf("\n  %s\n", way.name.c_str());
    for (size_t p = 0; p < way.parts.size(); ++p)
      way.weight[p] = 1.0 / (way.parts.size() == 1 ? 1.0 : medianDifferent(s, way.distances[p], ownFaces));
    printDistances(s, way, ownFaces);
    for (const Rule& rule : rules) {
      Summary m;
      float lo = 1e9f, hi = 0;
      for (const FoldSets& f : sets_) {
        for (size_t p = 0; p < way.parts.size() && way.parts.size() > 1; ++p)
          way.weight[p] = 1.0 / medianDifferent(s, way.distances[p], f.calibration);
        const float bar = calibrate(s, way, f.calibration, rule, 1.0);
        lo = std::min(lo, bar), hi = std::max(hi, bar);
        m.add(groupInOrders(s, way, f.judged, rule, bar), groupInOrders(s, way, f.reduced, rule, bar));
      }
      m.finish();
      char bars[64];
      std::snprintf(bars, sizeof bars, " | bars %.3f-%.3f", lo, hi);
      printSummary(rule.name.c_str(), m, bars);
    }
    // Regrouping at the end of each batch, the face-by-face matching at the shipped bar, the
    // join bar calibrated in each fold (the middle of the plateau); the shipped rule is the
    // capped average.
    if (&way < &ways[firstWays])
      for (const auto& [linkage, name] : {std::pair{Linkage::Single, "regrouped by the nearest features"},
                                          std::pair{Linkage::Average, "regrouped by the average distance"},
                                          std::pair{Linkage::Capped, "regrouped by the average, capped at similarity 0"},
                                          std::pair{Linkage::Complete, "regrouped by the farthest features"},
                                          std::pair{Linkage::Shipped, "regrouped on average, two faces by the "
                                                                      "matching bar (the former rule)"}}) {
        // From the matching bar (see joinBarsTried) to 0.70.
        std::vector<double> tried;
        for (double bar = shippedMatchDistance; bar <= 0.70; bar += 0.005)
          tried.push_back(bar);
        Summary m;
        double lo = 1e9, hi = 0;
        for (const FoldSets& f : sets_) {
          const Calibrated c = middleOfPlateau(tried, [&](double bar) {
            std::vector<Grouped> all;
            for (const auto& order : ordersOf(f.calibration))
              all.push_back(regrouped(s, way, order, shippedMatchDistance, linkage, static_cast<float>(bar)));
            return worstOf(all);
          });
          lo = std::min(lo, c.bar), hi = std::max(hi, c.bar);
          auto judged = [&](const std::vector<size_t>& members) {
            std::vector<Grouped> all;
            for (const auto& order : ordersOf(members))
              all.push_back(regrouped(s, way, order, shippedMatchDistance, linkage, static_cast<float>(c.bar)));
            return worstOf(all);
          };
          m.add(judged(f.judged), judged(f.reduced));
        }
        m.finish();
        char bars[64];
        std::snprintf(bars, sizeof bars, " | join bars %.3f-%.3f", lo, hi);
        printSummary(name, m, bars);
      }
    // The same rules at one bar for every fold (a bar tuned on everyone, not judged fairly):
    // how far the rule itself could go. (The first descriptors' scale only.)
    for (size_t r : {size_t(0), rules.size() - 2})
      if (&way < &ways[firstWays])
        for (float bar : {0.48f, 0.50f, 0.52f, 0.54f, 0.56f}) {
        Summary m;
        for (const FoldSets& f : sets_)
          m.add(groupInOrders(s, way, f.judged, rules[r], bar), groupInOrders(s, way, f.reduced, rules[r], bar));
        m.finish();
        char name[96];
        std::snprintf(name, sizeof name, "%s, at %.2f in every fold", rules[r].name.c_str(), bar);
        printSummary(name, m);
      }
  }
  return shipped;
}

} // namespace realpeople
