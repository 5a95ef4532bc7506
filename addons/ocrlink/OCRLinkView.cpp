/*
 * Runs text recognition on the data source it is given. setDataSource() checks the paths and fills
 * the controller, and execAddOn() then runs it with the owner window as parent.
 */
#include "addons/ocrlink/OCRLinkView.h"

#include "addons/ocrlink/OCRLinkController.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(OCRLinkView, ExecAddOnBase)

OCRLinkView::OCRLinkView() = default;
OCRLinkView::~OCRLinkView() = default;

void OCRLinkView::initialize()
{
    ExecAddOnBase::initialize();
    m_controller = std::make_unique<OCRLinkController>();
}

void OCRLinkView::unInitialize()
{
    // The controller goes before the base class shuts down.
    m_controller.reset();
    ExecAddOnBase::unInitialize();
}

StatusCode OCRLinkView::setDataSource(const QVariantList& dataSource)
{
    // Covers a call without initialize() or after unInitialize(), when there is no controller.
    if (!m_controller)
        m_controller = std::make_unique<OCRLinkController>();
    m_controller->setDiraVudeIF(m_host);
    QStringList paths;
    for (const QVariant& path : dataSource)
        paths.append(path.toString());
    QStringList usable;
    if (!m_controller->checkImageFiles(paths, &usable))
        return kStatusFailure;
    m_controller->setImagePathArray(usable);
    return kStatusOK;
}

StatusCode OCRLinkView::setExecParameters(const QString&)
{
    // Launch options have no effect on this view and are accepted as they are.
    return kStatusOK;
}

StatusCode OCRLinkView::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    if (m_controller) {
        m_controller->setParentWindow(ownerWindow);
        m_controller->execOCR();
    }
    return kStatusOK;
}
