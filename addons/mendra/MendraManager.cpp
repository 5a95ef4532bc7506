/*
 * Runs the image correction engine over a list of files and serves its callbacks.
 * imageProcessStartUp checks the files on a worker thread, creates the manager, reads the
 * metadata, pauses catalog registration, disables the main window and starts the engine with a
 * table of C functions. Those functions reach the manager through g_manager and ask for names,
 * pixels and Exif data by an index that starts at 1. A save writes a file, tells the delegate and
 * renews the catalog record. imageProcessEnd resumes registration, tells the delegate and deletes
 * the manager.
 */
#include "addons/mendra/MendraManager.h"

#include "addons/mendra/MendraSettings.h"

#include "catalog/db/CORVEXHelper.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/counters/SurveyWrapper.h"
#include "common/image/CGImageUtility.h"
#include "common/image/MendraUtility.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/UiText.h"
#include "common/util/FileUtility.h"

#include "platform/core/Bundle.h"
#include "platform/core/StringsFile.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"
#include "platform/imageio/PictureReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QThread>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

namespace ip = platform::imageprops;

// A corrected copy is no new photograph: the maker and the shooting dates that the merge adds
// for pictures without them would date it today, so what the source lacks stays absent (a
// null value leaves the entry out).
void keepAbsentTagsAbsent(const QVariantMap& source, QVariantMap* metadata)
{
    const QVariantMap sourceTiff = source.value(ip::kTIFFDictionary).toMap();
    const QVariantMap sourceExif = source.value(ip::kExifDictionary).toMap();
    QVariantMap tiff = metadata->value(ip::kTIFFDictionary).toMap();
    QVariantMap exif = metadata->value(ip::kExifDictionary).toMap();
    // A scan without DateTimeOriginal, for example, gets a null entry under that key in place of
    // the date the merge put there. A tag that the source does have keeps its merged value.
    if (!sourceTiff.contains(ip::kTIFFMake))
        tiff.insert(ip::kTIFFMake, QVariant());
    for (const QString& key : { ip::kExifDateTimeOriginal, ip::kExifDateTimeDigitized }) {
        if (!sourceExif.contains(key))
            exif.insert(key, QVariant());
    }
    // toMap gave copies, so the changed dictionaries have to be put back.
    metadata->insert(ip::kTIFFDictionary, tiff);
    metadata->insert(ip::kExifDictionary, exif);
}

// The source's own JPEG quality, so that a correction does not cost the picture its detail; a
// copy of a lossless picture is saved nearly lossless.
double jpegQualityFor(const QString& sourcePath)
{
    constexpr int kLosslessSourceQuality = 95;
    const auto image = platform::ImageSource::open(sourcePath);
    // A file that does not open, or a quality of 0, counts as lossless and gives 0.95; a quality
    // of 87 gives 0.87.
    const int quality = image ? image->jpegQuality() : 0;
    return (quality > 0 ? quality : kLosslessSourceQuality) / 100.0;
}

// The callbacks carry no pointer to the run, so they find it here, which allows one run at a time.
// It is set once the checks have passed and cleared by imageProcessEnd or a failed start.
MendraManager* g_manager = nullptr;
// Held apart from the manager's own copy because imageProcessEnd still needs it after the manager
// is deleted, to ask for the delegate's destruction.
MendraManagerDelegate* g_Mendra = nullptr;
IDiraVudeInterface* g_diraVudeIF = nullptr;

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// Allocated with malloc, as the engine frees the copy and not this code. The extra byte takes the
// terminating zero that QByteArray keeps after its data, so an empty text still gives a valid
// one-byte string. Null comes back only when memory runs out.
char* copyOf(const QByteArray& text)
{
    char* copy = static_cast<char*>(std::malloc(size_t(text.size()) + 1));
    if (copy)
        std::memcpy(copy, text.constData(), size_t(text.size()) + 1);
    return copy;
}

