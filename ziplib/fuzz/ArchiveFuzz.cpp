// Fuzz entry for the archive reader and extractor: the input is taken as archive
// bytes and unpacked into a fresh folder. Checked on every input: no crash or access
// out of bounds (ASan); nothing appears outside the destination; no symbolic link is
// created; the bomb caps hold.
#include "ziplib/GXZipLimits.h"
#include "ziplib/archive/CGXZipArchive.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& workFolder()
{
    static const fs::path folder = [] {
        char tmpl[] = "/tmp/ziplib-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        if (!made)
            std::abort();
        return fs::path(made);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ziplib::GXZipLimits limits;
    limits.maxTotalOutput = 4 << 20;
    limits.ratioFreeOutput = 1 << 20;
    ziplib::CGXZipArchive archive(limits);
    if (archive.LoadZipData(data, size) != 0)
        return 0;

    const fs::path run = workFolder() / "run";
    const fs::path dest = run / "dest";
    std::error_code ec;
    fs::remove_all(run, ec);
    fs::create_directories(run, ec);
    archive.UnzipToFiles(dest.c_str());

    std::uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(run)) {
        if (e.path() != dest)
            std::abort(); // something was written beside the destination
    }
    if (fs::exists(dest)) {
        for (const auto& e : fs::recursive_directory_iterator(dest)) {
            if (e.is_symlink())
                std::abort();
            if (e.is_regular_file())
                total += e.file_size();
        }
    }
    if (total > limits.maxTotalOutput)
        std::abort();
    fs::remove_all(run, ec);
    return 0;
}
