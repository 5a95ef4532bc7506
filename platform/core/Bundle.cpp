/*
 * Gives each bundle folder one shared Bundle object and serves its Info.plist values, code,
 * resources and texts. New bundles come from make(), which first looks the folder up in a
 * process-wide list. load() checks the executable, maps it and asks its entry function for the
 * interface version; createPrincipalObject() builds on that and on the ClassRegistry. Resource and
 * text lookups fill caches in the bundle. g_bundlesLock guards the process-wide lists and m_lock
 * the state of one bundle.
 */
#include "platform/core/Bundle.h"

#include "platform/core/BundleEntry.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/StandardFolders.h"
#include "platform/core/StringsFile.h"
#include "platform/core/TrustedPath.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>

namespace platform {

namespace {

// Not recursive, so it is released before a call to open() or make(), which take it themselves.
// Code that holds it must not ask for a bundle's m_lock: load() takes the two in the other order,
// and the threads could block each other.
std::mutex g_bundlesLock;
QHash<QString, std::weak_ptr<Bundle>>& openBundles()
{
    // Weak pointers, so that being listed keeps no bundle alive. The entry of a bundle that is
    // gone stays until make() puts a new one under the same path.
    static auto* bundles = new QHash<QString, std::weak_ptr<Bundle>>;
    return *bundles;
}
// Bundles that loaded code stay alive for the rest of the process.
QList<std::shared_ptr<Bundle>>& keptBundles()
{
    static auto* kept = new QList<std::shared_ptr<Bundle>>;
    return *kept;
}

// The bundle of each library asked about, by the path it was asked with: loaded code stays
// for the rest of the process, and finding its bundle reads links and a file, which labels
// and buttons that ask at every paint cannot afford.
QHash<QString, std::shared_ptr<Bundle>>& libraryBundles()
{
    static auto* bundles = new QHash<QString, std::shared_ptr<Bundle>>;
    return *bundles;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString canonical(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

} // namespace

Bundle::Bundle(QString path, QVariantMap info)
    : m_path(std::move(path))
    , m_info(std::move(info))
{
}

// Defined here, where QLibrary is a complete type; the header just declares it. Destroying a
// QLibrary does not unmap its library.
Bundle::~Bundle() = default;

// Lookup and insertion happen under one lock, so two threads that read the same Info.plist at once
// still get one object; the later caller's `info` is dropped.
std::shared_ptr<Bundle> Bundle::make(const QString& path, const QVariantMap& info)
{
    std::lock_guard guard(g_bundlesLock);
    auto& bundles = openBundles();
    if (auto existing = bundles.value(path).lock())
        return existing;
    std::shared_ptr<Bundle> bundle(new Bundle(path, info));
    bundles.insert(path, bundle);
    return bundle;
}

std::shared_ptr<Bundle> Bundle::open(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("no bundle path given"));
        return nullptr;
    }
    const QString folder = canonical(path);
    {
        std::lock_guard guard(g_bundlesLock);
        if (auto existing = openBundles().value(folder).lock())
            return existing;
    }
    if (!QFileInfo(folder).isDir()) {
        setError(error, QStringLiteral("bundle %1 does not exist").arg(path));
        return nullptr;
    }
    QString reason;
    auto info = PropertyList::readDictionaryFile(folder + QLatin1String("/Info.plist"), &reason);
    if (!info) {
        setError(error, QStringLiteral("bundle %1 is refused: %2").arg(path, reason));
        return nullptr;
    }
    return make(folder, *info);
}

// A missing or broken Info.plist is no error here: the bundle then has empty info and can still
// look for resources.
std::shared_ptr<Bundle> Bundle::mainBundle()
{
    const QString folder = canonical(StandardFolders::applicationFolder());
    QVariantMap info;
    if (auto read = PropertyList::readDictionaryFile(folder + QLatin1String("/Info.plist")))
        info = *read;
    return make(folder, info);
}

std::shared_ptr<Bundle> Bundle::bundleForLibrary(const QString& libraryPath)
{
    if (libraryPath.isEmpty())
        return nullptr;
    {
        std::lock_guard guard(g_bundlesLock);
        if (auto known = libraryBundles().value(libraryPath))
            return known;
    }
    // A null result is not stored, so the next call with that path searches again.
    auto bundle = findBundleForLibrary(libraryPath);
    if (bundle) {
        std::lock_guard guard(g_bundlesLock);
        libraryBundles().insert(libraryPath, bundle);
    }
    return bundle;
}

// The place of the library decides, after links are resolved: a .plugin folder, the framework of a
// lib*.so, the application folder, else the library's own folder with no info of its own. Null
// comes from the .plugin case, when open() refuses the folder.
std::shared_ptr<Bundle> Bundle::findBundleForLibrary(const QString& libraryPath)
{
    const QFileInfo lib(canonical(libraryPath));
    const QString parent = lib.absolutePath();
    if (parent.endsWith(QLatin1String(".plugin")))
        return open(parent);
    const QString file = lib.fileName();
    if (file.startsWith(QLatin1String("lib")) && file.endsWith(QLatin1String(".so"))) {
        // For /opt/app/lib/libfoo.so the file name has 9 characters, so mid(3, 3) gives "foo" and
        // the folder becomes /opt/app/Frameworks/foo.framework.
        const QString name = file.mid(3, file.size() - 6);
        const QString folder = QDir::cleanPath(parent + QLatin1String("/../Frameworks/") + name + QLatin1String(".framework"));
        QVariantMap info;
        if (auto read = PropertyList::readDictionaryFile(folder + QLatin1String("/Info.plist")))
            info = *read;
        else
            info.insert(QStringLiteral("CFBundleName"), name);
        return make(folder, info);
    }
    if (canonical(StandardFolders::applicationFolder()) == parent)
        return mainBundle();
    return make(parent, {});
}

std::shared_ptr<Bundle> Bundle::bundleForClass(const QString& className)
{
    return bundleForLibrary(ClassRegistry::libraryPathOfClass(className));
}

std::shared_ptr<Bundle> Bundle::bundleWithIdentifier(const QString& identifier)
{
    if (identifier.isEmpty())
        return nullptr;
    std::lock_guard guard(g_bundlesLock);
    for (const auto& weak : std::as_const(openBundles())) {
        auto bundle = weak.lock();
        if (bundle && bundle->identifier() == identifier)
            return bundle;
    }
    return nullptr;
}

QString Bundle::executablePath() const
{
    const QString name = m_info.value(QStringLiteral("CFBundleExecutable")).toString();
    // The executable must lie directly in the bundle folder: a name such as "bin/tool" gives an
    // empty path, which load() reports as an error.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    return m_path + QLatin1Char('/') + name;
}

QString Bundle::identifier() const
{
    return m_info.value(QStringLiteral("CFBundleIdentifier")).toString();
}

QString Bundle::principalClassName() const
{
    return m_info.value(QStringLiteral("NSPrincipalClass")).toString();
}

bool Bundle::isLoaded() const
{
    std::lock_guard guard(m_lock);
    return m_loaded;
}

// m_lock is held throughout, so a second thread waits and then finds the result. A failure leaves
// m_loaded false, and a later call tries again. Static constructors and the entry function run
// under this lock and must not call methods of this bundle that take it, such as isLoaded().
bool Bundle::load(QString* error)
{
    std::lock_guard guard(m_lock);
    if (m_loaded)
        return true;
    const QString exe = executablePath();
    if (exe.isEmpty()) {
        setError(error, QStringLiteral("bundle %1 names no usable executable (CFBundleExecutable)").arg(m_path));
        return false;
    }
    if (!QFileInfo(exe).isFile()) {
        setError(error, QStringLiteral("bundle %1: executable %2 is missing").arg(m_path, exe));
        return false;
    }
    // Code runs with the user's rights: only from files nobody else can have written.
    const QString distrust = TrustedPath::whyUntrusted(exe);
    // Has to come before library->load(), since loading already runs the constructors of the
    // shared object.
    if (!distrust.isEmpty()) {
        setError(error, QStringLiteral("bundle %1 is refused: %2").arg(m_path, distrust));
        return false;
    }
    // The real path, so that what was checked is what gets loaded.
    const QString real = canonical(exe);
    auto library = std::make_unique<QLibrary>(real);
    if (!library->load()) {
        setError(error, QStringLiteral("bundle %1 cannot be loaded: %2").arg(m_path, library->errorString()));
        return false;
    }
    // By now the classes have registered themselves. A missing entry function counts as version 0,
    // which cannot equal the interface version 1.
    const auto entry = reinterpret_cast<BundleEntryFunction>(library->resolve(kBundleEntrySymbol));
    const int version = entry ? entry(kBundleInterfaceVersion) : 0;
    if (version != kBundleInterfaceVersion) {
        // What the shared object registered while it loaded is forgotten. It stays mapped:
        // its constructors may have left callbacks behind that must not point into nothing.
        ClassRegistry::unregisterClassesOfLibrary(real);
        setError(error, entry ? QStringLiteral("bundle %1 was built for bundle interface %2, not %3")
                                    .arg(m_path).arg(version).arg(kBundleInterfaceVersion)
                              : QStringLiteral("bundle %1: %2 has no %3 function; it is no Lumeno bundle")
                                    .arg(m_path, exe, QLatin1String(kBundleEntrySymbol)));
        return false;
    }
    m_library = std::move(library);
    m_loaded = true;
    std::lock_guard listGuard(g_bundlesLock);
    // load() has just a raw `this`, so the shared pointer comes from the list. Keeping a copy is
    // what holds the bundle for good; the m_loaded test at the top prevents a second entry.
    if (auto self = openBundles().value(m_path).lock())
        keptBundles().append(self);
    return true;
}

std::unique_ptr<Object> Bundle::createPrincipalObject(QString* error)
{
    if (!load(error))
        return nullptr;
    const QString name = principalClassName();
    if (name.isEmpty()) {
        setError(error, QStringLiteral("bundle %1 names no principal class").arg(m_path));
        return nullptr;
    }
    if (!ClassRegistry::classExists(name)) {
        setError(error, QStringLiteral("bundle %1 does not define its principal class %2").arg(m_path, name));
        return nullptr;
    }
    // The registry keeps the first class registered under a name, so create() could otherwise
    // build another library's class. Both paths are resolved, so a link does not make them differ.
    if (canonical(ClassRegistry::libraryPathOfClass(name)) != canonical(executablePath())) {
        setError(error, QStringLiteral("principal class %1 of bundle %2 is already defined elsewhere").arg(name, m_path));
        return nullptr;
    }
    return ClassRegistry::create(name);
}

// The plain resource folder is searched before the language folders. With name "icon", type "png",
// subfolder "toolbar" and language "de", Resources/toolbar/icon.png is tried first, then
// Resources/de.lproj/toolbar/icon.png. A ".." in the name or subfolder gives an empty path.
QString Bundle::pathForResource(const QString& name, const QString& type, const QString& subfolder) const
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    QString base = resourcePath();
    if (!subfolder.isEmpty()) {
        if (subfolder.contains(QLatin1String("..")))
            return {};
        base += QLatin1Char('/') + subfolder;
    }
    if (isResourceFile(base, file))
        return base + QLatin1Char('/') + file;
    for (const QString& language : preferredLocalizations()) {
        const QString folder = resourcePath() + QLatin1Char('/') + language + QLatin1String(".lproj")
            + (subfolder.isEmpty() ? QString() : QLatin1Char('/') + subfolder);
        if (isResourceFile(folder, file))
            return folder + QLatin1Char('/') + file;
    }
    return {};
}