// The C table: every call goes to the run's manager; none is open, nothing happens.
uint32_t cbGetImageCount(uint32_t* count) { return g_manager ? g_manager->getImageCount(count) : 0; }
uint32_t cbGetImageFileName(uint32_t i, char** name, char** path)
{
    return g_manager ? g_manager->getImageFileName(i, name, path) : 0;
}
uint32_t cbReleaseImageFileName(uint32_t i, char*, char*) { return g_manager ? g_manager->releaseImageFileName(i) : 0; }
uint32_t cbGetImage(uint32_t i, MendraImageData* d, BITMAPINFOHEADER** h, void** p)
{
    return g_manager ? g_manager->getImage(i, d, h, p) : 0;
}
uint32_t cbSaveImage(uint32_t i, const char* name, const char* folder, uint32_t format, MendraImageData* d,
                     BITMAPINFOHEADER* h, void* p)
{
    return g_manager ? g_manager->saveImage(i, name, folder, format, d, h, p) : 0;
}
uint32_t cbReleaseImage(uint32_t i) { return g_manager ? g_manager->releaseImage(i) : 0; }
uint32_t cbGetSourceProfileName(uint32_t, MendraProfileRef*) { return 0; }
uint32_t cbReleaseSourceProfileName(uint32_t, MendraProfileRef) { return 0; }
uint32_t cbGetExifHeader(uint32_t i, void** data, uint32_t* size)
{
    return g_manager ? g_manager->getExifHeader(i, data, size) : 0;
}
uint32_t cbReleaseExifHeader(uint32_t i, void*) { return g_manager ? g_manager->releaseExifHeader(i) : 0; }
uint32_t cbGetImageSize(uint32_t i, uint32_t* w, uint32_t* h, uint32_t* x, uint32_t* y)
{
    return g_manager ? g_manager->getImageSize(i, w, h, x, y) : 0;
}
uint32_t cbImageProcessEnd() { return g_manager ? g_manager->imageProcessEnd() : 0; }
uint32_t cbProcessEvent(void*) { return 0; }
uint32_t cbSaveWindowPos(MendraWindowPos* position) { return g_manager ? g_manager->saveWindowPos(position) : 0; }
uint32_t cbGetErrorStatus(uint32_t, uint32_t*, char**, char**) { return 1; }
// No default folder is offered: the outputs that are given are set to null, so the matching
// release has nothing to free.
uint32_t cbGetDefaultSavePath(uint32_t, char** name, char** path)
{
    if (name)
        *name = nullptr;
    if (path)
        *path = nullptr;
    return 0;
}
uint32_t cbReleaseDefaultSavePath(uint32_t, char*, char*) { return 0; }
uint32_t cbSetImageFileName(uint32_t, const char*, const char*) { return 0; }
uint32_t cbGetImageEx(uint32_t, MendraImageData*, BITMAPINFOHEADER**, void**, const char*) { return 0; }
uint32_t cbReleaseImageEx(uint32_t) { return 0; }
uint32_t cbOpenHelp(char**, uint32_t, uint32_t) { return 0; }
// The run stays open here. Only the catalog's registration goes on again, and a later
// imageProcessEnd finds nothing left to resume.
void cbImageProcessEndEx(uint32_t)
{
    if (g_manager)
        g_manager->resumeRegistration();
}
} // namespace

// Asks the add-on's bundle first; a text equal to its key counts as not found and leads on to the
// built-in table. A key that neither knows is returned as it stands.
QString MendraManager::localizedStringForKey(const QString& key)
{
    if (const auto bundle = platform::Bundle::bundleForClass(str("MendraMain"))) {
        const QString text = bundle->localizedString(key);
        if (text != key)
            return text;
    }
    // Linked into a program rather than loaded as a bundle: the same table, built in.
    static const QHash<QString, QString> table = [] {
        // Parsed once, at first use. C++ guards the setup of a static local against concurrent
        // calls, which matters because the file check calls this from its worker thread. If the
        // table cannot be read, it stays empty for the life of the program.
        QFile file(str(":/mendramain/Localizable.strings"));
        if (!file.open(QIODevice::ReadOnly))
            return QHash<QString, QString>();
        return platform::StringsFile::parse(file.readAll()).value_or(QHash<QString, QString>());
    }();
    return table.value(key, key);
}

bool MendraManager::isRunning()
{
    return g_manager != nullptr;
}

