/*
 * Holds what the opener of a detail view and the view itself share, with the accessors taking
 * m_lock for one read or write each. Getters return copies or pointers, so no reference to a field
 * outlives the lock. The send methods fetch target and action through those getters and then call
 * the action unlocked. Widgets, menu and targets sit in QPointers and read as null once deleted,
 * whereas the host interface is a plain pointer.
 */
#include "common/contract/DetailViewSettings.h"

#include "platform/core/ClassRegistry.h"

#include <QMenu>
#include <QWidget>

LUMENO_REGISTER_CLASS(DetailViewSettings, platform::Object)

void DetailViewSettings::setCloseTarget(QObject* target, Action action)
{
    // Replaces target and action together; the one-argument overload changes the target alone and
    // keeps the action.
    std::lock_guard<std::mutex> guard(m_lock);
    m_closeTarget = target;
    m_closeAction = std::move(action);
}

void DetailViewSettings::setUpdateTarget(QObject* target, Action action)
{
    // A null target or an empty action turns update reporting off, since sendUpdateAction() then
    // returns false.
    std::lock_guard<std::mutex> guard(m_lock);
    m_updateTarget = target;
    m_updateAction = std::move(action);
}

QStringList DetailViewSettings::pathList() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The copy is cheap because QStringList is implicitly shared, and a later setPathList() does
    // not alter it.
    return m_pathList;
}

void DetailViewSettings::setPathList(const QStringList& paths)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pathList = paths;
}

quint32 DetailViewSettings::selectedIndex() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_selectedIndex;
}

void DetailViewSettings::setSelectedIndex(quint32 index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Stored without a range check against the path list, so the two can be set in either order.
    m_selectedIndex = index;
}

QMenu* DetailViewSettings::contextMenu() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_contextMenu.data();
}

void DetailViewSettings::setContextMenu(QMenu* menu)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The menu is tracked but not owned: whoever created it still has to delete it.
    m_contextMenu = menu;
}

QWidget* DetailViewSettings::actionButtonView() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_actionButtonView.data();
}

void DetailViewSettings::setActionButtonView(QWidget* view)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_actionButtonView = view;
}

QObject* DetailViewSettings::closeTarget() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_closeTarget.data();
}

void DetailViewSettings::setCloseTarget(QObject* target)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_closeTarget = target;
}

DetailViewSettings::Action DetailViewSettings::closeAction() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Returned as a copy, so the caller can run it after the lock is released, even if
    // setCloseAction() replaces the stored one meanwhile.
    return m_closeAction;
}

void DetailViewSettings::setCloseAction(Action action)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The parameter is already this call's own copy, so moving it avoids copying the callable
    // again.
    m_closeAction = std::move(action);
}

QObject* DetailViewSettings::updateTarget() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_updateTarget.data();
}

void DetailViewSettings::setUpdateTarget(QObject* target)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_updateTarget = target;
}

DetailViewSettings::Action DetailViewSettings::updateAction() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_updateAction;
}

void DetailViewSettings::setUpdateAction(Action action)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_updateAction = std::move(action);
}

QVariantMap DetailViewSettings::changeBtnImageDic() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_changeBtnImageDic;
}

void DetailViewSettings::setChangeBtnImageDic(const QVariantMap& images)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_changeBtnImageDic = images;
}

QVariantMap DetailViewSettings::changeDetailBtnImageDic() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_changeDetailBtnImageDic;
}

void DetailViewSettings::setChangeDetailBtnImageDic(const QVariantMap& images)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_changeDetailBtnImageDic = images;
}

IDiraVudeInterface* DetailViewSettings::diraVudeInterface() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_diraVudeInterface;
}

void DetailViewSettings::setDiraVudeInterface(IDiraVudeInterface* host)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Nothing resets this pointer when the host goes away, so the host must outlive its use
    // through these settings.
    m_diraVudeInterface = host;
}

QVariantMap DetailViewSettings::additionalInformation() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_additionalInformation;
}

void DetailViewSettings::setAdditionalInformation(const QVariantMap& information)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_additionalInformation = information;
}

QWidget* DetailViewSettings::ownerWindow() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ownerWindow.data();
}

void DetailViewSettings::setOwnerWindow(QWidget* window)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ownerWindow = window;
}

// Each getter releases m_lock before returning, so the action runs unlocked. This matters because
// std::mutex is not recursive: an action that calls back into setCloseTarget(), for example, would
// deadlock under the lock.
bool DetailViewSettings::sendCloseAction(QObject* argument) const
{
    QObject* target = closeTarget();
    const Action action = closeAction();
    // Calling an empty std::function throws std::bad_function_call, and a deleted target reads as
    // null, so both are tested first.
    if (!target || !action)
        return false;
    action(target, argument);
    // True means that the action was called; it carries no result from the action itself.
    return true;
}

bool DetailViewSettings::sendUpdateAction(QObject* argument) const
{
    QObject* target = updateTarget();
    // Fetched as a copy before the call, so an action that replaces itself through
    // setUpdateAction() does not destroy the callable that is running.
    const Action action = updateAction();
    if (!target || !action)
        return false;
    action(target, argument);
    return true;
}
