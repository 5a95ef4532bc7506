// The scan add-on's view as the host sees it. It holds no view of its own: the one shared
// controller owns them. A launch by the scanning program (the return tag "ZUL_Scan") is
// announced by setExecParameters() and taken in by createView() or updateView(), whichever
// comes first.
#pragma once

#include "common/contract/AddOnView.h"
#include "common/contract/IExecParameter.h"

class IDiraVudeInterface;

class ScanView : public AddOnView, public IExecParameter {
public:
    void initialize() override;
    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    StatusCode updateView() override;
    void notifyPreferencesChanged() override;
    bool canAcceptLaunchRequest() override;
    void unInitialize() override;

    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    bool isOptionBootForScan() const { return m_isOptionBootForScan; }

private:
    IDiraVudeInterface* m_host = nullptr;
    bool m_isOptionBootForScan = false;
};