bool MendraManager::isExistsFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool MendraManager::isAvailableFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    if (info.fileName().size() > 1 && info.fileName().startsWith(QLatin1Char('.')))
        return false;
    if (!FileUtility::hasPermission(path, 4))
        return false;
    // The header is tried first, so a file that is no picture is turned away before any decoding.
    platform::PictureReader reader(path);
    if (!reader.canRead() || !reader.size().isValid())
        return false;
    // A header that reads well says nothing of the content: the picture is decoded, small.
    return !CGImageUtility::newCGImageAtPath(path, nullptr, false, kCheckPixel).isNull();
}

namespace {

// Why a file cannot be handed to the engine.
enum class Unusable { None, Missing, Special, Hidden, Denied, Undecodable };

// The order of the tests decides which reason is reported. Anything but a regular file must be out
// before the later tests open the path: opening a named pipe for reading, for one, can block until
// something writes to it.
Unusable unusableReason(const QString& path, QString* special)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // stat follows symbolic links, so a link to a picture is judged as that picture, and a broken
    // link counts as missing, as does a path that stat cannot reach.
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return Unusable::Missing;
    if (!S_ISREG(st.st_mode)) {
        // What it is instead, in words; its content is never opened.
        *special = MendraManager::localizedStringForKey(S_ISFIFO(st.st_mode)   ? str("KindNamedPipe")
                                                        : S_ISSOCK(st.st_mode) ? str("KindSocket")
                                                        : S_ISDIR(st.st_mode)  ? str("KindFolder")
                                                                               : str("KindDevice"));
        return Unusable::Special;
    }
    const QString name = QFileInfo(path).fileName();
    if (name.size() > 1 && name.startsWith(QLatin1Char('.')))
        return Unusable::Hidden;
    if (!FileUtility::hasPermission(path, 4))
        return Unusable::Denied;
    return MendraManager::isAvailableFile(path) ? Unusable::None : Unusable::Undecodable;
}

} // namespace

// Runs on a worker thread, so it fills its own result and shows nothing: messages holds keys that
// the caller turns into text. With five paths, one missing and one undecodable, files gets three,
// the exclude message is added and status is left alone, so the run goes ahead unless one of the
// three is transparent.
MendraCheckResult MendraManager::checkImageProcessParameter(const QStringList& paths)
{
    MendraCheckResult result;
    int missing = 0;
    QStringList gone, hidden, denied, undecodable, special;
    for (const QString& path : paths) {
        QString kind;
        const QString name = QFileInfo(path).fileName();
        switch (unusableReason(path, &kind)) {
        case Unusable::None:
            result.files.append(path);
            // Only a picture that decodes can be said to have transparent areas: a header that
            // claims alpha over content that does not decode is a picture that cannot be read.
            if (result.transparentFile.isEmpty()) {
                // The search stops at the first transparent picture, since one is enough to refuse
                // the whole request.
                platform::PictureReader reader(path);
                if (reader.canRead() && QImage::toPixelFormat(reader.imageFormat()).alphaUsage() == QPixelFormat::UsesAlpha)
                    result.transparentFile = name;
            }
            break;
        case Unusable::Missing:
            ++missing;
            gone.append(name);
            break;
        case Unusable::Special:
            // The two-argument arg fills both places in one pass, so a "%2" inside a file name is
            // not taken for a place to fill.
            special.append(localizedStringForKey(str("ReasonSpecialFile")).arg(name, kind));
            break;
        case Unusable::Hidden: hidden.append(name); break;
        case Unusable::Denied: denied.append(name); break;
        case Unusable::Undecodable: undecodable.append(name); break;
        }
    }
    // The texts have one form for a single file and another for several. An empty group gives an
    // empty string, which the loop below drops.
    const auto group = [](const QStringList& names, const char* one, const char* many) {
        return names.isEmpty()
            ? QString()
            : localizedStringForKey(str(names.size() == 1 ? one : many)).arg(uitext::namedList(names));
    };
    QStringList reasons;
    for (const QString& reason : { group(undecodable, "ReasonUndecodableOne", "ReasonUndecodableMany"),
                                   group(denied, "ReasonDeniedOne", "ReasonDeniedMany"),
                                   group(hidden, "ReasonHiddenOne", "ReasonHiddenMany"),
                                   group(gone, "ReasonMissingOne", "ReasonMissingMany") })
        if (!reason.isEmpty())
            reasons.append(reason);
    constexpr qsizetype kNamedSpecial = 3;
    // Five special files give three entries and a last one that counts the other two. The count is
    // worked out before the assignment shortens the list.
    if (special.size() > kNamedSpecial)
        special = special.mid(0, kNamedSpecial) << localizedStringForKey(str("ReasonMoreSpecial")).arg(special.size() - kNamedSpecial);
    reasons += special;
    result.reasons = reasons.join(QStringLiteral("; "));
    // An empty list of paths lands here too, as 0 equals 0, and is refused with the same message.
    if (missing == paths.size()) {
        result.messages.append(str("MsgWarningSelectedImageDeleted"));
        result.status = kStatusInvalidArgument;
    } else if (result.files.isEmpty()) {
        result.messages.append(str("MsgWarningProcessCannotIncorrectImages"));
        result.status = kStatusInvalidArgument;
    } else if (result.files.size() < paths.size()) {
        result.messages.append(str("MsgWarningExcludeIncorrectImages"));
    }
    // Tested apart from the cases above, so this message can follow the exclude message, and it
    // refuses the request even where other files could be used.
    if (!result.transparentFile.isEmpty()) {
        result.messages.append(str("IDS_ERROR_MSG_CANNOT_USED_SINCE_TRANSPARENCY_SET"));
        result.status = kStatusInvalidArgument;
    }
    return result;
}

