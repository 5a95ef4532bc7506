// The preview of the active page: the page rendered large in a zoomable centring view, turned
// by the page's angle, with first, previous, next and last buttons, a page number field and
// the page count. A page whose source is gone or cannot be drawn shows the failure picture, and
// zoom and fit requests are ignored until another page is shown.
#pragma once

#include "controls/hud/GXPageBar.h"
#include "controls/preview/IGXCenteringViewDelegate.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class GXCenteringTargetView;
class GXCenteringView;
class GXCollectionView;
class GXHUDButton;
class GXNumberField;
class PDFEditThumbnailViewItemInfo;
class PDFEditViewController;
class QLabel;

class PDFEditDetailViewController : public QWidget, public IGXCenteringViewDelegate {
    Q_OBJECT
public:
    explicit PDFEditDetailViewController(PDFEditViewController* controller);
    ~PDFEditDetailViewController() override;

    void updateControls(GXCollectionView* list);
    void updateImage(GXCollectionView* list);
    void setScale(double scale);
    void setFit(bool fit);
    void setNeedsReload() { m_displayItemInfo = nullptr; }
    // A page is being drawn for the pane, or waits to be.
    bool isRendering() const;
    // The picture the pane shows of a page; any thread. Null when it cannot be drawn.
    static QImage renderPage(const QString& path, int pdfPage, bool pdf);
    void setFaildImage();
    void displayInvalidImage();
    bool existSrcFileOfTarget() const;
    // Whether the pane is on screen (preview mode).
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    bool decodeFailed() const { return m_decodeFailed; }
    GXCenteringView* centeringView() const { return m_centeringView; }
    GXNumberField* numField() const { return m_pageBar->numField(); }
    QLabel* totalPageText() const { return m_pageBar->totalPageText(); }
    GXHUDButton* firstPageButton() const { return m_firstPageButton; }
    GXHUDButton* previousPageButton() const { return m_previousPageButton; }
    GXHUDButton* nextPageButton() const { return m_nextPageButton; }
    GXHUDButton* lastPageButton() const { return m_lastPageButton; }

    void centeringViewDidCentering(GXCenteringView* view) override;
    void centeringViewKeyDown(GXCenteringView* view, QKeyEvent* event) override;
    void centeringViewDidDoubleClick(GXCenteringView* view, QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Request {
        quint64 ticket = 0;
        QString path;
        int pdfPage = 0;
        bool pdf = false;
    };
    void fitDidChange();
    void startRendering();
    void didRender(quint64 ticket, const QImage& picture);

    PDFEditViewController* m_controller = nullptr;
    QImage m_image;
    PDFEditThumbnailViewItemInfo* m_itemInfo = nullptr;
    const void* m_displayItemInfo = nullptr;
    GXCenteringView* m_centeringView = nullptr;
    GXCenteringTargetView* m_imageView = nullptr;
    GXPageBar* m_pageBar = nullptr;
    GXHUDButton* m_firstPageButton = nullptr;
    GXHUDButton* m_previousPageButton = nullptr;
    GXHUDButton* m_nextPageButton = nullptr;
    GXHUDButton* m_lastPageButton = nullptr;
    bool m_decodeFailed = false;
    bool m_shown = false;
    bool m_lastFit = false;
    // One page drawn at a time; of the pages asked for meanwhile only the last is drawn next.
    std::optional<Request> m_wanted;
    quint64 m_ticket = 0;
    bool m_rendering = false;
    QPointer<GXCollectionView> m_list;
};
