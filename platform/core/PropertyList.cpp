#include "platform/core/PropertyList.h"

#include "platform/core/SecureFile.h"

#include <plist/plist.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace platform {

namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 kPlistEpochOffset = 978307200;

struct PlistDeleter {
    void operator()(plist_t p) const
    {
        if (p)
            plist_free(p);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// libplist's XML reader is lenient (a key without a value, "12abc" as an integer, bad
// base64) and recurses per nesting level. Check the document strictly first, so that what
// libplist then reads is exactly what the file says or nothing at all.
class XmlPlistValidator {
public:
    explicit XmlPlistValidator(const QByteArray& data)
        : m_xml(data)
    {
    }

    bool run(QString* error)
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                break;
        }
        if (!m_xml.isStartElement() || m_xml.name() != QLatin1String("plist"))
            return fail(error, QStringLiteral("data is not a property list"));
        int values = 0;
        while (nextChild()) {
            if (++values > 1)
                return fail(error, QStringLiteral("property list has more than one top-level value"));
            if (!value(0, error))
                return false;
        }
        if (m_xml.hasError())
            return fail(error, m_xml.errorString());
        if (values != 1)
            return fail(error, QStringLiteral("property list holds no value"));
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return fail(error, QStringLiteral("content after the end of the property list"));
        }
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return fail(error, m_xml.errorString());
        return true;
    }

private:
    bool fail(QString* error, const QString& what)
    {
        setError(error, QStringLiteral("XML property list is malformed: %1 (line %2)").arg(what).arg(m_xml.lineNumber()));
        return false;
    }

    // Advances to the next child element of the current element; false at its end.
    bool nextChild()
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
            if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()) {
                m_xml.raiseError(QStringLiteral("unexpected text"));
                return false;
            }
        }
        return false;
    }

    bool text(QString& out, QString* error)
    {
        out = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return fail(error, m_xml.errorString());
        return true;
    }

    bool value(int depth, QString* error)
    {
        if (depth > PropertyList::kMaxDepth)
            return fail(error, QStringLiteral("nested too deeply"));
        const QString tag = m_xml.name().toString();
        QString content;
        if (tag == QLatin1String("dict")) {
            for (;;) {
                if (!nextChild())
                    break;
                if (m_xml.name() != QLatin1String("key"))
                    return fail(error, QStringLiteral("dictionary entry without a key"));
                if (!text(content, error))
                    return false;
                if (!nextChild())
                    return m_xml.hasError() ? fail(error, m_xml.errorString())
                                            : fail(error, QStringLiteral("key %1 has no value").arg(content));
                if (!value(depth + 1, error))
                    return false;
            }
            return m_xml.hasError() ? fail(error, m_xml.errorString()) : true;
        }
        if (tag == QLatin1String("array")) {
            while (nextChild())
                if (!value(depth + 1, error))
                    return false;
            return m_xml.hasError() ? fail(error, m_xml.errorString()) : true;
        }
        if (!text(content, error))
            return false;
        const QString t = content.trimmed();
        if (tag == QLatin1String("string"))
            return true;
        if (tag == QLatin1String("true") || tag == QLatin1String("false"))
            return t.isEmpty() ? true : fail(error, QStringLiteral("boolean with content"));
        if (tag == QLatin1String("integer")) {
            // Decimal digits only, within the signed 64-bit range. A leading zero is refused:
            // libplist would read "010" as octal.
            static const QRegularExpression pattern(QStringLiteral("^[+-]?(0|[1-9][0-9]*)$"));
            if (!pattern.match(t).hasMatch())
                return fail(error, QStringLiteral("bad integer \"%1\"").arg(t));
            bool ok = false;
            (t.startsWith(QLatin1Char('+')) ? t.mid(1) : t).toLongLong(&ok);
            return ok ? true : fail(error, QStringLiteral("integer %1 is beyond the signed 64-bit range").arg(t));
        }
        if (tag == QLatin1String("real")) {
            static const QRegularExpression special(QStringLiteral("^[+-]?(inf|infinity|nan)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            bool ok = false;
            t.toDouble(&ok);
            return ok || special.match(t).hasMatch() ? true : fail(error, QStringLiteral("bad real \"%1\"").arg(t));
        }
        if (tag == QLatin1String("data")) {
            QByteArray compact = content.toLatin1();
            compact.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? true : fail(error, QStringLiteral("bad base64 data"));
        }
        if (tag == QLatin1String("date")) {
            const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
            return dt.isValid() ? true : fail(error, QStringLiteral("bad date \"%1\"").arg(t));
        }
        return fail(error, QStringLiteral("unknown element <%1>").arg(tag));
    }

    QXmlStreamReader m_xml;
};

// Binary plists: every object reference is checked by libplist, but nesting depth is not.
// Walk the offset table ourselves: a container whose references are deeper than the
// limit is refused. A cheap bound is enough: the number of containers.
bool binaryLooksSane(const QByteArray& data, QString* error)
{
    // Trailer: 6 unused, offsetIntSize, refSize, numObjects(8), topObject(8), offsetTableOffset(8).
    if (data.size() < 8 + 32) {
        setError(error, QStringLiteral("binary property list is truncated"));
        return false;
    }
    const auto* t = reinterpret_cast<const unsigned char*>(data.constData()) + data.size() - 32;
    auto be64 = [](const unsigned char* b) {
        quint64 v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | b[i];
        return v;
    };
    const unsigned offsetSize = t[6];
    const unsigned refSize = t[7];
    const quint64 numObjects = be64(t + 8);
    const quint64 topObject = be64(t + 16);
    const quint64 tableOffset = be64(t + 24);
    const quint64 size = quint64(data.size());
    if (offsetSize == 0 || offsetSize > 8 || refSize == 0 || refSize > 8 || numObjects == 0 || topObject >= numObjects
        || tableOffset < 8 || tableOffset >= size - 32 || numObjects > (size - 32 - tableOffset) / offsetSize) {
        setError(error, QStringLiteral("binary property list has a damaged trailer"));
        return false;
    }
    // Integers: 1, 2 and 4 bytes are unsigned, 8 bytes signed, 16 bytes hold values beyond
    // the signed range, which libplist would hand over cut to their low 64 bits.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    for (quint64 i = 0; i < numObjects; ++i) {
        quint64 offset = 0;
        for (unsigned b = 0; b < offsetSize; ++b)
            offset = (offset << 8) | bytes[tableOffset + i * offsetSize + b];
        if (offset >= tableOffset)
            continue; // libplist refuses it
        const unsigned char marker = bytes[offset];
        if ((marker & 0xf0) != 0x10 || (marker & 0x0f) < 4)
            continue;
        bool fits = false;
        if ((marker & 0x0f) == 4 && offset + 17 <= tableOffset) {
            const quint64 high = be64(bytes + offset + 1);
            const quint64 low = be64(bytes + offset + 9);
            const quint64 signBit = quint64(1) << 63;
            fits = (high == 0 && low < signBit) || (high == ~quint64(0) && low >= signBit);
        }
        if (!fits) {
            setError(error, QStringLiteral("binary property list holds an integer beyond the signed 64-bit range"));
            return false;
        }
    }
    return true;
}

