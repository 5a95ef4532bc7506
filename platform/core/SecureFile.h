// Writing files without losing what was there: data goes to a new file (mode 0600,
// O_NOFOLLOW) beside the target and is renamed over it only when complete, so a failure
// leaves the old file untouched and a symlink planted at the temporary name is not followed.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class SecureFile {
public:
    static bool writeAtomically(const QString& path, const QByteArray& data, QString* error = nullptr,
                                int mode = 0600);
    // Creates a new file that must not exist yet, O_EXCL|O_NOFOLLOW; answers the descriptor or -1.
    static int createExclusive(const QString& path, QString* error = nullptr, int mode = 0600);
    // Creates the folder and its missing parents; folders created here get `mode`.
    static bool makeFolders(const QString& path, QString* error = nullptr, int mode = 0700);
};

} // namespace platform
