/*
 * Builds test inputs as raw bytes and runs the setup and teardown around each helper test. Store
 * files are put together from little-endian int32 fields, while features and dictionary blobs take
 * their sizes from the library. The free functions that need the library initialise it and shut it
 * down only if their own initialise call returned MNL_OK. The fixture sets the folder path before
 * a test calls open(), and takes everything down in reverse.
 */
#include "MnlTestSupport.h"

#include "facematch/api/MNL.h"
#include "platform/core/StandardFolders.h"

#include <vector>

namespace mnltest {

QByteArray le32(int32_t v)
{
    const uint32_t u = uint32_t(v);
    // The shifts work on the unsigned copy, so negatives split cleanly: -2 becomes FE FF FF FF.
    const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
    return QByteArray(b, 4);
}

int32_t readLe32(const QByteArray& data, qsizetype at)
{
    // Read as unsigned bytes, since a sign-extended 0x80 or above would spill into the higher
    // bytes; at + 3 must lie inside data.
    const auto* b = reinterpret_cast<const uint8_t*>(data.constData() + at);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

int32_t featureSize()
{
    const bool mine = MNLinitialize() == MNL_OK;
    int32_t size = 0;
    MNLgetFeatureSize(&size);
    if (mine)
        MNLuninitialize();
    return size;
}

QByteArray fakeFeature(int seed)
{
    QByteArray f(featureSize(), Qt::Uninitialized);
    // Start state of a xorshift generator, which would stay at 0 forever if it began there.
    uint32_t x = 2463534242u + uint32_t(seed) * 7919u;
    for (char& c : f) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x & 0xFF);
    }
    return f;
}

QByteArray blobWithPersons(int32_t first, int32_t persons)
{
    // Made in the library's own state, which is put back to empty afterwards.
    const bool mine = MNLinitialize() == MNL_OK;
    int32_t n = 0;
    MNLgetPersonalIDCount(&n);
    EXPECT_EQ(n, 0) << "blobWithPersons needs an empty library";
    // Every person gets this same feature; only the ids differ.
    const QByteArray feature = fakeFeature(first);
    for (int32_t i = 0; i < persons; ++i) {
        int32_t id = 0;
        uint8_t isNew = 0;
        EXPECT_EQ(MNLregisterFeature(int32_t(feature.size()), reinterpret_cast<const uint8_t*>(feature.constData()),
                                     first + i, &id, &isNew),
                  MNL_OK);
    }
    int32_t size = 0, actual = 0;
    MNLgetDictionaryDataSize(&size);
    std::vector<uint8_t> blob(static_cast<size_t>(size));
    EXPECT_EQ(MNLgetDictionaryData(size, blob.data(), &actual), MNL_OK);
    for (int32_t i = 0; i < persons; ++i)
        MNLremoveFeaturesOfPersonalID(first + i);
    if (mine)
        MNLuninitialize();
    return QByteArray(reinterpret_cast<const char*>(blob.data()), actual);
}

QByteArray storeBytes(int32_t maxPersonId, const QList<RecordBytes>& records)
{
    QByteArray out = le32(maxPersonId);
    for (const RecordBytes& r : records) {
        out += le32(r.allocSize);
        out += le32(int32_t(r.payload.size()));
        QByteArray area = r.payload;
        // An allocSize of 8 with 3 payload bytes adds 5 zeros; a payload longer than allocSize is
        // written whole, unpadded.
        area.append(QByteArray(qMax<qsizetype>(0, r.allocSize - area.size()), '\0'));
        out += area;
    }
    return out;
}

void HelperTest::SetUp()
{
    m_home = std::make_unique<testsupport::TempHome>();
    m_folder = platform::StandardFolders::dataFolder() + QStringLiteral("/MNL");
    MNLHelper::setFolderPath(m_folder);
}

void HelperTest::TearDown()
{
    // The helper terminates while its folder path is still set, and the temporary home goes last.
    close();
    MNLHelper::releaseFolderPath();
    MNLuninitialize(); // whatever a test left initialised
    m_home.reset();
}

bool HelperTest::open()
{
    m_helper = MNLHelper::instance();
    return m_helper != nullptr;
}

void HelperTest::close()
{
    if (m_helper) {
        m_helper->terminate();
        m_helper.reset();
    }
}

} // namespace mnltest
