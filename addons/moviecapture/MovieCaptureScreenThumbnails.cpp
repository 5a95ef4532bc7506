/*
 * Builds the holder widget and the strip inside it in one call: Qt parentage keeps the holder,
 * while the caller receives ownership of the strip's controller through the out parameter.
 */
#include "addons/moviecapture/MovieCaptureScreenThumbnails.h"

#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "controls/collection/GXCollectionView.h"

#include <QVBoxLayout>

QWidget* MovieCaptureScreenThumbnails::create(QWidget* parent, QMenu* menu,
                                              std::unique_ptr<MovieCaptureThumbnailViewController>* controller)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("thumbnailPlaceHolderView"));
    holder->setFixedHeight(150);
    *controller = std::make_unique<MovieCaptureThumbnailViewController>(holder);
    MovieCaptureThumbnailViewController& strip = **controller;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->addWidget(strip.collectionView());
    strip.collectionView()->setAcceptsItemDrag(false);
    strip.setContextMenu(menu);
    // The shared controller is looked up when the callback runs, not while the strip is built, so
    // the lambda captures nothing and keeps no pointer that could go stale.
    strip.validateContextMenu = [](QMenu* shown) { MovieCaptureViewController::sharedController()->validateContextMenu(shown); };
    return holder;
}
