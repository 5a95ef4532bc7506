/*
 * Pauses something while menus of one menu bar are open and resumes it as they close. The event
 * filter turns the showing and hiding of those menus into begin and end calls, and m_openings
 * keeps one entry for each open menu, telling whether its opening paused. Each end takes back the
 * latest entry, so pauses and resumes stay paired.
 */
#include "app/launch/MenuTrackingPause.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

MenuTrackingPause::MenuTrackingPause(std::function<bool()> canPause, Hook pause, Hook resume, QObject* parent)
    : QObject(parent)
    , m_canPause(std::move(canPause))
    , m_pause(std::move(pause))
    , m_resume(std::move(resume))
{
}

MenuTrackingPause::~MenuTrackingPause()
{
    if (QCoreApplication* app = QCoreApplication::instance(); app && m_bar)
        app->removeEventFilter(this);
    // Menus still open here get their end now, so that no pause outlives the object.
    while (!m_openings.isEmpty())
        menuWillDidEndTracking();
}

void MenuTrackingPause::watch(QMenuBar* bar, Hook beforeCommand)
{
    m_bar = bar;
    m_beforeCommand = std::move(beforeCommand);
    // Menus pop up as windows of their own; their showing and hiding is seen application-wide.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void MenuTrackingPause::menuDidBeginTracking()
{
    // Asked once at each opening; without a canPause hook the answer is yes.
    const bool pauses = !m_canPause || m_canPause();
    if (pauses && m_pause)
        m_pause();
    m_openings.append(pauses);
}

void MenuTrackingPause::menuWillDidEndTracking()
{
    if (m_openings.isEmpty())
        return;
    // With openings true, then false, the first end resumes nothing and the second calls the
    // resume hook.
    if (m_openings.takeLast() && m_resume)
        m_resume();
}

int MenuTrackingPause::heldPauses() const
{
    return int(std::count(m_openings.begin(), m_openings.end(), true));
}

bool MenuTrackingPause::belongsToBar(const QMenu* menu) const
{
    if (!m_bar)
        return false;
    // Up the chain of menus that hold this one, to the bar.
    for (int depth = 0; menu && depth < 16; ++depth) {
        // A submenu of a bar menu is found on the second pass: its action belongs to the menu,
        // whose own action belongs to the bar.
        const QList<QObject*> holders = menu->menuAction()->associatedObjects();
        if (holders.contains(m_bar.data()))
            return true;
        const QMenu* parentMenu = nullptr;
        for (QObject* holder : holders) {
            if (auto* m = qobject_cast<QMenu*>(holder)) {
                parentMenu = m;
                break;
            }
        }
        menu = parentMenu;
    }
    return false;
}

bool MenuTrackingPause::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !belongsToBar(menu))
        return false;
    if (event->type() == QEvent::Show) {
        // Runs for the first menu only, not for submenus opened while it is up.
        if (m_beforeCommand && m_openings.isEmpty())
            m_beforeCommand();
        menuDidBeginTracking();
    } else {
        menuWillDidEndTracking();
    }
    // The filter only watches; the menu still gets the event.
    return false;
}
