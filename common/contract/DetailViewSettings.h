// What a caller fills to open a detail view of one item of a list: the paths, the item shown
// first, the caller's menu and buttons, where to report closing and changes, and the window
// that owns the view. The held fields are read and written under a lock; the targets are not
// held (a target that goes away reads as null), so a caller must outlive the view or clear them.
#pragma once

#include "platform/core/Object.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <mutex>

class IDiraVudeInterface;
class QMenu;
class QWidget;

class DetailViewSettings : public platform::Object {
public:
    // A selector taking one object: sent to its target with the detail view's argument.
    using Action = std::function<void(QObject* target, QObject* argument)>;
    static constexpr quint32 kNoSelection = 0xFFFFFFFFu;

    DetailViewSettings() = default;

    void setCloseTarget(QObject* target, Action action);
    void setUpdateTarget(QObject* target, Action action);

    QStringList pathList() const;
    void setPathList(const QStringList& paths);
    quint32 selectedIndex() const;
    void setSelectedIndex(quint32 index);
    QMenu* contextMenu() const;
    void setContextMenu(QMenu* menu);
    QWidget* actionButtonView() const;
    void setActionButtonView(QWidget* view);
    QObject* closeTarget() const;
    void setCloseTarget(QObject* target);
    Action closeAction() const;
    void setCloseAction(Action action);
    QObject* updateTarget() const;
    void setUpdateTarget(QObject* target);
    Action updateAction() const;
    void setUpdateAction(Action action);
    QVariantMap changeBtnImageDic() const;
    void setChangeBtnImageDic(const QVariantMap& images);
    QVariantMap changeDetailBtnImageDic() const;
    void setChangeDetailBtnImageDic(const QVariantMap& images);
    IDiraVudeInterface* diraVudeInterface() const;
    void setDiraVudeInterface(IDiraVudeInterface* host);
    QVariantMap additionalInformation() const;
    void setAdditionalInformation(const QVariantMap& information);
    QWidget* ownerWindow() const;
    void setOwnerWindow(QWidget* window);

    // Sends the close (update) action to its target; false when either is missing.
    bool sendCloseAction(QObject* argument) const;
    bool sendUpdateAction(QObject* argument) const;

private:
    mutable std::mutex m_lock;
    QStringList m_pathList;
    quint32 m_selectedIndex = 0;
    QPointer<QMenu> m_contextMenu;
    QPointer<QWidget> m_actionButtonView;
    QPointer<QObject> m_closeTarget;
    Action m_closeAction;
    QPointer<QObject> m_updateTarget;
    Action m_updateAction;
    QVariantMap m_changeBtnImageDic;
    QVariantMap m_changeDetailBtnImageDic;
    IDiraVudeInterface* m_diraVudeInterface = nullptr;
    QVariantMap m_additionalInformation;
    QPointer<QWidget> m_ownerWindow;
};
