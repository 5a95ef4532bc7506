/*
 * Draws a row-major grid of swatches and keeps track of the hovered and the chosen one. The mouse
 * finds a cell through cellAtPoint, the arrow keys by index; both end in selectCell, where the on
 * state, m_selected and the cellSelected signal go together. The cells are made in the constructor
 * and live as long as the matrix, so the raw pointers to the hovered and the chosen cell stay
 * valid.
 */
#include "controls/hud/GXColorMatrix.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

GXColorMatrix::GXColorMatrix(int rows, int columns, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::max(rows, 1))
    , m_columns(std::max(columns, 1))
{
    // The counts are at least 1 by now, so cellAtPoint never divides by zero and keyPressEvent
    // finds a first cell.
    setMouseTracking(true);
    // Chosen by the arrows too.
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < m_rows * m_columns; ++i) {
        auto cell = std::make_unique<GXColorWellCell>();
        // Tags start as the row-major index: with 6 columns, the cell at row 1, column 2 has tag
        // 8.
        cell->setTag(i);
        m_cells.push_back(std::move(cell));
    }
}

void GXColorMatrix::setCellSize(const QSizeF& size)
{
    m_cellSize = size;
    updateGeometry();
    update();
}

void GXColorMatrix::setIntercellSpacing(const QSizeF& spacing)
{
    m_spacing = spacing;
    updateGeometry();
    update();
}

GXColorWellCell* GXColorMatrix::cellAtRow(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    return m_cells[size_t(row * m_columns + column)].get();
}

QRectF GXColorMatrix::cellFrameAtRow(int row, int column) const
{
    return QRectF(column * (m_cellSize.width() + m_spacing.width()), row * (m_cellSize.height() + m_spacing.height()),
                  m_cellSize.width(), m_cellSize.height());
}

GXColorWellCell* GXColorMatrix::cellWithTag(int tag) const
{
    for (const auto& cell : m_cells)
        if (cell->tag() == tag)
            return cell.get();
    return nullptr;
}

GXColorWellCell* GXColorMatrix::cellAtPoint(const QPointF& p) const
{
    const int cw = int(width() / m_columns);
    const int ch = int(height() / m_rows);
    // Negative coordinates are refused first, as the casts below would round a small one such as
    // -0.5 to column or row 0.
    if (cw < 1 || ch < 1 || p.x() < 0 || p.y() < 0)
        return nullptr;
    const int column = int(p.x() / cw);
    const int row = int(p.y() / ch);
    if (row >= m_rows || column >= m_columns)
        return nullptr;
    // Even division gives the candidate, the real frame decides. With 6 columns in a width of 108
    // each share is 18: x = 40 gives column 2, whose default frame spans 36 to 52; x = 53 gives
    // column 2 as well but lies in the spacing.
    if (!cellFrameAtRow(row, column).contains(p))
        return nullptr;
    return cellAtRow(row, column);
}

// The cell must belong to this matrix. Null clears the choice without a signal; choosing the
// selected cell again emits again.
void GXColorMatrix::selectCell(GXColorWellCell* cell)
{
    for (auto& c : m_cells)
        c->setState(c.get() == cell ? 1 : 0);
    m_selected = cell;
    update();
    if (cell)
        emit cellSelected(cell->tag(), cell->cellColor());
}

void GXColorMatrix::initCellsColorPatternA()
{
    static const int pattern[18][3] = {
        {0, 0, 0},       {136, 0, 21},    {88, 60, 50},    {145, 135, 93},  {0, 70, 15},     {23, 54, 93},
        {179, 179, 179}, {229, 0, 18},    {247, 135, 0},   {255, 225, 0},   {141, 194, 31},  {0, 159, 232},
        {255, 255, 255}, {246, 199, 206}, {234, 220, 201}, {252, 240, 169}, {217, 242, 180}, {197, 237, 244},
    };
    // Looked up by tag, so missing tags are skipped and cells tagged above 17 keep their colour.
    // No cellSelected is emitted, even if the chosen cell changes colour.
    for (int tag = 0; tag < 18; ++tag)
        if (GXColorWellCell* cell = cellWithTag(tag))
            cell->setCellColor(QColor::fromRgbF(pattern[tag][0] / 255.0f, pattern[tag][1] / 255.0f, pattern[tag][2] / 255.0f, 1.0f));
    update();
}

QSize GXColorMatrix::sizeHint() const
{
    // Spacing counts between cells only: 3 rows of 6 at the default sizes need 6 * 16 + 5 * 2 =
    // 106 by 3 * 16 + 2 * 2 = 52.
    return QSize(int(m_columns * m_cellSize.width() + (m_columns - 1) * m_spacing.width()),
                 int(m_rows * m_cellSize.height() + (m_rows - 1) * m_spacing.height()));
}

void GXColorMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            GXColorWellCell* cell = cellAtRow(r, c);
            // The cells learn the enabled state at each paint, so changeEvent needs only a
            // repaint.
            cell->setEnabled(isEnabled());
            cell->drawWithFrame(painter, cellFrameAtRow(r, c));
        }
}

void GXColorMatrix::hover(const QPointF& point)
{
    GXColorWellCell* cell = cellAtPoint(point);
    if (cell)
        cell->setCellState(2);
    // The old cell is reset only once the pointer has left it, for another cell or for the
    // spacing.
    if (cell != m_overedCell) {
        if (m_overedCell)
            m_overedCell->setCellState(0);
        m_overedCell = cell;
    }
    update();
}

void GXColorMatrix::mouseMoveEvent(QMouseEvent* event)
{
    hover(event->position());
}

void GXColorMatrix::enterEvent(QEnterEvent* event)
{
    hover(event->position());
}

void GXColorMatrix::leaveEvent(QEvent*)
{
    if (m_overedCell)
        m_overedCell->setCellState(0);
    m_overedCell = nullptr;
    update();
}

void GXColorMatrix::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // The point of release chooses, wherever in the matrix the press began.
    if (GXColorWellCell* cell = cellAtPoint(event->position()))
        selectCell(cell);
}

void GXColorMatrix::keyPressEvent(QKeyEvent* event)
{
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (!isEnabled())
        return;
    // The neighbour of the chosen colour, at the edges the colour itself; none chosen: the first.
    GXColorWellCell* next = cellAtRow(0, 0);
    for (int i = 0; m_selected && i < m_rows * m_columns; ++i) {
        if (m_cells[size_t(i)].get() != m_selected)
            continue;
        // With 3 rows of 6, index 5 is row 0, column 5: Down gives index 11, while Right is
        // clamped back to column 5, so selectCell is not called.
        const int row = std::clamp(i / m_columns + dy, 0, m_rows - 1);
        const int column = std::clamp(i % m_columns + dx, 0, m_columns - 1);
        next = cellAtRow(row, column);
    }
    if (next != m_selected)
        selectCell(next);
}

void GXColorMatrix::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}
