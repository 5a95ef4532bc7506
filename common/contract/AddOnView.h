// Default behaviour of an add-on view: an initialise counter guards createView(), and the
// remaining operations do nothing. Subclasses call the base createView() first, stop on a
// non-zero status, then create their views and fill the out-pointers.
#pragma once

#include "common/contract/IAddOnView.h"

#include "platform/core/Object.h"

#include <QPointer>
#include <QWidget>

#include <atomic>

class AddOnView : public platform::Object, public virtual IAddOnView {
public:
    void initialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    bool canDestroyView() override;
    void destroyView() override;
    void unInitialize() override;
    StatusCode updateView() override;
    void notifyPreferencesChanged() override;
    void notifyViewAdded() override;
    bool canAcceptLaunchRequest() override;

    qint32 initializeCounter() const { return m_counter.load(); }
    // Not held: the window clears itself here when it goes away.
    QWidget* ownerWindow() const { return m_ownerWindow.data(); }

private:
    std::atomic<qint32> m_counter { 0 };
    QPointer<QWidget> m_ownerWindow;
};
