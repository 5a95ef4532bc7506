/*
 * Configures the table's look and tracks which row the pointer is on. Enter, move and wheel events
 * go through updateMouseOverRow, which stores the row and schedules repaints; the item delegate
 * then reads the row through mouseOverRow() to choose its text colour.
 */
#include "controls/hud/GXTableView.h"

#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/hud/GXTableHeaderCell.h"
#include "controls/hud/GXTableTextFieldCell.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QWheelEvent>

GXTableView::GXTableView(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent)
{
    setHorizontalHeader(new GXTableHeaderCell(this));
    setItemDelegate(new GXTableTextFieldCell(this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setShowGrid(false);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // The pointer moves over the viewport, so the viewport has to report moves made without a
    // button.
    viewport()->setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, GXBasicWindowColors::baseColor());
    pal.setColor(QPalette::Window, GXBasicWindowColors::baseColor());
    setPalette(pal);
    setStyleSheet(QStringLiteral("GXTableView { border: 1px solid %1; background: %2; }")
                      .arg(GXBasicWindowColors::areaBackgroundColor().name(), GXBasicWindowColors::baseColor().name()));
}

void GXTableView::redrawRow(int row)
{
    // Callers pass -1 for no row, and a remembered row may since have been removed.
    if (row < 0 || row >= rowCount())
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void GXTableView::updateMouseOverRow(const QPoint& viewportPoint)
{
    // rowAt also answers -1 below the last row, so empty space counts as no row.
    const int row = viewport()->rect().contains(viewportPoint) ? rowAt(viewportPoint.y()) : -1;
    if (row == m_mouseOverRow)
        return;
    // Both rows change colour. update() only schedules the painting, so the delegate already sees
    // the new row although it is stored last.
    redrawRow(m_mouseOverRow);
    redrawRow(row);
    m_mouseOverRow = row;
}

bool GXTableView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        updateMouseOverRow(static_cast<QEnterEvent*>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        // Leave carries no position, so the row is cleared directly, with its repaint requested
        // while the old index is still known.
        redrawRow(m_mouseOverRow);
        m_mouseOverRow = -1;
        break;
    default:
        break;
    }
    // The base class still gets every event, including the two handled above.
    return QTableWidget::viewportEvent(event);
}

void GXTableView::mouseMoveEvent(QMouseEvent* event)
{
    updateMouseOverRow(event->position().toPoint());
    QTableWidget::mouseMoveEvent(event);
}

void GXTableView::wheelEvent(QWheelEvent* event)
{
    updateMouseOverRow(event->position().toPoint());
    QTableWidget::wheelEvent(event);
}
