/*
 * Shows a PDF as a strip of page thumbnails beside one large page with a navigation bar. The
 * strip's selection is the current page: the page field changes it through selectPage, and
 * showSelectedPage reacts by drawing the page and updating the bar. Thumbnails are made on a pool
 * thread and handed back to the window's thread one by one. Each clear() raises a generation
 * number, by which the worker and its late results can tell that their document is no longer
 * displayed.
 */
#include "addons/scan/main/ScanDetailModePDFView.h"

#include "addons/scan/main/ScanAddOnUtility.h"
#include "addons/scan/main/ScanDetailModeView.h"

#include "pdfutility/reading/VWNWUtility.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QSpinBox>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

QImage invalidPicture()
{
    // The cross spans 120 by 120 pixels around the centre (210, 150), and the text band starts at
    // 230, below its lower end at 210.
    QImage image(420, 300, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(190, 40, 40), 6));
    painter.drawLine(150, 90, 270, 210);
    painter.drawLine(270, 90, 150, 210);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 230, 420, 40), Qt::AlignCenter, ScanAddOnUtility::localizedStringForKey(str("GX_SCAN_UI_PDF_INVALID")));
    return image;
}

constexpr int kThumbnailSide = 120;

} // namespace

ScanDetailModePDFView::ScanDetailModePDFView(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_strip = new QListWidget(this);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setSelectionMode(QAbstractItemView::SingleSelection);
    m_strip->setDragEnabled(false);
    m_strip->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    m_strip->setSpacing(4);
    // The view may measure one cell for all of them, so the items made in display() need to share
    // one size hint.
    m_strip->setUniformItemSizes(true);
    m_strip->setFixedWidth(kThumbnailSide + 40);
    m_strip->setAccessibleName(ScanAddOnUtility::localizedStringForKey(str("Scan_PdfPages")));
    QPalette dark = m_strip->palette();
    dark.setColor(QPalette::Base, QColor(48, 48, 48));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    m_strip->setPalette(dark);
    outer->addWidget(m_strip);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    m_page = new ScanDetailModeView(this);
    right->addWidget(m_page, 1);
    m_bar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(8, 4, 8, 4);
    // Each call also appends its button to the bar, so the order of the calls below is the order
    // on screen.
    const auto button = [this, bar](QStyle::StandardPixmap icon, const char* tip, void (ScanDetailModePDFView::*action)()) {
        auto* b = new QToolButton(m_bar);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(ScanAddOnUtility::localizedStringForKey(str(tip)));
        b->setAccessibleName(b->toolTip());
        connect(b, &QToolButton::clicked, this, action);
        bar->addWidget(b);
        return b;
    };
    bar->addStretch(1);
    m_first = button(QStyle::SP_MediaSkipBackward, "TOOLTIP_FIRST_PAGE", &ScanDetailModePDFView::moveFirst);
    m_previous = button(QStyle::SP_MediaSeekBackward, "TOOLTIP_PREVIOUS_PAGE", &ScanDetailModePDFView::movePrevious);
    m_pageField = new QSpinBox(m_bar);
    m_pageField->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageField->setAlignment(Qt::AlignRight);
    // Typing 12 reports one value when the entry is finished; with tracking on, page 1 would be
    // drawn on the way to page 12.
    m_pageField->setKeyboardTracking(false);
    m_pageField->setAccessibleName(ScanAddOnUtility::localizedStringForKey(str("Scan_PdfPageNumber")));
    bar->addWidget(m_pageField);
    m_total = new QLabel(m_bar);
    bar->addWidget(m_total);
    m_next = button(QStyle::SP_MediaSeekForward, "TOOLTIP_NEXT_PAGE", &ScanDetailModePDFView::moveNext);
    m_last = button(QStyle::SP_MediaSkipForward, "TOOLTIP_LAST_PAGE", &ScanDetailModePDFView::moveLast);
    bar->addStretch(1);
    right->addWidget(m_bar);
    outer->addLayout(right, 1);

    // The strip's selection is the one trigger for drawing a page, whether it was changed by a
    // click or by selectPage.
    connect(m_strip, &QListWidget::itemSelectionChanged, this, &ScanDetailModePDFView::showSelectedPage);
    connect(m_pageField, &QSpinBox::valueChanged, this, [this](int value) { selectPage(value - 1); });
}

ScanDetailModePDFView::~ScanDetailModePDFView()
{
    // A thumbnail run can outlast the widget. It holds its own reference to this counter and stops
    // before the next page once the value differs from its generation.
    m_currentGeneration->store(-1);
}

void ScanDetailModePDFView::clear()
{
    // Raised before the rest is emptied, so that thumbnails still on their way for the old
    // document are dropped on arrival.
    m_currentGeneration->store(++m_generation);
    const QSignalBlocker block(m_strip);
    m_strip->clear();
    m_path.clear();
    m_pageCount = 0;
    m_page->setPage({}, {}, {});
}

