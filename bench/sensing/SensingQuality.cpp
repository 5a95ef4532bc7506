// Quality of face sensing with the shipped search beside the search without the eye
// check: false faces on photos without people (the wallpapers of plasma-workspace-wallpapers
// and desktop-base) and the hand-labelled faces of opencv-doc found (identity set), with the
// time per picture each takes.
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

std::vector<tqv::SensedFace> senseMat(const cv::Mat& bgr, const tqv::FaceSearch& search, tqv::CascadeSet& cascades)
{
    cv::Mat rgba;
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    tqv::ImageSource src;
    src.buffer = rgba.data;
    src.width = rgba.cols;
    src.height = rgba.rows;
    src.stride = static_cast<std::ptrdiff_t>(rgba.step);
    const tqv::ReducedCopy reduced = tqv::FaceSensor::reduce(src, search.targetPixels);
    return tqv::FaceSensor::sense(src, reduced, tqv::Orientation(), search, cascades);
}

std::vector<std::string> wallpapers()
{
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

void senseQuality(const std::string& identitySetPath)
{
    auto cascades = tqv::CascadePool::acquire();
    if (!cascades) {
        std::printf("sensing quality: cascades missing\n");
        return;
    }
    const std::vector<std::string> walls = wallpapers();
    std::vector<cv::Mat> wallPictures;
    for (const auto& f : walls) {
        cv::Mat m = cv::imread(f, cv::IMREAD_COLOR);
        if (!m.empty())
            wallPictures.push_back(m);
    }
    const std::vector<identityset::Face> labelled = identityset::loadIdentitySet(identitySetPath);
    std::printf("\nSensing quality (OpenCV's own thread count): %zu wallpapers without people, %zu labelled faces\n",
                wallPictures.size(), labelled.size());
    std::printf("%-34s %12s %14s %12s %14s\n", "search", "false faces", "ms/wallpaper", "faces found", "ms/picture");
    for (bool eyes : {false, true}) {
        tqv::FaceSearch search;
        search.requireBothEyes = eyes;
        int falseFaces = 0;
        auto start = Clock::now();
        for (const cv::Mat& m : wallPictures)
            falseFaces += static_cast<int>(senseMat(m, search, *cascades).size());
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        int found = 0;
        start = Clock::now();
        for (const auto& f : labelled) {
            for (const auto& s : senseMat(f.picture, search, *cascades)) {
                const cv::Rect2d label(f.box);
                if ((s.uprightBox & label).area() > 0.3 * std::max(s.uprightBox.area(), label.area())) {
                    ++found;
                    break;
                }
            }
        }
        const double faceMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%-34s %12d %14.1f %9d/%-3zu %13.1f\n", eyes ? "both eyes required" : "one eye or a second cascade (shipped)",
                    falseFaces, wallMs / std::max<size_t>(1, wallPictures.size()), found, labelled.size(),
                    faceMs / std::max<size_t>(1, labelled.size()));
    }
    std::printf("target: at most 1 false face on all the wallpapers together\n");
}
