// Quality and speed of MienLib on real faces, beside a learned face descriptor.
//
// Quality: the hand-labelled identity set (identity-set.txt: real people of opencv-doc's
// photos and the two main characters of Megamind.avi in four separate shots) is sensed with
// the application's own face sensing, each face cut with MNLgetFaceImage and compared with
// every other face with the shipped model at the shipped default precision. Same-person
// pairs are only pairs from different shots or photos. Printed per method: the score
// distributions of same-person and different-person pairs, the share of (same, different)
// pairs ranked correctly, the share of faces whose best match from another shot or photo is
// the same person, and for MienLib the true and false match rates at the default precision.
// The shipped model's engine is the face recognition network of npm's @vladmandic/face-api
// (MIT) on the colour chip of each face the library cuts (its eyes where the network's
// training chips had them), averaged with the network's descriptor of the chip's mirror
// image; as the reference, the same network (our own forward pass, platform/facenet) runs on
// the labelled face box plus 10 % per side, and, for comparison, on the grey cut alone (the
// engine's view of a face it did not cut lately) and on the cut's upper square. Then the
// catalog's grouping of the whole set at the lowest, the shipped and the highest precision.
// Then labelled real people (RealPeopleStudy), cross-validated over people, every judged fold
// with group photos of strangers (two real ones and ones made of faces of people seen nowhere
// else): the shipped library with its bars calibrated per fold on the other people and
// strangers alone, and every alternative measured (the descriptor without its mirror image, a
// second descriptor, matching a person by its faces as a whole, small or soft faces left
// unmatched, persons brought together by a face near both).
// Exits with 1 when the goal is missed: in the worst fold pairwise precision at least 0.98
// and recall at least 0.92, no person holding two people, the shipped bars those calibrated
// on everyone, and no two people of the film and photo identity set in one person.
// Speed: feature extraction per face and similarity against 1,000 and 10,000 stored
// features, beside OpenCV's LBPH recogniser on the same faces.
//
// Usage: faceid_bench [--study | --shipped] [--shared real-people folder] [--second graph model]
//                    [identity-set.txt] [precision percent]
// (--study: the real people alone; --shipped: of them the shipped library alone.)
// (--second: the second descriptor, MobileFace where bench/faceid/get-second-descriptor
// installs it; mobilefacenet.json beside it is the other one it installs.)
#include "bench/BenchTargets.h"
#include "bench/RealPeopleFolder.h"
#include "bench/faceid/LibraryGrouping.h"
#include "facematch/api/MNL.h"
#include "facematch/core/LearnedEngine.h"
#include "platform/facenet/FaceDescriptorNet.h"
#include "platform/tqv/CascadePool.h"
#include "platform/tqv/FaceSensor.h"
#include "wrappers/mnl/MNLHelper.h"
#include "bench/faceid/IdentitySet.h"
#include "bench/faceid/RealPeopleStudy.h"

#include <opencv2/core.hpp>
#include <opencv2/face.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using identityset::Face;
using identityset::loadIdentitySet;

// The shipped default precision, read from the application's default settings.
double shippedPrecision()
{
  std::ifstream in(FACEID_DEFAULT_SETTINGS);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  const std::string key = "<key>PersonGroupingPrecision</key>";
  const size_t k = text.find(key);
  const size_t r = k == std::string::npos ? k : text.find("<real>", k);
  return r == std::string::npos ? -1 : std::atof(text.c_str() + r + 6);
}
const double kDefaultPrecision = shippedPrecision();

// A face as the library cuts it from its picture. The library describes a face it cut lately
// from the colours of its picture, so each use cuts it again, as the catalog cuts a face
// right before it scores or describes it.
class Cut {
public:
  bool make(const cv::Mat& bgr, const MNLfacePosition& box)
  {
    auto rgb = std::make_shared<cv::Mat>();
    cv::cvtColor(bgr, *rgb, cv::COLOR_BGR2RGB);
    cv::flip(*rgb, *rgb, 0); // the library takes rows bottom-up
    m_picture = std::move(rgb);
    m_box = box;
    m_grey.assign(96 * 120, 0);
    return recut();
  }
  bool empty() const { return m_grey.empty(); }
  // The grey cut, just made again.
  uint8_t* data() const
  {
    recut();
    return m_grey.data();
  }
  const std::vector<uint8_t>& grey() const { return m_grey; }

private:
  bool recut() const
  {
    if (!m_picture)
      return false;
    MNLimage image{m_picture->cols, m_picture->rows, 3, static_cast<int32_t>(m_picture->step), 0, m_picture->data};
    MNLfaceImage out{0, 0, 0, 0, 0, m_grey.data()};
    return MNLgetFaceImage(&image, &m_box, &out) == MNL_OK;
  }
  std::shared_ptr<cv::Mat> m_picture;
  MNLfacePosition m_box{};
  mutable std::vector<uint8_t> m_grey;
};

bool cutQuad(const cv::Mat& bgr, const MNLfacePosition& box, Cut& face)
{
  return face.make(bgr, box);
}

