/*
 * Draws a grid of radio cells in one widget, keeps one of them on, and turns mouse events into
 * hover, pressed and selected state. Painting and hit testing both take their rectangles from
 * cellFrameAtRow, so a click lands on the cell that was drawn there. A press records the cell
 * under the pointer, and the release selects it only when it falls in the same cell. Handlers
 * change state and call update(); paintEvent then hands the enabled, highlighted and font state to
 * each cell just before drawing it.
 */
#include "controls/hud/GXHUDRadioMatrix.h"

#include "common/ui/InterfaceFont.h"
#include "common/util/GXHelper.h"

#include <QMouseEvent>
#include <QPainter>

GXHUDRadioMatrix::GXHUDRadioMatrix(int rows, int columns, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::max(rows, 1))
    , m_columns(std::max(columns, 1))
{
    // Without tracking, Qt sends move events only while a button is held, and the hover state
    // would not follow the pointer from cell to cell.
    setMouseTracking(true);
    for (int i = 0; i < m_rows * m_columns; ++i) {
        auto cell = std::make_unique<GXHUDButtonCell>();
        cell->setButtonType(GXHUDButtonCell::Radio);
        cell->setBordered(false);
        m_cells.push_back(std::move(cell));
    }
    // Both counts were raised to at least 1, so a first cell exists. Turning it on matches the
    // initial selected row and column of 0.
    m_cells.front()->setState(1);
    setFont(interfaceFont(11));
}

GXHUDRadioMatrix::~GXHUDRadioMatrix() = default;

void GXHUDRadioMatrix::setCellSize(const QSizeF& size)
{
    m_cellSize = size;
    updateGeometry();
    update();
}

void GXHUDRadioMatrix::setIntercellSpacing(const QSizeF& spacing)
{
    m_spacing = spacing;
    updateGeometry();
    update();
}

GXHUDButtonCell* GXHUDRadioMatrix::cellAtRow(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    // Cells are stored row by row: with 3 columns, row 1, column 2 is index 1 * 3 + 2 = 5.
    return m_cells[size_t(row * m_columns + column)].get();
}

QRectF GXHUDRadioMatrix::cellFrameAtRow(int row, int column) const
{
    return QRectF(column * (m_cellSize.width() + m_spacing.width()), row * (m_cellSize.height() + m_spacing.height()),
                  m_cellSize.width(), m_cellSize.height());
}

bool GXHUDRadioMatrix::getRow(int* row, int* column, const QPointF& point) const
{
    // Leaves row and column untouched when no frame holds the point, for instance in the gap
    // between rows; updateMouseEntered relies on this for its default cell.
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (cellFrameAtRow(r, c).contains(point)) {
                *row = r;
                *column = c;
                return true;
            }
    return false;
}

void GXHUDRadioMatrix::selectCellAtRow(int row, int column)
{
    if (!cellAtRow(row, column))
        return;
    for (auto& cell : m_cells)
        cell->setState(0);
    cellAtRow(row, column)->setState(1);
    // Compared before the members are overwritten. Selecting the current cell again repaints but
    // emits nothing.
    const bool changed = row != m_selectedRow || column != m_selectedColumn;
    m_selectedRow = row;
    m_selectedColumn = column;
    update();
    if (changed)
        emit selectionChanged(row, column);
}

void GXHUDRadioMatrix::updateMouseEntered()
{
    // Over no cell, the first cell counts as the one under the pointer.
    int row = 0;
    int column = 0;
    getRow(&row, &column, GXHelper::currentMouseLocationInView(this));
    GXHUDButtonCell* cell = cellAtRow(row, column);
    // The old cell is cleared before the new one is marked, so a pointer that stays in one cell
    // leaves it marked.
    if (m_activeCell)
        m_activeCell->setMouseEntered(false);
    m_activeCell = cell;
    if (m_activeCell)
        m_activeCell->setMouseEntered(true);
    update();
}

QSize GXHUDRadioMatrix::sizeHint() const
{
    // Spacing lies only between cells: 3 rows of height 18 with spacing 2 need 3 * 18 + 2 * 2 =
    // 58.
    return QSize(int(m_columns * m_cellSize.width() + (m_columns - 1) * m_spacing.width()),
                 int(m_rows * m_cellSize.height() + (m_rows - 1) * m_spacing.height()));
}

void GXHUDRadioMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            GXHUDButtonCell* cell = cellAtRow(r, c);
            cell->setEnabled(isEnabled());
            // With nothing pressed both members are -1, which matches no cell.
            cell->setHighlighted(r == m_pressedRow && c == m_pressedColumn);
            cell->setFont(font());
            cell->drawWithFrame(painter, cellFrameAtRow(r, c));
        }
}

void GXHUDRadioMatrix::enterEvent(QEnterEvent*)
{
    updateMouseEntered();
}

void GXHUDRadioMatrix::mouseMoveEvent(QMouseEvent*)
{
    updateMouseEntered();
}

void GXHUDRadioMatrix::leaveEvent(QEvent*)
{
    if (m_activeCell)
        m_activeCell->setMouseEntered(false);
    m_activeCell = nullptr;
    update();
}

void GXHUDRadioMatrix::mousePressEvent(QMouseEvent* event)
{
    // Another button, or a point outside the cells, also cancels a press already under way, so the
    // next release selects nothing.
    if (event->button() != Qt::LeftButton || !getRow(&m_pressedRow, &m_pressedColumn, event->position())) {
        m_pressedRow = m_pressedColumn = -1;
        return;
    }
    update();
}

void GXHUDRadioMatrix::mouseReleaseEvent(QMouseEvent* event)
{
    int row = -1;
    int column = -1;
    const bool inside = getRow(&row, &column, event->position());
    if (inside && row == m_pressedRow && column == m_pressedColumn)
        selectCellAtRow(row, column);
    m_pressedRow = m_pressedColumn = -1;
    update();
}

void GXHUDRadioMatrix::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}
