// The list of the paper-size window: rows 28 pixels high, the row under the mouse drawn in
// the highlight colour, the chosen row marked with a check mark instead of the usual
// selection. Once a row is chosen the list cannot return to no choice.
#pragma once

#include <QListWidget>

class MaterialPaperSizeSettingTableView : public QListWidget {
public:
    static constexpr int kRowHeight = 28;

    explicit MaterialPaperSizeSettingTableView(QWidget* parent = nullptr);
    int mouseOverRow() const { return m_mouseOverRow; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setMouseOverRow(int row);
    int m_mouseOverRow = -1;
};
