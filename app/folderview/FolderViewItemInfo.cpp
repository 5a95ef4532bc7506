/*
 * Supplies the grid's file items with their label, date and sort key, and handles PDFs that cannot
 * be opened normally. The sort key is derived from path and date, so a change to either has to
 * reach it through setFileDate or updateOrderKey. A locked PDF gets a drawn page with a padlock in
 * place of its first page.
 */
#include "app/folderview/FolderViewItemInfo.h"

#include "common/util/FileUtility.h"
#include "controls/collection/GXCollectionView.h"
#include "pdfutility/reading/VWNWUtility.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// The date is still invalid here, so the key is made without one until setFileDate is called. The
// label stays empty until it is set.
FolderViewItemInfo::FolderViewItemInfo(const QString& path)
    : GXThumbnailCollectionViewItemObject(path)
{
    updateOrderKey();
}

FolderViewItemInfo::FolderViewItemInfo(const QString& path, const QDateTime& date, const FolderViewOrder::Key& key)
    : GXThumbnailCollectionViewItemObject(path)
    , m_labelIsName(true)
    , m_fileDate(date)
    , m_orderKey(key)
{
}

QString FolderViewItemInfo::label() const
{
    if (!m_labelIsName)
        return m_label;
    const QString path = filePath();
    // Without a slash lastIndexOf gives -1 and mid(0) takes the whole path; for /a/b.jpg it gives
    // 2 and mid(3) takes b.jpg.
    return FileUtility::displayFilenameBySystemFilename(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

void FolderViewItemInfo::setFileDate(const QDateTime& date)
{
    m_fileDate = date;
    // Only the key's date is replaced; the parts made from the name still hold.
    m_orderKey.setDate(date);
}

void FolderViewItemInfo::updateOrderKey()
{
    m_orderKey = FolderViewOrder::keyOf(filePath(), m_fileDate);
}

QString FolderViewItemInfo::fileName() const
{
    return QFileInfo(filePath()).fileName();
}

QString FolderViewItemInfo::folderName() const
{
    return QFileInfo(filePath()).path();
}

bool FolderViewItemInfo::isLockedPdf(const QString& path)
{
    // The suffix is tested first, so files of other types are never opened for the password check.
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0
        && VWNWUtility::pdfPasswordType(path) > 0 && !VWNWUtility::isDRFPDF(path);
}

QImage FolderViewItemInfo::lockedPdfPicture(int extent)
{
    // A page of A4's proportions, a padlock in its middle.
    const int height = std::max(extent, 16);
    // Integer arithmetic: a height of 256 gives a width of 181, and the minimum of 16 gives 11.
    const int width = height * 210 / 297;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 247));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(170, 170, 170), std::max(1.0, height / 150.0)));
    painter.drawRect(QRectF(0.5, 0.5, width - 1.0, height - 1.0));
    const double body = width * 0.42;
    const QRectF lock((width - body) / 2.0, height * 0.46, body, body * 0.8);
    const double stroke = body * 0.13;
    QPainterPath shackle;
    // The box reaches 0.45 of the body above the lock's top edge and as far below it, so its
    // middle lies on that edge. The half circle from 180 degrees, swept clockwise, thus starts and
    // ends where the shackle meets the body.
    const QRectF arc(lock.left() + body * 0.2, lock.top() - body * 0.45, body * 0.6, body * 0.9);
    shackle.moveTo(arc.left(), lock.top());
    shackle.arcTo(arc, 180.0, -180.0);
    shackle.lineTo(arc.right(), lock.top());
    painter.setPen(QPen(QColor(90, 90, 96), stroke, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shackle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 90, 96));
    painter.drawRoundedRect(lock, body * 0.08, body * 0.08);
    // The keyhole is painted in the page's colour over the body, so it must come last.
    painter.setBrush(QColor(250, 250, 247));
    painter.drawEllipse(QPointF(lock.center().x(), lock.center().y() - body * 0.06), body * 0.08, body * 0.08);
    painter.drawRect(QRectF(lock.center().x() - body * 0.035, lock.center().y() - body * 0.04, body * 0.07, body * 0.22));
    return image;
}

bool FolderViewItemInfo::isKeptUnsupportedType(const QVariant& fileType)
{
    bool ok = false;
    const qint64 type = fileType.toLongLong(&ok);
    // Only the low four bits count: 32 is kept as unsupported, 33 is not. A value that is no
    // number gives false.
    return ok && (type & 0xF) == 0;
}

bool FolderViewItemInfo::canAddObject(GXCollectionView* view)
{
    // The base class goes first because the error code read below is the outcome of its checks.
    if (GXThumbnailCollectionViewItemObject::canAddObject(view))
        return true;
    // Refused with no reason of its own (missing, hidden, unreadable give one): a PDF the
    // page library did not open. Its load makes no picture, so the cell gets the failure icon.
    return acceptsCanAddObjectChecks() && type() == TypePDF && canAddObjectErrorCode() == 0 && view
        && view->cacheManager();
}

QImage FolderViewItemInfo::newNSImageOfPDF()
{
    if (isLockedPdf(filePath()))
        return lockedPdfPicture(kThumbnailPixel);
    return GXThumbnailCollectionViewItemObject::newNSImageOfPDF();
}
