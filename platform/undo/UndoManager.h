// The undo manager that a document's editor and its models share. Changes register their
// inverse as an action on a target; actions registered within one user action form one
// group, undone together, last first. An action registered while a group is being undone goes
// to the redo stack, and one registered while redoing goes back to the undo stack, so a
// model only ever registers the inverse of what it just did. A new change (neither undoing
// nor redoing) clears the redo stack. Registration can be switched off (nestably), and the
// undo stack keeps at most `levelsOfUndo` groups (0: no limit), dropping the oldest.
//
// Grouping: explicit begin/end pairs nest, and the outermost pair makes one group. With
// groupsByEvent (the default) a registration outside any group opens one that closes when
// the thread's event loop next runs, so one user action (one event) gives one group; without
// an event loop, or with groupsByEvent off and no group open, each registration is a group.
// Undo and redo close an implicit group first.
//
// Notifications (platform::NotificationCenter's default centre, sender: the manager): the
// names below, posted when an undo or a redo is done and when an outermost group closes, so
// that an undo button can follow any manager of the process.
//
// Single-threaded: it belongs to the thread that made it (the editor's main thread).
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class UndoManager {
public:
    using Action = std::function<void()>;

    static inline const QString kDidUndoChangeNotification = QStringLiteral("NSUndoManagerDidUndoChangeNotification");
    static inline const QString kDidRedoChangeNotification = QStringLiteral("NSUndoManagerDidRedoChangeNotification");
    static inline const QString kWillCloseUndoGroupNotification =
        QStringLiteral("NSUndoManagerWillCloseUndoGroupNotification");

    UndoManager();
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Registers the inverse of a change made to `target` (an identity only, never used
    // otherwise); ignored while registration is off.
    void registerUndo(const void* target, Action action);

    void beginUndoGrouping();
    void endUndoGrouping();
    // Closes the group being built and opens a new one in its place, so that what is
    // registered next is undone on its own: the innermost explicit group is ended and begun
    // again; the group of the event is pushed and a new group of the same event opened.
    // Nothing while no group is open or while undoing or redoing.
    void restartUndoGrouping();
    // Open groups, explicit and implicit.
    int groupingLevel() const { return int(m_open.size()); }
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool on) { m_groupsByEvent = on; }

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const { return !m_redo.empty(); }
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }

    // Names the group being built (or the last closed one) for the menu.
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;

    void disableUndoRegistration() { ++m_disabled; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }

    int levelsOfUndo() const { return m_levels; }
    void setLevelsOfUndo(int levels);

    void removeAllActions();
    // Takes out every action of `target` (a model that goes away); groups left empty go.
    void removeAllActionsWithTarget(const void* target);

    // Groups on each stack.
    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }

private:
    struct Entry {
        const void* target;
        Action action;
    };
    struct Group {
        std::vector<Entry> entries;
        QString name;
    };

    void closeImplicitGroup();
    void post(const QString& name) const;
    void postWillClose(const Group& group);
    void pushGroup(std::vector<Group>& stack, Group group);
    void trim();
    void run(std::vector<Group>& from, bool undoing);

    std::vector<Group> m_undo;
    std::vector<Group> m_redo;
    // Groups being built, innermost last; the implicit one is always the outermost.
    std::vector<Group> m_open;
    bool m_implicitOpen = false;
    // Bottom groups of m_open that endUndoGrouping may not close.
    size_t m_floor = 0;
    bool m_groupsByEvent = true;
    bool m_undoing = false;
    bool m_redoing = false;
    int m_disabled = 0;
    int m_levels = 0;
    // A group with actions is being closed (its will-close notice is out).
    bool m_closingUndoable = false;
    // Set while this manager lives: a queued close of an implicit group checks it.
    std::shared_ptr<bool> m_alive;
};

// One undo group for the life of the object (nothing for a null manager).
class UndoGroup {
public:
    explicit UndoGroup(UndoManager* undo)
        : m_undo(undo)
    {
        if (m_undo)
            m_undo->beginUndoGrouping();
    }
    ~UndoGroup()
    {
        if (m_undo)
            m_undo->endUndoGrouping();
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    UndoManager* m_undo;
};

} // namespace platform