// The library's box from a labelled box alone (when sensing missed the face): it spans
// twice the eye distance, which a frontal box puts at about 0.4 of its width, with the
// eyes 0.38 of the way down.
bool cut(const cv::Mat& bgr, const cv::Rect& r, double dx, double dy, double scale, Cut& face)
{
  const double side = 0.8 * r.width * scale;
  const double cx = r.x + 0.5 * r.width + dx * r.width, cy = r.y + 0.57 * r.width + dy * r.width;
  auto clampX = [&](double v) { return std::clamp(static_cast<int32_t>(std::lround(v)), 0, bgr.cols - 1); };
  auto clampY = [&](double v) { return std::clamp(static_cast<int32_t>(std::lround(v)), 0, bgr.rows - 1); };
  MNLfacePosition box{clampX(cx - side / 2), clampY(cy - side / 2), clampX(cx + side / 2), clampY(cy - side / 2),
                      clampX(cx - side / 2), clampY(cy + side / 2), clampX(cx + side / 2), clampY(cy + side / 2)};
  return cutQuad(bgr, box, face);
}

// Each labelled face as the application sees it: sensed with its own face sensing, cut by
// the library from the sensed quadrangle. A face that sensing misses is cut from its label.
void senseAndCut(std::vector<Face>& faces, std::vector<Cut>& cuts)
{
  auto cascades = tqv::CascadePool::acquire();
  cuts.assign(faces.size(), {});
  int missed = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    Face& f = faces[i];
    cv::Mat rgba;
    cv::cvtColor(f.picture, rgba, cv::COLOR_BGR2RGBA);
    tqv::ImageSource src;
    src.buffer = rgba.data;
    src.width = rgba.cols;
    src.height = rgba.rows;
    src.stride = static_cast<std::ptrdiff_t>(rgba.step);
    std::vector<tqv::SensedFace> sensed;
    if (cascades) {
      const tqv::ReducedCopy reduced = tqv::FaceSensor::reduce(src, tqv::FaceSearch{}.targetPixels);
      sensed = tqv::FaceSensor::sense(src, reduced, tqv::Orientation(), tqv::FaceSearch{}, *cascades);
    }
    const tqv::SensedFace* best = nullptr;
    double bestShare = 0.3;
    for (const auto& s : sensed) {
      if (f.box.empty()) { // the labelled face of a photo: the largest one
        if (!best || s.uprightBox.area() > best->uprightBox.area())
          best = &s;
        continue;
      }
      const cv::Rect2d label(f.box);
      const double share = (s.uprightBox & label).area() / std::max(s.uprightBox.area(), label.area());
      if (share > bestShare)
        bestShare = share, best = &s;
    }
    if (best) {
      const auto& p = best->points;
      auto t = [](double v) { return static_cast<int32_t>(v); };
      const MNLfacePosition q{t(p.leftTop.x),    t(p.leftTop.y),    t(p.rightTop.x),    t(p.rightTop.y),
                              t(p.leftBottom.x), t(p.leftBottom.y), t(p.rightBottom.x), t(p.rightBottom.y)};
      f.sensed = cutQuad(f.picture, q, cuts[i]);
    }
    if (!f.sensed) {
      ++missed;
      if (!f.box.empty())
        cut(f.picture, f.box, 0, 0, 1, cuts[i]);
    }
  }
  std::printf("face sensing found %zu of the %zu labelled faces (the rest are cut from their labels, where they "
              "have one, else left out)\n",
              faces.size() - static_cast<size_t>(missed), faces.size());
  for (size_t i = faces.size(); i-- > 0;)
    if (!faces[i].sensed && faces[i].box.empty()) {
      faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(i));
      cuts.erase(cuts.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::vector<uint8_t> extract(const Cut& face)
{
  std::vector<uint8_t> feature(628);
  int32_t actual = 0;
  MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
  if (MNLextractFeature(&f, static_cast<int32_t>(feature.size()), feature.data(), &actual) != MNL_OK)
    feature.clear();
  return feature;
}

using realpeople::clearDictionary;

void printDistribution(const char* title, std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  if (v.empty()) {
    std::printf("  %-22s none\n", title);
    return;
  }
  double mean = 0;
  for (double x : v)
    mean += x;
  mean /= static_cast<double>(v.size());
  auto q = [&](double p) { return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))]; };
  std::printf("  %-22s n=%4zu  min %7.3f  p10 %7.3f  median %7.3f  p90 %7.3f  max %7.3f  mean %7.3f\n", title, v.size(),
              v.front(), q(0.1), q(0.5), q(0.9), v.back(), mean);
}

// Figures of one method from its score matrix (larger is more alike).
struct Figures {
  double rankedCorrectly = 0;
  int nearestRight = 0, nearestAsked = 0;
  double groupingPrecision = 0, groupingRecall = 0; // at the precision asked, in the set's order
};

