// The cells of GXTableView: the text alone, in the select colour while the row is selected or
// under the pointer and in the normal colour otherwise; no highlight is filled.
#pragma once

#include <QStyledItemDelegate>

class GXTableView;

class GXTableTextFieldCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GXTableTextFieldCell(GXTableView* table);

    static QColor textColor(bool highlighted, bool mouseEntered);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    GXTableView* m_table;
};
