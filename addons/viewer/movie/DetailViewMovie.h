// The concrete viewer of movies ("mov" and "mp4"). A file that is no movie with a picture
// that plays (sound only, protected, damaged) is refused (0), and the frame shows it with the
// picture viewer instead. The remote control is placed before the movie opens and shown
// once it has.
#pragma once

#include "addons/viewer/frame/DetailViewBaseObject.h"

#include <memory>

class DetailViewMovieController;

class DetailViewMovie : public DetailViewBaseObject {
public:
    DetailViewMovie();
    ~DetailViewMovie() override;

    quint32 createView(QWidget* ownerWindow, QWidget** detailView, QWidget** controlView) override;
    void setContextMenu(QMenu* menu) override;

    DetailViewMovieController* detailViewMovieController() const { return m_controller.get(); }

private:
    void tearDown();

    std::unique_ptr<DetailViewMovieController> m_controller;
};
