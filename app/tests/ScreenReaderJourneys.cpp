// Journeys as a screen reader sees the program: its accessible tree read over AT-SPI, from
// outside the running program, on a session bus of the journey's own.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <functional>

namespace {

const QString kGrid = QStringLiteral("Thumbnails");

// Reads the tree of the application named argv[1] and prints it as JSON: role, name, states,
// screen rectangle and children of every node.
const char* const kReader = R"(
import json, sys
import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi

def node(accessible, depth):
    states = accessible.get_state_set()
    extents = accessible.get_extents(Atspi.CoordType.SCREEN)
    children = []
    if depth < 40:
        for i in range(min(accessible.get_child_count(), 2000)):
            child = accessible.get_child_at_index(i)
            if child is not None:
                children.append(node(child, depth + 1))
    return {'role': accessible.get_role_name(), 'name': accessible.get_name() or '',
            'states': [Atspi.StateType(s).value_nick for s in states.get_states()],
            'rect': [extents.x, extents.y, extents.width, extents.height], 'children': children}

desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is not None and app.get_name() == sys.argv[1]:
        print(json.dumps(node(app, 0)))
        sys.exit(0)
print('null')
)";

// A private session bus for the program and the reader (the bus of assistive tools starts on it
// when asked); the program speaks to assistive tools without waiting to be asked.
class ScreenReaderBus {
public:
    explicit ScreenReaderBus(journey::Session& app)
    {
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_bus.start();
        if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(journey::Session::scaled(20000)))
            throw journey::JourneyError(QStringLiteral("the session bus did not start"));
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        app.setProgramEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        app.setProgramEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }
    ~ScreenReaderBus()
    {
        m_bus.terminate();
        if (!m_bus.waitForFinished(10000))
            m_bus.kill();
        m_bus.waitForFinished();
    }
    ScreenReaderBus(const ScreenReaderBus&) = delete;
    ScreenReaderBus& operator=(const ScreenReaderBus&) = delete;

    // The program's accessible tree; an empty object while the program has not shown up.
    QJsonObject tree() const
    {
        QProcess reader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        reader.setProcessEnvironment(env);
        // The system's interpreter, which has the GObject bindings the reader needs.
        reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), QStringLiteral("Lumeno")});
        if (!reader.waitForFinished(journey::Session::scaled(60000)) || reader.exitCode() != 0)
            throw journey::JourneyError(QStringLiteral("the AT-SPI reader failed: ") + QString::fromUtf8(reader.readAllStandardError()));
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    }

private:
    QProcess m_bus;
    QString m_address;
};

QJsonObject findNode(const QJsonObject& node, const std::function<bool(const QJsonObject&)>& match)
{
    if (match(node))
        return node;
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray()) {
        const QJsonObject found = findNode(child.toObject(), match);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QJsonObject childNamed(const QJsonObject& list, const QString& name)
{
    for (const QJsonValue& child : list.value(QStringLiteral("children")).toArray()) {
        if (child.toObject().value(QStringLiteral("name")).toString() == name)
            return child.toObject();
    }
    return {};
}

bool hasState(const QJsonObject& node, const QString& state)
{
    return node.value(QStringLiteral("states")).toArray().contains(state);
}

QRect rectOf(const QJsonObject& node)
{
    const QJsonArray r = node.value(QStringLiteral("rect")).toArray();
    return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
}

} // namespace

LUMENO_JOURNEY(folder, ScreenReaderReadsThePhotos)
{
    const ScreenReaderBus bus(app);
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    app.openMainWindow({folder});
    const qsizetype photos = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    ASSERT_GE(photos, 2);
    app.waitUntil(QStringLiteral("the grid shows every photo"), [&] { return app.items(kGrid).size() == photos; });
    const QList<journey::Item> shown = app.items(kGrid);

    // The grid is a list by its name, each photo a list item by its file name, where it is shown.
    const auto gridNode = [&] {
        return findNode(bus.tree(), [](const QJsonObject& node) {
            return node.value(QStringLiteral("role")).toString() == QLatin1String("list")
                && node.value(QStringLiteral("name")).toString() == kGrid;
        });
    };
    QJsonObject grid;
    app.waitUntil(QStringLiteral("a screen reader finds the grid and its photos"), [&] {
        grid = gridNode();
        return !grid.isEmpty() && !childNamed(grid, shown.last().name).isEmpty();
    });
    app.screenshot(QStringLiteral("read-by-a-screen-reader"));
    for (const journey::Item& item : shown) {
        const QJsonObject node = childNamed(grid, item.name);
        ASSERT_FALSE(node.isEmpty()) << item.name.toStdString();
        EXPECT_EQ(node.value(QStringLiteral("role")).toString(), QStringLiteral("list item")) << item.name.toStdString();
        EXPECT_TRUE(hasState(node, QStringLiteral("selectable"))) << item.name.toStdString();
        EXPECT_FALSE(hasState(node, QStringLiteral("selected"))) << item.name.toStdString();
        if (item.onScreen) {
            EXPECT_TRUE(hasState(node, QStringLiteral("showing"))) << item.name.toStdString();
            EXPECT_EQ(rectOf(node), item.rect) << item.name.toStdString();
        }
    }

    // A click selects the photo, and the screen reader hears of it.
    const QString second = shown.at(1).name;
    app.clickItem(kGrid, second);
    app.waitUntil(QStringLiteral("a screen reader reads the clicked photo as selected"), [&] {
        const QJsonObject node = childNamed(gridNode(), second);
        return hasState(node, QStringLiteral("selected")) && hasState(node, QStringLiteral("focused"));
    });
    EXPECT_FALSE(hasState(childNamed(gridNode(), shown.at(0).name), QStringLiteral("selected")));
}
