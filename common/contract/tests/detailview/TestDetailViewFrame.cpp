// Stands for the viewer's detail-view plug-in in the tests: a DetailViewFrame that takes the
// settings as the viewer's frame does, makes a detail view with a close button, a control
// view and a menu, and tells the tests how many frames are alive.
#include "common/contract/AddOnView.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/IDetailViewFrame.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/NotificationCenter.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>

namespace {
// Atomic, so the count stays right even if frames are made and destroyed on different threads.
std::atomic<int> g_liveFrames { 0 };
}

// C linkage and default visibility keep the plain name exported, so a test can look it up in the
// loaded plug-in.
extern "C" __attribute__((visibility("default"))) int testDetailViewLiveFrames()
{
    return g_liveFrames.load();
}

class DetailViewFrame : public AddOnView, public IDetailViewFrame {
public:
    DetailViewFrame() { ++g_liveFrames; }
    // The views may already be gone, deleted by their owner window. The QPointers are null by
    // then, and deleting null does nothing.
    ~DetailViewFrame() override
    {
        delete m_detailView.data();
        delete m_controlView.data();
        delete m_menu.data();
        --g_liveFrames;
    }

    // Answers an empty map when the settings are refused. The map only lends its pointers, since
    // the frame still deletes the views in its destructor.
    QVariantMap createDetailViewWithSettings(const std::shared_ptr<DetailViewSettings>& settings) override
    {
        if (!settings)
            return {};
        const QStringList paths = settings->pathList();
        // Must come before the range check. With three paths, no selection becomes index 0 and
        // passes, while index 3 is refused.
        if (settings->selectedIndex() == DetailViewSettings::kNoSelection)
            settings->setSelectedIndex(0);
        if (paths.isEmpty() || settings->selectedIndex() >= quint32(paths.size()) || !settings->closeTarget()
            || !settings->closeAction())
            return {};
        // Kept because the close button needs the settings long after this call has returned.
        m_settings = settings;
        initialize();
        QWidget* addOnView = nullptr;
        QWidget* controlView = nullptr;
        QMenu* menu = nullptr;
        QWidget* owner = settings->ownerWindow();
        // A failing status counts only when there is an owner window. Without one the views are
        // simply made parentless.
        if (AddOnView::createView(owner, &addOnView, &controlView, &menu) != kStatusOK && owner)
            return {};
        m_detailView = new QWidget(owner);
        m_detailView->setObjectName(QStringLiteral("detailView"));
        auto* close = new QPushButton(QStringLiteral("Close"), m_detailView);
        close->setObjectName(QStringLiteral("closeButton"));
        // The detail view is the context object, so the connection ends with it. After the last
        // unInitialize the settings are gone and a click does nothing.
        QObject::connect(close, &QPushButton::clicked, m_detailView, [this] {
            if (m_settings)
                m_settings->sendCloseAction(m_detailView);
        });
        auto* layout = new QVBoxLayout(m_detailView);
        layout->addWidget(close);
        m_controlView = new QWidget(owner);
        m_controlView->setObjectName(QStringLiteral("controlView"));
        // The menu has no parent, so the destructor is what frees it.
        m_menu = new QMenu;
        m_menu->setTitle(paths.at(int(settings->selectedIndex())));
        return { { QLatin1String(kDetailViewKey), QVariant::fromValue<QWidget*>(m_detailView) },
                 { QLatin1String(kControlViewKey), QVariant::fromValue<QWidget*>(m_controlView) },
                 { QLatin1String(kMenuKey), QVariant::fromValue<QMenu*>(m_menu) } };
    }

    // IAddOnView through the base class.
    void initialize() override { AddOnView::initialize(); }
    // The qualified call is needed: an unqualified one would call this override again without end.
    StatusCode createView(QWidget* o, QWidget** a, QWidget** c, QMenu** m) override { return AddOnView::createView(o, a, c, m); }
    bool canDestroyView() override { return AddOnView::canDestroyView(); }
    void destroyView() override { AddOnView::destroyView(); }
    StatusCode updateView() override { return AddOnView::updateView(); }
    void notifyPreferencesChanged() override { AddOnView::notifyPreferencesChanged(); }
    void notifyViewAdded() override { AddOnView::notifyViewAdded(); }
    bool canAcceptLaunchRequest() override { return AddOnView::canAcceptLaunchRequest(); }

    void unInitialize() override
    {
        AddOnView::unInitialize();
        // Read after the base class has run, so only the call that brings the counter to zero
        // posts the notification and drops the settings.
        if (initializeCounter() == 0) {
            platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("Notification_stoptimer"), this);
            m_settings.reset();
        }
    }

private:
    std::shared_ptr<DetailViewSettings> m_settings;
    QPointer<QWidget> m_detailView;
    QPointer<QWidget> m_controlView;
    QPointer<QMenu> m_menu;
};

LUMENO_REGISTER_CLASS(DetailViewFrame, AddOnView)
