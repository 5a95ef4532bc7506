#include "platform/tqv/CascadePool.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace tqv {

namespace {

constexpr const char* kFaceFile = "lbpcascades/lbpcascade_frontalface.xml";
constexpr const char* kConfirmFile = "haarcascades/haarcascade_frontalface_alt2.xml";
constexpr const char* kEyeFile = "haarcascades/haarcascade_eye.xml";
constexpr const char* kMouthFile = "haarcascades/haarcascade_smile.xml";

std::mutex& poolMutex()
{
    static std::mutex m;
    return m;
}

std::vector<std::unique_ptr<CascadeSet>>& idleSets()
{
    static std::vector<std::unique_ptr<CascadeSet>> sets;
    return sets;
}

bool hasData(const std::filesystem::path& folder)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / kFaceFile, ec) && std::filesystem::is_regular_file(folder / kConfirmFile, ec)
        && std::filesystem::is_regular_file(folder / kEyeFile, ec)
        && std::filesystem::is_regular_file(folder / kMouthFile, ec);
}

// The detector's weights, read on first use; null when they cannot be read.
std::shared_ptr<const facenet::FaceDetectorNet> detector()
{
    static const std::shared_ptr<const facenet::FaceDetectorNet> net = [] {
        auto n = std::make_shared<facenet::FaceDetectorNet>();
        return n->load(facenet::FaceDetectorNet::defaultManifestPath()) ? n : nullptr;
    }();
    return net;
}

std::unique_ptr<CascadeSet> load()
{
    const std::string folder = CascadePool::dataFolder();
    if (folder.empty())
        return nullptr;
    auto set = std::make_unique<CascadeSet>();
    set->detector = detector();
    if (!set->detector)
        return nullptr;
    const std::filesystem::path base(folder);
    try {
        if (!set->face.load((base / kFaceFile).string()) || !set->confirm.load((base / kConfirmFile).string())
            || !set->eyes.load((base / kEyeFile).string())
            || !set->mouth.load((base / kMouthFile).string()))
            return nullptr;
    } catch (const cv::Exception&) {
        return nullptr;
    }
    return set;
}

} // namespace

CascadePool::Lease::~Lease()
{
    if (!m_set)
        return;
    std::lock_guard lock(poolMutex());
    idleSets().push_back(std::move(m_set));
}

CascadePool::Lease CascadePool::acquire()
{
    {
        std::lock_guard lock(poolMutex());
        auto& idle = idleSets();
        if (!idle.empty()) {
            auto set = std::move(idle.back());
            idle.pop_back();
            return Lease(std::move(set));
        }
    }
    return Lease(load());
}

std::string CascadePool::dataFolder()
{
    if (const char* own = std::getenv("LUMENO_CASCADE_DIR"); own && *own)
        return hasData(own) ? std::string(own) : std::string();
    for (const char* candidate : {"/usr/share/opencv4", "/usr/share/opencv"})
        if (hasData(candidate))
            return candidate;
    return {};
}

} // namespace tqv
