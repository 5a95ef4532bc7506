/*
 * Surrounds the crop frame with a close button and a name field, and keeps both placed as the
 * frame moves. The button is a child of the frame, but the field is its sibling while shown:
 * showing gives it the frame's parent, hiding takes that parent away again. The completion items
 * come from the delegate, asked once during construction and again after a catalog change that
 * touches persons. Clicking the close button only informs the delegate, while hiding the frame is
 * what posts the notification.
 */
#include "addons/viewer/picture/DetailViewPictureFaceFrame.h"

#include "addons/viewer/frame/DetailViewBundle.h"
#include "addons/viewer/frame/DetailViewNotifications.h"
#include "addons/viewer/picture/IDetailViewPictureFaceFrameDelegate.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "common/contract/DetailViewSettings.h"
#include "common/util/GXStringFormatter.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/text/GXComplementTextField.h"
#include "controls/text/GXHUDTextFieldCell.h"

#include "platform/core/NotificationCenter.h"

#include <QMetaObject>

#include <algorithm>

DetailViewPictureFaceFrame::DetailViewPictureFaceFrame(GXCenteringTargetView* targetView,
                                                       IDetailViewPictureFaceFrameDelegate* delegate,
                                                       GXComplementTextFieldDelegate* fieldDelegate,
                                                       std::shared_ptr<DetailViewSettings> settings)
    : GXTrimmingFrame(targetView)
    , m_delegate(delegate)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("faceFrame"));
    setMode(1);
    setTrimmingMinSize(QSizeF(kMinimumWidth, kMinimumHeight));
    setKeepAspectRate(true);

    m_closeButton = new GXHUDButton(this);
    m_closeButton->setObjectName(QStringLiteral("faceFrameCloseButton"));
    const QImage closeImage = DetailViewBundle::image(QStringLiteral("Detail_PersonEdit_Close_N"));
    // Without the picture the button still gets a size of 16 x 16, so it can be clicked.
    m_closeButton->resize(closeImage.isNull() ? QSize(16, 16) : closeImage.size());
    m_closeButton->setImage(closeImage);
    m_closeButton->setPartsImage(DetailViewBundle::partsImage(QStringLiteral("Detail_PersonEdit_Close")));
    m_closeButton->setBordered(false);
    // A click on the button must not take the keyboard focus from the name field.
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_closeButton, &QAbstractButton::clicked, this, &DetailViewPictureFaceFrame::closeButtonAction);

    // Made without a parent, so no widget owns it until the frame is shown; the destructor has to
    // delete it.
    auto* field = new GXComplementTextField;
    field->setObjectName(QStringLiteral("faceNameField"));
    field->setCell(std::make_unique<GXHUDTextFieldCell>());
    field->setGeometry(6, 6, 120, 20);
    field->setEditable(true);
    field->setDrawsBackground(true);
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText(DetailViewBundle::localizedString(QStringLiteral("DetailView_00005")));
    m_formatter = new GXStringFormatter(field);
    m_formatter->setMaxLength(kNameMaxLength);
    field->setValidator(m_formatter);
    field->setMaxLength(kNameMaxLength);
    field->setDelegate(fieldDelegate);
    field->hide();
    m_complementTextField = field;
    // The delegate is called from inside the constructor here, so it must be able to answer before
    // its owner holds a pointer to this frame.
    updateComplementTextField();

    // Person changes arrive on the thread that made them; the list is a view's.
    UpdateCorvexObjects::setDBUpdateNotificationObserver(
        this, nullptr, nullptr, [this](const platform::Notification& notification) {
            // Change sets that touch no person are skipped, so the list is not rebuilt for them.
            const UpdateCorvexObjectsPtr changes = UpdateCorvexObjects::changeSetOf(notification);
            if (!changes
                || (changes->updatePersons().empty() && changes->addPersons().empty()
                    && changes->removePersons().empty()))
                return;
            // The queued call runs in the frame's own thread, and Qt drops it if the frame is
            // destroyed first.
            QMetaObject::invokeMethod(this, [this] { updateComplementTextField(); }, Qt::QueuedConnection);
        });
}

DetailViewPictureFaceFrame::~DetailViewPictureFaceFrame()
{
    // The observer captures a raw `this`, so it is removed before anything is torn down.
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(this);
    // If the parent widget was destroyed with the field in it, the QPointer is already null and
    // this does nothing.
    delete m_complementTextField.data();
}

void DetailViewPictureFaceFrame::updateComplementTextField()
{
    if (m_delegate && m_complementTextField)
        m_complementTextField->setComplementItems(m_delegate->detailViewPictureFaceFrameGetComplementItems(this));
}

void DetailViewPictureFaceFrame::closeButtonAction()
{
    // Emptied before the delegate hears of the click, so no typed text or open list is left when
    // it acts. Hiding the frame is left to the delegate.
    if (m_complementTextField) {
        m_complementTextField->clear();
        m_complementTextField->closePopup();
    }
    if (m_delegate)
        m_delegate->detailViewPictureFaceFrameCloseButtonDidClick(this);
}

void DetailViewPictureFaceFrame::trimmingFrameDidShow(QWidget* view)
{
    GXTrimmingFrame::trimmingFrameDidShow(view);
    if (!m_complementTextField)
        return;
    // A name typed for an earlier face must not appear for this one.
    m_complementTextField->clear();
    if (!m_complementTextField->parentWidget())
        m_complementTextField->setParent(parentWidget());
    // Needed after setParent(), because Qt hides a widget when its parent changes.
    m_complementTextField->show();
    // Moves made while the field had no parent were ignored, so it is placed now.
    frameDidChange();
}

void DetailViewPictureFaceFrame::trimmingFrameWillHide(QWidget* view)
{
    GXTrimmingFrame::trimmingFrameWillHide(view);
    if (m_complementTextField) {
        m_complementTextField->closePopup();
        m_complementTextField->hide();
        // From here the field no longer dies with the view, and frameDidChange() leaves it alone.
        m_complementTextField->setParent(nullptr);
    }
    platform::NotificationCenter::defaultCenter().postNotification(
        QLatin1String(DetailViewNotifications::kCloseFaceFrame), m_settings.get());
}

void DetailViewPictureFaceFrame::moveEvent(QMoveEvent* event)
{
    GXTrimmingFrame::moveEvent(event);
    frameDidChange();
}

void DetailViewPictureFaceFrame::resizeEvent(QResizeEvent* event)
{
    GXTrimmingFrame::resizeEvent(event);
    frameDidChange();
}

void DetailViewPictureFaceFrame::frameDidChange()
{
    // A frame 100 wide with a 16 wide button puts it at x = 78; in a frame 20 wide the result of
    // -2 becomes 0.
    m_closeButton->move(std::max(0, width() - m_closeButton->width() - 6), 6);
    m_closeButton->raise();
    if (!m_complementTextField || m_complementTextField->parentWidget() != parentWidget() || !parentWidget())
        return;
    // Under the frame, right-aligned 3 points inside its right edge, and never below the
    // bottom of the view.
    const QRect frame = geometry();
    // With the frame at x = 200, 100 wide, and the field 120 wide, x is 200 + 100 - 120 - 3 = 177.
    const int x = frame.x() + frame.width() - m_complementTextField->width() - 3;
    // A frame ending at 580 in a view 590 high, with a field 20 high, gives min(580, 570) = 570.
    // The field then overlaps the frame, so it is raised above it.
    const int y = std::min(frame.y() + frame.height(), parentWidget()->height() - m_complementTextField->height());
    m_complementTextField->move(std::max(0, x), std::max(0, y));
    m_complementTextField->raise();
}
