/*
 * Turns captured frames into files for printing, for the layout print add-on or for the save
 * window. Both print routes go through writePrintFiles, which runs a modal progress window with
 * this object as delegate; the window calls messageWindowDoWork, and the list of written paths
 * comes back as the window's result object. m_printFolder links these steps: writePrintFiles sets
 * it, the worker writes into it and removePrintFiles deletes it. The save routes leave the writing
 * to MovieCaptureSaveWindowController and report success through the imageSaved hook.
 */
#include "addons/moviecapture/MovieCaptureFrameExport.h"

#include "addons/moviecapture/MovieCaptureSaveWindowController.h"
#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/image/NSImageUtility.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/FileUtility.h"
#include "platform/core/TemporaryFolder.h"

#include <QCheckBox>
#include <QDir>

MovieCaptureFrameExport::MovieCaptureFrameExport(Hooks hooks)
    : m_hooks(std::move(hooks))
{
}

MovieCaptureFrameExport::~MovieCaptureFrameExport()
{
    removePrintFiles();
}

QString MovieCaptureFrameExport::moviePath() const
{
    return m_hooks.moviePath ? m_hooks.moviePath() : QString();
}

void MovieCaptureFrameExport::removePrintFiles()
{
    // TemporaryFolder must recognise the path before anything is deleted recursively. The member
    // is emptied in either case, so repeated calls, including the destructor's, find nothing left
    // to do.
    if (!m_printFolder.isEmpty() && platform::TemporaryFolder::contains(m_printFolder))
        QDir(m_printFolder).removeRecursively();
    m_printFolder.clear();
}

QStringList MovieCaptureFrameExport::writePrintFiles(const Frames& frames, bool* canceled)
{
    // The folder of the previous run goes first, because the assignment below overwrites the only
    // record of its path.
    removePrintFiles();
    // Fixed names are fine inside a folder of our own made for this run (mode 0700).
    m_printFolder = platform::TemporaryFolder::createFolder(QStringLiteral("LMQ_PRINT_"));
    // A folder that can't be made is reported as a cancel, so callers that test `canceled` stop
    // without a separate error path.
    if (m_printFolder.isEmpty()) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_ERROR_MSG_INTERNAL_ERROR"));
        if (canceled)
            *canceled = true;
        return {};
    }
    MessageWindowController progress;
    progress.setParentWindow(m_parentWindow);
    progress.showIndicator(true);
    progress.setIndicatorMinValue(0);
    progress.setIndicatorMaxValue(double(frames.size()));
    // The call is modal: the files are written by the time it returns. A result of 0 counts as
    // canceled.
    const int finished = progress.runModalWithDelegate(this, frames);
    if (canceled)
        *canceled = finished == 0;
    // The any is kept in a named local because `paths` points into it. The pointer form of
    // any_cast gives null instead of throwing when no list was set, and the caller then gets an
    // empty list.
    const std::any result = progress.resultObject();
    const auto* paths = std::any_cast<QStringList>(&result);
    return paths ? *paths : QStringList();
}

void MovieCaptureFrameExport::messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args)
{
    // The argument has to hold exactly the Frames type given to runModalWithDelegate; with another
    // type any_cast gives null and no result is set.
    const auto* frames = std::any_cast<Frames>(&args->argument());
    if (!frames)
        return;
    QStringList written;
    for (qsizetype i = 0; i < frames->size(); ++i) {
        // Cancel is looked at between frames, so a frame already begun is finished and stays in
        // the list.
        if (args->canceled())
            break;
        controller->setTitle(QString(),
                             MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_PROGRESS_MSG_PROCESSING2"),
                                                                            QString::number(i),
                                                                            QString::number(frames->size())),
                             QString());
        QImage image = frames->at(i)->availablePrintableImage();
        if (image.hasAlphaChannel())
            image = image.convertToFormat(QImage::Format_RGB32);
        // The number is the frame's index, not a count of files written. If the second of three
        // frames has no picture, the list holds temp0.tif and temp2.tif, still in frame order.
        const QString path = QDir(m_printFolder).filePath(QStringLiteral("temp%1.tif").arg(i));
        FileError error;
        // Only files that exist go to the print dialog.
        if (!image.isNull() && NSImageUtility::saveToTIFF(image, path, &error))
            written.append(path);
        controller->setResultObject(written);
        controller->incrementIndicator();
    }
    // This also covers an empty frame list and a cancel before the first frame, where the loop has
    // set no result; the caller then reads an empty list.
    controller->setResultObject(written);
}

void MovieCaptureFrameExport::showPrintDialog(const Frames& frames)
{
    bool canceled = false;
    const QStringList paths = writePrintFiles(frames, &canceled);
    if (!canceled && !paths.isEmpty() && m_host) {
        if (auto* print = m_host->queryInterface<IDiraVudePrint>(QStringLiteral("IDiraVudePrint")))
            print->filePrintDialog(paths, 0);
    }
    // The files go as soon as the dialog call returns, after a cancel or when no dialog was
    // opened, so nothing may use the paths beyond this point.
    removePrintFiles();
}

