/*
 * Tests the window before reading the options, so a null window or one that is not minimised
 * returns false at once.
 */
#include "app/launch/ReopenRequest.h"

#include "common/launch/AnalyzeOption.h"

#include <QWidget>

bool ReopenRequest::restoreWindow(QWidget* window, const QString& options)
{
    if (!window || !window->isMinimized())
        return false;
    const int mode = AnalyzeOption::bootMode(options);
    if (mode == 2 || mode == 3)
        return false;
    // Clears only the minimised bit, so a maximised window comes back maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    return true;
}
