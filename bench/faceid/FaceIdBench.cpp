// Quality and speed of MienLib on real faces from opencv-doc's sample pictures and movies.
//
// Faces are found with OpenCV's frontal-face cascade and cut with MNLgetFaceImage from a
// box derived from the detection. Quality: every face is compared with perturbed copies
// of itself (shift, scale, brightness, JPEG recompression) and with every face of other
// sources; both score distributions are printed. Speed: feature extraction per face and
// similarity against 1,000 and 10,000 stored features, beside OpenCV's LBPH recogniser on
// the same faces.
#include "facematch/api/MNL.h"

#include <opencv2/core.hpp>
#include <opencv2/face.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kData = "/usr/share/doc/opencv-doc/examples/data/";
const std::string kCascade = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml";

struct Face {
  std::string source;
  cv::Mat picture; // BGR
  cv::Rect box;
};

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Cuts a face: the library's box spans twice the eye distance, which a frontal
// detection puts at about 0.4 of its width, with the eyes 0.38 of the way down.
bool cut(const cv::Mat& bgr, const cv::Rect& r, double dx, double dy, double scale, std::vector<uint8_t>& face)
{
  cv::Mat flipped;
  cv::flip(bgr, flipped, 0); // the library takes rows bottom-up
  MNLimage image{bgr.cols, bgr.rows, 3, static_cast<int32_t>(flipped.step), 0, flipped.data};
  const double side = 0.8 * r.width * scale;
  const double cx = r.x + 0.5 * r.width + dx * r.width, cy = r.y + 0.57 * r.width + dy * r.width;
  auto clampX = [&](double v) { return std::clamp(static_cast<int32_t>(std::lround(v)), 0, bgr.cols - 1); };
  auto clampY = [&](double v) { return std::clamp(static_cast<int32_t>(std::lround(v)), 0, bgr.rows - 1); };
  MNLfacePosition box{clampX(cx - side / 2), clampY(cy - side / 2), clampX(cx + side / 2), clampY(cy - side / 2),
                      clampX(cx - side / 2), clampY(cy + side / 2), clampX(cx + side / 2), clampY(cy + side / 2)};
  face.assign(96 * 120, 0);
  MNLfaceImage out{0, 0, 0, 0, 0, face.data()};
  return MNLgetFaceImage(&image, &box, &out) == MNL_OK;
}

std::vector<Face> collectFaces()
{
  cv::CascadeClassifier cascade(kCascade);
  std::vector<Face> faces;
  auto detect = [&](const std::string& source, const cv::Mat& bgr, size_t limit) {
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::Rect> found;
    cascade.detectMultiScale(grey, found, 1.05, 3, 0, cv::Size(28, 28));
    // The cascade's threads list detections in no fixed order; without a sort, runs of the
    // benchmark cut different faces and their scores cannot be compared.
    std::sort(found.begin(), found.end(), [](const cv::Rect& a, const cv::Rect& b) {
      return std::tie(b.width, a.y, a.x) < std::tie(a.width, b.y, b.x);
    });
    for (const auto& r : found) {
      if (faces.size() >= limit)
        break;
      faces.push_back({source, bgr.clone(), r});
    }
  };
  for (const char* name : {"messi5.jpg", "lena.jpg", "HappyFish.jpg", "squirrel_cls.jpg", "stuff.jpg"}) {
    cv::Mat img = cv::imread(kData + name);
    if (!img.empty())
      detect(name, img, faces.size() + 4);
  }
  for (const char* movie : {"Megamind.avi", "vtest.avi"}) {
    cv::VideoCapture cap(kData + movie);
    cv::Mat frame;
    for (int i = 0; cap.read(frame) && i < 800; ++i)
      if (i % 80 == 0)
        detect(std::string(movie) + "#" + std::to_string(i), frame, faces.size() + 1);
  }
  return faces;
}

std::vector<uint8_t> extract(const std::vector<uint8_t>& face)
{
  std::vector<uint8_t> feature(628);
  int32_t actual = 0;
  MNLfaceImage f{96, 120, 1, 96, 1, const_cast<uint8_t*>(face.data())};
  if (MNLextractFeature(&f, static_cast<int32_t>(feature.size()), feature.data(), &actual) != MNL_OK)
    feature.clear();
  return feature;
}

int similarity(const std::vector<uint8_t>& probe, const std::vector<uint8_t>& registeredFace)
{
  MNLsetDictionaryData(0, nullptr); // refused, harmless: the dictionary is rebuilt below
  int32_t persons = 0;
  MNLgetPersonalIDCount(&persons);
  for (int32_t i = persons - 1; i >= 0; --i) {
    int32_t id = 0;
    MNLgetPersonalID(i, &id);
    MNLremoveFeaturesOfPersonalID(id);
  }
  std::vector<uint8_t> feature = extract(registeredFace);
  int32_t fid = 0;
  uint8_t isNew = 0;
  MNLregisterFeature(static_cast<int32_t>(feature.size()), feature.data(), 1, &fid, &isNew);
  MNLfaceImage f{96, 120, 1, 96, 1, const_cast<uint8_t*>(probe.data())};
  int32_t score = -1;
  MNLcalcSimilarityOfPersonalID(&f, 1, &score);
  return score;
}

