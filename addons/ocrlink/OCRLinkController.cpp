/*
 * Filters image files, recognises them through the capture engine and hands the text files to a
 * text application. A caller sets the host, lets checkImageFiles() pick the usable paths, stores
 * them and then starts execOCR() or execOptionOCR(). Both go through prepareRun(), which resets
 * the results and fixes the settings, and on to combinedOCR() or separateOCR(). These use
 * execSimpleOCR() for an image and launchOCRApplication() for the text. A failed launch empties
 * the results and clears m_hasResult, which separateOCR() checks before it goes on.
 */
#include "addons/ocrlink/OCRLinkController.h"

#include "addons/ocrlink/OCRLinkUtility.h"
#include "addons/ocrlink/OCRTextApplication.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/image/CGImageUtility.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ScanSettings.h"
#include "common/ui/MessageWindowController.h"
#include "pdfutility/capture/DRFCaptureUtility.h"

#include "platform/core/TemporaryFolder.h"
#include "platform/imageio/ImageSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

OCRLinkController::OCRLinkController() = default;
OCRLinkController::~OCRLinkController() = default;

QString OCRLinkController::workingFolderPath()
{
    return QDir(GXFolderPath::usersAddOnFolderPath()).filePath(str("OCRLink"));
}

// Never returns null: without a host, readable preferences or scan settings in them, a new object
// with the default settings is returned, so callers can use the result without a check.
std::shared_ptr<ScanSettings> OCRLinkController::scanSettings() const
{
    auto* preferences = m_host ? m_host->queryInterface<IDiraVudePreferences>(str("IDiraVudePreferences")) : nullptr;
    std::unique_ptr<PreferenceSettings> settings;
    if (preferences && preferences->getPreferences(&settings) == kStatusOK && settings && settings->scanSettings())
        return settings->scanSettings();
    auto defaults = std::make_shared<ScanSettings>();
    defaults->loadDefaultSettings();
    return defaults;
}

void OCRLinkController::showMessage(const QString& text, int iconType) const
{
    if (auto* message = m_host ? m_host->queryInterface<IDiraVudeMessage>(str("IDiraVudeMessage")) : nullptr)
        message->showMessage(text, OCRLinkUtility::localizedStringForKey(str("GX_OCR_UI0001")), QString(), QString(), iconType);
}

// The limit depends on the combine setting: 11 paths get past it when the texts are combined (up
// to 99) but are refused when each image has its own file (up to 10). outValidPaths may be null
// and is written only when the answer is true.
bool OCRLinkController::checkImageFiles(const QStringList& paths, QStringList* outValidPaths)
{
    const bool combine = scanSettings()->ocrCombineText();
    if ((combine && paths.size() > kMaxCombinedImages) || (!combine && paths.size() > kMaxSeparateImages)) {
        showMessage(OCRLinkUtility::localizedStringForKey(str("IDS_ERROR24_MSG_1"),
                                                          QString::number(combine ? kMaxCombinedImages : kMaxSeparateImages)),
                    0);
        return false;
    }
    QStringList usable;
    int missing = 0;
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            ++missing;
        else if (CGImageUtility::tryDecode(path))
            usable.append(path);
    }
    // An empty path list ends here too: 0 missing equals 0 paths, so the message for deleted files
    // is chosen. If at least one file exists but none can be decoded, the other message appears.
    if (usable.isEmpty()) {
        showMessage(OCRLinkUtility::localizedStringForKey(
                        str(missing == paths.size() ? "IDS_ERROR_ALLFILES_DELETED" : "IDS_ERROR_INVALID_THUMBNAIL_ALL")),
                    0);
        return false;
    }
    // Some files dropped out but others remain: the user is told, and the run goes on with the
    // rest.
    if (usable.size() < paths.size())
        showMessage(OCRLinkUtility::localizedStringForKey(str("IDS_ERROR_INVALID_THUMBNAIL")), 0);
    for (const QString& path : std::as_const(usable)) {
        const auto source = platform::ImageSource::open(path);
        // An image that cannot be opened gets an invalid size here and is then refused as too
        // large.
        const QSize size = source ? source->size() : QSize();
        const QSizeF dpi = CGImageUtility::getResolution(source ? source->properties() : QVariantMap());
        const bool tooLarge = !size.isValid() || size.width() > kMaxPixels || size.height() > kMaxPixels;
        // The lower resolution is held against the minimum and the higher against the maximum: 72
        // x 300 dpi fails because 72 is below 75, while 75 x 600 passes. One image out of range
        // refuses the whole batch.
        const bool resolutionOut = std::min(dpi.width(), dpi.height()) < kMinResolution
            || std::max(dpi.width(), dpi.height()) > kMaxResolution;
        if (tooLarge || resolutionOut) {
            showMessage(OCRLinkUtility::localizedStringForKey(str("IDS_OCR_MSG_1")), 0);
            return false;
        }
    }
    if (outValidPaths)
        *outValidPaths = usable;
    return true;
}