std::optional<QVariant> toVariant(plist_t node, int depth, QString* error)
{
    if (depth > PropertyList::kMaxDepth) {
        setError(error, QStringLiteral("property list is nested too deeply"));
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return QVariant(v != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return QVariant(qlonglong(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return QVariant(v);
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        QString v = QString::fromUtf8(s ? s : "");
        std::free(s);
        return QVariant(v);
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &d, &len);
        QByteArray v(d ? d : "", d ? qsizetype(len) : 0);
        std::free(d);
        return QVariant(v);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        const qint64 ms = (qint64(sec) + kPlistEpochOffset) * 1000 + usec / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        list.reserve(qsizetype(n));
        for (uint32_t i = 0; i < n; ++i) {
            plist_t item = plist_array_get_item(node, i);
            if (!item) {
                setError(error, QStringLiteral("property list array has a missing element"));
                return std::nullopt;
            }
            auto v = toVariant(item, depth + 1, error);
            if (!v)
                return std::nullopt;
            list.append(*v);
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            const QString k = QString::fromUtf8(key ? key : "");
            std::free(key);
            auto v = toVariant(value, depth + 1, error);
            if (!v) {
                std::free(it);
                return std::nullopt;
            }
            map.insert(k, *v);
        }
        std::free(it);
        return QVariant(map);
    }
    case PLIST_UID:
        setError(error, QStringLiteral("property list holds an archive reference (UID), which is not read"));
        return std::nullopt;
    default:
        setError(error, QStringLiteral("property list holds a value of unknown type"));
        return std::nullopt;
    }
}

PlistPtr fromVariant(const QVariant& value, int depth, QString* error)
{
    if (depth > PropertyList::kMaxDepth) {
        setError(error, QStringLiteral("value is nested too deeply for a property list"));
        return nullptr;
    }
    const int type = value.metaType().id();
    switch (type) {
    case QMetaType::Bool:
        return PlistPtr(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return PlistPtr(plist_new_uint(uint64_t(value.toLongLong())));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return PlistPtr(plist_new_uint(uint64_t(value.toULongLong())));
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max())) {
            setError(error, QStringLiteral("integer %1 is beyond the signed 64-bit range").arg(v));
            return nullptr;
        }
        return PlistPtr(plist_new_uint(uint64_t(v)));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            setError(error, QStringLiteral("a real that is not finite cannot be stored"));
            return nullptr;
        }
        return PlistPtr(plist_new_real(d));
    }
    case QMetaType::QString:
        return PlistPtr(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        return PlistPtr(plist_new_data(b.constData(), uint64_t(b.size())));
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = type == QMetaType::QDate ? value.toDate().startOfDay(QTimeZone::utc()) : value.toDateTime();
        if (!dt.isValid()) {
            setError(error, QStringLiteral("an invalid date cannot be stored"));
            return nullptr;
        }
        const qint64 ms = dt.toMSecsSinceEpoch() - kPlistEpochOffset * 1000;
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        const qint64 usec = (ms - sec * 1000) * 1000;
        if (sec < std::numeric_limits<int32_t>::min() || sec > std::numeric_limits<int32_t>::max()) {
            setError(error, QStringLiteral("date %1 is outside the storable range").arg(dt.toString(Qt::ISODate)));
            return nullptr;
        }
        return PlistPtr(plist_new_date(int32_t(sec), int32_t(usec)));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        PlistPtr array(plist_new_array());
        const QVariantList list = value.toList();
        for (const QVariant& item : list) {
            PlistPtr node = fromVariant(item, depth + 1, error);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node.release());
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = type == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
        auto add = [&](const QString& key, const QVariant& v) {
            PlistPtr node = fromVariant(v, depth + 1, error);
            if (!node)
                return false;
            plist_dict_set_item(dict.get(), key.toUtf8().constData(), node.release());
            return true;
        };
        if (type == QMetaType::QVariantMap) {
            for (auto it = map.constBegin(); it != map.constEnd(); ++it)
                if (!add(it.key(), it.value()))
                    return nullptr;
        } else {
            const QVariantHash hash = value.toHash();
            QStringList keys = hash.keys();
            keys.sort();
            for (const QString& k : keys)
                if (!add(k, hash.value(k)))
                    return nullptr;
        }
        return dict;
    }
    default:
        if (!value.isValid())
            setError(error, QStringLiteral("an empty value cannot be stored in a property list"));
        else
            setError(error, QStringLiteral("a value of type %1 cannot be stored in a property list")
                                .arg(QString::fromLatin1(value.metaType().name())));
        return nullptr;
    }
}

} // namespace

