// Fixtures of the catalog database tests: real files on disk (JPEG with EXIF and IPTC,
// PNG with and without alpha, TIFF, movies made by ffmpeg, plain and encrypted PDFs) and a
// catalog opened in a private folder with the facade set up around it.
#pragma once

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CatalogContext.h"
#include "catalog/db/UpdateCorvexObjects.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace fixtures {

struct ExifFields {
    QString dateTimeOriginal;  // null: tag left out
    QString dateTimeDigitized; // null: tag left out
    QString userComment;       // null: tag left out
    QStringList keywords;      // empty: no IPTC block
    int orientation = 0;       // 0: tag left out
};

// A JPEG of `width` x `height` with the given metadata segments.
QByteArray jpegWithExif(int width, int height, const ExifFields& fields);
bool writeJpeg(const QString& path, int width, int height, const ExifFields& fields = {});
bool writePng(const QString& path, int width, int height, bool alpha);
bool writeTiff(const QString& path, int width, int height);
// A movie of `seconds` made by ffmpeg; `faststart` puts the movie header before the data.
bool writeMovie(const QString& path, double seconds, bool faststart);
// A PDF of `pages` pages; with `userPassword` it needs that password to open, with
// `ownerOnly` it is encrypted but opens without one.
bool writePdf(const QString& path, int pages);
bool encryptPdf(const QString& in, const QString& out, const QString& userPassword);
bool toolAvailable(const char* program);

// Photos with faces made from opencv-doc's samples (the test set-up installs them): "messi"
// (one face, 1.7 MP), "messi-shifted" (the same photo moved 14 pixels to the right and 8
// down), "megamind10", "megamind60" and "megamind90" (frames of Megamind.avi; the detector finds two faces in frame 10), "leuven" (a street, no face). False when the sample is missing.
bool writeFacePhoto(const QString& path, const QString& which);
QString sampleFolder();
// True when the samples above are on the machine.
bool faceSamplesInstalled();

// Points the process's local time at `zone` for the scope.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray m_old;
};

// While it lives, no file of the process (and of programs it starts) may grow beyond
// `bytes`, as on a disk that is full; writes past it fail (SIGXFSZ is ignored meanwhile).
class FileSizeCap {
public:
    explicit FileSizeCap(qint64 bytes);
    ~FileSizeCap();
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};
// The size of the largest file below `folder`.
qint64 largestFileIn(const QString& folder);

// Runs `sql` on the catalog database file (closed meanwhile).
void runSql(const QString& catalog, const char* sql);

// Runs a program with arguments and waits; true when it exited with 0.
bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr, int timeoutMs = 60000);

// The notifications a test saw, in order: "name|state".
class NotificationLog {
public:
    NotificationLog();
    ~NotificationLog();
    QStringList entries() const;
    QStringList states(const char* name) const;
    std::vector<UpdateCorvexObjectsPtr> changeSets() const;
    void clear();

private:
    mutable std::mutex m_lock;
    QStringList m_entries;
    std::vector<UpdateCorvexObjectsPtr> m_sets;
};

// A private folder with a catalog open in it through the facade.
class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The library folder (managed) and the data folder.
    QString library() const { return m_dir.filePath(QStringLiteral("library")); }
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    QString libraryFile(const QString& name) const { return QDir(library()).filePath(name); }
    // Hands the facade preferences with the library as the one managed folder.
    void setPreferences(bool analysis = true, const QStringList& folders = {});
    // The same with face detection on and the shipped grouping precision (that of the
    // application's default settings) unless another is given; the face dictionary and the
    // face thumbnails go to the data folder.
    void setFacePreferences(double precision = 0);
    // The folder scan, then one registration pass run to its end on the registration thread.
    void registerAndSense();
    // The face thumbnail folder.
    QString thumbnails() const { return m_dir.filePath(QStringLiteral("data/Fthumb")); }
    // Reopens the catalog from its file (as a restart does); `whileClosed` is called and
    // `sqlWhileClosed` run on the closed database file first (to plant a fault, for one, or to
    // put another catalog in its place).
    void reopen(const char* sqlWhileClosed = nullptr, const std::function<void()>& whileClosed = {});
    // Every file record, and the one with this path.
    CorvexObjectList files();
    CorvexObjectPtr fileAt(const QString& path);

    QTemporaryDir m_dir;
    CORVEXHelper* m_helper = nullptr;
};

// A private folder with a catalog open through a catalog context alone, no facade: what a
// domain service is tested on. The context's registration control counts the write gate's
// stops and starts.
class ContextTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString catalogPath() const { return m_dir.filePath(QStringLiteral("imgdata")); }
    // Closes the catalog and opens it again from its file, in a new context; `sqlWhileClosed`
    // is run on the closed database file first (to plant a fault, for one).
    void reopen(const char* sqlWhileClosed = nullptr);
    // A file record of `folder`/`name`, stored.
    CorvexObjectPtr addFileRecord(const QString& folder, const QString& name);

    QTemporaryDir m_dir;
    std::unique_ptr<CatalogContext> m_context;
    int m_stops = 0;
    int m_starts = 0;
};

// The same with face detection on (setFacePreferences); skipped without the face samples.
class FaceCatalogTest : public CatalogTest {
protected:
    void SetUp() override;
};

qint64 intOf(const QVariant& v);

template <class T>
std::shared_ptr<T> as(const CorvexObjectPtr& o)
{
    return std::dynamic_pointer_cast<T>(o);
}

// The id of a file, face or person record; -1 for any other.
qint64 idOf(const CorvexObjectPtr& o);

} // namespace fixtures
