// Quality of face sensing with the shipped search (the learned detector) beside the other
// searches: false faces on photos without people (the wallpapers of plasma-workspace-wallpapers
// and desktop-base), the hand-labelled faces of opencv-doc's photos and Megamind.avi found
// (identity set) and the other faces reported on those pictures (unlabelled people, or
// false faces), with the time per picture each takes.
#include "bench/BenchTargets.h"
#include "bench/sensing/SensingQuality.h"

#include "bench/faceid/IdentitySet.h"
#include "platform/tqv/CascadePool.h"
#include "platform/tqv/FaceSensor.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;

// Runs one search on a picture as OpenCV loads it: the BGR pixels become RGBA, a reduced copy is
// made for the search's pixel target, and the sensor gets both the full picture and that copy.
std::vector<tqv::SensedFace> senseMat(const cv::Mat& bgr, const tqv::FaceSearch& search, tqv::CascadeSet& cascades)
{
    cv::Mat rgba;
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    tqv::ImageSource src;
    // The source only points at the pixels of rgba, which therefore has to stay alive and
    // unmodified until sensing returns.
    src.buffer = rgba.data;
    src.width = rgba.cols;
    src.height = rgba.rows;
    // The step is the row length in bytes, including any padding, so it is taken from the matrix
    // rather than computed from the width.
    src.stride = static_cast<std::ptrdiff_t>(rgba.step);
    const tqv::ReducedCopy reduced = tqv::FaceSensor::reduce(src, search.targetPixels);
    return tqv::FaceSensor::sense(src, reduced, tqv::Orientation(), search, cascades);
}

// Walks both folders recursively. A folder that is not installed sets the error code and
// contributes nothing, so the list may be empty.
std::vector<std::string> wallpapers()
{
    // The set sorts the paths and drops duplicates; with links resolved below, a wallpaper
    // reachable under several names is counted once.
    std::set<std::string> files;
    for (const char* root : {"/usr/share/wallpapers", "/usr/share/desktop-base"}) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
             it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (ext == ".jpg" || ext == ".jpeg" || ext == ".png")
                files.insert(std::filesystem::weakly_canonical(it->path(), ec).string());
        }
    }
    return {files.begin(), files.end()};
}

} // namespace

// Loads all pictures up front, then puts every search through the same ones, so the rows of the
// table can be compared and reading files stays out of the times.
void senseQuality(const std::string& identitySetPath)
{
    auto cascades = tqv::CascadePool::acquire();
    if (!cascades) {
        std::printf("sensing quality: cascades missing\n");
        // Recorded as a missed target, so that a run without cascades does not look like a
        // measured one.
        bench::target("sensing quality measured (the cascades load)", false);
        return;
    }
    const std::vector<std::string> walls = wallpapers();
    std::vector<cv::Mat> wallPictures;
    for (const auto& f : walls) {
        cv::Mat m = cv::imread(f, cv::IMREAD_COLOR);
        // imread reports an unreadable file as an empty matrix, not as an exception.
        if (!m.empty())
            wallPictures.push_back(m);
    }
    const std::vector<identityset::Face> labelled = identityset::loadIdentitySet(identitySetPath);
    std::printf("\nSensing quality (OpenCV's own thread count): %zu wallpapers without people, %zu labelled faces\n",
                wallPictures.size(), labelled.size());
    std::printf("%-44s %12s %14s %12s %8s %12s\n", "search", "false faces", "ms/wallpaper", "faces found", "others",
                "ms/picture");
    struct Choice {
        const char* name;
        tqv::FaceDetector detector;
        double sureScore;
        bool eyeSearch, bothEyes;
    };
    const double sure = tqv::FaceSearch{}.sureScore;
    // The shipped search has to stay first: the target at the end is judged on the first row's
    // false faces.
    const Choice choices[] = {
        {"learned: both eyes or sure (shipped)", tqv::FaceDetector::Learned, sure, true, false},
        {"learned: its score alone", tqv::FaceDetector::Learned, 0, true, false},
        {"learned: its score alone, eyes from the box", tqv::FaceDetector::Learned, 0, false, false},
        {"learned: both eyes required", tqv::FaceDetector::Learned, sure, true, true},
        {"cascade: one eye or a second cascade", tqv::FaceDetector::Cascade, sure, true, false},
        {"cascade: both eyes required", tqv::FaceDetector::Cascade, sure, true, true},
    };
    int shippedFalseFaces = -1;
    for (const Choice& c : choices) {
        // Starts from the defaults for each row, so settings not listed in Choice, such as the
        // pixel target, are the same for all.
        tqv::FaceSearch search;
        search.detector = c.detector;
        search.sureScore = c.sureScore;
        search.learnedEyeSearch = c.eyeSearch;
        search.requireBothEyes = c.bothEyes;
        int falseFaces = 0;
        auto start = Clock::now();
        // Every face counts as false here, since these pictures are taken to show no people. The
        // time covers the colour conversion and the reduction too.
        for (const cv::Mat& m : wallPictures)
            falseFaces += static_cast<int>(senseMat(m, search, *cascades).size());
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        int found = 0, others = 0;
        start = Clock::now();
        for (const auto& f : labelled) {
            bool hit = false;
            for (const auto& s : senseMat(f.picture, search, *cascades)) {
                const cv::Rect2d label(f.box);
                // The overlap must exceed 30% of the larger box, which rejects boxes far too big
                // or too small. For a 100x100 label, a 60x60 box inside it passes (3600 > 3000), a
                // 50x50 one does not (2500). Only the first match is the hit; a further box on the
                // same face goes to the others.
                if (!hit && (s.uprightBox & label).area() > 0.3 * std::max(s.uprightBox.area(), label.area()))
                    hit = true;
                else
                    ++others;
            }
            found += hit;
        }
        const double faceMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (shippedFalseFaces < 0)
            shippedFalseFaces = falseFaces;
        // The divisors are at least 1, so an empty picture list does not divide by zero. Each
        // label costs one sensing run, hence the division by the number of labels.
        std::printf("%-44s %12d %14.1f %9d/%-3zu %8d %12.1f\n", c.name, falseFaces,
                    wallMs / std::max<size_t>(1, wallPictures.size()), found, labelled.size(), others,
                    faceMs / std::max<size_t>(1, labelled.size()));
    }
    std::printf("target: at most 1 false face on all the wallpapers together (shipped search): %s\n",
                bench::target("sensing: at most 1 false face on the wallpapers", shippedFalseFaces >= 0 && shippedFalseFaces <= 1));
}
