#include "app/tests/journey/KeyboardWalk.h"

#include "app/tests/journey/Journey.h"
#include "app/tests/journey/ScreenReader.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace journey {

namespace {

// What a person acts on or reads from: each needs a name, or a label it is read with.
const QStringList kControlRoles {
    QStringLiteral("push button"), QStringLiteral("toggle button"), QStringLiteral("check box"),
    QStringLiteral("radio button"), QStringLiteral("combo box"), QStringLiteral("text"),
    QStringLiteral("password text"), QStringLiteral("spin button"), QStringLiteral("slider"),
    QStringLiteral("list"), QStringLiteral("tree"), QStringLiteral("table"),
    QStringLiteral("tree table"), QStringLiteral("page tab list"), QStringLiteral("page tab"),
};

// How far round a widget's edge a focus mark is looked for, in and out.
constexpr int kEdge = 3;

bool showing(const QJsonObject& node)
{
    return ScreenReader::hasState(node, QStringLiteral("showing"));
}

bool readByName(const QJsonObject& node)
{
    if (!node.value(QStringLiteral("name")).toString().trimmed().isEmpty()) {
        // On this desktop a combo box's name is its value: what it is comes from its label.
        if (node.value(QStringLiteral("role")).toString() != QLatin1String("combo box"))
            return true;
    }
    for (const QJsonValue& label : node.value(QStringLiteral("labelledBy")).toArray()) {
        if (!label.toString().trimmed().isEmpty())
            return true;
    }
    return false;
}

QString describe(const QJsonObject& node, const QString& within)
{
    const QRect r = ScreenReader::rectOf(node);
    return QStringLiteral("%1 at %2,%3 %4x%5%6")
        .arg(node.value(QStringLiteral("role")).toString())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(within.isEmpty() ? QString() : QStringLiteral(" in \"%1\"").arg(within));
}

void collectUnnamed(const QJsonObject& node, const QString& within, QStringList* unnamed)
{
    if (!showing(node))
        return;
    const QString role = node.value(QStringLiteral("role")).toString();
    if (kControlRoles.contains(role) && !readByName(node))
        unnamed->append(describe(node, within));
    const QString name = node.value(QStringLiteral("name")).toString();
    const QString inside = name.isEmpty() || role == QLatin1String("combo box") ? within : name;
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray())
        collectUnnamed(child.toObject(), inside, unnamed);
}

// The window of that title in the reader's tree of the program.
QJsonObject windowNode(const QJsonObject& program, const QString& title)
{
    for (const QJsonValue& child : program.value(QStringLiteral("children")).toArray()) {
        const QJsonObject window = child.toObject();
        if (window.value(QStringLiteral("name")).toString() == title && showing(window))
            return window;
    }
    return {};
}

// Whether the stop is read by a name: a node that shows at exactly its rectangle, or one of
// its name inside it (a check box is read over its box and text, not its whole width).
bool namedAt(const QJsonObject& node, const Widget& stop, bool* found)
{
    if (!showing(node))
        return false;
    const QRect rect = ScreenReader::rectOf(node);
    const QString name = node.value(QStringLiteral("name")).toString();
    if (rect == stop.rect
        || (!stop.accessibleName.isEmpty() && name == stop.accessibleName && !rect.isEmpty() && stop.rect.contains(rect))) {
        *found = true;
        if (readByName(node))
            return true;
    }
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray()) {
        if (namedAt(child.toObject(), stop, found))
            return true;
    }
    return false;
}

QString stopName(const Widget& widget)
{
    return widget.accessibleName.isEmpty() ? widget.className + QLatin1Char(':') + widget.objectName : widget.accessibleName;
}

// The same widget: its names and its place.
bool sameStop(const Widget& a, const Widget& b)
{
    return a.className == b.className && a.objectName == b.objectName && a.accessibleName == b.accessibleName
        && a.rect == b.rect;
}

// The share, in hundredths, of the band round the rectangle's edge whose pixels differ.
int changedOnEdge(const QImage& before, const QImage& after, const QRect& rect)
{
    const QRect outer = rect.adjusted(-kEdge, -kEdge, kEdge, kEdge) & before.rect() & after.rect();
    const QRect inner = rect.adjusted(kEdge, kEdge, -kEdge, -kEdge);
    int all = 0;
    int changed = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (inner.contains(x, y))
                continue;
            ++all;
            if (before.pixel(x, y) != after.pixel(x, y))
                ++changed;
        }
    }
    return all ? changed * 100 / all : 0;
}

} // namespace

