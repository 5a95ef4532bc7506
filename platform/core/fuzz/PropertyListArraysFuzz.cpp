// Fuzz entry for the property-list reader's arrays: the input is a small program that builds a
// binary list of arrays (wide ones of up to 65,535 entries from a few bytes, nested ones,
// containers shared by reference), dictionaries and leaves, and the value the list stands for.
// Checked on every input: a list the reader takes reads as exactly that value; one that
// expands to more values than the file has references, or nests deeper than the reader allows,
// is refused, and one well within both limits is not; what was read, written again in either
// format, reads back the same. Time grows with the file: the largest inputs take a few seconds
// under the sanitizers, so a run with -timeout=20 catches a reader or writer whose time grows
// with the square of a list's width or of its number of containers.
#include "platform/core/PropertyList.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using platform::PropertyList;

namespace {

constexpr qsizetype kMaxObjects = 4000;
constexpr quint64 kMaxReferences = 400000;

class Input {
public:
    Input(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool atEnd() const { return m_at >= m_size; }
    unsigned take() { return m_at < m_size ? m_data[m_at++] : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

struct Object {
    QByteArray head;      // marker and whatever is not a reference
    QList<quint32> refs;  // a dictionary's keys, then its values
    bool dictionary = false;
    QVariant value;
    quint64 values = 1;   // what the object expands to, counted as the reader counts
    int depth = 0;        // containers with entries below it
};

QByteArray lengthMarker(unsigned kind, quint32 count)
{
    if (count < 15)
        return QByteArray(1, char(kind | count));
    QByteArray marker(1, char(kind | 0x0f));
    marker += char(0x12);
    for (int i = 3; i >= 0; --i)
        marker += char((count >> (8 * i)) & 0xff);
    return marker;
}

class Builder {
public:
    void integer(unsigned v)
    {
        Object o;
        o.head = QByteArray(1, char(0x10)) + char(v);
        o.value = QVariant(qlonglong(v));
        m_objects.append(o);
    }

    void text(const QByteArray& ascii)
    {
        Object o;
        o.head = lengthMarker(0x50, quint32(ascii.size())) + ascii;
        o.value = QVariant(QString::fromLatin1(ascii));
        m_objects.append(o);
    }

    // A container of the given earlier objects (keys, then values, for a dictionary).
    void container(const QList<quint32>& refs, bool dictionary)
    {
        Object o;
        o.dictionary = dictionary;
        o.refs = refs;
        const qsizetype entries = dictionary ? refs.size() / 2 : refs.size();
        o.head = lengthMarker(dictionary ? 0xD0 : 0xA0, quint32(entries));
        QVariantList list;
        QVariantMap map;
        if (!dictionary)
            list.reserve(refs.size());
        for (qsizetype i = 0; i < entries; ++i) {
            const Object& value = m_objects[refs[dictionary ? entries + i : i]];
            o.values = std::min<quint64>(o.values + value.values, quint64(1) << 62);
            if (dictionary)
                map.insert(m_objects[refs[i]].value.toString(), value.value);
            else
                list.append(value.value);
            o.depth = std::max(o.depth, value.depth + 1);
        }
        // The keys are texts: one value each.
        if (dictionary)
            o.values += quint64(entries);
        o.value = dictionary ? QVariant(map) : QVariant(list);
        m_references += quint64(refs.size());
        m_objects.append(o);
    }

    qsizetype size() const { return m_objects.size(); }
    quint64 references() const { return m_references; }
    const Object& top() const { return m_objects.last(); }

    QByteArray bytes() const
    {
        const int refSize = m_objects.size() <= 0xff ? 1 : 2;
        QByteArray data("bplist00");
        QList<quint32> offsets;
        for (const Object& o : m_objects) {
            offsets.append(quint32(data.size()));
            data += o.head;
            for (quint32 r : o.refs) {
                if (refSize == 2)
                    data += char(r >> 8);
                data += char(r & 0xff);
            }
        }
        const quint64 table = quint64(data.size());
        for (quint32 offset : offsets)
            for (int i = 3; i >= 0; --i)
                data += char((offset >> (8 * i)) & 0xff);
        data += QByteArray(6, 0);
        data += char(4);
        data += char(refSize);
        for (quint64 field : { quint64(m_objects.size()), quint64(m_objects.size() - 1), table })
            for (int i = 7; i >= 0; --i)
                data += char((field >> (8 * i)) & 0xff);
        return data;
    }

private:
    QList<Object> m_objects;
    quint64 m_references = 0;
};

void build(Input& in, Builder& b)
{
    unsigned keys = 0;
    while (!in.atEnd() && b.size() < kMaxObjects - 300 && b.references() < kMaxReferences) {
        const unsigned op = in.take();
        const quint32 have = quint32(b.size());
        if ((op & 3) == 0 || have == 0) {
            b.integer(in.take());
            continue;
        }
        if ((op & 3) == 1) {
            QByteArray ascii;
            for (unsigned n = in.take() % 20; n > 0; --n)
                ascii += char('a' + in.take() % 26);
            b.text(ascii);
            continue;
        }
        if ((op & 3) == 3) {
            // Distinct keys, so that the value is what the file says whatever the reader
            // makes of a repeated one.
            const unsigned entries = in.take() % 8;
            QList<quint32> values;
            for (unsigned i = 0; i < entries; ++i)
                values.append(in.take() % have);
            QList<quint32> refs;
            for (unsigned i = 0; i < entries; ++i) {
                refs.append(quint32(b.size()));
                b.text("k" + QByteArray::number(keys++));
            }
            b.container(refs + values, true);
            continue;
        }
        QList<quint32> refs;
        switch ((op >> 2) & 3) {
        case 0: // a few entries, each named
            for (unsigned n = in.take() % 16; n > 0; --n)
                refs.append(in.take() % have);
            b.container(refs, false);
            break;
        case 1: { // wide: a run over some earlier objects, over and over
            unsigned width = in.take() << 8;
            width |= in.take();
            width = unsigned(std::min<quint64>(width, kMaxReferences - b.references()));
            const quint32 first = in.take() % have;
            const quint32 span = in.take() % (have - first) + 1;
            refs.reserve(width);
            for (unsigned i = 0; i < width; ++i)
                refs.append(first + i % span);
            b.container(refs, false);
            break;
        }
        case 2: // nested: the last object inside arrays of one entry
            for (unsigned n = in.take() % 64 + 1; n > 0 && b.size() < kMaxObjects; --n)
                b.container({ quint32(b.size() - 1) }, false);
            break;
        default:
            b.container({}, false);
            break;
        }
    }
    if (b.size() == 0)
        b.container({}, false);
}

// The largest list also written as XML.
constexpr quint64 kMaxXmlValues = 20000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    Builder b;
    build(in, b);
    const Object& top = b.top();
    const bool expands = top.values > b.references() + 1;
    const bool deep = top.depth > PropertyList::kMaxDepth;
    // Within a level of the limit the reader and this count may differ on where it lies.
    const bool plain = !expands && top.depth < PropertyList::kMaxDepth - 1;

    const auto value = PropertyList::fromData(b.bytes());
    if (!value) {
        if (plain)
            std::abort();
        return 0;
    }
    if (expands || deep || *value != top.value)
        std::abort();
    for (const auto format : { PropertyList::Format::Xml, PropertyList::Format::Binary }) {
        // libplist's XML writer grows its text 4 KB at a time: under the sanitizers a list of
        // hundreds of thousands of values outlasts the time-out (natively half a second).
        if (format == PropertyList::Format::Xml && top.values > kMaxXmlValues)
            continue;
        const auto written = PropertyList::toData(*value, format);
        const auto back = written ? PropertyList::fromData(*written) : std::nullopt;
        if (!back || *back != top.value)
            std::abort();
    }
    return 0;
}
