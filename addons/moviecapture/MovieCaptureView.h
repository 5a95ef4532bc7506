// The movie capture screen as the host sees it, one object per visit: it takes the movie
// from the selection, opens it in the shared view controller and hands the screen's view,
// control bar and menu to the host. The last view to go releases the shared controller.
#pragma once

#include "common/contract/AddOnView.h"
#include "common/contract/IInputView.h"

#include <QString>

class IDiraVudeInterface;
class MovieCaptureViewController;

class MovieCaptureView : public AddOnView, public IInputView {
public:
    StatusCode setDataSource(const QStringList& paths, int focusIndex) override;
    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    void initialize() override;
    bool canDestroyView() override { return true; }
    void destroyView() override;
    void unInitialize() override;
    StatusCode updateView() override { return AddOnView::updateView(); }
    void notifyPreferencesChanged() override { AddOnView::notifyPreferencesChanged(); }
    void notifyViewAdded() override;
    bool canAcceptLaunchRequest() override;

    // The step of createView() that opens the movie.
    virtual StatusCode restoreSettings(MovieCaptureViewController* controller);
    virtual void setDefaultSettings(MovieCaptureViewController* controller);
    void saveSettings();

    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }

    // The movie opened last in this run of the add-on.
    static QString originalMoviePath();
    static void setOriginalMoviePath(const QString& path);

private:
    IDiraVudeInterface* m_host = nullptr;
    QString m_filePath;
};
