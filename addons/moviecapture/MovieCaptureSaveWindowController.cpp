/*
 * Asks for a folder and a name, then writes captured frames as JPEG files dated from the movie.
 * The dialog's widgets hold the choices; save() checks them, copies them into a
 * MovieCaptureSaveParameter and runs a progress window, which calls back messageWindowDoWork to
 * write the frames one by one. That worker takes the choices from the parameter, not from the
 * widgets, and leaves its results in m_successed and m_savedPath under m_lock. A run that wrote
 * every frame ends by registering the new files with the catalog.
 */
#include "addons/moviecapture/MovieCaptureSaveWindowController.h"

#include "addons/moviecapture/MovieCaptureRegistrationPause.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "common/contract/FolderChangeNotification.h"
#include "common/image/CGImageUtility.h"
#include "common/image/ImageFileWriter.h"
#include "common/ui/FileChooser.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/FileUtility.h"
#include "common/util/GXHelper.h"
#include "platform/core/MainThread.h"
#include "platform/core/NotificationCenter.h"
#include "platform/imageio/ImageProperties.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace ip = platform::imageprops;

namespace {

QString text(const char* key)
{
    return MovieCaptureUtility::localizedStringFromBundle(QString::fromLatin1(key));
}

// A still as a JPEG of quality 0.9 with `metadata`, written as the user's own new files are:
// with the mode the umask leaves (the temporary files of the program stay private).
bool saveStill(const QImage& image, const QString& path, const QVariantMap& metadata, FileError* error)
{
    // A copy, so that the quality can be added, or replace one already there, without touching the
    // caller's map.
    QVariantMap properties = metadata;
    properties.insert(ip::kLossyCompressionQuality, 0.9);
    const QByteArray data = CGImageUtility::newEncodedData(image, ip::kTypeJPEG, properties, error);
    // Encoding is finished before the target path is touched, so a failed encode writes nothing.
    // The encoder has been given `error` to fill in this case.
    if (data.isEmpty())
        return false;
    int e = 0;
    if (!imagefilewriter::replace(path, data, imagefilewriter::kUserFileMode, &e)) {
        // The write reports a bare errno; it is put into the same FileError form so that the
        // caller can tell a full disk from other failures.
        error->domain = QLatin1String(FileError::kPOSIXDomain);
        error->code = FileUtility::errorCodeOfErrno(e);
        return false;
    }
    return true;
}

} // namespace

MovieCaptureSaveWindowController::MovieCaptureSaveWindowController(const Frames& thumbnails, const QString& sourcePath)
    : m_thumbnails(thumbnails)
    , m_sourcePath(sourcePath)
    , m_basePath(QFileInfo(sourcePath).absolutePath())
{
    // The widgets must exist before updateControls() can show the folder and set the state of the
    // Save button.
    buildWindow();
    updateControls();
}

// Saves a single still by wrapping it in a thumbnail of its own, so that the worker handles it
// like a list of one. The asset and time are taken over from `thumbnail` when there is one,
// because the shooting date is computed from the time.
MovieCaptureSaveWindowController::MovieCaptureSaveWindowController(
    const QImage& image, const QString& sourcePath, const std::shared_ptr<MovieCaptureThumbnail>& thumbnail)
    : m_sourcePath(sourcePath)
    , m_basePath(QFileInfo(sourcePath).absolutePath())
{
    auto single = std::make_shared<MovieCaptureThumbnail>();
    single->setPrintableImage(image);
    if (thumbnail) {
        single->setAsset(thumbnail->asset());
        single->setCurrentTime(thumbnail->currentTime());
    }
    m_thumbnails.append(single);
    buildWindow();
    // save() reads this box even while it is hidden, so it has to be off for the name to stay free
    // of the time.
    m_addCaptureTime->setChecked(false);
    m_addCaptureTime->hide();
    updateControls();
}

MovieCaptureSaveWindowController::~MovieCaptureSaveWindowController() = default;

