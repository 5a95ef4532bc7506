#include "platform/undo/UndoManager.h"

#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::UndoManager;

// A list model that registers the inverse of every change, as the document models do.
struct Model {
    UndoManager* undo;
    std::vector<int> items;

    void insert(int value, size_t at)
    {
        items.insert(items.begin() + long(at), value);
        undo->registerUndo(this, [this, at] { remove(at); });
    }
    void remove(size_t at)
    {
        const int value = items[at];
        items.erase(items.begin() + long(at));
        undo->registerUndo(this, [this, value, at] { insert(value, at); });
    }
};

TEST(UndoManager, InversesRegisteredWhileUndoingBecomeTheRedo)
{
    UndoManager undo;
    undo.setGroupsByEvent(false);
    Model m { &undo, {} };
    m.insert(1, 0);
    m.insert(2, 1);
    m.insert(3, 2);
    ASSERT_EQ(undo.undoCount(), 3);
    undo.undo();
    undo.undo();
    EXPECT_EQ(m.items, (std::vector<int> { 1 }));
    EXPECT_EQ(undo.redoCount(), 2);
    EXPECT_FALSE(undo.isUndoing());
    undo.redo();
    EXPECT_EQ(m.items, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(undo.undoCount(), 2);
    EXPECT_EQ(undo.redoCount(), 1);
    // Undo and redo alternate without growing either stack.
    for (int i = 0; i < 3; ++i) {
        undo.undo();
        undo.redo();
    }
    EXPECT_EQ(m.items, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(undo.undoCount(), 2);
    // A new change drops what could be redone.
    m.insert(9, 0);
    EXPECT_FALSE(undo.canRedo());
    undo.redo();
    EXPECT_EQ(m.items, (std::vector<int> { 9, 1, 2 }));
}

TEST(UndoManager, OneUserActionIsOneGroupUndoneLastFirst)
{
    UndoManager undo;
    Model m { &undo, { 1, 2, 3, 4, 5 } };
    // Explicit groups nest into the outermost one; the actions run last first, so the
    // removals at positions 1 and then 2 (of the shortened list) come back in place.
    undo.beginUndoGrouping();
    m.remove(1);
    undo.beginUndoGrouping();
    m.remove(2);
    undo.endUndoGrouping();
    undo.setActionName(QStringLiteral("Remove Pages"));
    undo.endUndoGrouping();
    EXPECT_EQ(m.items, (std::vector<int> { 1, 3, 5 }));
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Remove Pages"));
    undo.undo();
    EXPECT_EQ(m.items, (std::vector<int> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Remove Pages"));
    undo.redo();
    EXPECT_EQ(m.items, (std::vector<int> { 1, 3, 5 }));
    undo.undo();

    // By event: what one turn of the event loop registers is one group.
    m.insert(7, 0);
    m.insert(8, 0);
    EXPECT_EQ(undo.groupingLevel(), 1);
    EXPECT_TRUE(undo.canUndo());
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.groupingLevel(), 0);
    m.insert(6, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.undoCount(), 2);
    undo.undo();
    undo.undo();
    EXPECT_EQ(m.items, (std::vector<int> { 1, 2, 3, 4, 5 }));
    // Undo closes a group still open in this turn.
    m.remove(0);
    undo.undo();
    EXPECT_EQ(m.items, (std::vector<int> { 1, 2, 3, 4, 5 }));
    // An unbalanced end inside an action cannot close the group an undo is filling.
    undo.setGroupsByEvent(false);
    undo.registerUndo(&m, [&] {
        undo.endUndoGrouping();
        m.remove(0);
    });
    undo.undo();
    EXPECT_EQ(m.items, (std::vector<int> { 2, 3, 4, 5 }));
    EXPECT_EQ(undo.redoCount(), 1);
}

TEST(UndoManager, RegistrationOffLevelsAndTargets)
{
    UndoManager undo;
    undo.setGroupsByEvent(false);
    Model a { &undo, {} };
    Model b { &undo, {} };
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    a.insert(1, 0);
    undo.enableUndoRegistration();
    a.insert(2, 0);
    EXPECT_EQ(undo.undoCount(), 0) << "off until every disable is matched";
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());

    undo.setLevelsOfUndo(3);
    for (int i = 0; i < 5; ++i)
        a.insert(10 + i, 0);
    EXPECT_EQ(undo.undoCount(), 3);
    for (int i = 0; i < 5; ++i)
        undo.undo();
    EXPECT_EQ(a.items, (std::vector<int> { 11, 10, 2, 1 })) << "the two oldest changes fell off";

    undo.removeAllActions();
    a.insert(5, 0);
    b.insert(6, 0);
    undo.beginUndoGrouping();
    a.insert(7, 0);
    b.insert(8, 0);
    undo.endUndoGrouping();
    undo.removeAllActionsWithTarget(&a);
    EXPECT_EQ(undo.undoCount(), 2);
    undo.undo();
    EXPECT_EQ(b.items, (std::vector<int> { 6 }));
    EXPECT_EQ(a.items.front(), 7) << "a's actions are gone";
    undo.undo();
    EXPECT_TRUE(b.items.empty());
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, RestartSplitsTheGroupOfOneEvent)
{
    UndoManager undo;
    Model m { &undo, {} };
    // Within one event: the restart closes what was registered so far, and what follows is
    // undone on its own.
    m.insert(1, 0);
    m.insert(2, 1);
    undo.restartUndoGrouping();
    m.insert(3, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.groupingLevel(), 0);
    ASSERT_EQ(undo.undoCount(), 2);
    undo.undo();
    EXPECT_EQ(m.items, (std::vector<int> { 1, 2 }));
    undo.undo();
    EXPECT_TRUE(m.items.empty());

    // An explicit group is ended and begun again at the same depth.
    undo.setGroupsByEvent(false);
    undo.beginUndoGrouping();
    m.insert(4, 0);
    undo.restartUndoGrouping();
    m.insert(5, 0);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 2);
    // Nothing open: nothing happens.
    undo.restartUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 2);
}

