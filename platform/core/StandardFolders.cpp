/*
 * Works out folders from the environment first, then from fallbacks such as the home folder, the
 * password database or the temporary folder. envPath() filters a variable, xdg() and userDir() add
 * the fallback below home, and product() appends the program's own subfolder. Nothing is cached,
 * and a returned folder need not exist.
 */
#include "platform/core/StandardFolders.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Unset, empty and relative values all come back empty, which the callers take as "use the
// fallback".
QString envPath(const char* name)
{
    const QString v = qEnvironmentVariable(name);
    // The XDG rules ignore relative paths.
    return QDir::isAbsolutePath(v) ? QDir::cleanPath(v) : QString();
}

// With XDG_CONFIG_HOME unset and HOME=/home/u, ".config" gives /home/u/.config, and product()
// makes that /home/u/.config/Lumeno.
QString xdg(const char* name, const char* fallbackBelowHome)
{
    const QString v = envPath(name);
    if (!v.isEmpty())
        return v;
    return QDir::cleanPath(StandardFolders::homeFolder() + QLatin1Char('/') + QLatin1String(fallbackBelowHome));
}

QString userDir(QStandardPaths::StandardLocation location, const char* fallbackBelowHome)
{
    const QString v = QStandardPaths::writableLocation(location);
    // Qt may answer with the home folder itself when the user has no such folder set up; that
    // counts as no answer, so that files do not land loose in the home.
    if (!v.isEmpty() && v != StandardFolders::homeFolder())
        return v;
    return QDir::cleanPath(StandardFolders::homeFolder() + QLatin1Char('/') + QLatin1String(fallbackBelowHome));
}

QString product(const QString& base)
{
    return base + QLatin1Char('/') + QLatin1String(StandardFolders::kProductFolder);
}

} // namespace

QString StandardFolders::homeFolder()
{
    // HOME wins over the password database, and the root folder is the last resort, so the result
    // is not empty.
    const QString home = envPath("HOME");
    if (!home.isEmpty())
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return QDir::cleanPath(QString::fromLocal8Bit(pw->pw_dir));
    return QDir::rootPath();
}

QString StandardFolders::configFolder() { return product(xdg("XDG_CONFIG_HOME", ".config")); }
QString StandardFolders::dataFolder() { return product(xdg("XDG_DATA_HOME", ".local/share")); }
QString StandardFolders::cacheFolder() { return product(xdg("XDG_CACHE_HOME", ".cache")); }
// Without product(): the trash is the desktop's shared one, not the program's.
QString StandardFolders::trashFolder() { return xdg("XDG_DATA_HOME", ".local/share") + QLatin1String("/Trash"); }

QString StandardFolders::documentsFolder() { return userDir(QStandardPaths::DocumentsLocation, "Documents"); }
QString StandardFolders::picturesFolder() { return userDir(QStandardPaths::PicturesLocation, "Pictures"); }
QString StandardFolders::moviesFolder() { return userDir(QStandardPaths::MoviesLocation, "Videos"); }
QString StandardFolders::desktopFolder() { return userDir(QStandardPaths::DesktopLocation, "Desktop"); }

QString StandardFolders::runtimeFolder()
{
    const QString runtime = envPath("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        // The mask 077 picks the group's and others' bits: 0700 passes, while 0750 leaves 050 and
        // falls back to the temporary folder.
        struct stat st {};
        const QByteArray native = QFile::encodeName(runtime);
        // Only a private folder of our own user is a safe place for sockets and temporary files.
        if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
            && (st.st_mode & 077) == 0)
            return runtime;
    }
    return QDir::cleanPath(QDir::tempPath());
}

QString StandardFolders::applicationFolder()
{
    const QString configured = envPath("LUMENO_APP_DIR");
    if (!configured.isEmpty())
        return configured;
    Dl_info info {};
    // dladdr() names the library or program file that contains this very function. Loaded from
    // /opt/x/lib, it gives /opt/x; when its folder is not called "lib", the running program's
    // folder is used.
    if (dladdr(reinterpret_cast<const void*>(&StandardFolders::applicationFolder), &info) != 0 && info.dli_fname) {
        const QFileInfo lib(QString::fromLocal8Bit(info.dli_fname));
        const QDir libDir = lib.absoluteDir();
        if (libDir.dirName() == QLatin1String("lib"))
            return QDir::cleanPath(libDir.absolutePath() + QLatin1String("/.."));
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString StandardFolders::programFolder()
{
    // The kernel's link to the running program is resolved; the result is empty when that file no
    // longer exists, and callers must expect an empty answer.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

QString StandardFolders::userName()
{
    // Asked by user id, not from the environment; an id without an entry gives its number as text.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::getuid());
}

} // namespace platform
