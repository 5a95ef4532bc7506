// Helpers shared by the test programs: private temporary folders and a private home
// (HOME and the XDG folders pointed into a temporary folder for one test).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// gtest prints texts and lists of texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace testsupport {

// Sets environment variables for its lifetime and puts the old values back afterwards.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    void set(const char* name, const QString& value);
    void unset(const char* name);

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// A temporary home: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR (mode 0700) point inside one temporary folder until it goes away.
class TempHome {
public:
    TempHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    ScopedEnv m_env;
};

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& data);
// Copies the folder's files and folders below `to`, keeping their permissions.
bool copyTree(const QString& from, const QString& to);
// Copies a plug-in bundle of the built application folder into PlugIns/ of `appDir`, with a
// link to the application's lib/ beside it, where the bundle's run path looks for libraries.
bool copyPlugIn(const QString& bundle, const QString& appDir);
// The source tree and the build tree, as CTest passes them.
QString sourceDir();
QString binaryDir();

// Runs `body` in a child process whose address space may grow by at most `headroom` bytes
// beyond what it maps when it starts. The body's answer; false when the child ran out of
// memory or died otherwise. Shows that a call does not allocate what its input claims.
bool runWithMemoryHeadroom(const std::function<bool()>& body, std::size_t headroom);

// Starts `program`, waits until it prints "READY" on a line of its standard output, lets it
// run `runMs` milliseconds more and kills it with SIGKILL. Everything it printed on standard
// output; none, with the reason in `error`, when it did not start, never got ready or ended
// by itself before the kill.
std::optional<QByteArray> runUntilKilled(const QString& program, const QStringList& arguments, int runMs,
                                         QString* error);

// Writes the damaged pictures of catalog/db/tests/data/make-damaged-pictures (all, or those
// named) into `folder`; false when the script failed.
bool makeDamagedPictures(const QString& folder, const QStringList& names = {});
// The same for the pictures of platform/imageio/tests/data/make-oversized-pictures, whose
// headers declare far more pixels than is safe to decode.
bool makeOversizedPictures(const QString& folder, const QStringList& names = {});

// What is logged under one category while it lives (one at a time), for a test that checks
// what a layer said; messages of other categories go on to the handler before it.
class CategoryLog {
public:
    explicit CategoryLog(const char* category);
    ~CategoryLog();
    CategoryLog(const CategoryLog&) = delete;
    CategoryLog& operator=(const CategoryLog&) = delete;
    // The lines that name `name` in double quotes, one a line.
    QString naming(const QString& name) const;
    // What the message handler keeps.
    struct State;

private:
    std::unique_ptr<State> m_state;
};

// Pictures made byte by byte for the decode probe's tests: headers that claim large pictures
// over no more data than the probe asks of them (zero bytes, which no encoder writes), so that
// each is a few hundred kilobytes at most.
struct CraftedJpeg {
    bool progressive = false;
    int width = 8;
    int height = 8;
    // Each component's sampling factors, h << 4 | v.
    std::vector<int> sampling {0x11};
    // The components the first scan carries (0: all): fewer make a sequential frame that is
    // decoded scan by scan.
    int firstScanComponents = 0;
    // The first scan and as many empty ones after it (one component each, in turn).
    int scans = 1;
};
QByteArray craftedJpeg(const CraftedJpeg& jpeg);
// A PNG of the header given, over zero bytes in its data chunk, as many as the probe asks
// for the declared rows.
QByteArray craftedPng(quint32 width, quint32 height, int depth, int colour, bool interlaced);
// A GIF of a screen and one frame at (left, top) in it, or reaching past it.
QByteArray craftedGif(int screenWidth, int screenHeight, int left, int top, int frameWidth, int frameHeight);

// A FIFO at `path` while it lives, as a folder may hold one under a picture's name. A
// reader that opens it and waits there for a writer is let go after `graceMs` (a writer
// opens and closes it, so the reader sees an empty file), so that the test ends either way;
// readerWaited() tells whether one had to be.
class FifoTrap {
public:
    explicit FifoTrap(const QString& path, int graceMs = 10000);
    ~FifoTrap();
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;
    bool made() const { return m_made; }
    bool readerWaited() const;

private:
    struct Watch;
    QByteArray m_path;
    bool m_made = false;
    std::unique_ptr<Watch> m_watch;
};

} // namespace testsupport

namespace testsupport {
// Reads "<this program>.env" (KEY=VALUE lines) into the environment; variables already
// set are kept. Called by the test mains before anything else.
void loadTestEnvironment();

// A private temporary root for one test program: TMPDIR points into a fresh folder for the
// program's life, and the folder goes with everything below it when the program ends, so
// temporary folders a test leaves behind (or a leaked QTemporaryDir) do not pile up in /tmp.
class PrivateTempRoot {
public:
    PrivateTempRoot();
    ~PrivateTempRoot();
    PrivateTempRoot(const PrivateTempRoot&) = delete;
    PrivateTempRoot& operator=(const PrivateTempRoot&) = delete;

private:
    QString m_path;
    ScopedEnv m_env;
};
} // namespace testsupport