bool Bundle::isResourceFile(const QString& folder, const QString& file) const
{
    // Controls ask for several images each at start: one listing per folder instead of a
    // look at the disk per name. A name the listing lacks is looked for on the disk, so a
    // resource put there later is still found.
    std::shared_ptr<const QSet<QString>> files;
    {
        std::lock_guard guard(m_lock);
        files = m_folderFiles.value(folder);
    }
    // The folder is read without the lock; two threads may both do it, and the later list replaces
    // the earlier. A missing folder gives an empty list.
    if (!files) {
        QSet<QString> names;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            names.insert(name);
        files = std::make_shared<const QSet<QString>>(std::move(names));
        std::lock_guard guard(m_lock);
        m_folderFiles.insert(folder, files);
    }
    if (files->contains(file) && !file.contains(QLatin1Char('/')))
        return true;
    return QFileInfo(folder + QLatin1Char('/') + file).isFile();
}

// The pointer stays valid after the lock is released, as long as the bundle lives: entries are
// neither removed nor replaced, and a growing hash moves the shared pointers, not the tables.
const QHash<QString, QString>* Bundle::tableFor(const QString& table, const QString& language) const
{
    const QString cacheKey = language + QLatin1Char('/') + table;
    std::lock_guard guard(m_lock);
    auto it = m_tables.constFind(cacheKey);
    if (it == m_tables.constEnd()) {
        const QString folder = language.isEmpty() ? resourcePath() : resourcePath() + QLatin1Char('/') + language + QLatin1String(".lproj");
        auto parsed = StringsFile::read(folder + QLatin1Char('/') + table + QLatin1String(".strings"));
        // A table that cannot be read is stored as null, so its file is tried once and not at each
        // lookup.
        it = m_tables.insert(cacheKey, parsed ? std::make_shared<QHash<QString, QString>>(std::move(*parsed)) : nullptr);
    }
    return it->get();
}

