/*
 * Chooses a viewer by file extension, builds it, and turns to the picture viewer when the special
 * one answers 0. The viewer built last stays owned here even if its createView() failed, so a
 * non-null detailView() does not prove that a file is shown. Settings have to be set first, since
 * each build passes on those held at that moment.
 */
#include "addons/viewer/frame/DetailViewFactory.h"

#include "addons/viewer/movie/DetailViewMovie.h"
#include "addons/viewer/pdf/DetailViewPDF.h"
#include "addons/viewer/picture/DetailViewPicture.h"

#include "common/contract/DetailViewSettings.h"

#include <QFileInfo>

DetailViewFactory::~DetailViewFactory() = default;

quint32 DetailViewFactory::createDetailView(const QString& path, const QVariantMap& imageDic,
                                            IDiraVudeInterface* diraVudeIF, const QVariantMap& additionalInformation,
                                            QWidget** detailView, QWidget** controlView)
{
    // The old viewer is destroyed before the new one is made, so pointers taken from detailView()
    // are dead from here on.
    m_detailView.reset();
    // Just the part after the last dot counts: "clip.old.MP4" gives "mp4".
    const QString extension = QFileInfo(path).suffix().toLower();
    std::unique_ptr<DetailViewBaseObject> special;
    if (extension == QLatin1String("mov") || extension == QLatin1String("mp4"))
        special = std::make_unique<DetailViewMovie>();
    else if (extension == QLatin1String("pdf"))
        special = std::make_unique<DetailViewPDF>();
    if (special) {
        const quint32 result = build(std::move(special), path, imageDic, diraVudeIF, additionalInformation,
                                     detailView, controlView);
        if (result != 0)
            return result;
        m_detailView.reset();
    }
    return build(std::make_unique<DetailViewPicture>(), path, imageDic, diraVudeIF, additionalInformation, detailView,
                 controlView);
}

quint32 DetailViewFactory::build(std::unique_ptr<DetailViewBaseObject> viewer, const QString& path,
                                 const QVariantMap& imageDic, IDiraVudeInterface* diraVudeIF,
                                 const QVariantMap& additionalInformation, QWidget** detailView,
                                 QWidget** controlView)
{
    viewer->initWithPath(path, imageDic, diraVudeIF, additionalInformation);
    viewer->setDetailViewSettings(m_detailViewSettings);
    // Stored before createView() runs, so detailView() already returns this viewer while its views
    // are being built.
    m_detailView = std::move(viewer);
    return m_detailView->createView(m_detailViewSettings ? m_detailViewSettings->ownerWindow() : nullptr, detailView,
                                    controlView);
}
