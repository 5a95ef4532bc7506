/*
 * Presses one key again and again in a window and records each widget that takes the keys,
 * comparing screen grabs from either side of a press to tell whether the focus could be seen.
 * `walkByKeys` fills a `KeyStepWalk`, whose `reached` and `missing` then answer from its stops.
 * Apart from the walk, `readWindow` waits for a window's node in the screen reader's tree, and
 * such a node can be given to `unnamedShownControls`, which searches it for controls without a
 * name.
 */
#include "app/tests/journey/KeyStepWalk.h"

#include "app/tests/journey/ScreenReader.h"

#include <QJsonArray>

#include <algorithm>

namespace journey {

namespace {

// An id that is absent or not a JSON string gives an empty string, so two such widgets count as
// the same one.
QString idOf(const Widget& widget)
{
    return widget.json.value(QStringLiteral("id")).toString();
}

// The pixels of `rect` in both pictures are the same.
bool sameIn(const QImage& a, const QImage& b, const QRect& rect)
{
    // QImage::pixel needs coordinates inside the picture, hence the clipping. A rectangle wholly
    // outside leaves nothing to compare and counts as the same.
    const QRect area = rect & a.rect() & b.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

} // namespace

QString KeyStepWalk::nameOf(const Widget& widget)
{
    QString name = !widget.accessibleName.isEmpty() ? widget.accessibleName
                   : !widget.objectName.isEmpty()   ? widget.objectName
                                                    : widget.className;
    // The place keeps like widgets apart where this text is a key, as in `innerSteps`: "OK
    // (QPushButton at 10,20)" and "OK (QPushButton at 10,60)" are counted separately.
    return QStringLiteral("%1 (%2 at %3,%4)").arg(name, widget.className).arg(widget.rect.x()).arg(widget.rect.y());
}

// Matches the bare names exactly, so a text made by `nameOf`, with its class and place, is not
// what to pass here.
bool KeyStepWalk::reached(const QString& name) const
{
    return std::any_of(stops.cbegin(), stops.cend(),
                       [&](const Widget& w) { return w.accessibleName == name || w.objectName == name; });
}

QStringList KeyStepWalk::missing(const QStringList& names) const
{
    QStringList out;
    for (const QString& name : names) {
        if (!reached(name))
            out.append(name);
    }
    return out;
}

QStringList KeyStepWalk::stopNames() const
{
    QStringList out;
    for (const Widget& w : stops)
        out.append(nameOf(w));
    return out;
}

KeyStepWalk walkByKeys(Session& app, const QString& window, int maxSteps, const QString& key)
{
    KeyStepWalk walk;
    app.moveTo(QPoint(0, 0));
    std::optional<Widget> at;
    // The condition itself stores the widget in `at`; the dereferences below rely on the wait
    // returning only once it held.
    app.waitUntil(QStringLiteral("a widget of \"%1\" has the keys").arg(window), [&] {
        at = app.focusWidget();
        return at && at->window == window;
    });
    const QString first = idOf(*at);
    QImage before = app.grabScreen();
    walk.stops.append(*at);
    for (int step = 0; step < maxSteps; ++step) {
        // Judged while the widget still has the keys. Such a stop cannot take an inner step, since
        // the wait below compares pixels only for a visible one.
        if (!at->visible || at->visibleRect.isEmpty())
            walk.outOfSight.append(KeyStepWalk::nameOf(*at));
        const QString left = idOf(*at);
        app.keyHandled(key);
        // The keys leave the widget, or move inside it (a page's objects): then it looks
        // otherwise.
        std::optional<Widget> now;
        QImage after;
        app.waitUntil(QStringLiteral("%1 moves the keys on from %2").arg(key, KeyStepWalk::nameOf(*at)), [&] {
            now = app.focusWidget();
            // No focused widget at all also counts as having left; the walk then ends further
            // down.
            if (!now || idOf(*now) != left) {
                after = app.grabScreen();
                return true;
            }
            // Grabbed anew at each poll, so a repaint that comes late is still noticed.
            after = app.grabScreen();
            return at->visible && !at->visibleRect.isEmpty() && !sameIn(before, after, at->visibleRect);
        }, 10000);
        // `at` stays, and the new look becomes the one to compare with; otherwise the next poll
        // would see the old change again. Inner steps use up `maxSteps` too: two moves inside a
        // page and a third that leaves it take three steps and count 2 here.
        if (now && idOf(*now) == left) {
            walk.innerSteps[KeyStepWalk::nameOf(*at)] += 1;
            before = after;
            continue;
        }
        // A list's ring may lie just round it, over none of what it shows.
        if (at->visible && !at->visibleRect.isEmpty() && sameIn(before, after, at->visibleRect.adjusted(-4, -4, 4, 4)))
            walk.focusNotShown.append(KeyStepWalk::nameOf(*at));
        // Comes after the comparison above, so the last stop in the window is still judged. The
        // widget outside is not recorded and `closed` stays false.
        if (!now || now->window != window)
            break;
        // The first widget is not appended twice: a round A, B, C, A gives three stops.
        if (idOf(*now) == first) {
            walk.closed = true;
            break;
        }
        at = now;
        walk.stops.append(*at);
        // The grab that showed the old stop without the keys shows the new one with them.
        before = after;
    }
    return walk;
}

const QStringList& controlRoles()
{
    static const QStringList roles {QStringLiteral("push button"), QStringLiteral("check box"), QStringLiteral("combo box"),
                                    QStringLiteral("text"), QStringLiteral("spin button"), QStringLiteral("slider"),
                                    QStringLiteral("toggle button"), QStringLiteral("radio button"), QStringLiteral("list"),
                                    QStringLiteral("tree"), QStringLiteral("table"), QStringLiteral("page tab"),
                                    QStringLiteral("canvas"), QStringLiteral("dialog")};
    return roles;
}

QStringList unnamedShownControls(const QJsonObject& node, const QRect& within, const QStringList& roles)
{
    QStringList unnamed;
    // A node that is not showing hides its whole subtree from the search, whatever state its
    // children report.
    if (!ScreenReader::hasState(node, QStringLiteral("showing")))
        return unnamed;
    const QString role = node.value(QStringLiteral("role")).toString();
    const QRect r = ScreenReader::rectOf(node);
    // A name of blanks counts as none. The middle decides: a control from x 90, 40 wide, has its
    // centre at 109 and is left out of an area covering x 0 to 99. Its children are searched all
    // the same.
    if (roles.contains(role) && node.value(QStringLiteral("name")).toString().trimmed().isEmpty()
        && (within.isNull() || within.contains(r.center())))
        unnamed.append(QStringLiteral("%1 at %2,%3").arg(role).arg(r.x()).arg(r.y()));
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray())
        unnamed += unnamedShownControls(child.toObject(), within, roles);
    return unnamed;
}

QJsonObject readWindow(Session& app, const ScreenReader& reader, const QString& title)
{
    QJsonObject found;
    app.waitUntil(QStringLiteral("a screen reader finds the window \"%1\"").arg(title), [&] {
        // Each poll reads a fresh tree. A window with the right title but no children yet is
        // passed over, so the caller does not search an empty node.
        found = ScreenReader::findNode(reader.tree(), [&](const QJsonObject& node) {
            const QString role = node.value(QStringLiteral("role")).toString();
            return (role == QLatin1String("frame") || role == QLatin1String("dialog") || role == QLatin1String("window"))
                && node.value(QStringLiteral("name")).toString() == title
                && !node.value(QStringLiteral("children")).toArray().isEmpty();
        });
        return !found.isEmpty();
    });
    return found;
}

} // namespace journey