bool OCRLinkController::prepareRun()
{
    m_resultOCRPathArray.clear();
    // Success is assumed from the start and taken back by launchOCRApplication(). A cancelled
    // combined run therefore still has a result, an empty list.
    m_hasResult = true;
    // One settings object serves the whole run, so the combine choice, the language and the
    // application path stay the same from image to image.
    m_settings = scanSettings();
    m_ocrTempFolderPath = workingFolderPath();
    // The folder may be gone, since OCRLinkMain::initialize() removes it; mkpath() also succeeds
    // when it already exists.
    if (!QDir().mkpath(m_ocrTempFolderPath)) {
        showMessage(OCRLinkUtility::localizedStringForKey(str("IDS_MSG_CANNOT_ACCESS_FOLDER")), 0);
        return false;
    }
    return true;
}

void OCRLinkController::execOCR()
{
    if (!prepareRun())
        return;
    if (!m_settings->ocrCombineText()) {
        separateOCR();
        return;
    }
    MessageWindowController progress;
    // A single image leaves nothing to count, so the indicator and the cancel button stay off.
    // With several, the indicator runs from 0 to the number of images.
    const bool several = m_imagePathArray.size() > 1;
    progress.showIndicator(several);
    progress.showCancelButton(several);
    if (several) {
        progress.setParentWindow(m_parentWindow);
        progress.setCentering(true);
        progress.setIndicatorMinValue(0);
        progress.setIndicatorMaxValue(m_imagePathArray.size());
        progress.setIndicatorCurrentValue(0);
    }
    // The recognition itself happens in messageWindowDoWork(), which the window calls on this
    // object as its delegate.
    progress.runModalWithDelegate(this, std::any());
}

void OCRLinkController::execOptionOCR(const std::function<bool()>& canceled)
{
    if (!prepareRun())
        return;
    if (m_settings->ocrCombineText())
        execOptionOCRWork(canceled);
    else
        separateOCR();
}

void OCRLinkController::messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args)
{
    combinedOCR(controller, [args] { return args && args->canceled(); });
}

void OCRLinkController::execOptionOCRWork(const std::function<bool()>& canceled)
{
    combinedOCR(nullptr, canceled);
}

// Joins the texts, in the order of the image list, into one file. The cancel flag is asked before
// each image, so an image already being recognised is finished first. An image that fails adds no
// text but still counts as done.
void OCRLinkController::combinedOCR(MessageWindowController* progress, const std::function<bool()>& canceled)
{
    const qsizetype count = m_imagePathArray.size();
    const auto progressText = [&](qsizetype done) {
        if (progress)
            progress->setTitle(QString(),
                               count == 1 ? OCRLinkUtility::localizedStringForKey(str("GX_OCR_MSG0001"))
                                          : OCRLinkUtility::localizedStringForKey(str("IDS_PROGRESS_MSG_PROCESSING2"),
                                                                                  QString::number(done), QString::number(count)),
                               QString());
    };
    progressText(0);
    const QString resultPath = OCRLinkUtility::uniqueFilePath(m_ocrTempFolderPath, str("tmp"), str("txt"));
    if (resultPath.isEmpty())
        return;
    QFile result(resultPath);
    if (!result.open(QIODevice::WriteOnly))
        return;
    bool wasCanceled = false;
    qsizetype done = 0;
    for (const QString& image : std::as_const(m_imagePathArray)) {
        if (canceled && canceled()) {
            wasCanceled = true;
            break;
        }
        // execSimpleOCR() judges success by whether the file exists, so it must be given a name
        // not yet in use.
        const QString part = OCRLinkUtility::uniqueFilePath(platform::TemporaryFolder::path(), str("tmp"), str("txt"));
        if (!part.isEmpty() && execSimpleOCR(image, part)) {
            QFile text(part);
            if (text.open(QIODevice::ReadOnly))
                result.write(text.readAll());
        }
        ++done;
        if (count > 1)
            progressText(done);
        // The text has been copied by now; removing the part also frees its name for the next
        // image.
        if (!part.isEmpty())
            QFile::remove(part);
        if (progress)
            progress->incrementIndicator();
    }
    // Closing writes out buffered text, so the file is complete before the text application opens
    // it.
    result.close();
    if (wasCanceled)
        return;
    m_resultOCRPathArray.append(resultPath);
    launchOCRApplication({resultPath});
}

