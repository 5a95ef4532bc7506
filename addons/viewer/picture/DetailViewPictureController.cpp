/*
 * Shows one picture in a zoomable centring view, with a control strip for zooming and a frame for
 * naming a face in it. updateImage first shows a copy reduced to the screen; once the zoom needs
 * more pixels, a pool thread reads the whole picture and the main thread swaps it in. The
 * generation counter ties such an answer to the read that asked for it. Zoom runs both ways
 * between slider and view, with m_isSliderChanging breaking the loop. The face frame works in
 * pixels of the full picture, and its text field calls back here to register the face in the
 * catalogue.
 */
#include "addons/viewer/picture/DetailViewPictureController.h"

#include "addons/viewer/frame/DetailViewAppearance.h"
#include "addons/viewer/frame/DetailViewBundle.h"
#include "addons/viewer/frame/DetailViewCallback.h"
#include "addons/viewer/frame/DetailViewControlStrip.h"
#include "addons/viewer/frame/DetailViewKeyCodes.h"
#include "addons/viewer/frame/DetailViewKeyCommands.h"
#include "addons/viewer/frame/DetailViewNotifications.h"
#include "addons/viewer/frame/DetailViewZoomSteps.h"
#include "addons/viewer/picture/DetailViewPictureFaceFrame.h"
#include "addons/viewer/picture/DetailViewPicturePrefetch.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/contract/DetailViewSettings.h"
#include "common/image/FaceImageUtility.h"
#include "common/image/NSImageUtility.h"
#include "common/ui/MessageUtility.h"
#include "common/util/GXHelper.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "controls/preview/GXCenteringTargetView.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/text/GXComplementItem.h"
#include "controls/text/GXComplementTextField.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {

// The longest side a fitted picture needs on this machine's largest screen.
int displayPixel()
{
    int pixel = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // QScreen gives its size in device-independent pixels, so the ratio is applied: 1920 x
        // 1080 at 1.5 counts as 2880 x 1620, and 2880 is the candidate.
        const QSize size = screen->size() * screen->devicePixelRatio();
        pixel = std::max({pixel, size.width(), size.height()});
    }
    // With no screen listed the reduction still needs a positive size.
    return pixel > 0 ? pixel : 2048;
}

} // namespace

// Neither widget gets a parent here, so the destructor deletes both. The target view has to exist
// before the face frame, which is built on it, and the control strip before setFitState, which
// would otherwise do nothing.
DetailViewPictureController::DetailViewPictureController(const std::shared_ptr<DetailViewSettings>& settings)
    : m_detailViewSettings(settings)
{
    auto* centering = new GXCenteringView;
    centering->setObjectName(QStringLiteral("centeringView"));
    m_centeringView = centering;
    m_imageView = new GXCenteringTargetView(centering);
    m_imageView->setObjectName(QStringLiteral("oImageView"));
    centering->setTargetView(m_imageView);
    DetailViewAppearance::prepareCenteringView(centering, DetailViewAppearance::kViewerBackground);

    // The face frame is the centring view's crop frame.
    m_faceFrame = new DetailViewPictureFaceFrame(m_imageView, this, this, m_detailViewSettings);
    centering->setTrimmingFrame(m_faceFrame);
    centering->setDelegate(this);

    m_controlStrip = new DetailViewControlStrip;
    m_controlStrip->setObjectName(QStringLiteral("oPictureViewControlView"));
    connect(m_controlStrip->thumbnailButton(), &QAbstractButton::clicked, this, &DetailViewPictureController::thumbnailMode);
    connect(m_controlStrip->fitButton(), &QAbstractButton::clicked, this, &DetailViewPictureController::fit);
    connect(m_controlStrip->zoomOutButton(), &QAbstractButton::clicked, this, &DetailViewPictureController::zoomOut);
    connect(m_controlStrip->zoomInButton(), &QAbstractButton::clicked, this, &DetailViewPictureController::zoomIn);
    // The slider reports a drag before it takes the value.
    connect(m_controlStrip->zoomSlider(), &QSlider::sliderMoved, this, [this](int value) {
        // sliderDidChange reads the zoom from value(), so without this line it would apply the
        // value from before the drag step.
        m_controlStrip->zoomSlider()->setValue(value);
        sliderDidChange();
    });
    setFitState();
    if (QWidget* owner = settings ? settings->ownerWindow() : nullptr; owner && owner->isVisible())
        centering->setFocus();
}