void ScanDetailModePDFView::display(const QString& pdfPath)
{
    clear();
    m_path = pdfPath;
    // Decoding page 1 serves as the test of the file; the picture itself is not used, as
    // showSelectedPage decodes the page again.
    const QImage first = VWNWUtility::newNSImageFromPDF(pdfPath, 1);
    // On failure the page count stays 0 and the strip stays empty, as clear() left them, and only
    // the error picture is shown.
    if (first.isNull()) {
        m_decodeFailed = true;
        m_strip->hide();
        m_bar->hide();
        m_page->setPage(invalidPicture(), {}, QString());
        return;
    }
    m_decodeFailed = false;
    // Page 1 could be decoded, so the count is taken as at least 1 whatever pdfPageNum reports.
    m_pageCount = std::max(1, VWNWUtility::pdfPageNum(pdfPath));
    // For a single page the strip is hidden but still filled, since the current index is read from
    // its selection.
    m_strip->setVisible(m_pageCount > 1);
    m_bar->show();
    {
        // A narrower range can change the field's value, which would otherwise call selectPage
        // while the strip is still empty.
        const QSignalBlocker block(m_pageField);
        m_pageField->setRange(1, m_pageCount);
    }
    // As many digits as the page count has.
    m_pageField->setMinimumWidth(m_pageField->fontMetrics().horizontalAdvance(QString(QString::number(m_pageCount).size() + 1, QLatin1Char('0'))) + 12);
    {
        const QSignalBlocker block(m_strip);
        for (int page = 1; page <= m_pageCount; ++page) {
            auto* item = new QListWidgetItem(QString::number(page), m_strip);
            // A fixed cell: thumbnails arriving later do not move the cells.
            item->setSizeHint(QSize(kThumbnailSide + 30, kThumbnailSide + 4));
        }
    }
    loadThumbnails();
    // Has to follow the filling and the end of the signal block. Nothing is selected yet, so this
    // changes the selection and thereby draws the first page.
    selectPage(0);
}

void ScanDetailModePDFView::loadThumbnails()
{
    QPointer<ScanDetailModePDFView> self(this);
    // These values are copied in the widget's thread, because clear() may change the members while
    // the worker is running.
    const int generation = m_generation;
    const std::shared_ptr<std::atomic<int>> current = m_currentGeneration;
    const QString path = m_path;
    const int count = m_pageCount;
    // One page at a time, aside from the window; a later display() stops the run.
    QThreadPool::globalInstance()->start([self, generation, current, path, count] {
        // The generation is checked before each page, so a run that has been replaced finishes at
        // most the page it is decoding.
        for (int page = 1; page <= count && current->load() == generation; ++page) {
            const QImage thumbnail = VWNWUtility::newNSImageFromPDF(path, page, kThumbnailSide);
            QMetaObject::invokeMethod(
                self.data(),
                [self, generation, page, thumbnail] {
                    // This runs later, in the window's thread. By then another PDF may fill the
                    // strip, and the old thumbnail would land on a page of the new one.
                    if (!self || self->m_generation != generation || thumbnail.isNull())
                        return;
                    if (QListWidgetItem* item = self->m_strip->item(page - 1))
                        item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
                },
                Qt::QueuedConnection);
        }
    });
}

int ScanDetailModePDFView::currentIndex() const
{
    const QList<QListWidgetItem*> selected = m_strip->selectedItems();
    // Gives -1 while nothing is selected, as after clear().
    return selected.isEmpty() ? -1 : m_strip->row(selected.first());
}

void ScanDetailModePDFView::selectPage(int index)
{
    // Indexes outside the strip are ignored, and the current page is not selected again. The page
    // field passes its value less one, so 3 selects index 2.
    if (index < 0 || index >= m_strip->count() || index == currentIndex())
        return;
    m_strip->setCurrentRow(index);
}

void ScanDetailModePDFView::setScale(double scale)
{
    // The error picture for an unreadable file is not zoomed. The flag is about the first page
    // only, so a single broken page further on still takes the scale.
    if (!m_decodeFailed)
        m_page->setScale(scale);
}

void ScanDetailModePDFView::showSelectedPage()
{
    const int index = currentIndex();
    if (index < 0)
        return;
    m_first->setEnabled(index > 0);
    m_previous->setEnabled(index > 0);
    m_next->setEnabled(index < m_strip->count() - 1);
    m_last->setEnabled(index < m_strip->count() - 1);
    {
        // Without the block, setting the field would call selectPage from within the selection
        // change it is reporting.
        const QSignalBlocker block(m_pageField);
        m_pageField->setValue(index + 1);
    }
    m_total->setText(str("/ %1").arg(m_pageCount));
    const QImage page = VWNWUtility::newNSImageFromPDF(m_path, index + 1);
    // One page that cannot be decoded shows the error picture, while the strip and the bar stay in
    // use for the others.
    m_page->setPage(page.isNull() ? invalidPicture() : page, {}, QString());
}
