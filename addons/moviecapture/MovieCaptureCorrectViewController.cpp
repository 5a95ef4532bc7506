/*
 * Shows a strip of frame copies under one large picture or a before/after view, and applies one of
 * two corrections to the selected frames. A toggle click goes through toggle() to dqzCorrect(),
 * which checks the disk and runs a progress window that calls messageWindowDoWork() back; each
 * picture is then corrected, written as a TIFF and named on both the copy and its source frame.
 * The frames' corrected state is the truth: updateDqzCorrectActionButton() derives the toggles
 * from it after a change of selection, a correction or a reset. Zoom and fit go to whichever view
 * is in front, and the resulting scale is passed to the shared control bar as a percentage.
 * setThumbnails() must fill the strip before there is anything to correct.
 */
#include "addons/moviecapture/MovieCaptureCorrectViewController.h"

#include "addons/moviecapture/DQZManager.h"
#include "addons/moviecapture/MovieCaptureArtwork.h"
#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCaptureCompareView.h"
#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureImageViewController.h"
#include "addons/moviecapture/MovieCaptureScreenThumbnails.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "common/image/NSImageUtility.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/FileUtility.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDButtonCell.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "platform/core/MainThread.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QKeyEvent>
#include <QStackedLayout>

namespace {

QString text(const char* key)
{
    return MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key));
}

// Builds a button of this screen in one of two shapes: with an image it is borderless and 30 x 24,
// without one it is bordered and 132 x 24. The size is fixed here, so a caller wanting another
// width has to change it afterwards, as the constructor does for the Close button.
GXHUDButton* button(QWidget* parent, const char* name, const char* image, const char* caption, bool checkable,
                    const char* toolTip = nullptr)
{
    auto* b = new GXHUDButton(parent);
    b->setObjectName(QLatin1String(name));
    if (image) {
        b->setPartsImage(MovieCaptureArtwork::partsImage(QLatin1String(image)));
        b->setBordered(false);
        b->setFixedSize(30, 24);
    } else {
        b->setBordered(true);
        b->setFixedSize(132, 24);
    }
    if (caption)
        b->setText(text(caption));
    if (checkable) {
        // A push button that keeps its pressed look while on.
        b->setButtonType(GXHUDButtonCell::PushOnPushOff);
        b->setButtonType(GXHUDButtonCell::MomentaryPushIn);
        b->setCheckable(true);
    }
    if (toolTip)
        b->setToolTip(text(toolTip));
    // Read by what it says, or by its tip where it shows a picture; reached by Tab.
    b->setAccessibleName(caption ? b->text() : b->toolTip());
    // With TabFocus a mouse click does not take the keyboard focus, so it stays where it was, for
    // example in the strip.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

MovieCaptureViewController* shared()
{
    return MovieCaptureViewController::sharedController();
}

} // namespace

