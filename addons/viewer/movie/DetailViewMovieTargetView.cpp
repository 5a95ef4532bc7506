#include "addons/viewer/movie/DetailViewMovieTargetView.h"

#include <QMenu>
#include <QPainter>
#include <QWidget>

DetailViewMovieTargetView::DetailViewMovieTargetView(QObject* parent)
    : GXCenteringTargetView(parent)
{
}

DetailViewMovieTargetView::~DetailViewMovieTargetView() = default;

bool DetailViewMovieTargetView::openPlayer(const QString& path)
{
    releasePlayer();
    m_player = platform::MoviePlayer::open(path, &m_info);
    if (!m_player)
        return false;
    connect(m_player.get(), &platform::MoviePlayer::imageChanged, this, &GXCenteringTargetView::setNeedsDisplay);
    // Whether a step's or a seek's frame is still on its way, for whoever looks at the view from outside.
    if (auto* shownIn = qobject_cast<QWidget*>(parent())) {
        shownIn->setProperty("busy", m_player->isBusy());
        connect(m_player.get(), &platform::MoviePlayer::busyChanged, shownIn,
                [shownIn](bool busy) { shownIn->setProperty("busy", busy); });
    }
    return true;
}

void DetailViewMovieTargetView::releasePlayer()
{
    if (!m_player)
        return;
    m_player->pause();
    m_player->disconnect(this);
    m_player.reset();
    m_pictureBound = {};
}

void DetailViewMovieTargetView::drawContent(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, Qt::black);
    if (m_player) {
        // The frames are decoded, and kept for steps, at the size they are shown.
        const QSize pixels = (rect.size() * painter->device()->devicePixelRatioF()).toSize();
        if (pixels != m_pictureBound) {
            m_pictureBound = pixels;
            m_player->setPictureBound(pixels);
        }
    }
    if (m_player && isPictureShown()) {
        const QImage picture = m_player->currentImage();
        if (!picture.isNull()) {
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            // Stretched to the natural size's proportions: pixel aspect included.
            painter->drawImage(rect, picture);
            painter->restore();
        }
    }
    drawOverlay(painter, rect);
}