// Only these three texts have a place to fill: the transparency message takes the file's name, the
// two warnings take the joined reasons.
QString MendraManager::messageText(const MendraCheckResult& check, const QString& key)
{
    QString text = localizedStringForKey(key);
    if (key == QLatin1String("IDS_ERROR_MSG_CANNOT_USED_SINCE_TRANSPARENCY_SET"))
        text = text.arg(check.transparentFile);
    else if (key == QLatin1String("MsgWarningProcessCannotIncorrectImages")
             || key == QLatin1String("MsgWarningExcludeIncorrectImages"))
        text = text.arg(check.reasons);
    return text;
}

uint32_t MendraManager::app1Size(const QByteArray& block)
{
    if (block.size() >= 2 && uchar(block[0]) == 0xFF && uchar(block[1]) == 0xE1)
        return uint32_t(block.size());
    // Too short to hold a length at bytes 4 and 5, so the whole block counts.
    if (block.size() < 6)
        return uint32_t(block.size());
    // Segment lengths are big-endian whatever the machine.
    const uint32_t length = (uint32_t(uchar(block[4])) << 8 | uint32_t(uchar(block[5]))) + 4;
    // A JPEG segment length counts its own two bytes but nothing before them; the 4 added above
    // covers the four bytes ahead of the length. Bytes 0x12 0x34 give 4660 + 4 = 4664, cut to the
    // block's size if the block is shorter.
    return std::min(length, uint32_t(block.size()));
}