MovieCaptureCorrectViewController::MovieCaptureCorrectViewController(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CorrectView"));
    m_correctModeMenu = new QMenu(this);
    QAction* selectAll = m_correctModeMenu->addAction(text("IDS_MENU_SELECT_ALL"));
    selectAll->setData(MovieCaptureViewController::kTagSelectAll);
    // The menu is validated at every opening, since what it may offer can change between two
    // openings.
    connect(m_correctModeMenu, &QMenu::aboutToShow, this, [this] { shared()->validateContextMenu(m_correctModeMenu); });
    // The tag travels in the action's data, so an item added to this menu needs its tag set with
    // setData() to be performed.
    connect(m_correctModeMenu, &QMenu::triggered, this, [](QAction* action) { shared()->performMenuItem(action->data().toInt()); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* detailHolder = new QWidget(this);
    detailHolder->setObjectName(QStringLiteral("detailPlaceHolderView"));
    m_detailPlaceHolderView = new QStackedLayout(detailHolder);
    // Both views are created without a parent; adding them to the stacked layout makes them
    // children of the holder, which then owns them. The first one added is the one in front at the
    // start.
    m_imageViewController = new MovieCaptureImageViewController;
    m_compareView = new MovieCaptureCompareView;
    m_detailPlaceHolderView->addWidget(m_imageViewController);
    m_detailPlaceHolderView->addWidget(m_compareView);
    column->addWidget(detailHolder, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(12, 6, 12, 6);
    m_previousButton = button(this, "previousButton", "Preview_LargeButton_Back", nullptr, false, "TOOLTIP_PREVIOUS_CAPTURED");
    m_nextButton = button(this, "nextButton", "Preview_LargeButton_Forward", nullptr, false, "TOOLTIP_NEXT_CAPTURED");
    m_noiseReductionButton = button(this, "noiseReductionButton", nullptr, "IDS_ACTION_NOISE_REDUCTION", true);
    m_superResolutionButton = button(this, "superResolutionButton", nullptr, "IDS_ACTION_IMPROVE_RESOLUTION", true);
    m_closeButton = button(this, "closeButton", nullptr, "IDS_ACTION_CLOSE", false);
    m_closeButton->setFixedWidth(96);
    actions->addWidget(m_previousButton);
    actions->addWidget(m_nextButton);
    actions->addStretch();
    actions->addWidget(m_noiseReductionButton);
    actions->addSpacing(8);
    actions->addWidget(m_superResolutionButton);
    actions->addStretch();
    actions->addWidget(m_closeButton);
    column->addLayout(actions);

    // create() fills m_thumbnailViewController through the pointer, so the callbacks below can be
    // set only after this call.
    QWidget* stripHolder = MovieCaptureScreenThumbnails::create(this, m_correctModeMenu, &m_thumbnailViewController);
    m_thumbnailViewController->onActiveItemChange = [this](const std::shared_ptr<MovieCaptureThumbnail>& frame) {
        activeItemChanged(frame);
    };
    m_thumbnailViewController->onSelectionChange = [this] {
        updateDqzCorrectActionButton(m_thumbnailViewController->selectedThumbnails());
    };
    column->addWidget(stripHolder);

    GXCenteringView* view = m_imageViewController->centeringView();
    // The delegate makes the large view report its centering here, which keeps the zoom slider in
    // step while the picture is fitted.
    view->setDelegate(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { m_correctModeMenu->popup(view->mapToGlobal(at)); });
    connect(m_noiseReductionButton, &QAbstractButton::clicked, this, [this] { noiseReduction(); });
    connect(m_superResolutionButton, &QAbstractButton::clicked, this, [this] { superResolution(); });
    connect(m_previousButton, &QAbstractButton::clicked, this, [this] { previousItem(); });
    connect(m_nextButton, &QAbstractButton::clicked, this, [this] { nextItem(); });
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { close(); });
    // Nothing is selected yet, so both toggles start disabled and unpressed.
    updateDqzCorrectActionButton({});
}

MovieCaptureCorrectViewController::~MovieCaptureCorrectViewController()
{
    // The view is a child widget and is destroyed by the QWidget base, after this class's own part
    // is gone. Without this line it could still call a delegate that no longer exists.
    m_imageViewController->centeringView()->setDelegate(nullptr);
}

// Stops at the first frame that is too small, so one message appears however many frames fail.
// Both sides count: 320 x 200 is refused because of its height, 240 x 240 passes. An empty list
// passes.
bool MovieCaptureCorrectViewController::validateCorrectSize(const Frames& frames)
{
    for (const auto& frame : frames) {
        const std::shared_ptr<MovieCaptureAsset> asset = frame->asset();
        const QSizeF size = MovieCaptureUtility::naturalSizeAtAVAset(asset.get());
        if (size.width() < kMinimumSide || size.height() < kMinimumSide) {
            MovieCaptureUtility::showAlertDialogWithMessage(MovieCaptureUtility::localizedStringFromBundle(
                QStringLiteral("IDS_MSG_INVALID_CORRECTSIZE_MIN"), QString::number(kMinimumSide)));
            return false;
        }
    }
    return true;
}

// One 1920 x 1080 picture gives 1920 x 3 x 1080 = 6,220,800 bytes in mode 1 and 3840 x 3 x 2160 =
// 24,883,200 in mode 4.
quint64 MovieCaptureCorrectViewController::correctedFileSize(const QList<QSize>& sizes, quint32 mode)
{
    const quint64 factor = mode == kModeSuperResolution ? 2 : 1;
    quint64 total = 0;
    for (const QSize& size : sizes) {
        // Empty or negative sizes add nothing; a negative side cast to quint64 would turn into a
        // huge number.
        if (size.width() > 0 && size.height() > 0)
            total += quint64(size.width()) * factor * 3 * quint64(size.height()) * factor;
    }
    return total;
}

quint64 MovieCaptureCorrectViewController::calcCorrectedFileSize(const Frames& frames, quint32 mode)
{
    QList<QSize> sizes;
    for (const auto& frame : frames) {
        const std::shared_ptr<MovieCaptureAsset> asset = frame->asset();
        sizes.append(MovieCaptureUtility::naturalSizeAtAVAset(asset.get()).toSize());
    }
    return correctedFileSize(sizes, mode);
}

// The comparison is strict. For an estimate of 24,883,200 bytes the limit is 549,171,200: exactly
// that much free is refused, one byte more is enough.
bool MovieCaptureCorrectViewController::isDiskSpaceAvailable(quint64 estimate, qint64 freeBytes)
{
    // This test has to come before the cast below, which would turn -1 into the largest 64-bit
    // value.
    if (freeBytes < 0)
        return true;
    return quint64(freeBytes) > estimate + kSpareBytes;
}

// Compares every frame with the first. States 4, 4 give 4; states 1, 4 or 0, 1 give 0, so a mixed
// selection shows neither toggle pressed.
quint32 MovieCaptureCorrectViewController::commonCorrectedState(const Frames& frames)
{
    if (frames.isEmpty())
        return 0;
    const quint32 first = frames.first()->correctedState();
    for (const auto& frame : frames) {
        if (frame->correctedState() != first)
            return 0;
    }
    // A shared state other than the two known modes also counts as no correction.
    return first == kModeNoiseReduction || first == kModeSuperResolution ? first : 0;
}

// The result is a set of bits and the order of the tests decides: when both a write bit and the
// free space bit are set, write protection is reported. Whatever matches neither, kInternalError
// included, gets the general message.
QString MovieCaptureCorrectViewController::messageKeyOfFileResult(quint32 result)
{
    if (result & (kPathFolderWritable | kPathFileWritable))
        return QStringLiteral("IDS_MSG_WRITE_PROTECTED");
    if (result & kPathFreeSpace)
        return QStringLiteral("IDS_ERROR_MSG_DISK_SPACE");
    return QStringLiteral("IDS_ERROR_MSG_INTERNAL_ERROR");
}

// Replaces the strip's content. The strip works on copies, and setSource() is the link through
// which a later correction or reset reaches the original frame.
void MovieCaptureCorrectViewController::setThumbnails(const Frames& frames)
{
    m_thumbnailViewController->removeAll();
    for (const auto& frame : frames) {
        auto copy = frame->copy();
        copy->setSource(frame);
        m_thumbnailViewController->addThumbnail(copy, false, false);
    }
    GXCollectionView* strip = m_thumbnailViewController->collectionView();
    strip->arrangeObjects();
    if (strip->count() > 0) {
        strip->layoutManager()->selectAtIndex(0, false, false);
        strip->setFocus();
    }
    // Called directly so that the step buttons and toggles are also brought up to date when the
    // list was empty and nothing could be selected.
    activeItemChanged(m_thumbnailViewController->activeThumbnail());
}

MovieCaptureCorrectViewController::Frames MovieCaptureCorrectViewController::thumbnails() const
{
    return m_thumbnailViewController->thumbnails();
}

bool MovieCaptureCorrectViewController::isCompareViewShown() const
{
    return m_detailPlaceHolderView->currentWidget() == m_compareView;
}

// Brings the single picture to the front, gives the bar's switch this screen's pictures and fits
// the image again, even when it was already in front.
void MovieCaptureCorrectViewController::showDetailView()
{
    MovieCaptureControlViewController* bar = shared()->controlViewController();
    bar->leftSeesawButton()->setPartsImage(MovieCaptureArtwork::partsImage(QStringLiteral("BottomView_ControlView_Mcap_Compare_Correct")));
    bar->rightSeesawButton()->setPartsImage(MovieCaptureArtwork::partsImage(QStringLiteral("BottomView_ControlView_Mcap_Compare_Compare")));
    bar->leftSeesawButton()->setChecked(true);
    bar->rightSeesawButton()->setChecked(false);
    // isVisible() is also false while a parent is hidden, so the bar gets its controls when the
    // screen is not on show yet as well as on a return from the compare view.
    if (isCompareViewShown() || !m_imageViewController->isVisible()) {
        bar->enableControls(MovieCaptureControlViewController::kShowSwitch | MovieCaptureControlViewController::kShowFit
                            | MovieCaptureControlViewController::kEnableZoom);
        m_detailPlaceHolderView->setCurrentWidget(m_imageViewController);
    }
    // fitImage() returns the scale it reached as a factor, and the bar counts in percent: 0.5
    // becomes 50.
    bar->showZoomValue(m_imageViewController->fitImage() * 100);
}

void MovieCaptureCorrectViewController::showCompareView()
{
    MovieCaptureControlViewController* bar = shared()->controlViewController();
    bar->leftSeesawButton()->setChecked(false);
    bar->rightSeesawButton()->setChecked(true);
    // Pressing the switch again while comparing leaves the user's zoom alone; the frame is set and
    // fitted only on entering.
    if (!isCompareViewShown()) {
        m_detailPlaceHolderView->setCurrentWidget(m_compareView);
        m_compareView->setThumbnail(m_thumbnailViewController->activeThumbnail());
        m_compareView->doFit();
    }
}

// Runs after the click, when Qt has already flipped the pressed button. With noise reduction on, a
// click on super resolution finds both buttons checked: the old correction is dropped first, then
// mode 4 is applied. Switching a button off only drops the correction.
void MovieCaptureCorrectViewController::toggle(GXHUDButton* pressed, GXHUDButton* other, quint32 mode, const char* counter)
{
    shared()->countAndWrite(counter);
    if (pressed->isChecked()) {
        if (other->isChecked()) {
            other->setChecked(false);
            reset();
        }
        dqzCorrect(mode);
    } else {
        reset();
    }
    // reset() unpresses both toggles, and a correction may be refused, cancelled or fail. Reading
    // the frames again makes the buttons show what was really applied, not what was clicked.
    updateDqzCorrectActionButton(m_thumbnailViewController->selectedThumbnails());
}

void MovieCaptureCorrectViewController::noiseReduction()
{
    toggle(m_noiseReductionButton, m_superResolutionButton, kModeNoiseReduction, "mcap_Correct_NoiseReduction");
}

void MovieCaptureCorrectViewController::superResolution()
{
    toggle(m_superResolutionButton, m_noiseReductionButton, kModeSuperResolution, "mcap_Correct_EnhanceResolutions");
}

// Clears the correction of all selected frames, not just the active one, then redraws the active
// one.
void MovieCaptureCorrectViewController::reset()
{
    const Frames frames = m_thumbnailViewController->selectedThumbnails();
    if (frames.isEmpty())
        return;
    for (const auto& frame : frames) {
        // The copy and its source must change together, or the capture screen would still name the
        // dropped correction. The source may be null and is then skipped.
        for (const auto& record : {frame, frame->source()}) {
            if (!record)
                continue;
            record->setCorrectedImagePath(QString());
            record->setCorrectedState(0);
        }
    }
    updateImageAt(m_thumbnailViewController->activeThumbnail());
    updateDqzCorrectActionButton(frames);
}

// setChecked() does not emit clicked, the signal the toggles are connected to, so syncing them
// here cannot start or drop a correction.
void MovieCaptureCorrectViewController::updateDqzCorrectActionButton(const Frames& frames)
{
    const bool any = !frames.isEmpty();
    m_noiseReductionButton->setEnabled(any);
    m_superResolutionButton->setEnabled(any);
    const quint32 state = commonCorrectedState(frames);
    m_noiseReductionButton->setChecked(state == kModeNoiseReduction);
    m_superResolutionButton->setChecked(state == kModeSuperResolution);
}

// Corrects the selected frames and returns when the progress window has closed. The selection is
// read once here, and the worker takes it from m_running.
void MovieCaptureCorrectViewController::dqzCorrect(quint32 mode)
{
    const Frames frames = m_thumbnailViewController->selectedThumbnails();
    if (frames.isEmpty())
        return;
    // The volume that takes the files: the temporary folder's own, wherever it lies.
    const QString folder = FileUtility::availableParentFolderPath(MovieCaptureUtility::temporaryFileDir());
    // With no existing parent folder the free space is unknown, and -1 lets the correction go
    // ahead.
    const qint64 free = folder.isEmpty() ? -1 : FileUtility::diskFreeBytes(folder);
    if (!isDiskSpaceAvailable(calcCorrectedFileSize(frames, mode), free)) {
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_MSG_NOT_ENOUGH_DISKSPACE"));
        return;
    }
    // Must be set before the modal run, because messageWindowDoWork() receives only the mode as
    // its argument. It is cleared afterwards so that the frames are not held longer than needed.
    m_running = frames;
    MessageWindowController progress;
    progress.setParentWindow(window());
    // A single frame gets neither an indicator nor a cancel button. For more, the maximum is the
    // number of frames, matching the one incrementIndicator() call per frame.
    const bool several = frames.size() >= 2;
    progress.showIndicator(several);
    progress.showCancelButton(several);
    if (several) {
        progress.setIndicatorMinValue(0);
        progress.setIndicatorMaxValue(double(frames.size()));
        progress.setIndicatorCurrentValue(0);
    }
    progress.runModalWithDelegate(this, mode);
    m_running.clear();
    // The std::any is kept in a local because the pointer from any_cast points into it. The cast
    // gives null for an empty value or another type, so the worker has to store exactly a quint32.
    const std::any answer = progress.resultObject();
    const auto* result = std::any_cast<quint32>(&answer);
    // A failed run is reported first; the stored result counts only when the run itself went
    // through.
    if (progress.failed())
        MovieCaptureUtility::showAlertDialog(QStringLiteral("IDS_ERROR_MSG_INTERNAL_ERROR"));
    else if (result && *result != 0)
        MovieCaptureUtility::showAlertDialog(messageKeyOfFileResult(*result));
    updateDqzCorrectActionButton(m_thumbnailViewController->selectedThumbnails());
}

// Works through m_running in order and stops at the first failure, whose code becomes the result.
// Frames finished before a failure or a cancel keep their corrections.
void MovieCaptureCorrectViewController::messageWindowDoWork(MessageWindowController* controller,
                                                            MessageWindowWorkerArgument* args)
{
    const auto* modeArg = std::any_cast<quint32>(&args->argument());
    const quint32 mode = modeArg ? *modeArg : kModeNoiseReduction;
    controller->setResultObject(quint32(0));
    const Frames frames = m_running;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // Cancel is looked at only between frames, so a correction already under way is finished
        // first.
        if (args->canceled())
            return;
        const auto& frame = frames.at(i);
        controller->setTitle(QString(),
                             frames.size() < 2 ? text("IDS_PROGRESS_MSG_PROCESSING")
                                               : MovieCaptureUtility::localizedStringFromBundle(
                                                     QStringLiteral("IDS_PROGRESS_MSG_PROCESSING2"),
                                                     QString::number(i + 1), QString::number(frames.size())),
                             QString());
        // Stays the result when no corrected picture comes back; otherwise the file step replaces
        // it with 0 or its own code.
        quint32 result = kInternalError;
        const QImage corrected = correctedImageOfFrame(*frame, mode);
        if (!corrected.isNull())
            result = createCorrectedImageTemporaryFile(corrected, frame, mode);
        controller->incrementIndicator();
        if (result != 0) {
            controller->setResultObject(result);
            break;
        }
    }
    // updateImageAt() changes widgets, which Qt allows only on the main thread, so the worker
    // hands it over.
    platform::MainThread::run([this] { updateImageAt(m_thumbnailViewController->activeThumbnail()); });
}

// Collects the pictures around the frame's time and tells the library which of them is the one to
// correct. Without times or pictures it returns a null image, which the worker reports as an
// internal error.
QImage MovieCaptureCorrectViewController::correctedImageOfFrame(const MovieCaptureThumbnail& frame, quint32 mode)
{
    const std::shared_ptr<MovieCaptureAsset> asset = frame.asset();
    const CMTime time = frame.currentTime();
    const QList<qint64> times = MovieCaptureUtility::frontAndRearFrameTimesUsingAVAset(asset.get(), time, 2, nullptr);
    // Only times that gave a picture count, so an undecodable neighbour never shifts the main
    // shot onto another frame.
    QList<qint64> kept;
    const QList<QImage> images = MovieCaptureUtility::imagesOfTimesUsingAVAsset(asset.get(), times, &kept);
    if (times.isEmpty() || images.isEmpty())
        return {};
    // The lookup needs an exact match, so the frame's time is first brought to the start of its
    // movie frame. With kept times 200, 300, 400 and a start of 300 the main index is 1; had 200
    // not been decoded, it would be 0.
    const qsizetype main = kept.indexOf(asset->frameStartAt(time.value));
    return DQZManager::dqzCorrect(images, main < 0 ? 0 : int(main), mode);
}

// The path, its folder and its writability are checked before anything is written, and a failure
// in these checks leaves the frame's present correction untouched. The file is named on the frames
// only once it has been saved.
quint32 MovieCaptureCorrectViewController::createCorrectedImageTemporaryFile(const QImage& image,
                                                                            const std::shared_ptr<MovieCaptureThumbnail>& frame,
                                                                            quint32 mode)
{
    const QString path = MovieCaptureUtility::correctTemporaryFilePath(QStringLiteral("tif"));
    if (path.isEmpty())
        return kInternalError;
    // mkpath() also succeeds when the folder already exists, so this result means that it could
    // not be made.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return kPathFolderWritable;
    const quint32 check = FileUtility::isValidPath(path, QFileInfo::exists(path) ? 0x70 : 0x50);
    if (check != 0)
        return check;
    // Sets path and state together on both records, on the main thread. The inner lambda captures
    // by reference, so it relies on run() finishing the call before it returns.
    auto apply = [&frame](const QString& file, quint32 state) {
        // The capture screen's frame deletes its previous file when the path changes.
        platform::MainThread::run([&] {
            // The copy comes first: by the time the source's setter removes the old file, the copy
            // no longer names it.
            for (const auto& record : {frame, frame->source()}) {
                if (!record)
                    continue;
                record->setCorrectedImagePath(file);
                record->setCorrectedState(state);
            }
        });
    };
    FileError fileError;
    // A failed save also clears an earlier correction, so path and state never point to a file
    // that was not completely written.
    if (!NSImageUtility::saveToTIFF(image, path, &fileError)) {
        apply(QString(), 0);
        return FileUtility::resultCodeFromNSError(&fileError);
    }
    apply(path, mode);
    return 0;
}

// Loads the frame into both views, whichever is in front, so that switching between them finds the
// same frame. A null frame empties the large picture.
void MovieCaptureCorrectViewController::updateImageAt(const std::shared_ptr<MovieCaptureThumbnail>& frame)
{
    m_imageViewController->setImage(frame ? frame->detailImage() : QImage());
    m_imageViewController->setCorrectedImage(frame ? frame->correctedImage() : QImage());
    // Only the view in front is fitted. -1 marks the compare case, whose scale can be read only
    // after its own fit below.
    const double scale = isCompareViewShown() ? -1 : m_imageViewController->fitImage();
    m_compareView->setThumbnail(frame);
    if (isCompareViewShown())
        m_compareView->doFit();
    MovieCaptureControlViewController* bar = shared()->controlViewController();
    const double shown = scale >= 0 ? scale : m_compareView->beforeImageViewController()->centeringView()->scale();
    bar->showZoomValue(shown * 100);
    bar->setFitState(true);
}

// Refreshes the screen for a new active frame. Of three frames, index 0 allows only next, index 1
// both, index 2 only previous; a frame not found in the strip (-1) or a null one allows neither.
void MovieCaptureCorrectViewController::activeItemChanged(const std::shared_ptr<MovieCaptureThumbnail>& frame)
{
    m_previousButton->setEnabled(false);
    m_nextButton->setEnabled(false);
    if (frame) {
        updateImageAt(frame);
        const auto frames = m_thumbnailViewController->thumbnails();
        const qsizetype index = frames.indexOf(frame);
        m_previousButton->setEnabled(index > 0);
        m_nextButton->setEnabled(index >= 0 && index < frames.size() - 1);
    }
    updateDqzCorrectActionButton(m_thumbnailViewController->selectedThumbnails());
}

// Only moves the strip's selection; the picture and buttons follow when the strip reports its new
// active item through onActiveItemChange.
void MovieCaptureCorrectViewController::previousItem()
{
    m_thumbnailViewController->moveSelection(false);
}

void MovieCaptureCorrectViewController::nextItem()
{
    m_thumbnailViewController->moveSelection(true);
}

void MovieCaptureCorrectViewController::close()
{
    m_closeButton->setDown(false);
    // Drops the copies only. The corrections survive because they were also set on the source
    // frames.
    m_thumbnailViewController->removeAll();
    m_compareView->setThumbnail(nullptr);
    shared()->showPlayerView();
}

void MovieCaptureCorrectViewController::setScale(double scale)
{
    if (isCompareViewShown()) {
        m_compareView->setScale(scale);
        return;
    }
    GXCenteringView* view = m_imageViewController->centeringView();
    // Fit goes off before the scale changes: centeringViewDidCentering() passes on only fitted
    // views, so a zoom coming from the slider is not sent back to it.
    view->setFit(false);
    view->setScale(scale);
}

void MovieCaptureCorrectViewController::doFit()
{
    if (isCompareViewShown())
        m_compareView->doFit();
    else
        m_imageViewController->fitImage();
}

// Keeps the slider right when a fitted picture changes scale by itself, as on a resize. It is
// ignored while the screen is hidden, after a manual zoom, and before the shared controller is set
// up, since centering can happen that early.
void MovieCaptureCorrectViewController::centeringViewDidCentering(GXCenteringView* view)
{
    if (!isVisible() || !view->fit() || !MovieCaptureViewController::isInitializedSharedController())
        return;
    shared()->controlViewController()->showZoomValue(view->scale() * 100);
}

void MovieCaptureCorrectViewController::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves as Close does: the corrections are already the captured frames' own.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Other keys, and Escape with a modifier, take QWidget's normal route, which lets the parent
    // have them.
    QWidget::keyPressEvent(event);
}

void MovieCaptureCorrectViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(32, 32, 36));
}
