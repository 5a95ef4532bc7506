/*
 * Checks reading and writing of property lists in the XML and binary formats, from plain round
 * trips to input that has to be refused. Most refusals are checked in pairs: no value comes back
 * and the error text says something. Small builders make XML documents and binary lists byte by
 * byte, because the writer would not produce the malformed or extreme ones. The file tests work in
 * a temporary home and also check that a failed write leaves the earlier file in place.
 */
#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointF>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <limits>

using platform::PropertyList;

namespace {

// Holds values that easily change on the way: text beyond ASCII, an integer too large for 32 bits,
// a boolean that must not become a number, empty containers and a date before 2001, the zero point
// of binary dates.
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
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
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
        // The reader has to recognize the format from the bytes alone, as it is not told which one
        // was written.
        EXPECT_EQ(seen, format);
        EXPECT_EQ(back->toMap(), original);
        const QVariantMap inner = back->toMap().value("AddOnEntryData").toMap();
        // Comparing QVariants can convert between number types, so the equality above would not
        // notice an integer or a boolean that came back as another type.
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
    // The settings file is readable and writable by its owner and by nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(testsupport::readFile(path).startsWith("<?xml"));
    auto back = PropertyList::readDictionaryFile(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, sample());

    // A value that cannot be stored leaves the old file as it was.
    QVariantMap bad = sample();
    // QPointF has no counterpart among property list types, and the error has to name the type
    // that was in the way.
    bad.insert("Point", QVariant::fromValue(QPointF(1, 2)));
    EXPECT_FALSE(PropertyList::writeFile(path, bad, &error));
    EXPECT_NE(error.indexOf("QPointF"), -1) << error.toStdString();
    EXPECT_EQ(*PropertyList::readDictionaryFile(path), sample());
}

TEST(PropertyList, RefusesValuesItCannotStore)
{
    // These are an invalid variant, 2^63 as the first value past the signed 64-bit range, an
    // infinite number and an invalid date. Infinity is refused on writing although the reader
    // accepts it in XML.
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
    // Well formed apart from its depth: 10000 arrays inside one another, which a reader that
    // recurses without a limit could answer by running out of stack.
    QByteArray deep = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 10000; ++i)
        deep += "<array>";
    for (int i = 0; i < 10000; ++i)
        deep += "</array>";
    deep += "</plist>";
    QByteArray badTrailer = bin;
    // The trailer's last eight bytes hold the position of the offset table, high byte first, so
    // this changes the lowest byte.
    badTrailer[badTrailer.size() - 1] = char(0xff); // offset table beyond the end
    QByteArray hugeCount = bin;
    // The object count starts 24 bytes before the end. Filling its eight bytes with 0x7f announces
    // far more objects than the data could hold.
    for (int i = 0; i < 8; ++i)
        hugeCount[hugeCount.size() - 24 + i] = char(0x7f);

    // The row with the NUL passes its length of 49 bytes, as the text would otherwise stop at the
    // NUL and test a cut document instead.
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
        { "a NUL byte in a text", QByteArray("<plist version=\"1.0\"><string>a\0b</string></plist>", 49) },
        { "declared in another encoding",
          QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?><plist version=\"1.0\"><string>+AGEAAA-</string></plist>") },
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

// Wraps one value in a minimal document. The text goes in unescaped, so a caller can pass
// spellings the writer would not use.
QByteArray xmlOf(const char* tag, const char* text)
{
    return QByteArray("<plist version=\"1.0\"><") + tag + ">" + text + "</" + tag + "></plist>";
}

// A binary list of the given objects (their bytes, marker first), the first one on top;
// offsets and references take two bytes (see ref()).
QByteArray binaryList(const QList<QByteArray>& objects)
{
    QByteArray data("bplist00");
    QList<int> offsets;
    for (const QByteArray& object : objects) {
        // Offsets count from the start of the data, so the first object is at 8, right behind the
        // header.
        offsets.append(int(data.size()));
        data += object;
    }
    const quint64 table = quint64(data.size());
    // Two bytes, high byte first, which limits the positions of objects to 65535; the largest list
    // built here stays well below that.
    for (int offset : offsets)
        data += char(offset >> 8) + QByteArray(1, char(offset & 0xff));
    // The trailer is 32 bytes long: six zero bytes, the two sizes, then three numbers of eight
    // bytes each.
    data += QByteArray(6, 0);
    data += char(2); // offset size
    data += char(2); // reference size
    // The number of objects, the index of the top object and the start of the offset table,
    // written high byte first.
    for (quint64 field : { quint64(objects.size()), quint64(0), table })
        for (int i = 7; i >= 0; --i)
            data += char((field >> (8 * i)) & 0xff);
    return data;
}

