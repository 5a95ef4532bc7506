// The menu of the automatic-flow button: recommended order, material order and shooting date
// order. A choice flows the material images into the shown page, or goes to the handler the
// edit screen gives it (which runs the flow behind its wait window).
#pragma once

#include <QObject>

#include <functional>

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
    // The flow itself, at once.
    void autoFlowMenuDidSelect(int tag);
    // Where the menu's choices go instead of autoFlowMenuDidSelect.
    void setChoiceHandler(std::function<void(int tag)> handler) { m_choiceHandler = std::move(handler); }

private:
    EditDataManagerBase* m_dataManager;
    QMenu* m_menu;
    std::function<void(int)> m_choiceHandler;
};
