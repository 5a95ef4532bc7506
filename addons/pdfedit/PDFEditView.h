// The PDF edit view as the host sees it, opened on the files selected in the library. It holds
// no editing state: the one shared controller of the opening does everything.
#pragma once

#include "common/contract/AddOnView.h"
#include "common/contract/IInputView.h"

class IDiraVudeInterface;

class PDFEditView : public AddOnView, public IInputView {
public:
    // Status of an opening without any file.
    static constexpr StatusCode kStatusNoInputFile = 0x800d0002;

    void initialize() override;
    void unInitialize() override;
    StatusCode setDataSource(const QStringList& paths, int focusIndex) override;
    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    void notifyViewAdded() override;
    bool canDestroyView() override;
    void destroyView() override;
    bool canAcceptLaunchRequest() override { return false; }
    QStringList getResult() override;

    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }

protected:
    // After the first files are in: the reset list, no undo, nothing to save.
    static void settleInitialFiles();

private:
    IDiraVudeInterface* m_host = nullptr;
};
