#include "bench/faceid/RealPeopleStudy.h"

#include "facematch/api/MNL.h"
#include "facematch/core/FaceChip.h"
#include "facematch/core/LearnedEngine.h"
#include "platform/facenet/FaceDescriptorNet.h"
#include "wrappers/mnl/MNLHelper.h"
#include "wrappers/mnl/MNLWImage.h"
#include "wrappers/tqv/TQVHelper.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

namespace realpeople {

namespace {

enum SetKind { Calibration, HeldOut, Groups, Subset, SubsetGroups, Small };
const char* const kSetNames[] = {"calibration", "held-out", "group photos", "test data", "test data's group photos",
                                 "held-out, reduced"};

struct Photo {
  std::string name;
  SetKind set = Calibration;
  QImage rgba;
  MNLimage* picture = nullptr; // the library's copy (RGB, rows bottom-up)
};

struct Face {
  size_t photo = 0;
  std::string person; // empty: a face nobody labelled (it takes part, but no pair counts it)
  MNLfacePosition box{};
  std::vector<uint8_t> cut; // the library's grey cut
  double eyeDistance = 0;   // picture pixels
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

// Senses a photo as the catalog does and adds its faces. `labelled`: the person of its
// largest face (single-person photos); group photos label their faces from `groups`.
bool addPhoto(Study& s, const std::string& folder, const std::string& file, SetKind set, const std::string& labelled,
              const std::vector<GroupLabel>& groups, double groupScale, double eyesTo = 0)
{
  QImageReader reader(QString::fromStdString(folder + "/" + file));
  reader.setAutoTransform(true);
  Photo p;
  p.name = file;
  p.set = set;
  p.rgba = reader.read().convertToFormat(QImage::Format_RGBA8888);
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
    MNLfaceImage* cut = nullptr;
    MNLfacePosition copy = f.box;
    if (MNLHelper::faceImageWithImageRep(&ph.rgba, &copy, 1.0f, &cut) != 0 || !cut)
      continue;
    f.cut.assign(cut->data, cut->data + 96 * 120);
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
    if (found[k].person.empty() && set != Calibration && set != HeldOut && set != Subset)
      found[k].person = file + "#" + std::to_string(k); // an unlabelled face of a group photo: a stranger
  for (Face& f : found)
    s.faces.push_back(std::move(f));
  return true;
}

// The network's input from one face, per way of making it.
struct Input {
  const char* name;
  std::function<void(const Study&, const Face&, std::vector<uint8_t>&)> make;
};

// The former input: the grey cut's 120-pixel square, eyes 47.5 apart on row 47.5.
constexpr FaceChip::Placement kFormer{51.25, 98.75, 47.5};
// The eyes of the library's cut (rows top-down): 38 apart on row 42.
constexpr FaceChip::Eyes kCutEyes{29, 42, 67, 42};

void fromCut(const Face& f, const FaceChip::Placement& placement, std::vector<uint8_t>& rgb)
{
  const MNLimage cut{96, 120, 1, 96, 1, const_cast<uint8_t*>(f.cut.data())};
  rgb.resize(FaceChip::kSide * FaceChip::kSide * 3);
  FaceChip::sample(cut, kCutEyes, false, rgb.data(), placement);
}

void fromPicture(const Study& s, const Face& f, bool colour, std::vector<uint8_t>& rgb)
{
  rgb.resize(FaceChip::kSide * FaceChip::kSide * 3);
  FaceChip::sample(*s.photos[f.photo].picture, FaceChip::eyesOfBox(f.box), colour, rgb.data());
}

using Matrix = std::vector<std::vector<float>>;

// A matching rule: the distance bar of a person by its stored features' distances to the face.
struct Rule {
  std::string name;
  // Whether the face joins the person whose feature distances (ascending) these are.
  std::function<bool(const std::vector<float>&)> accepts;
  // Whether a face takes part in matching at all (else: a person of its own, no feature).
  std::function<bool(const Face&)> matchable;
};

struct Grouped {
  double precision = 1, recall = 1;
  int mixed = 0;          // persons holding faces of two or more labelled people
  int mixedStrangers = 0; // of them, those with a face from a group photo
  int persons = 0;
};

Grouped judge(const Study& s, const std::vector<size_t>& members, const std::vector<int>& personOf, int persons);

// The catalog's grouping of the faces `members` (in that order) under a rule.
Grouped group(const Study& s, const Matrix& d, const std::vector<size_t>& members, const Rule& rule)
{
  const size_t n = s.faces.size();
  std::vector<int> personOf(n, -1);
  std::vector<std::vector<size_t>> features; // per person
  std::vector<std::set<size_t>> photosOf;
  for (size_t i : members) {
    const Face& f = s.faces[i];
    int best = -1;
    float bestDistance = 1e9f;
    if (rule.matchable(f)) {
      for (size_t p = 0; p < features.size(); ++p) {
        if (features[p].empty() || photosOf[p].count(f.photo))
          continue;
        std::vector<float> ds;
        for (size_t j : features[p])
          ds.push_back(d[i][j]);
        std::sort(ds.begin(), ds.end());
        if (ds.front() < bestDistance && rule.accepts(ds))
          best = static_cast<int>(p), bestDistance = ds.front();
      }
    }
    if (best < 0) {
      features.emplace_back();
      photosOf.emplace_back();
      best = static_cast<int>(features.size() - 1);
      if (rule.matchable(f))
        features.back().push_back(i);
    } else if (features[static_cast<size_t>(best)].size() < 5) {
      features[static_cast<size_t>(best)].push_back(i);
    }
    photosOf[static_cast<size_t>(best)].insert(f.photo);
    personOf[i] = best;
  }
  return judge(s, members, personOf, static_cast<int>(features.size()));
}

// The library's own grouping at the shipped settings, as the catalog calls it: each face cut
// from its picture, scored against every person, the persons holding another face of its
// photo left out, joined to the best one past its bar (MNLHelper::matchBar), and its feature
// registered (five at most a person).
Grouped groupByLibrary(const Study& s, const std::vector<size_t>& members, double precision)
{
  const int32_t threshold = static_cast<int32_t>(precision * 255 / 100);
  clearDictionary();
  int32_t persons = 0;
  std::vector<int> personOf(s.faces.size(), -1);
  std::map<int, int> featureCount;
  std::map<int, std::set<size_t>> photosOf;
  int next = 1;
  std::vector<tagMNLsimilarity> result(members.size() + 1);
  for (size_t i : members) {
    const Face& f = s.faces[i];
    MNLfacePosition box = f.box;
    MNLfaceImage* cut = nullptr;
    if (MNLHelper::faceImageWithImageRep(&s.photos[f.photo].rgba, &box, 1.0f, &cut) != 0 || !cut)
      continue;
    int person = 0;
    int32_t count = 0;
    MNLgetPersonalIDCount(&persons);
    if (persons > 0 && MNLcalcSimilarity(cut, static_cast<int32_t>(result.size()), result.data(), &count) == MNL_OK) {
      std::vector<tagMNLsimilarity> list(result.begin(), result.begin() + count);
      std::stable_sort(list.begin(), list.end(),
                       [](const tagMNLsimilarity& a, const tagMNLsimilarity& b) { return a.similarity > b.similarity; });
      for (const auto& c : list) {
        if (photosOf[c.personalID].count(f.photo))
          continue;
        if (c.similarity > MNLHelper::matchBar(threshold, featureCount[c.personalID]))
          person = c.personalID;
        break;
      }
    }
    if (!person)
      person = next++;
    std::vector<uint8_t> feature(628);
    int32_t actual = 0;
    if (featureCount[person] < 5 && MNLextractFeature(cut, 628, feature.data(), &actual) == MNL_OK) {
      int32_t fid = 0;
      uint8_t isNew = 0;
      if (MNLregisterFeature(actual, feature.data(), person, &fid, &isNew) == MNL_OK)
        ++featureCount[person];
    }
    MNLWImage::deleteNormalizeFaceImage(cut);
    photosOf[person].insert(f.photo);
    personOf[i] = person;
  }
  return judge(s, members, personOf, next - 1);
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
    fromGroup[personOf[i]] = fromGroup[personOf[i]] || k == Groups || k == SubsetGroups;
  }
  for (const auto& [p, who] : people)
    if (who.size() > 1) {
      ++g.mixed;
      g.mixedStrangers += fromGroup[p];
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
  for (const Grouped& g : all) {
    worst.precision = std::min(worst.precision, g.precision);
    worst.recall = std::min(worst.recall, g.recall);
    worst.mixed = std::max(worst.mixed, g.mixed);
    worst.mixedStrangers = std::max(worst.mixedStrangers, g.mixedStrangers);
    worst.persons = std::max(worst.persons, g.persons);
  }
  return worst;
}

Grouped groupInOrders(const Study& s, const Matrix& d, const std::vector<size_t>& members, const Rule& rule)
{
  std::vector<Grouped> all;
  for (const auto& order : ordersOf(members))
    all.push_back(group(s, d, order, rule));
  return worstOf(all);
}

Grouped libraryInOrders(const Study& s, const std::vector<size_t>& members, double precision)
{
  std::vector<Grouped> all;
  for (const auto& order : ordersOf(members))
    all.push_back(groupByLibrary(s, order, precision));
  return worstOf(all);
}

void printDistances(const Study& s, const Matrix& d, const std::vector<size_t>& members, const char* title)
{
  std::vector<float> same, different;
  for (size_t a = 0; a < members.size(); ++a)
    for (size_t b = a + 1; b < members.size(); ++b) {
      const Face &fa = s.faces[members[a]], &fb = s.faces[members[b]];
      if (fa.person.empty() || fb.person.empty() || fa.photo == fb.photo)
        continue;
      (fa.person == fb.person ? same : different).push_back(d[members[a]][members[b]]);
    }
  std::sort(same.begin(), same.end());
  std::sort(different.begin(), different.end());
  auto q = [](const std::vector<float>& v, double p) {
    return v.empty() ? 0.f : v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
  };
  // A normal fitted to the different people's distances: where it puts a false match rate of
  // 1 in 10,000 and 1 in 100,000 a pair.
  double mean = 0, var = 0;
  for (float v : different)
    mean += v;
  mean /= std::max<size_t>(1, different.size());
  for (float v : different)
    var += (v - mean) * (v - mean);
  const double sd = std::sqrt(var / std::max<size_t>(1, different.size() - 1));
  std::printf("    %-26s same person: median %.3f, p90 %.3f, max %.3f (%zu); different: min %.3f, p1 %.3f, median %.3f "
              "(%zu), fitted 1e-4 at %.3f, 1e-5 at %.3f\n",
              title, q(same, 0.5), q(same, 0.9), same.empty() ? 0.f : same.back(), same.size(),
              different.empty() ? 0.f : different.front(), q(different, 0.01), q(different, 0.5), different.size(),
              mean - 3.719 * sd, mean - 4.265 * sd);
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

Shipped run(const Sets& sets, double shippedPrecision)
{
  Shipped shipped;
  Study s;
  const std::set<std::string> calibration(sets.calibration.begin(), sets.calibration.end());
  const std::vector<GroupLabel> groups = readGroupLabels(sets.groupLabels);
  std::set<std::string> groupFiles;
  for (const GroupLabel& g : groups)
    groupFiles.insert(g.file);
  bool shared = false;
  for (const auto& [file, person] : readLabels(sets.sharedFolder)) {
    shared = true;
    addPhoto(s, sets.sharedFolder, file, calibration.count(person) ? Calibration : HeldOut,
             (calibration.count(person) ? "" : "") + person, {}, 1);
  }
  for (const std::string& file : groupFiles)
    addPhoto(s, sets.sharedFolder, file, Groups, "", groups, 1);
  // The held-out people as group photos show them: faces 20 to 36 pixels from eye to eye.
  int k = 0;
  for (const auto& [file, person] : readLabels(sets.sharedFolder))
    if (!calibration.count(person))
      addPhoto(s, sets.sharedFolder, file, Small, "s:" + person, {}, 1, 20 + 4 * (k++ % 5));
  for (const auto& [file, person] : readLabels(sets.subsetFolder))
    addPhoto(s, sets.subsetFolder, file, Subset, "t:" + person, {}, 1);
  if (s.faces.empty()) {
    std::printf("\nreal people: no labelled photos found\n");
    return shipped;
  }
  if (!shared)
    std::printf("\nreal people: %s is missing; only the test data is judged\n", sets.sharedFolder.c_str());
  std::printf("\nReal people (calibration: people");
  for (const std::string& c : sets.calibration)
    std::printf(" %s", c.c_str());
  std::printf("; the other people of the labelled set, the group photos and the test data held out)\n");
  std::map<SetKind, int> facesOf, labelledOf;
  for (const Face& f : s.faces) {
    ++facesOf[s.photos[f.photo].set];
    labelledOf[s.photos[f.photo].set] += !f.person.empty();
  }
  for (const auto& [k, n] : facesOf)
    std::printf("  %s: %d faces sensed, %d labelled\n", kSetNames[k], n, labelledOf[k]);

  facenet::FaceDescriptorNet net;
  std::string error;
  if (!net.load(facenet::FaceDescriptorNet::defaultManifestPath(), &error)) {
    std::printf("  the descriptor network does not load: %s\n", error.c_str());
    return shipped;
  }
  const std::vector<Input> inputs{
      {"grey cut, former square", [](const Study&, const Face& f, std::vector<uint8_t>& rgb) { fromCut(f, kFormer, rgb); }},
      {"grey cut, trained eyes", [](const Study&, const Face& f, std::vector<uint8_t>& rgb) { fromCut(f, FaceChip::kTrained, rgb); }},
      {"grey picture, trained eyes", [](const Study& st, const Face& f, std::vector<uint8_t>& rgb) { fromPicture(st, f, false, rgb); }},
      {"colour picture, trained eyes", [](const Study& st, const Face& f, std::vector<uint8_t>& rgb) { fromPicture(st, f, true, rgb); }},
  };
  // Judged sets: the calibration people; the held-out people with the group photos; the test
  // data with the group photos.
  std::vector<size_t> calib, heldOut, subset, small;
  for (size_t i = 0; i < s.faces.size(); ++i) {
    const SetKind k = s.photos[s.faces[i].photo].set;
    if (k == Calibration)
      calib.push_back(i);
    if (k == HeldOut || k == Groups)
      heldOut.push_back(i);
    if (k == Subset || k == Groups)
      subset.push_back(i);
    if (k == Small || k == Groups)
      small.push_back(i);
  }
  auto all = [](const Face&) { return true; };
  auto line = [](const char* name, const Grouped& c, const Grouped& h, const Grouped& t, const Grouped& m) {
    std::printf("    %-52s calibration P %.3f R %.3f | held-out P %.3f R %.3f mixed %d (strangers %d) | test data P "
                "%.3f R %.3f mixed %d | reduced P %.3f R %.3f mixed %d\n",
                name, c.precision, c.recall, h.precision, h.recall, h.mixed, h.mixedStrangers, t.precision, t.recall,
                t.mixed, m.precision, m.recall, m.mixed);
  };
  {
    const Grouped c = libraryInOrders(s, calib, shippedPrecision), h = libraryInOrders(s, heldOut, shippedPrecision),
                  t = libraryInOrders(s, subset, shippedPrecision), m = libraryInOrders(s, small, shippedPrecision);
    std::printf("\n  the shipped library at precision %.1f (worst of three orders):\n", shippedPrecision);
    line("shipped", c, h, t, m);
    std::printf("  grouping of held-out real people at the shipped settings: pairwise precision %.3f, recall %.3f; "
                "persons holding two people: %d (of them with a face from a group photo: %d)\n",
                h.precision, h.recall, h.mixed, h.mixedStrangers);
    auto figures = [](const Grouped& g) { return Figures{g.precision, g.recall, g.mixed}; };
    shipped = {true, figures(c), figures(h), figures(t), figures(m)};
  }
  for (const Input& input : inputs) {
    std::vector<facenet::FaceDescriptorNet::Descriptor> desc;
    std::vector<uint8_t> rgb;
    for (const Face& f : s.faces) {
      input.make(s, f, rgb);
      desc.push_back(net.describe(rgb.data(), FaceChip::kSide * 3));
    }
    Matrix d(s.faces.size(), std::vector<float>(s.faces.size(), 0));
    for (size_t i = 0; i < s.faces.size(); ++i)
      for (size_t j = 0; j < s.faces.size(); ++j)
        d[i][j] = facenet::FaceDescriptorNet::distance(desc[i], desc[j]);
    std::printf("\n  input: %s\n", input.name);
    printDistances(s, d, calib, "calibration");
    printDistances(s, d, heldOut, "held-out + group photos");
    printDistances(s, d, subset, "test data + group photos");
    printDistances(s, d, small, "reduced + group photos");
    {
      // The nearest pairs of different people over every set (a person's copies in the test
      // data and reduced are that person).
      auto who = [](const std::string& p) { return p.size() > 2 && p[1] == ':' ? p.substr(2) : p; };
      std::vector<std::tuple<float, size_t, size_t>> near;
      for (size_t i = 0; i < s.faces.size(); ++i)
        for (size_t j = i + 1; j < s.faces.size(); ++j)
          if (!s.faces[i].person.empty() && !s.faces[j].person.empty() && s.faces[i].photo != s.faces[j].photo
              && who(s.faces[i].person) != who(s.faces[j].person))
            near.emplace_back(d[i][j], i, j);
      std::sort(near.begin(), near.end());
      std::printf("    nearest different people:");
      for (size_t k = 0; k < std::min<size_t>(6, near.size()); ++k) {
        const auto& [dist, i, j] = near[k];
        std::printf(" %.3f (%s %s / %s %s)", dist, s.photos[s.faces[i].photo].name.c_str(), s.faces[i].person.c_str(),
                    s.photos[s.faces[j].photo].name.c_str(), s.faces[j].person.c_str());
      }
      std::printf("\n");
    }
    const int32_t threshold = static_cast<int32_t>(shippedPrecision * 255 / 100);
    std::vector<Rule> rules{
        {"former: nearest, bar lowered per missing feature",
         [threshold](const std::vector<float>& ds) {
           // The former scale, 160 x (0.645 - distance), and a bar one point lower per
           // feature short of five.
           const double similarity = std::clamp(std::round((0.645 - ds.front()) * 160), 0.0, 255.0);
           return similarity > threshold - (5 - static_cast<int>(ds.size()));
         },
         all},
        {"shipped: the scale and bar in use",
         [threshold](const std::vector<float>& ds) {
           return int64_t(LearnedEngine::similarityOfDistance(ds.front()))
                  > MNLHelper::matchBar(threshold, static_cast<int32_t>(ds.size()));
         },
         all},
    };
    for (float tau : {0.48f, 0.50f, 0.52f}) {
      char name[96];
      std::snprintf(name, sizeof name, "nearest below %.2f, 0.02 less for one feature", tau);
      rules.push_back({name, [tau](const std::vector<float>& ds) { return ds.front() < (ds.size() == 1 ? tau - 0.02f : tau); }, all});
      for (double eyes : {24.0, 30.0}) {
        std::snprintf(name, sizeof name, "nearest below %.2f, eyes under %.0f px unmatched", tau, eyes);
        rules.push_back({name, [tau](const std::vector<float>& ds) { return ds.front() < tau; },
                         [eyes](const Face& f) { return f.eyeDistance >= eyes; }});
      }
      std::snprintf(name, sizeof name, "nearest below %.2f, soft faces unmatched", tau);
      rules.push_back({name, [tau](const std::vector<float>& ds) { return ds.front() < tau; },
                       [](const Face& f) { return f.sharpness >= 4.0; }});
    }
    for (float tau : {0.45f, 0.48f, 0.50f, 0.52f, 0.54f}) {
      char name[96];
      std::snprintf(name, sizeof name, "nearest below %.2f", tau);
      rules.push_back({name, [tau](const std::vector<float>& ds) { return ds.front() < tau; }, all});
      std::snprintf(name, sizeof name, "nearest below %.2f, 0.05 less for 1-2 features", tau);
      rules.push_back({name, [tau](const std::vector<float>& ds) { return ds.front() < (ds.size() <= 2 ? tau - 0.05f : tau); }, all});
      std::snprintf(name, sizeof name, "below %.2f for two features (one: 0.05 less)", tau);
      rules.push_back({name,
                       [tau](const std::vector<float>& ds) {
                         return ds.size() == 1 ? ds.front() < tau - 0.05f : ds[1] < tau;
                       },
                       all});
    }
    // Calibration: the strictest flat bar at which every calibration person's photos come
    // together (in every order).
    for (float tau = 0.40f; tau < 0.65f; tau += 0.005f) {
      const Rule r{"", [tau](const std::vector<float>& ds) { return ds.front() < tau; }, all};
      if (groupInOrders(s, d, calib, r).recall >= 1.0) {
        std::printf("    calibrated bar: %.3f (the strictest at which the calibration people's photos all come together)\n", tau);
        break;
      }
    }
    for (const Rule& r : rules) {
      const Grouped c = groupInOrders(s, d, calib, r), h = groupInOrders(s, d, heldOut, r),
                    t = groupInOrders(s, d, subset, r), m = groupInOrders(s, d, small, r);
      line(r.name.c_str(), c, h, t, m);
    }
  }
  return shipped;
}

} // namespace realpeople
