// Whether a file may be trusted to hold code or a program path: nobody but the current user
// and root can have written it. The file and every folder above it (its real path, links
// resolved) must belong to the user or to root and must not be writable by group or others.
// A folder writable by everyone is accepted only when it is root's and sticky (as /tmp is):
// there others cannot rename or remove what the user put inside.
#pragma once

#include <QSet>
#include <QString>

namespace platform {

class TrustedPath {
public:
    TrustedPath() = delete;

    // Empty when the file at `path` can be trusted; otherwise why not, naming the culprit.
    static QString whyUntrusted(const QString& path);
    static bool isTrusted(const QString& path) { return whyUntrusted(path).isEmpty(); }

    // While one lives on a thread, the folders above a checked file that were found
    // trustworthy are remembered there, so that the many bundles of one pass over the add-on
    // folder do not each examine the same parents again. The file itself is always examined.
    // Keep it to one such pass: a folder changed afterwards is only seen by the next one.
    // A scan made while another lives on the thread shares the outer one's folders.
    class Scan {
    public:
        Scan();
        ~Scan();
        Scan(const Scan&) = delete;
        Scan& operator=(const Scan&) = delete;

    private:
        friend class TrustedPath;
        QSet<QString> m_trustedFolders;
        bool m_owner = false;
    };
};

} // namespace platform
