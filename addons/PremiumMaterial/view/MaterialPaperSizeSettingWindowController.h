// The paper-size window shown before a print project is started from a material: one row
// per paper size the material supports; OK hands back the chosen paper size id (result 1),
// Cancel ends with 0. OK without a choice only shows a notice.
#pragma once

#include "addons/PremiumMaterial/view/MaterialPaperSizeSettingTableViewItem.h"

#include "common/ui/ModalWindowController.h"

#include <QList>
#include <QPointer>

class MaterialPaperSizeSettingTableView;

class MaterialPaperSizeSettingWindowController : public ModalWindowController {
public:
    // Text width limits with and without room for a scroller.
    static constexpr int kTextLimit = 223;
    static constexpr int kTextLimitWithScroller = 218;

    MaterialPaperSizeSettingWindowController();

    void setTableViewItems(const QList<MaterialPaperSizeSettingTableViewItem>& items);
    QString selectedPaperSizeId() const { return m_selectedPaperSizeId; }
    MaterialPaperSizeSettingTableView* tableView() const { return m_tableView; }

    void okButtonAction();
    void cancelButtonAction();

private:
    void setUpWindow();

    QList<MaterialPaperSizeSettingTableViewItem> m_tableViewItems;
    MaterialPaperSizeSettingTableView* m_tableView = nullptr;
    QString m_selectedPaperSizeId;
};
