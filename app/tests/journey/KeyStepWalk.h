// A screen walked by the keyboard as a person walks it: Tab pressed again and again from where
// the keys are, once round, each stop looked at on the screen; and what a screen reader reads
// of the controls shown.
#pragma once

#include "app/tests/journey/Journey.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace journey {

class ScreenReader;

// One round of Tab (or Shift+Tab) through a window.
struct KeyStepWalk {
    // Each widget that took the keys, in the order they came, once.
    QList<Widget> stops;
    // How each stop is called in the lists below: its accessible name, else its object name,
    // else its class, with its place on the screen.
    static QString nameOf(const Widget& widget);
    // Stops that looked the same on the screen with the keys and without them.
    QStringList focusNotShown;
    // Stops that had the keys where nobody sees them (hidden, or clipped away).
    QStringList outOfSight;
    // Stops where Tab moved the keys inside the widget (from object to object of a page) before
    // they left it: how many times, by nameOf.
    QMap<QString, int> innerSteps;
    // The walk came back to where it began (rather than ending after its most steps).
    bool closed = false;

    // Whether a stop of that accessible or object name was reached.
    bool reached(const QString& name) const;
    // Of `names`, those no stop bears.
    QStringList missing(const QStringList& names) const;
    QStringList stopNames() const;
};

// Tab (or `key`) pressed once a step from the widget that has the keys until they come back to
// it or `maxSteps` were taken; a step that leaves the keys in the widget but changes how it
// looks is a step inside it. The pointer is first moved to the screen's corner, away from
// every window, so that nothing is drawn as under it. Each stop is looked at on the screen
// while it has the keys and again once they left it: the same pixels mean its focus does not
// show. Stops outside `window` (its title) end the walk.
KeyStepWalk walkByKeys(Session& app, const QString& window, int maxSteps = 60, const QString& key = QStringLiteral("Tab"));

// The roles a person acts on.
const QStringList& controlRoles();

// The controls of `node` and below that a screen reader finds shown on the screen and reads by
// role alone (no name): each as "role at x,y"; only those whose middle lies in `within` when
// it is given (one screen of a window).
QStringList unnamedShownControls(const QJsonObject& node, const QRect& within = QRect(), const QStringList& roles = controlRoles());

// The node of the window with that title (a frame or a dialog), once the screen reader finds it
// with children; fails the journey when it does not.
QJsonObject readWindow(Session& app, const ScreenReader& reader, const QString& title);

} // namespace journey
