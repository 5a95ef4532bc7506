// The keys of menu items. An item of a menu bar takes its keys in the whole window; its
// command checks, when a key chooses it, whether it can run now (its menu enables it only
// while open). An item of a context menu only shows its keys: the view it belongs to takes
// them itself, so that they do not reach a command of another view.
#pragma once

#include <QKeySequence>
#include <QList>

class QAction;
class QMenu;

namespace MenuKeys {

// A menu bar's item: chosen by `keys` anywhere in its window.
void bind(QAction* item, const QKeySequence& keys);
// A context menu's item: `keys` shown beside its title, choosing it only while its menu is open.
void show(QAction* item, const QKeySequence& keys);
// Enables the items with keys of all `menus` (and their submenus) again once any of them
// closes, so that the keys are not stopped by the state a menu last showed (menus that are
// checked together when one opens are given together).
void keepKeysWorking(const QList<QMenu*>& menus);

} // namespace MenuKeys