Figures evaluate(const char* name, const std::vector<Face>& faces, const std::vector<std::vector<double>>& score)
{
  std::vector<double> same, different;
  double nearest = -1e9;
  std::string nearestPair;
  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = i + 1; j < faces.size(); ++j) {
      // A pair's score is the mean of both directions (the library's scores need not be symmetric).
      const double s = 0.5 * (score[i][j] + score[j][i]);
      if (faces[i].person != faces[j].person && s > nearest)
        nearest = s, nearestPair = faces[i].person + " / " + faces[j].person;
      if (faces[i].person != faces[j].person)
        different.push_back(s);
      else if (faces[i].shot != faces[j].shot)
        same.push_back(s);
    }
  Figures fig;
  double right = 0;
  for (double s : same)
    for (double d : different)
      right += s > d ? 1.0 : (s == d ? 0.5 : 0.0);
  fig.rankedCorrectly = same.empty() || different.empty() ? 0 : right / (double(same.size()) * double(different.size()));
  for (size_t i = 0; i < faces.size(); ++i) {
    bool hasPartner = false;
    size_t best = i;
    for (size_t j = 0; j < faces.size(); ++j) {
      if (j == i || faces[j].shot == faces[i].shot)
        continue;
      hasPartner |= faces[j].person == faces[i].person;
      if (best == i || score[i][j] > score[i][best])
        best = j;
    }
    if (!hasPartner)
      continue;
    ++fig.nearestAsked;
    fig.nearestRight += faces[best].person == faces[i].person;
  }
  std::printf("\n%s\n", name);
  printDistribution("same person", same);
  printDistribution("different persons", different);
  std::printf("  pairs ranked correctly %.3f; best match from another shot or photo is the same person: %d of %d; "
              "the nearest different people: %s (%.3f)\n",
              fig.rankedCorrectly, fig.nearestRight, fig.nearestAsked, nearestPair.c_str(), nearest);
  return fig;
}

// The colour crop the reference network was trained on: the face box and 10 % per side.
cv::Mat referenceCrop(const Face& f)
{
  const int m = static_cast<int>(std::lround(0.1 * f.box.width));
  cv::Rect r(f.box.x - m, f.box.y - m, f.box.width + 2 * m, f.box.height + 2 * m);
  r &= cv::Rect(0, 0, f.picture.cols, f.picture.rows);
  cv::Mat crop, rgb;
  cv::resize(f.picture(r), crop, cv::Size(150, 150), 0, 0, cv::INTER_AREA);
  cv::cvtColor(crop, rgb, cv::COLOR_BGR2RGB);
  return rgb;
}

// The learned engine's input: the network's view of the library's grey cut.
cv::Mat engineInput(const Cut& cut)
{
  std::vector<uint8_t> rgb;
  const MNLfaceImage face{96, 120, 1, 96, 1, const_cast<uint8_t*>(cut.grey().data())};
  LearnedEngine::networkInput(face, rgb);
  return cv::Mat(150, 150, CV_8UC3, rgb.data()).clone();
}

// The former input from the library's grey cut: its upper square (the face from brow to
// chin), grey in all three channels.
cv::Mat greyCutInput(const Cut& cut)
{
  const cv::Mat grey(120, 96, CV_8UC1, const_cast<uint8_t*>(cut.grey().data()));
  cv::Mat flipped, square, rgb;
  cv::flip(grey, flipped, 0); // the cut's rows are bottom-up
  cv::resize(flipped(cv::Rect(0, 8, 96, 96)), square, cv::Size(150, 150), 0, 0, cv::INTER_LINEAR);
  cv::cvtColor(square, rgb, cv::COLOR_GRAY2RGB);
  return rgb;
}

// Grouping as the catalog registers faces: each face in turn is scored against the persons
// made so far, joins the best one when it passes that person's match bar, else starts a new
// person; a person keeps the features of its first five faces. Printed: persons made, faces
// put with another person (their group's other members are mostly someone else), and the
// extra persons a real person was split into.
struct PairFigures {
  double precision = 0, recall = 0;
};

