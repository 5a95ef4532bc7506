/*
 * Builds a picture controller on each createView and forwards the viewer calls to it. Until the
 * first createView the person registration queries answer false and the other calls do nothing.
 * The controller owns both widgets that are handed out, so they live no longer than it does.
 */
#include "addons/viewer/picture/DetailViewPicture.h"

#include "addons/viewer/frame/DetailViewControlStrip.h"
#include "addons/viewer/picture/DetailViewPictureController.h"

DetailViewPicture::DetailViewPicture() = default;

DetailViewPicture::~DetailViewPicture() = default;

// The old controller is destroyed first and its widgets with it, so pointers from an earlier call
// are dead afterwards. Fit is switched on before the read; updateImage switches it off again for a
// file that does not decode.
quint32 DetailViewPicture::createView(QWidget*, QWidget** detailView, QWidget** controlView)
{
    m_controller.reset();
    m_controller = std::make_unique<DetailViewPictureController>(detailViewSettings());
    m_controller->setPath(path());
    m_controller->setDiraVudeIF(diraVudeIF());
    m_controller->setAdditionalInformation(additionalInformation());
    m_controller->fit();
    const quint32 result = quint32(m_controller->updateImage());
    if (detailView)
        *detailView = m_controller->view();
    if (!changeBtnImageDic().isEmpty())
        m_controller->setThumbnailButtonPartsImage(changeBtnImageDic());
    if (!changeDetailBtnImageDic().isEmpty())
        m_controller->setDetailViewButtonPartsImage(changeDetailBtnImageDic());
    if (controlView)
        *controlView = m_controller->oPictureViewControlView();
    return result;
}

void DetailViewPicture::setContextMenu(QMenu* menu)
{
    if (m_controller)
        m_controller->setContextMenu(menu);
}

void DetailViewPicture::changeModePersonRegist(bool on)
{
    if (m_controller)
        m_controller->changeModePersonRegist(on);
}

bool DetailViewPicture::isPersonRegistMode()
{
    return m_controller && m_controller->isPersonRegistMode();
}

bool DetailViewPicture::canChangeModePersonRegist()
{
    return m_controller && m_controller->canChangeModePersonRegist();
}

void DetailViewPicture::updateImage()
{
    if (m_controller)
        m_controller->updateImage();
}
