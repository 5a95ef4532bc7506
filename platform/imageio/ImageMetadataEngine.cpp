// The metadata engine over exiv2, in a library of its own that ImageMetadata.cpp loads at
// the first metadata read or written (ImageMetadataFunctions.h).
#include "platform/imageio/ImageMetadataFunctions.h"

#include "platform/imageio/ImageProperties.h"

// exiv2 0.27 hands images out as std::auto_ptr; the deprecation is theirs, not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>

namespace platform {

namespace {

namespace ip = imageprops;

void initialiseOnce()
{
    // The XMP toolkit must be set up before threads use it; messages go nowhere. It fails
    // only for want of memory, with an exception of its own that no caller would know: told
    // as what it is, and tried again at the next call. Not through call_once: an exception
    // leaving pthread_once has the C library load its unwinder, which fails in little memory.
    static std::mutex lock;
    static std::atomic<bool> ready { false };
    // The acquire here pairs with the release at the end: a thread that sees true also sees the
    // finished set-up, and reads metadata without taking the lock.
    if (ready.load(std::memory_order_acquire))
        return;
    std::lock_guard guard(lock);
    // Another thread may have finished the set-up while this one waited. The mutex already orders
    // the two, so a relaxed load is enough.
    if (ready.load(std::memory_order_relaxed))
        return;
    try {
        Exiv2::XmpParser::initialize();
    } catch (...) {
        throw std::bad_alloc();
    }
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    // Stored last: a throw above leaves it false, which is what lets the next call try again.
    ready.store(true, std::memory_order_release);
}

// Tags of IFD0 that describe the picture. Layout tags (strips, tiles, sub-IFD pointers,
// sample formats) stay out: writing them into another file would break it.
const QStringList& tiffDescriptiveTags()
{
    static const QStringList tags {
        QStringLiteral("Compression"), QStringLiteral("PhotometricInterpretation"),
        QStringLiteral("DocumentName"), QStringLiteral("ImageDescription"), QStringLiteral("Make"),
        QStringLiteral("Model"), QStringLiteral("Orientation"), QStringLiteral("XResolution"),
        QStringLiteral("YResolution"), QStringLiteral("ResolutionUnit"), QStringLiteral("Software"),
        QStringLiteral("TransferFunction"), QStringLiteral("DateTime"), QStringLiteral("Artist"),
        QStringLiteral("HostComputer"), QStringLiteral("Copyright"), QStringLiteral("WhitePoint"),
        QStringLiteral("PrimaryChromaticities"),
    };
    return tags;
}

// Read-only: they follow from how the picture is encoded.
bool isEncodingTag(const QString& name)
{
    return name == QLatin1String("Compression") || name == QLatin1String("PhotometricInterpretation");
}

// exiv2's EXIF tag names where the dictionary's differ.
const QList<QPair<QString, QString>>& exifNameMap()
{
    static const QList<QPair<QString, QString>> map {
        {QStringLiteral("FlashpixVersion"), QStringLiteral("FlashPixVersion")},
        {QStringLiteral("FocalLengthIn35mmFilm"), QStringLiteral("FocalLenIn35mmFilm")},
        {QStringLiteral("SubSecTime"), QStringLiteral("SubsecTime")},
        {QStringLiteral("SubSecTimeOriginal"), QStringLiteral("SubsecTimeOriginal")},
        {QStringLiteral("SubSecTimeDigitized"), QStringLiteral("SubsecTimeDigitized")},
    };
    return map;
}

// Names outside the map are spelt alike on both sides and pass through unchanged.
QString exifDictionaryName(const QString& exivName)
{
    for (const auto& [exiv, dict] : exifNameMap())
        if (exiv == exivName)
            return dict;
    return exivName;
}

// The inverse of exifDictionaryName, over the same map: a pair added there serves both reading and
// writing.
QString exifExivName(const QString& dictName)
{
    for (const auto& [exiv, dict] : exifNameMap())
        if (dict == dictName)
            return exiv;
    return dictName;
}

// Knows both spellings of the Flashpix tag, because toVariant is asked with the dictionary's name
// and valueText with exiv2's.
bool isVersionTag(const QString& name)
{
    return name == ip::kExifVersion || name == ip::kExifFlashPixVersion || name == QLatin1String("FlashpixVersion");
}

// "0230" -> (2, 3); "0221" -> (2, 2, 1).
QVariantList versionFromDigits(const QByteArray& digits)
{
    QVariantList version;
    // Data too short for four digits gives an empty list.
    if (digits.size() < 4)
        return version;
    auto digit = [&](int i) { return digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0; };
    // The major number takes two digits, so "1000" gives (10, 0). A byte that is no digit counts
    // as 0, and a last digit of 0 is left out.
    version << digit(0) * 10 + digit(1) << digit(2);
    if (digit(3) != 0)
        version << digit(3);
    return version;
}

// (2, 3) -> "0230".
QByteArray digitsFromVersion(const QVariant& value)
{
    const QVariantList parts = value.toList();
    // A value that is not a list may be the four characters themselves, such as "0230". Other
    // lengths give an empty array, which makes putExif write nothing.
    if (parts.isEmpty()) {
        const QByteArray text = value.toByteArray();
        return text.size() == 4 ? text : QByteArray();
    }
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    const int fix = parts.value(2).toInt();
    // The text has two places for the major number and one for each of the others: (2, 31) does
    // not fit and gives an empty array. A missing third part counts as 0.
    if (major < 0 || major > 99 || minor < 0 || minor > 9 || fix < 0 || fix > 9)
        return {};
    return QByteArray::number(major).rightJustified(2, '0') + QByteArray::number(minor) + QByteArray::number(fix);
}

// Value::copy writes size() bytes into memory it is given, so the array gets its full length
// first. toVariant asks this of text and single-byte types, where the byte order changes nothing.
QByteArray valueBytes(const Exiv2::Value& value)
{
    QByteArray bytes(static_cast<int>(value.size()), '\0');
    if (!bytes.isEmpty())
        value.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::littleEndian);
    return bytes;
}

// A tag with one value reads as a plain number, one with several as a list; asList undoes this
// when writing. An empty list stays a list.
QVariant numberOrList(const QVariantList& list)
{
    if (list.size() == 1)
        return list.first();
    return list;
}

// The stored type picks the form of the result. The name matters for byte data alone, where
// version tags and ComponentsConfiguration have forms of their own.
QVariant toVariant(const QString& name, const Exiv2::Value& value)
{
    const long count = value.count();
    switch (value.typeId()) {
    case Exiv2::asciiString:
    case Exiv2::string: {
        QByteArray text = valueBytes(value);
        // EXIF text is stored with a closing NUL, and some is padded with more; left in, they
        // would become characters of the string.
        while (!text.isEmpty() && text.endsWith('\0'))
            text.chop(1);
        return QString::fromUtf8(text);
    }
    case Exiv2::comment:
        return QString::fromStdString(static_cast<const Exiv2::CommentValue&>(value).comment());
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::signedByte: {
        QVariantList list;
        for (long i = 0; i < count; ++i)
            list << qint64(value.toLong(i));
        return numberOrList(list);
    }
    case Exiv2::unsignedRational:
    case Exiv2::signedRational: {
        QVariantList list;
        for (long i = 0; i < count; ++i) {
            const Exiv2::Rational r = value.toRational(i);
            // A zero denominator, as in 0/0, reads as 0.0, so that no infinity or NaN enters the
            // dictionary.
            list << (r.second != 0 ? double(r.first) / double(r.second) : 0.0);
        }
        return numberOrList(list);
    }
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble: {
        QVariantList list;
        for (long i = 0; i < count; ++i)
            list << double(value.toFloat(i));
        return numberOrList(list);
    }
    case Exiv2::unsignedByte:
    case Exiv2::undefined: {
        const QByteArray bytes = valueBytes(value);
        if (isVersionTag(name))
            return versionFromDigits(bytes);
        // These become numbers: a single byte 3 reads as 3, and the unsigned bytes 2 3 0 0 as the
        // list (2, 3, 0, 0). Longer undefined data goes out as raw bytes below, a form valueText
        // takes back.
        if (name == ip::kExifComponentsConfiguration || value.typeId() == Exiv2::unsignedByte || bytes.size() == 1) {
            QVariantList list;
            // Through unsigned char, so that 0xFF reads as 255 where char is signed.
            for (char c : bytes)
                list << int(static_cast<unsigned char>(c));
            return numberOrList(list);
        }
        return bytes;
    }
    default:
        return QString::fromStdString(value.toString());
    }
}

// Rationals as exact fractions where the number allows it: 72 -> "72/1", 2.2 -> "22/10".
QString rationalText(double v, bool isSigned)
{
    // Empty for NaN, infinity, or a negative number meant for an unsigned tag; valueText then
    // gives up the whole value.
    if (!std::isfinite(v) || (!isSigned && v < 0))
        return {};
    // Takes the smallest power of ten that makes the numerator whole: 0.125 gives 1.25, then 12.5,
    // then 125, hence "125/1000".
    for (qint64 denominator : {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL}) {
        const double numerator = v * double(denominator);
        // The tolerance forgives the rounding error of the multiplication; the bound keeps the
        // numerator within a signed 32-bit number, as EXIF rationals need.
        if (std::fabs(numerator - std::round(numerator)) < 1e-9 && std::fabs(numerator) < 2147483647.0)
            return QStringLiteral("%1/%2").arg(qint64(std::round(numerator))).arg(denominator);
    }
    // Reached by numbers such as 1/3, whose numerator is still 33333.33 at the last denominator;
    // exiv2 picks a close fraction from the float.
    const Exiv2::Rational r = Exiv2::floatToRationalCast(float(v));
    return QStringLiteral("%1/%2").arg(r.first).arg(r.second);
}

// Lets callers loop over one value and many alike. A byte array counts as one value and is not
// split.
QVariantList asList(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList();
    return {value};
}

// The value in the text form that exiv2 parses for the tag's type; empty when it does not fit.
QString valueText(const QString& name, Exiv2::TypeId type, const QVariant& value)
{
    QStringList parts;
    switch (type) {
    case Exiv2::asciiString:
    case Exiv2::string:
    case Exiv2::comment:
        return value.toString();
    case Exiv2::unsignedRational:
    case Exiv2::signedRational:
        for (const QVariant& v : asList(value)) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            // One element that is no number, or that rationalText turns down, empties the result
            // for all: a shortened list would shift the meaning of the rest, as in the degrees,
            // minutes and seconds of a GPS position.
            const QString text = ok ? rationalText(d, type == Exiv2::signedRational) : QString();
            if (text.isEmpty())
                return {};
            parts << text;
        }
        return parts.join(QLatin1Char(' '));
    case Exiv2::undefined:
    case Exiv2::unsignedByte: {
        QByteArray bytes;
        if (isVersionTag(name)) {
            bytes = digitsFromVersion(value);
        } else if (name == ip::kExifComponentsConfiguration && value.typeId() != QMetaType::QVariantList) {
            // Here the four components come packed in one number, the first in the highest byte:
            // 0x01020300 gives the bytes 1, 2, 3, 0. A list of four numbers, the form toVariant
            // makes, takes the last branch instead.
            const quint32 word = value.toUInt();
            bytes.append(char(word >> 24));
            bytes.append(char(word >> 16));
            bytes.append(char(word >> 8));
            bytes.append(char(word));
        } else if (value.typeId() == QMetaType::QByteArray) {
            bytes = value.toByteArray();
        } else {
            for (const QVariant& v : asList(value))
                bytes.append(char(v.toInt()));
        }
        // exiv2 parses byte data from decimal numbers parted by spaces, so the version (2, 3)
        // becomes "0230" and then "48 50 51 48".
        for (char c : bytes)
            parts << QString::number(static_cast<unsigned char>(c));
        return parts.join(QLatin1Char(' '));
    }
    default:
        for (const QVariant& v : asList(value)) {
            bool ok = false;
            const qint64 n = v.toLongLong(&ok);
            // As with rationals, one element that does not convert gives up the whole value.
            if (!ok)
                return {};
            parts << QString::number(n);
        }
        return parts.join(QLatin1Char(' '));
    }
}

