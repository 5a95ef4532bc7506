// The forward pass against descriptors the package's own code computed on the same crops
// (tools/facenet/check-descriptors.mjs; FACENET_WRITE_CROPS=DIR writes the crops as raw
// RGB), and the loader's refusals.
#include "platform/facenet/FaceDescriptorNet.h"
#include "platform/facenet/FaceDetectorNet.h"
#include "platform/facenet/Sha256.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Ends in a slash because file names are appended to it directly.
const std::string kHtml = "/usr/share/doc/opencv-doc/opencv4/html/";

// One reference case: a picture, the face's box in it as x, y, width and height, and the expected
// start of its descriptor.
struct Crop {
    const char* file;
    cv::Rect box;
    float first[8]; // the package's first eight values
};

// Face boxes plus 10 % per side, resampled to 150 x 150 with OpenCV's area filter.
const Crop kCrops[] = {
    {"230501201_1.jpg", {78, 175, 446, 446},
     {-0.0998993814f, 0.0435299315f, 0.0483614504f, -0.0858624205f, -0.138888508f, 0.0299390294f, -0.0225201715f,
      -0.00456955377f}},
    {"227943776_1.jpg", {93, 78, 217, 217},
     {-0.156605706f, 0.0961444974f, 0.0323948748f, -0.0673583299f, -0.0545087196f, -0.0113438088f, 0.0277781282f,
      -0.0449329354f}},
};

// Returns an empty Mat when the picture is not there, which the caller turns into a skip. The box
// is used unclipped, so it must lie inside the picture.
cv::Mat crop(const Crop& c)
{
    const cv::Mat picture = cv::imread(kHtml + c.file, cv::IMREAD_COLOR);
    if (picture.empty())
        return {};
    cv::Mat small, rgb;
    cv::resize(picture(c.box), small, cv::Size(150, 150), 0, 0, cv::INTER_AREA);
    // The conversion allocates a fresh 150 x 150 image without gaps between rows; the test relies
    // on that when it writes the pixels as one run of 150 * 150 * 3 bytes.
    cv::cvtColor(small, rgb, cv::COLOR_BGR2RGB);
    return rgb;
}

TEST(FaceDescriptorNet, AgreesWithThePackageOnRealFaces)
{
    facenet::FaceDescriptorNet net;
    std::string error;
    ASSERT_TRUE(net.load(facenet::FaceDescriptorNet::defaultManifestPath(), &error)) << error;
    // Null when the variable is not set, and then no crops are written. The folder it names must
    // already exist, as the stream does not create it.
    const char* write = std::getenv("FACENET_WRITE_CROPS");
    std::vector<facenet::FaceDescriptorNet::Descriptor> d;
    for (const Crop& c : kCrops) {
        const cv::Mat rgb = crop(c);
        if (rgb.empty())
            GTEST_SKIP() << "opencv-doc is not installed";
        if (write) {
            std::ofstream out(std::string(write) + "/" + c.file + ".rgb", std::ios::binary);
            out.write(reinterpret_cast<const char*>(rgb.data), 150 * 150 * 3);
        }
        // Descriptors are kept in the order of kCrops, so d[0] and d[1] below are the two
        // different faces.
        d.push_back(net.describe(rgb.data, static_cast<int>(rgb.step)));
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(d.back()[static_cast<size_t>(i)], c.first[i], 2e-5) << c.file << " value " << i;
    }
    // Two different men lie apart: beyond the distance where the library's similarity is 0.
    EXPECT_GT(facenet::FaceDescriptorNet::distance(d[0], d[1]), 0.5f);
}

TEST(FaceDescriptorNet, RefusesMissingOrMisshapenWeights)
{
    const auto dir = std::filesystem::temp_directory_path() / "facenet-test";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of its statement, so the file is complete when the
    // path is returned and can be passed straight to load().
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // The cases fail at successive stages: text that does not parse, a path leaving the folder,
    // too few bytes, and a tensor that does not suit the network. In the third, 7 * 7 * 3 * 32
    // floats need 18816 bytes and "short" has 5. In the fourth, "four" is exactly one float, so
    // the bytes fit their manifest and the refusal must come from what the network looks for.
    const struct {
        const char* manifest;
        const char* weights;
    } cases[] = {
        {"not json", ""},
        {R"([{"paths":["../w.bin"],"weights":[]}])", ""},
        {R"([{"paths":["w.bin"],"weights":[{"name":"conv32_down/conv/filters","shape":[7,7,3,32],"dtype":"float32"}]}])", "short"},
        {R"([{"paths":["w.bin"],"weights":[{"name":"fc","shape":[1],"dtype":"float32"}]}])", "four"},
    };
    // Listed among the installed weights, so that what is refused is their shape.
    const auto digest = [](const std::string& text) {
        return facenet::sha256Hex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    for (const auto& c : cases) {
        write("w.bin", c.weights);
        // Rewritten for each case because both files change. The two spaces between digest and
        // name are the form readDigests expects.
        write("weights.sha256", digest(c.manifest) + "  m.json\n" + digest(c.weights) + "  w.bin\n");
        facenet::FaceDescriptorNet net;
        std::string error;
        // The manifest is written while the argument is evaluated, so it is on disk before load()
        // starts.
        EXPECT_FALSE(net.load(write("m.json", c.manifest), &error)) << c.manifest;
        // The messages for a missing list, an unlisted file and a wrong digest all contain
        // "installed". Its absence shows that the refusal came from a later stage.
        EXPECT_EQ(error.find("installed"), std::string::npos) << error;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(net.loaded());
    }
    facenet::FaceDescriptorNet net;
    // Also covers a call without an error string, which must fail quietly rather than write
    // through null.
    EXPECT_FALSE(net.load((dir / "none.json").string()));
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// The lengths reach different padding cases. The 56-byte message needs two final blocks, since 56
// + 9 exceeds 64; a million bytes are exactly 15625 blocks, so the last block holds just the mark
// and the length.
TEST(FaceNetworks, Sha256OfKnownMessages)
{
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.text.data());
        // Both entry points are held to the published digests, so an error common to the two would
        // still show.
        EXPECT_EQ(facenet::sha256Hex(bytes, c.text.size()), c.digest) << c.text.size();
        EXPECT_EQ(facenet::sha256HexPortable(bytes, c.text.size()), c.digest) << c.text.size();
    }
}