// The index of an object in the list given to binaryList, in the two bytes its trailer announces:
// 1 becomes 00 01 and 300 becomes 01 2c.
QByteArray ref(int index)
{
    return QByteArray(1, char(index >> 8)) + char(index & 0xff);
}

// A list whose only object is a 16-byte integer with the given high and low halves.
QByteArray binaryWideInteger(quint64 high, quint64 low)
{
    // The upper half of the marker says integer and the lower half gives the size as a power of
    // two: 2^4 is 16 bytes.
    QByteArray object(1, char(0x14));
    for (quint64 half : { high, low })
        for (int i = 7; i >= 0; --i)
            object += char((half >> (8 * i)) & 0xff);
    return binaryList({ object });
}

} // namespace

TEST(PropertyList, NumbersReadExactlyOrAreRefused)
{
    // The last two rows are 128-bit values that fit in 64 bits. High half all ones with low half
    // 2^63 means -2^64 + 2^63, which is the smallest qint64.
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
        // The type is compared too, since an integer and a real of the same value could pass as
        // equal.
        EXPECT_EQ(value->metaType(), c.expected.metaType()) << c.data.toStdString();
    }
    // Checked apart from the table because NaN does not compare equal to itself.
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
    // A number that cannot be represented, or is spelled in a doubtful way, must fail the whole
    // document and not turn into a different number.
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
    // A list is a valid top level for writing; it is the dictionary reader that has to turn it
    // down.
    ASSERT_TRUE(PropertyList::writeFile(home.file("list.plist"), QVariantList { 1, 2 }));
    EXPECT_FALSE(PropertyList::readDictionaryFile(home.file("list.plist"), &error));
    EXPECT_NE(error.indexOf("dictionary"), -1);
}

// The file is read by its size: large lists, lists without a size (a pipe) and lists beyond the
// limit each come out whole or are refused.
TEST(PropertyList, FilesOfAnySizeReadWholeOrAreRefused)
{
    testsupport::TempHome home;
    QVariantList many;
    for (int i = 0; i < 20000; ++i)
        many.append(QStringLiteral("entry number %1").arg(i));
    const QVariantMap large { { QStringLiteral("Entries"), many } };
    for (auto format : { PropertyList::Format::Xml, PropertyList::Format::Binary }) {
        const QString path = home.file(format == PropertyList::Format::Xml ? "large.xml.plist" : "large.bin.plist");
        ASSERT_TRUE(PropertyList::writeFile(path, large, nullptr, format));
        // Makes sure the sample stays large in both formats, should its entries ever be shortened.
        ASSERT_GT(QFileInfo(path).size(), 256 * 1024);
        QString error;
        auto back = PropertyList::readDictionaryFile(path, &error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(*back, large);
    }

    const QString fifo = home.file("pipe.plist");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray bytes = *PropertyList::toData(large, PropertyList::Format::Xml);
    // Writing needs a thread of its own: opening a pipe blocks until the other end is opened, and
    // the document is larger than a pipe usually holds.
    std::thread writer([&] {
        QFile out(fifo);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    });
    QString error;
    auto piped = PropertyList::readDictionaryFile(fifo, &error);
    writer.join();
    ASSERT_TRUE(piped) << error.toStdString();
    EXPECT_EQ(*piped, large);

    const QString huge = home.file("huge.plist");
    {
        // The inner block closes the file before it is read. Resizing reaches one byte past the
        // limit without writing any content.
        QFile out(huge);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(PropertyList::kMaxInputSize + 1));
    }
    EXPECT_FALSE(PropertyList::readFile(huge, &error));
    EXPECT_NE(error.indexOf("larger than"), -1) << error.toStdString();
}

