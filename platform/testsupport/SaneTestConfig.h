// A private SANE configuration for tests: a folder whose dll.conf enables only the "test"
// backend and whose test.conf sets its picture and scan area, named by SANE_CONFIG_DIR for as
// long as the object lives. SANE reads its configuration when it starts, once per process, so
// a test program makes one of these before its first scan and keeps it.
#pragma once

#include "platform/testsupport/TestSupport.h"

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class SaneTestConfig {
public:
    // `picture`: "Color pattern", "Grid", "Solid black" or "Solid white"; the area in mm.
    explicit SaneTestConfig(const QString& picture = QStringLiteral("Color pattern"), double widthMm = 60,
                            double heightMm = 80);
    bool isValid() const { return m_valid; }
    QString folder() const { return m_dir.path(); }
    // The device the backend offers first.
    static QString deviceName() { return QStringLiteral("test:0"); }

private:
    QTemporaryDir m_dir;
    ScopedEnv m_env;
    bool m_valid = false;
};

} // namespace testsupport
