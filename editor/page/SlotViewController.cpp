/*
 * Converts between stored records or layout attributes and the scale, turn and centre held by the
 * owned SlotView. The zoom is kept in two parts: m_fScaleToFit is the scale at which the photo
 * just covers the slot, m_dZoomSlider the factor on top of it, and the view receives their
 * product. An image or turn therefore has to be set before the fit is asked for, and the centre
 * comes last because it is measured in the scaled photo. Without a full page manager the slot
 * still works, with page state 0 and no data model.
 */
#include "editor/page/SlotViewController.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/ProjectBackuperForMendra.h"
#include "editor/view/EditViewBase.h"

#include "platform/core/GeometryStrings.h"

#include <algorithm>

using namespace editkeys;

namespace {

// Backgrounds of these types have no photo, so setControlInfoWithProject leaves the view untouched
// for them.
bool drawsNothing(qint32 type)
{
    return type == kTypeTemplatePattern || type == kTypeSolidColor || type == kTypeNoBackground;
}

} // namespace

SlotViewController::SlotViewController()
    : m_slotView(std::make_unique<SlotView>(this))
{
}

// The scan view holds a plain pointer to this slot, so it is withdrawn before the slot goes. The
// SlotView member is destroyed after this body and must not reach back to its controller by then.
SlotViewController::~SlotViewController()
{
    if (m_scanView)
        m_scanView->removeScanRequester(this);
    m_slotView->setController(nullptr);
}

void SlotViewController::initWithFrame(const QRectF& controlFrame, const QRectF& pageFrame,
                                       IEditPageManager* pageManager, qint32 objectType)
{
    PageObjectControllerBase::initWithFrame(controlFrame, pageFrame, pageManager, objectType);
    m_fScaleToFit = 1;
    m_dZoomSlider = 1;
}

// The cast gives null both when there is no page manager and when it is another implementation of
// the interface, so callers need one test.
EditPageManagerBase* SlotViewController::editPageManager() const
{
    return dynamic_cast<EditPageManagerBase*>(pageManager());
}

int SlotViewController::pageState() const
{
    const EditPageManagerBase* manager = editPageManager();
    return manager ? manager->pageState() : 0;
}

// The order of the tests matters: a page state with bit 8 is settled before makeCacheImage is
// asked, so no reduced copy is requested for it. When that call reports false, the file itself is
// used.
QString SlotViewController::displayPathFor(const QString& imagePath) const
{
    const EditPageManagerBase* manager = editPageManager();
    EditDataManagerBase* data = manager ? manager->dataManager() : nullptr;
    // Printed pages read the file itself; everything else the reduced copy when there is one.
    if (!data || (manager->pageState() & 8) || !data->makeCacheImage(imagePath))
        return imagePath;
    return data->cacheImagePath(imagePath);
}

void SlotViewController::setControlFrame(const QRectF& frame)
{
    PageObjectControllerBase::setControlFrame(frame);
}

// There is no image path among the keys, so applying this map to a slot resets its settings and
// leaves its photo in place.
QVariantMap SlotViewController::createDefaultInfo()
{
    return {
        { kSlotZoomValue, QString::asprintf("%f", 1.0) },
        { kSlotRotateAngle, QString::asprintf("%d", 0) },
        { kSlotTrimmingValue, platform::stringFromPoint(QPointF()) },
        { kSlotTransparency, QString::asprintf("%f", 1.0) },
        { kSlotDateDisplay, QString::asprintf("%d", 0) },
    };
}