QStringList unnamedControls(const QJsonObject& node)
{
    QStringList unnamed;
    collectUnnamed(node, QString(), &unnamed);
    return unnamed;
}

KeyboardWalk walkByKeyboard(Session& app, const ScreenReader& reader, const QString& title, const QStringList& reach,
                            int maxStops)
{
    KeyboardWalk walk;
    walk.window = title;
    app.waitForActiveWindow(title);

    QJsonObject window;
    app.waitUntil(QStringLiteral("a screen reader finds the window \"%1\"").arg(title), [&] {
        window = windowNode(reader.tree(), title);
        return !window.isEmpty();
    });
    walk.unnamed = unnamedControls(window);

    QList<Widget> stops;
    QList<QImage> seen;
    std::optional<Widget> first = app.focusWidget();
    for (int step = 0; step < maxStops; ++step) {
        const std::optional<Widget> before = app.focusWidget();
        // Once the program has handled the key the keyboard is where it goes; a window with
        // one control keeps it there, and the walk ends.
        app.keyHandled(QStringLiteral("Tab"));
        const std::optional<Widget> now = app.focusWidget();
        if (!now || now->window != title)
            break;
        if (before && sameStop(*now, *before))
            break;
        if (!stops.isEmpty() && sameStop(*now, stops.first()))
            break;
        if (!first)
            first = now;
        stops.append(*now);
        seen.append(app.grabScreen());
        walk.stops.append(stopName(*now));
        if (first && stops.size() > 1 && sameStop(*now, *first))
            break;
    }
    // Where the focus went and where it left: the edge of each stop changes between the two.
    const QImage last = app.grabScreen();
    for (qsizetype i = 0; i < stops.size(); ++i) {
        // The walk ends back where it began: from there the keyboard went on to the first stop.
        const bool closes = i + 1 == stops.size() && i > 0 && first && sameStop(stops[i], *first);
        const QImage& after = i + 1 < seen.size() ? seen[i + 1] : closes ? seen.first() : last;
        if (stops.size() > 1 && changedOnEdge(seen[i], after, stops[i].visibleRect) < 20)
            walk.unseenFocus.append(stopName(stops[i]));
    }
    for (const QString& name : reach) {
        const bool reached = std::any_of(stops.begin(), stops.end(), [&](const Widget& stop) {
            return stop.objectName == name || stop.accessibleName == name;
        });
        if (!reached)
            walk.unreached.append(name);
    }
    // Every stop is read by a name: looked up where it stands in the reader's tree.
    window = windowNode(reader.tree(), title);
    for (const Widget& stop : stops) {
        bool found = false;
        if (!namedAt(window, stop, &found))
            walk.unnamed.append(QStringLiteral("the stop %1%2").arg(stopName(stop), found ? QString() : QStringLiteral(" (not in the reader's tree)")));
    }
    walk.unnamed.removeDuplicates();
    return walk;
}

void tabTo(Session& app, const QString& name, int maxPresses)
{
    const auto there = [&] {
        const std::optional<Widget> focus = app.focusWidget();
        return focus && (focus->objectName == name || focus->accessibleName == name);
    };
    for (int i = 0; i < maxPresses && !there(); ++i)
        app.key(QStringLiteral("Tab"));
    app.waitUntil(QStringLiteral("Tab brings the keyboard to %1").arg(name), there);
}

void expectUsableByKeyboard(const KeyboardWalk& walk)
{
    const std::string where = walk.window.toStdString();
    const auto list = [](const QStringList& items) { return items.join(QStringLiteral("; ")).toStdString(); };
    EXPECT_TRUE(walk.unnamed.isEmpty()) << where << ": read by their role alone: " << list(walk.unnamed);
    EXPECT_TRUE(walk.unreached.isEmpty()) << where << ": Tab never reaches " << list(walk.unreached) << "; it went "
                                          << walk.stops.join(QStringLiteral(" > ")).toStdString();
    EXPECT_TRUE(walk.unseenFocus.isEmpty()) << where << ": nothing shows that these have the keyboard: " << list(walk.unseenFocus);
}

} // namespace journey
