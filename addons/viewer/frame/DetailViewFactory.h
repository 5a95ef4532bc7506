// Picks and builds the concrete viewer of one file: the movie viewer for "mov" and "mp4",
// the PDF viewer for "pdf" (any case), the picture viewer for everything else and for a
// movie or PDF that its own viewer cannot open. It owns the viewer it built last.
#pragma once

#include "addons/viewer/frame/DetailViewBaseObject.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class DetailViewSettings;
class IDiraVudeInterface;
class QWidget;

class DetailViewFactory {
public:
    DetailViewFactory() = default;
    ~DetailViewFactory();

    // The viewer's createView answer (1 when it shows the file) with its two views.
    quint32 createDetailView(const QString& path, const QVariantMap& imageDic, IDiraVudeInterface* diraVudeIF,
                             const QVariantMap& additionalInformation, QWidget** detailView, QWidget** controlView);
    DetailViewBaseObject* detailView() const { return m_detailView.get(); }
    std::shared_ptr<DetailViewSettings> detailViewSettings() const { return m_detailViewSettings; }
    void setDetailViewSettings(const std::shared_ptr<DetailViewSettings>& settings) { m_detailViewSettings = settings; }

private:
    quint32 build(std::unique_ptr<DetailViewBaseObject> viewer, const QString& path, const QVariantMap& imageDic,
                  IDiraVudeInterface* diraVudeIF, const QVariantMap& additionalInformation, QWidget** detailView,
                  QWidget** controlView);

    std::unique_ptr<DetailViewBaseObject> m_detailView;
    std::shared_ptr<DetailViewSettings> m_detailViewSettings;
};