QVariantMap readImage(Exiv2::Image& image)
{
    // exifData() and iptcData() are filled by this call; before it they are empty.
    image.readMetadata();
    QVariantMap tiff, exif, gps, iptc;
    QVariantMap result;
    for (const Exiv2::Exifdatum& datum : image.exifData()) {
        const QString group = QString::fromStdString(datum.groupName());
        const QString name = QString::fromStdString(datum.tagName());
        if (name.startsWith(QLatin1String("0x")))
            continue;  // tags exiv2 has no name for
        // exiv2's groups name the directory a tag stands in: Image is IFD0, Photo the Exif
        // directory. Tags of other groups, such as the thumbnail's, are passed over.
        if (group == QLatin1String("Image")) {
            if (tiffDescriptiveTags().contains(name))
                tiff.insert(name, toVariant(name, datum.value()));
        } else if (group == QLatin1String("Photo")) {
            // A maker's private block, which may hold offsets of its own, and a pointer to another
            // directory: both are tied to the file they came from.
            if (name == QLatin1String("MakerNote") || name == QLatin1String("InteroperabilityTag"))
                continue;
            const QString dictName = exifDictionaryName(name);
            exif.insert(dictName, toVariant(dictName, datum.value()));
        } else if (group == QLatin1String("GPSInfo")) {
            gps.insert(name, toVariant(name, datum.value()));
        }
    }
    for (const Exiv2::Iptcdatum& datum : image.iptcData()) {
        const QString name = QString::fromStdString(datum.tagName());
        const QVariant value = QString::fromStdString(datum.toString());
        // IPTC allows some datasets to repeat. With the keywords "sea" and "sun", the first is
        // stored as a string and the second turns it into the list ("sea", "sun"), which write()
        // takes apart again.
        if (iptc.contains(name)) {
            QVariantList list = asList(iptc.value(name));
            list << value;
            iptc.insert(name, list);
        } else {
            iptc.insert(name, value);
        }
    }
    if (!tiff.isEmpty())
        result.insert(ip::kTIFFDictionary, tiff);
    if (!exif.isEmpty())
        result.insert(ip::kExifDictionary, exif);
    if (!gps.isEmpty())
        result.insert(ip::kGPSDictionary, gps);
    if (!iptc.isEmpty())
        result.insert(ip::kIPTCDictionary, iptc);
    if (tiff.contains(ip::kTIFFOrientation))
        result.insert(ip::kOrientation, tiff.value(ip::kTIFFOrientation));
    return result;
}