PairFigures grouping(const std::vector<Face>& faces, const std::vector<std::vector<uint8_t>>& features,
                     double precision, const std::vector<size_t>& order, const char* title, bool nearestOnly = false)
{
  // As the catalog senses them: each face a picture of its own, ten pictures a batch, the
  // persons a batch touched regrouped at its end.
  const int32_t threshold = static_cast<int32_t>(precision * 255 / 100);
  std::vector<int32_t> groupOf(faces.size(), 0);
  {
    LibraryGrouping library(threshold, MNLHelper::joinBar(threshold), MNLHelper::kSmallSingleMargin);
    library.setNearestOnly(nearestOnly);
    if (std::getenv("LUMENO_FACEID_TRACE")) {
      std::printf("      trace: %s\n", title);
      LibraryGrouping::trace = [&](size_t i) { return faces[i].person + "/" + faces[i].shot + std::to_string(faces[i].frame); };
    }
    size_t inBatch = 0;
    for (size_t i : order) {
      if (inBatch++ == 10)
        library.endBatch(), inBatch = 1;
      library.add(i, features[i], static_cast<int64_t>(i));
    }
    library.endBatch();
    LibraryGrouping::trace = nullptr;
    for (size_t i : order)
      groupOf[i] = library.personOf(i);
  }
  // A group belongs to the person most of its faces show.
  std::map<int32_t, std::map<std::string, int>> members;
  for (size_t i = 0; i < faces.size(); ++i)
    ++members[groupOf[i]][faces[i].person];
  int misplaced = 0;
  std::map<std::string, int> groupsOfPerson;
  for (const auto& [group, people] : members) {
    int most = 0, all = 0;
    std::string owner;
    for (const auto& [person, n] : people) {
      all += n;
      if (n > most)
        most = n, owner = person;
    }
    misplaced += all - most;
    ++groupsOfPerson[owner];
  }
  std::set<std::string> people;
  for (const Face& f : faces)
    people.insert(f.person);
  int split = 0;
  std::string splitPeople;
  for (const std::string& p : people)
    if (groupsOfPerson[p] > 1) {
      split += groupsOfPerson[p] - 1;
      splitPeople += " " + p + " in " + std::to_string(groupsOfPerson[p]);
    }
  // Pairwise: of the pairs put into one person, the share that is one person (precision);
  // of the pairs that are one person, the share put together (recall).
  long together = 0, right = 0, samePairs = 0;
  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = i + 1; j < faces.size(); ++j) {
      const bool same = faces[i].person == faces[j].person, joined = groupOf[i] == groupOf[j];
      together += joined;
      samePairs += same;
      right += same && joined;
    }
  const double pairPrecision = together ? double(right) / double(together) : 1.0;
  const double pairRecall = samePairs ? double(right) / double(samePairs) : 1.0;
  std::printf("  grouping at precision %.1f (%s): pairwise precision %.3f, recall %.3f; %zu persons made for %zu real "
              "ones; %d faces put with another person; %d extra persons from splitting%s%s\n",
              precision, title, pairPrecision, pairRecall, members.size(), people.size(), misplaced, split,
              split ? ":" : "", splitPeople.c_str());
  return {pairPrecision, pairRecall};
}

// MienLib with the model it was initialised with: scores, operating point, grouping.
Figures mienlib(const char* title, const std::vector<Face>& faces, const std::vector<Cut>& cuts,
                double precision)
{
  const size_t n = faces.size();
  // MienLib: every face registered as a person of one feature, each face scored against all.
  clearDictionary();
  std::vector<std::vector<uint8_t>> features(n);
  for (size_t i = 0; i < n; ++i) {
    features[i] = extract(cuts[i]);
    int32_t fid = 0;
    uint8_t isNew = 0;
    MNLregisterFeature(static_cast<int32_t>(features[i].size()), features[i].data(), static_cast<int32_t>(i + 1), &fid,
                       &isNew);
  }
  std::vector<std::vector<double>> ours(n, std::vector<double>(n, 0));
  std::vector<tagMNLsimilarity> result(n);
  for (size_t i = 0; i < n; ++i) {
    MNLfaceImage f{96, 120, 1, 96, 1, cuts[i].data()};
    int32_t count = 0;
    MNLcalcSimilarity(&f, static_cast<int32_t>(n), result.data(), &count);
    for (int32_t k = 0; k < count; ++k)
      ours[i][static_cast<size_t>(result[static_cast<size_t>(k)].personalID - 1)] = result[static_cast<size_t>(k)].similarity;
  }
  clearDictionary();
  const Figures ourFig = evaluate(title, faces, ours);

  // The operating point of the default precision: the catalog's threshold and its bar for a
  // person with one stored feature (every new person has one).
  const int32_t threshold = static_cast<int32_t>(precision * 255 / 100);
  const int64_t bar1 = MNLHelper::matchBar(threshold, 1), bar5 = MNLHelper::matchBar(threshold, 5);
  auto rates = [&](int64_t bar, double& tmr, double& fmr) {
    int tm = 0, ts = 0, fm = 0, fs = 0;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) {
        if (i == j)
          continue;
        const bool match = ours[i][j] > static_cast<double>(bar);
        if (faces[i].person != faces[j].person)
          ++fs, fm += match;
        else if (faces[i].shot != faces[j].shot)
          ++ts, tm += match;
      }
    tmr = ts ? double(tm) / ts : 0;
    fmr = fs ? double(fm) / fs : 0;
  };
  double tmr1 = 0, fmr1 = 0, tmr5 = 0, fmr5 = 0;
  rates(bar1, tmr1, fmr1);
  rates(bar5, tmr5, fmr5);
  std::printf("  default precision %.1f: threshold %d; one stored feature (bar %lld): true match rate %.3f, false "
              "match rate %.4f; five features (bar %lld): %.3f, %.4f\n",
              precision, threshold, static_cast<long long>(bar1), tmr1, fmr1, static_cast<long long>(bar5), tmr5, fmr5);
  std::vector<size_t> inOrder(n), reversed(n), shuffled(n);
  for (size_t i = 0; i < n; ++i)
    inOrder[i] = i, reversed[i] = n - 1 - i, shuffled[i] = (i * 17 + 5) % n;
  // 17 is prime to the set's size unless the set is a multiple of 17.
  if (n % 17 == 0)
    shuffled = inOrder;
  Figures fig = ourFig;
  for (double p : {5.0, precision, 10.0}) {
    const PairFigures a = grouping(faces, features, p, inOrder, "the set's order");
    const PairFigures b = grouping(faces, features, p, reversed, "reversed");
    const PairFigures c = grouping(faces, features, p, shuffled, "shuffled");
    if (p == precision) // the worst of the three orders
      fig.groupingPrecision = std::min({a.precision, b.precision, c.precision}),
      fig.groupingRecall = std::min({a.recall, b.recall, c.recall});
  }
  // Beside it, the former rule: a face taken by a person of several faces on its nearest alone.
  for (const auto& [order, title] : {std::pair{&inOrder, "the set's order, nearest feature alone"},
                                     std::pair{&reversed, "reversed, nearest feature alone"},
                                     std::pair{&shuffled, "shuffled, nearest feature alone"}})
    grouping(faces, features, precision, *order, title, true);
  return fig;
}

