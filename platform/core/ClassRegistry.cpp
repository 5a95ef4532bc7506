/*
 * Keeps the process-wide tables of classes, by name and by C++ type, and of interface tests.
 * Shared objects fill them as they load; Bundle then checks, creates or forgets classes by name
 * and library path. Readers take the registry's lock shared, and changes take it exclusively.
 * Factories and interface tests are copied out and called after the lock is released, so they may
 * use the registry themselves.
 */
#include "platform/core/ClassRegistry.h"

#include <dlfcn.h>

#include <QFileInfo>
#include <QHash>

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace platform {

namespace {

// type_index has no default constructor, so without a superclass superType repeats the class's own
// type; hasSuper tells the two cases apart.
struct ClassEntry {
    std::type_index type;
    std::type_index superType;
    bool hasSuper;
    ObjectFactory factory;
    QString libraryPath;
};

// `lock` guards all three tables; classes and namesByType are changed under the same hold, so a
// reader sees them in step.
struct Registry {
    std::shared_mutex lock;
    QHash<QString, ClassEntry> classes;
    std::unordered_map<std::type_index, QString> namesByType;
    QHash<QString, ConformanceTest> interfaces;
};

// Never destroyed: registrars of shared objects run their destructors at exit in any order.
Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

// `address` lies inside the shared object asked about; dladdr() finds the file it was mapped from.
// The result is empty when it finds none.
QString libraryPathOf(const void* address)
{
    Dl_info info {};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname || !info.dli_fname[0])
        return {};
    // A shared object registers its classes one after the other: resolve its links once,
    // not once per class (a main bundle registers hundreds).
    struct Last {
        std::mutex lock;
        void* base = nullptr;
        QByteArray name;
        QString path;
    };
    // Never destroyed, as the registry.
    static Last* last = new Last;
    std::lock_guard guard(last->lock);
    // The base address alone is not enough: after an unload another library can be mapped there.
    if (info.dli_fbase == last->base && last->name == info.dli_fname)
        return last->path;
    QFileInfo fi(QString::fromLocal8Bit(info.dli_fname));
    const QString canonical = fi.canonicalFilePath();
    last->base = info.dli_fbase;
    last->name = info.dli_fname;
    last->path = canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
    return last->path;
}

} // namespace

// The first registration of a name wins; a second returns false and changes nothing.
bool ClassRegistry::registerClass(const QString& name, const std::type_info& type, const std::type_info* superType,
                                  ObjectFactory factory, const void* marker)
{
    if (name.isEmpty() || !factory)
        return false;
    // Found before the registry's lock is taken, so file access does not hold up its readers.
    const QString path = libraryPathOf(marker);
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    if (r.classes.contains(name))
        return false;
    r.classes.insert(name, ClassEntry { std::type_index(type), superType ? std::type_index(*superType) : std::type_index(type),
                                        superType != nullptr, factory, path });
    // emplace() keeps an existing entry, so a type registered under two names is known by its
    // first.
    r.namesByType.emplace(std::type_index(type), name);
    return true;
}

// The type has to match too, so a caller whose own registration was refused cannot remove another
// type that holds the name.
void ClassRegistry::unregisterClass(const QString& name, const std::type_info& type)
{
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    auto it = r.classes.find(name);
    if (it == r.classes.end() || it->type != std::type_index(type))
        return;
    r.classes.erase(it);
    auto byType = r.namesByType.find(std::type_index(type));
    if (byType != r.namesByType.end() && byType->second == name)
        r.namesByType.erase(byType);
}