// The delegate is cleared first so that the centring view cannot call back into a half-destroyed
// controller. Both members are guarded pointers: if a parent widget has already deleted one, it
// reads as null and the delete does nothing.
DetailViewPictureController::~DetailViewPictureController()
{
    if (m_centeringView)
        m_centeringView->setDelegate(nullptr);
    delete m_centeringView.data();
    delete m_controlStrip.data();
}

QWidget* DetailViewPictureController::view() const
{
    return m_centeringView;
}

// Returns 1 even when nothing could be read, since the failure image is then shown in place of the
// picture. The generation moves on before anything else, so a full picture still loading for the
// previous read is dropped when it arrives.
int DetailViewPictureController::updateImage()
{
    // The first read may take the picture made ahead; a re-read goes to the file.
    const bool firstRead = m_generation == 0;
    ++m_generation;
    m_decodeFailed = false;
    m_fullImageShown = false;
    m_fullImageRequested = false;
    // Reduced to the screen only when larger; a small picture is not blown up. The size is
    // as shown: turned by the file's orientation, read from the file's header.
    const int pixel = displayPixel();
    DetailViewPicturePrefetch& prefetch = DetailViewPicturePrefetch::shared();
    QSize fullSize;
    QImage image;
    // Read on the prefetch's worker, waited for a bounded time: a file whose read does not
    // return (on a share that went away) shows as one that cannot be read, and the window
    // goes on answering.
    using Taken = DetailViewPicturePrefetch::Taken;
    Taken taken = firstRead ? prefetch.take(m_path, pixel, &image, &fullSize) : Taken::None;
    // Only None leads to a read here. Any other answer from take() is final, and one that is not
    // Picture ends in the failure image below.
    if (taken == Taken::None)
        taken = prefetch.read(m_path, pixel, &image, &fullSize);
    if (taken != Taken::Picture)
        image = QImage();
    if (!image.isNull()) {
        // Equal sizes mean that nothing was reduced and no second read is needed. A 6000 x 4000
        // file held as 2880 x 1920 leaves this false.
        m_fullImageShown = fullSize == image.size();
        prefetch.keep(m_path, pixel, image, fullSize);
        prefetchNeighbours(pixel);
    } else {
        // The failure image is shown at its own size, not stretched to the view. fit() and
        // sliderDidChange check m_decodeFailed to keep it at 100 %.
        m_centeringView->setFit(false);
        m_centeringView->setScale(1.0);
        image = DetailViewBundle::image(QStringLiteral("Detail_Thumbnail_DecodeFailed_N"));
        fullSize = image.size();
        m_decodeFailed = true;
        // Marks the failure image as complete, which stops requestFullImageIfNeeded from reading
        // the undecodable file again.
        m_fullImageShown = true;
    }
    m_image = image;
    m_fullSize = fullSize;
    m_imageView->setImage(image);
    // The view is told the size of the full picture, not of the reduced copy, so scales and frame
    // positions keep their meaning when the full picture replaces the copy.
    m_centeringView->setActualSize(QSizeF(fullSize));
    setFitState();
    requestFullImageIfNeeded();
    return 1;
}