std::optional<QVariant> PropertyList::fromData(const QByteArray& data, QString* error, Format* format)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("property list is empty"));
        return std::nullopt;
    }
    if (data.size() > kMaxInputSize) {
        setError(error, QStringLiteral("property list is larger than %1 bytes").arg(kMaxInputSize));
        return std::nullopt;
    }
    const bool binary = plist_is_binary(data.constData(), uint32_t(data.size())) != 0;
    plist_t root = nullptr;
    if (binary) {
        if (!binaryLooksSane(data, error))
            return std::nullopt;
        plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    } else {
        if (!XmlPlistValidator(data).run(error))
            return std::nullopt;
        plist_from_xml(data.constData(), uint32_t(data.size()), &root);
    }
    PlistPtr owner(root);
    if (!root) {
        setError(error, binary ? QStringLiteral("binary property list is malformed")
                               : QStringLiteral("XML property list is malformed"));
        return std::nullopt;
    }
    auto value = toVariant(root, 0, error);
    if (value && format)
        *format = binary ? Format::Binary : Format::Xml;
    return value;
}

std::optional<QVariant> PropertyList::readFile(const QString& path, QString* error, Format* format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (file.size() > kMaxInputSize) {
        setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxInputSize));
        return std::nullopt;
    }
    const QByteArray data = file.read(kMaxInputSize + 1);
    QString reason;
    auto value = fromData(data, &reason, format);
    if (!value)
        setError(error, QStringLiteral("%1: %2").arg(path, reason));
    return value;
}

std::optional<QVariantMap> PropertyList::readDictionaryFile(const QString& path, QString* error)
{
    auto value = readFile(path, error);
    if (!value)
        return std::nullopt;
    if (value->metaType().id() != QMetaType::QVariantMap) {
        setError(error, QStringLiteral("%1: the top level is not a dictionary").arg(path));
        return std::nullopt;
    }
    return value->toMap();
}

std::optional<QByteArray> PropertyList::toData(const QVariant& value, Format format, QString* error)
{
    PlistPtr root = fromVariant(value, 0, error);
    if (!root)
        return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    if (format == Format::Xml)
        plist_to_xml(root.get(), &out, &length);
    else
        plist_to_bin(root.get(), &out, &length);
    if (!out) {
        setError(error, QStringLiteral("property list could not be encoded"));
        return std::nullopt;
    }
    QByteArray bytes(out, qsizetype(length));
    if (format == Format::Xml)
        plist_to_xml_free(out);
    else
        plist_to_bin_free(out);
    return bytes;
}

bool PropertyList::writeFile(const QString& path, const QVariant& value, QString* error, Format format)
{
    auto bytes = toData(value, format, error);
    if (!bytes)
        return false;
    return SecureFile::writeAtomically(path, *bytes, error);
}

} // namespace platform
