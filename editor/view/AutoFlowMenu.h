// The menu of the automatic-flow button: recommended order, material order and shooting date
// order. A choice flows the material images into the shown page.
#pragma once

#include <QObject>

class EditDataManagerBase;
class QMenu;

class AutoFlowMenu : public QObject {
    Q_OBJECT
public:
    static constexpr int kTagMaterialOrder = 100;
    static constexpr int kTagTimeSequential = 101;
    static constexpr int kTagRecommend = 102;

    explicit AutoFlowMenu(EditDataManagerBase* dataManager, QObject* parent = nullptr);
    ~AutoFlowMenu() override;

    // The flow kind of a menu tag: recommended 0, material order 1, shooting date 2.
    static int flowTypeForTag(int tag);
    QMenu* menu() const { return m_menu; }
    void setDataManager(EditDataManagerBase* dataManager) { m_dataManager = dataManager; }
    void autoFlowMenuDidSelect(int tag);

private:
    EditDataManagerBase* m_dataManager;
    QMenu* m_menu;
};
