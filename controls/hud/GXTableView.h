// The dark table of the setting dialogs: rows on the window base colour, no selection
// highlight (selection and the row under the pointer show as the select text colour through
// GXTableTextFieldCell), headers drawn by GXTableHeaderCell, and a thin frame.
#pragma once

#include <QTableWidget>

class GXTableView : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 15;

    explicit GXTableView(int rows, int columns, QWidget* parent = nullptr);

    // The row under the pointer, -1 for none.
    int mouseOverRow() const { return m_mouseOverRow; }

protected:
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateMouseOverRow(const QPoint& viewportPoint);
    void redrawRow(int row);

    int m_mouseOverRow = -1;
};
