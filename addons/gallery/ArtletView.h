// The gallery as the host sees it: the view interface and the host's notices about projects
// it changed itself.
#pragma once

#include "common/contract/AddOnView.h"
#include "common/contract/INotifyProjectData.h"

#include <memory>

class ArtletViewController;
class IDiraVudeInterface;

class ArtletView : public AddOnView, public INotifyProjectData {
public:
    // createView's answer when the frame, the zoom bar or the menu is not there.
    static constexpr StatusCode kStatusViewNotCreated = 0x80030002;

    // Defined in the .cpp, where ArtletViewController is a complete type; unique_ptr needs that to
    // delete it.
    ~ArtletView() override;
    void initialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    void notifyViewAdded() override;
    void destroyView() override;
    void unInitialize() override;
    void didDeleteProject(const QString& projectId, const QString& addOnId) override;
    void didRenameProject(const QString& projectId, const QString& addOnId) override;
    void didDuplicateProject(const QString& projectId, const QString& addOnId) override;

    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    // Call before initialize(): a controller already made keeps the pointer it was given.
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    // Null before initialize() and after the last unInitialize().
    ArtletViewController* controller() const { return m_controller.get(); }

private:
    // Not owned; it must stay valid while the controller, which holds the same pointer, is in use.
    IDiraVudeInterface* m_host = nullptr;
    std::unique_ptr<ArtletViewController> m_controller;
};
