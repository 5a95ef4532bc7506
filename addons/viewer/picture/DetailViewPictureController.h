// The picture viewer's views and actions: the picture in a zoomable centring view, the
// control strip (thumbnail mode, fit, zoom out, zoom slider in percent, zoom in), the keys
// of the viewer, and the face frame of person registration with its catalog writes.
//
// The picture is first decoded at about the screen's size, which is what a fitted picture
// needs; the full-size decode runs on a worker thread only once the zoom shows more pixels
// than that, and replaces the picture when it arrives. The centring view always lays the
// picture out at its full pixel size.
#pragma once

#include "addons/viewer/frame/DetailViewControlStrip.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "addons/viewer/picture/IDetailViewPictureFaceFrameDelegate.h"
#include "controls/preview/IGXCenteringViewDelegate.h"
#include "controls/text/GXComplementTextFieldDelegate.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

class DetailViewPictureFaceFrame;
class DetailViewSettings;
class GXCenteringTargetView;
class IDiraVudeInterface;
class QMenu;
class QWidget;

class DetailViewPictureController : public QObject,
                                    public IGXCenteringViewDelegate,
                                    public IDetailViewPictureFaceFrameDelegate,
                                    public GXComplementTextFieldDelegate {
    Q_OBJECT
public:
    explicit DetailViewPictureController(const std::shared_ptr<DetailViewSettings>& settings);
    ~DetailViewPictureController() override;

    QWidget* view() const;
    GXCenteringView* centeringView() const { return m_centeringView; }
    DetailViewControlStrip* oPictureViewControlView() const { return m_controlStrip; }
    DetailViewPictureFaceFrame* faceFrame() const { return m_faceFrame; }
    QImage image() const { return m_image; }
    bool decodeFailed() const { return m_decodeFailed; }
    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    IDiraVudeInterface* diraVudeIF() const { return m_diraVudeIF; }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_diraVudeIF = host; }
    QVariantMap additionalInformation() const { return m_additionalInformation; }
    void setAdditionalInformation(const QVariantMap& information) { m_additionalInformation = information; }
    std::shared_ptr<DetailViewSettings> detailViewSettings() const { return m_detailViewSettings; }

    // Reads the file again; answers 1 (a picture that does not decode shows the failure image).
    int updateImage();
    void fit();
    void sliderDidChange();
    void zoomIn();
    void zoomOut();
    void thumbnailMode();
    void closeDetailViewPicture();
    void setContextMenu(QMenu* menu);
    void setThumbnailButtonPartsImage(const QVariantMap& dictionary);
    void setDetailViewButtonPartsImage(const QVariantMap& dictionary);

    bool canChangeModePersonRegist() const;
    void changeModePersonRegist(bool on);
    // True while the face frame is shown.
    bool isPersonRegistMode() const;

    // The centring view.
    void centeringViewDidCentering(GXCenteringView* view) override;
    void centeringViewDidDoubleClick(GXCenteringView* view, QMouseEvent* event) override;
    void centeringViewKeyDown(GXCenteringView* view, QKeyEvent* event) override;
    // The face frame.
    void detailViewPictureFaceFrameCloseButtonDidClick(DetailViewPictureFaceFrame* frame) override;
    QList<std::shared_ptr<GXComplementItem>> detailViewPictureFaceFrameGetComplementItems(
        DetailViewPictureFaceFrame* frame) override;
    // Its name field.
    void complementTextFieldDidItemSelect(GXComplementTextField* field,
                                          const std::shared_ptr<GXComplementItem>& item) override;
    void complementTextFieldDidEndEditing(GXComplementTextField* field, const QString& text) override;
    void complementTextFieldDidCancel(GXComplementTextField* field) override;
    void complementTextFieldMainWindowDidEndEditing(GXComplementTextField* field) override;

private:
    void showRegisteredMessage(const QString& name);
    // Why a typed name named no face; `key` takes the name and the photo's file name.
    void showNotNamedMessage(const QString& key, const QString& name);
    void requestFullImageIfNeeded();
    // The pictures beside this one, made ahead for the next step.
    void prefetchNeighbours(int pixel);
    void fullImageLoaded(quint64 generation, const QImage& image);
    void setFitState();

    std::shared_ptr<DetailViewSettings> m_detailViewSettings;
    QPointer<GXCenteringView> m_centeringView;
    GXCenteringTargetView* m_imageView = nullptr;
    QPointer<DetailViewControlStrip> m_controlStrip;
    DetailViewPictureFaceFrame* m_faceFrame = nullptr;
    QImage m_image;
    QSize m_fullSize;
    bool m_fullImageShown = false;
    bool m_fullImageRequested = false;
    quint64 m_generation = 0;
    QString m_path;
    IDiraVudeInterface* m_diraVudeIF = nullptr;
    QVariantMap m_additionalInformation;
    bool m_decodeFailed = false;
    bool m_isSliderChanging = false;
};