// The processor's SHA instructions (where it has them) and the plain code agree on every
// length around the block size and on a large buffer.
TEST(FaceNetworks, Sha256ThroughTheShaInstructionsIsThePlainOnes)
{
    std::vector<uint8_t> bytes(3 << 20);
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    uint32_t x = 12345;
    for (uint8_t& b : bytes) {
        x = x * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        b = uint8_t(x >> 24);
    }
    // Up to 200 bytes, that is three blocks and 8 more, so tails of 0 to 63 bytes occur with and
    // without whole blocks before them.
    for (size_t n = 0; n <= 200; ++n)
        EXPECT_EQ(facenet::sha256Hex(bytes.data(), n), facenet::sha256HexPortable(bytes.data(), n)) << n;
    EXPECT_EQ(facenet::sha256Hex(bytes.data(), bytes.size()), facenet::sha256HexPortable(bytes.data(), bytes.size()));
    // Starts one byte in, so the 16-byte loads are unaligned. The length leaves a tail of 57
    // bytes, which needs two final blocks, and the range still ends inside the buffer.
    EXPECT_EQ(facenet::sha256Hex(bytes.data() + 1, bytes.size() - 7), facenet::sha256HexPortable(bytes.data() + 1, bytes.size() - 7));
}

// The shipped weights copied, then damaged in place (their size kept) or their digests
// taken away: neither network loads, and each says which file it refused.
TEST(FaceNetworks, WeightsDamagedInPlaceOrWithoutTheirDigestsAreRefused)
{
    // The shipped folder is just the source of the copies; the damage is done in a temporary
    // folder.
    const std::string shipped = facenet::FaceDescriptorNet::defaultManifestPath();
    const auto from = std::filesystem::path(shipped).parent_path();
    const auto dir = std::filesystem::temp_directory_path() / "facenet-damage-test";
    const struct {
        const char* file; // damaged, or taken away when it is the digests' list
        bool zeroed;
        // A part of the message that must appear, so that a refusal for another reason does not
        // pass.
        const char* said;
    } cases[] = {
        {"face_recognition_model.bin", true, "face_recognition_model.bin is damaged"},
        {"face_recognition_model.bin", false, "face_recognition_model.bin is damaged"},
        {"ssd_mobilenetv1_model.bin", true, "ssd_mobilenetv1_model.bin is damaged"},
        {"ssd_mobilenetv1_model-weights_manifest.json", false, "ssd_mobilenetv1_model-weights_manifest.json is damaged"},
        {"weights.sha256", false, "digests of the installed weights are missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from a fresh copy. The old one must go first, because copy() without
        // options reports an error when a target file exists.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(from, dir);
        const auto target = dir / c.file;
        if (std::string(c.file) == "weights.sha256") {
            std::filesystem::remove(target);
        } else {
            // Opening for both reading and writing keeps the content, where output alone would
            // empty the file.
            std::fstream f(target, std::ios::in | std::ios::out | std::ios::binary);
            std::vector<char> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
            // Either clears the whole file or flips one bit in every 997th byte. XOR with 0x20
            // changes each byte it touches ('a' becomes 'A'), so the file differs for certain
            // while its length stays the same.
            for (size_t i = 0; i < bytes.size(); i += c.zeroed ? 1 : 997)
                bytes[i] = c.zeroed ? '\0' : char(bytes[i] ^ 0x20);
            // Reading has moved the position to the end; without going back, the bytes would be
            // appended and the size would change.
            f.seekp(0);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        std::string descriptorError, detectorError;
        // Fresh objects for each case, so nothing loaded earlier can affect the result.
        facenet::FaceDescriptorNet descriptor;
        facenet::FaceDetectorNet detector;
        const bool descriptorLoads =
            descriptor.load((dir / "face_recognition_model-weights_manifest.json").string(), &descriptorError);
        const bool detectorLoads = detector.load((dir / "ssd_mobilenetv1_model-weights_manifest.json").string(), &detectorError);
        // rfind with position 0 tests for a prefix.
        const bool recognition = std::string(c.file).rfind("face_recognition", 0) == 0;
        const bool detection = std::string(c.file).rfind("ssd", 0) == 0;
        // The conditions are crossed on purpose: damage to one network's file must leave the other
        // loading. For the digest list both flags are false, so both networks must refuse.
        EXPECT_EQ(descriptorLoads, detection) << descriptorError;
        EXPECT_EQ(detectorLoads, recognition) << detectorError;
        // When the list is missing both networks report an error; the detector's is the one
        // examined.
        const std::string& said = recognition ? descriptorError : detectorError;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    // The copy as shipped loads.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(from, dir);
    facenet::FaceDescriptorNet descriptor;
    // The control for the cases above: it shows that copying alone does not cause a refusal.
    EXPECT_TRUE(descriptor.load((dir / "face_recognition_model-weights_manifest.json").string()));
    std::filesystem::remove_all(dir);
}

} // namespace