int ClassRegistry::unregisterClassesOfLibrary(const QString& libraryPath)
{
    if (libraryPath.isEmpty())
        return 0;
    QFileInfo fi(libraryPath);
    // Resolved the same way as in libraryPathOf(); otherwise the comparison below would miss a
    // library given through a link.
    const QString canonical = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    int removed = 0;
    for (auto it = r.classes.begin(); it != r.classes.end();) {
        if (it->libraryPath != canonical) {
            ++it;
            continue;
        }
        // Done before the erase, which invalidates `it`.
        auto byType = r.namesByType.find(it->type);
        if (byType != r.namesByType.end() && byType->second == it.key())
            r.namesByType.erase(byType);
        it = r.classes.erase(it);
        ++removed;
    }
    return removed;
}

std::unique_ptr<Object> ClassRegistry::create(const QString& name)
{
    ObjectFactory factory = nullptr;
    {
        Registry& r = registry();
        std::shared_lock guard(r.lock);
        auto it = r.classes.constFind(name);
        if (it == r.classes.constEnd())
            return nullptr;
        factory = it->factory;
    }
    return std::unique_ptr<Object>(factory());
}

bool ClassRegistry::classExists(const QString& name)
{
    Registry& r = registry();
    std::shared_lock guard(r.lock);
    return r.classes.contains(name);
}

QString ClassRegistry::nameOf(const std::type_info& type)
{
    Registry& r = registry();
    std::shared_lock guard(r.lock);
    auto it = r.namesByType.find(std::type_index(type));
    return it == r.namesByType.end() ? QString() : it->second;
}

// Empty for an unknown class, a class without superclass, and a superclass that is itself not
// registered.
QString ClassRegistry::superclassName(const QString& name)
{
    Registry& r = registry();
    std::shared_lock guard(r.lock);
    auto it = r.classes.constFind(name);
    if (it == r.classes.constEnd() || !it->hasSuper)
        return {};
    auto super = r.namesByType.find(it->superType);
    return super == r.namesByType.end() ? QString() : super->second;
}

// Follows superclass names: if C derives from B and B from A, asking C for A visits C, B, A. An
// unregistered class in between ends the chain with false. The lock is taken anew for each step,
// not held over the walk.
bool ClassRegistry::isKindOf(const QString& name, const QString& base)
{
    if (name.isEmpty() || base.isEmpty())
        return false;
    QString current = name;
    // The chain is finite: each step goes to a registered class with its own superclass;
    // the bound guards against a cycle that two mis-declared registrations could make.
    for (int depth = 0; depth < 256 && !current.isEmpty(); ++depth) {
        // Equal names are not enough: an unregistered name is no kind of itself.
        if (current == base)
            return classExists(current);
        current = superclassName(current);
    }
    return false;
}

QString ClassRegistry::libraryPathOfClass(const QString& name)
{
    Registry& r = registry();
    std::shared_lock guard(r.lock);
    auto it = r.classes.constFind(name);
    return it == r.classes.constEnd() ? QString() : it->libraryPath;
}

QStringList ClassRegistry::classNames()
{
    Registry& r = registry();
    std::shared_lock guard(r.lock);
    // QHash has no fixed order, so the names are sorted to give the same list each time.
    QStringList names = r.classes.keys();
    names.sort();
    return names;
}

bool ClassRegistry::registerInterface(const QString& name, ConformanceTest test)
{
    if (name.isEmpty() || !test)
        return false;
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    if (r.interfaces.contains(name))
        return false;
    r.interfaces.insert(name, test);
    return true;
}

void ClassRegistry::unregisterInterface(const QString& name)
{
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    r.interfaces.remove(name);
}

bool ClassRegistry::interfaceExists(const QString& name)
{
    Registry& r = registry();
    std::shared_lock guard(r.lock);
    return r.interfaces.contains(name);
}

// False for a null object and for an interface name that is not registered.
bool ClassRegistry::conformsTo(const Object* object, const QString& interfaceName)
{
    if (!object)
        return false;
    ConformanceTest test = nullptr;
    {
        Registry& r = registry();
        std::shared_lock guard(r.lock);
        test = r.interfaces.value(interfaceName, nullptr);
    }
    return test && test(object);
}

} // namespace platform
