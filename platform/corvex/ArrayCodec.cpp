/*
 * Turns a variant list into a tagged byte string and back. encode writes the three-byte mark and
 * then lets encodeValue and encodeList call each other for nested lists; decode checks the mark
 * and walks the rest with a Reader through decodeAfterTag and decodeValue. A failure travels as
 * false while writing and as the Reader's lasting failed flag while reading, and the two public
 * calls turn either into an empty optional. The writing and the reading switch must agree on tags
 * and payload sizes.
 */
#include "platform/corvex/ArrayCodec.h"

#include <QDateTime>
#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace corvex {

namespace {

// These numbers stand in stored data: changing or reusing one would make lists written earlier
// read back wrongly.
enum Tag : unsigned char {
    kNone = 0, kInt = 1, kUInt = 2, kDouble = 3, kFalse = 4, kTrue = 5, kString = 6,
    kData = 7, kDate = 8, kInvalidDate = 9, kList = 10, kMap = 11,
};

constexpr char kMagic[3] = {'C', 'L', 0x01};

void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putU64(QByteArray& out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

// Writes tag, length and bytes: the text "ab" becomes 6, then 2 0 0 0, then its two bytes. The
// size is tested before anything is appended, and the bound of 2^31 - 1 keeps the length within
// its 32-bit field.
bool putBytes(QByteArray& out, Tag tag, const QByteArray& bytes, QString* error)
{
    if (bytes.size() > qsizetype(0x7fffffff)) {
        if (error)
            *error = QStringLiteral("a value in the list is too large");
        return false;
    }
    out.append(char(tag));
    putU32(out, quint32(bytes.size()));
    out.append(bytes);
    return true;
}

bool encodeValue(QByteArray& out, const QVariant& v, int depth, QString* error);

// A list holding the int 5 becomes 10, 1 0 0 0, 1, 5 0 0 0 0 0 0 0. On false, `out` keeps what was
// written so far; encode then drops it whole.
bool encodeList(QByteArray& out, const QVariantList& list, int depth, QString* error)
{
    out.append(char(kList));
    putU32(out, quint32(list.size()));
    for (const QVariant& e : list) {
        if (!encodeValue(out, e, depth + 1, error))
            return false;
    }
    return true;
}

bool encodeValue(QByteArray& out, const QVariant& v, int depth, QString* error)
{
    // The outer list is at depth 0, so a value may sit at depth 32 and one at 33 is refused. This
    // also bounds the recursion.
    if (depth > ArrayCodec::kMaxDepth) {
        if (error)
            *error = QStringLiteral("the list is nested too deeply");
        return false;
    }
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        out.append(char(kNone));
        return true;
    case QMetaType::Bool:
        out.append(char(v.toBool() ? kTrue : kFalse));
        return true;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        // Narrower signed types are widened to 64 bits, so an int comes back as a qlonglong.
        // Signed and unsigned keep separate tags, or a value with the top bit set would change its
        // sign.
        out.append(char(kInt));
        putU64(out, quint64(v.toLongLong()));
        return true;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        out.append(char(kUInt));
        putU64(out, v.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        quint64 bits;
        // The bit pattern is copied, not converted, so the number comes back exactly.
        std::memcpy(&bits, &d, 8);
        out.append(char(kDouble));
        putU64(out, bits);
        return true;
    }
    case QMetaType::QString:
        return putBytes(out, kString, v.toString().toUtf8(), error);
    case QMetaType::QByteArray:
        return putBytes(out, kData, v.toByteArray(), error);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) {
            out.append(char(kInvalidDate));
            return true;
        }
        out.append(char(kDate));
        // Only the instant is kept: a time given in another zone comes back as the same moment in
        // UTC.
        putU64(out, quint64(dt.toMSecsSinceEpoch()));
        return true;
    }
    case QMetaType::QVariantList:
        return encodeList(out, v.toList(), depth, error);
    case QMetaType::QStringList: {
        // A string list has no tag of its own and is read back as a list of string variants.
        QVariantList list;
        for (const QString& s : v.toStringList())
            list.append(s);
        return encodeList(out, list, depth, error);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        out.append(char(kMap));
        putU32(out, quint32(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QByteArray key = it.key().toUtf8();
            putU32(out, quint32(key.size()));
            out.append(key);
            if (!encodeValue(out, it.value(), depth + 1, error))
                return false;
        }
        return true;
    }
    default:
        if (error)
            *error = QStringLiteral("a list may not hold a value of type %1").arg(QString::fromLatin1(v.typeName()));
        return false;
    }
}

// Reads forward over bytes it does not own, so the array given to decode must outlive it. The
// first read past the end sets m_failed for good; later reads then give zero or empty values, so
// callers may check once after several reads.
class Reader {
public:
    Reader(const char* p, qsizetype n)
        : m_p(p)
        , m_left(n)
    {
    }

    bool failed() const { return m_failed; }
    qsizetype left() const { return m_left; }

