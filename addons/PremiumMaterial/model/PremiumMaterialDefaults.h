// The premium material add-on's settings, "PremiumMaterialSettings.plist" in its data folder:
// read when the add-on becomes active, kept in memory, written back when it becomes inactive.
// The site address and the time-outs are only ever read from the file, so that an address or
// time-outs an administrator put there survive every save, and one given at launch does not
// end up in it.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <mutex>

class PremiumMaterialDefaults {
public:
    static PremiumMaterialDefaults& sharedDefault();

    static QVariant objectForKey(const QString& key);
    static void setObject(const QVariant& value, const QString& key);
    static void loadDefaults();
    static bool saveDefaults();

    // The file; empty until the add-on's data root is known.
    static QString propertyPath();
    // Forgets the in-memory settings (the data root of a new host, in tests).
    static void reset();

private:
    PremiumMaterialDefaults() = default;
    mutable std::mutex m_lock;
    QString m_propertyPath;
    QVariantMap m_settings;
};