// A return of 0 means that the run is open, not that it is finished: the end comes later through
// imageProcessEnd. The delegate and the host in the parameter are kept as plain pointers and must
// live until then.
StatusCode MendraManager::imageProcessStartUp(const MendraParameter& parameter)
{
    // A run that is open keeps its manager: the engine may still call back into it.
    if (g_manager)
        return kStatusFailure;
    g_diraVudeIF = parameter.diraVudeIF;
    g_Mendra = parameter.delegate;

    // The check reads every file: aside, while the window goes on.
    MendraCheckResult check;
    QEventLoop loop;
    QThread* worker = QThread::create([&] { check = checkImageProcessParameter(parameter.filePathArray); });
    // finished is emitted in the worker's thread while the loop lives in this one, so the quit is
    // queued. Even a worker that is done before exec begins still stops the loop.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Timers and repaints go on here, while user input waits until the loop has ended.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // finished is emitted just before the thread really ends, and a QThread must not be deleted
    // while it still runs.
    worker->wait();
    delete worker;

    auto* messages = g_diraVudeIF ? g_diraVudeIF->queryInterface<IDiraVudeMessage>(str("IDiraVudeMessage")) : nullptr;
    // Messages are shown whatever the status: when only some files are left out, the user is told
    // and the run still starts.
    for (const QString& key : std::as_const(check.messages)) {
        if (messages)
            messages->showMessage(messageText(check, key), localizedStringForKey(str("IDS_OK")), {}, {}, 0);
    }
    if (check.status != 0)
        return check.status;

    // At most 99 files reach the engine; past that the request ends at once with a failure,
    // so that its requester is released.
    if (parameter.filePathArray.size() >= kMaxFiles) {
        if (messages)
            messages->showMessage(localizedStringForKey(str("MsgWarningTooManyFiles")).arg(kMaxFiles - 1),
                                  localizedStringForKey(str("IDS_OK")), {}, {}, 0);
        return kStatusFailure;
    }

    // Must be set before the engine starts, since the callbacks answer through it. The engine sees
    // only the files that passed the check.
    g_manager = new MendraManager(check.files);
    g_manager->m_parameter = parameter;
    MendraParameter& p = g_manager->m_parameter;
    // Read once and kept by path, for saveImage to merge and getImageSize to take the resolution
    // from. A path that is no file gets an empty map.
    for (const QString& path : parameter.filePathArray) {
        QVariantMap metadata;
        if (isExistsFile(path))
            CGImageUtility::newCGImageAtPath(path, &metadata);
        g_manager->m_metadata.insert(path, metadata);
    }
    MendraSettings settings;
    if (!p.settingsFilePath.isEmpty() && settings.load(p.settingsFilePath))
        p.windowPos = settings.mendraFrame;
    // An all-zero frame means that no position is known: the window gets 792 by 558, centred on
    // its owner if there is one. An owner at 100, 50 measuring 1592 by 958 gives X = 100 + 800 / 2
    // = 500 and Y = 50 + 400 / 2 = 250.
    if (p.windowPos.X == 0 && p.windowPos.Y == 0 && p.windowPos.cx == 0 && p.windowPos.cy == 0) {
        p.windowPos.cx = 792;
        p.windowPos.cy = 558;
        if (p.owner) {
            const QRect frame = p.owner->frameGeometry();
            p.windowPos.X = int32_t(frame.x() + (frame.width() - 792) * 0.5);
            p.windowPos.Y = int32_t(frame.y() + (frame.height() - 558) * 0.5);
        }
    }
    auto* viewController = g_diraVudeIF ? g_diraVudeIF->queryInterface<IDiraVudeViewController>(str("IDiraVudeViewController"))
                                        : nullptr;
    if (viewController)
        viewController->setEnabledMainWindow(false);
    g_manager->pauseRegistration();
    const uint32_t started = ImageProcessStartUp(p.owner.data(), &p.windowPos, &g_manager->m_table, p.flag);
    // Undoes the steps above in place of imageProcessEnd and clears g_manager, without which every
    // later request would be refused. The delegate hears of no end here; the returned status is
    // the only sign.
    if (started != kMendraOK) {
        g_manager->resumeRegistration();
        if (viewController)
            viewController->setEnabledMainWindow(true);
        delete g_manager;
        g_manager = nullptr;
        return kStatusFailure;
    }
    g_manager->countAndWrite(p.flag == kMendraFlagEffect || p.flag == kMendraFlagEffectWS ? "Effect_Invoked" : "Mendra_Invoked");
    return 0;
}

