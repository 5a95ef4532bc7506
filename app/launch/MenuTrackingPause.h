// Pauses the catalog's background registration while a menu of the main menu bar is open.
// Each opening that paused lifts exactly its own pause when it closes; an opening that did
// not pause (a catalog event held the view-manager lock) lifts nothing, so a menu can never
// restart registration that a dialog or an edit still holds paused.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QMenuBar;

class MenuTrackingPause : public QObject {
public:
    using Hook = std::function<void()>;

    // `canPause` tells whether the view-manager lock is free; `pause` and `resume` enter and
    // leave one pause level of the catalog.
    MenuTrackingPause(std::function<bool()> canPause, Hook pause, Hook resume, QObject* parent = nullptr);
    // Lifts the pauses still held.
    ~MenuTrackingPause() override;

    // Follows the menus of `bar`, also those added later; `beforeCommand` runs when one of
    // them opens (the main window commits text editing then).
    void watch(QMenuBar* bar, Hook beforeCommand = {});

    void menuDidBeginTracking();
    void menuWillDidEndTracking();
    // Pauses this holder keeps now.
    int heldPauses() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToBar(const QMenu* menu) const;

    std::function<bool()> m_canPause;
    Hook m_pause;
    Hook m_resume;
    Hook m_beforeCommand;
    QPointer<QMenuBar> m_bar;
    // One entry per open menu: whether its opening paused.
    QList<bool> m_openings;
};
