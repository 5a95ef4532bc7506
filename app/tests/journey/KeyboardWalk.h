// A screen walked by the keyboard alone, as a person who uses no pointer meets it, and read by
// a screen reader: Tab is pressed round the active window until the keyboard comes back where it
// began, and the walk says what a person would miss.
//
//     const ScreenReader reader(app);
//     ...
//     expectUsableByKeyboard(walkByKeyboard(app, reader, QStringLiteral("Preferences"),
//                                           {QStringLiteral("oFolderListTableView"), QStringLiteral("okButton")}));
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace journey {

class ScreenReader;
class Session;

struct KeyboardWalk {
    QString window;
    // Where Tab gave the keyboard, in turn: each widget by its accessible name, or by its class
    // and object name when it has none.
    QStringList stops;
    // Controls of the window that a screen reader reads by their role alone (no name, no label).
    QStringList unnamed;
    // The panes and controls asked for that Tab never reached.
    QStringList unreached;
    // Stops where nothing on the screen changed when the keyboard came and went: the focus
    // could not be seen there.
    QStringList unseenFocus;
};

// Walks the active window of that title from wherever its keyboard is. `reach` names (object or
// accessible names) what Tab must come to. At most `maxStops` presses.
KeyboardWalk walkByKeyboard(Session& app, const ScreenReader& reader, const QString& title, const QStringList& reach,
                            int maxStops = 60);

// Presses Tab, at most `maxPresses` times, until the widget of that object or accessible name has
// the keyboard; fails the journey when it never does.
void tabTo(Session& app, const QString& name, int maxPresses = 60);

// Fails the test, naming the window, for each thing the walk found wrong.
void expectUsableByKeyboard(const KeyboardWalk& walk);

// The controls under the node (a window of the reader's tree) that are read by their role alone.
QStringList unnamedControls(const QJsonObject& node);

} // namespace journey