void MovieCaptureSaveWindowController::buildWindow()
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QStringLiteral("MovieCaptureSaveWindow"));
    dialog->setWindowTitle(text("IDS_SAVE_WINDOW_TITLE"));
    auto* grid = new QGridLayout(dialog.get());
    auto* folderLabel = new QLabel(text("IDS_SAVE_LABEL_FOLDER"), dialog.get());
    grid->addWidget(folderLabel, 0, 0);
    m_savePath = new QLabel(dialog.get());
    m_savePath->setObjectName(QStringLiteral("savePath"));
    m_savePath->setMinimumWidth(320);
    m_savePath->setFrameShape(QFrame::StyledPanel);
    m_savePath->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Read aloud with its label and reached by Tab, not edited (Browse… changes it); set after
    // the flags, which set a label's own policy.
    m_savePath->setFocusPolicy(Qt::StrongFocus);
    folderLabel->setBuddy(m_savePath);
    grid->addWidget(m_savePath, 0, 1);
    auto* browseButton = new QPushButton(text("IDS_SAVE_BUTTON_BROWSE"), dialog.get());
    browseButton->setObjectName(QStringLiteral("browseButton"));
    grid->addWidget(browseButton, 0, 2);
    auto* nameLabel = new QLabel(text("IDS_SAVE_LABEL_FILENAME"), dialog.get());
    grid->addWidget(nameLabel, 1, 0);
    m_fileName = new QLineEdit(dialog.get());
    nameLabel->setBuddy(m_fileName);
    // The window opens with the keyboard in the name, the field a person changes first.
    m_fileName->setFocus();
    m_fileName->setObjectName(QStringLiteral("fileName"));
    // Set before textChanged is connected below, so this does not run the check of the Save
    // button; the constructors do that through updateControls().
    m_fileName->setText(movieBaseName());
    grid->addWidget(m_fileName, 1, 1, 1, 2);
    m_addCaptureTime = new QCheckBox(text("IDS_SAVE_CHECK_ADD_CAPTURE_TIME"), dialog.get());
    m_addCaptureTime->setObjectName(QStringLiteral("addCaptureTime"));
    grid->addWidget(m_addCaptureTime, 2, 1, 1, 2);
    m_makeMovieNameDir = new QCheckBox(text("IDS_SAVE_CHECK_MAKE_MOVIE_DIR"), dialog.get());
    m_makeMovieNameDir->setObjectName(QStringLiteral("makeMovieNameDir"));
    grid->addWidget(m_makeMovieNameDir, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancelButton = new QPushButton(text("IDS_BROWSE_BUTTON_CANCEL"), dialog.get());
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_saveButton = new QPushButton(text("IDS_SAVE_BUTTON_SAVE"), dialog.get());
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_saveButton);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // The dialog is the context object of these connections, so they end with it and no click can
    // reach the captured `this` after the dialog is destroyed.
    QObject::connect(browseButton, &QPushButton::clicked, dialog.get(), [this] { browse(); });
    QObject::connect(m_fileName, &QLineEdit::textChanged, dialog.get(),
                     [this](const QString& name) { fileNameTextFieldDidChange(name); });
    QObject::connect(m_makeMovieNameDir, &QCheckBox::toggled, dialog.get(), [this] { updateControls(); });
    QObject::connect(cancelButton, &QPushButton::clicked, dialog.get(), [this] { cancel(); });
    QObject::connect(m_saveButton, &QPushButton::clicked, dialog.get(), [this] { save(); });
    // Ownership moves to the base class here; the member pointers to the widgets stay valid only
    // as long as that dialog exists.
    setWindow(std::move(dialog));
}

QString MovieCaptureSaveWindowController::movieBaseName() const
{
    // Only the last suffix is dropped: "trip.day1.mov" gives "trip.day1".
    return QFileInfo(m_sourcePath).completeBaseName();
}

void MovieCaptureSaveWindowController::alert(const QString& key) const
{
    // Widgets may only be used on the main thread, and the worker reports its failures through
    // here. The key is captured by value, so the lambda does not depend on the caller's string.
    platform::MainThread::run([key] { MovieCaptureUtility::showAlertDialog(key); });
}