// Opens each text right after its image is recognised instead of waiting for the others. When a
// launch fails the loop ends, and the paths of earlier images are gone from the results as well.
void OCRLinkController::separateOCR()
{
    for (const QString& image : std::as_const(m_imagePathArray)) {
        const QString path = OCRLinkUtility::uniqueFilePath(m_ocrTempFolderPath, str("tmp"), str("txt"));
        if (path.isEmpty())
            return;
        // The file goes to the text application even when nothing was recognised.
        execSimpleOCR(image, path);
        m_resultOCRPathArray.append(path);
        launchOCRApplication({path});
        if (!m_hasResult)
            return;
    }
}

// The output type follows the suffix of dstPath in any case: "a.TXT" gives 1, "a.pdf" gives 0 and
// other suffixes give 2.
bool OCRLinkController::execSimpleOCR(const QString& imagePath, const QString& dstPath)
{
    const QString extension = QFileInfo(dstPath).suffix().toLower();
    DRFCSaveInfo info;
    info.setFilepath(dstPath);
    info.setFileType(extension == QLatin1String("txt") ? 1 : extension == QLatin1String("pdf") ? 0 : 2);
    info.setExmodeType(1);
    info.setExopenOption(0x61);
    // Before the first prepareRun() there is no m_settings, so the current settings are read
    // instead.
    info.setRegion((m_settings ? m_settings : scanSettings())->ocrLanguage());
    info.addPage(DRFCSavePage(imagePath));
    auto* preferences = m_host ? m_host->queryInterface<IDiraVudePreferences>(str("IDiraVudePreferences")) : nullptr;
    std::unique_ptr<PreferenceSettings> settings;
    // The engine's cache folder lies under the data root, so without preferences the image counts
    // as failed.
    if (!preferences || preferences->getPreferences(&settings) != kStatusOK || !settings)
        return false;
    const QString cache = QDir(settings->addOnDataRoot()).filePath(str("PDFEdit/DRF"));
    QDir().mkpath(cache);
    bool canceled = false;
    // A cancelled job answers true without writing: only a written file counts.
    return DRFCaptureUtility::execDRFCapture(info, cache, &canceled) && !canceled && QFileInfo::exists(dstPath);
}

// Tries the application path of the settings, the remembered choice, the desktop's default editor
// and last a dialog. A path in the settings that no longer names a file is passed over without a
// message.
QString OCRLinkController::textApplication(bool* cancelled) const
{
    *cancelled = false;
    const std::shared_ptr<ScanSettings> scan = m_settings ? m_settings : scanSettings();
    if (const QString chosen = scan->ocrAppPath(); !chosen.isEmpty() && QFileInfo(chosen).isFile())
        return chosen;
    const QString dataRoot = addOnDataRoot();
    if (const QString remembered = OCRTextApplication::rememberedChoice(dataRoot); !remembered.isEmpty())
        return remembered;
    if (const QString editor = OCRTextApplication::defaultTextEditor(); !editor.isEmpty())
        return editor;
    // Only a run the user is watching can ask; a background run has no window to ask over.
    if (m_isOptionExec || !m_parentWindow)
        return {};
    // The chosen program is used for this run even if remember() could not save it.
    const QString chosen = OCRTextApplication::choose(m_parentWindow);
    if (chosen.isEmpty())
        *cancelled = true;
    else
        OCRTextApplication::remember(dataRoot, chosen);
    return chosen;
}

// Empty when the preferences cannot be read; rememberedChoice() and remember() take that as having
// no place for a stored choice.
QString OCRLinkController::addOnDataRoot() const
{
    auto* preferences = m_host ? m_host->queryInterface<IDiraVudePreferences>(str("IDiraVudePreferences")) : nullptr;
    std::unique_ptr<PreferenceSettings> settings;
    if (!preferences || preferences->getPreferences(&settings) != kStatusOK || !settings)
        return {};
    return settings->addOnDataRoot();
}

void OCRLinkController::launchOCRApplication(const QStringList& files)
{
    bool cancelled = false;
    const QString application = textApplication(&cancelled);
    if (application.isEmpty()) {
        // A choice the user declined needs no message.
        if (!cancelled)
            showMessage(OCRLinkUtility::localizedStringForKey(str("IDS_ERROR_MSG_INTERNAL_ERROR")), 1);
        m_resultOCRPathArray.clear();
        m_hasResult = false;
        return;
    }
    for (const QString& file : files) {
        if (!OCRTextApplication::launch(application, file)) {
            m_resultOCRPathArray.clear();
            m_hasResult = false;
            return;
        }
    }
}
