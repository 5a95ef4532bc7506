/*
 * Builds a dark centring view with a target view inside it and passes pictures to both. setImage
 * has to hand over the picture and its size together, since the target draws the one and the
 * centring view scales and scrolls by the other; fitImage then works from that size.
 */
#include "addons/moviecapture/MovieCaptureImageViewController.h"

#include "addons/moviecapture/MovieCaptureUtility.h"

#include "controls/hud/GXHUDScroller.h"
#include "controls/preview/GXCenteringTargetView.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include <QVBoxLayout>

MovieCaptureImageViewController::MovieCaptureImageViewController(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 0, 0);
    m_centeringView = new GXCenteringView(this);
    m_centeringView->setObjectName(QStringLiteral("centeringView"));
    m_centeringView->setAccessibleName(MovieCaptureUtility::localizedStringFromBundle(QStringLiteral("IDS_A11Y_CAPTURED_FRAME")));
    m_centeringView->setFrameShape(QFrame::NoFrame);
    m_centeringView->setVerticalScrollBar(new GXHUDScroller(Qt::Vertical, m_centeringView));
    m_centeringView->setHorizontalScrollBar(new GXHUDScroller(Qt::Horizontal, m_centeringView));
    QPalette palette = m_centeringView->viewport()->palette();
    // Window and Base get the same colour, so the background doesn't depend on which of the two
    // roles the viewport paints with.
    palette.setColor(QPalette::Window, QColor(24, 24, 26));
    palette.setColor(QPalette::Base, QColor(24, 24, 26));
    m_centeringView->viewport()->setPalette(palette);
    m_target = new GXCenteringTargetView(m_centeringView);
    m_centeringView->setTargetView(m_target);
    m_centeringView->setMargin(0);
    layout->addWidget(m_centeringView);
}

void MovieCaptureImageViewController::setImage(const QImage& image)
{
    m_target->setImage(image);
    // A null picture passes a default QSizeF, which is invalid (-1 by -1), rather than a size of 0
    // by 0.
    m_centeringView->setActualSize(image.isNull() ? QSizeF() : QSizeF(image.size()));
    m_target->setNeedsDisplay();
}

QImage MovieCaptureImageViewController::image() const
{
    return m_target->image();
}

double MovieCaptureImageViewController::fitImage()
{
    // The result is a factor, not a percentage: callers multiply it by 100, so 0.5 is shown as 50.
    const double scale = m_centeringView->sizeToFit();
    m_centeringView->setFit(true);
    return scale;
}
