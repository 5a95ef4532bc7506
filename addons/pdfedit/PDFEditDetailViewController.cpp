#include "addons/pdfedit/PDFEditDetailViewController.h"

#include "controls/text/GXNumberField.h"

#include "addons/pdfedit/PDFEditBundle.h"
#include "addons/pdfedit/PDFEditControlViewController.h"
#include "addons/pdfedit/PDFEditFileCheck.h"
#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"
#include "addons/pdfedit/PDFEditViewController.h"

#include "common/image/ImageMemory.h"
#include "common/image/NSImageUtility.h"
#include "common/util/FileUtility.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXHUDScroller.h"
#include "controls/preview/GXCenteringTargetView.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "pdfutility/reading/VWNWUtility.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThreadPool>
#include <QLabel>
#include <QPainter>

#include <utility>

namespace {

constexpr int kPageBarHeight = 32;

GXHUDButton* pageButton(QWidget* parent, const char* name, const char* image, const char* toolTip)
{
    auto* button = new GXHUDButton(parent);
    PDFEditBundle::prepareButton(button, name, QLatin1String(image), toolTip, QSize(20, 20));
    return button;
}

QImage failurePicture()
{
    QImage picture = PDFEditBundle::image(QStringLiteral("Detail_Thumbnail_DecodeFailed_N"));
    if (!picture.isNull())
        return picture;
    // Without the bundle's picture: a grey page with a cross.
    picture = QImage(128, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(90, 90, 90));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(200, 200, 200), 4));
    painter.drawLine(32, 32, 96, 96);
    painter.drawLine(96, 32, 32, 96);
    return picture;
}

} // namespace