// Binary lists that libplist itself would abort on, recurse through or expand without end are
// refused with a reason before it reads them.
TEST(PropertyList, BinaryListsThatWouldBringDownTheReaderAreRefused)
{
    // The marker's upper half says array and its lower half gives the number of elements; here the
    // single element is object 1 of the list.
    const QByteArray array1 = QByteArray(1, char(0xA1)) + ref(1);
    // Marker 0x53 is an ASCII text of three characters. The literal is split so that the letter a
    // is not read as another digit of the hexadecimal escape.
    const QByteArray nulAscii = QByteArray("\x53" "a\0b", 4);
    // A UTF-16 text of two units, 0061 and 0000. The zero byte in front of the letter is ordinary;
    // it is the second unit that makes the NUL.
    const QByteArray nulUtf16 = QByteArray("\x62\0a\0\0", 5);
    // A dictionary whose key holds the NUL: {"a\0b": "x"}.
    const QByteArray dict = QByteArray(1, char(0xD1)) + ref(1) + ref(2);
    // A long text whose length follows the marker, with its NUL far in.
    QByteArray longText = QByteArray("\x5f\x11\x01\x00", 4) + QByteArray(255, 'x') + QByteArray(1, 0);
    // An array holding itself.
    const QByteArray self = QByteArray(1, char(0xA1)) + ref(0);
    // Forty levels of an array that holds the next level twice: 2^40 values once expanded.
    QList<QByteArray> laughs;
    // Level n names object n + 1 twice, so 41 small objects stand for 2^40 values. The size of the
    // data says nothing about the size of the result.
    for (int level = 0; level < 40; ++level)
        laughs.append(QByteArray(1, char(0xA2)) + ref(level + 1) + ref(level + 1));
    laughs.append(QByteArray("\x51" "x", 2));
    // Arrays nested 5000 deep.
    QList<QByteArray> chain;
    // Each array holds the next one, and the last refers to object 5000, the plain value appended
    // below.
    for (int level = 0; level < 5000; ++level)
        chain.append(QByteArray(1, char(0xA1)) + ref(level + 1));
    chain.append(QByteArray(1, char(0x08)));

    // The long text uses marker 0x5f, which puts the length in an integer behind it: 11 01 00 is
    // 256, made of 255 letters and the NUL. The text that is too long announces an eight-byte
    // length starting with 7f ff ff ff.
    const struct {
        const char* what;
        QByteArray data;
        const char* reason;
    } cases[] = {
        { "a text with a NUL", binaryList({ array1, nulAscii }), "NUL" },
        { "a UTF-16 text with a NUL", binaryList({ array1, nulUtf16 }), "NUL" },
        { "a key with a NUL", binaryList({ dict, nulAscii, QByteArray("\x51" "x", 2) }), "NUL" },
        { "a long text with a NUL", binaryList({ array1, longText }), "NUL" },
        { "a text longer than the list", binaryList({ array1, QByteArray("\x5f\x13\x7f\xff\xff\xff", 6) }), "beyond" },
        { "an array inside itself", binaryList({ self }), "inside itself" },
        { "2^40 values by reference", binaryList(laughs), "more values than" },
        { "nested 5000 deep", binaryList(chain), "nested too deeply" },
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(PropertyList::fromData(c.data, &error)) << c.what;
        // The reason is checked as well, so a list refused for some other defect does not count as
        // a pass.
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
    }
    // Shared values that are not containers stay fine: an array naming one text twice.
    const auto twice = PropertyList::fromData(binaryList({ QByteArray(1, char(0xA2)) + ref(1) + ref(1), QByteArray("\x52" "ok", 3) }));
    // Guards against refusing every repeated reference as if it were a cycle.
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->toList(), (QVariantList { QStringLiteral("ok"), QStringLiteral("ok") }));
}