// Adds one tag and never replaces one, so callers erase the old entry first. A null value, one
// that does not fit the tag's type or a name exiv2 does not know adds nothing and reports nothing;
// the rest of the dictionary is still written.
void putExif(Exiv2::ExifData& data, const QString& group, const QString& name, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return;
    try {
        Exiv2::ExifKey key(QStringLiteral("Exif.%1.%2").arg(group, name).toStdString());
        const Exiv2::TypeId type = key.defaultTypeId();
        const QString text = valueText(name, type, value);
        // Empty text means the value did not fit, except for ASCII tags, where an empty string is
        // a value in its own right.
        if (text.isEmpty() && type != Exiv2::asciiString)
            return;
        Exiv2::Value::AutoPtr v = Exiv2::Value::create(type);
        // A non-zero result means exiv2 could not parse the text for this type.
        if (v->read(text.toStdString()) != 0)
            return;
        // add() stores a copy; v still owns and frees its own.
        data.add(key, v.get());
    } catch (const Exiv2::AnyError&) {
        // A name exiv2 does not know: nothing to write it as.
    }
}

QVariantMap readFile(const QString& path)
{
    // Outside the try, so that its bad_alloc reaches the caller instead of passing for a file
    // without metadata.
    initialiseOnce();
    try {
        // A file, never a URL: exiv2 would fetch names that look like one.
        Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(QFile::encodeName(path).toStdString()));
        // The image takes over the io, and io is null from here on. A format exiv2 does not
        // recognise ends as an empty map, by the null check or the handler.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (!image.get())
            return {};
        return readImage(*image);
    } catch (const std::exception&) {
        return {};
    }
}

