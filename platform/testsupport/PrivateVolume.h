// A second volume for tests of what happens across volumes: a small tmpfs mounted on a folder,
// in a mount namespace of the calling thread's own (and of the processes it starts from then
// on), so that nobody else sees it and it goes with the process, whatever way it ends.
//
// Mounting takes root, or a user namespace for anyone else (the thread then acts as root in it,
// which the permission bits do not stop, so tests of removability use read-only mounts, not
// modes). Where neither works, make() answers none with the reason, for the test to skip.
#pragma once

#include <QString>

#include <optional>

namespace testsupport {

class PrivateVolume {
public:
    // Mounts a tmpfs of `bytes` on `folder` (made when missing).
    static std::optional<PrivateVolume> make(const QString& folder, QString* why, qint64 bytes = 64 << 20);
    PrivateVolume(PrivateVolume&& other) noexcept;
    PrivateVolume& operator=(PrivateVolume&&) = delete;
    PrivateVolume(const PrivateVolume&) = delete;
    ~PrivateVolume();

    QString path() const { return m_path; }
    // The volume read-only, or writable again.
    bool setReadOnly(bool readOnly, QString* why) const;
    // Mounts the folder `inside` (a folder on the volume) on itself, read-only.
    bool bindReadOnly(const QString& inside, QString* why) const;

private:
    explicit PrivateVolume(const QString& path) : m_path(path) {}
    QString m_path;
};

} // namespace testsupport
