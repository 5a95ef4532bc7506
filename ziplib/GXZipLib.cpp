/*
 * Runs each job on a local archive object in two steps, and the second step starts only if the
 * first returned 0. Packing lists the folder and then writes; unpacking loads and then extracts.
 * The shorter overloads fill in defaults and forward, and guarded turns exceptions into result
 * codes.
 */
#include "ziplib/GXZipLib.h"

#include "ziplib/archive/CGXZipArchive.h"

#include <new>

namespace ziplib {

namespace {

// Nothing is thrown across the library's boundary.
template <typename Job>
long guarded(std::string* error, Job job)
{
    // The job's own code passes through unchanged. When it throws, its archive is already
    // destroyed by the time a handler runs, so the handlers use fixed texts instead of
    // lastError().
    try {
        return job();
    } catch (const std::bad_alloc&) {
        if (error)
            *error = "out of memory";
        return -3;
    } catch (...) {
        if (error)
            *error = "unexpected failure";
        return -2;
    }
}

void report(std::string* error, const CGXZipArchive& archive, long rc)
{
    // Success empties the string, so text from an earlier failure does not linger.
    if (error)
        *error = rc == 0 ? std::string() : archive.lastError();
}

} // namespace

long GXZipLib::zipFiles(const std::string& folder, const std::string& toFile)
{
    return zipFiles(folder, toFile, false);
}

long GXZipLib::zipFiles(const std::string& folder, const std::string& toFile, bool ignoringHiddenFiles)
{
    // Packing has no error parameter, so a failure is known by its code alone.
    return guarded(nullptr, [&]() -> long {
        CGXZipArchive archive;
        const int rc = archive.EnumFileEntries(folder.c_str(), ignoringHiddenFiles);
        if (rc != 0)
            return rc;
        return archive.ZipToFile(toFile.c_str());
    });
}

long GXZipLib::unzipFile(const std::string& file, const std::string& toFiles)
{
    return unzipFile(file, toFiles, GXZipLimits());
}

long GXZipLib::unzipFile(const std::string& file, const std::string& toFiles, const GXZipLimits& limits,
                         std::string* error)
{
    return guarded(error, [&]() -> long {
        CGXZipArchive archive(limits);
        long rc = archive.LoadZipFile(file.c_str());
        if (rc == 0)
            rc = archive.UnzipToFiles(toFiles.c_str());
        // The message is copied out while the archive still exists, and before it is closed.
        report(error, archive, rc);
        archive.CloseZipFile();
        return rc;
    });
}

long GXZipLib::unzipData(const void* bytes, std::size_t length, const std::string& toFiles)
{
    return unzipData(bytes, length, toFiles, GXZipLimits());
}

long GXZipLib::unzipData(const void* bytes, std::size_t length, const std::string& toFiles,
                         const GXZipLimits& limits, std::string* error)
{
    return guarded(error, [&]() -> long {
        CGXZipArchive archive(limits);
        long rc = archive.LoadZipData(bytes, length);
        if (rc == 0)
            rc = archive.UnzipToFiles(toFiles.c_str());
        // This route opens no file, so there is no close step as in unzipFile.
        report(error, archive, rc);
        return rc;
    });
}

} // namespace ziplib
