// The view interface of the content site: connects the host's view life cycle to the shared
// web view screen, and takes the launch options that open the site: -f="QDK_DispDXRContents"
// with a -d file holding the site address, or -f="QDK_DXR" for the usual address.
#pragma once

#include "common/contract/AddOnView.h"
#include "common/contract/IExecParameter.h"

class MaterialBrowserView : public AddOnView, public IExecParameter {
public:
    void initialize() override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    void notifyViewAdded() override;
    void destroyView() override;
    StatusCode updateView() override;
    StatusCode setExecParameters(const QString& launchOptions) override;
    bool checkLocalStatus();

    bool externalRequest() const { return m_externalRequest; }
    QString externalURL() const { return m_externalURL; }

    // The folder where other programs of ours leave the address file for QDK_DispDXRContents,
    // and whether a path is one of those files (only such a file is deleted after reading).
    static QString handOffFolder();
    static bool isHandOffFile(const QString& path);

private:
    bool m_externalRequest = false;
    QString m_externalURL;
};