// Texts with characters an XML document cannot carry (a folder named "ctrl\001dir") are
// written so that they read back as they were; a NUL is refused and the old file stays.
TEST(PropertyList, WhatIsWrittenReadsBackWhateverTheTextsHold)
{
    testsupport::TempHome home;
    const QString path = home.file("tree.plist");
    // XML forbids some of these characters outright, and a parser turns a bare carriage return
    // into a line feed, so copying the texts into the document as they are would lose or change
    // them.
    const QString texts[] = {
        QStringLiteral("ctrl\001dir"), QStringLiteral("line\nand\ttab"), QStringLiteral("carriage\rreturn"),
        QStringLiteral("escape \x1b[1m"), QStringLiteral("<&> ]]> \"'"), QStringLiteral("Caf\u00e9 \u65e5\u672c \U0001F600"),
        QString(QChar(0xFFFF)),
    };
    for (const QString& text : texts) {
        // The text is used both as a value and as a key, since the two are written in different
        // places of the document.
        const QVariantMap value { { QStringLiteral("selected"), QVariantList { text } }, { text, true } };
        QString error;
        ASSERT_TRUE(PropertyList::writeFile(path, value, &error)) << error.toStdString();
        const auto back = PropertyList::readDictionaryFile(path, &error);
        ASSERT_TRUE(back) << text.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(*back, value) << text.toStdString();
    }
    const QVariantMap kept { { QStringLiteral("selected"), QStringLiteral("/home/u/Pictures") } };
    ASSERT_TRUE(PropertyList::writeFile(path, kept));
    // The NUL stands once in a value and once in a key; both must stop the write before the file
    // is replaced.
    for (const QVariantMap& bad : { QVariantMap { { QStringLiteral("selected"), QString(QStringLiteral("a%1b")).arg(QChar(0)) } },
                                    QVariantMap { { QString(QStringLiteral("k%1")).arg(QChar(0)), 1 } } }) {
        QString error;
        EXPECT_FALSE(PropertyList::writeFile(path, bad, &error));
        EXPECT_TRUE(error.contains(QLatin1String("NUL"))) << error.toStdString();
        EXPECT_EQ(PropertyList::readDictionaryFile(path), kept);
    }
}

// Binary dates keep their milliseconds on both sides of 2001, however often they are written
// and read; only the second just before 2001 keeps its whole second.
TEST(PropertyList, BinaryDatesBefore2001KeepTheirFraction)
{
    const auto utc = [](int y, int mo, int d, int h, int mi, int s, int ms) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
    };
    // The last row lies half a second before 2001, at -0.5 s. It reads back as 23:59:59.000, the
    // one place where the fraction is given up.
    const struct {
        QDateTime written, read;
    } cases[] = {
        { utc(1999, 12, 31, 23, 59, 58, 4), utc(1999, 12, 31, 23, 59, 58, 4) },
        { utc(1970, 1, 1, 0, 0, 0, 750), utc(1970, 1, 1, 0, 0, 0, 750) },
        { utc(2001, 1, 1, 0, 0, 1, 250), utc(2001, 1, 1, 0, 0, 1, 250) },
        { utc(2000, 12, 31, 23, 59, 59, 500), utc(2000, 12, 31, 23, 59, 59, 0) },
    };
    for (const auto& c : cases) {
        QVariant value = QVariantList { c.written };
        // Each round takes the previous result as input, so even a small drift per write would add
        // up and show.
        for (int round = 0; round < 3; ++round)
            value = *PropertyList::fromData(*PropertyList::toData(value, PropertyList::Format::Binary));
        // Compared as text with milliseconds, so a mismatch prints both dates legibly.
        EXPECT_EQ(value.toList().value(0).toDateTime().toString(Qt::ISODateWithMs), c.read.toString(Qt::ISODateWithMs));
    }
}

// Dates beyond what libplist hands out (32-bit seconds from 2001) are refused, not read as
// another date; the edges of the range read and write back.
TEST(PropertyList, DatesOutsideTheStorableRangeAreRefused)
{
    // Builds a list holding one date from its raw seconds since 2001, which allows values no
    // QDateTime would give, such as NaN.
    const auto binaryDate = [](double seconds) {
        quint64 bits = 0;
        std::memcpy(&bits, &seconds, sizeof bits);
        // Marker 0x33 is a date, followed by the eight bytes of a double, high byte first.
        QByteArray object(1, char(0x33));
        for (int i = 7; i >= 0; --i)
            object += char((bits >> (8 * i)) & 0xff);
        return binaryList({ QByteArray(1, char(0xA1)) + ref(1), object });
    };
    // The limits are those of a signed 32-bit count of seconds. The last row lies half a second
    // below the lowest, so cutting off the fraction before the check would let it through.
    const struct {
        const char* what;
        QByteArray data;
    } refused[] = {
        { "XML 2100", xmlOf("date", "2100-01-01T00:00:00Z") },
        { "XML 1900", xmlOf("date", "1900-01-01T00:00:00Z") },
        { "binary 1e10 s", binaryDate(1e10) },
        { "binary NaN", binaryDate(std::nan("")) },
        { "binary just before the range", binaryDate(-2147483648.5) },
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(PropertyList::fromData(c.data, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String("outside the storable range"))) << c.what << ": " << error.toStdString();
    }
    for (const double seconds : { -2147483648.0, 2147483647.0 }) {
        const auto read = PropertyList::fromData(binaryDate(seconds));
        ASSERT_TRUE(read) << seconds;
        const QDateTime date = read->toList().value(0).toDateTime();
        // 978307200 is the number of seconds from 1970 to 2001, so the upper edge 2147483647
        // becomes 3125790847 in Unix time.
        EXPECT_EQ(date.toSecsSinceEpoch(), qint64(seconds) + 978307200) << seconds;
        // A date that can be read at the edge must also be accepted by the writer.
        EXPECT_TRUE(PropertyList::toData(*read, PropertyList::Format::Binary)) << seconds;
    }
}

