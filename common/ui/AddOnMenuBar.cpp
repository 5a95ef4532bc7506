#include "common/ui/AddOnMenuBar.h"

#include <QMenu>

namespace {
const char* const kHolderName = "addOnMenuBarHolder";
}

QMenu* AddOnMenuBar::holding(QMenu* menu)
{
    if (!menu)
        return nullptr;
    // A shared view controller hands the same menu at every launch: one holder serves them all.
    auto* holder = menu->findChild<QMenu*>(QLatin1String(kHolderName), Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QMenu(menu);
        holder->setObjectName(QLatin1String(kHolderName));
    }
    // The host took the item out at the last launch.
    if (!holder->actions().contains(menu->menuAction()))
        holder->addAction(menu->menuAction());
    return holder;
}