void printDistribution(const char* title, std::vector<int> v)
{
  std::sort(v.begin(), v.end());
  if (v.empty()) {
    std::printf("%s: none\n", title);
    return;
  }
  double mean = 0;
  for (int x : v)
    mean += x;
  mean /= static_cast<double>(v.size());
  auto q = [&](double p) { return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))]; };
  std::printf("%-34s n=%4zu  min %3d  p10 %3d  median %3d  p90 %3d  max %3d  mean %.1f\n", title, v.size(), v.front(),
              q(0.1), q(0.5), q(0.9), v.back(), mean);
  int hist[9] = {};
  for (int x : v)
    ++hist[std::min(x / 32, 8)];
  std::printf("   histogram (32-wide bins from 0):");
  for (int h : hist)
    std::printf(" %d", h);
  std::printf("\n");
}

} // namespace

int main()
{
  if (MNLinitialize() != MNL_OK) {
    std::fprintf(stderr, "MNLinitialize failed (is MienLib.model beside the library?)\n");
    return 1;
  }
  int32_t version = 0;
  MNLgetModelVersion(&version);
  const std::vector<Face> faces = collectFaces();
  std::printf("face model version %d; %zu faces found:", version, faces.size());
  for (const auto& f : faces)
    std::printf(" %s", f.source.c_str());
  std::printf("\n");
  if (faces.size() < 2) {
    std::fprintf(stderr, "not enough faces in opencv-doc's samples\n");
    return 1;
  }

  std::vector<std::vector<uint8_t>> cuts(faces.size());
  for (size_t i = 0; i < faces.size(); ++i)
    cut(faces[i].picture, faces[i].box, 0, 0, 1, cuts[i]);

  // Same face under perturbations.
  struct Variant {
    const char* name;
    double dx, dy, scale, gain, offset;
    int jpeg;
  };
  const Variant variants[] = {{"shift +4%", 0.04, 0, 1, 1, 0, 0},     {"shift -4% down", -0.03, 0.03, 1, 1, 0, 0},
                              {"scale 0.93", 0, 0, 0.93, 1, 0, 0},     {"scale 1.07", 0, 0, 1.07, 1, 0, 0},
                              {"darker x0.7", 0, 0, 1, 0.7, 0, 0},     {"brighter +30", 0, 0, 1, 1, 30, 0},
                              {"JPEG quality 30", 0, 0, 1, 1, 0, 30}, {"JPEG quality 60", 0, 0, 1, 1, 0, 60}};
  std::vector<int> same, different;
  std::printf("\nSame face, perturbed (score 0..255):\n");
  for (const auto& v : variants) {
    std::vector<int> scores;
    for (size_t i = 0; i < faces.size(); ++i) {
      cv::Mat pic;
      faces[i].picture.convertTo(pic, -1, v.gain, v.offset);
      if (v.jpeg) {
        std::vector<uchar> buf;
        cv::imencode(".jpg", pic, buf, {cv::IMWRITE_JPEG_QUALITY, v.jpeg});
        pic = cv::imdecode(buf, cv::IMREAD_COLOR);
      }
      std::vector<uint8_t> probe;
      if (!cut(pic, faces[i].box, v.dx, v.dy, v.scale, probe))
        continue;
      const int s = similarity(probe, cuts[i]);
      scores.push_back(s);
      same.push_back(s);
    }
    printDistribution(v.name, scores);
  }
  std::printf("\nDifferent faces (every pair of faces from different sources):\n");
  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = 0; j < faces.size(); ++j)
      if (i != j && faces[i].source.substr(0, faces[i].source.find('#')) !=
                        faces[j].source.substr(0, faces[j].source.find('#')))
        different.push_back(similarity(cuts[i], cuts[j]));
  std::printf("\n");
  // Runs of the benchmark give the same digest exactly when every score is the same.
  uint64_t digest = 1469598103934665603ull;
  for (const auto* list : {&same, &different})
    for (int x : *list)
      digest = (digest ^ static_cast<uint32_t>(x)) * 1099511628211ull;
  std::printf("digest of all %zu scores: %016llx\n", same.size() + different.size(),
              static_cast<unsigned long long>(digest));
  printDistribution("ALL same face (perturbed)", same);
  printDistribution("ALL different faces", different);

  // Speed.
  std::printf("\nSpeed (one thread):\n");
  const int runs = 50;
  auto t0 = Clock::now();
  for (int i = 0; i < runs; ++i)
    extract(cuts[static_cast<size_t>(i) % cuts.size()]);
  const double extractMs = ms(Clock::now() - t0) / runs;

  // 1,000 stored features: the library's dictionary limit.
  int32_t persons = 0;
  MNLgetPersonalIDCount(&persons);
  for (int32_t i = persons - 1; i >= 0; --i) {
    int32_t id = 0;
    MNLgetPersonalID(i, &id);
    MNLremoveFeaturesOfPersonalID(id);
  }
  std::vector<std::vector<uint8_t>> stored;
  for (int k = 0; k < 1000; ++k) {
    std::vector<uint8_t> probe;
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
    MNLgetPersonalIDCount(&persons);
    for (int32_t i = persons - 1; i >= 0; --i) {
      int32_t id = 0;
      MNLgetPersonalID(i, &id);
      MNLremoveFeaturesOfPersonalID(id);
    }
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
  std::printf("targets: extraction < 50 ms per face; 10,000 comparisons < 10 ms\n");
  MNLuninitialize();
  return 0;
}
