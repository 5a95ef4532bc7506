// What a screen reader reads of the program: its accessible tree over AT-SPI, read from outside
// the running program on a session bus of the journey's own.
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>

#include <functional>

namespace journey {

class Session;

// Made before the program starts: the program speaks to assistive tools on this bus without
// waiting to be asked.
class ScreenReader {
public:
    explicit ScreenReader(Session& app);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // The program's tree (role, name, states, rect and children of each node); empty while the
    // program has not shown up.
    QJsonObject tree() const;
    // The first node of the tree, depth first, with that role and name; empty when none.
    QJsonObject find(const QString& role, const QString& name) const;

    static QJsonObject findNode(const QJsonObject& node, const std::function<bool(const QJsonObject&)>& match);
    static QJsonObject childNamed(const QJsonObject& node, const QString& name);
    static bool hasState(const QJsonObject& node, const QString& state);
    static QRect rectOf(const QJsonObject& node);

private:
    QProcess m_bus;
    QString m_address;
};

} // namespace journey
