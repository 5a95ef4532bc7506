// Keyed archives: an object's documented fields stored as a typed property-list dictionary
// together with its class name under "$class". Objects inside objects are nested
// dictionaries of the same shape. Decoding creates only classes that the caller names as
// allowed and that are registered (ClassRegistry) and archivable; anything else is refused.
#pragma once

#include "platform/core/Object.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;

class Archivable {
public:
    virtual ~Archivable();
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    // Answers false when the stored fields cannot make a valid object.
    virtual bool initWithCoder(const KeyedUnarchiver& coder) = 0;
};

class KeyedArchiver {
public:
    static constexpr const char* kClassKey = "$class";

    void encodeValue(const QString& key, const QVariant& value);
    // A null object leaves the key out.
    void encodeObject(const QString& key, const Archivable* object);
    QVariantMap dictionary() const { return m_fields; }
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    // The object's fields with its class name; the class must be registered.
    static std::optional<QVariantMap> archiveObject(const Archivable& object, QString* error = nullptr);
    // The same dictionary as XML property-list bytes.
    static std::optional<QByteArray> archivedData(const Archivable& object, QString* error = nullptr);

private:
    QVariantMap m_fields;
    QString m_error;
};

class KeyedUnarchiver {
public:
    KeyedUnarchiver(QVariantMap fields, QStringList allowedClasses);

    bool containsValue(const QString& key) const { return m_fields.contains(key); }
    QVariant decodeValue(const QString& key) const { return m_fields.value(key); }
    // Typed reads answer `fallback` when the key is missing or holds another type.
    bool decodeBool(const QString& key, bool fallback = false) const;
    qint64 decodeInt64(const QString& key, qint64 fallback = 0) const;
    int decodeInt(const QString& key, int fallback = 0) const;
    double decodeDouble(const QString& key, double fallback = 0) const;
    QString decodeString(const QString& key, const QString& fallback = {}) const;
    QByteArray decodeBytes(const QString& key) const;
    QDateTime decodeDate(const QString& key) const;
    QVariantMap decodeDictionary(const QString& key) const;
    QVariantList decodeList(const QString& key) const;

    // A nested object of one of the allowed classes, or null.
    template <class T>
    std::unique_ptr<T> decodeObject(const QString& key, QString* error = nullptr) const
    {
        std::unique_ptr<Object> object = decodeAnyObject(key, error);
        if (T* typed = dynamic_cast<T*>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }
    std::unique_ptr<Object> decodeAnyObject(const QString& key, QString* error = nullptr) const;

    static std::unique_ptr<Object> unarchive(const QVariantMap& archive, const QStringList& allowedClasses,
                                             QString* error = nullptr);
    static std::unique_ptr<Object> unarchiveData(const QByteArray& data, const QStringList& allowedClasses,
                                                 QString* error = nullptr);
    template <class T>
    static std::unique_ptr<T> unarchiveAs(const QVariantMap& archive, const QStringList& allowedClasses,
                                          QString* error = nullptr)
    {
        std::unique_ptr<Object> object = unarchive(archive, allowedClasses, error);
        if (T* typed = dynamic_cast<T*>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        if (object && error)
            *error = QStringLiteral("archived object is not of the expected class");
        return nullptr;
    }

private:
    QVariantMap m_fields;
    QStringList m_allowed;
};

} // namespace platform
