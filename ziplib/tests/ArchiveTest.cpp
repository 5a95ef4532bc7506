// Packing and unpacking through the library's face, and the archive reader against
// hand-made archives: traversal attempts, symbolic links, bombs, damaged records.
#include "ziplib/GXZipLib.h"
#include "ziplib/archive/CGXZipArchive.h"
#include "ziplib/engine/QZRCommon.h"
#include "ziplib/tests/DeflateTestKit.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ziptest;
using ziplib::GXZipLib;
namespace fs = std::filesystem;

namespace {

void put(const fs::path& p, const Bytes& data)
{
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void put(const fs::path& p, const std::string& s)
{
    put(p, Bytes(s.begin(), s.end()));
}

Bytes bytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes get(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Every file and folder below root, relative, folders with a trailing "/", with the
// contents of files.
std::map<std::string, Bytes> tree(const fs::path& root)
{
    std::map<std::string, Bytes> out;
    if (!fs::exists(root))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = e.path().lexically_relative(root).generic_string();
        if (e.is_directory())
            out[rel + "/"] = {};
        else
            out[rel] = get(e.path());
    }
    return out;
}

struct HandEntry {
    std::string name;
    Bytes data;
    bool deflate = true;
    bool standardCrc = false;
    std::uint32_t crcFlip = 0; // xored into the checksum written
    bool zeroLocalSizes = false;
    int zlibLevel = 6;
    // What the headers declare and carry in place of the data's own size and its deflate.
    std::optional<std::uint32_t> declaredSize = std::nullopt;
    std::optional<Bytes> packed = std::nullopt;
    // The method and flags written in place of the entry's own.
    std::optional<unsigned> method = std::nullopt;
    unsigned flags = 0x800;
};

// How an archive uses the zip64 records: which header values are all ones, with the real ones
// in zip64 extra fields and the zip64 end record, as Python's zipfile and zip -fz write them.
struct Zip64Layout {
    // Local headers: both sizes all ones, both in the extra field (force_zip64, zip -fz).
    bool localSizes = false;
    // Directory records: the uncompressed size all ones (zip -fz), or both sizes and the offset.
    bool centralUncompressed = false;
    bool centralAll = false;
    // A zip64 end record and its locator. The end record then holds what fits in it (Python's
    // zipfile), or all ones (zip -fz).
    bool endRecord = false;
    bool endAllOnes = false;
    // Disk numbers of the zip64 end record and the locator's number of disks.
    std::uint32_t disk = 0;
    std::uint32_t disks = 1;
};

Bytes u16(unsigned v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
Bytes u32(std::uint32_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)}; }
Bytes u64(std::uint64_t v)
{
    Bytes b = u32(static_cast<std::uint32_t>(v));
    const Bytes high = u32(static_cast<std::uint32_t>(v >> 32));
    b.insert(b.end(), high.begin(), high.end());
    return b;
}

void append(Bytes& out, const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }
void append(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

// An archive in the library's layout, or with zip64 records; entries deflated by zlib.
Bytes handArchive(const std::vector<HandEntry>& entries, const Bytes& comment = {}, const Zip64Layout& zip64 = {})
{
    Bytes body, central;
    body.reserve(entries.size() * 64);
    central.reserve(entries.size() * 80);
    for (const auto& e : entries) {
        const Bytes packed = e.packed ? *e.packed : e.deflate && !e.data.empty() ? zlibCompress(e.data, e.zlibLevel, -15) : e.data;
        const std::uint32_t size = e.declaredSize ? *e.declaredSize : static_cast<std::uint32_t>(e.data.size());
        const std::uint32_t crc = e.crcFlip ^ (e.data.empty() ? 0
            : e.standardCrc ? static_cast<std::uint32_t>(::crc32(0, e.data.data(), static_cast<uInt>(e.data.size())))
                            : ziplib::crc32(0xFFFFFFFFu, e.data.data(), e.data.size()));
        const unsigned method = e.method ? *e.method : e.deflate && (e.packed || !e.data.empty()) ? 8 : 0;
        const std::uint32_t offset = static_cast<std::uint32_t>(body.size());
        const std::uint32_t localPacked = e.zeroLocalSizes ? 0 : static_cast<std::uint32_t>(packed.size());
        const std::uint32_t localSize = e.zeroLocalSizes ? 0 : size;
        Bytes localExtra;
        if (zip64.localSizes) {
            append(localExtra, u16(1));
            append(localExtra, u16(16));
            append(localExtra, u64(localSize));
            append(localExtra, u64(localPacked));
        }
        append(body, u32(0x04034B50));
        append(body, u16(zip64.localSizes ? 45 : 20));
        append(body, u16(e.flags));
        append(body, u16(method));
        append(body, u32(0));
        append(body, u32(crc));
        append(body, u32(zip64.localSizes ? 0xFFFFFFFFu : localPacked));
        append(body, u32(zip64.localSizes ? 0xFFFFFFFFu : localSize));
        append(body, u16(static_cast<unsigned>(e.name.size())));
        append(body, u16(static_cast<unsigned>(localExtra.size())));
        append(body, e.name);
        append(body, localExtra);
        append(body, packed);
        Bytes centralExtra;
        if (zip64.centralAll || zip64.centralUncompressed) {
            append(centralExtra, u16(1));
            append(centralExtra, u16(zip64.centralAll ? 24 : 8));
            append(centralExtra, u64(size));
            if (zip64.centralAll) {
                append(centralExtra, u64(packed.size()));
                append(centralExtra, u64(offset));
            }
        }
        append(central, u32(0x02014B50));
        append(central, u16(zip64.centralAll || zip64.centralUncompressed ? 45 : 20));
        append(central, u16(zip64.centralAll || zip64.centralUncompressed ? 45 : 20));
        append(central, u16(e.flags));
        append(central, u16(method));
        append(central, u32(0));
        append(central, u32(crc));
        append(central, u32(zip64.centralAll ? 0xFFFFFFFFu : static_cast<std::uint32_t>(packed.size())));
        append(central, u32(zip64.centralAll || zip64.centralUncompressed ? 0xFFFFFFFFu : size));
        append(central, u16(static_cast<unsigned>(e.name.size())));
        append(central, u16(static_cast<unsigned>(centralExtra.size())));
        append(central, Bytes(10, 0));
        append(central, u32(zip64.centralAll ? 0xFFFFFFFFu : offset));
        append(central, e.name);
        append(central, centralExtra);
    }
    Bytes out = body;
    append(out, central);
    if (zip64.endRecord) {
        const std::uint64_t recordAt = out.size();
        append(out, u32(0x06064B50));
        append(out, u64(44));
        append(out, u16(45));
        append(out, u16(45));
        append(out, u32(zip64.disk));
        append(out, u32(zip64.disk));
        append(out, u64(entries.size()));
        append(out, u64(entries.size()));
        append(out, u64(central.size()));
        append(out, u64(body.size()));
        append(out, u32(0x07064B50));
        append(out, u32(zip64.disk));
        append(out, u64(recordAt));
        append(out, u32(zip64.disks));
    }
    append(out, u32(0x06054B50));
    append(out, u32(0));
    const bool allOnes = zip64.endRecord && zip64.endAllOnes;
    const unsigned count = allOnes || (zip64.endRecord && entries.size() > 0xFFFF) ? 0xFFFF : static_cast<unsigned>(entries.size());
    append(out, u16(count));
    append(out, u16(count));
    append(out, u32(static_cast<std::uint32_t>(central.size())));
    append(out, u32(allOnes ? 0xFFFFFFFFu : static_cast<std::uint32_t>(body.size())));
    append(out, u16(static_cast<unsigned>(comment.size())));
    append(out, comment);
    return out;
}

// Raw deflate of `mebibytes` MiB of zeros in about a kilobyte a MiB, as a 4 MB archive holds
// 4 GiB: the first MiB, then the block that goes on with a run of zeros over and over (each
// ends on a byte, after a sync flush), then an empty last block.
Bytes zerosStream(unsigned mebibytes)
{
    z_stream z {};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes mebibyte(1u << 20, 0);
    const auto block = [&] {
        Bytes out;
        z.next_in = mebibyte.data();
        z.avail_in = static_cast<uInt>(mebibyte.size());
        std::uint8_t piece[1 << 16];
        do {
            z.next_out = piece;
            z.avail_out = sizeof piece;
            deflate(&z, Z_SYNC_FLUSH);
            out.insert(out.end(), piece, piece + (sizeof piece - z.avail_out));
        } while (z.avail_out == 0);
        return out;
    };
    Bytes stream = block();
    const Bytes more = block();
    deflateEnd(&z);
    for (unsigned i = 1; i < mebibytes; ++i)
        append(stream, more);
    append(stream, Bytes {0x03, 0x00});
    return stream;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/ziplib-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    long unzipBytes(const Bytes& archive, const fs::path& dest, std::string* error = nullptr,
                    const ziplib::GXZipLimits& limits = ziplib::GXZipLimits())
    {
        return GXZipLib::unzipData(archive.data(), archive.size(), dest.string(), limits, error);
    }

    // Whether unpacking stops with -2 and a reason that holds `why`, within 64 MB of memory
    // more than the process holds (in a child process, which says what it got otherwise).
    static bool refusedInLittleMemory(const Bytes& archive, const fs::path& dest, const ziplib::GXZipLimits& limits,
                                      const char* why)
    {
        return testsupport::runWithMemoryHeadroom(
            [&] {
                std::string error;
                const long rc = GXZipLib::unzipData(archive.data(), archive.size(), dest.string(), limits, &error);
                if (rc == -2 && error.find(why) != std::string::npos)
                    return true;
                std::fprintf(stderr, "unpacking gave %ld: %s\n", rc, error.c_str());
                return false;
            },
            64u << 20);
    }

    // A folder like a downloaded theme.
    fs::path makeTheme()
    {
        const fs::path theme = dir / "src" / "Theme";
        put(theme / "template" / "page.wkx", textLike(120000, 1));
        put(theme / "template" / "empty.txt", Bytes{});
        put(theme / "images" / "photo.bin", randomBytes(50000, 2));
        put(theme / "images" / "deep" / "deeper" / "zeros.bin", Bytes(200000, 0));
        put(theme / "themeExInfo.xml", std::string("<theme name=\"Sommer\" lang=\"de\">\xc3\xa4</theme>\n"));
        put(theme / "n\xc3\xa4me with spaces.txt", std::string("unicode name"));
        put(theme / ".hidden", std::string("dot file"));
        put(theme / ".cache" / "index.dat", std::string("inside a dot folder"));
        fs::create_directories(theme / "emptydir");
        return theme;
    }

    fs::path dir;
};

} // namespace

TEST_F(ZipArchiveTest, PackAndUnpackGiveTheSameTree)
{
    const fs::path theme = makeTheme();
    const fs::path archive = dir / "theme.zip";
    ASSERT_EQ(GXZipLib::zipFiles(theme.string(), archive.string()), 0);

    // Names start with the folder's own name; folders end in "/"; the folder itself
    // has no entry.
    ziplib::CGXZipArchive reader;
    ASSERT_EQ(reader.LoadZipFile(archive.c_str()), 0);
    std::map<std::string, const ziplib::CGXZipEntry*> byName;
    for (const auto& e : reader.entries()) {
        const std::string name = e->name().c_str();
        EXPECT_EQ(name.rfind("Theme/", 0), 0u) << name;
        byName[name] = e.get();
    }
    EXPECT_EQ(byName.count("Theme/"), 0u);
    ASSERT_EQ(byName.count("Theme/template/"), 1u);
    EXPECT_EQ(byName["Theme/template/"]->checksum(), 0u);
    ASSERT_EQ(byName.count("Theme/template/empty.txt"), 1u);
    const auto* empty = byName["Theme/template/empty.txt"];
    EXPECT_EQ(empty->method(), 0);
    EXPECT_EQ(empty->compressedSize(), 0u);
    EXPECT_EQ(empty->checksum(), 0u);
    EXPECT_EQ(byName["Theme/template/page.wkx"]->method(), 8);
    EXPECT_EQ(byName.count("Theme/.hidden"), 1u);

    // The entry data are plain raw deflate: zlib reads them back to the files.
    for (const auto& [name, entry] : byName) {
        if (name.back() == '/' || entry->compressedSize() == 0)
            continue;
        ziplib::UMemory* packed = nullptr;
        entry->GetData(&packed, 1);
        ASSERT_NE(packed, nullptr);
        Bytes out;
        ASSERT_TRUE(zlibDecompress(Bytes(packed->Start(), packed->Start() + packed->Length()), -15, out)) << name;
        EXPECT_EQ(out, get(dir / "src" / name)) << name;
        EXPECT_EQ(entry->checksum(), ziplib::crc32(0xFFFFFFFFu, out.data(), out.size())) << name;
    }
    reader.CloseZipFile();

    const fs::path out1 = dir / "out1";
    ASSERT_EQ(GXZipLib::unzipFile(archive.string(), out1.string()), 0);
    EXPECT_EQ(tree(out1 / "Theme"), tree(theme));
    const Bytes bytes = get(archive);
    const fs::path out2 = dir / "out2";
    ASSERT_EQ(unzipBytes(bytes, out2.string() + "/"), 0); // a trailing slash changes nothing
    EXPECT_EQ(tree(out2), tree(out1));
    // Extracted files are private to the user.
    struct stat st;
    ASSERT_EQ(::stat((out1 / "Theme" / "themeExInfo.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ZipArchiveTest, HiddenFilesLeftOutOnRequest)
{
    const fs::path theme = makeTheme();
    const fs::path archive = dir / "nohidden.zip";
    ASSERT_EQ(GXZipLib::zipFiles(theme.string(), archive.string(), true), 0);
    ziplib::CGXZipArchive reader;
    ASSERT_EQ(reader.LoadZipFile(archive.c_str()), 0);
    std::vector<std::string> names;
    for (const auto& e : reader.entries())
        names.push_back(e->name().c_str());
    auto has = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_FALSE(has("Theme/.hidden"));
    EXPECT_FALSE(has("Theme/.cache/"));
    EXPECT_TRUE(has("Theme/.cache/index.dat")); // its own name has no dot
    EXPECT_TRUE(has("Theme/template/page.wkx"));
    const fs::path out = dir / "out";
    ASSERT_EQ(GXZipLib::unzipFile(archive.string(), out.string()), 0);
    EXPECT_EQ(get(out / "Theme" / ".cache" / "index.dat"), get(theme / ".cache" / "index.dat"));
    EXPECT_FALSE(fs::exists(out / "Theme" / ".hidden"));
}

TEST_F(ZipArchiveTest, EmptyOrMissingFolderPacksToAnEndRecordOnly)
{
    fs::create_directories(dir / "empty");
    for (const fs::path& folder : {dir / "empty", dir / "missing"}) {
        const fs::path archive = dir / "e.zip";
        ASSERT_EQ(GXZipLib::zipFiles(folder.string(), archive.string()), 0);
        EXPECT_EQ(fs::file_size(archive), 22u);
        std::string error;
        EXPECT_EQ(GXZipLib::unzipFile(archive.string(), (dir / "o").string(), ziplib::GXZipLimits(), &error), -2);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(GXZipLib::zipFiles(makeTheme().string(), (dir / "no-such-folder" / "x.zip").string()), -4);
    EXPECT_EQ(GXZipLib::unzipFile((dir / "nothing.zip").string(), (dir / "o").string()), -2);
    EXPECT_EQ(GXZipLib::unzipData(nullptr, 0, (dir / "o").string()), -2);
}

TEST_F(ZipArchiveTest, UnpackingTwiceNeverOverwrites)
{
    const fs::path theme = makeTheme();
    const fs::path archive = dir / "t.zip";
    ASSERT_EQ(GXZipLib::zipFiles(theme.string(), archive.string()), 0);
    const fs::path out = dir / "out";
    ASSERT_EQ(GXZipLib::unzipFile(archive.string(), out.string()), 0);
    put(out / "Theme" / "themeExInfo.xml", std::string("changed by the user"));
    fs::remove(out / "Theme" / "template" / "page.wkx");
    ASSERT_EQ(GXZipLib::unzipFile(archive.string(), out.string()), 0);
    EXPECT_EQ(get(out / "Theme" / "themeExInfo.xml"), bytesOf("changed by the user"));
    EXPECT_EQ(get(out / "Theme" / "template" / "page.wkx"), get(theme / "template" / "page.wkx")); // missing: written again

    // Two entries of one name: the second is not written over the first.
    const Bytes dup = handArchive({{"x.txt", {'1'}}, {"x.txt", {'2'}}});
    ASSERT_EQ(unzipBytes(dup, dir / "dup"), 0);
    EXPECT_EQ(get(dir / "dup" / "x.txt"), Bytes{'1'});
}

TEST_F(ZipArchiveTest, NamesThatLeaveTheDestinationStopTheJob)
{
    put(dir / "outside.txt", std::string("untouched"));
    struct Case {
        const char* name;
        std::vector<HandEntry> entries;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"dot-dot", {{"first.txt", {'1'}}, {"../outside.txt", {'X'}}, {"after.txt", {'2'}}}, "leaves the destination"},
        {"dot-dot inside", {{"first.txt", {'1'}}, {"a/../../outside.txt", {'X'}}}, "leaves the destination"},
        {"absolute", {{"first.txt", {'1'}}, {(dir / "outside.txt").string(), {'X'}}}, "absolute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dest = dir / "dest" / c.name;
        std::string error;
        EXPECT_EQ(unzipBytes(handArchive(c.entries), dest, &error), -2);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(dest)); // what came before it is taken back, the folder too
        EXPECT_FALSE(fs::exists(dest / "after.txt"));
        EXPECT_EQ(get(dir / "outside.txt"), bytesOf("untouched"));
    }
}

TEST_F(ZipArchiveTest, SymbolicLinksAreNeverFollowedOrMade)
{
    fs::create_directories(dir / "outside");
    put(dir / "outside" / "victim.txt", std::string("untouched"));
    const fs::path dest = dir / "dest";
    fs::create_directories(dest);
    fs::create_directory_symlink(dir / "outside", dest / "link");
    fs::create_symlink(dir / "outside" / "victim.txt", dest / "leaf");

    std::string error;
    EXPECT_EQ(unzipBytes(handArchive({{"link/evil.txt", {'X'}}}), dest, &error), -2);
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "outside" / "evil.txt"));
    // A link at the target itself is an existing path: skipped, its target untouched.
    EXPECT_EQ(unzipBytes(handArchive({{"leaf", {'X'}}}), dest), 0);
    EXPECT_EQ(get(dir / "outside" / "victim.txt"), bytesOf("untouched"));
    EXPECT_TRUE(fs::is_symlink(dest / "leaf"));
    // A file in the way of a folder cannot be replaced.
    put(dest / "file", std::string("f"));
    EXPECT_EQ(unzipBytes(handArchive({{"file/inner.txt", {'X'}}}), dest), -4);
}

// The format's own checksum and the usual CRC-32 are both taken, for deflated and stored
// entries alike; any other value is a mismatch and the entry is not written.
TEST_F(ZipArchiveTest, EitherChecksumIsAcceptedForDeflatedAndStoredEntries)
{
    const Bytes text = textLike(5000, 3);
    int n = 0;
    for (const bool deflate : {true, false}) {
        for (const bool standard : {false, true}) {
            HandEntry e{"entry.txt", text, deflate};
            e.standardCrc = standard;
            const fs::path out = dir / ("ok" + std::to_string(++n));
            std::string error;
            EXPECT_EQ(unzipBytes(handArchive({e}), out, &error), 0) << deflate << standard << error;
            EXPECT_EQ(get(out / "entry.txt"), text) << deflate << standard;

            e.crcFlip = 0x10;
            const fs::path bad = dir / ("bad" + std::to_string(n));
            EXPECT_EQ(unzipBytes(handArchive({e}), bad, &error), -2) << deflate << standard;
            EXPECT_NE(error.find("checksum"), std::string::npos) << error;
            EXPECT_FALSE(fs::exists(bad / "entry.txt"));
        }
    }
    // An empty file has checksum 0 either way.
    HandEntry emptyStd{"empty.txt", {}};
    emptyStd.standardCrc = true;
    EXPECT_EQ(unzipBytes(handArchive({emptyStd}), dir / "c"), 0);
    EXPECT_TRUE(fs::exists(dir / "c" / "empty.txt"));
    EXPECT_EQ(fs::file_size(dir / "c" / "empty.txt"), 0u);
    // A stored entry counts toward the total cap like any other.
    ziplib::GXZipLimits small;
    small.maxTotalOutput = 4000;
    std::string error;
    EXPECT_EQ(unzipBytes(handArchive({{"stored.txt", text, false}}), dir / "capped", &error, small), -2);
    EXPECT_NE(error.find("4000"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "capped" / "stored.txt"));
}

// Archives made by another program: Python's zipfile, deflated and stored, with folder
// entries, an empty file, a name outside ASCII and an entry with zip64 sizes, made when the
// test runs.
TEST_F(ZipArchiveTest, ArchivesOfPythonsZipfileUnpack)
{
    if (std::system("python3 -c 'import zipfile, zlib' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with zipfile is not installed";
    const fs::path script = dir / "make.py";
    put(script, std::string(R"(import sys, zipfile
for path, method in ((sys.argv[1], zipfile.ZIP_DEFLATED), (sys.argv[2], zipfile.ZIP_STORED)):
    with zipfile.ZipFile(path, 'w', compression=method) as z:
        z.writestr('Theme/template/', b'')
        z.writestr('Theme/template/page.wkx', bytes(range(256)) * 300 + b'end')
        z.writestr('Theme/template/empty.txt', b'')
        z.writestr('Theme/näme.txt', 'unicode name'.encode())
        z.writestr('Theme/images/deep/zeros.bin', bytes(70000))
        with z.open('Theme/zip64.txt', 'w', force_zip64=True) as f:
            f.write(b'hello world\n' * 10)
)"));
    const fs::path deflated = dir / "deflated.zip";
    const fs::path stored = dir / "stored.zip";
    const std::string command = "python3 '" + script.string() + "' '" + deflated.string() + "' '" + stored.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    Bytes page;
    for (int i = 0; i < 300; ++i)
        for (int b = 0; b < 256; ++b)
            page.push_back(static_cast<std::uint8_t>(b));
    append(page, std::string("end"));
    Bytes zip64Text;
    for (int i = 0; i < 10; ++i)
        append(zip64Text, std::string("hello world\n"));
    const std::map<std::string, Bytes> expected{
        {"Theme/", {}},
        {"Theme/template/", {}},
        {"Theme/template/page.wkx", page},
        {"Theme/template/empty.txt", {}},
        {"Theme/n\xc3\xa4me.txt", bytesOf("unicode name")},
        {"Theme/images/", {}},
        {"Theme/images/deep/", {}},
        {"Theme/images/deep/zeros.bin", Bytes(70000, 0)},
        {"Theme/zip64.txt", zip64Text},
    };
    for (const fs::path& archive : {deflated, stored}) {
        const fs::path out = dir / ("out-" + archive.stem().string());
        std::string error;
        EXPECT_EQ(GXZipLib::unzipFile(archive.string(), out.string(), ziplib::GXZipLimits(), &error), 0)
            << archive << ": " << error;
        EXPECT_EQ(tree(out), expected) << archive;
    }
}

// Archives of more entries than the end record can count, or whose sizes zip64 extra fields
// carry: read whole, or refused with the reason, never unpacked in part as if whole.
TEST_F(ZipArchiveTest, Zip64RecordsAreReadAndAnUncountedDirectoryIsRefused)
{
    // 200,000 empty files in 200 folders, as Python's zipfile writes them: the end record
    // counts 0xFFFF, the zip64 one all.
    std::vector<HandEntry> many;
    many.reserve(200000);
    char name[32];
    for (int i = 0; i < 200000; ++i) {
        std::snprintf(name, sizeof name, "d%03d/f%06d", i / 1000, i);
        many.push_back({name, {}, false});
    }
    Zip64Layout endOnly;
    endOnly.endRecord = true;
    const fs::path out = dir / "many";
    std::string error;
    ASSERT_EQ(unzipBytes(handArchive(many, {}, endOnly), out, &error), 0) << error;
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 200000u);
    EXPECT_TRUE(fs::exists(out / "d199" / "f199999"));

    // The same directory behind a plain end record, whose 16-bit count wraps to 3392: the
    // records past the count are seen, and the archive is refused whole.
    const fs::path wrapped = dir / "wrapped";
    EXPECT_EQ(unzipBytes(handArchive(many), wrapped, &error), -2);
    EXPECT_NE(error.find("holds more entries than the 3392 its end record counts"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(wrapped));
}

TEST_F(ZipArchiveTest, SizesInZip64ExtraFieldsAreRead)
{
    const Bytes text = textLike(30000, 11);
    const std::vector<HandEntry> entries{{"hello.txt", bytesOf("hello world\n")}, {"deep/text.txt", text},
                                         {"stored.bin", randomBytes(5000, 12), false}, {"empty.txt", {}}};
    Zip64Layout python; // zipfile's force_zip64: local headers only
    python.localSizes = true;
    Zip64Layout zipFz; // zip -fz
    zipFz.localSizes = true;
    zipFz.centralUncompressed = true;
    zipFz.endRecord = true;
    zipFz.endAllOnes = true;
    Zip64Layout all;
    all.centralAll = true;
    all.endRecord = true;
    all.endAllOnes = true;
    const struct {
        const char* what;
        Zip64Layout layout;
    } cases[] = {{"local extra fields", python}, {"as zip -fz writes", zipFz}, {"every value in the extra fields", all}};
    for (const auto& c : cases) {
        const fs::path out = dir / c.what;
        std::string error;
        EXPECT_EQ(unzipBytes(handArchive(entries, {}, c.layout), out, &error), 0) << c.what << ": " << error;
        EXPECT_EQ(get(out / "hello.txt"), bytesOf("hello world\n")) << c.what;
        EXPECT_EQ(get(out / "deep" / "text.txt"), text) << c.what;
        EXPECT_EQ(get(out / "stored.bin"), randomBytes(5000, 12)) << c.what;
        EXPECT_TRUE(fs::exists(out / "empty.txt")) << c.what;
    }
    // The caps judge the sizes the extra fields declare as any others.
    Zip64Layout tight = all;
    ziplib::GXZipLimits small;
    small.maxTotalOutput = 20000;
    std::string error;
    EXPECT_EQ(unzipBytes(handArchive(entries, {}, tight), dir / "capped", &error, small), -2);
    EXPECT_NE(error.find("stopped at deep/text.txt"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "capped"));
}

// What the reader does not take is refused with its reason before anything is written.
TEST_F(ZipArchiveTest, WhatTheReaderDoesNotTakeIsRefusedWithTheReason)
{
    const Bytes text = textLike(4000, 13);
    Zip64Layout split;
    split.endRecord = true;
    split.disks = 3;
    Zip64Layout laterDisk;
    laterDisk.endRecord = true;
    laterDisk.disk = 2;
    Zip64Layout noRecord;
    noRecord.endRecord = true;
    const struct {
        const char* what;
        Bytes archive;
        const char* why;
    } cases[] = {
        {"encrypted", handArchive({{"a.txt", {'a'}}, {"secret.txt", text, true, false, 0, false, 6, std::nullopt, std::nullopt, std::nullopt, 0x801}}),
         "secret.txt is encrypted"},
        {"bzip2", handArchive({{"a.txt", {'a'}}, {"b.txt", text, true, false, 0, false, 6, std::nullopt, std::nullopt, 12u}}),
         "b.txt is compressed with bzip2 (method 12), which is not read"},
        {"split over three files", handArchive({{"a.txt", text}}, {}, split), "split over several files"},
        {"a later part of a split archive", handArchive({{"a.txt", text}}, {}, laterDisk), "split over several files"},
    };
    for (const auto& c : cases) {
        const fs::path out = dir / c.what;
        std::string error;
        EXPECT_EQ(unzipBytes(c.archive, out, &error), -2) << c.what;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
    // A locator that points at no zip64 end record.
    Bytes lost = handArchive({{"a.txt", text}}, {}, noRecord);
    const std::size_t locator = lost.size() - 22 - 20;
    std::copy_n(u64(3).begin(), 8, lost.begin() + long(locator + 8));
    std::string error;
    EXPECT_EQ(unzipBytes(lost, dir / "lost", &error), -2);
    EXPECT_NE(error.find("zip64 end of central directory record is missing"), std::string::npos) << error;
}

namespace {

// A job in a child process that unpacks `archive` into `dest` and, the moment its file passes
// 1 MiB, is killed as kill -9 would kill it (no handler, no clean-up) or, with `stop`, stops
// there, its file open, as a live job elsewhere would be. Its process id once it has.
pid_t unzipInAChildUntil1MiB(const Bytes& archive, const fs::path& dest, bool stop)
{
    const pid_t child = ::fork();
    if (child == 0) {
        struct sigaction handler {};
        handler.sa_handler = stop ? +[](int) { ::raise(SIGSTOP); } : +[](int) { ::kill(::getpid(), SIGKILL); };
        ::sigaction(SIGXFSZ, &handler, nullptr);
        struct rlimit limit {1u << 20, 1u << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        GXZipLib::unzipData(archive.data(), archive.size(), dest.string());
        ::_exit(3);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, stop ? WUNTRACED : 0) != child)
        return -1;
    if (stop ? !WIFSTOPPED(status) : !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        return -1;
    return child;
}

// The names of the unpacking's temporaries in `folder`.
std::set<std::string> temporariesIn(const fs::path& folder)
{
    std::set<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(".lumeno-unzip-", 0) == 0)
            found.insert(entry.path().filename().string());
    return found;
}

} // namespace

// A job killed while it writes leaves no cut-short file under the entry's name: the next job
// into the same folder writes the whole file, and takes away what the killed one left.
TEST_F(ZipArchiveTest, AJobKilledWhileWritingLeavesNoCutShortFile)
{
    const Bytes big = textLike(3u << 20, 14);
    const Bytes archive = handArchive({{"first.txt", bytesOf("first")}, {"theme/big.txt", big}, {"last.txt", bytesOf("last")}});
    const fs::path dest = dir / "dest";
    ASSERT_GT(unzipInAChildUntil1MiB(archive, dest, false), 0) << "the child was not killed while writing";
    EXPECT_EQ(get(dest / "first.txt"), bytesOf("first"));
    EXPECT_FALSE(fs::exists(dest / "theme" / "big.txt")) << "a cut-short file has the entry's name";
    EXPECT_EQ(temporariesIn(dest / "theme").size(), 1u);

    std::string error;
    ASSERT_EQ(unzipBytes(archive, dest, &error), 0) << error;
    EXPECT_EQ(get(dest / "theme" / "big.txt"), big);
    EXPECT_EQ(get(dest / "last.txt"), bytesOf("last"));
    EXPECT_EQ(temporariesIn(dest / "theme"), std::set<std::string> {}) << "the killed job's temporary stays";
}

// What a job that died left is taken away by the next job that reaches its folder, also one
// with nothing more to write there; what a live job writes, in another process, is never
// touched, nor a file of that name that is no temporary of ours.
TEST_F(ZipArchiveTest, ADeadJobsTemporaryGoesAndALiveOnesStays)
{
    const Bytes big = textLike(3u << 20, 15);
    const Bytes archive = handArchive({{"theme/big.txt", big}});
    const fs::path dest = dir / "dest";
    const pid_t live = unzipInAChildUntil1MiB(archive, dest, true);
    ASSERT_GT(live, 0) << "the child did not stop while writing";
    // Ended whatever this test meets: a stopped child would hold the test's output open.
    struct Ended {
        pid_t pid;
        ~Ended()
        {
            if (pid > 0 && ::kill(pid, SIGKILL) == 0)
                ::waitpid(pid, nullptr, 0);
        }
    } ended {live};
    const std::set<std::string> living = temporariesIn(dest / "theme");
    ASSERT_EQ(living.size(), 1u);
    // A job that dies beside it, which left the live one alone.
    ASSERT_GT(unzipInAChildUntil1MiB(archive, dest, false), 0) << "the child was not killed while writing";
    ASSERT_EQ(temporariesIn(dest / "theme").size(), 2u);
    // Names like ours that are not: another length, a folder.
    put(dest / "theme" / ".lumeno-unzip-notes.txt", std::string("someone's notes"));
    fs::create_directories(dest / "theme" / ".lumeno-unzip-0123456789abcdef");

    std::string error;
    ASSERT_EQ(unzipBytes(archive, dest, &error), 0) << error;
    EXPECT_EQ(get(dest / "theme" / "big.txt"), big);
    EXPECT_EQ(temporariesIn(dest / "theme"),
              (std::set<std::string> {*living.begin(), ".lumeno-unzip-notes.txt", ".lumeno-unzip-0123456789abcdef"}));

    // The live job ends as a killed one: the next job, which finds the file there and writes
    // nothing, takes its temporary away.
    ::kill(live, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(live, &status, 0), live);
    ended.pid = 0;
    ASSERT_EQ(unzipBytes(archive, dest, &error), 0) << error;
    EXPECT_EQ(temporariesIn(dest / "theme"),
              (std::set<std::string> {".lumeno-unzip-notes.txt", ".lumeno-unzip-0123456789abcdef"}));
    EXPECT_EQ(get(dest / "theme" / "big.txt"), big);
}

TEST_F(ZipArchiveTest, PeerStreamsAndDataDescriptorStyleHeaders)
{
    std::vector<HandEntry> entries;
    for (int level : {1, 6, 9}) {
        HandEntry e{"zlib-" + std::to_string(level) + ".bin", mixed(80000, static_cast<std::uint32_t>(level))};
        e.zlibLevel = level;
        e.zeroLocalSizes = level == 9; // sizes only in the directory
        entries.push_back(e);
    }
    entries.push_back({"folder/", {}, false});
    entries.push_back({"a/b/c/deep.txt", {'d'}});
    ASSERT_EQ(unzipBytes(handArchive(entries), dir / "x"), 0);
    for (const auto& e : entries) {
        if (e.name.back() != '/') {
            EXPECT_EQ(get(dir / "x" / e.name), e.data) << e.name;
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "x" / "folder"));
}

TEST_F(ZipArchiveTest, EndRecordSearch)
{
    const Bytes base = handArchive({{"a.txt", {'a'}}}, Bytes(65535, 'c'));
    EXPECT_EQ(unzipBytes(base, dir / "long-comment"), 0);
    EXPECT_TRUE(fs::exists(dir / "long-comment" / "a.txt"));

    // More than 65,999 bytes after the record: not found.
    Bytes far = handArchive({{"a.txt", {'a'}}});
    far.resize(far.size() + 66000, 'j');
    EXPECT_EQ(unzipBytes(far, dir / "far"), -2);

    // Two end records: the one nearer the end wins.
    const Bytes inner = handArchive({{"an-inner-entry-with-a-long-name.txt", {'i'}}});
    const Bytes two = handArchive({{"outer.txt", {'o'}}}, Bytes(inner.end() - 22, inner.end()));
    EXPECT_EQ(unzipBytes(two, dir / "two"), -2); // the inner record's directory is not there
    ziplib::CGXZipArchive a;
    EXPECT_EQ(a.LoadZipData(two.data(), two.size()), -2);

    // A signature in the last 21 bytes cannot start a whole record and is skipped.
    Bytes tail = base;
    const std::uint8_t sig[4] = {0x50, 0x4B, 0x05, 0x06};
    std::copy(sig, sig + 4, tail.end() - 10);
    EXPECT_EQ(unzipBytes(tail, dir / "tail"), 0);
}

TEST_F(ZipArchiveTest, DamagedRecordsAreRefused)
{
    const Bytes good = handArchive({{"a.txt", textLike(3000, 4)}, {"b.txt", textLike(3000, 5)}});
    const std::size_t end = good.size() - 22;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        long expected;
    };
    auto put32at = [](Bytes& b, std::size_t at, std::uint32_t v) { std::copy_n(u32(v).begin(), 4, b.begin() + static_cast<long>(at)); };
    const std::vector<Case> cases = {
        {"no entries", [&](Bytes& b) { b[end + 8] = 0; b[end + 9] = 0; }, -2},
        {"more entries than records", [&](Bytes& b) { b[end + 8] = 3; }, -2},
        {"directory offset past the end", [&](Bytes& b) { put32at(b, end + 16, 0xFFFFFF00u); }, -2},
        {"name length past the end", [&](Bytes& b) {
             const std::size_t dirStart = b[end + 16] | (b[end + 17] << 8);
             b[dirStart + 28] = 0xFF; b[dirStart + 29] = 0xFF; }, -2},
        {"local header signature", [&](Bytes& b) { b[0] = 'X'; }, -2},
        {"local offset past the end", [&](Bytes& b) {
             const std::size_t dirStart = b[end + 16] | (b[end + 17] << 8);
             put32at(b, dirStart + 42, 0x7FFFFFFF); }, -2},
        {"compressed size past the end", [&](Bytes& b) {
             const std::size_t dirStart = b[end + 16] | (b[end + 17] << 8);
             put32at(b, dirStart + 20, 0x00FFFFFF); }, -2},
        {"corrupt deflate data", [&](Bytes& b) { for (std::size_t i = 40; i < 200; ++i) b[i] ^= 0xA5; }, -2},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        std::string error;
        EXPECT_EQ(unzipBytes(bad, dir / "d" / c.what, &error), c.expected) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Truncated at every length, the archive gives a result code, never a crash.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
        const long rc = GXZipLib::unzipData(cut.data(), cut.size(), (dir / "cut").string());
        EXPECT_TRUE(rc == 0 || rc == -2) << n << " gave " << rc;
    }
}

TEST_F(ZipArchiveTest, DecompressionBombsAreStopped)
{
    // 64 MiB of zeros deflate to about 64 KB: far beyond 200 times.
    const Bytes bomb = handArchive({{"zeros.bin", Bytes(64u << 20, 0)}});
    std::string error;
    EXPECT_EQ(unzipBytes(bomb, dir / "bomb", &error), -2);
    EXPECT_NE(error.find("expands more than 200"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "bomb" / "zeros.bin"));

    // Small, very regular files are fine whatever their ratio.
    EXPECT_EQ(unzipBytes(handArchive({{"blank.bmp", Bytes(1u << 20, 0)}}), dir / "blank"), 0);

    // The total over all entries.
    ziplib::GXZipLimits tight;
    tight.maxTotalOutput = 1u << 20;
    const Bytes many = handArchive({{"a.txt", textLike(700000, 6)}, {"b.txt", textLike(700000, 7)}});
    EXPECT_EQ(unzipBytes(many, dir / "many", &error, tight), -2);
    EXPECT_NE(error.find("unpacks to more than 1048576 bytes"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "many")); // the first file went with the stopped job

    // Lifting the caps lets the bomb through.
    ziplib::GXZipLimits loose;
    loose.maxExpansionRatio = 2000;
    EXPECT_EQ(unzipBytes(bomb, dir / "loose", &error, loose), 0);
    EXPECT_EQ(fs::file_size(dir / "loose" / "zeros.bin"), 64u << 20);
}

// Central records that share one local entry: a small archive that would unpack one stream
// over and over is refused before anything is written.
TEST_F(ZipArchiveTest, EntriesWhoseDataOverlapAreRefused)
{
    const Bytes one = handArchive({{"payload.bin", textLike(300000, 9)}});
    // The central record of the single entry, repeated under other names.
    const std::size_t endAt = one.size() - 22;
    const std::size_t dirStart = one[endAt + 16] | (one[endAt + 17] << 8) | (one[endAt + 18] << 16);
    const Bytes record(one.begin() + long(dirStart), one.begin() + long(endAt));
    Bytes body(one.begin(), one.begin() + long(dirStart));
    Bytes central;
    const int copies = 50;
    for (int i = 0; i < copies; ++i) {
        Bytes r = record;
        const std::string name = "copy" + std::to_string(1000 + i) + ".bi";
        ASSERT_EQ(name.size(), std::string("payload.bin").size());
        std::copy(name.begin(), name.end(), r.begin() + 46);
        append(central, r);
    }
    Bytes shared = body;
    append(shared, central);
    append(shared, u32(0x06054B50));
    append(shared, u32(0));
    append(shared, u16(copies));
    append(shared, u16(copies));
    append(shared, u32(static_cast<std::uint32_t>(central.size())));
    append(shared, u32(static_cast<std::uint32_t>(body.size())));
    append(shared, u16(0));
    std::string error;
    EXPECT_EQ(unzipBytes(shared, dir / "shared", &error), -2);
    EXPECT_NE(error.find("overlap"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "shared"));
    // The single entry alone is fine.
    EXPECT_EQ(unzipBytes(one, dir / "one"), 0);
    EXPECT_EQ(get(dir / "one" / "payload.bin"), textLike(300000, 9));
}

// Deep or numerous folders stop the job, and a stopped job takes back what it made while
// what was there before stays.
TEST_F(ZipArchiveTest, FolderTreesAreBoundedAndAStoppedJobLeavesNothing)
{
    std::string deep;
    for (int i = 0; i < 65; ++i)
        deep += "d/";
    ziplib::GXZipLimits few;
    few.maxFolders = 3;
    struct Case {
        const char* what;
        std::vector<HandEntry> entries;
        ziplib::GXZipLimits limits;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"deep", {{"first.txt", {'1'}}, {deep + "x.txt", {'X'}}}, {}, "more than 64 components"},
        {"deep folder entry", {{"first.txt", {'1'}}, {deep, {}, false}}, {}, "more than 64 components"},
        {"many", {{"a/b/one.txt", {'1'}}, {"c/", {}, false}, {"e/f.txt", {'2'}}}, few, "more than 3 folders"},
        {"bomb after good entries",
         {{"keep/first.txt", {'1'}}, {"keep/second.txt", {'2'}}, {"zeros.bin", Bytes(64u << 20, 0)}},
         {},
         "expands more than 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dest = dir / "dest" / c.what;
        fs::create_directories(dest / "keep");
        put(dest / "keep" / "mine.txt", std::string("the user's"));
        std::string error;
        EXPECT_EQ(unzipBytes(handArchive(c.entries), dest, &error, c.limits), -2);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(tree(dest), (std::map<std::string, Bytes>{{"keep/", {}}, {"keep/mine.txt", bytesOf("the user's")}}));
    }
    // Within the bounds the same shapes unpack.
    std::string fine;
    for (int i = 0; i < 63; ++i)
        fine += "d/";
    EXPECT_EQ(unzipBytes(handArchive({{fine + "x.txt", {'X'}}}), dir / "fine"), 0);
    EXPECT_EQ(get(dir / "fine" / (fine + "x.txt")), Bytes{'X'});
}

TEST_F(ZipArchiveTest, FailedWritesAreReportedAndCleanedUp)
{
    // A file-size limit makes the write fail even for root.
    const Bytes archive = handArchive({{"big.txt", textLike(200000, 8)}});
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 10000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const long rc = unzipBytes(archive, dir / "w", &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(rc, -4);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "w" / "big.txt")); // the incomplete file is gone

    // The same limit while packing: the archive cannot be written.
    const fs::path theme = makeTheme();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    const long packed = GXZipLib::zipFiles(theme.string(), (dir / "t.zip").string());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(packed, -4);
}

// What an entry declares is judged before anything is written: a 4 MB archive declaring 4 GiB,
// or 400 entries of 4 MiB (1.6 GiB together), are refused at once, in little memory, with the
// entry named and nothing on disk.
TEST_F(ZipArchiveTest, DeclaredSizesPastTheCapsAreRefusedBeforeAnythingIsWritten)
{
    const Bytes fourGiB = zerosStream(4096);
    ASSERT_LT(fourGiB.size(), 6u << 20);
    const Bytes zeros4MiB = zlibCompress(Bytes(4u << 20, 0), 9, -15);
    std::vector<HandEntry> many;
    for (int i = 0; i < 400; ++i)
        many.push_back({"part" + std::to_string(i) + ".bin", Bytes(), true, false, 0, false, 6, 4u << 20, zeros4MiB});
    ziplib::GXZipLimits loose;
    loose.maxExpansionRatio = 2000;
    const struct {
        const char* what;
        Bytes archive;
        ziplib::GXZipLimits limits;
        const char* why;
    } cases[] = {
        {"one entry of 4 GiB", handArchive({{"huge.bin", Bytes(), true, false, 0, false, 6, 0xFFFFFFFFu, fourGiB}}),
         ziplib::GXZipLimits(), "huge.bin expands more than 200 times"},
        {"the same with the ratio lifted", handArchive({{"huge.bin", Bytes(), true, false, 0, false, 6, 0xFFFFFFFFu, fourGiB}}),
         loose, "unpacks to more than 1073741824 bytes (stopped at huge.bin"},
        {"400 entries of 4 MiB", handArchive(many), loose, "unpacks to more than 1073741824 bytes (stopped at part256.bin"},
    };
    for (const auto& c : cases) {
        const fs::path dest = dir / "out";
        EXPECT_TRUE(refusedInLittleMemory(c.archive, dest, c.limits, c.why)) << c.what;
        EXPECT_FALSE(fs::exists(dest)) << c.what;
    }
}

// An entry is held to the size it declares as it inflates: what runs past it never reaches the
// file, and the job stops there, in little memory, leaving nothing.
TEST_F(ZipArchiveTest, AnEntryIsHeldToTheSizeItDeclares)
{
    const Bytes fourGiB = zerosStream(4096);
    const Bytes text = textLike(100000, 3);
    const struct {
        const char* what;
        HandEntry entry;
        const char* why;
    } cases[] = {
        {"4 GiB declared as 1 MiB", {"liar.bin", Bytes(), true, false, 0, false, 6, 1u << 20, fourGiB},
         "liar.bin unpacks to more than the 1048576 bytes it declares"},
        {"a text declared shorter", {"short.txt", text, true, false, 0, false, 6, 99990u, std::nullopt},
         "short.txt unpacks to more than the 99990 bytes it declares"},
        {"a stored text declared shorter", {"stored.txt", text, false, false, 0, false, 6, 5000u, std::nullopt},
         "stored.txt unpacks to more than the 5000 bytes it declares"},
        {"a text declared longer", {"long.txt", text, true, false, 0, false, 6, 100001u, std::nullopt},
         "long.txt unpacks to fewer than the 100001 bytes it declares"},
    };
    for (const auto& c : cases) {
        const Bytes archive = handArchive({c.entry});
        // The pieces handed on stop at the declared size.
        ziplib::CGXZipArchive parsed;
        ASSERT_EQ(parsed.LoadZipData(archive.data(), archive.size()), 0) << c.what;
        std::uint64_t handed = 0;
        ziplib::CGXZipEntry::Flaw flaw = ziplib::CGXZipEntry::Flaw::None;
        EXPECT_EQ(parsed.entries().front()->UncompressTo(
                      [&](const std::uint8_t*, std::size_t length) {
                          handed += length;
                          return true;
                      },
                      &flaw),
                  -2)
            << c.what;
        EXPECT_LE(handed, parsed.entries().front()->uncompressedSize()) << c.what;

        const fs::path dest = dir / "out";
        EXPECT_TRUE(refusedInLittleMemory(archive, dest, ziplib::GXZipLimits(), c.why)) << c.what;
        EXPECT_FALSE(fs::exists(dest)) << c.what;
    }
}