// The learned engine's distance of every pair of faces (file, person, file, person,
// distance), for calibrating its similarity scale.
void writeDistances(std::ofstream& out, const std::vector<Face>& faces, const std::vector<Cut>& cuts)
{
  // The descriptors the shipped engine stores: the learned feature's 128 values after its mark.
  std::vector<facenet::FaceDescriptorNet::Descriptor> d;
  for (const auto& c : cuts) {
    const std::vector<uint8_t> feature = extract(c);
    facenet::FaceDescriptorNet::Descriptor v{};
    if (feature.size() >= 4 + sizeof(float) * v.size())
      std::memcpy(v.data(), feature.data() + 4, sizeof(float) * v.size());
    d.push_back(v);
  }
  auto name = [&](size_t i) { return faces[i].file + (faces[i].frame >= 0 ? "#" + std::to_string(faces[i].frame) : ""); };
  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = i + 1; j < faces.size(); ++j)
      out << name(i) << '\t' << faces[i].person << '\t' << name(j) << '\t' << faces[j].person << '\t'
          << facenet::FaceDescriptorNet::distance(d[i], d[j]) << '\n';
}

// The network itself on several inputs, beside MienLib's figures.
void reference(const std::vector<Face>& faces, const std::vector<Cut>& cuts, const Figures& ourFig)
{
  const size_t n = faces.size();
  facenet::FaceDescriptorNet net;
  std::string error;
  const std::string manifest = facenet::FaceDescriptorNet::defaultManifestPath();
  if (!net.load(manifest, &error)) {
    std::printf("\nreference not run: %s\n", error.c_str());
    return;
  }
  auto descriptorScores = [&](auto input) {
    std::vector<facenet::FaceDescriptorNet::Descriptor> d(n);
    for (size_t i = 0; i < n; ++i) {
      const cv::Mat rgb = input(i);
      d[i] = net.describe(rgb.data, static_cast<int>(rgb.step));
    }
    std::vector<std::vector<double>> s(n, std::vector<double>(n, 0));
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j)
        s[i][j] = -facenet::FaceDescriptorNet::distance(d[i], d[j]);
    return s;
  };
  const Figures refFig = evaluate("Reference: face-api recognition network, colour box + 10 % (score = -distance)",
                                  faces, descriptorScores([&](size_t i) { return referenceCrop(faces[i]); }));
  const Figures engineFig = evaluate("The learned engine's view of the grey cut alone (score = -distance)", faces,
                                     descriptorScores([&](size_t i) { return engineInput(cuts[i]); }));
  const Figures squareFig = evaluate("The cut's upper 96 x 96 square as input (score = -distance)", faces,
                                     descriptorScores([&](size_t i) { return greyCutInput(cuts[i]); }));
  std::printf("\nsummary: pairs ranked correctly: MienLib %.3f (its distances %.3f), reference %.3f (upper square "
              "%.3f); best match right: MienLib %d/%d, reference %d/%d (upper square %d/%d)\n",
              ourFig.rankedCorrectly, engineFig.rankedCorrectly, refFig.rankedCorrectly, squareFig.rankedCorrectly,
              ourFig.nearestRight, ourFig.nearestAsked, refFig.nearestRight, refFig.nearestAsked, squareFig.nearestRight,
              squareFig.nearestAsked);
}

} // namespace

