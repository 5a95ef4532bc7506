/*
 * Loads a network's manifest and the binary files it names into a map of float tensors. read()
 * takes the manifest's bytes, gathers the recorded digests, compares the manifest and then the
 * weight files with them, and cuts the joined bytes of a group into tensors in the order listed.
 * Results are built in locals and moved into the members at the end, after the last check. find()
 * then lends pointers into that map, which hold until the next read() or the object's end.
 * shippedPath() works apart from this state and just builds a path.
 */
#include "platform/facenet/WeightManifest.h"

#include "platform/facenet/Sha256.h"

#include <dlfcn.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace facenet {

namespace {

void fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
}

// Appends the whole file to `bytes` in one read (a stream iterator took it byte by byte);
// false when it cannot be opened or read whole.
bool appendFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    // Opened at the end, so tellg() gives the size; the seek back to 0 must come before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0))
        return false;
    const size_t at = bytes.size();
    bytes.resize(at + size_t(size));
    in.read(reinterpret_cast<char*>(bytes.data() + at), size);
    // A short read restores the old length, so a failed call leaves the caller's earlier bytes as
    // they were.
    if (in.gcount() != size) {
        bytes.resize(at);
        return false;
    }
    return true;
}

} // namespace

bool WeightManifest::read(const std::string& manifestPath, std::string* error)
{
    // Dropped before anything can fail: after a failed read, find() returns null instead of
    // tensors from an earlier network.
    m_tensors.clear();
    std::vector<uint8_t> manifestBytes;
    if (!appendFile(manifestPath, manifestBytes)) {
        fail(error, "cannot open " + manifestPath);
        return false;
    }
    const size_t slash = manifestPath.rfind('/');
    // Keeps the trailing slash so that names can be appended directly: "a/b/m.json" gives "a/b/".
    // A bare file name gives an empty folder, that is, the current directory.
    const std::string folder = slash == std::string::npos ? std::string() : manifestPath.substr(0, slash + 1);
    // Every file is checked against the digests installed beside the weights before it is
    // read: weights damaged in place keep their size and shape and would be used, finding no
    // faces or taking everyone for one person.
    std::map<std::string, std::string> digests;
    // The manifest is looked up by its bare file name, and the bytes hashed are the ones parsed
    // below, so the file is not opened a second time.
    if (!readDigests(folder, digests, error)
        || !matchesDigest(folder, manifestPath.substr(slash == std::string::npos ? 0 : slash + 1), manifestBytes.data(),
                          manifestBytes.size(), digests, error))
        return false;
    nlohmann::json groups;
    try {
        groups = nlohmann::json::parse(manifestBytes.begin(), manifestBytes.end());
    } catch (const std::exception& e) {
        fail(error, std::string("manifest is not JSON: ") + e.what());
        return false;
    }
    std::map<std::string, Tensor> tensors;
    std::string topology;
    try {
        // A graph model's file holds its nodes beside the weight groups.
        if (groups.is_object() && groups.contains("weightsManifest")) {
            topology = groups.at("modelTopology").dump();
            // Taken into a local first because it lives inside groups, which the next assignment
            // replaces.
            nlohmann::json inner = groups.at("weightsManifest");
            groups = std::move(inner);
        }
        for (const auto& g : groups) {
            // The files of a group are joined in the order of "paths", so a tensor may start in
            // one file and end in the next.
            std::vector<uint8_t> bytes;
            for (const auto& p : g.at("paths")) {
                const std::string name = p.get<std::string>();
                // Covers "../w.bin" and "sub/w.bin" alike; the plain substring test also refuses a
                // name such as "a..b".
                if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
                    fail(error, "weight file outside the manifest's folder: " + name);
                    return false;
                }
                // Read straight onto the group's bytes and checked there.
                const size_t at = bytes.size();
                if (!appendFile(folder + name, bytes)) {
                    fail(error, "cannot open " + folder + name);
                    return false;
                }
                if (!matchesDigest(folder, name, bytes.data() + at, bytes.size() - at, digests, error))
                    return false;
            }
            // The manifest gives no offsets. A tensor starts where the one before it ended, so
            // both branches below must move pos on by exactly the bytes they used.
            size_t pos = 0;
            for (const auto& w : g.at("weights")) {
                const std::string name = w.at("name").get<std::string>();
                Tensor t;
                t.shape = w.at("shape").get<std::vector<int>>();
                // Starting at 1 makes an empty shape a scalar with one value; a dimension of 0
                // gives a tensor without values.
                size_t n = 1;
                for (int d : t.shape) {
                    // Dividing before multiplying keeps n at 2^32 or less. [65536, 65536] just
                    // passes; for [65536, 65537] the quotient is 65535, below n, and the shape is
                    // refused. The byte counts computed later then fit a 64-bit size_t.
                    if (d < 0 || (d > 0 && n > (size_t(1) << 32) / size_t(d))) {
                        fail(error, "weight " + name + " has an impossible shape");
                        return false;
                    }
                    n *= size_t(d);
                }
                if (w.contains("quantization")) {
                    const auto& q = w.at("quantization");
                    const std::string type = q.at("dtype").get<std::string>();
                    const float scale = q.at("scale").get<float>(), min = q.at("min").get<float>();
                    // Width 0 stands for an unknown type and fails the next test.
                    const size_t width = type == "uint8" ? 1 : (type == "uint16" ? 2 : 0);
                    // Tested before the resize, so a large shape with too few bytes behind it
                    // allocates nothing.
                    if (!width || pos + n * width > bytes.size()) {
                        fail(error, "weight " + name + " is short or of an unknown type");
                        return false;
                    }
                    t.values.resize(n);
                    for (size_t i = 0; i < n; ++i) {
                        // Two-byte values are little-endian: bytes 34 12 give 0x1234.
                        const unsigned v = width == 1 ? bytes[pos + i]
                                                      : unsigned(bytes[pos + 2 * i]) | unsigned(bytes[pos + 2 * i + 1]) << 8;
                        // With scale 0.5 and min -1, a stored 3 becomes 0.5.
                        t.values[i] = static_cast<float>(v) * scale + min;
                    }
                    pos += n * width;
                } else {
                    const std::string type = w.at("dtype").get<std::string>();
                    if ((type != "float32" && type != "int32") || pos + n * 4 > bytes.size()) {
                        fail(error, "weight " + name + " is short or of an unknown type");
                        return false;
                    }
                    t.values.resize(n);
                    if (type == "float32") {
                        // Copied rather than read through a float pointer: after a uint8 tensor
                        // pos need not be a multiple of 4. The bytes are taken in the machine's
                        // own order.
                        std::memcpy(t.values.data(), bytes.data() + pos, n * 4);
                    } else {
                        for (size_t i = 0; i < n; ++i) {
                            int32_t v = 0;
                            std::memcpy(&v, bytes.data() + pos + 4 * i, 4);
                            // A float holds integers exactly up to 2^24; larger ones are rounded.
                            t.values[i] = static_cast<float>(v);
                        }
                    }
                    pos += n * 4;
                }
                // If a name occurs twice, the later tensor replaces the earlier one.
                tensors[name] = std::move(t);
            }
        }
    } catch (const std::exception& e) {
        fail(error, std::string("manifest entry not understood: ") + e.what());
        return false;
    }
    // Reached after the last group has passed, so a network is never left with part of its
    // tensors.
    m_tensors = std::move(tensors);
    m_topology = std::move(topology);
    return true;
}