PDFEditDetailViewController::PDFEditDetailViewController(PDFEditViewController* controller)
    : m_controller(controller)
{
    setObjectName(QStringLiteral("PDFEditDetailView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    setPalette(palette);

    m_centeringView = new GXCenteringView(this);
    m_centeringView->setObjectName(QStringLiteral("centeringView"));
    m_centeringView->setAccessibleName(PDFEditBundle::localizedString(QStringLiteral("PDFEdit_PreviewName")));
    m_imageView = new GXCenteringTargetView(m_centeringView);
    m_centeringView->setTargetView(m_imageView);
    m_centeringView->setMargin(10);
    m_centeringView->setFrameShape(QFrame::NoFrame);
    m_centeringView->setVerticalScrollBar(new GXHUDScroller(Qt::Vertical, m_centeringView));
    m_centeringView->setHorizontalScrollBar(new GXHUDScroller(Qt::Horizontal, m_centeringView));
    m_centeringView->viewport()->setAutoFillBackground(true);
    QPalette viewer = m_centeringView->viewport()->palette();
    viewer.setColor(QPalette::Window, QColor(40, 40, 40));
    viewer.setColor(QPalette::Base, QColor(40, 40, 40));
    m_centeringView->viewport()->setPalette(viewer);
    m_centeringView->setDelegate(this);

    m_firstPageButton = pageButton(this, "firstPageButton", "PDFPreview_Button_MoveHead", "TOOLTIP_FIRST_PAGE");
    m_previousPageButton = pageButton(this, "previousPageButton", "PDFPreview_Button_MoveBack", "TOOLTIP_PREVIOUS_PAGE");
    m_nextPageButton = pageButton(this, "nextPageButton", "PDFPreview_Button_MoveForward", "TOOLTIP_NEXT_PAGE");
    m_lastPageButton = pageButton(this, "lastPageButton", "PDFPreview_Button_MoveTail", "TOOLTIP_LAST_PAGE");
    m_pageBar = new GXPageBar(this, m_firstPageButton, m_previousPageButton, m_nextPageButton, m_lastPageButton);
    m_pageBar->setObjectName(QStringLiteral("pageBar"));
    m_pageBar->totalPageText()->setObjectName(QStringLiteral("totalPageText"));
    m_pageBar->numField()->setAccessibleName(PDFEditBundle::localizedString(QStringLiteral("PDFEdit_PageNumberName")));
    PDFEditViewController* c = controller;
    connect(m_firstPageButton, &QAbstractButton::clicked, this, [c] { c->selectFirst(); });
    connect(m_previousPageButton, &QAbstractButton::clicked, this, [c] { c->selectPrevious(); });
    connect(m_nextPageButton, &QAbstractButton::clicked, this, [c] { c->selectNext(); });
    connect(m_lastPageButton, &QAbstractButton::clicked, this, [c] { c->selectLast(); });
    connect(m_pageBar, &GXPageBar::pageEntered, this, [c](qint32 page) { c->selectAt(page - 1); });
}

PDFEditDetailViewController::~PDFEditDetailViewController()
{
    m_centeringView->setDelegate(nullptr);
}

void PDFEditDetailViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_centeringView->setGeometry(0, 0, width(), height() - kPageBarHeight);
    m_pageBar->setGeometry(0, height() - kPageBarHeight, width(), kPageBarHeight);
}

void PDFEditDetailViewController::setImage(const QImage& image)
{
    QImage previous = std::exchange(m_image, image);
    m_imageView->setImage(image);
    // A page drawn at the library's resolution is tens of megabytes.
    imagememory::releaseOnWorker(std::move(previous));
}

void PDFEditDetailViewController::updateControls(GXCollectionView* list)
{
    if (!list)
        return;
    m_itemInfo = dynamic_cast<PDFEditThumbnailViewItemInfo*>(list->activeObject().get());
    const qint32 active = m_itemInfo ? list->indexOfObject(m_itemInfo) : -1;
    const qint32 n = list->count();
    if (n == 0) {
        setImage(QImage());
        m_displayItemInfo = nullptr;
    }
    // Without an active page the field keeps its number.
    m_pageBar->showPage(active, n, n == 0 ? 0 : (active != -1 ? active + 1 : -1), n);
    updateImage(list);
}

void PDFEditDetailViewController::updateImage(GXCollectionView* list)
{
    if (!list)
        return;
    m_itemInfo = dynamic_cast<PDFEditThumbnailViewItemInfo*>(list->activeObject().get());
    if (!m_shown || !m_itemInfo) {
        m_centeringView->setActualSize(QSizeF(0, 0));
        return;
    }
    m_centeringView->setAngle(m_itemInfo->angle());
    if (!existSrcFileOfTarget()) {
        setFaildImage();
        return;
    }
    if (m_itemInfo != m_displayItemInfo) {
        // Drawn large on a worker (a page at the library's resolution takes a good part of a
        // second): the window goes on meanwhile, and the picture is shown when it comes.
        setImage(QImage());
        m_centeringView->setActualSize(QSizeF(0, 0));
        m_decodeFailed = false;
        m_displayItemInfo = m_itemInfo;
        m_wanted = Request { ++m_ticket, m_itemInfo->filePath(), m_itemInfo->pdfPageNum(),
                             m_itemInfo->fileType() == PDFEditThumbnailViewItemInfo::kFileTypePDF };
        m_list = list;
        startRendering();
        return;
    } else if (!m_image.isNull() && m_centeringView->actualSize() != QSizeF(m_image.size())) {
        m_centeringView->setActualSize(QSizeF(m_image.size()));
    }
    setFit(true);
}

QImage PDFEditDetailViewController::renderPage(const QString& path, int pdfPage, bool pdf)
{
    PDFEditFileCheck::noteReading(path);
    if (pdf)
        return VWNWUtility::newNSImageFromPDF(path, pdfPage);
    return NSImageUtility::newNSImageAtPath(path);
}

void PDFEditDetailViewController::startRendering()
{
    if (m_rendering || !m_wanted)
        return;
    const Request request = *std::exchange(m_wanted, std::nullopt);
    m_rendering = true;
    // The list's loads wait while the page is drawn (the one running ends by itself) and go
    // on when it is shown.
    if (m_list)
        m_list->didAddQueue()->setSuspended(true);
    QPointer<PDFEditDetailViewController> self(this);
    QThreadPool::globalInstance()->start([self, request] {
        QImage picture = renderPage(request.path, request.pdfPage, request.pdf);
        // A pool thread may outlive the PDF engine: it keeps no file open.
        VWNWUtility::closeThreadReader();
        QMetaObject::invokeMethod(qApp, [self, request, picture = std::move(picture)] {
            if (self)
                self->didRender(request.ticket, picture);
        }, Qt::QueuedConnection);
    });
}

void PDFEditDetailViewController::didRender(quint64 ticket, const QImage& picture)
{
    m_rendering = false;
    if (ticket == m_ticket && m_shown && m_itemInfo && m_displayItemInfo == m_itemInfo) {
        if (!picture.isNull()) {
            setImage(picture);
            m_centeringView->setActualSize(QSizeF(picture.size()));
        } else {
            displayInvalidImage();
            m_decodeFailed = true;
        }
        setFit(true);
    }
    if (m_wanted) {
        startRendering();
        return;
    }
    if (m_list)
        m_list->didAddQueue()->setSuspended(false);
}

bool PDFEditDetailViewController::isRendering() const
{
    return m_rendering || m_wanted.has_value();
}

void PDFEditDetailViewController::setScale(double scale)
{
    if (m_decodeFailed)
        return;
    const double current = m_centeringView->scale();
    double use = scale;
    if (current < 0.0999 && scale < 0.2001)
        use = 0.1;
    else if (scale > 3.8999 && current > 4.0001)
        use = 4.0;
    m_centeringView->setScale(use);
}

void PDFEditDetailViewController::setFit(bool fit)
{
    if (m_decodeFailed)
        return;
    m_centeringView->setFit(fit);
    fitDidChange();
}

void PDFEditDetailViewController::setFaildImage()
{
    m_displayItemInfo = nullptr;
    displayInvalidImage();
    m_decodeFailed = true;
}

void PDFEditDetailViewController::displayInvalidImage()
{
    const QImage picture = failurePicture();
    setImage(picture);
    m_centeringView->setFit(false);
    m_centeringView->setScale(1.0);
    m_centeringView->setActualSize(QSizeF(picture.size()));
    m_centeringView->setAngle(0);
    fitDidChange();
}

bool PDFEditDetailViewController::existSrcFileOfTarget() const
{
    return m_itemInfo && FileUtility::fileExistsAtPath(m_itemInfo->filePath());
}

void PDFEditDetailViewController::centeringViewDidCentering(GXCenteringView* view)
{
    if (m_shown && m_itemInfo && !m_decodeFailed)
        m_controller->setSliderValue(view->scale() * 100.0);
    fitDidChange();
}

void PDFEditDetailViewController::centeringViewKeyDown(GXCenteringView*, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier))
        m_controller->undo();
    else if (event->key() == Qt::Key_Space)
        m_controller->changeMode(1);
}

void PDFEditDetailViewController::centeringViewDidDoubleClick(GXCenteringView*, QMouseEvent*)
{
    m_controller->changeMode(1);
}

void PDFEditDetailViewController::fitDidChange()
{
    const bool fit = m_centeringView->fit();
    if (fit == m_lastFit)
        return;
    m_lastFit = fit;
    if (PDFEditControlViewController* control = m_controller->controlViewController()) {
        control->fitButton()->setChecked(fit);
        control->fitButton()->update();
    }
}
