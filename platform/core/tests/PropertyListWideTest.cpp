// Wide arrays, as a settings file, a clipboard payload or a journal may hold them, read in time
// that grows with the file, however deep they lie. This program runs under a ctest time-out of
// a few seconds: a million entries read in well under a second, where a reader that looks each
// one up from the start of the array, or compares each with all the containers above it, takes
// many minutes.
#include "platform/core/PropertyList.h"

#include <QByteArray>
#include <QVariant>

#include <gtest/gtest.h>

using platform::PropertyList;

namespace {

constexpr int kEntries = 1000000;

// A binary list of the given objects, the first on top, with offsets of four bytes and
// references of `refSize` bytes.
QByteArray binaryList(const QList<QByteArray>& objects, int refSize)
{
    QByteArray data("bplist00");
    QList<quint32> offsets;
    for (const QByteArray& object : objects) {
        offsets.append(quint32(data.size()));
        data += object;
    }
    const quint64 table = quint64(data.size());
    for (quint32 offset : offsets)
        for (int i = 3; i >= 0; --i)
            data += char((offset >> (8 * i)) & 0xff);
    data += QByteArray(6, 0);
    data += char(4);
    data += char(refSize);
    for (quint64 field : { quint64(objects.size()), quint64(0), table })
        for (int i = 7; i >= 0; --i)
            data += char((field >> (8 * i)) & 0xff);
    return data;
}

// The marker of a container of `count` entries (0xA0 an array, 0xD0 a dictionary), the count
// in the four-byte integer that follows.
QByteArray container(unsigned char kind, quint32 count)
{
    QByteArray marker(1, char(kind | 0x0f));
    marker += char(0x12);
    for (int i = 3; i >= 0; --i)
        marker += char((count >> (8 * i)) & 0xff);
    return marker;
}

} // namespace

TEST(PropertyList, WideArraysReadInTimeLinearInTheFile)
{
    // [7, 7, ...]: a million one-byte references to one integer, 1 MB.
    const QByteArray top = binaryList({ container(0xA0, kEntries) + QByteArray(kEntries, char(1)), QByteArray("\x10\x07", 2) }, 1);
    // {"items": [8, 8, ...]}, as a settings file holds such a list.
    const QByteArray inDictionary = binaryList(
        { container(0xD0, 1) + QByteArray("\x01\x02", 2), QByteArray("\x55" "items", 6),
          container(0xA0, kEntries) + QByteArray(kEntries, char(3)), QByteArray("\x10\x08", 2) },
        1);

    const auto list = PropertyList::fromData(top);
    ASSERT_TRUE(list);
    const QVariantList items = list->toList();
    ASSERT_EQ(items.size(), kEntries);
    EXPECT_EQ(items.first(), QVariant(qlonglong(7)));
    EXPECT_EQ(items.last(), QVariant(qlonglong(7)));

    const auto map = PropertyList::fromData(inDictionary);
    ASSERT_TRUE(map);
    const QVariantList held = map->toMap().value(QStringLiteral("items")).toList();
    ASSERT_EQ(held.size(), kEntries);
    EXPECT_EQ(held.last(), QVariant(qlonglong(8)));
}

// A million containers written binary (a catalog archive holds a dictionary a record) and read
// back, in time linear in their number.
TEST(PropertyList, ManyContainersWriteBinaryInTimeLinearInTheirNumber)
{
    QVariantList records;
    records.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        records.append(QVariant(QVariantList()));
    records.append(QVariant(QVariantMap { { QStringLiteral("last"), QStringLiteral("record") } }));
    ASSERT_EQ(records.size(), kEntries + 1);
    const auto written = PropertyList::toData(records, PropertyList::Format::Binary);
    ASSERT_TRUE(written);
    PropertyList::Format format = PropertyList::Format::Xml;
    const auto back = PropertyList::fromData(*written, nullptr, &format);
    ASSERT_TRUE(back);
    EXPECT_EQ(format, PropertyList::Format::Binary);
    EXPECT_EQ(*back, QVariant(records));
}

// A wide array far down: every entry is one value, whatever the depth of the containers around
// it (the reader allows 256).
TEST(PropertyList, DeepWideArraysReadInTimeLinearInTheFile)
{
    constexpr int kDepth = 250;
    constexpr int kWide = 4 * kEntries;
    // Object 0 the top, 1 to kDepth - 1 arrays of one entry each, then the wide array of
    // one-byte... references of four bytes to the integer after it.
    QList<QByteArray> objects;
    for (quint32 level = 0; level + 1 < kDepth; ++level) {
        QByteArray one(1, char(0xA1));
        for (int i = 3; i >= 0; --i)
            one += char(((level + 1) >> (8 * i)) & 0xff);
        objects.append(one);
    }
    QByteArray wide = container(0xA0, kWide);
    const quint32 leaf = kDepth;
    QByteArray reference;
    for (int i = 3; i >= 0; --i)
        reference += char((leaf >> (8 * i)) & 0xff);
    wide += reference.repeated(kWide);
    objects.append(wide);
    objects.append(QByteArray("\x10\x05", 2));
    const auto value = PropertyList::fromData(binaryList(objects, 4));
    ASSERT_TRUE(value);
    QVariant inner = *value;
    for (int level = 0; level + 1 < kDepth; ++level) {
        ASSERT_EQ(inner.toList().size(), 1) << level;
        inner = inner.toList().first();
    }
    const QVariantList items = inner.toList();
    ASSERT_EQ(items.size(), kWide);
    EXPECT_EQ(items.last(), QVariant(qlonglong(5)));
}
