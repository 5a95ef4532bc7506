// A grid of colour swatches (GXColorWellCell), one of which can be selected; the swatch under
// the pointer is outlined white. Pattern A fills tags 0 to 17 with the editor's palette.
#pragma once

#include "controls/hud/GXColorWellCell.h"

#include <QWidget>

#include <memory>
#include <vector>

class GXColorMatrix : public QWidget {
    Q_OBJECT
public:
    GXColorMatrix(int rows, int columns, QWidget* parent = nullptr);

    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return m_columns; }
    QSizeF cellSize() const { return m_cellSize; }
    void setCellSize(const QSizeF& size);
    QSizeF intercellSpacing() const { return m_spacing; }
    void setIntercellSpacing(const QSizeF& spacing);

    GXColorWellCell* cellAtRow(int row, int column) const;
    QRectF cellFrameAtRow(int row, int column) const;
    GXColorWellCell* cellWithTag(int tag) const;
    // The cell under a point of the matrix, or null (in the spacing, or for cells under a
    // point wide).
    GXColorWellCell* cellAtPoint(const QPointF& point) const;
    GXColorWellCell* overedCell() const { return m_overedCell; }
    GXColorWellCell* selectedCell() const { return m_selected; }
    void selectCell(GXColorWellCell* cell);
    void initCellsColorPatternA();

    QSize sizeHint() const override;

signals:
    void cellSelected(int tag, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void hover(const QPointF& point);

    int m_rows;
    int m_columns;
    QSizeF m_cellSize{16, 16};
    QSizeF m_spacing{2, 2};
    std::vector<std::unique_ptr<GXColorWellCell>> m_cells;
    GXColorWellCell* m_overedCell = nullptr;
    GXColorWellCell* m_selected = nullptr;
};