int main(int argc, char** argv)
{
  if (MNLinitialize() != MNL_OK) {
    std::fprintf(stderr, "MNLinitialize failed (is MienLib.model beside the library?)\n");
    return 1;
  }
  int32_t version = 0;
  MNLgetModelVersion(&version);
  std::vector<std::string> realFolders, plain;
  std::string distancesPath, sharedFaces;
  bool sharedNamed = false;
  // Installed by bench/faceid/get-second-descriptor.
  std::string secondModel = "/usr/local/share/lumeno/human-models/models/mobileface.json";
  bool studyOnly = false, alternatives = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--real" || a == "--distances" || a == "--shared" || a == "--second") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--real")
        realFolders.push_back(v);
      else if (a == "--distances")
        distancesPath = v;
      else if (a == "--second")
        secondModel = v;
      else
        sharedFaces = v, sharedNamed = true;
    } else if (a == "--study") {
      studyOnly = true;
    } else if (a == "--shipped") {
      studyOnly = true, alternatives = false;
    } else {
      plain.push_back(a);
    }
  }
  if (!sharedNamed) {
    const bench::RealPeopleFolder found = bench::findRealPeopleFolder(FACEID_SOURCE_DIR);
    sharedFaces = found.path;
    if (found.path.empty())
      std::printf("the labelled photos of real people were not found (LUMENO_REAL_PEOPLE names their folder; looked "
                  "in %s)\n",
                  found.searched.c_str());
    else
      std::printf("the labelled photos of real people: %s (%s)\n", found.path.c_str(), found.foundBy.c_str());
  }
  if (realFolders.empty())
    for (const std::string& folder : {sharedFaces, std::string(FACEID_REAL_SUBSET)})
      if (std::ifstream(folder + "/identities.tsv"))
        realFolders.emplace_back(folder);
  const realpeople::Sets study{sharedFaces, FACEID_REAL_SUBSET, FACEID_GROUP_LABELS, FACEID_STRANGERS, secondModel,
                               FACEID_STRANGER_FACES, FACEID_FACEAPI_DEMO};
  if (studyOnly)
    return realpeople::run(study, plain.size() > 1 ? std::atof(plain[1].c_str()) : kDefaultPrecision, alternatives).ran
               ? 0
               : 1;
  const std::string setPath = plain.size() > 0 ? plain[0] : FACEID_IDENTITY_SET;
  const double precision = plain.size() > 1 ? std::atof(plain[1].c_str()) : kDefaultPrecision;
  std::vector<Face> faces = loadIdentitySet(setPath);
  if (faces.size() < 4) {
    std::fprintf(stderr, "identity set %s not readable or opencv-doc missing\n", setPath.c_str());
    return 1;
  }
  std::printf("face model version %d; identity set: %zu faces\n", version, faces.size());
  std::vector<Cut> cuts;
  senseAndCut(faces, cuts);
  const Figures shipped = mienlib("MienLib, shipped model: the learned engine (score 0..255)", faces, cuts, precision);

  // Real photos: each folder's labelled faces, grouped as the catalog groups them.
  std::vector<std::pair<std::string, Figures>> real;
  std::ofstream distances;
  if (!distancesPath.empty()) {
    distances.open(distancesPath);
    writeDistances(distances, faces, cuts);
  }
  for (size_t k = 0; k < realFolders.size(); ++k) {
    std::vector<Face> photos = identityset::loadLabelledFolder(realFolders[k], std::to_string(k) + ":");
    if (photos.size() < 4) {
      std::printf("\nreal photos %s: not readable\n", realFolders[k].c_str());
      continue;
    }
    std::printf("\nreal photos %s: %zu labelled faces\n", realFolders[k].c_str(), photos.size());
    std::vector<Cut> photoCuts;
    senseAndCut(photos, photoCuts);
    const std::string title = "MienLib, shipped model, on " + realFolders[k];
    real.emplace_back(realFolders[k], mienlib(title.c_str(), photos, photoCuts, precision));
    if (distances)
      writeDistances(distances, photos, photoCuts);
  }
  const realpeople::Shipped people = realpeople::run(study, precision);
  std::printf("\ngrouping at the shipped precision %.1f (the library's own, each the worst of three orders):\n", precision);
  std::printf("  film and photo identity set: pairwise precision %.3f, recall %.3f\n", shipped.groupingPrecision,
              shipped.groupingRecall);
  // The shipped bars are what calibration on everyone gives (to half a step of those tried).
  const bool barShipped = people.ran && std::fabs(people.allPeopleBar - people.shippedBar) <= 0.25;
  const bool singleShipped = people.ran && std::fabs(people.allPeopleSingle - people.shippedSingle) <= 0.5;
  if (people.ran) {
    std::printf("  real people cross-validated over people (%d folds, the group photos of strangers in each, persons "
                "regrouped at each fold's calibrated join bar, %.2f to %.2f, faces seen once held %.0f to %.0f above "
                "the threshold): worst fold pairwise precision %.3f, "
                "recall %.3f; mean %.3f, %.3f; persons holding two people at most %d (with a face of a group photo "
                "%d); reduced to group-photo faces, worst fold %.3f, %.3f; the catalog tests' copies, worst fold "
                "%.3f, %.3f\n",
                people.folds, people.barLow, people.barHigh, people.singleLow, people.singleHigh, people.worst.precision,
                people.worst.recall,
                people.mean.precision, people.mean.recall, people.worst.mixed, people.worst.mixedStrangers,
                people.reducedWorst.precision, people.reducedWorst.recall, people.testWorst.precision,
                people.testWorst.recall);
    std::printf("  shipped join bar %.2f, calibrated on everyone %.2f (%s); scored from features as from faces (%s)\n",
                people.shippedBar, people.allPeopleBar,
                bench::target("face grouping: the shipped join bar is the one calibrated on everyone", barShipped),
                people.featuresAgree ? "the same" : "NOT the same");
    std::printf("  shipped margin of small faces seen once %.0f, calibrated on everyone %.1f (%s)\n", people.shippedSingle,
                people.allPeopleSingle,
                bench::target("face grouping: the shipped margin of small faces seen once is the one calibrated on everyone",
                              singleShipped));
    bench::target("face grouping: scored from features as from faces", people.featuresAgree);
  } else {
    std::printf("  the real people's photos are missing: their goals not measured\n");
  }
  std::printf("  goal: worst fold precision at least 0.98 (%s), recall at least 0.92 (%s), no person holding two people "
              "(%s), no two of the film set's people in one person (%s)\n",
              bench::target("face grouping, worst fold: precision >= 0.98", people.ran && people.worst.precision >= 0.98),
              bench::target("face grouping, worst fold: recall >= 0.92", people.ran && people.worst.recall >= 0.92),
              bench::target("face grouping: no person holding two people",
                            people.ran && people.worst.mixed == 0 && people.testWorst.mixed == 0),
              bench::target("face grouping: no two of the film set's people in one person",
                            shipped.groupingPrecision >= 1.0));
  // Mixing two people is the worse error: the catalog tests' copies of the people held out
  // (smaller photos of them) are held to the precision goal too.
  std::printf("  goal on the catalog tests' copies of the people held out: worst fold precision at least 0.98 (%s)\n",
              bench::target("face grouping, the catalog tests' copies held out: worst fold precision >= 0.98",
                            people.ran && people.testWorst.precision >= 0.98));
  for (const auto& [folder, fig] : real)
    std::printf("  real photos %s: pairwise precision %.3f, recall %.3f\n", folder.c_str(), fig.groupingPrecision,
                fig.groupingRecall);

  // The device simulation with its own model, on the same faces, then the shipped model again.
  MNLuninitialize();
  setenv("MIENLIB_MODEL", FACEID_DEVICE_MODEL, 1);
  if (MNLinitialize() == MNL_OK) {
    mienlib("MienLib, the device simulation's model (score 0..255)", faces, cuts, precision);
    MNLuninitialize();
  } else {
    std::printf("\nthe device simulation's model %s does not load\n", FACEID_DEVICE_MODEL);
  }
  unsetenv("MIENLIB_MODEL");
  if (MNLinitialize() != MNL_OK) {
    std::fprintf(stderr, "MNLinitialize failed with the shipped model\n");
    return 1;
  }
  reference(faces, cuts, shipped);

  // Speed.
  std::printf("\nSpeed (one thread):\n");
  const int runs = 50;
  auto t0 = Clock::now();
  for (int i = 0; i < runs; ++i)
    extract(cuts[static_cast<size_t>(i) % cuts.size()]);
  const double extractMs = ms(Clock::now() - t0) / runs;

  // 1,000 stored features: the library's dictionary limit.
  clearDictionary();
  std::vector<std::vector<uint8_t>> stored;
  for (int k = 0; k < 1000; ++k) {
    Cut probe;
    const Face& f = faces[static_cast<size_t>(k) % faces.size()];
    cut(f.picture, f.box, 0.002 * (k % 11), 0.002 * (k % 7), 1.0 + 0.002 * (k % 5), probe);
    std::vector<uint8_t> feature = extract(probe);
    int32_t fid = 0;
    uint8_t isNew = 0;
    MNLregisterFeature(628, feature.data(), k / 2, &fid, &isNew);
    stored.push_back(feature);
  }
  MNLfaceImage probe{96, 120, 1, 96, 1, cuts[0].data()};
  std::vector<tagMNLsimilarity> result(1000);
  int32_t count = 0;
  MNLcalcSimilarity(&probe, 1000, result.data(), &count);
  // Every ranking (person order and scores) folds into one digest, so that two builds
  // rank the same exactly when their digests agree.
  uint64_t rankDigest = 1469598103934665603ull;
  auto foldRanking = [&](int32_t n) {
    for (int32_t i = 0; i < n; ++i)
      for (int32_t x : {result[static_cast<size_t>(i)].personalID, result[static_cast<size_t>(i)].similarity})
        rankDigest = (rankDigest ^ static_cast<uint32_t>(x)) * 1099511628211ull;
  };
  foldRanking(count);
  t0 = Clock::now();
  const int simRuns = 5;
  for (int i = 0; i < simRuns; ++i)
    MNLcalcSimilarity(&probe, 1000, result.data(), &count);
  const double sim1000 = ms(Clock::now() - t0) / simRuns;
  // 10,000 stored features: ten dictionaries of 1,000, one call each. A single pass is at
  // the mercy of whatever else the machine runs, so the median of nine passes is reported.
  std::vector<double> passes;
  for (int pass = 0; pass < 9; ++pass) {
    t0 = Clock::now();
    for (int i = 0; i < 10; ++i)
      MNLcalcSimilarity(&probe, 1000, result.data(), &count);
    passes.push_back(ms(Clock::now() - t0));
  }
  std::sort(passes.begin(), passes.end());
  const double sim10000 = passes[passes.size() / 2], sim10000Min = passes.front();

  // As the catalog does it: ten different dictionaries of 1,000 features, each loaded from
  // its blob before its similarity call (the features in another order and to other persons).
  std::vector<std::vector<uint8_t>> blobs;
  for (int d = 0; d < 10; ++d) {
    clearDictionary();
    for (int k = 0; k < 1000; ++k) {
      const auto& f = stored[static_cast<size_t>((k * 7 + 131 * d) % 1000)];
      int32_t fid = 0;
      uint8_t isNew = 0;
      MNLregisterFeature(628, f.data(), 1000 * (d + 1) + (k * 3 + d) % 400, &fid, &isNew);
    }
    std::vector<uint8_t> blob(1048576);
    int32_t actual = 0;
    MNLgetDictionaryData(1048576, blob.data(), &actual);
    blobs.push_back(blob);
  }
  double loadMs = 0, distinctMs = 0;
  for (int round = 0; round < 2; ++round) { // the first round warms up
    loadMs = distinctMs = 0;
    for (const auto& blob : blobs) {
      auto l0 = Clock::now();
      MNLsetDictionaryData(1048576, blob.data());
      loadMs += ms(Clock::now() - l0);
      int32_t n = 0;
      MNLgetPersonalIDCount(&n);
      l0 = Clock::now();
      MNLcalcSimilarity(&probe, n, result.data(), &count);
      distinctMs += ms(Clock::now() - l0);
      if (round == 1)
        foldRanking(count);
    }
  }

  // Reference: OpenCV's LBPH recogniser (histograms of local binary patterns).
  std::vector<cv::Mat> trainImages;
  std::vector<int> labels;
  for (int k = 0; k < 1000; ++k) {
    trainImages.push_back(cv::Mat(120, 96, CV_8UC1, cuts[static_cast<size_t>(k) % cuts.size()].data()).clone());
    labels.push_back(k / 2);
  }
  auto lbph = cv::face::LBPHFaceRecognizer::create(1, 8, 4, 4);
  t0 = Clock::now();
  lbph->train(std::vector<cv::Mat>(trainImages.begin(), trainImages.begin() + 50),
              std::vector<int>(labels.begin(), labels.begin() + 50));
  const double lbphTrain = ms(Clock::now() - t0) / 50;
  lbph->train(trainImages, labels);
  cv::Mat probeMat(120, 96, CV_8UC1, cuts[0].data());
  int label = 0;
  double distance = 0;
  t0 = Clock::now();
  for (int i = 0; i < simRuns; ++i)
    lbph->predict(probeMat, label, distance);
  const double lbph1000 = ms(Clock::now() - t0) / simRuns;

  std::printf("%-48s %9.2f ms   (LBPH reference, per face in training: %.2f ms)\n", "feature extraction per face",
              extractMs, lbphTrain);
  std::printf("%-48s %9.2f ms   (LBPH predict over 1,000: %.2f ms; ratio %.2f)\n",
              "similarity of one face against 1,000 features", sim1000, lbph1000, sim1000 / lbph1000);
  std::printf("%-48s %9.2f ms   (median of 9 passes, fastest %.2f ms; LBPH over 10,000 estimated: %.2f ms; "
              "ratio %.2f)\n",
              "similarity against 10,000 (10 x 1,000)", sim10000, sim10000Min, 10 * lbph1000,
              sim10000 / (10 * lbph1000));
  std::printf("%-48s %9.2f ms   (LBPH over 10,000 estimated: %.2f ms; ratio %.2f; blob loads %.2f ms more)\n",
              "similarity against 10 distinct dictionaries", distinctMs, 10 * lbph1000, distinctMs / (10 * lbph1000),
              loadMs);
  std::printf("digest of the 1,000-feature rankings (1 + 10 dictionaries): %016llx\n",
              static_cast<unsigned long long>(rankDigest));
  std::printf("targets: extraction < 50 ms per face (%s); 10,000 comparisons < 10 ms (%s)\n",
              bench::target("face feature extraction < 50 ms per face", extractMs < 50),
              bench::target("face similarity against 10,000 features < 10 ms", sim10000 < 10));
  MNLuninitialize();
  return bench::targetsExitCode();
}
