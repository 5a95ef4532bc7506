/*
 * Makes a new movie controller for each createView call and lends its two views to the caller. The
 * controller keeps ownership, so tearDown, run before a rebuild and on destruction, takes the
 * views away with it.
 */
#include "addons/viewer/movie/DetailViewMovie.h"

#include "addons/viewer/movie/DetailViewMovieController.h"

DetailViewMovie::DetailViewMovie() = default;

DetailViewMovie::~DetailViewMovie()
{
    tearDown();
}

void DetailViewMovie::tearDown()
{
    if (!m_controller)
        return;
    m_controller->invalidateTimer();
    m_controller->closeRemocon();
    m_controller.reset();
}

quint32 DetailViewMovie::createView(QWidget*, QWidget** detailView, QWidget** controlView)
{
    tearDown();
    m_controller = std::make_unique<DetailViewMovieController>(detailViewSettings());
    m_controller->setRemoconPosition();
    m_controller->setPath(path());
    m_controller->setAdditionalInformation(additionalInformation());
    const int added = m_controller->addMovie();
    // On a refusal neither output pointer is written and the remote control stays unshown.
    if (added != 1)
        return quint32(added);
    m_controller->showRemocon();
    if (detailView)
        *detailView = m_controller->view();
    if (!changeBtnImageDic().isEmpty())
        m_controller->setThumbnailButtonPartsImage(changeBtnImageDic());
    if (!changeDetailBtnImageDic().isEmpty())
        m_controller->setDetailViewButtonPartsImage(changeDetailBtnImageDic());
    if (controlView)
        *controlView = m_controller->oMovieViewControlView();
    return 1;
}

// Has an effect only after createView, as the menu is passed on and not kept here for a later
// controller.
void DetailViewMovie::setContextMenu(QMenu* menu)
{
    if (m_controller)
        m_controller->setContextMenu(menu);
}
