/*
 * Builds a menu of three flow choices whose actions carry integer tags. Triggering one passes its
 * tag to the choice handler if one is set; otherwise the tag becomes a flow type and the data
 * manager runs the flow immediately.
 */
#include "editor/view/AutoFlowMenu.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/view/EditDialogText.h"

#include <QMenu>

AutoFlowMenu::AutoFlowMenu(EditDataManagerBase* dataManager, QObject* parent)
    : QObject(parent)
    , m_dataManager(dataManager)
    , m_menu(new QMenu)
{
    m_menu->setObjectName(QStringLiteral("AutoFlowMenu"));
    const std::pair<const char*, int> items[] = { { "Recommend", kTagRecommend },
                                                  { "MaterialOrder", kTagMaterialOrder },
                                                  { "TimeSequential", kTagTimeSequential } };
    for (const auto& [key, tag] : items) {
        QAction* action = m_menu->addAction(editDialogText(dataManager, QLatin1String(key)));
        action->setData(tag);
        connect(action, &QAction::triggered, this, [this, tag = tag] {
            if (m_choiceHandler)
                m_choiceHandler(tag);
            else
                autoFlowMenuDidSelect(tag);
        });
    }
}

AutoFlowMenu::~AutoFlowMenu()
{
    // The menu was created without a parent widget, so it has to be deleted here.
    delete m_menu;
}

int AutoFlowMenu::flowTypeForTag(int tag)
{
    switch (tag) {
    case kTagRecommend:
        return 0;
    case kTagTimeSequential:
        return 2;
    // Every tag but the two above flows as material order: 100 gives 1, and so does an unknown
    // tag.
    default:
        return 1;
    }
}

void AutoFlowMenu::autoFlowMenuDidSelect(int tag)
{
    if (m_dataManager)
        m_dataManager->executeAutoflow(flowTypeForTag(tag), false);
}