// The one place where the target folder is worked out; the label, the checks and the save all use
// it. With the base "/Movies" and the movie "trip.mov", a ticked box gives "/Movies/trip". Nothing
// is created here.
QString MovieCaptureSaveWindowController::shownFolder() const
{
    if (m_makeMovieNameDir && m_makeMovieNameDir->isChecked())
        return QDir(m_basePath).filePath(movieBaseName());
    return m_basePath;
}

void MovieCaptureSaveWindowController::setBasePath(const QString& path)
{
    // Only the base is stored. With the movie folder option on, the subfolder is added below the
    // new base too.
    m_basePath = path;
    updateControls();
}

bool MovieCaptureSaveWindowController::addCaptureTime() const { return m_addCaptureTime->isChecked(); }
void MovieCaptureSaveWindowController::setAddCaptureTime(bool on) { m_addCaptureTime->setChecked(on); }
bool MovieCaptureSaveWindowController::makeMovieNameDir() const { return m_makeMovieNameDir->isChecked(); }

void MovieCaptureSaveWindowController::setMakeMovieNameDir(bool on)
{
    m_makeMovieNameDir->setChecked(on);
    // The toggled signal refreshes the window only when the state really changes; this call
    // refreshes it in the other case as well.
    updateControls();
}

void MovieCaptureSaveWindowController::updateControls()
{
    if (!m_savePath)
        return;
    m_savePath->setText(shownFolder());
    // Whether Save is enabled depends on the folder as well as the name, so it is worked out again
    // after a folder change.
    fileNameTextFieldDidChange(m_fileName->text());
}

void MovieCaptureSaveWindowController::fileNameTextFieldDidChange(const QString& name)
{
    // The base folder is tested, not the shown one, since the movie's subfolder may not exist
    // until the worker makes it. A result of 0 means that none of the requested checks failed.
    const bool folderOk = FileUtility::isValidPath(m_basePath, QString(), kPathFolderWritable | kPathCreatable) == 0;
    m_saveButton->setEnabled(folderOk && !GXHelper::correctFileName(name).isEmpty());
}

bool MovieCaptureSaveWindowController::validateControls()
{
    // The extension is added before the checks so that it counts towards the length limits. The
    // capture time is not in this name yet, which is why the worker checks the length again for
    // each file.
    const QString name = GXHelper::correctFileName(m_fileName->text() + QStringLiteral(".jpg"));
    const QString folder = shownFolder();
    const quint32 nameCheck = FileUtility::isValidPath(folder, name, kPathNameLength | kPathNameCharacters | kPathLength);
    // A name that is both too long and badly spelled is reported as too long only.
    if (nameCheck & (kPathNameLength | kPathLength)) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_TOO_LONG_PATH_OR_FILENAME"));
        return false;
    }
    if (nameCheck & kPathNameCharacters) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_INVALID_CHARACTERS"));
        return false;
    }
    const quint32 folderCheck = FileUtility::isValidPath(folder, QString(),
                                                         kPathFolderExists | kPathFolderWritable | kPathCreatable);
    if (((folderCheck & kPathFolderExists) && (folderCheck & kPathFolderWritable)) || (folderCheck & kPathCreatable)) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_WRITE_PROTECTED"));
        return false;
    }
    return true;
}

void MovieCaptureSaveWindowController::browse()
{
    // The movie's subfolder may not have been made yet; the chooser then opens at the base folder,
    // or at the root when there is no base.
    const QString start = QFileInfo(shownFolder()).isDir() ? shownFolder() : m_basePath;
    const QString chosen = FileChooser::chooseFolder(window(), QString(), start.isEmpty() ? QStringLiteral("/") : start, true);
    // An empty result leaves the current folder as it is.
    if (chosen.isEmpty())
        return;
    setBasePath(chosen);
}

void MovieCaptureSaveWindowController::cancel()
{
    stopModalWithCode(0);
}

