/*
 * Turns objects into nested dictionaries and back, with the registry translating between C++ types
 * and stored class names. Archiving lets the object fill a fresh coder and then adds the class
 * name; a failure in a nested object is recorded in its parent's coder and so fails the whole
 * archive. Unarchiving checks the name and the nesting depth before it creates anything, then
 * hands the remaining fields to the new object. Nested objects pass through the same checks with
 * the same list of allowed classes.
 */
#include "platform/core/KeyedArchive.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"

namespace platform {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Bool is left out on purpose of the integer and floating types: a stored true read with decodeInt
// gives the fallback, although decodeBool does accept numbers.
bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Nesting guard for archives that refer to objects inside objects.
thread_local int t_decodeDepth = 0;
// The outermost object is decoded at depth 0, so 64 objects may be nested in one another and the
// 65th is refused. The limit bounds the recursion through initWithCoder.
constexpr int kMaxObjectDepth = 64;

} // namespace

Archivable::~Archivable() = default;

void KeyedArchiver::encodeValue(const QString& key, const QVariant& value)
{
    // The class name shares the dictionary with the fields, so a field under this key would
    // collide with it. The refusal is only remembered here; archiveObject reports it once encoding
    // has ended.
    if (key == QLatin1String(kClassKey)) {
        m_error = QStringLiteral("the key $class is reserved");
        return;
    }
    m_fields.insert(key, value);
}

void KeyedArchiver::encodeObject(const QString& key, const Archivable* object)
{
    if (!object)
        return;
    QString error;
    auto nested = archiveObject(*object, &error);
    if (!nested) {
        // Encoding has no return value, so the nested failure travels through this coder's error
        // to whoever archives the parent.
        m_error = error;
        return;
    }
    encodeValue(key, *nested);
}

std::optional<QVariantMap> KeyedArchiver::archiveObject(const Archivable& object, QString* error)
{
    // typeid on a reference to a polymorphic type gives the object's real class, so a subclass
    // must be registered itself; its superclass's registration does not serve.
    const QString name = ClassRegistry::nameOf(typeid(object));
    if (name.isEmpty()) {
        setError(error, QStringLiteral("class %1 is not registered and cannot be archived")
                            .arg(QString::fromLatin1(typeid(object).name())));
        return std::nullopt;
    }
    KeyedArchiver coder;
    object.encodeWithCoder(coder);
    if (coder.failed()) {
        setError(error, coder.error());
        return std::nullopt;
    }
    QVariantMap map = coder.dictionary();
    map.insert(QLatin1String(kClassKey), name);
    return map;
}

std::optional<QByteArray> KeyedArchiver::archivedData(const Archivable& object, QString* error)
{
    auto map = archiveObject(object, error);
    if (!map)
        return std::nullopt;
    return PropertyList::toData(*map, PropertyList::Format::Xml, error);
}

KeyedUnarchiver::KeyedUnarchiver(QVariantMap fields, QStringList allowedClasses)
    : m_fields(std::move(fields))
    , m_allowed(std::move(allowedClasses))
{
}

bool KeyedUnarchiver::decodeBool(const QString& key, bool fallback) const
{
    // A missing key gives an invalid QVariant, whose type matches none of the tests, so absence
    // and a wrong type end in the same fallback. The other typed reads work the same way.
    const QVariant v = m_fields.value(key);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toLongLong() != 0;
    return fallback;
}

qint64 KeyedUnarchiver::decodeInt64(const QString& key, qint64 fallback) const
{
    const QVariant v = m_fields.value(key);
    if (!isNumber(v))
        return fallback;
    // The cast cuts toward zero, so 2.9 gives 2, where QVariant's own conversion to an integer
    // would round it to 3.
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return qint64(v.toDouble());
    return v.toLongLong();
}

int KeyedUnarchiver::decodeInt(const QString& key, int fallback) const
{
    const qint64 v = decodeInt64(key, fallback);
    // A number that does not fit is replaced, not cut down: 3000000000 gives the fallback.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return fallback;
    return int(v);
}

