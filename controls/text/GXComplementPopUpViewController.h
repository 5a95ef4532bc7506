// The list of a completion field's drop-down: one row per shown candidate, a picture column
// ("image") and a name column ("name"), asked of the field through its data-source calls.
#pragma once

#include <QObject>
#include <QTableView>

#include <memory>

class GXComplementTextField;
class QAbstractTableModel;

class GXComplementPopUpViewController : public QObject {
    Q_OBJECT
public:
    explicit GXComplementPopUpViewController(GXComplementTextField* field);
    ~GXComplementPopUpViewController() override;

    QTableView* tableView() const { return m_tableView; }
    QWidget* view() const { return m_tableView; }
    void reloadData();
    int selectedRow() const;
    void selectRow(int row);
    void deselectAll();

signals:
    // A row was clicked.
    void action();

private:
    QTableView* m_tableView;
    QAbstractTableModel* m_model;
};
