/*
 * Builds what the catalog tests run on: photos, movies and PDFs made on the spot, an opened
 * catalog in the test's folder, and guards that change a process-wide setting and put it back.
 * Photo metadata is assembled bottom up, from tag entries to directories to JPEG segments, and
 * spliced into an encoded picture, while movies, video frames and encrypted PDFs come from outside
 * programs through one runner. The test classes open the catalog in SetUp, can close and reopen it
 * around a change to its file, and close it in TearDown. CatalogTest goes through the shared
 * helper, ContextTest through a context of its own.
 */
#include "CatalogFixtures.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace fixtures {

namespace {

// Low byte first, to match the "II" header in exifSegment: 0x0112 becomes 12 01. The lengths in
// iptcSegment and segment are big-endian and must not go through this or put32.
void put16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void put32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

struct Tag {
    quint16 tag;
    quint16 type;
    QByteArray value; // raw value bytes
    // Number of values, not of bytes: a LONG has 4 bytes and count 1. For text and for type 7 the
    // two are the same.
    quint32 count;
};

// One little-endian IFD at `offset`, values placed after it; answers the bytes.
QByteArray ifd(quint32 offset, const QList<Tag>& tags, quint32 next = 0)
{
    QByteArray table, data;
    put16(table, quint16(tags.size()));
    // First byte after the table: 2 bytes of entry count, 12 per entry, 4 for the next-directory
    // offset. One tag at offset 8 gives 8 + 2 + 12 + 4 = 26.
    const quint32 dataStart = offset + 2 + quint32(tags.size()) * 12 + 4;
    for (const Tag& t : tags) {
        put16(table, t.tag);
        put16(table, t.type);
        put32(table, t.count);
        // A value of up to 4 bytes sits in the entry itself, filled up with zeros; a longer one
        // goes to the data area and the entry holds its offset. Either way the entry stays 12
        // bytes, which dataStart relies on.
        if (t.value.size() <= 4) {
            QByteArray v = t.value;
            v.resize(4, '\0');
            table.append(v);
        } else {
            put32(table, dataStart + quint32(data.size()));
            data.append(t.value);
            // Keeps the next value on an even distance from dataStart. The filler byte is not part
            // of the tag's count.
            if (data.size() % 2)
                data.append('\0');
        }
    }
    put32(table, next);
    return table + data;
}

// The closing NUL belongs to the value and is counted: a 19-character date has count 20 and lands
// in the data area.
Tag asciiTag(quint16 tag, const QString& text)
{
    QByteArray v = text.toLatin1();
    v.append('\0');
    return Tag{tag, 2, v, quint32(v.size())};
}

Tag shortTag(quint16 tag, quint16 value)
{
    QByteArray v;
    put16(v, value);
    return Tag{tag, 3, v, 1};
}

Tag longTag(quint16 tag, quint32 value)
{
    QByteArray v;
    put32(v, value);
    return Tag{tag, 4, v, 1};
}

// Lays out header, first directory and second directory one after the other, the first pointing to
// the second. Null strings and orientation 0 leave their tag out, whereas an empty but non-null
// string still writes one. TIFF wants the tags of a directory in ascending order, so a new field
// has to be appended at its numeric place.
QByteArray exifSegment(const ExifFields& f)
{
    QList<Tag> exif;
    if (!f.dateTimeOriginal.isNull())
        exif.append(asciiTag(0x9003, f.dateTimeOriginal));
    if (!f.dateTimeDigitized.isNull())
        exif.append(asciiTag(0x9004, f.dateTimeDigitized));
    if (!f.userComment.isNull()) {
        // The explicit length keeps the NULs that fill the character code up to its 8 bytes;
        // without it the array would end after "ASCII".
        QByteArray v("ASCII\0\0\0", 8);
        v.append(f.userComment.toLatin1());
        exif.append(Tag{0x9286, 7, v, quint32(v.size())});
    }
    QList<Tag> ifd0;
    if (f.orientation)
        ifd0.append(shortTag(274, quint16(f.orientation)));
    ifd0.append(longTag(34665, 0)); // patched below
    // A trial build just to learn the size. The pointer tag is stored inline, so its final value
    // cannot change that size. With an orientation there are two entries: 2 + 24 + 4 = 30 bytes,
    // and the second directory starts at 38; without one, at 26.
    const QByteArray probe = ifd(8, ifd0);
    const quint32 exifOffset = 8 + quint32(probe.size());
    ifd0.last() = longTag(34665, exifOffset);
    // Offsets count from this header, not from the "Exif" prefix put in front at the end. The
    // header is 8 bytes long, hence the 8 used as the offset of the first directory.
    QByteArray tiff("II*\0", 4);
    put32(tiff, 8);
    tiff.append(ifd(8, ifd0));
    tiff.append(ifd(exifOffset, exif));
    return QByteArray("Exif\0\0", 6) + tiff;
}

// Writes each keyword as a record of its own and wraps them all in one resource block. The keyword
// "cat" becomes 1C 02 19 00 03 followed by its three letters. Lengths count UTF-8 bytes, not
// characters.
QByteArray iptcSegment(const QStringList& keywords)
{
    QByteArray iim;
    for (const QString& k : keywords) {
        const QByteArray v = k.toUtf8();
        iim.append(char(0x1C));
        iim.append(char(2));
        iim.append(char(25));
        iim.append(char(v.size() >> 8));
        iim.append(char(v.size() & 0xFF));
        iim.append(v);
    }
    QByteArray res("8BIM", 4);
    res.append(char(0x04));
    res.append(char(0x04));
    res.append(char(0));
    res.append(char(0)); // empty name, padded
    // Taken before the filler byte below, which the length must not include: for "cats" the
    // records take 9 bytes, n is 9, and one zero follows.
    const quint32 n = quint32(iim.size());
    res.append(char(n >> 24));
    res.append(char(n >> 16));
    res.append(char(n >> 8));
    res.append(char(n));
    res.append(iim);
    if (res.size() % 2)
        res.append('\0');
    return QByteArray("Photoshop 3.0\0", 14) + res;
}

// The length covers its own two bytes but not the marker: a body of 100 bytes is written as 102.
// Two bytes hold at most 65535, so a body can have up to 65533.
QByteArray segment(uchar marker, const QByteArray& body)
{
    QByteArray s;
    s.append(char(0xFF));
    s.append(char(marker));
    const int length = int(body.size()) + 2;
    s.append(char(length >> 8));
    s.append(char(length & 0xFF));
    return s + body;
}

// With alpha the picture has both kinds of pixel: the upper left quarter is painted opaque over a
// half-transparent ground.
QImage picture(int width, int height, bool alpha)
{
    QImage img(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    img.fill(alpha ? QColor(20, 120, 200, 128) : QColor(200, 120, 20));
    QPainter p(&img);
    p.fillRect(0, 0, width / 2, height / 2, Qt::darkGreen);
    return img;
}

} // namespace

QByteArray jpegWithExif(int width, int height, const ExifFields& fields)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture(width, height, false).save(&buffer, "JPG", 80);
    QByteArray extra;
    if (!fields.dateTimeOriginal.isNull() || !fields.dateTimeDigitized.isNull() || !fields.userComment.isNull()
        || fields.orientation)
        extra.append(segment(0xE1, exifSegment(fields)));
    if (!fields.keywords.isEmpty())
        extra.append(segment(0xED, iptcSegment(fields.keywords)));
    // The first two bytes are the JPEG's start marker, which has to stay in front; the added
    // segments go right behind it, before everything the encoder wrote. With no field set the
    // encoder's bytes come back unchanged.
    return jpeg.left(2) + extra + jpeg.mid(2);
}

