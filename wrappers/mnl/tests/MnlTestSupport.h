// Shared pieces of the face identification wrapper's tests: a private data folder per
// test with the helper opened on it, store files written byte by byte, and dictionary
// blobs made by the library itself.
#pragma once

#include "wrappers/mnl/MNLHelper.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace mnltest {

// Little-endian int32 as bytes.
QByteArray le32(int32_t v);
int32_t readLe32(const QByteArray& data, qsizetype at);

int32_t featureSize();
// Feature bytes of the library's size, different for each seed (the library does not
// look inside them when registering).
QByteArray fakeFeature(int seed);
// A dictionary blob holding `persons` persons with ids first, first + 1, ..., one feature each.
QByteArray blobWithPersons(int32_t first, int32_t persons);

// A store file: header, then records {alloc, current, payload padded to alloc}.
struct RecordBytes {
    int32_t allocSize;
    QByteArray payload;
};
QByteArray storeBytes(int32_t maxPersonId, const QList<RecordBytes>& records);

class HelperTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the shared helper on the test's folder; fails the test when it cannot.
    bool open();
    void close();
    QString folder() const { return m_folder; }
    QString storePath() const { return m_folder + QStringLiteral("/MNL.dat"); }
    QByteArray storeFile() const { return testsupport::readFile(storePath()); }

    std::unique_ptr<testsupport::TempHome> m_home;
    QString m_folder;
    std::shared_ptr<MNLHelper> m_helper;
};

} // namespace mnltest