void MovieCaptureSaveWindowController::save()
{
    if (!validateControls())
        return;
    MovieCaptureSaveParameter parameter;
    parameter.savePath = shownFolder();
    parameter.fileName = FileUtility::swapColonsASlashes(GXHelper::correctFileName(m_fileName->text()));
    parameter.addCaptureTime = m_addCaptureTime->isChecked();
    if (window())
        window()->hide();
    doSave(parameter, window());
    // Code 1 says that a save was run, not that it succeeded: after a failure or a cancel in the
    // progress window it is still 1. successed() and savedPath() tell what was written.
    stopModalWithCode(1);
}

void MovieCaptureSaveWindowController::doSave(const MovieCaptureSaveParameter& parameter, QWidget* owner)
{
    MessageWindowController progress;
    progress.setParentWindow(owner);
    // The bar shows from two frames on. Its maximum is the number of frames, matching the one step
    // the worker makes for each file written.
    progress.showIndicator(m_thumbnails.size() >= 2);
    progress.setIndicatorMinValue(0);
    progress.setIndicatorMaxValue(double(m_thumbnails.size()));
    progress.setTitle(QString(), QString(), QString());
    progress.runModalWithDelegate(this, parameter);
}

// Hour 1, minute 2, second 3 and 45 hundredths give "1020345", and "clip_1020345" with the base
// name "clip". The hour is not padded. The result is empty when there is neither a base name nor a
// time to append.
QString MovieCaptureSaveWindowController::saveFileName(const QString& baseName, const MovieCaptureThumbnail& thumbnail,
                                                       bool appendTime)
{
    if (!appendTime)
        return baseName;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    MovieCaptureUtility::timeToCMTime(thumbnail.currentTime(), &hour, &minute, &second, &hundredths);
    const QString time = QString::asprintf("%d%02d%02d%02d", hour, minute, second, hundredths);
    return baseName.isEmpty() ? time : baseName + QLatin1Char('_') + time;
}

// Takes `movieDate` as the moment of the first frame and adds the frame's position. A value of
// 1500 at a timescale of 600 is 2.5 seconds, so 2500 ms are added. A timescale of zero or less
// counts as position 0, which avoids the division.
QDateTime MovieCaptureSaveWindowController::shootingDate(const QDateTime& movieDate, const MovieCaptureThumbnail& thumbnail)
{
    const CMTime time = thumbnail.currentTime();
    const double seconds = time.timescale > 0 ? double(time.value) / double(time.timescale) : 0.0;
    return movieDate.addMSecs(qint64(std::floor(seconds * 1000.0)));
}