// Asks for the current picture and its neighbours in the path list. For A, B, C, D with C shown
// the order is C, D, B; at either end the absent neighbour is left out. A path that is not in the
// list, or missing settings, asks for nothing.
void DetailViewPictureController::prefetchNeighbours(int pixel)
{
    const QStringList paths = m_detailViewSettings ? m_detailViewSettings->pathList() : QStringList();
    const int index = int(paths.indexOf(m_path));
    if (index < 0)
        return;
    // The next photo first: stepping on is the usual way.
    QStringList wanted{m_path};
    if (index + 1 < paths.size())
        wanted.append(paths.at(index + 1));
    if (index > 0)
        wanted.append(paths.at(index - 1));
    DetailViewPicturePrefetch::shared().prefetch(wanted, pixel);
}

// Called after each read and zoom change, and starts at most one load per generation. The
// requested flag is cleared only by updateImage, so a load that fails is not repeated on every
// zoom step.
void DetailViewPictureController::requestFullImageIfNeeded()
{
    if (m_fullImageShown || m_fullImageRequested || m_image.isNull() || !m_centeringView)
        return;
    // More screen pixels than the picture in hand has.
    const double shown = m_centeringView->scale() * std::max(m_fullSize.width(), m_fullSize.height());
    // For a 6000 pixel side held as 2880, scale 0.48 shows 2880 pixels and the copy is enough;
    // scale 0.5 shows 3000 and starts the load. The half pixel absorbs rounding in a fitted scale.
    if (shown <= std::max(m_image.width(), m_image.height()) + 0.5)
        return;
    m_fullImageRequested = true;
    const QString path = m_path;
    const quint64 generation = m_generation;
    // The worker gets copies of the path and generation and touches no member. It only carries the
    // guarded pointer along, because the controller may be deleted while the file is being read.
    QPointer<DetailViewPictureController> self(this);
    QThreadPool::globalInstance()->start([self, path, generation] {
        const QImage full = NSImageUtility::newNSImageAtPath(path);
        // The answer is read on the main thread, where the controller is deleted.
        QMetaObject::invokeMethod(qApp, [self, generation, full] {
            if (self)
                self->fullImageLoaded(generation, full);
        }, Qt::QueuedConnection);
    });
}

// Runs on the main thread. An answer from an earlier generation is ignored, and a null one leaves
// the reduced copy on screen. Only the pixels change: the actual size was already that of the full
// picture.
void DetailViewPictureController::fullImageLoaded(quint64 generation, const QImage& image)
{
    if (generation != m_generation || image.isNull())
        return;
    m_fullImageShown = true;
    m_image = image;
    m_imageView->setImage(image);
}

void DetailViewPictureController::setFitState()
{
    if (m_controlStrip && m_centeringView)
        m_controlStrip->setFitState(m_centeringView->fit());
}

// After a failed decode fit mode stays off and just the scale is reset, so the failure image
// remains at 100 %.
void DetailViewPictureController::fit()
{
    if (!m_decodeFailed)
        m_centeringView->setFit(true);
    m_centeringView->setScale(1.0);
    setFitState();
}

// Applies the slider's value as the scale, 250 becoming 2.5, and leaves fit mode. While the flag
// is set centeringViewDidCentering returns at once, so the view cannot write its scale back into
// the slider; that is why the fit state and the full picture are handled here as well.
void DetailViewPictureController::sliderDidChange()
{
    m_isSliderChanging = true;
    m_controlStrip->setZoomButtonState();
    m_centeringView->setFit(false);
    m_centeringView->setScale(m_decodeFailed ? 1.0 : m_controlStrip->zoomSlider()->value() / 100.0);
    m_isSliderChanging = false;
    setFitState();
    requestFullImageIfNeeded();
}

// Setting the value does not zoom by itself, because this controller listens to sliderMoved and
// not to valueChanged. The call to sliderDidChange applies the step.
void DetailViewPictureController::zoomOut()
{
    GXHUDSlider* slider = m_controlStrip->zoomSlider();
    slider->setValue(DetailViewZoomSteps::zoomOutValue(slider->value(), m_centeringView->scale(), slider->minimum(),
                                                       slider->maximum()));
    sliderDidChange();
}

