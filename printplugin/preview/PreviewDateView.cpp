/*
 * Paints the date stamp over the picture, reading the print settings afresh at each paint. Nothing
 * is drawn without a dialog, with date printing off or with an empty date text. The base size sets
 * the scale of the text while the widget's own size bounds its place, and a new base size alone
 * requests no repaint.
 */
#include "printplugin/preview/PreviewDateView.h"

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include <QPainter>

#include <algorithm>

PreviewDateView::PreviewDateView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PreviewDateView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PreviewDateView::setImageDate(const QDateTime& date)
{
    if (date == m_imageDate)
        return;
    m_imageDate = date;
    update();
}

void PreviewDateView::paintEvent(QPaintEvent*)
{
    IPrintDialog* dialog = IPrintDialog::shared();
    PrinterSettingTreeValue* values = dialog ? dialog->sharedTreeValue() : nullptr;
    if (!values || !values->enableDatePrintValue().toBool())
        return;
    const QString text = PrintDialogUtility::createDateString(m_imageDate);
    if (text.isEmpty())
        return;
    const double longerEdge = std::max(m_baseSize.height(), m_baseSize.width());
    const PrintDialogUtility::DateAttributes attributes = PrintDialogUtility::dateAttributes(longerEdge, false);
    double degree = 0;
    const QRectF bounds(0, 0, width(), height());
    const QRectF box = PrintDialogUtility::createDateRect(bounds, text, attributes, longerEdge, &degree, false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The stamp's geometry has its origin at the lower left.
    painter.translate(0, height());
    // Flips the y axis upwards so that the angle and box apply as computed.
    painter.scale(1, -1);
    painter.rotate(degree);
    // With y upwards, bottom() is the box's upper edge; the second flip there keeps the text from
    // being mirrored.
    painter.translate(box.left(), box.bottom());
    painter.scale(1, -1);
    PrintDialogUtility::drawDateText(painter, QRectF(0, 0, box.width(), box.height()), text, attributes);
}
