// The content site in a web view, with the control bar and menu the host places around it.
// The site's page starts downloads through the script bridge, which answers only pages of the
// configured site's origin in the main frame: InvokeMeFromJavascript(x, "<archive>,<description>")
// with any first argument but "executeDownload". Downloads run one after another under a
// progress sheet on the main window (with Cancel), the description of each fetched on a
// thread of its own so that the window never waits; their outcome is shown when each ends.
#pragma once

#include "addons/PremiumMaterial/download/MaterialDownloadOperation.h"

#include "common/util/GXWebViewController.h"

#include <QPointer>

#include <deque>
#include <memory>
#include <thread>

class MaterialProgressWindowController;
class MaterialWebViewModel;
class QMenu;
class QSlider;
class GXHUDButton;

class MaterialWebViewController : public GXWebViewController, public IGXURLConnectionOperationDelegate {
public:
    explicit MaterialWebViewController(MaterialWebViewModel* model, QWidget* parent = nullptr);
    ~MaterialWebViewController() override;

    QWidget* controlView() const { return m_controlView; }
    QMenu* menu() const;
    // A new copy of the menu for the host; its reload item follows isEnable.
    QMenu* cloneMenu();

    bool showLegalAgreementWindow();
    bool isActive() const { return m_activeCount > 0; }
    void setIsActive(bool active);
    void enter() { setIsActive(true); }
    void leave() { setIsActive(false); }
    void refresh();
    void loadWebView();
    void setHiddenWebView(bool hidden);
    bool isEnable() const { return m_isEnable; }
    void setIsEnable(bool enable);
    bool isLoadedURL() const { return m_isLoadedURL; }

    void executeDownload(const QString& argument);
    // Main thread: downloads queued or running.
    bool isDownloading() const { return !m_queue.empty(); }
    void materialProgressWindowControllerDidCancel();
    MaterialProgressWindowController* progressWindowController() const { return m_progress.get(); }

    void wasInvokedFromJavascript(const QVariant& argument1, const QVariant& argument2) override;
    void operationCompleted(GXURLConnectionOperation* operation) override;

private:
    struct Download {
        std::shared_ptr<MaterialDownloadOperation> operation;
        platform::URLRequest description;
    };

    void buildControlView();
    void startNextDownload();
    void descriptionDidArrive(MaterialDownloadOperation* operation);
    void downloadDidEnd(MaterialDownloadOperation* operation);
    // Takes the finished head of the queue off; the sheet goes with the last one.
    void finishHead();
    void loadDidFail();

    MaterialWebViewModel* m_model;
    QPointer<QWidget> m_controlView;
    QPointer<QMenu> m_menu;
    QPointer<QMenu> m_cloneMenu;
    QSlider* m_slider = nullptr;
    GXHUDButton* m_zoomInButton = nullptr;
    GXHUDButton* m_zoomOutButton = nullptr;
    // The head is the download under way: its description, then its archive.
    std::deque<Download> m_queue;
    std::thread m_descriptionFetch;
    bool m_isEnable = false;
    bool m_isLoadedURL = false;
    qint32 m_activeCount = 0;
    std::unique_ptr<MaterialProgressWindowController> m_progress;
};