void DetailViewPictureController::zoomIn()
{
    GXHUDSlider* slider = m_controlStrip->zoomSlider();
    slider->setValue(DetailViewZoomSteps::zoomInValue(slider->value(), m_centeringView->scale(), slider->minimum(),
                                                      slider->maximum()));
    sliderDidChange();
}

// The opposite direction to sliderDidChange: a scale that changed in the view, by fitting for
// example, is copied to the slider. Nothing happens while the slider is the source or before the
// view has been placed in a parent. For the failure image the slider keeps its value.
void DetailViewPictureController::centeringViewDidCentering(GXCenteringView* view)
{
    if (m_isSliderChanging || !m_controlStrip || !m_centeringView || !m_centeringView->parentWidget())
        return;
    if (!m_decodeFailed)
        m_controlStrip->zoomSlider()->setValue(DetailViewZoomSteps::sliderValueOfScale(view->scale()));
    m_controlStrip->setZoomButtonState();
    setFitState();
    requestFullImageIfNeeded();
}

void DetailViewPictureController::centeringViewDidDoubleClick(GXCenteringView*, QMouseEvent*)
{
    closeDetailViewPicture();
}

void DetailViewPictureController::centeringViewKeyDown(GXCenteringView*, QKeyEvent* event)
{
    using namespace DetailViewKeyCodes;
    const int code = keyCode(event);
    if (code == kEscape) {
        // Escape ends the face frame and then still goes on to the shared key commands, whereas
        // Space closes the viewer and stops there.
        if (m_centeringView->acceptsTrimming())
            m_centeringView->setAcceptsTrimming(false);
    } else if (code == kSpace) {
        closeDetailViewPicture();
        return;
    }
    DetailViewKeyCommands::handleKey(m_detailViewSettings.get(), event);
}

void DetailViewPictureController::thumbnailMode()
{
    closeDetailViewPicture();
}

// The stop notice for the timer is posted before the close is sent. The callers here do nothing
// more with the controller once this returns.
void DetailViewPictureController::closeDetailViewPicture()
{
    DetailViewKeyCommands::post(m_detailViewSettings.get(), DetailViewNotifications::kStopTimer);
    DetailViewCallback::sendClose(m_detailViewSettings.get(), m_path);
}

void DetailViewPictureController::setContextMenu(QMenu* menu)
{
    DetailViewKeyCommands::attachContextMenu(m_centeringView->viewport(), menu);
}

void DetailViewPictureController::setThumbnailButtonPartsImage(const QVariantMap& dictionary)
{
    m_controlStrip->setThumbnailButtonPartsImage(dictionary);
}

void DetailViewPictureController::setDetailViewButtonPartsImage(const QVariantMap& dictionary)
{
    m_controlStrip->setDetailViewButtonPartsImage(dictionary);
}

// --- Person registration -------------------------------------------------------------------

bool DetailViewPictureController::canChangeModePersonRegist() const
{
    // This is the size of the full picture, so a large file qualifies even while a reduced copy is
    // on screen. It has to meet both the frame's own minimum and the fixed one.
    const QSizeF size = m_centeringView->actualSize();
    const QSizeF minimum = m_faceFrame->trimmingMinSize();
    return !m_decodeFailed && size.width() >= minimum.width() && size.height() >= minimum.height()
        && size.width() >= DetailViewPictureFaceFrame::kMinimumWidth
        && size.height() >= DetailViewPictureFaceFrame::kMinimumHeight;
}

bool DetailViewPictureController::isPersonRegistMode() const
{
    return m_centeringView && m_centeringView->acceptsTrimming();
}

