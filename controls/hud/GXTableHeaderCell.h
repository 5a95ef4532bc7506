// The header of GXTableView: each title in the normal text colour on the window base colour,
// 2 points lower than centred, with the frame's line under the header row.
#pragma once

#include <QHeaderView>

class GXTableHeaderCell : public QHeaderView {
    Q_OBJECT
public:
    explicit GXTableHeaderCell(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