bool writeJpeg(const QString& path, int width, int height, const ExifFields& fields)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(jpegWithExif(width, height, fields)) >= 0;
}

bool writePng(const QString& path, int width, int height, bool alpha)
{
    return picture(width, height, alpha).save(path, "PNG");
}

bool writeTiff(const QString& path, int width, int height)
{
    return picture(width, height, false).save(path, "TIFF");
}

QString sampleFolder()
{
    return QStringLiteral("/usr/share/doc/opencv-doc/examples/data");
}

// One sample stands for the whole package. If another one cannot be read, writeFacePhoto answers
// false itself.
bool faceSamplesInstalled()
{
    return QFileInfo::exists(sampleFolder() + QStringLiteral("/messi5.jpg"));
}

// The name's beginning picks the source: "messi" the enlarged still, "megamind" plus a number that
// frame of the video, anything else the third picture. "megamind12" leaves "12" after its first 8
// characters and so selects frame 12.
bool writeFacePhoto(const QString& path, const QString& which)
{
    const QString samples = sampleFolder();
    if (which.startsWith(QLatin1String("messi"))) {
        const QImage messi(samples + QStringLiteral("/messi5.jpg"));
        if (messi.isNull())
            return false;
        QImage big = messi.scaled(messi.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (which == QLatin1String("messi-shifted")) {
            // The canvas keeps the size of the picture, so moving it by 14 and 8 leaves black
            // strips at the left and top and cuts as much off at the right and bottom.
            QImage moved(big.size(), big.format());
            moved.fill(Qt::black);
            QPainter p(&moved);
            p.drawImage(QPoint(14, 8), big);
            p.end();
            big = moved;
        }
        return big.save(path, "JPG", 92);
    }
    if (which.startsWith(QLatin1String("megamind"))) {
        const QString frame = which.mid(8);
        // The backslash before the comma is meant for ffmpeg, which would otherwise take the comma
        // as the start of the next filter. No shell is involved, so no further quoting is needed.
        return run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                              QStringLiteral("-i"), samples + QStringLiteral("/Megamind.avi"),
                                              QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,%1)").arg(frame),
                                              QStringLiteral("-vframes"), QStringLiteral("1"), QStringLiteral("-q:v"),
                                              QStringLiteral("2"), path});
    }
    const QImage leuven(samples + QStringLiteral("/leuvenA.jpg"));
    return !leuven.isNull() && leuven.save(path, "JPG", 92);
}

