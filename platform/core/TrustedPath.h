// Whether a file may be trusted to hold code or a program path: nobody but the current user
// and root can have written it. The file and every folder above it (its real path, links
// resolved) must belong to the user or to root and must not be writable by group or others.
// A folder writable by everyone is accepted only when it is root's and sticky (as /tmp is):
// there others cannot rename or remove what the user put inside.
#pragma once

#include <QString>

namespace platform {

class TrustedPath {
public:
    TrustedPath() = delete;

    // Empty when the file at `path` can be trusted; otherwise why not, naming the culprit.
    static QString whyUntrusted(const QString& path);
    static bool isTrusted(const QString& path) { return whyUntrusted(path).isEmpty(); }
};

} // namespace platform
