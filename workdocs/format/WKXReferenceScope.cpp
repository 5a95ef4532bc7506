/*
 * Keeps the open scopes of each thread as a stack linked through m_outer, and answers from its top
 * where relative references start and which files may be read. The constructor pushes and the
 * destructor pops, so scopes must end in reverse order, on the thread that opened them.
 */
#include "workdocs/format/WKXReferenceScope.h"

#include <QDir>
#include <QFileInfo>

namespace {

thread_local const WKXReferenceScope* t_current = nullptr;

QString canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist.
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

} // namespace

WKXReferenceScope::WKXReferenceScope(const QString& baseFolder, const QStringList& allowedFolders)
    : m_base(baseFolder), m_outer(t_current)
{
    for (const QString& f : allowedFolders)
        if (!f.isEmpty())
            m_allowed.append(canonical(f));
    t_current = this;
}

WKXReferenceScope::~WKXReferenceScope()
{
    t_current = m_outer;
}

const WKXReferenceScope* WKXReferenceScope::current()
{
    return t_current;
}

QString WKXReferenceScope::currentBaseFolder()
{
    return t_current ? t_current->m_base : QDir::currentPath();
}

bool WKXReferenceScope::mayRead(const QString& fullPath)
{
    if (!t_current || fullPath.isEmpty() || !QDir::isAbsolutePath(fullPath))
        return false;
    // Links are resolved first, so a link inside the project cannot lead out of it.
    const QString file = canonical(fullPath);
    // The added slash keeps "/work/ab" from passing as part of "/work/a".
    for (const QString& folder : t_current->m_allowed)
        if (file == folder || file.startsWith(folder.endsWith(u'/') ? folder : folder + u'/'))
            return true;
    return false;
}