bool WeightManifest::readDigests(const std::string& folder, std::map<std::string, std::string>& digests,
                                 std::string* error)
{
    const std::string listPath = folder + kDigestFile;
    std::ifstream list(listPath);
    if (!list) {
        fail(error, "the digests of the installed weights are missing (" + listPath + "): install them with "
                    "scripts/install-deps");
        return false;
    }
    std::string line;
    while (std::getline(list, line)) {
        const size_t space = line.find("  ");
        // A line counts when its first double space follows 64 characters, as in "<64 hex digits>
        // name". Other lines are skipped, which leaves their file unlisted and so refused by
        // matchesDigest.
        if (space == 64)
            digests[line.substr(space + 2)] = line.substr(0, 64);
    }
    return true;
}

bool WeightManifest::matchesDigest(const std::string& folder, const std::string& name, const uint8_t* bytes, size_t size,
                                   const std::map<std::string, std::string>& digests, std::string* error)
{
    // The comparison is exact text against lowercase hex, so a digest recorded in capitals does
    // not match.
    const auto it = digests.find(name);
    if (it != digests.end() && it->second == sha256Hex(bytes, size))
        return true;
    fail(error, folder + name
                    + (it == digests.end() ? std::string(" is not among the installed weights (") + kDigestFile + ")"
                                           : std::string(" is damaged: it differs from the weights installed (its "
                                                         "SHA-256 digest is not the one ") + kDigestFile + " records)")
                    + "; install them again with scripts/install-deps");
    return false;
}

const Tensor* WeightManifest::find(const std::string& name, const std::vector<int>& shape, std::string* error) const
{
    // The shape must agree in rank as well as size: [1, 128] does not answer a request for [128].
    const auto it = m_tensors.find(name);
    if (it == m_tensors.end() || it->second.shape != shape) {
        fail(error, "weight " + name + " missing or of another shape");
        return nullptr;
    }
    return &it->second;
}

const Tensor* WeightManifest::find(const std::string& name) const
{
    const auto it = m_tensors.find(name);
    return it == m_tensors.end() ? nullptr : &it->second;
}

std::string WeightManifest::shippedPath(const std::string& fileName)
{
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("LUMENO_FACENET_DIR"); dir && *dir)
        return std::string(dir) + "/" + fileName;
    Dl_info info{};
    // Asks the loader which file holds this function's own address. For /opt/app/lib/libx.so the
    // result is /opt/app/lib/facenet/ plus the file name; without a folder in the path it starts
    // from ".".
    if (dladdr(reinterpret_cast<void*>(&WeightManifest::shippedPath), &info) && info.dli_fname) {
        const std::string lib = info.dli_fname;
        const size_t slash = lib.rfind('/');
        return (slash == std::string::npos ? std::string(".") : lib.substr(0, slash)) + "/facenet/" + fileName;
    }
    // Used when the loader cannot name the file; the path is then relative to the current
    // directory.
    return "facenet/" + fileName;
}

} // namespace facenet