TEST(UndoManager, PostsUndoRedoAndGroupClosing)
{
    UndoManager undo;
    undo.setGroupsByEvent(false);
    Model m { &undo, {} };
    QStringList seen;
    const void* owner = &seen;
    for (const QString& name : { UndoManager::kDidUndoChangeNotification, UndoManager::kDidRedoChangeNotification,
                                 UndoManager::kWillCloseUndoGroupNotification })
        platform::NotificationCenter::defaultCenter().addObserver(
            name, nullptr,
            [&](const platform::Notification& n) {
                seen << n.name.mid(13, 4) + (n.sender == &undo ? QString() : QStringLiteral("?"));
            },
            owner);
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    m.insert(1, 0);
    undo.endUndoGrouping(); // nested: not a closing group
    undo.endUndoGrouping();
    undo.undo();
    undo.redo();
    undo.redo(); // nothing to redo: nothing done, nothing posted
    platform::NotificationCenter::defaultCenter().removeObservers(owner);
    EXPECT_EQ(seen, (QStringList { "Will", "DidU", "DidR" }));
}

// An undo button that follows the closing notice is on after the first change of all, whether
// the change came in an explicit group or in the group of its event.
TEST(UndoManager, TheFirstClosingGroupCanBeUndoneWhenItsNoticeIsOut)
{
    for (const bool explicitGroup : { true, false }) {
        SCOPED_TRACE(explicitGroup);
        UndoManager undo;
        Model m { &undo, {} };
        std::vector<bool> undoable;
        const void* owner = &undoable;
        platform::NotificationCenter::defaultCenter().addObserver(
            UndoManager::kWillCloseUndoGroupNotification, nullptr,
            [&](const platform::Notification&) { undoable.push_back(undo.canUndo()); }, owner);
        if (explicitGroup)
            undo.beginUndoGrouping();
        m.insert(1, 0);
        if (explicitGroup)
            undo.endUndoGrouping();
        QCoreApplication::processEvents();
        platform::NotificationCenter::defaultCenter().removeObservers(owner);
        EXPECT_EQ(undoable, std::vector<bool> { true });
        EXPECT_TRUE(undo.canUndo());
    }
}

} // namespace