struct FileSizeCap::Saved {
    struct rlimit limit {};
    void (*handler)(int) = SIG_DFL;
};

// Limits the file size for the whole process, other threads included, until the destructor runs.
// Caps that overlap must end in reverse order, since each restores what it found.
FileSizeCap::FileSizeCap(qint64 bytes)
    : m_saved(std::make_unique<Saved>())
{
    ::getrlimit(RLIMIT_FSIZE, &m_saved->limit);
    // By default this signal ends the process. Ignored, it lets a write past the cap fail with an
    // error the tested code can handle, so it has to be in place before the cap.
    m_saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit cap = m_saved->limit;
    // Just the soft limit is lowered. Lowering the hard one could not be undone without
    // privileges, and the destructor would fail to restore it.
    cap.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &cap), 0);
}

FileSizeCap::~FileSizeCap()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved->limit);
    std::signal(SIGXFSZ, m_saved->handler);
}

// Hidden files and subfolders count too. An empty or missing folder gives 0.
qint64 largestFileIn(const QString& folder)
{
    qint64 largest = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        largest = std::max(largest, it.fileInfo().size());
    }
    return largest;
}

// Changes the zone for the whole process; tzset makes the C library take the new value over.
ScopedTimeZone::ScopedTimeZone(const char* zone)
{
    // Kept before setenv below, which may invalidate the pointer getenv returned. If TZ is not
    // set, m_old stays empty and the destructor removes the variable again.
    if (const char* old = std::getenv("TZ"))
        m_old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_old.isEmpty())
        ::unsetenv("TZ");
    else
        ::setenv("TZ", m_old.constData(), 1);
    ::tzset();
}

