/*
 * Runs a private D-Bus session bus and reads the program's accessibility tree through it. The
 * constructor starts the bus and puts its address in the environment of the session's program, so
 * it has to run before that program starts. Each call of tree() then runs the Python script above
 * on the same bus and parses the JSON it prints. The static helpers work on the nodes of such a
 * snapshot, and an empty object means "nothing found" throughout.
 */
#include "app/tests/journey/ScreenReader.h"

#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace journey {

namespace {

// Reads the tree of the application named argv[1] and prints it as JSON: role, name, states,
// screen rectangle, the names of the labels of a field and children of every node.
const char* const kReader = R"(
import json, sys
import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi

LABELLED = {'combo box', 'text', 'password text', 'spin button', 'slider', 'list', 'tree', 'table', 'tree table'}

def node(accessible, depth):
    states = accessible.get_state_set()
    extents = accessible.get_extents(Atspi.CoordType.SCREEN)
    children = []
    if depth < 40:
        for i in range(min(accessible.get_child_count(), 2000)):
            child = accessible.get_child_at_index(i)
            if child is not None:
                children.append(node(child, depth + 1))
    role = accessible.get_role_name()
    # The labels a field is read with (a combo box's name is its value; its label says what it is).
    labels = []
    if role in LABELLED:
        for relation in accessible.get_relation_set() or []:
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                for t in range(relation.get_n_targets()):
                    target = relation.get_target(t)
                    if target is not None:
                        labels.append(target.get_name() or '')
    return {'role': role, 'name': accessible.get_name() or '',
            'states': [Atspi.StateType(s).value_nick for s in states.get_states()],
            'rect': [extents.x, extents.y, extents.width, extents.height], 'labelledBy': labels,
            'children': children}

desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is not None and app.get_name() == sys.argv[1]:
        print(json.dumps(node(app, 0)))
        sys.exit(0)
print('null')
)";

} // namespace

ScreenReader::ScreenReader(Session& app)
{
    // The bus of assistive tools that this bus starts keeps its socket in the runtime folder:
    // one of the journey's own, not one that journeys running at the same time share.
    const QString runtime = app.folder() + QLatin1String("/a11y");
    // The XDG rules want a runtime folder that only its owner can enter, and mkpath alone leaves
    // the mode to the umask.
    if (!QDir().mkpath(runtime) || !QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw JourneyError(QStringLiteral("cannot make the folder ") + runtime);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("HOME"), app.home());
    env.remove(QStringLiteral("DISPLAY"));
    m_bus.setProcessEnvironment(env);
    m_bus.setProgram(QStringLiteral("dbus-daemon"));
    // With --nofork the daemon stays the direct child that the destructor can stop; descriptor 1
    // is the standard output read below.
    m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    m_bus.start();
    if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(Session::scaled(20000)))
        throw JourneyError(QStringLiteral("the session bus did not start"));
    // The address comes with a line end, which must not get into the environment variable.
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    app.setProgramEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    app.setProgramEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
}

ScreenReader::~ScreenReader()
{
    m_bus.terminate();
    if (!m_bus.waitForFinished(10000))
        m_bus.kill();
    // Also collects the process after a kill, so that m_bus is not destroyed while its child still
    // runs.
    m_bus.waitForFinished();
}

// Every call is a new snapshot by a new process. The script descends to depth 40 and takes at most
// 2000 children of a node, so anything beyond that is absent here and from find().
QJsonObject ScreenReader::tree() const
{
    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    reader.setProcessEnvironment(env);
    // The system's interpreter, which has the GObject bindings the reader needs.
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), QStringLiteral("Lumeno")});
    // waitForFinished is also false when the interpreter could not be started.
    if (!reader.waitForFinished(Session::scaled(60000)) || reader.exitCode() != 0)
        throw JourneyError(QStringLiteral("the AT-SPI reader failed: ") + QString::fromUtf8(reader.readAllStandardError()));
    // A program not yet on the bus makes the script print null with exit code 0, which parses to
    // an empty object, not an error.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// Reads the whole tree anew; for several lookups in one state, call tree() once and use findNode.
QJsonObject ScreenReader::find(const QString& role, const QString& name) const
{
    return findNode(tree(), [&](const QJsonObject& node) {
        return node.value(QStringLiteral("role")).toString() == role && node.value(QStringLiteral("name")).toString() == name;
    });
}

// Tests a node before its children: with A holding B and D, and B holding C, the order is A, B, C,
// D.
QJsonObject ScreenReader::findNode(const QJsonObject& node, const std::function<bool(const QJsonObject&)>& match)
{
    if (match(node))
        return node;
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray()) {
        const QJsonObject found = findNode(child.toObject(), match);
        // Nodes from the script carry their keys even when the values are empty, so an empty
        // object can only mean no match.
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Looks at direct children only; of several with the same name the first wins.
QJsonObject ScreenReader::childNamed(const QJsonObject& node, const QString& name)
{
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray()) {
        if (child.toObject().value(QStringLiteral("name")).toString() == name)
            return child.toObject();
    }
    return {};
}

bool ScreenReader::hasState(const QJsonObject& node, const QString& state)
{
    // Compares whole entries: "check" does not match "checked".
    return node.value(QStringLiteral("states")).toArray().contains(state);
}

QRect ScreenReader::rectOf(const QJsonObject& node)
{
    const QJsonArray r = node.value(QStringLiteral("rect")).toArray();
    // The script writes x, y, width, height: [100, 50, 200, 30] becomes a rectangle whose right()
    // is 299. A node without "rect" gives zeros, hence an empty rectangle.
    return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
}

} // namespace journey
