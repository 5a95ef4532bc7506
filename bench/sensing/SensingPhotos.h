// The JPEG photos of a sensing benchmark folder, read whole and sorted by name so that every
// run and every benchmark goes through them in the same order.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sensingbench {

struct JpegFile {
    std::string name;
    std::vector<unsigned char> bytes;
};

inline std::vector<JpegFile> readJpegFolder(const std::string& folder)
{
    std::vector<JpegFile> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.path().extension() != ".jpg")
            continue;
        JpegFile f;
        f.name = e.path().filename().string();
        std::ifstream in(e.path(), std::ios::binary);
        f.bytes.assign(std::istreambuf_iterator<char>(in), {});
        files.push_back(std::move(f));
    }
    std::sort(files.begin(), files.end(), [](const JpegFile& a, const JpegFile& b) { return a.name < b.name; });
    return files;
}

} // namespace sensingbench
