/*
 * Turns a viewer's key presses into notifications and ties a context menu to a viewing surface.
 * handleKey reads the key through DetailViewKeyCodes, picks at most one notification and sends it
 * through post. attachContextMenu works apart from that and can be called again to swap or remove
 * the menu.
 */
#include "addons/viewer/frame/DetailViewKeyCommands.h"

#include "addons/viewer/frame/DetailViewKeyCodes.h"
#include "addons/viewer/frame/DetailViewNotifications.h"

#include "platform/core/NotificationCenter.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

void DetailViewKeyCommands::post(const DetailViewSettings* settings, const char* name, const QVariantMap& userInfo)
{
    platform::NotificationCenter::defaultCenter().postNotification(QLatin1String(name), settings, userInfo);
}

void DetailViewKeyCommands::handleKey(const DetailViewSettings* settings, const QKeyEvent* event)
{
    using namespace DetailViewKeyCodes;
    const int code = keyCode(event);
    const quint32 flags = modifierFlags(event);
    if (flags & kCommandFlag) {
        if (code == kDelete || code == kP) {
            const int tag = code == kDelete ? DetailViewNotifications::kDeleteMenuItemTag
                                            : DetailViewNotifications::kPrintMenuItemTag;
            post(settings, DetailViewNotifications::kExecContextMenu,
                 {{QLatin1String(DetailViewNotifications::kMenuItemTagKey), tag}});
        }
        // Leaves even when no command matched, so an arrow with Command held does not step through
        // the files.
        return;
    }
    if (flags & kShiftFlag)
        return;
    if (code == kRightArrow)
        post(settings, DetailViewNotifications::kNext);
    else if (code == kLeftArrow)
        post(settings, DetailViewNotifications::kPrevious);
}

void DetailViewKeyCommands::attachContextMenu(QWidget* surface, QMenu* menu)
{
    if (!surface)
        return;
    // A scroll area takes its viewport's context-menu requests itself (at viewport positions).
    QWidget* owner = surface;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(surface->parentWidget()); area && area->viewport() == surface)
        owner = area;
    // Drops all connections of this signal on the owner, whoever made them; otherwise a second
    // call would leave the earlier menu opening as well.
    QObject::disconnect(owner, &QWidget::customContextMenuRequested, nullptr, nullptr);
    owner->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    if (!menu)
        return;
    // The connection does not own the menu and may outlive it, so a deleted menu simply no longer
    // opens.
    QPointer<QMenu> held(menu);
    QObject::connect(owner, &QWidget::customContextMenuRequested, surface, [surface, held](const QPoint& at) {
        if (held)
            held->popup(surface->mapToGlobal(at));
    });
}