TEST(PropertyList, XmlTextsReadAsWrittenWhicheverWayTheDocumentIsRead)
{
    // The usual prolog with its document type, so these cases look like ordinary files; the rows
    // that need another prolog or none spell out the whole document.
    const QByteArray head("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n");
    auto doc = [&head](const char* body) { return head + body + "\n</plist>\n"; };
    // The inner dictionary of the containers row. Its bytes are spread over two indented lines of
    // base64 in the document and must be joined to "foobar", and the empty text must keep its
    // place at the end.
    const QVariantMap nested { { "b", QVariantList { qlonglong(-7), true, QByteArray("foobar"), QString() } } };
    // Spaces inside a text belong to the value, while line breaks and tabs between containers do
    // not. Of two equal keys the later value wins: a is 1 first and then 2, and 2 is read.
    const struct {
        const char* what;
        QByteArray data;
        QVariant expected;
    } read[] = {
        { "entities and spaces kept", doc("<string> a &amp; b &lt;c&gt; &quot;d&apos; </string>"), QString(" a & b <c> \"d' ") },
        { "lines and tabs", doc("<string>a\n\tb</string>"), QString("a\n\tb") },
        { "characters beyond ASCII", doc("<string>\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80</string>"),
          QString::fromUtf8("\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80") },
        { "a character reference", doc("<string>A&#66;C</string>"), QString("ABC") },
        { "a CDATA section", doc("<string><![CDATA[<x>]]></string>"), QString("<x>") },
        { "an empty text", doc("<string/>"), QString() },
        { "the later of two equal keys", doc("<dict><key>a</key><string>1</string><key>a</key><string>2</string></dict>"),
          QVariantMap { { "a", "2" } } },
        { "containers, comments and data across lines",
          doc("<dict>\n\t<!-- kept apart -->\n\t<key>a</key>\n\t<dict><key>b</key><array><integer>-7</integer><true/>"
              "<data>\n\tZm9v\n\tYmFy\n\t</data><string></string></array></dict>\n</dict>"),
          QVariantMap { { "a", nested } } },
        { "a real and a date", doc("<array><real>0.5</real><date>2024-02-29T23:59:58Z</date></array>"),
          QVariantList { 0.5, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), QTimeZone::utc()) } },
        { "no prolog", QByteArray("<plist version=\"1.0\"><array/></plist>"), QVariantList() },
    };
    for (const auto& c : read) {
        QString error;
        auto value = PropertyList::fromData(c.data, &error);
        ASSERT_TRUE(value) << c.what << ": " << error.toStdString();
        EXPECT_EQ(*value, c.expected) << c.what;
    }

    // Some of these are broken XML, such as the mismatched tag or a first byte of a UTF-8 sequence
    // without its second. Others are well formed but no property list, such as an empty key or
    // loose text in a dictionary.
    const struct {
        const char* what;
        QByteArray data;
    } refused[] = {
        { "an empty key", doc("<dict><key/><true/></dict>") },
        { "two dashes inside a comment", doc("<!-- a -- b --><dict/>") },
        { "]]> in a text", doc("<string>a]]>b</string>") },
        { "an unknown entity", doc("<string>&bogus;</string>") },
        { "a control character", doc("<string>a\x01</string>") },
        { "text that is no UTF-8", doc("<string>\xc3</string>") },
        { "a second value", doc("<dict/><dict/>") },
        { "content after the list", doc("<dict/>") + "<dict/>" },
        { "mismatched end tag", doc("<dict></array>") },
        { "text in a dictionary", doc("<dict>x</dict>") },
        { "a declaration with a stray attribute", QByteArray("<?xml version=\"1.0\" foo=\"x\"?><plist version=\"1.0\"><dict/></plist>") },
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(PropertyList::fromData(c.data, &error)) << c.what;
        // A refusal without a reason would leave the caller nothing to show, so the text is
        // required for each row.
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}
