/*
 * Finds, loads and lends sets of face detection data. acquire() takes an idle set or loads a new
 * one, and the lease's destructor puts it back, so the pool grows to as many sets as were on loan
 * at once. The pool's mutex guards only the idle list and is not held while files are read; the
 * shared detector has a mutex of its own.
 */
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
    // With an error code, a folder that cannot be looked at counts as having no data instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / kFaceFile, ec) && std::filesystem::is_regular_file(folder / kConfirmFile, ec)
        && std::filesystem::is_regular_file(folder / kEyeFile, ec)
        && std::filesystem::is_regular_file(folder / kMouthFile, ec);
}

// The detector's weights, read on first use and kept once read; null (why in `error`) while
// they cannot be read, so that weights put back are read by the next use.
std::shared_ptr<const facenet::FaceDetectorNet> detector(std::string* error)
{
    static std::mutex lock;
    static std::shared_ptr<const facenet::FaceDetectorNet> net;
    // Held during the load, so threads arriving together wait for one read instead of each making
    // their own.
    std::lock_guard hold(lock);
    if (!net) {
        auto n = std::make_shared<facenet::FaceDetectorNet>();
        if (n->load(facenet::FaceDetectorNet::defaultManifestPath(), error))
            net = std::move(n);
    }
    return net;
}

std::unique_ptr<CascadeSet> load(std::string* error)
{
    const std::string folder = CascadePool::dataFolder();
    if (folder.empty()) {
        if (error)
            *error = "OpenCV's face cascades (opencv-data) are not installed";
        return nullptr;
    }
    auto set = std::make_unique<CascadeSet>();
    std::string why;
    set->detector = detector(&why);
    if (!set->detector) {
        if (error)
            *error = "the face detector's weights cannot be read: " + why;
        return nullptr;
    }
    const std::filesystem::path base(folder);
    try {
        // A single cascade that fails drops the whole set, so a lease holds either everything or
        // nothing.
        if (!set->face.load((base / kFaceFile).string()) || !set->confirm.load((base / kConfirmFile).string())
            || !set->eyes.load((base / kEyeFile).string())
            || !set->mouth.load((base / kMouthFile).string()))
            set.reset();
    } catch (const cv::Exception&) {
        set.reset();
    }
    if (!set && error)
        *error = "OpenCV's face cascades in " + folder + " cannot be read";
    return set;
}

} // namespace

CascadePool::Lease::~Lease()
{
    // A lease that was moved from, or that never got a set, has nothing to give back.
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
    return Lease(load(nullptr));
}

std::string CascadePool::unavailableReason()
{
    {
        // The lock must end with this block: the lease below takes the same mutex when it goes
        // away, and would wait for itself.
        std::lock_guard lock(poolMutex());
        if (!idleSets().empty())
            return {};
    }
    std::string why;
    if (auto set = load(&why)) {
        const Lease kept(std::move(set)); // goes to the pool for the next use
        return {};
    }
    return why;
}

std::string CascadePool::dataFolder()
{
    // A folder named here is final: if it lacks one of the four files the answer is empty, and the
    // system folders are not tried. A variable set to nothing counts as not set.
    if (const char* own = std::getenv("LUMENO_CASCADE_DIR"); own && *own)
        return hasData(own) ? std::string(own) : std::string();
    for (const char* candidate : {"/usr/share/opencv4", "/usr/share/opencv"})
        if (hasData(candidate))
            return candidate;
    return {};
}

} // namespace tqv