void DetailViewPictureController::changeModePersonRegist(bool on)
{
    if (!on) {
        m_centeringView->setAcceptsTrimming(false);
        return;
    }
    m_centeringView->setAcceptsTrimming(true);
    // A 120 x 150 point frame in the middle of the visible part of the picture.
    const double s = m_centeringView->scale();
    QRectF visible;
    if (s > 0) {
        const QRectF target = m_imageView->frame();
        const QRectF clip(m_centeringView->clipOrigin(), m_centeringView->visibleSize());
        const QRectF shown = clip.intersected(target);
        // Moves the visible part from the view's coordinates to ones that start at the picture's
        // top left corner; the divisions by s then turn them into picture pixels.
        if (!shown.isEmpty())
            visible = shown.translated(-target.topLeft());
    }
    const double x = s > 0 ? std::floor(visible.x() / s) : 0;
    const double y = s > 0 ? std::floor(visible.y() / s) : 0;
    const double w = s > 0 ? std::ceil(visible.width() / s) : 0;
    const double h = s > 0 ? std::ceil(visible.height() / s) : 0;
    double fw = s > 0 ? std::ceil(120 / s) : 120;
    double fh = s > 0 ? std::ceil(150 / s) : 150;
    // Shrinks the frame to the visible part while keeping the 120 to 150 shape. With 100 pixels of
    // width, 240 x 300 becomes 100 x 125. The height test comes second and works on that result; a
    // height of 200 alone would give 160 x 200.
    if (fw > w) {
        fh = std::ceil(150 * w / 120);
        fw = w;
    }
    if (fh > h) {
        fw = std::ceil(120 * h / 150);
        fh = h;
    }
    // The minimum wins over the visible part, so the frame can end up larger than it. The centring
    // offset is then negative, and the clamp to 0 keeps the corner inside the picture. A scale of
    // 0 gives a minimum frame at the top left.
    fh = std::max(DetailViewPictureFaceFrame::kMinimumHeight, fh);
    fw = std::max(DetailViewPictureFaceFrame::kMinimumWidth, fw);
    m_faceFrame->setTrimmingRect(QRectF(std::max(0.0, x + std::floor((w - fw) * 0.5)),
                                        std::max(0.0, y + std::floor((h - fh) * 0.5)), fw, fh));
}

void DetailViewPictureController::detailViewPictureFaceFrameCloseButtonDidClick(DetailViewPictureFaceFrame*)
{
    m_centeringView->setAcceptsTrimming(false);
}

QList<std::shared_ptr<GXComplementItem>> DetailViewPictureController::detailViewPictureFaceFrameGetComplementItems(
    DetailViewPictureFaceFrame*)
{
    // Without a catalogue, or when its query fails, the list is empty and the field simply has
    // nothing to offer.
    QList<std::shared_ptr<GXComplementItem>> items;
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    if (!catalog)
        return items;
    OptionalCorvexObjectList persons;
    if (catalog->getPersonObjects(&persons) != 0 || !persons)
        return items;
    for (const CorvexObjectPtr& object : *persons) {
        const auto person = std::dynamic_pointer_cast<CorvexPersonObject>(object);
        // Objects of another type and persons in any other state are not offered. A person without
        // a face thumbnail is still listed, with a null picture.
        if (!person || person->personState().toInt() != 2)
            continue;
        QImage picture;
        if (const CorvexObjectPtr face = catalog->getPrimaryFaceObject(object)) {
            const QString thumbnail = catalog->getFaceThumbnailFilePath(face);
            if (!thumbnail.isEmpty())
                picture = NSImageUtility::newNSImageAtPath(thumbnail, 20);
        }
        // The person id travels as the item's object; complementTextFieldDidItemSelect uses it to
        // find the person again.
        items.append(std::make_shared<GXComplementItem>(person->personName().toString(), picture, person->personId()));
    }
    return items;
}