QVariantMap SlotViewController::controlInfo() const
{
    const SlotView& v = *m_slotView;
    const qreal s = v.scaleFactor();
    const QPointF c = v.selectionCenterPoint();
    // The view's centre counts from the lower left corner of the scaled photo, while the record
    // holds the offset from the photo's middle. A 400 x 300 photo at scale 0.5 with centre (120,
    // 75) is stored as (120 - 100, 75 - 75) = (20, 0).
    QVariantMap info {
        { kSlotImagePath, v.imagePath().isNull() ? QString(QLatin1String("")) : v.imagePath() },
        { kSlotZoomValue, QString::asprintf("%f", m_dZoomSlider) },
        { kSlotRotateAngle, QString::asprintf("%d", v.rotation()) },
        { kSlotTrimmingValue, platform::stringFromPoint(QPointF(c.x() - v.imageSize().width() * s * 0.5,
                                                                c.y() - v.imageSize().height() * s * 0.5)) },
        { kSlotTransparency, QString::asprintf("%f", double(v.transparency())) },
        { kSlotDateDisplay, QString::asprintf("%d", m_bDateDisplay ? 1 : 0) },
    };
    const QVariantMap base = PageObjectControllerBase::controlInfo();
    // Inserted after the slot's own values, so the base class wins where both report the same key.
    for (auto it = base.cbegin(); it != base.cend(); ++it)
        info.insert(it.key(), it.value());
    if (kObjType() != kTypeImageSlot) {
        info.remove(kObjectOrigin);
        info.remove(kObjectSize);
        info.remove(kObjectRotate);
    }
    return info;
}

// Keys missing from the record leave their setting as it is. The order is fixed: the image gives
// the size, the turn decides the fit, the fit gives the scale, and the scale is needed to convert
// the trimming.
void SlotViewController::setControlInfoWithProject(const QVariantMap& info)
{
    if (drawsNothing(kObjType()))
        return;
    PageObjectControllerBase::setControlInfoWithProject(info);
    // Asked again because the base class has read the record in between; a type changed by that
    // call counts here.
    if (drawsNothing(kObjType()))
        return;
    SlotView& v = *m_slotView;
    if (info.contains(kSlotImagePath)) {
        // Read again whatever the path: the file may have changed under the same name.
        v.setSlotImagePath(QString());
        v.setSlotImagePath(info.value(kSlotImagePath).toString());
    }
    if (info.contains(kSlotRotateAngle))
        v.setRotation(info.value(kSlotRotateAngle).toString().toInt());
    m_fScaleToFit = v.scaleFactorToFit();
    if (info.contains(kSlotZoomValue))
        m_dZoomSlider = info.value(kSlotZoomValue).toDouble();
    // The stored zoom is relative to the fit: fit 0.5 and zoom 2 give scale 1.
    const float a = float(m_fScaleToFit * m_dZoomSlider);
    v.setSlotScale(a);
    // The reverse of the conversion in controlInfo, and it replaces the centre that setSlotScale
    // has just kept. It needs the same scale that was given to the view.
    if (info.contains(kSlotTrimmingValue)) {
        const QPointF t = platform::pointFromString(info.value(kSlotTrimmingValue).toString());
        v.setSelectionCenterPoint(
            QPointF(t.x() + v.imageSize().width() * a * 0.5, t.y() + v.imageSize().height() * a * 0.5));
    }
    if (info.contains(kSlotTransparency))
        v.setTransparency(info.value(kSlotTransparency).toFloat());
    // The text "1" is caught by the number test, a real boolean by toBool, since its text "true"
    // converts to 0.
    if (info.contains(kSlotDateDisplay))
        m_bDateDisplay = info.value(kSlotDateDisplay).toString().toInt() != 0
                         || info.value(kSlotDateDisplay).toBool();
}

