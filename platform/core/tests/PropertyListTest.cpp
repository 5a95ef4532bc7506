#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointF>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

using platform::PropertyList;

namespace {

QVariantMap sample()
{
    QVariantMap inner;
    inner.insert(QStringLiteral("Caption"), QStringLiteral("Calendrier · カレンダー · 😀"));
    inner.insert(QStringLiteral("Negative"), qlonglong(-42));
    inner.insert(QStringLiteral("Big"), qlonglong(1) << 40);
    inner.insert(QStringLiteral("Ratio"), 0.625);
    inner.insert(QStringLiteral("Off"), false);
    inner.insert(QStringLiteral("Empty"), QVariantList());
    QVariantMap root;
    root.insert(QStringLiteral("AddOnEntryData"), inner);
    root.insert(QStringLiteral("List"), QVariantList { qlonglong(1), QStringLiteral("two"), QVariantMap(), true });
    root.insert(QStringLiteral("When"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), QTimeZone::utc()));
    root.insert(QStringLiteral("Before2001"), QDateTime(QDate(1999, 12, 31), QTime(12, 0, 0), QTimeZone::utc()));
    root.insert(QStringLiteral("Blob"), QByteArray("\x00\x01\xff\xfe plist", 10));
    return root;
}

} // namespace

TEST(PropertyList, RoundTripsBothFormats)
{
    const QVariantMap original = sample();
    for (auto format : { PropertyList::Format::Xml, PropertyList::Format::Binary }) {
        QString error;
        auto bytes = PropertyList::toData(original, format, &error);
        ASSERT_TRUE(bytes) << error.toStdString();
        PropertyList::Format seen {};
        auto back = PropertyList::fromData(*bytes, &error, &seen);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(seen, format);
        EXPECT_EQ(back->toMap(), original);
        const QVariantMap inner = back->toMap().value("AddOnEntryData").toMap();
        EXPECT_EQ(inner.value("Negative").metaType().id(), QMetaType::LongLong);
        EXPECT_EQ(inner.value("Off").metaType().id(), QMetaType::Bool);
        EXPECT_EQ(back->toMap().value("When").toDateTime().toSecsSinceEpoch(),
                  original.value("When").toDateTime().toSecsSinceEpoch());
    }
}

TEST(PropertyList, WritesFilesPrivatelyAndReadsThemBack)
{
    testsupport::TempHome home;
    const QString path = home.file("settings.plist");
    QString error;
    ASSERT_TRUE(PropertyList::writeFile(path, sample(), &error)) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(testsupport::readFile(path).startsWith("<?xml"));
    auto back = PropertyList::readDictionaryFile(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, sample());

    // A value that cannot be stored leaves the old file as it was.
    QVariantMap bad = sample();
    bad.insert("Point", QVariant::fromValue(QPointF(1, 2)));
    EXPECT_FALSE(PropertyList::writeFile(path, bad, &error));
    EXPECT_NE(error.indexOf("QPointF"), -1) << error.toStdString();
    EXPECT_EQ(*PropertyList::readDictionaryFile(path), sample());
}