MendraManager::MendraManager(const QStringList& files)
{
    // The list keeps its size after this, so the pointers that cacheOf hands out stay valid for
    // the whole run.
    for (const QString& path : files)
        m_images.append({ path, nullptr, {}, {}, {}, {} });
    m_table.getImageCount = cbGetImageCount;
    m_table.getImageFileName = cbGetImageFileName;
    m_table.releaseImageFileName = cbReleaseImageFileName;
    m_table.getImage = cbGetImage;
    m_table.saveImage = cbSaveImage;
    m_table.releaseImage = cbReleaseImage;
    m_table.getSourceProfileName = cbGetSourceProfileName;
    m_table.releaseSourceProfileName = cbReleaseSourceProfileName;
    m_table.getExifHeader = cbGetExifHeader;
    m_table.releaseExifHeader = cbReleaseExifHeader;
    m_table.getImageSize = cbGetImageSize;
    m_table.imageProcessEnd = cbImageProcessEnd;
    m_table.processEvent = cbProcessEvent;
    m_table.saveWindowPos = cbSaveWindowPos;
    m_table.getErrorStatus = cbGetErrorStatus;
    m_table.getDefaultSavePath = cbGetDefaultSavePath;
    m_table.releaseDefaultSavePath = cbReleaseDefaultSavePath;
    m_table.setImageFileName = cbSetImageFileName;
    m_table.getImageEx = cbGetImageEx;
    m_table.releaseImageEx = cbReleaseImageEx;
    m_table.openHelp = cbOpenHelp;
    m_table.imageProcessEndEx = cbImageProcessEndEx;
}

MendraManager::~MendraManager()
{
    // Frees the headers that the engine fetched and did not release; the images, names and Exif
    // bytes go with their caches.
    for (ImageCache& cache : m_images)
        MendraUtility::releaseBitmapInfoHeader(cache.header);
}

// With three files, indexes 1 to 3 lead to positions 0 to 2, while 0 and 4 give null.
MendraManager::ImageCache* MendraManager::cacheOf(uint32_t index)
{
    return index >= 1 && index <= uint32_t(m_images.size()) ? &m_images[qsizetype(index) - 1] : nullptr;
}

void MendraManager::countAndWrite(const char* counter)
{
    SurveyWrapper survey;
    survey.initialize();
    survey.initializeCounterInfo("Mendra.srv", nullptr, 0);
    survey.incrementCounterInfo(counter);
    survey.writeCounterInfo("Mendra.srv");
    survey.terminate();
}

uint32_t MendraManager::getImageCount(uint32_t* count)
{
    if (count)
        *count = uint32_t(m_images.size());
    return 0;
}

uint32_t MendraManager::getImageFileName(uint32_t index, char** name, char** path)
{
    ImageCache* cache = cacheOf(index);
    if (!cache || !name || !path)
        return 1;
    // The requester's name for the file comes first; without one, the name on disk is used.
    cache->name = m_parameter.shownNames.value(cache->filePath, QFileInfo(cache->filePath).fileName()).toUtf8();
    cache->path = cache->filePath.toUtf8();
    *name = copyOf(cache->name);
    *path = copyOf(cache->path);
    return 0;
}

uint32_t MendraManager::releaseImageFileName(uint32_t)
{
    // The engine frees its copies itself; nothing is kept here.
    return 0;
}

uint32_t MendraManager::getImage(uint32_t index, MendraImageData* data, BITMAPINFOHEADER** header, void** pixels)
{
    ImageCache* cache = cacheOf(index);
    if (!cache || !data || !header || !pixels)
        return 1;
    // Without this, a second getImage for the same index would overwrite the first header before
    // it was freed.
    releaseImage(index);
    uchar* bits = nullptr;
    // The header handed out stays with the cache: the engine can use it until releaseImage, the
    // next getImage for this index or the end of the run.
    cache->image = MendraUtility::newNSImageWithBitmapInfoHeader(cache->filePath, &cache->header, &bits, int(data->width),
                                                                 int(data->height));
    if (cache->image.isNull() || !cache->header)
        return 1;
    *header = cache->header;
    *pixels = bits;
    data->reserved8 = 8;
    data->reserved12 = 0;
    data->index = index;
    return 0;
}

uint32_t MendraManager::releaseImage(uint32_t index)
{
    // Index 0 is refused, while an index past the end has nothing to free and counts as done.
    if (index == 0)
        return 1;
    if (ImageCache* cache = cacheOf(index)) {
        MendraUtility::releaseBitmapInfoHeader(cache->header);
        cache->header = nullptr;
        cache->image = QImage();
    }
    return 0;
}