bool toolAvailable(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// Answers true only for a normal exit with code 0. A program that does not start or exceeds the
// time also gives false; output is then left untouched, and QProcess kills what still runs when p
// goes out of scope.
bool run(const QString& program, const QStringList& arguments, QByteArray* output, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs))
        return false;
    // Filled before the exit code is looked at, so a failed program's messages, error channel
    // included, reach the caller.
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Ten frames a second of a generated test picture: 1.5 seconds give 15 frames. With faststart
// ffmpeg moves the index ahead of the media data.
bool writeMovie(const QString& path, double seconds, bool faststart)
{
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=duration=%1:size=64x48:rate=10").arg(seconds), QStringLiteral("-c:v"),
                     QStringLiteral("mpeg4")};
    if (faststart)
        args << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    args << path;
    return run(QStringLiteral("ffmpeg"), args);
}

bool writePdf(const QString& path, int pages)
{
    // A small, well-formed PDF written by hand: catalog, page tree and empty pages.
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> offsets;
    // An object's number is its place in the list, counted from 1, and its offset is noted before
    // its text is added. The order of the calls therefore fixes the numbers: catalog 1, page tree
    // 2, pages from 3 on.
    auto object = [&](const QByteArray& body) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    QByteArray kids;
    // The pages are referred to before they are written. Two pages give "3 0 R 4 0 R ", matching
    // the numbers the later loop hands out.
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(3 + i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    for (int i = 0; i < pages; ++i)
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    const qsizetype xref = pdf.size();
    // The count includes the free entry 0: two pages make four objects and "0 5".
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, hence the padding and the space before the line end.
    // The first object follows the 9-byte header line, so its entry starts with 0000000009.
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size();
}

bool encryptPdf(const QString& in, const QString& out, const QString& userPassword)
{
    // The "--" closes the encryption options, so what follows is read as file names.
    return run(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), userPassword, QStringLiteral("owner-secret"),
                                        QStringLiteral("256"), QStringLiteral("--"), in, out});
}

// A value that does not convert gives -9999, which keeps it apart from a genuine 0.
qint64 intOf(const QVariant& v)
{
    qint64 n = 0;
    return corvexkey::toInt64(v, &n) ? n : -9999;
}

NotificationLog::NotificationLog()
{
    // Makes one handler per kind of notification. Text and change set are added under the same
    // lock, so entry i and change set i belong to the same notification.
    auto record = [this](const char* name, const char* key) {
        return [this, name, key](const platform::Notification& n) {
            std::lock_guard guard(m_lock);
            m_entries.append(QString::fromLatin1(name) + QLatin1Char('|')
                             + n.userInfo.value(QString::fromLatin1(key)).toString());
            m_sets.push_back(UpdateCorvexObjects::changeSetOf(n));
        };
    };
    UpdateCorvexObjects::setDBUpdateNotificationObserver(
        this, record("detail", UpdateCorvexObjects::kDetailInfoUpdateState),
        record("sensing", UpdateCorvexObjects::kSensingInfoUpdateState),
        record("update", UpdateCorvexObjects::kUpdateObjectsState));
}

NotificationLog::~NotificationLog()
{
    // The handlers hold this object's address and must not be called once it is gone.
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(this);
}

QStringList NotificationLog::entries() const
{
    std::lock_guard guard(m_lock);
    return m_entries;
}

QStringList NotificationLog::states(const char* name) const
{
    QStringList out;
    const QString prefix = QString::fromLatin1(name) + QLatin1Char('|');
    // entries() takes the lock and hands out a copy, so none is taken here. The bar in the prefix
    // makes the name match in full; "update|3" yields "3".
    for (const QString& e : entries()) {
        if (e.startsWith(prefix))
            out.append(e.mid(prefix.size()));
    }
    return out;
}

std::vector<UpdateCorvexObjectsPtr> NotificationLog::changeSets() const
{
    std::lock_guard guard(m_lock);
    return m_sets;
}