TEST(PropertyList, RefusesValuesItCannotStore)
{
    const QVariant cases[] = { QVariant(), QVariant(qulonglong(1) << 63),
                               QVariant(std::numeric_limits<double>::infinity()), QVariant(QDateTime()) };
    for (const QVariant& v : cases) {
        QString error;
        EXPECT_FALSE(PropertyList::toData(QVariantMap { { "k", v } }, PropertyList::Format::Xml, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(PropertyList, MalformedInputGivesAReasonAndNoValue)
{
    const QByteArray xml = *PropertyList::toData(sample());
    const QByteArray bin = *PropertyList::toData(sample(), PropertyList::Format::Binary);
    QByteArray deep = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 10000; ++i)
        deep += "<array>";
    for (int i = 0; i < 10000; ++i)
        deep += "</array>";
    deep += "</plist>";
    QByteArray badTrailer = bin;
    badTrailer[badTrailer.size() - 1] = char(0xff); // offset table beyond the end
    QByteArray hugeCount = bin;
    for (int i = 0; i < 8; ++i)
        hugeCount[hugeCount.size() - 24 + i] = char(0x7f);

    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        { "empty", QByteArray() },
        { "not a plist", QByteArray("hello world") },
        { "xml cut in half", xml.left(xml.size() / 2) },
        { "xml cut before the end tag", xml.left(xml.lastIndexOf("</plist>")) },
        { "unclosed dict", QByteArray("<plist version=\"1.0\"><dict><key>a</key><string>b</string></plist>") },
        { "key without value", QByteArray("<plist version=\"1.0\"><dict><key>a</key></dict></plist>") },
        { "bad integer", QByteArray("<plist version=\"1.0\"><integer>12abc</integer></plist>") },
        { "bad base64", QByteArray("<plist version=\"1.0\"><data>!!!!</data></plist>") },
        { "nested too deeply", deep },
        { "binary header only", QByteArray("bplist00") },
        { "binary cut", bin.left(bin.size() - 5) },
        { "binary bad trailer", badTrailer },
        { "binary huge object count", hugeCount },
    };
    for (const auto& c : cases) {
        QString error;
        auto value = PropertyList::fromData(c.data, &error);
        EXPECT_FALSE(value) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

namespace {

QByteArray xmlOf(const char* tag, const char* text)
{
    return QByteArray("<plist version=\"1.0\"><") + tag + ">" + text + "</" + tag + "></plist>";
}

// A binary list whose only object is a 16-byte integer with the given high and low halves.
QByteArray binaryWideInteger(quint64 high, quint64 low)
{
    QByteArray data("bplist00");
    data += char(0x14);
    for (quint64 half : { high, low })
        for (int i = 7; i >= 0; --i)
            data += char((half >> (8 * i)) & 0xff);
    data += char(8); // offset table: the object at 8
    data += QByteArray(6, 0);
    data += char(1); // offset size
    data += char(1); // reference size
    for (quint64 field : { quint64(1), quint64(0), quint64(25) })
        for (int i = 7; i >= 0; --i)
            data += char((field >> (8 * i)) & 0xff);
    return data;
}

} // namespace

TEST(PropertyList, NumbersReadExactlyOrAreRefused)
{
    const struct {
        QByteArray data;
        QVariant expected;
    } read[] = {
        { xmlOf("integer", "9223372036854775807"), qlonglong(std::numeric_limits<qint64>::max()) },
        { xmlOf("integer", "-9223372036854775808"), qlonglong(std::numeric_limits<qint64>::min()) },
        { xmlOf("integer", "+5"), qlonglong(5) },
        { xmlOf("integer", " -0 "), qlonglong(0) },
        { xmlOf("real", "-infinity"), -std::numeric_limits<double>::infinity() },
        { xmlOf("real", "+INF"), std::numeric_limits<double>::infinity() },
        { xmlOf("real", "2.5e-3"), 2.5e-3 },
        { binaryWideInteger(0, 42), qlonglong(42) },
        { binaryWideInteger(~quint64(0), quint64(1) << 63), qlonglong(std::numeric_limits<qint64>::min()) },
    };
    for (const auto& c : read) {
        QString error;
        auto value = PropertyList::fromData(c.data, &error);
        ASSERT_TRUE(value) << c.data.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(*value, c.expected) << c.data.toStdString();
        EXPECT_EQ(value->metaType(), c.expected.metaType()) << c.data.toStdString();
    }
    auto nan = PropertyList::fromData(xmlOf("real", "NaN"));
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(nan->toDouble()));

    // Values libplist would read as something else.
    const struct {
        const char* what;
        QByteArray data;
    } refused[] = {
        { "2^64-1, read as -1", xmlOf("integer", "18446744073709551615") },
        { "2^63, read as INT64_MIN", xmlOf("integer", "9223372036854775808") },
        { "below INT64_MIN", xmlOf("integer", "-9223372036854775809") },
        { "leading zero, read as octal", xmlOf("integer", "010") },
        { "hexadecimal", xmlOf("integer", "0x10") },
        { "xinf, read as 0.0", xmlOf("real", "xinf") },
        { "infinityx", xmlOf("real", "infinityx") },
        { "nan(1)", xmlOf("real", "nan(1)") },
        { "1.5abc", xmlOf("real", "1.5abc") },
        { "binary 2^64-1, read as -1", binaryWideInteger(0, ~quint64(0)) },
        { "binary 2^64", binaryWideInteger(1, 0) },
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(PropertyList::fromData(c.data, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(PropertyList, MissingFileAndWrongTopLevelAreReported)
{
    testsupport::TempHome home;
    QString error;
    EXPECT_FALSE(PropertyList::readFile(home.file("nothing.plist"), &error));
    EXPECT_NE(error.indexOf("nothing.plist"), -1);
    ASSERT_TRUE(PropertyList::writeFile(home.file("list.plist"), QVariantList { 1, 2 }));
    EXPECT_FALSE(PropertyList::readDictionaryFile(home.file("list.plist"), &error));
    EXPECT_NE(error.indexOf("dictionary"), -1);
}
