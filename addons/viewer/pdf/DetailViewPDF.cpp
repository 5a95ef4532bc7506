/*
 * Builds a PDF controller for the path and hands out its page view and control strip. createView
 * must come first, since setContextMenu does nothing without a controller.
 */
#include "addons/viewer/pdf/DetailViewPDF.h"

#include "addons/viewer/pdf/DetailViewPDFController.h"

DetailViewPDF::DetailViewPDF() = default;

DetailViewPDF::~DetailViewPDF() = default;

quint32 DetailViewPDF::createView(QWidget*, QWidget** detailView, QWidget** controlView)
{
    // The old controller goes, with the widgets it deletes, before the new ones are built.
    m_controller.reset();
    m_controller = std::make_unique<DetailViewPDFController>(detailViewSettings());
    m_controller->setPath(path());
    m_controller->setAdditionalInformation(additionalInformation());
    const int added = m_controller->addPage();
    // On a refusal the caller's two view pointers are left unwritten.
    if (added != 1)
        return quint32(added);
    if (detailView)
        *detailView = m_controller->view();
    if (!changeBtnImageDic().isEmpty())
        m_controller->setThumbnailButtonPartsImage(changeBtnImageDic());
    if (!changeDetailBtnImageDic().isEmpty())
        m_controller->setDetailViewButtonPartsImage(changeDetailBtnImageDic());
    if (controlView)
        *controlView = m_controller->oPDFViewControlView();
    return 1;
}

void DetailViewPDF::setContextMenu(QMenu* menu)
{
    if (m_controller)
        m_controller->setContextMenu(menu);
}