void NotificationLog::clear()
{
    std::lock_guard guard(m_lock);
    m_entries.clear();
    m_sets.clear();
}

namespace {
// Owns the settings whose bare pointer the helper is given, so they must live as long as the
// helper may use them.
std::unique_ptr<PreferenceSettings>& preferences()
{
    static std::unique_ptr<PreferenceSettings> settings;
    return settings;
}
} // namespace

void CatalogTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir().mkpath(library()));
    ASSERT_TRUE(QDir().mkpath(data()));
    ASSERT_TRUE(QDir().mkpath(thumbnails()));
    m_helper = CORVEXHelper::instance();
    m_helper->setThumbnailFolderPath(thumbnails());
    m_helper->initializeMNLWithPath(QDir(data()).filePath(QStringLiteral("MNL")));
    m_helper->initializeDBWithPath(QDir(data()).filePath(QStringLiteral("imgdata")));
    ASSERT_TRUE(m_helper->isCatalogOpen()) << m_helper->catalogOpenError().toStdString();
}

void CatalogTest::TearDown()
{
    // TearDown also runs after a SetUp that failed early, when there may be no helper yet. The
    // settings are released last, after the helper that points to them has ended.
    if (m_helper) {
        m_helper->terminateDB();
        m_helper->terminateMNL();
        CORVEXHelper::terminate();
        m_helper = nullptr;
    }
    preferences().reset();
}