// Works in stages: without an image reference just the ID is taken, without an angle just the
// image, and without a crop the image and its turn.
void SlotViewController::setControlInfoWithLayout(const QVariantMap& info)
{
    setControlID(info.value(kObjectID).toString());
    const QString href = info.value(QStringLiteral("xlink:href")).toString();
    if (href.isEmpty())
        return;
    SlotView& v = *m_slotView;
    v.setSlotImagePath(href);
    if (!info.contains(QStringLiteral("angle")))
        return;
    const int angle = info.value(QStringLiteral("angle")).toInt();
    v.setRotation(angle);
    if (!info.contains(QStringLiteral("tqv:crop")))
        return;
    const QVariantMap crop = info.value(QStringLiteral("tqv:crop")).toMap();
    const double T = crop.value(QStringLiteral("top")).toDouble(), B = crop.value(QStringLiteral("bottom")).toDouble();
    const double L = crop.value(QStringLiteral("left")).toDouble(), R = crop.value(QStringLiteral("right")).toDouble();
    // The crop is of the stored pixels; carried over to the upright image.
    double t = T, b = B, l = L, r = R;
    // Orientation 6, for example, has the stored left edge at the top of the upright photo, so a
    // crop of 1000 on the left becomes 1000 at the top.
    switch (v.exifOrientation()) {
    case 2: t = T; b = B; l = R; r = L; break;
    case 3: t = B; b = T; l = R; r = L; break;
    case 4: t = B; b = T; l = L; r = R; break;
    case 5: t = L; b = R; l = T; r = B; break;
    case 6: t = L; b = R; l = B; r = T; break;
    case 7: t = R; b = L; l = B; r = T; break;
    case 8: t = R; b = L; l = T; r = B; break;
    default: break;
    }
    // Crop margins are in ten-thousandths of the photo, so these are the fractions left visible:
    // 2500 on the left and 2500 on the right leave h = 0.5.
    const double vis = (10000 - t - b) / 10000, h = (10000 - l - r) / 10000;
    const double f = v.scaleFactorToFit();
    const QSizeF image = v.imageSize();
    const QSizeF frame = controlFrame().size();
    const int a = ((angle % 360) + 360) % 360;
    // After a quarter turn the photo's width runs along the height of the frame.
    const double F = (a == 90 || a == 270) ? frame.height() : frame.width();
    // An unreadable image has no size: it keeps zoom 1 instead of dividing by zero.
    const double denominator = image.width() * f * h;
    double zoom = denominator > 0 ? F / denominator : 1;
    // Below 1 the photo would no longer cover the slot. A 4000 wide photo with fit 0.1 and h = 0.5
    // in a 400 wide frame gives 400 / 200 = zoom 2.
    zoom = std::clamp(zoom, 1.0, 8.0);
    m_dZoomSlider = zoom;
    const double s = f * zoom;
    v.setSlotScale(float(s));
    const double sw = image.width() * s, hw = frame.width() / 2;
    // The middle of the visible part: left margin plus half the visible width. With sw = 800, h =
    // 0.5 and l = 1000 this is 800 * 0.35 = 280.
    double cx = sw * (h / 2 + l / 10000);
    if (hw > cx)
        cx = hw;
    else if (hw > sw - cx)
        cx = sw - hw;
    const double sh = image.height() * s, hh = frame.height() / 2;
    // Built on the bottom margin, not the top one, because the centre's y counts up from the lower
    // edge.
    double cy = sh * (vis / 2 + b / 10000);
    if (hh > cy)
        cy = hh;
    else if (hh > sh - cy)
        cy = sh - hh;
    v.setSelectionCenterPoint(QPointF(cx, cy));
}

// A separate view reads the file first, so a refused path leaves the current photo and its
// settings unchanged.
bool SlotViewController::insertImage(const QString& path)
{
    SlotView probe(nullptr);
    probe.setSlotImagePath(path);
    if (path.isEmpty() || !probe.hasImage())
        return false;
    m_slotView->setSlotImagePath(path);
    m_fScaleToFit = m_slotView->scaleFactorToFit();
    m_dZoomSlider = 1;
    m_slotView->setSlotScale(m_fScaleToFit);
    m_slotView->center();
    return true;
}

// Both factors return to 1, matching the fit that the view reports without an image.
void SlotViewController::removeImage()
{
    m_slotView->setSlotImagePath(QString());
    m_dZoomSlider = 1;
    m_fScaleToFit = 1;
}

// Relies on m_fScaleToFit belonging to the current photo and turn; the value multiplies it.
void SlotViewController::zoom(double value)
{
    m_dZoomSlider = value;
    m_slotView->setSlotScale(float(m_fScaleToFit * value));
    if (synchronizesOtherSlots())
        synchronizeOtherSlots();
}

// The angle counts anticlockwise, so a turn to the right adds 270: 0, 270, 180, 90, 0. The view
// refits itself in setRotation; the two factors here are then brought into line with it.
void SlotViewController::rotateRight()
{
    m_slotView->setRotation((m_slotView->rotation() + 270) % 360);
    m_slotView->center();
    m_fScaleToFit = m_slotView->scaleFactorToFit();
    m_dZoomSlider = 1;
}
