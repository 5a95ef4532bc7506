// A start of the application while it runs reaches the running instance as a reopen request:
// unless the request asks for a background job, a minimised main window comes back first.
#pragma once

#include <QString>

class QWidget;

class ReopenRequest {
public:
    ReopenRequest() = delete;

    // True when `window` was minimised and has been restored.
    static bool restoreWindow(QWidget* window, const QString& options);
};
