// The strip of frames under the correct and mix screens' image: the thumbnail grid in a holder
// of fixed height, taking no drags, opening the screen's menu on a right click.
#pragma once

#include <memory>

class MovieCaptureThumbnailViewController;
class QMenu;
class QWidget;

class MovieCaptureScreenThumbnails {
public:
    MovieCaptureScreenThumbnails() = delete;

    // Answers the holder, a child of `parent` named "thumbnailPlaceHolderView"; `controller`
    // receives the strip. `menu` (not owned) is brought up to date by the shared view
    // controller before it opens.
    static QWidget* create(QWidget* parent, QMenu* menu, std::unique_ptr<MovieCaptureThumbnailViewController>* controller);
};