void MovieCaptureSaveWindowController::messageWindowDoWork(MessageWindowController* controller,
                                                           MessageWindowWorkerArgument* args)
{
    // The pointer form of any_cast gives null for another type instead of throwing; the argument
    // must be exactly what doSave passed, or nothing is saved.
    const auto* parameter = std::any_cast<MovieCaptureSaveParameter>(&args->argument());
    if (!parameter)
        return;
    const QString folder = parameter->savePath;
    if (!QFileInfo(folder).isDir()) {
        // The navigation tree is told of the new folder below the nearest one that was there.
        QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        // Has to run before mkpath, after which every level would exist. For "/Movies/a/b" with
        // only "/Movies" present it stops at "/Movies".
        while (!existing.isEmpty() && existing != QLatin1String("/") && !QFileInfo(existing).isDir())
            existing = QFileInfo(existing).path();
        if (QDir().mkpath(folder))
            platform::NotificationCenter::defaultCenter().postNotification(
                QLatin1String(folderchange::kNotification), this, {{QLatin1String(folderchange::kPath), existing}});
    }
    // Lives to the end of the function, so both the writing of the files and their registration
    // below fall within it.
    MovieCaptureRegistrationPause pause;
    // A movie whose date cannot be read is dated now, like a fresh capture.
    QDateTime movieDate = QFileInfo(m_sourcePath).lastModified();
    if (!movieDate.isValid())
        movieDate = QDateTime::currentDateTime();
    const qsizetype total = m_thumbnails.size();
    bool complete = true;
    for (qsizetype i = 0; i < total; ++i) {
        // Looked at between frames only: a frame under way is finished, and files already written
        // stay on disk and in m_savedPath.
        if (args->canceled()) {
            complete = false;
            break;
        }
        const MovieCaptureThumbnail& frame = *m_thumbnails.at(i);
        controller->setTitle(QString(),
                             total == 1 ? text("IDS_PROGRESS_MSG_SAVE")
                                        : MovieCaptureUtility::localizedStringFromBundle(
                                              QStringLiteral("IDS_PROGRESS_MSG_SAVE2"), QString::number(i + 1),
                                              QString::number(total)),
                             QString());
        QString name = saveFileName(parameter->fileName, frame, parameter->addCaptureTime);
        if (name.isEmpty())
            name = movieBaseName();
        // Asked for each frame after the earlier ones are on disk, so that files of this same run
        // count as taken names too.
        const QString path = FileUtility::uniqueFilePath(folder, name, QStringLiteral("jpg"));
        // The time and whatever made the name unique may have lengthened it since
        // validateControls() looked.
        if (FileUtility::isValidPath(folder, QFileInfo(path).fileName(), kPathNameLength | kPathLength) != 0) {
            alert(QStringLiteral("IDS_MSG_TOO_LONG_PATH_OR_FILENAME"));
            complete = false;
            break;
        }
        QVariantMap metadata = CGImageUtility::appMergedMetadata(QVariantMap(), true);
        // toMap() returns a copy, so the changed dictionary has to be inserted again below.
        QVariantMap exif = metadata.value(ip::kExifDictionary).toMap();
        // The Exif form stops at whole seconds, so frames captured within the same second carry
        // the same date.
        const QString date = shootingDate(movieDate, frame).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        exif.insert(ip::kExifDateTimeOriginal, date);
        exif.insert(ip::kExifDateTimeDigitized, date);
        metadata.insert(ip::kExifDictionary, exif);
        const QImage image = frame.availablePrintableImage();
        FileError error;
        // A frame without an image counts as a failed save; `error` is then left as constructed
        // and the general message is shown.
        const bool written = !image.isNull() && saveStill(image, path, metadata, &error);
        if (!written) {
            // A full disk can be reported in either of two domains, each with a code of its own;
            // saveStill uses the POSIX one for failed writes.
            const bool full = (error.domain == QLatin1String(FileError::kFileDomain) && error.code == 640)
                              || (error.domain == QLatin1String(FileError::kPOSIXDomain) && error.code == 28);
            alert(full ? QStringLiteral("IDS_ERROR_MSG_DISK_SPACE") : QStringLiteral("IDS_ERROR_MSG_FAILED_TO_SAVE"));
            complete = false;
            break;
        }
        {
            // Flag and path change together under the lock, once per file. If the third of five
            // frames fails, successed() is still true and savedPath() holds the first two.
            std::lock_guard guard(m_lock);
            m_successed = true;
            m_savedPath.append(path);
        }
        controller->incrementIndicator();
    }
    // A canceled or failed run skips this, even for the files it did write, and so does a pause
    // without a catalog.
    if (complete && pause.catalog()) {
        const QStringList paths = savedPath();
        if (!paths.isEmpty()) {
            // Records the catalog may hold for these paths go first, so that the new files are
            // registered afresh.
            pause.catalog()->unregisterFileObjectsFromPaths(paths);
            // The catalog wants somewhere to put the records even when nobody reads them.
            OptionalCorvexObjectList registered;
            pause.catalog()->registerFileObjectsFromPaths(paths, &registered);
        }
    }
}

bool MovieCaptureSaveWindowController::successed() const
{
    std::lock_guard guard(m_lock);
    return m_successed;
}

QStringList MovieCaptureSaveWindowController::savedPath() const
{
    // The copy is made while the lock is held, so the caller gets a list that the worker no longer
    // changes.
    std::lock_guard guard(m_lock);
    return m_savedPath;
}
