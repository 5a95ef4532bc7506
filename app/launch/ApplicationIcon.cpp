#include "app/launch/ApplicationIcon.h"

#include <QApplication>
#include <QIcon>

namespace ApplicationIcon {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The installed menu entry's icon, by which the desktop shows the windows.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.lumeno.Lumeno")));
}

} // namespace ApplicationIcon