double KeyedUnarchiver::decodeDouble(const QString& key, double fallback) const
{
    const QVariant v = m_fields.value(key);
    return isNumber(v) ? v.toDouble() : fallback;
}

QString KeyedUnarchiver::decodeString(const QString& key, const QString& fallback) const
{
    const QVariant v = m_fields.value(key);
    // The type is compared first because QVariant would otherwise turn a number into text.
    return v.metaType().id() == QMetaType::QString ? v.toString() : fallback;
}

QByteArray KeyedUnarchiver::decodeBytes(const QString& key) const
{
    const QVariant v = m_fields.value(key);
    return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QDateTime KeyedUnarchiver::decodeDate(const QString& key) const
{
    const QVariant v = m_fields.value(key);
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}

QVariantMap KeyedUnarchiver::decodeDictionary(const QString& key) const
{
    const QVariant v = m_fields.value(key);
    return v.metaType().id() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QVariantList KeyedUnarchiver::decodeList(const QString& key) const
{
    const QVariant v = m_fields.value(key);
    return v.metaType().id() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

std::unique_ptr<Object> KeyedUnarchiver::decodeAnyObject(const QString& key, QString* error) const
{
    const QVariant v = m_fields.value(key);
    if (v.metaType().id() != QMetaType::QVariantMap) {
        setError(error, QStringLiteral("no archived object under %1").arg(key));
        return nullptr;
    }
    return unarchive(v.toMap(), m_allowed, error);
}

std::unique_ptr<Object> KeyedUnarchiver::unarchive(const QVariantMap& archive, const QStringList& allowedClasses,
                                                   QString* error)
{
    const QVariant nameValue = archive.value(QLatin1String(KeyedArchiver::kClassKey));
    if (nameValue.metaType().id() != QMetaType::QString) {
        setError(error, QStringLiteral("archive names no class"));
        return nullptr;
    }
    const QString name = nameValue.toString();
    // Checked before creation, so not even the constructor of a class outside the list runs.
    if (!allowedClasses.contains(name)) {
        setError(error, QStringLiteral("archived class %1 is not allowed here").arg(name));
        return nullptr;
    }
    if (t_decodeDepth >= kMaxObjectDepth) {
        setError(error, QStringLiteral("archive nests objects too deeply"));
        return nullptr;
    }
    std::unique_ptr<Object> object = ClassRegistry::create(name);
    Archivable* archivable = dynamic_cast<Archivable*>(object.get());
    // The cast gives null both for an unregistered class and for one that is not Archivable;
    // whether an object exists tells the two messages apart.
    if (!archivable) {
        setError(error, object ? QStringLiteral("class %1 cannot be unarchived").arg(name)
                               : QStringLiteral("archived class %1 is unknown").arg(name));
        return nullptr;
    }
    QVariantMap fields = archive;
    // The object sees only its own fields, as it wrote them, without the class name.
    fields.remove(QLatin1String(KeyedArchiver::kClassKey));
    KeyedUnarchiver coder(std::move(fields), allowedClasses);
    // Raised just around initWithCoder, because nested objects are decoded from inside that call
    // and come back through this function on the same thread. Every change must keep the two steps
    // paired, or later archives on this thread start too deep.
    ++t_decodeDepth;
    const bool ok = archivable->initWithCoder(coder);
    --t_decodeDepth;
    // The half-filled object is destroyed on return, so callers never receive one that rejected
    // its fields.
    if (!ok) {
        setError(error, QStringLiteral("archived %1 is not valid").arg(name));
        return nullptr;
    }
    return object;
}

std::unique_ptr<Object> KeyedUnarchiver::unarchiveData(const QByteArray& data, const QStringList& allowedClasses,
                                                       QString* error)
{
    auto value = PropertyList::fromData(data, error);
    if (!value)
        return nullptr;
    // A property list may hold another type at its root, such as an array, which has no place for
    // a class name.
    if (value->metaType().id() != QMetaType::QVariantMap) {
        setError(error, QStringLiteral("archive is not a dictionary"));
        return nullptr;
    }
    return unarchive(value->toMap(), allowedClasses, error);
}

} // namespace platform
