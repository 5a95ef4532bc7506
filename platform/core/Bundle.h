// Bundles: a folder "<name>.plugin" holding Info.plist (CFBundleExecutable, NSPrincipalClass,
// CFBundleIdentifier), the shared object it names and Resources/. A shared library of the
// tree (lib/lib<name>.so) has a framework bundle "Frameworks/<name>.framework" for its
// resources; the application folder itself is the main bundle.
//
// Loading goes through dlopen (QLibrary); the classes of the shared object register
// themselves as it loads, and its entry function (BundleEntry.h) must answer the host's
// bundle interface version. Only a shared object that nobody but the user and root can have
// written is loaded (TrustedPath). Bundles stay loaded. A bundle whose Info.plist or shared
// object is missing, broken, untrusted or foreign is refused with the reason, and nothing
// else is affected.
#pragma once

#include "platform/core/Object.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <mutex>

class QLibrary;

namespace platform {

class Bundle {
public:
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // The bundle at `path`; null with a reason when its Info.plist is missing or broken.
    // The same object is answered for the same folder.
    static std::shared_ptr<Bundle> open(const QString& path, QString* error = nullptr);
    // The application folder as a bundle (resources in Resources/).
    static std::shared_ptr<Bundle> mainBundle();
    // The bundle of the shared object that registered the class, or null.
    static std::shared_ptr<Bundle> bundleForClass(const QString& className);
    static std::shared_ptr<Bundle> bundleForLibrary(const QString& libraryPath);
    // Among the bundles opened so far.
    static std::shared_ptr<Bundle> bundleWithIdentifier(const QString& identifier);

    QString bundlePath() const { return m_path; }
    QString resourcePath() const { return m_path + QLatin1String("/Resources"); }
    QString executablePath() const;
    QString identifier() const;
    QString principalClassName() const;
    QVariantMap infoDictionary() const { return m_info; }
    QVariant objectForInfoDictionaryKey(const QString& key) const { return m_info.value(key); }

    bool load(QString* error = nullptr);
    bool isLoaded() const;
    // Loads the bundle and creates its principal class, which must come from this bundle.
    std::unique_ptr<Object> createPrincipalObject(QString* error = nullptr);

    // Path of the resource `name` (with `type` as extension when given), searched in
    // Resources/<subfolder>, then in its language folders; empty when there is none.
    QString pathForResource(const QString& name, const QString& type = {}, const QString& subfolder = {}) const;
    // The text for `key` in table `table` ("Localizable" when empty); `fallback`, or the
    // key itself when no fallback is given, when no table has it.
    QString localizedString(const QString& key, const QString& fallback = {}, const QString& table = {}) const;

    // Language folder names in the order of preference, "en" last.
    static QStringList preferredLocalizations();

private:
    Bundle(QString path, QVariantMap info);
    static std::shared_ptr<Bundle> make(const QString& path, const QVariantMap& info);
    static std::shared_ptr<Bundle> findBundleForLibrary(const QString& libraryPath);
    const QHash<QString, QString>* tableFor(const QString& table, const QString& language) const;
    bool isResourceFile(const QString& folder, const QString& file) const;

    QString m_path;
    QVariantMap m_info;
    mutable std::mutex m_lock;
    std::unique_ptr<QLibrary> m_library;
    bool m_loaded = false;
    mutable QHash<QString, std::shared_ptr<QHash<QString, QString>>> m_tables;
    // The files of each resource folder looked in, listed once.
    mutable QHash<QString, std::shared_ptr<const QSet<QString>>> m_folderFiles;
};

} // namespace platform
