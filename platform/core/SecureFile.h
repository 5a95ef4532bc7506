// Writing files without losing what was there: data goes to a new file (mode 0600 unless the
// caller asks for another, O_NOFOLLOW) beside the target and is renamed over it only when
// complete, so a failure leaves the old file untouched and a planted symlink is not followed.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class SecureFile {
public:
    // As a Writer's mode: the mode of the file being replaced, else what the user's umask
    // leaves of 0666, as any program's new files get; for the user's own documents (scans,
    // saved pages), not the program's files.
    static constexpr int kUserFileMode = -1;
    // What the umask leaves of 0666, read without changing the umask; 0600 when unknown.
    static int userFileMode();

    // A file written piece by piece the same way: the pieces go to the temporary file, which
    // commit() flushes and renames over `path`; a writer destroyed without commit() leaves
    // no trace.
    class Writer {
    public:
        explicit Writer(const QString& path, int mode = 0600);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        bool open(QString* error = nullptr);
        bool write(const char* data, qsizetype size, QString* error = nullptr);
        bool commit(QString* error = nullptr);
        void discard();
        // The errno of the last failure.
        int lastError() const { return m_errno; }

    private:
        bool fail(QString* error, const QString& what, int e);
        QString m_path;
        int m_mode;
        QByteArray m_temporary;
        int m_fd = -1;
        int m_errno = 0;
    };

    static bool writeAtomically(const QString& path, const QByteArray& data, QString* error = nullptr,
                                int mode = 0600);
    // Creates a new file that must not exist yet, O_EXCL|O_NOFOLLOW; answers the descriptor or -1.
    static int createExclusive(const QString& path, QString* error = nullptr, int mode = 0600);
    // Creates the folder and its missing parents; folders created here get `mode`.
    static bool makeFolders(const QString& path, QString* error = nullptr, int mode = 0700);
    // Moves a file that cannot be used out of the way of the next write, to `path` + ".damaged"
    // (or ".damaged-2", "-3", ... when that name is taken; never over anything). The new
    // path, or an empty one when it could not be moved.
    static QString keepAside(const QString& path, QString* error = nullptr);
};

} // namespace platform