// Returns 0 once the file is written, 4 when writing failed and the folder is not writable, and 1
// for any other refusal or failure. What the catalog does afterwards has no effect on the answer.
uint32_t MendraManager::saveImage(uint32_t index, const char* name, const char* folder, uint32_t format,
                                  MendraImageData* data, BITMAPINFOHEADER* header, void* pixels)
{
    ImageCache* cache = cacheOf(index);
    if (!cache || !name || !folder || !data || !header || !pixels || (header->biBitCount != 24 && header->biBitCount != 32))
        return 1;
    const QString fileName = QString::fromUtf8(name);
    // The name must be a single path component, so that the file lands in the given folder. Its
    // extension is added further down, from the format.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName == QLatin1String("..")
        || fileName == QLatin1String("."))
        return 1;
    // The picture is copied from the engine's buffer only as far as the header's rows reach.
    const int width = int(data->width), height = int(data->height);
    // Bitmap rows are padded to a multiple of four bytes: 101 pixels at 24 bits take 303 bytes and
    // a stride of 304. The 64-bit type keeps the product from overflowing.
    const qint64 stride = (qint64(width) * header->biBitCount + 31) / 32 * 4;
    // A width or height too large for an int turns negative in the cast and is refused here. A
    // biSizeImage of 0 is accepted, as bitmap headers may leave it so; any other value must cover
    // all the rows.
    if (width <= 0 || height <= 0 || header->biWidth != width || std::llabs(qint64(header->biHeight)) != height
        || (header->biSizeImage != 0 && qint64(header->biSizeImage) < stride * height))
        return 1;
    QImage image(width, height, header->biBitCount == 24 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    if (image.isNull())
        return 1;
    // A positive biHeight means that the bottom row is stored first: in a picture of 10 rows, row
    // 0 of the image comes from stored row 9.
    const bool bottomUp = header->biHeight > 0;
    for (int y = 0; y < height; ++y) {
        const uchar* row = static_cast<const uchar*>(pixels) + stride * (bottomUp ? height - 1 - y : y);
        // Both sides may pad their rows, so the shorter length is copied and neither buffer is
        // overrun.
        std::memcpy(image.scanLine(y), row, size_t(image.bytesPerLine() < stride ? image.bytesPerLine() : stride));
    }
    const QString destination = QDir(QString::fromUtf8(folder)).filePath(fileName + (format == kMendraSaveTIFF ? str(".tiff") : str(".jpg")));
    // Beside the source, never over it.
    if (QFileInfo(destination).absoluteFilePath() == QFileInfo(cache->filePath).absoluteFilePath())
        return 1;
    const QVariantMap source = m_metadata.value(cache->filePath);
    QVariantMap metadata = CGImageUtility::appMergedMetadata(source, true);
    // Has to follow the merge, whose additions it takes back.
    keepAbsentTagsAbsent(source, &metadata);
    if (format != kMendraSaveTIFF)
        metadata.insert(platform::imageprops::kLossyCompressionQuality, jpegQualityFor(cache->filePath));
    if (data->customProcessed) {
        QVariantMap exif = metadata.value(platform::imageprops::kExifDictionary).toMap();
        exif.insert(str("CustomRendered"), 1);
        metadata.insert(platform::imageprops::kExifDictionary, exif);
    }
    FileError error {};
    if (!MendraUtility::saveImage(image, destination, metadata, &source, &error))
        return QFileInfo(QString::fromUtf8(folder)).isWritable() ? 1 : 4;
    // Told only after the file has been written. MendraLiaisonExec adds the pair of paths to its
    // results here, before the catalog is touched.
    if (m_parameter.delegate)
        m_parameter.delegate->mendraManagerDidSaveImage(cache->filePath, destination);
    // A copy saved over an earlier one gets a fresh record, sensed before the rest.
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance(); catalog && catalog->isCatalogOpen()) {
        catalog->stopBackgroundRegistering();
        catalog->unregisterFileObjectsFromPaths({ destination });
        OptionalCorvexObjectList files;
        catalog->registerFileObjectsFromPaths({ destination }, &files);
        if (files && !files->empty()) {
            catalog->addHighPrioritySensingFileObjects(*files);
            catalog->setBackgroundProcessComplete(false);
        }
        catalog->startBackgroundRegistering();
    }
    countAndWrite(m_parameter.flag == kMendraFlagEffect || m_parameter.flag == kMendraFlagEffectWS ? "Effect_Save" : "Mendra_Save");
    return 0;
}