QVariantMap readData(const QByteArray& bytes)
{
    initialiseOnce();
    if (bytes.isEmpty())
        return {};
    try {
        Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
        if (!image.get())
            return {};
        return readImage(*image);
    } catch (const std::exception&) {
        return {};
    }
}

// Opens the encoded bytes, edits a copy of their EXIF, builds the IPTC anew, drops XMP and reads
// the rewritten file back from exiv2's memory. `encoded` is assigned as the last step, so after a
// failure it still holds the picture as the encoder made it.
bool write(QByteArray* encoded, const QVariantMap& properties, QString* error)
{
    initialiseOnce();
    if (!encoded || encoded->isEmpty()) {
        if (error)
            *error = QStringLiteral("no image data");
        return false;
    }
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(encoded->constData()), long(encoded->size()));
        if (!image.get()) {
            if (error)
                *error = QStringLiteral("unknown image format");
            return false;
        }
        // Must come before the copy of the EXIF data below: without it the copy would be empty,
        // and setting it would lose the encoder's own tags.
        image->readMetadata();
        // What the encoder wrote stays (a TIFF's strips live in IFD0) unless the dictionary
        // names the tag: then its value, or nothing for a null value, replaces it.
        Exiv2::ExifData exif = image->exifData();
        auto erase = [&exif](const QString& group, const QString& name) {
            const std::string key = QStringLiteral("Exif.%1.%2").arg(group, name).toStdString();
            // Takes out all entries with the key, since exiv2's container can hold several under
            // one name.
            exif.erase(std::remove_if(exif.begin(), exif.end(), [&](const Exiv2::Exifdatum& d) { return d.key() == key; }),
                       exif.end());
        };
        const QVariantMap tiff = properties.value(ip::kTIFFDictionary).toMap();
        for (auto it = tiff.cbegin(); it != tiff.cend(); ++it) {
            // Skipped before the erase, so the encoder's own tag survives: a Compression read from
            // a TIFF does not end up describing a JPEG.
            if (!tiffDescriptiveTags().contains(it.key()) || isEncodingTag(it.key()))
                continue;
            // Erase first, then put: putExif appends, and the old value would stay beside the new
            // one. A null value stops after the erase, which is how a tag is removed.
            erase(QStringLiteral("Image"), it.key());
            putExif(exif, QStringLiteral("Image"), it.key(), it.value());
        }
        // Runs after the TIFF dictionary, so the top-level orientation wins: with 6 there and 1
        // here, 1 is written.
        if (properties.contains(ip::kOrientation)) {
            erase(QStringLiteral("Image"), ip::kTIFFOrientation);
            putExif(exif, QStringLiteral("Image"), ip::kTIFFOrientation, properties.value(ip::kOrientation));
        }
        const QVariantMap exifDict = properties.value(ip::kExifDictionary).toMap();
        for (auto it = exifDict.cbegin(); it != exifDict.cend(); ++it) {
            // Both calls need exiv2's spelling: FocalLenIn35mmFilm erases and writes
            // FocalLengthIn35mmFilm. With the dictionary's name the old tag would stay and the new
            // one be refused as unknown.
            erase(QStringLiteral("Photo"), exifExivName(it.key()));
            putExif(exif, QStringLiteral("Photo"), exifExivName(it.key()), it.value());
        }
        const QVariantMap gps = properties.value(ip::kGPSDictionary).toMap();
        for (auto it = gps.cbegin(); it != gps.cend(); ++it) {
            erase(QStringLiteral("GPSInfo"), it.key());
            putExif(exif, QStringLiteral("GPSInfo"), it.key(), it.value());
        }

        // Starts empty, unlike the EXIF data: IPTC already in the picture is replaced as a whole,
        // and a dictionary without any clears it.
        Exiv2::IptcData iptc;
        const QVariantMap iptcDict = properties.value(ip::kIPTCDictionary).toMap();
        for (auto it = iptcDict.cbegin(); it != iptcDict.cend(); ++it) {
            // A list writes one dataset an element, so ("sea", "sun") under Keywords gives two.
            for (const QVariant& v : asList(it.value())) {
                if (v.isNull())
                    continue;
                // A name exiv2 does not know throws from IptcKey. Caught here, it costs that value
                // alone; the outer handler would fail the whole write.
                try {
                    Exiv2::IptcKey key(QStringLiteral("Iptc.Application2.%1").arg(it.key()).toStdString());
                    Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::IptcDataSets::dataSetType(
                        key.tag(), key.record()));
                    if (value->read(v.toString().toStdString()) == 0)
                        iptc.add(key, value.get());
                } catch (const Exiv2::AnyError&) {
                }
            }
        }
        // The setters change the image object only; writeMetadata() carries them into its bytes,
        // so it has to follow all three.
        image->setExifData(exif);
        image->setIptcData(iptc);
        image->clearXmpData();
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // Writing may leave the position anywhere, and read() starts from the current one; without
        // the seek the result could lack its beginning.
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf buffer = io.read(long(io.size()));
        if (buffer.size_ <= 0) {
            if (error)
                *error = QStringLiteral("the metadata could not be written");
            return false;
        }
        *encoded = QByteArray(reinterpret_cast<const char*>(buffer.pData_), int(buffer.size_));
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

} // namespace

} // namespace platform

// C linkage keeps the name plain, so it can be looked up in the loaded library; the visibility
// attribute exports it even when the library is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const platform::imagemetadata::Functions* lumenoImageMetadataFunctions()
{
    // The table is static, so the pointer handed out stays good while the library is loaded. Its
    // entries are matched by position: their order must follow the fields of Functions.
    static const platform::imagemetadata::Functions functions { &platform::readFile, &platform::readData,
                                                                &platform::write };
    return &functions;
}

#pragma GCC diagnostic pop
