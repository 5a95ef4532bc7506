// The face library's smile and blink scores on real faces labelled by eye
// (attribute-faces.tsv): the evidence each score is made of, the calibration it suggests
// from the calibration people alone, and how the shipped scores sort the faces of both
// sets (smiling against straight faces, shut against open eyes) at the bar of 500.
//
//   facedetect_attributes_bench [--real-people <folder>] [--list] [faces.tsv]
//
// --list prints every face with its evidence and scores.
#include "bench/RealPeopleFolder.h"
#include "facedetect/api/KTR_CFaEngine.h"
#include "facedetect/api/KTR_CFaceRecord.h"

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Rastelle;

namespace {

// One line of the faces file, its columns split at tabs. The two letters of eyes go with the two
// points in order: letter 0 describes the eye at (x1, y1), letter 1 the one at (x2, y2).
struct Labelled {
    // folder is a key into main's folder map, not a path; file is the path below that folder.
    std::string folder, file, smile, eyes, person;
    bool calibrate = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Scored {
    // Points into main's vector of labels, which has to outlive the scores and must not grow once
    // they are made.
    const Labelled* face = nullptr;
    bool placed = false; // no face found on the labelled eyes: one was placed on them
    KTR_CSmileEvidence smile;
    // Scores are in thousandths as thousandths() makes them, -1 when there is no score. The grey
    // score uses the same windows without the teeth.
    int smileScore = 0, greySmileScore = 0;
    int eyeWindows[2] = {0, 0};
    int blink[2] = {0, 0};
};

std::vector<Labelled> readFaces(const std::string& path)
{
    std::vector<Labelled> faces;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        // Columns missing at the end of a short line stay empty, so their numbers read as 0 and
        // their labels match nothing. Columns past the tenth are ignored.
        std::string f[10];
        for (std::string& v : f)
            std::getline(s, v, '\t');
        Labelled l;
        l.folder = f[0];
        l.file = f[1];
        l.x1 = std::atof(f[2].c_str());
        l.y1 = std::atof(f[3].c_str());
        l.x2 = std::atof(f[4].c_str());
        l.y2 = std::atof(f[5].c_str());
        l.smile = f[6];
        l.eyes = f[7];
        l.person = f[8];
        // Any other word, or none, puts the face among the judged ones, which the fits below never
        // see.
        l.calibrate = f[9] == "calibrate";
        faces.push_back(l);
    }
    return faces;
}

// A negative value means no score and stays apart as -1, so it can't pass for a real 0. Values
// above 1 are cut to 1000. Rounding comes before the bar is applied: 0.4996 becomes 500 and
// passes.
int thousandths(double v)
{
    return v < 0 ? -1 : static_cast<int>(std::lround(std::min(v, 1.0) * 1000));
}

// A frontal face on two eyes, the mouth where a face's proportions put it.
KTR_CFaceDetectResult placedOn(const Labelled& l)
{
    // The two eyes must be different points, since their distance divides the direction (ux, uy)
    // below.
    const double d = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
    const double ux = (l.x2 - l.x1) / d, uy = (l.y2 - l.y1) / d;
    // (-uy, ux) is the eye line turned a quarter, which points down the face because y grows
    // downwards. Eyes at (100, 100) and (140, 100) give d = 40 and u = (1, 0), so the mouth lies
    // at x = 120, 40 * kMouthBelowEyes below the eyes.
    const double mx = (l.x1 + l.x2) / 2 - uy * CFaOR::kMouthBelowEyes * d;
    const double my = (l.y1 + l.y2) / 2 + ux * CFaOR::kMouthBelowEyes * d;
    using Point = KTR_CFaceDetectResult::Point;
    const Point centre((l.x1 + l.x2 + mx) / 3, (l.y1 + l.y2 + my) / 3);
    // A label holds no outline of the face, so the four corners all fall on the centre and the
    // place of the face rests on its eyes and mouth.
    const Point corners[4] = {centre, centre, centre, centre};
    const std::int32_t type = 1, score = 0;
    const std::int32_t angle = static_cast<std::int32_t>(std::lround(std::atan2(uy, ux) * 180 / 3.141592653589793));
    return KTR_CFaceDetectResult(centre, Point(l.x1, l.y1), Point(l.x2, l.y2), Point(mx, my), &type, &angle, &score, corners);
}

// The logistic fit of yes (1) or no (0) to the features that makes the labels likeliest
// (Newton's steps): the weights, then the bias.
std::vector<double> logisticFit(const std::vector<std::vector<double>>& x, const std::vector<int>& y)
{
    // One weight per feature and one for the bias, which is last. Every row of x must be as long
    // as the first.
    const size_t n = (x.empty() ? 0 : x[0].size()) + 1;
    std::vector<double> w(n, 0);
    for (int step = 0; step < 50; ++step) {
        // The gradient and the Hessian of the log-likelihood, the bias as a feature of 1.
        std::vector<double> g(n, 0);
        // Summed with the sign turned, as p(1 - p) times the products of the features. That is why
        // the step solved from it is added to the weights and climbs towards the likeliest fit.
        std::vector<std::vector<double>> h(n, std::vector<double>(n, 0));
        for (size_t i = 0; i < x.size(); ++i) {
            std::vector<double> f = x[i];
            f.push_back(1);
            double z = 0;
            for (size_t j = 0; j < n; ++j)
                z += w[j] * f[j];
            const double p = 1 / (1 + std::exp(-z));
            for (size_t j = 0; j < n; ++j) {
                // The label's distance from the prediction pulls the weights. In the first step
                // all weights are 0 and p is 0.5, so a yes adds half its features and a no takes
                // half away.
                g[j] += (y[i] - p) * f[j];
                for (size_t k = 0; k < n; ++k)
                    h[j][k] += p * (1 - p) * f[j] * f[k];
            }
        }
        // w += H⁻¹ g, by elimination with partial pivoting.
        for (size_t c = 0; c < n; ++c) {
            // Window counts and the root of a share differ widely in size, so the largest entry
            // left in the column is taken as divisor to keep rounding errors small.
            size_t pivot = c;
            for (size_t r = c + 1; r < n; ++r)
                if (std::fabs(h[r][c]) > std::fabs(h[pivot][c]))
                    pivot = r;
            std::swap(h[c], h[pivot]);
            // g is the right-hand side of the equations, so it has to follow every swap of rows.
            std::swap(g[c], g[pivot]);
            for (size_t r = c + 1; r < n; ++r) {
                const double m = h[r][c] / h[c][c];
                for (size_t k = c; k < n; ++k)
                    h[r][k] -= m * h[c][k];
                g[r] -= m * g[c];
            }
        }
        // The test comes before the decrement, so the unsigned index runs from n - 1 down to 0
        // without wrapping. Entries of g above c already hold solved values, and after the loop g
        // is the whole step.
        for (size_t c = n; c-- > 0;) {
            double v = g[c];
            for (size_t k = c + 1; k < n; ++k)
                v -= h[c][k] * g[k];
            g[c] = v / h[c][c];
        }
        for (size_t j = 0; j < n; ++j)
            w[j] += g[j];
    }
    return w;
}

// Counts for the calibration and the judged people apart. The score is named by a pointer to
// member, so the same count serves the colour and the grey score. Faces with a smile label other
// than the two given are left out.
void printSplit(const char* what, const std::vector<Scored>& scored, const std::string& label, const std::string& other,
                int Scored::*score)
{
    for (bool calibrate : {true, false}) {
        int hits = 0, n = 0, falseHits = 0, m = 0;
        for (const Scored& s : scored) {
            if (s.face->calibrate != calibrate)
                continue;
            // A face without a score (-1) still counts in the total, but not as a hit.
            if (s.face->smile == label)
                ++n, hits += s.*score >= 500;
            else if (s.face->smile == other)
                ++m, falseHits += s.*score >= 500;
        }
        std::printf("  %-44s %-9s smiling faces at 500 or more: %2d of %2d; straight faces: %2d of %2d\n", what,
                    calibrate ? "calibrate" : "judge", hits, n, falseHits, m);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string facesFile = ATTRIBUTE_FACES;
    std::map<std::string, std::string> folders = {{"real-people", bench::findRealPeopleFolder(ATTRIBUTE_SOURCE_DIR).path},
                                                  {"opencv-doc-html", "/usr/share/doc/opencv-doc/opencv4/html"},
                                                  {"opencv-doc-data", "/usr/share/doc/opencv-doc/examples/data"},
                                                  {"face-api-demo", ATTRIBUTE_FACEAPI_DIR "/demo"}};
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--real-people" && i + 1 < argc)
            folders["real-people"] = argv[++i];
        else if (a == "--list")
            list = true;
        else
            facesFile = a;
    }
    const std::vector<Labelled> faces = readFaces(facesFile);
    if (faces.empty()) {
        std::fprintf(stderr, "facedetect_attributes_bench: no faces in %s\n", facesFile.c_str());
        return 1;
    }

    KTR_CFaEngine engine;
    std::vector<Scored> scored;
    int missing = 0;
    for (const Labelled& l : faces) {
        const std::string path = folders[l.folder] + "/" + l.file;
        const cv::Mat picture = cv::imread(path, cv::IMREAD_COLOR);
        // imread gives an empty picture for a file it can't read. Such photos are counted and
        // passed over, so the bench still runs where some of the folders are absent.
        if (picture.empty()) {
            ++missing;
            continue;
        }
        const KTR_CBitmap photograph(3, picture.cols, picture.rows, static_cast<std::int32_t>(picture.step), picture.data);
        const double d = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
        Scored s;
        s.face = &l;
        // The face placed on the labels is the fallback; a detected face replaces it in the loop
        // below.
        KTR_CFaceDetectResult face = placedOn(l);
        s.placed = true;
        // A detected face is the labelled one when both its eyes lie within 0.35 of the eye
        // distance, 21 pixels for eyes 60 apart. First is compared with first, so a face with its
        // eyes the other way round does not match. If several match, the last is kept.
        for (const KTR_CFaceDetectResult& f : engine.detect(photograph, 256))
            if (std::hypot(f.firstEyeX() - l.x1, f.firstEyeY() - l.y1) < 0.35 * d
                && std::hypot(f.secondEyeX() - l.x2, f.secondEyeY() - l.y2) < 0.35 * d) {
                face = f;
                s.placed = false;
            }
        const KTR_CFaceDetectResult refined = engine.refine(photograph, face);
        s.smile = engine.smileRunner().evidence(photograph, refined);
        s.smileScore = thousandths(KTR_CFaSmileRunner::scoreFromEvidence(s.smile));
        // The same windows with a teeth share of -1 stand for the photo in grey, with no second
        // pass over a grey copy.
        s.greySmileScore = thousandths(KTR_CFaSmileRunner::scoreFromEvidence({s.smile.windows, -1}));
        const KTR_CBlinkScores b = engine.blink(photograph, refined);
        s.blink[0] = thousandths(b.firstScore);
        s.blink[1] = thousandths(b.secondScore);
        for (int e = 0; e < 2; ++e)
            s.eyeWindows[e] = engine.blinkRunner().eyeWindows(photograph, refined, e);
        scored.push_back(s);
        if (list)
            std::printf("%-6s %-9s %-40s %s %-2s  smile windows %3d teeth %.3f -> %4d (grey %4d)  eyes %3d %3d -> %4d %4d\n",
                        l.person.c_str(), l.calibrate ? "calibrate" : "judge", (l.folder + "/" + l.file).c_str(),
                        s.placed ? "placed" : "found ", l.smile.c_str(), s.smile.windows, s.smile.teeth, s.smileScore,
                        s.greySmileScore, s.eyeWindows[0], s.eyeWindows[1], s.blink[0], s.blink[1]);
    }
    const int placed = static_cast<int>(std::count_if(scored.begin(), scored.end(), [](const Scored& s) { return s.placed; }));
    std::printf("%zu labelled faces scored (%d placed on their labelled eyes, the detector finding none there); %d photos missing\n",
                scored.size(), placed, missing);

    // The smile's calibration, from the calibration people alone: the log-odds of a smile
    // fitted to the windows and the root of the teeth share, and to the windows alone.
    std::vector<std::vector<double>> colour, grey;
    // Entry i of colour, grey and smiling belongs to the same face, so the three must be filled
    // together.
    std::vector<int> smiling;
    for (const Scored& s : scored) {
        if (!s.face->calibrate || (s.face->smile != "S" && s.face->smile != "N"))
            continue;
        // The teeth share can be negative when there is none, and the root of a negative number
        // would be NaN and spoil every sum of the fit. A share of 0.04 enters as 0.2.
        colour.push_back({double(s.smile.windows), std::sqrt(std::max(0.0, s.smile.teeth))});
        grey.push_back({double(s.smile.windows)});
        smiling.push_back(s.face->smile == "S");
    }
    const long smiles = std::count(smiling.begin(), smiling.end(), 1);
    // With one kind of face alone the likeliest bias is infinite, so there is nothing to fit.
    if (smiles == 0 || smiles == static_cast<long>(smiling.size())) {
        std::fprintf(stderr, "facedetect_attributes_bench: the calibration needs smiling and straight faces\n");
        return 1;
    }
    // The bias comes last: fit holds window, teeth root, bias; greyFit holds window, bias.
    const std::vector<double> fit = logisticFit(colour, smiling), greyFit = logisticFit(grey, smiling);
    std::printf("\nSmile: fitted to %zu calibration faces: log-odds %.5f a window + %.3f a root of the teeth share %+.3f; "
                "windows alone %.5f %+.3f\n", smiling.size(), fit[0], fit[1], fit[2], greyFit[0], greyFit[1]);
    std::printf("  shipped:                         log-odds %.5f a window + %.3f a root of the teeth share %+.3f; "
                "windows alone %.5f %+.3f\n", KTR_CFaSmileRunner::kPerWindow, KTR_CFaSmileRunner::kPerRootTeeth,
                KTR_CFaSmileRunner::kBias, KTR_CFaSmileRunner::kGreyPerWindow, KTR_CFaSmileRunner::kGreyBias);
    printSplit("shipped score", scored, "S", "N", &Scored::smileScore);
    printSplit("shipped score, the photos in grey", scored, "S", "N", &Scored::greySmileScore);

    // The blink's calibration: open eyes of the calibration people alone.
    std::vector<double> openCalibration;
    // The length of the label is tested before its letters are read. Eyes with a negative window
    // count gave no evidence and would pull the lower end down.
    for (const Scored& s : scored)
        for (int e = 0; e < 2; ++e)
            if (s.face->calibrate && s.face->eyes.size() == 2 && s.face->eyes[e] == 'O' && s.eyeWindows[e] >= 0)
                openCalibration.push_back(s.eyeWindows[e]);
    std::sort(openCalibration.begin(), openCalibration.end());
    // The list is sorted upwards, so with 40 eyes this is entry 2, with two entries before it.
    // Below 20 eyes it is the smallest count.
    const double fifth = openCalibration.empty() ? 0 : openCalibration[openCalibration.size() / 20];
    std::printf("\nBlink: %zu open eyes of the calibration people; one in twenty draws fewer than %.0f windows (shipped: a "
                "score of 500 at %d)\n", openCalibration.size(), fifth, KTR_CFaBlinkRunner::kOpenFrom / 2);
    // Unlike the list above, this counts eyes without evidence too: their score is below 500, so
    // they pass as not shut. Letters other than O and C count in neither group.
    for (bool calibrate : {true, false}) {
        int open = 0, openShut = 0, shut = 0, shutShut = 0;
        for (const Scored& s : scored)
            for (int e = 0; e < 2; ++e) {
                if (s.face->calibrate != calibrate || s.face->eyes.size() != 2)
                    continue;
                if (s.face->eyes[e] == 'O')
                    ++open, openShut += s.blink[e] >= 500;
                else if (s.face->eyes[e] == 'C')
                    ++shut, shutShut += s.blink[e] >= 500;
            }
        std::printf("  %-9s shut eyes scored shut (500 or more): %2d of %2d; open eyes scored shut: %2d of %2d\n",
                    calibrate ? "calibrate" : "judge", shutShut, shut, openShut, open);
    }
    // The figures are for reading: no score, however poor, changes the exit code.
    return 0;
}
