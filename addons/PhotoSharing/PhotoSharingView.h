// The photo sharing add-on's view interface: binds the photo-search client plug-in that lies
// beside the add-on's main bundle and drives the one screen controller.
#pragma once

#include "common/contract/AddOnView.h"

#include <memory>

class IDiraVudeInterface;
class IPXQLIB;

class PhotoSharingView : public AddOnView {
public:
    PhotoSharingView();
    ~PhotoSharingView() override;

    void initialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    void unInitialize() override;

    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }

private:
    std::unique_ptr<IPXQLIB> m_pxqlibPlugin;
    IDiraVudeInterface* m_host = nullptr;
};
