#include "platform/undo/UndoManager.h"

#include "platform/core/NotificationCenter.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace platform {

UndoManager::UndoManager() : m_alive(std::make_shared<bool>(true)) {}

UndoManager::~UndoManager()
{
    *m_alive = false;
}

void UndoManager::registerUndo(const void* target, Action action)
{
    if (m_disabled > 0 || !action)
        return;
    // A plain change makes what was undone unreachable.
    if (!m_undoing && !m_redoing)
        m_redo.clear();
    if (m_open.empty()) {
        // While undoing or redoing, run() holds a group open; here no group is open at all.
        if (m_groupsByEvent && QAbstractEventDispatcher::instance(QThread::currentThread())) {
            m_open.push_back(Group {});
            m_implicitOpen = true;
            m_floor = 1;
            std::weak_ptr<bool> alive = m_alive;
            QTimer::singleShot(0, [this, alive] {
                if (auto a = alive.lock(); a && *a)
                    closeImplicitGroup();
            });
        } else {
            Group one;
            one.entries.push_back(Entry { target, std::move(action) });
            pushGroup(m_undo, std::move(one));
            return;
        }
    }
    m_open.back().entries.push_back(Entry { target, std::move(action) });
}

void UndoManager::beginUndoGrouping()
{
    m_open.push_back(Group {});
}

void UndoManager::endUndoGrouping()
{
    // The implicit group and the group of a running undo are not the caller's to close.
    if (m_open.size() <= m_floor)
        return;
    Group inner = std::move(m_open.back());
    m_open.pop_back();
    if (!m_open.empty()) {
        // Nested: the inner group's actions join the outer one, in order.
        Group& outer = m_open.back();
        outer.entries.insert(outer.entries.end(), std::make_move_iterator(inner.entries.begin()),
                             std::make_move_iterator(inner.entries.end()));
        if (outer.name.isEmpty())
            outer.name = inner.name;
        return;
    }
    if (!m_undoing && !m_redoing)
        postWillClose(inner);
    pushGroup(m_undoing ? m_redo : m_undo, std::move(inner));
}

void UndoManager::restartUndoGrouping()
{
    if (m_open.empty() || m_undoing || m_redoing)
        return;
    if (m_open.size() > m_floor) {
        endUndoGrouping();
        beginUndoGrouping();
        return;
    }
    // Only the event's own group is open: it goes to the stack and the event goes on with a
    // fresh one, which the queued close of the event then closes.
    Group g = std::move(m_open.back());
    m_open.back() = Group {};
    postWillClose(g);
    pushGroup(m_undo, std::move(g));
}

void UndoManager::post(const QString& name) const
{
    NotificationCenter::defaultCenter().postNotification(name, this);
}

void UndoManager::postWillClose(const Group& group)
{
    // The group about to go onto the stack can be undone already: an undo button asking now
    // (the first change of a document) is told so.
    m_closingUndoable = !group.entries.empty();
    post(kWillCloseUndoGroupNotification);
    m_closingUndoable = false;
}

void UndoManager::closeImplicitGroup()
{
    if (!m_implicitOpen)
        return;
    // Explicit groups left open inside it are closed with it.
    m_implicitOpen = false;
    m_floor = 0;
    while (m_open.size() > 1)
        endUndoGrouping();
    Group g = std::move(m_open.back());
    m_open.pop_back();
    postWillClose(g);
    pushGroup(m_undo, std::move(g));
}

void UndoManager::pushGroup(std::vector<Group>& stack, Group group)
{
    if (group.entries.empty())
        return;
    stack.push_back(std::move(group));
    if (&stack == &m_undo)
        trim();
}

void UndoManager::trim()
{
    if (m_levels > 0 && int(m_undo.size()) > m_levels)
        m_undo.erase(m_undo.begin(), m_undo.begin() + (int(m_undo.size()) - m_levels));
}

bool UndoManager::canUndo() const
{
    if (!m_undo.empty() || m_closingUndoable)
        return true;
    return m_implicitOpen && !m_open.empty() && !m_open.front().entries.empty();
}

void UndoManager::run(std::vector<Group>& from, bool undoing)
{
    if (m_undoing || m_redoing || from.empty())
        return;
    Group g = std::move(from.back());
    from.pop_back();
    // The inverses the actions register form one group on the other stack, named alike.
    (undoing ? m_undoing : m_redoing) = true;
    m_open.push_back(Group {});
    m_open.back().name = g.name;
    m_floor = 1;
    for (auto it = g.entries.rbegin(); it != g.entries.rend(); ++it)
        it->action();
    m_floor = 0;
    while (m_open.size() > 1)
        endUndoGrouping();
    Group inverse = std::move(m_open.back());
    m_open.pop_back();
    (undoing ? m_undoing : m_redoing) = false;
    if (undoing) {
        pushGroup(m_redo, std::move(inverse));
    } else {
        pushGroup(m_undo, std::move(inverse));
    }
}

void UndoManager::undo()
{
    closeImplicitGroup();
    if (!m_open.empty() || m_undo.empty() || m_undoing || m_redoing)
        return; // an explicit group is still being built, or nothing to undo
    run(m_undo, true);
    post(kDidUndoChangeNotification);
}

void UndoManager::redo()
{
    closeImplicitGroup();
    if (!m_open.empty() || m_redo.empty() || m_undoing || m_redoing)
        return;
    run(m_redo, false);
    post(kDidRedoChangeNotification);
}

void UndoManager::setActionName(const QString& name)
{
    if (!m_open.empty())
        m_open.back().name = name;
    else if (!m_undo.empty())
        m_undo.back().name = name;
}

QString UndoManager::undoActionName() const
{
    if (m_implicitOpen && !m_open.empty())
        return m_open.front().name;
    return m_undo.empty() ? QString() : m_undo.back().name;
}

QString UndoManager::redoActionName() const
{
    return m_redo.empty() ? QString() : m_redo.back().name;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disabled > 0)
        --m_disabled;
}

void UndoManager::setLevelsOfUndo(int levels)
{
    m_levels = std::max(0, levels);
    trim();
}

void UndoManager::removeAllActions()
{
    m_undo.clear();
    m_redo.clear();
    for (Group& g : m_open)
        g.entries.clear();
}

void UndoManager::removeAllActionsWithTarget(const void* target)
{
    auto strip = [target](std::vector<Group>& groups, bool dropEmpty) {
        for (Group& g : groups)
            g.entries.erase(std::remove_if(g.entries.begin(), g.entries.end(),
                                           [target](const Entry& e) { return e.target == target; }),
                            g.entries.end());
        if (dropEmpty)
            groups.erase(std::remove_if(groups.begin(), groups.end(), [](const Group& g) { return g.entries.empty(); }),
                         groups.end());
    };
    strip(m_undo, true);
    strip(m_redo, true);
    strip(m_open, false);
}

} // namespace platform