// Here the language folders come first and Resources/ last, the reverse of pathForResource(). The
// first table that has the key wins, so a key missing from the preferred language is taken from
// the next one.
QString Bundle::localizedString(const QString& key, const QString& fallback, const QString& table) const
{
    if (key.isEmpty())
        return fallback;
    const QString name = table.isEmpty() ? QStringLiteral("Localizable") : table;
    QStringList languages = preferredLocalizations();
    languages.append(QString()); // Resources/<table>.strings
    for (const QString& language : languages) {
        if (const auto* strings = tableFor(name, language)) {
            auto hit = strings->constFind(key);
            if (hit != strings->constEnd())
                return *hit;
        }
    }
    return fallback.isEmpty() ? key : fallback;
}

// Language names become folder names, each followed by its base language: "de-AT" alone gives
// "de_AT", "de" and, at the end, "en".
QStringList Bundle::preferredLocalizations()
{
    QStringList result;
    for (QString language : QLocale().uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (!result.contains(language))
            result.append(language);
        const QString base = language.section(QLatin1Char('_'), 0, 0);
        if (!result.contains(base))
            result.append(base);
    }
    // Taken out wherever it stands and appended again below, so "en" occurs once.
    result.removeAll(QStringLiteral("en"));
    result.removeAll(QStringLiteral("C"));
    result.append(QStringLiteral("en"));
    return result;
}

} // namespace platform