uint32_t MendraManager::getExifHeader(uint32_t index, void** data, uint32_t* size)
{
    ImageCache* cache = cacheOf(index);
    if (!cache || !data)
        return 0;
    // The cache owns these bytes, so the pointer given out holds until releaseExifHeader, another
    // call for the same index or the end of the run.
    cache->app1 = MendraUtility::app1AtPath(cache->filePath);
    if (cache->app1.isEmpty()) {
        *data = nullptr;
        return 0;
    }
    *data = cache->app1.data();
    if (size)
        *size = app1Size(cache->app1);
    return 0;
}

uint32_t MendraManager::releaseExifHeader(uint32_t index)
{
    if (ImageCache* cache = cacheOf(index))
        cache->app1.clear();
    return 0;
}

uint32_t MendraManager::getImageSize(uint32_t index, uint32_t* width, uint32_t* height, uint32_t* xRes, uint32_t* yRes)
{
    ImageCache* cache = cacheOf(index);
    if (!cache)
        return 1;
    const QSize size = CGImageUtility::imageSizeAtPath(cache->filePath);
    if (!size.isValid() || size.isEmpty())
        return 1;
    // The resolution comes from the metadata read at the start, the size from the file itself. A
    // resolution of 0 or less becomes 72, and fractions are cut, so 71.9 is reported as 71.
    const QSizeF dpi = CGImageUtility::getResolution(m_metadata.value(cache->filePath));
    if (width)
        *width = uint32_t(size.width());
    if (height)
        *height = uint32_t(size.height());
    if (xRes)
        *xRes = uint32_t(dpi.width() > 0 ? dpi.width() : 72);
    if (yRes)
        *yRes = uint32_t(dpi.height() > 0 ? dpi.height() : 72);
    return 0;
}

uint32_t MendraManager::saveWindowPos(MendraWindowPos* position)
{
    // Written to the same file that imageProcessStartUp loads, so the next run opens its window in
    // this place. Without a settings path nothing is kept.
    if (position && !m_parameter.settingsFilePath.isEmpty()) {
        MendraSettings settings;
        settings.mendraFrame = *position;
        settings.save(m_parameter.settingsFilePath);
    }
    return 0;
}

void MendraManager::pauseRegistration()
{
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    // The flag is set only after an open catalog has been stopped, so resumeRegistration never
    // starts what this run did not stop.
    if (m_registrationPaused || !catalog || !catalog->isCatalogOpen())
        return;
    catalog->stopBackgroundRegistering();
    m_registrationPaused = true;
}

void MendraManager::resumeRegistration()
{
    // The flag is cleared as it is read, so when both cbImageProcessEndEx and imageProcessEnd call
    // this, only the first one restarts the catalog.
    if (!std::exchange(m_registrationPaused, false))
        return;
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance())
        catalog->startBackgroundRegistering();
}

uint32_t MendraManager::imageProcessEnd()
{
    resumeRegistration();
    // Copied now, because m_parameter is gone once the manager is deleted below.
    MendraManagerDelegate* delegate = m_parameter.delegate;
    IDiraVudeInterface* host = g_diraVudeIF;
    // The delegate hears of the end while g_manager is still set, so a new run asked for from
    // within this call is refused.
    if (delegate)
        delegate->mendraManagerDidImageProcessEnd();
    if (auto* viewController = host ? host->queryInterface<IDiraVudeViewController>(str("IDiraVudeViewController")) : nullptr)
        viewController->setEnabledMainWindow(true);
    // Cleared before the delete, so that a late callback finds no manager. After the delete no
    // member may be used, only locals and globals.
    g_manager = nullptr;
    delete this;
    if (auto* controller = host ? host->queryInterface<IDiraVudeAddOnController>(str("IDiraVudeAddOnController")) : nullptr) {
        if (auto* object = dynamic_cast<platform::Object*>(g_Mendra)) {
            // Queued, so the destruction is asked for from the event loop and not from inside the
            // engine's callback. A delegate that is no platform::Object is left to its owner.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [controller, object] { controller->requestDestroy(object); },
                                      Qt::QueuedConnection);
        }
    }
    g_Mendra = nullptr;
    return 0;
}