void runSql(const QString& catalog, const char* sql)
{
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(catalog);
    // Without the create flag a wrong path fails here instead of producing an empty database.
    ASSERT_EQ(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // Copied because the text is freed next. The check comes last, since a failing ASSERT returns
    // at once and would leave the database open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

void ContextTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    reopen();
}

void ContextTest::TearDown()
{
    if (m_context)
        m_context->close();
    m_context.reset();
}

// Also does the first opening, when there is no context to close. The old context is closed before
// the SQL runs, so the statement works on a file this fixture no longer has open.
void ContextTest::reopen(const char* sqlWhileClosed)
{
    if (m_context)
        m_context->close();
    if (sqlWhileClosed)
        runSql(catalogPath(), sqlWhileClosed);
    m_context = std::make_unique<CatalogContext>();
    // Installed before the opening, so it is there from the start. Stop requests are counted and
    // always granted; starts are just counted.
    m_context->setRegistrationControl({[this](qint32) {
                                          ++m_stops;
                                          return true;
                                      }, [this] { ++m_starts; }});
    ASSERT_EQ(m_context->open(catalogPath()), 0u) << m_context->openError().toStdString();
    ASSERT_TRUE(m_context->isOpen());
}

// Gives back the very object passed to addObjects, even if adding failed; the failure is recorded
// and the test goes on.
CorvexObjectPtr ContextTest::addFileRecord(const QString& folder, const QString& name)
{
    auto f = std::make_shared<CorvexFileObject>();
    f->setFolderPath(folder);
    f->setFileName(name);
    f->setFileType(QVariant::fromValue(qint64(1)));
    f->setFileState(QVariant::fromValue(qint64(10)));
    const CorvexObjectPtr file(f);
    EXPECT_EQ(CorvexUtilWrapper::addObjects({file}, kCorvexFileObjectType, nullptr), 0u);
    return file;
}

void CatalogTest::setPreferences(bool analysis, const QStringList& folders)
{
    auto settings = std::make_unique<PreferenceSettings>();
    auto view = std::make_shared<ViewSettings>();
    // No folders given means the test's own library folder.
    view->setManagedFolderArray(folders.isEmpty() ? QStringList{library()} : folders);
    view->setRegisterAnalysisInformationToDB(analysis);
    view->setUseFaceDetection(false);
    settings->setViewSettings(view);
    // The helper gets the new pointer before the assignment below frees the old settings, so it
    // never holds a pointer to freed ones.
    m_helper->setPreferenceSettings(settings.get());
    preferences() = std::move(settings);
}

// The callback runs first, then the SQL, both with the catalog closed. Pointers to the helper
// taken earlier must not be used afterwards, as the instance is ended and fetched again.
void CatalogTest::reopen(const char* sqlWhileClosed, const std::function<void()>& whileClosed)
{
    m_helper->terminateDB();
    m_helper->terminateMNL();
    CORVEXHelper::terminate();
    if (whileClosed)
        whileClosed();
    if (sqlWhileClosed)
        runSql(QDir(data()).filePath(QStringLiteral("imgdata")), sqlWhileClosed);
    m_helper = CORVEXHelper::instance();
    m_helper->setThumbnailFolderPath(thumbnails());
    m_helper->initializeMNLWithPath(QDir(data()).filePath(QStringLiteral("MNL")));
    m_helper->initializeDBWithPath(QDir(data()).filePath(QStringLiteral("imgdata")));
    ASSERT_TRUE(m_helper->isCatalogOpen()) << m_helper->catalogOpenError().toStdString();
    // The new instance has not been given the settings yet; the same object is handed over again.
    if (preferences())
        m_helper->setPreferenceSettings(preferences().get());
}

void CatalogTest::setFacePreferences(double precision)
{
    auto settings = std::make_unique<PreferenceSettings>();
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray({library()});
    view->setRegisterAnalysisInformationToDB(true);
    view->setUseFaceDetection(true);
    // Zero or less keeps the value ViewSettings comes with, which the check below requires to be
    // positive.
    if (precision > 0)
        view->setPersonGroupingPrecision(precision);
    ASSERT_GT(view->personGroupingPrecision(), 0) << "the application's default settings are not readable";
    settings->setViewSettings(view);
    m_helper->setPreferenceSettings(settings.get());
    preferences() = std::move(settings);
}

void CatalogTest::registerAndSense()
{
    m_helper->setTickInterval(3600 * 1000);
    m_helper->baseInfoRegister();
    m_helper->setBackgroundProcessComplete(false);
    m_helper->setBackgroundProcessStartRequest(true);
    m_helper->forceStopRegisteringEntrustIntervalTimer(0);
    m_helper->checkBackGroundRegisteringStart();
    QElapsedTimer t;
    t.start();
    // Runs the event loop while waiting, so that work queued for this thread gets done. The pass
    // counts as over when the thread has ended and the state is back to 0; after 120 seconds the
    // wait gives up.
    while ((m_helper->isAliveBackgroundThread() || m_helper->backgroundThreadState() != 0) && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(m_helper->isAliveBackgroundThread()) << "the pass did not end";
}

// A failed query and a catalog without files both give an empty list.
CorvexObjectList CatalogTest::files()
{
    OptionalCorvexObjectList all;
    CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType);
    return all ? *all : CorvexObjectList();
}

// Reads all file records anew on each call and compares paths exactly; null if none matches.
CorvexObjectPtr CatalogTest::fileAt(const QString& path)
{
    for (const CorvexObjectPtr& f : files()) {
        if (m_helper->getFilePathWithObject(f.get()) == path)
            return f;
    }
    return nullptr;
}

void FaceCatalogTest::SetUp()
{
    // The base comes first because setFacePreferences needs its helper. A skip returns from here,
    // and TearDown still closes the catalog.
    CatalogTest::SetUp();
    if (!faceSamplesInstalled())
        GTEST_SKIP() << "opencv-doc's samples are not installed";
    setFacePreferences();
}

// Gives -1 for an object of none of the three kinds, and -9999 from intOf where the id does not
// convert.
qint64 idOf(const CorvexObjectPtr& o)
{
    if (auto f = as<CorvexFileObject>(o))
        return intOf(f->fileId());
    if (auto f = as<CorvexFaceObject>(o))
        return intOf(f->faceId());
    if (auto p = as<CorvexPersonObject>(o))
        return intOf(p->personId());
    return -1;
}

} // namespace fixtures
