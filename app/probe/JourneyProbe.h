// The journey tests' window into the running program. It exists only when the environment
// names its socket (LUMENO_JOURNEY_PROBE): then it listens there, accepts only peers of this
// user, and answers one query a line (JSON) about what is shown: the top-level windows, the
// widgets of an accessible or object name with their screen rectangles and texts (and, for a
// view that says so, whether what it shows is still on its way), the
// painted items of a list, the open menus and the current alert (any top-level window that
// reports something, modal or not); and, before a screenshot, it paints what is pending and
// answers once the X server shows it; it counts the keys let go that the program handled. It reads only; the tests give their input through the X
// server, as a person does.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>

#include <memory>

class LocalSocketServer;

class JourneyProbe : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kSocketVariable = "LUMENO_JOURNEY_PROBE";

    // Starts the probe when the variable is set; says why on stderr when it cannot listen.
    static void startFromEnvironment(QObject* parent);

protected:
    // Counts the keys let go that reach the program (see "keysReleased").
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QJsonObject answer(const QJsonObject& query);
    explicit JourneyProbe(QObject* parent);
    ~JourneyProbe() override;
    bool listen(const QString& path);

    std::unique_ptr<LocalSocketServer> m_server;
};