// Registers the framed face for a person who is already in the catalogue. The file and exactly one
// person for the item's id must be found, and the frame must convert to a face position, before
// anything is written.
void DetailViewPictureController::complementTextFieldDidItemSelect(GXComplementTextField*,
                                                                   const std::shared_ptr<GXComplementItem>& item)
{
    m_centeringView->setFocus();
    const QRectF rect = m_faceFrame->trimmingRect();
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    if (!catalog || !item)
        return;
    CorvexObjectPtr file;
    if (catalog->getFileObjectFromPath(m_path, &file) != 0 || !file)
        return;
    OptionalCorvexObjectList persons;
    if (catalog->getPersonObjectsFromIds({item->object()}, &persons) != 0 || !persons || persons->size() != 1)
        return;
    // The frame is in full picture pixels, so it is passed along with the full size and not the
    // size of the copy on screen.
    const auto position = FaceImageUtility::getConsideFacePosition(m_path, rect, m_centeringView->actualSize(), false);
    if (!position)
        return;
    CorvexObjectPtr face;
    if (catalog->registerManualFaceObject(persons->front(), file, position.get(), &face) == 0)
        showRegisteredMessage(item->name());
}

// Registers the framed face under a typed name. A name that is empty after correction clears the
// field without a message. Each failure after that reports its own text and returns before the
// frame is closed.
void DetailViewPictureController::complementTextFieldDidEndEditing(GXComplementTextField* field, const QString& text)
{
    const QString name = GXHelper::correctPersonName(text);
    if (name.isEmpty()) {
        field->clear();
        return;
    }
    // The field shows the corrected name, the same one that is registered and used in the
    // messages.
    field->setText(name);
    const QRectF rect = m_faceFrame->trimmingRect();
    CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    if (!catalog) {
        showNotNamedMessage(QStringLiteral("DetailView_00034"), name);
        return;
    }
    CorvexObjectPtr file;
    if (catalog->getFileObjectFromPath(m_path, &file) != 0 || !file) {
        showNotNamedMessage(QStringLiteral("DetailView_00033"), name);
        return;
    }
    const auto position = FaceImageUtility::getConsideFacePosition(m_path, rect, m_centeringView->actualSize(), false);
    if (!position) {
        showNotNamedMessage(QStringLiteral("DetailView_00035"), name);
        return;
    }
    CorvexObjectPtr person;
    CorvexObjectPtr face;
    if (catalog->registerManualFaceObjectWithName(name, file, position.get(), &person, &face) != 0) {
        showNotNamedMessage(QStringLiteral("DetailView_00036"), name);
        return;
    }
    // Reached only after a successful registration, so the mode ends here and the field is updated
    // after the catalogue has changed.
    m_centeringView->setAcceptsTrimming(false);
    m_faceFrame->updateComplementTextField();
    showRegisteredMessage(name);
}

void DetailViewPictureController::showNotNamedMessage(const QString& key, const QString& name)
{
    // The frame stays for another try once the user has read why this one named nobody.
    const QString format = DetailViewBundle::localizedString(key);
    // Some texts name the file as well as the person. The two-argument form replaces both places
    // in one pass, so a name that itself contains %2 is left intact. The file appears without its
    // folder, /photos/a.jpg as a.jpg.
    const QString text = format.contains(QLatin1String("%2")) ? format.arg(name, QFileInfo(m_path).fileName())
                                                              : format.arg(name);
    MessageUtility::showMessage(text, DetailViewBundle::localizedString(QStringLiteral("DiraVude_00011")), QString(),
                                QString(), MessageUtility::kIconWarning, m_centeringView->window());
}

void DetailViewPictureController::complementTextFieldDidCancel(GXComplementTextField*)
{
    m_centeringView->setFocus();
}

void DetailViewPictureController::complementTextFieldMainWindowDidEndEditing(GXComplementTextField*)
{
    m_centeringView->setFocus();
}

void DetailViewPictureController::showRegisteredMessage(const QString& name)
{
    const QString text = DetailViewBundle::localizedString(QStringLiteral("DetailView_00032")).arg(name);
    MessageUtility::showMessage(text, DetailViewBundle::localizedString(QStringLiteral("DiraVude_00011")), QString(),
                                QString(), MessageUtility::kIconInformational, m_centeringView->window());
}
