// What the movie viewer's two movie views share: the player of the shown file and the
// drawing of its picture, fitted into the centring view on black. The centring view takes
// the keys, clicks and wheel for it and hands them to the movie controller.
#pragma once

#include "controls/preview/GXCenteringTargetView.h"

#include "platform/media/MoviePlayer.h"

#include <QMenu>
#include <QPointer>

#include <memory>

class DetailViewMovieController;

class DetailViewMovieTargetView : public GXCenteringTargetView {
    Q_OBJECT
public:
    explicit DetailViewMovieTargetView(QObject* parent = nullptr);
    ~DetailViewMovieTargetView() override;

    DetailViewMovieController* detailViewMovieController() const { return m_detailViewMovieController; }
    void setDetailViewMovieController(DetailViewMovieController* controller) { m_detailViewMovieController = controller; }
    QMenu* contextMenu() const { return m_contextMenu; }
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    // The movie's player once a file is open, else null.
    platform::MoviePlayer* player() const { return m_player.get(); }
    QSize naturalSize() const { return m_info.naturalSize; }

    void drawContent(QPainter* painter, const QRectF& rect) override;

protected:
    // Opens the file as a movie with a picture track that plays; false otherwise.
    bool openPlayer(const QString& path);
    void releasePlayer();
    virtual bool isPictureShown() const { return true; }
    virtual void drawOverlay(QPainter*, const QRectF&) {}

    platform::MoviePlayer::Info m_info;

private:
    std::unique_ptr<platform::MoviePlayer> m_player;
    QSize m_pictureBound;
    DetailViewMovieController* m_detailViewMovieController = nullptr;
    QPointer<QMenu> m_contextMenu;
};
