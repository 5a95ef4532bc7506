// The PDF viewer's views and actions: a column of page thumbnails (loaded in the background,
// one at a time), the selected page rendered large in a zoomable centring view, a page bar
// (first, previous, page number, total, next, last) and the viewers' control strip. One
// page shows no thumbnail column; a page that does not render shows the failure image at
// 100 % over the whole view.
#pragma once

#include "addons/viewer/frame/DetailViewControlStrip.h"
#include "controls/collection/GXCollectionViewDelegate.h"
#include "controls/hud/GXPageBar.h"
#include "controls/preview/IGXCenteringViewDelegate.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class DetailPDFThumbnailViewItemInfo;
class DetailViewSettings;
class GXCenteringTargetView;
class GXCenteringView;
class GXCollectionView;
class GXHUDButton;
class PlaceHolderView;
class QMenu;
class QWidget;

class DetailViewPDFController : public QObject, public IGXCenteringViewDelegate, public IGXCollectionViewDelegate {
    Q_OBJECT
public:
    // Width of the thumbnail column and height of the page bar.
    static constexpr int kThumbnailColumnWidth = 168;
    static constexpr int kPageBarHeight = 34;

    explicit DetailViewPDFController(const std::shared_ptr<DetailViewSettings>& settings);
    ~DetailViewPDFController() override;

    QWidget* view() const { return m_view; }
    DetailViewControlStrip* oPDFViewControlView() const { return m_controlStrip; }
    GXCenteringView* centeringView() const { return m_centeringView; }
    GXCollectionView* pdfCollectionView() const { return m_pdfCollectionView; }
    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    QVariantMap additionalInformation() const { return m_additionalInformation; }
    void setAdditionalInformation(const QVariantMap& information) { m_additionalInformation = information; }
    bool decodeFailed() const { return m_decodeFailed; }

    // 1 with the pages listed and the first shown; 0 for a file the page library cannot open
    // or one without pages.
    int addPage();
    void display(DetailPDFThumbnailViewItemInfo* item);
    void moveFirstButtonAction();
    void movePreviousButtonAction();
    void moveNextButtonAction();
    void moveLastButtonAction();
    // The page of that number typed into the bar's field, held within the pages.
    void selectPage(qint32 number);
    void sliderDidChange();
    void zoomIn();
    void zoomOut();
    void fit();
    void thumbnailMode();
    void closeDetailViewPDF();
    void setContextMenu(QMenu* menu);
    void setThumbnailButtonPartsImage(const QVariantMap& dictionary);
    void setDetailViewButtonPartsImage(const QVariantMap& dictionary);

    void collectionViewDidSelectionChange(GXCollectionView* view, const GXIndexSet& indexes) override;
    void centeringViewDidCentering(GXCenteringView* view) override;
    void centeringViewDidDoubleClick(GXCenteringView* view, QMouseEvent* event) override;
    void centeringViewKeyDown(GXCenteringView* view, QKeyEvent* event) override;

private:
    enum class Layout { OnePage, Pages, Failed };
    void buildViews();
    void applyLayout();
    void setFitState();

    std::shared_ptr<DetailViewSettings> m_detailViewSettings;
    QPointer<QWidget> m_view;
    QPointer<DetailViewControlStrip> m_controlStrip;
    PlaceHolderView* m_oDetailPlaceHolderView = nullptr;
    GXCenteringView* m_centeringView = nullptr;
    GXCenteringTargetView* m_imageView = nullptr;
    GXCollectionView* m_pdfCollectionView = nullptr;
    GXPageBar* m_pdfPageButtonView = nullptr;
    QWidget* m_verticalSeparator = nullptr;
    QWidget* m_horizontalSeparator = nullptr;
    QWidget* m_bottomLine = nullptr;
    GXHUDButton* m_moveFirstButton = nullptr;
    GXHUDButton* m_movePreviousButton = nullptr;
    GXHUDButton* m_moveNextButton = nullptr;
    GXHUDButton* m_moveLastButton = nullptr;
    Layout m_layout = Layout::Pages;
    QString m_path;
    QVariantMap m_additionalInformation;
    bool m_isSliderChanging = false;
    bool m_decodeFailed = false;
};