void MovieCaptureFrameExport::showPrintDialogByImage(const QList<QImage>& images)
{
    Frames frames;
    for (const QImage& image : images) {
        // Each bare picture is wrapped in a temporary frame so that it can take the same route as
        // captured ones. The frames are held by shared pointers and end with this call.
        auto frame = std::make_shared<MovieCaptureThumbnail>();
        frame->setPrintableImage(image);
        frames.append(frame);
    }
    showPrintDialog(frames);
}

bool MovieCaptureFrameExport::showLayoutPrint(const Frames& frames)
{
    if (m_hooks.showRemocon)
        m_hooks.showRemocon(false);
    bool canceled = false;
    const QStringList paths = writePrintFiles(frames, &canceled);
    auto* liaison = m_host ? m_host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction"))
                           : nullptr;
    // Starting from a failure code sends a missing host or a missing liaison interface down the
    // same branch as a refused request; only an answer of 0 counts as taken.
    StatusCode status = 0x80000001;
    if (!canceled && liaison) {
        const QVariantList params {QVariantMap {{QStringLiteral("images"), paths}}};
        status = liaison->requestLiaison(QStringLiteral("MovieLayoutPrint"), QStringLiteral("Move"), nullptr, params,
                                         nullptr, nullptr);
    }
    if (canceled || status != 0) {
        // The files stay for the target to meet a later try; the next run replaces them.
        if (m_hooks.showRemocon)
            m_hooks.showRemocon(true);
        return false;
    }
    // The target add-on has copied what it needs.
    removePrintFiles();
    // m_host needs no check here: status can be 0 only if the liaison was found, and that was
    // queried from m_host.
    if (auto* views = m_host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController"))) {
        views->showLeftView();
        views->requestDestroyAddOnView(m_hooks.addOnView ? m_hooks.addOnView() : nullptr);
    }
    return true;
}

void MovieCaptureFrameExport::showSaveWindow(const Frames& frames)
{
    MovieCaptureSaveWindowController save(frames, moviePath());
    if (m_hooks.count)
        m_hooks.count("mcap_SaveImage");
    MovieCaptureSettings settings;
    const bool loaded = settings.loadSettings();
    // When the settings can't be loaded, the capture time is left off and the folder named after
    // the movie is on.
    save.setAddCaptureTime(loaded ? settings.btnStateAddCaptureTime() != 0 : false);
    save.setMakeMovieNameDir(loaded ? settings.btnStateMakeMovieNameDir() != 0 : true);
    save.setParentWindow(m_parentWindow);
    save.setCentering(true);
    save.updateControls();
    save.showWindow();
    // The check box states are stored only when the window ends with code 1, so leaving it in
    // another way keeps the earlier choices. Whether pictures were saved is asked separately
    // below.
    if (save.resultCode() == 1) {
        settings.setBtnStateAddCaptureTime(save.addCaptureTime() ? 1 : 0);
        settings.setBtnStateMakeMovieNameDir(save.makeMovieNameDir() ? 1 : 0);
        settings.saveSettings();
    }
    if (save.successed() && m_hooks.imageSaved)
        m_hooks.imageSaved();
}

void MovieCaptureFrameExport::showSaveWindowByImage(const QImage& image,
                                                    const std::shared_ptr<MovieCaptureThumbnail>& thumbnail)
{
    MovieCaptureSaveWindowController save(image, moviePath(), thumbnail);
    MovieCaptureSettings settings;
    const bool loaded = settings.loadSettings();
    save.setMakeMovieNameDir(loaded ? settings.btnStateMakeMovieNameDir() != 0 : true);
    save.setParentWindow(m_parentWindow);
    save.setCentering(true);
    save.showWindow();
    // Only the movie folder choice is taken over here; the stored capture time choice isn't
    // changed by this window.
    if (save.resultCode() == 1) {
        settings.setBtnStateMakeMovieNameDir(save.makeMovieNameDir() ? 1 : 0);
        settings.saveSettings();
    }
    if (save.successed() && m_hooks.imageSaved)
        m_hooks.imageSaved();
}

QStringList MovieCaptureFrameExport::doSave(const Frames& frames, const QString& folder)
{
    MovieCaptureSaveWindowController save(frames, moviePath());
    MovieCaptureSaveParameter parameter;
    parameter.savePath = folder;
    // No window asks for options on this route, so the capture time is added whatever the user's
    // stored setting says.
    parameter.addCaptureTime = true;
    save.doSave(parameter, m_parentWindow);
    const QStringList paths = save.savedPath();
    // One written path is enough to report the frames as saved; an empty result leaves the saved
    // state alone.
    if (!paths.isEmpty() && m_hooks.imageSaved)
        m_hooks.imageSaved();
    return paths;
}
