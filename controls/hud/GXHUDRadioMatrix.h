// A grid of HUD radio buttons of which one is on. The cell under the pointer shows its
// pointer-over bitmap.
#pragma once

#include "controls/hud/GXHUDButtonCell.h"

#include <QWidget>

#include <memory>
#include <vector>

class GXHUDRadioMatrix : public QWidget {
    Q_OBJECT
public:
    GXHUDRadioMatrix(int rows, int columns, QWidget* parent = nullptr);
    ~GXHUDRadioMatrix() override;

    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return m_columns; }
    QSizeF cellSize() const { return m_cellSize; }
    void setCellSize(const QSizeF& size);
    QSizeF intercellSpacing() const { return m_spacing; }
    void setIntercellSpacing(const QSizeF& spacing);
    GXHUDButtonCell* cellAtRow(int row, int column) const;
    QRectF cellFrameAtRow(int row, int column) const;
    // The row and column whose cell frame holds the point; false when none does.
    bool getRow(int* row, int* column, const QPointF& point) const;

    void selectCellAtRow(int row, int column);
    int selectedRow() const { return m_selectedRow; }
    int selectedColumn() const { return m_selectedColumn; }
    // The cell under the pointer, or null.
    GXHUDButtonCell* activeCell() const { return m_activeCell; }
    void updateMouseEntered();

    QSize sizeHint() const override;

signals:
    void selectionChanged(int row, int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_rows;
    int m_columns;
    QSizeF m_cellSize{120, 18};
    QSizeF m_spacing{0, 2};
    std::vector<std::unique_ptr<GXHUDButtonCell>> m_cells;
    GXHUDButtonCell* m_activeCell = nullptr;
    int m_selectedRow = 0;
    int m_selectedColumn = 0;
    int m_pressedRow = -1;
    int m_pressedColumn = -1;
};
