// Objects created from class-name strings. A shared object registers its classes with
// LUMENO_REGISTER_CLASS when it loads and unregisters them when it unloads; the registry
// remembers which shared object each class came from, so that a class's bundle can be found.
// Interfaces are registered by name with LUMENO_REGISTER_INTERFACE so that "conforms to the
// interface named X" can be asked of any object.
#pragma once

#include "platform/core/Object.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace platform {

using ObjectFactory = Object* (*)();
using ConformanceTest = bool (*)(const Object*);

class ClassRegistry {
public:
    // Registers `name`. The first registration of a name wins; a later one answers false.
    // `marker` is any address inside the registering shared object.
    static bool registerClass(const QString& name, const std::type_info& type, const std::type_info* superType,
                              ObjectFactory factory, const void* marker);
    static void unregisterClass(const QString& name, const std::type_info& type);
    // Forgets every class that the shared object at `libraryPath` registered (a refused
    // bundle's), so that nothing can be created from it; answers how many there were.
    static int unregisterClassesOfLibrary(const QString& libraryPath);

    // A new object of the class, or null when no class of that name is registered.
    static std::unique_ptr<Object> create(const QString& name);

    template <class T>
    static std::unique_ptr<T> createAs(const QString& name)
    {
        std::unique_ptr<Object> object = create(name);
        if (T* typed = dynamic_cast<T*>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

    static bool classExists(const QString& name);
    static QString nameOf(const std::type_info& type);
    // Name of the nearest registered superclass, empty at the root.
    static QString superclassName(const QString& name);
    // True when `name` is `base` or one of its registered subclasses.
    static bool isKindOf(const QString& name, const QString& base);
    // Absolute path of the shared object (or program) that registered the class.
    static QString libraryPathOfClass(const QString& name);
    static QStringList classNames();

    static bool registerInterface(const QString& name, ConformanceTest test);
    static void unregisterInterface(const QString& name);
    static bool interfaceExists(const QString& name);
    // False for a null object or an unknown interface name.
    static bool conformsTo(const Object* object, const QString& interfaceName);
};

template <class T, class Super>
class ClassRegistrar {
public:
    explicit ClassRegistrar(const char* name)
        : m_name(QString::fromLatin1(name))
    {
        const std::type_info* super = std::is_same_v<Super, Object> ? nullptr : &typeid(Super);
        m_registered = ClassRegistry::registerClass(m_name, typeid(T), super, &make, this);
    }
    ~ClassRegistrar()
    {
        if (m_registered)
            ClassRegistry::unregisterClass(m_name, typeid(T));
    }
    ClassRegistrar(const ClassRegistrar&) = delete;
    ClassRegistrar& operator=(const ClassRegistrar&) = delete;

private:
    static Object* make() { return new T(); }
    QString m_name;
    bool m_registered = false;
};

template <class I>
class InterfaceRegistrar {
public:
    explicit InterfaceRegistrar(const char* name)
        : m_name(QString::fromLatin1(name))
    {
        m_registered = ClassRegistry::registerInterface(m_name, &test);
    }
    ~InterfaceRegistrar()
    {
        if (m_registered)
            ClassRegistry::unregisterInterface(m_name);
    }
    InterfaceRegistrar(const InterfaceRegistrar&) = delete;
    InterfaceRegistrar& operator=(const InterfaceRegistrar&) = delete;

private:
    static bool test(const Object* object) { return dynamic_cast<const I*>(object) != nullptr; }
    QString m_name;
    bool m_registered = false;
};

} // namespace platform

#define LUMENO_CONCAT_INNER(a, b) a##b
#define LUMENO_CONCAT(a, b) LUMENO_CONCAT_INNER(a, b)

// LUMENO_REGISTER_CLASS(AddOnView, platform::Object) in exactly one source file of the class.
#define LUMENO_REGISTER_CLASS(Class, Super)                                                              \
    namespace {                                                                                          \
    const ::platform::ClassRegistrar<Class, Super> LUMENO_CONCAT(lumenoClassRegistrar_, __LINE__)(#Class); \
    }

#define LUMENO_REGISTER_INTERFACE(Interface)                                                                  \
    namespace {                                                                                               \
    const ::platform::InterfaceRegistrar<Interface> LUMENO_CONCAT(lumenoInterfaceRegistrar_, __LINE__)(#Interface); \
    }