    bool take(void* dst, qsizetype n)
    {
        if (m_failed || n > m_left) {
            m_failed = true;
            return false;
        }
        std::memcpy(dst, m_p, std::size_t(n));
        m_p += n;
        m_left -= n;
        return true;
    }
    quint8 u8()
    {
        quint8 v = 0;
        take(&v, 1);
        return v;
    }
    quint32 u32()
    {
        char b[4] = {};
        take(b, 4);
        return qFromLittleEndian<quint32>(b);
    }
    quint64 u64()
    {
        char b[8] = {};
        take(b, 8);
        return qFromLittleEndian<quint64>(b);
    }
    QByteArray bytes()
    {
        const quint32 n = u32();
        // The length is compared with what is left before any memory is taken for it, so a damaged
        // length cannot ask for gigabytes.
        if (m_failed || qsizetype(n) > m_left) {
            m_failed = true;
            return {};
        }
        QByteArray out(m_p, qsizetype(n));
        m_p += n;
        m_left -= n;
        return out;
    }
    void fail() { m_failed = true; }

private:
    const char* m_p;
    qsizetype m_left;
    bool m_failed = false;
};

QVariant decodeValue(Reader& r, int depth);

QVariant decodeAfterTag(Reader& r, quint8 tag, int depth)
{
    switch (tag) {
    case kNone: return {};
    case kInt: return QVariant(qlonglong(r.u64()));
    case kUInt: return QVariant(qulonglong(r.u64()));
    case kDouble: {
        const quint64 bits = r.u64();
        double d;
        std::memcpy(&d, &bits, 8);
        return QVariant(d);
    }
    case kFalse: return QVariant(false);
    case kTrue: return QVariant(true);
    case kString: {
        const QByteArray b = r.bytes();
        return QVariant(QString::fromUtf8(b));
    }
    case kData: return QVariant(r.bytes());
    case kDate: return QVariant(QDateTime::fromMSecsSinceEpoch(qint64(r.u64()), Qt::UTC));
    case kInvalidDate: return QVariant(QDateTime());
    case kList: {
        const quint32 n = r.u32();
        // Every element takes at least one byte: a count beyond what is left is damage.
        if (r.failed() || qsizetype(n) > r.left()) {
            r.fail();
            return {};
        }
        QVariantList list;
        list.reserve(qsizetype(n));
        for (quint32 i = 0; i < n && !r.failed(); ++i)
            list.append(decodeValue(r, depth + 1));
        return list;
    }
    case kMap: {
        const quint32 n = r.u32();
        // An entry takes at least five bytes, four for the key length and one for the value's tag.
        // With 12 bytes left, 12 / 5 allows two entries and a count of 3 is refused.
        if (r.failed() || qsizetype(n) > r.left() / 5) {
            r.fail();
            return {};
        }
        QVariantMap map;
        for (quint32 i = 0; i < n && !r.failed(); ++i) {
            // The key is read in a statement of its own, because the order in which call arguments
            // are evaluated is not fixed. A repeated key keeps its last value.
            const QString key = QString::fromUtf8(r.bytes());
            map.insert(key, decodeValue(r, depth + 1));
        }
        return map;
    }
    default:
        r.fail();
        return {};
    }
}

QVariant decodeValue(Reader& r, int depth)
{
    if (depth > ArrayCodec::kMaxDepth) {
        r.fail();
        return {};
    }
    const quint8 tag = r.u8();
    // An empty variant is also what tag 0 gives, so failure is told by the Reader's flag alone.
    if (r.failed())
        return {};
    return decodeAfterTag(r, tag, depth);
}

} // namespace

std::optional<QByteArray> ArrayCodec::encode(const QVariant& list, QString* error)
{
    // Tested here because encodeValue would also take a lone number or map, while decode accepts
    // nothing but a list at the top.
    const int type = list.metaType().id();
    if (type != QMetaType::QVariantList && type != QMetaType::QStringList) {
        if (error)
            *error = QStringLiteral("a list column may hold only a list, not %1")
                         .arg(QString::fromLatin1(list.typeName() ? list.typeName() : "none"));
        return std::nullopt;
    }
    QByteArray out(kMagic, 3);
    if (!encodeValue(out, list, 0, error))
        return std::nullopt;
    return out;
}

std::optional<QVariantList> ArrayCodec::decode(const QByteArray& bytes, QString* error)
{
    if (bytes.size() < 3 || std::memcmp(bytes.constData(), kMagic, 3) != 0) {
        if (error)
            *error = QStringLiteral("the stored list has an unknown form");
        return std::nullopt;
    }
    Reader r(bytes.constData() + 3, bytes.size() - 3);
    const quint8 tag = r.u8();
    if (r.failed() || tag != kList) {
        if (error)
            *error = QStringLiteral("the stored list is damaged");
        return std::nullopt;
    }
    QVariant v = decodeAfterTag(r, tag, 0);
    // Bytes left over after the outer list count as damage too.
    if (r.failed() || r.left() != 0) {
        if (error)
            *error = QStringLiteral("the stored list is damaged");
        return std::nullopt;
    }
    return v.toList();
}

} // namespace corvex
