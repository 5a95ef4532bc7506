// The one controller of the movie capture screen while it exists: it owns the screens shown
// in the host's right-hand area (the player screen here), the control bar under them and the
// add-on's menu; it switches screens, routes the control bar's and the menu's commands to the
// screen in front, shows the remote control only on the player screen, keeps the usage
// counters and remembers whether frames were saved. Reached through sharedController().
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class IDiraVudeInterface;
class MovieCaptureControlViewController;
class MovieCaptureFrameExport;
class MovieCapturePlayerViewController;
class QAction;
class QMenu;
class QVBoxLayout;
class SurveyWrapper;

namespace platform {
class Object;
}

class MovieCaptureViewController : public QWidget {
    Q_OBJECT
public:
    // Tags of the menu items: the host's command tags.
    static constexpr int kTagOpen = 110;
    static constexpr int kTagDelete = 130;
    static constexpr int kTagSave = 140;
    static constexpr int kTagPrint = 150;
    static constexpr int kTagSelectAll = 240;
    static constexpr const char* kCounterFileName = "MovieCapture.srv";

    static MovieCaptureViewController* sharedController();
    static bool isInitializedSharedController();
    static void sharedRelease();

    ~MovieCaptureViewController() override;

    void setNotificationWithParent(QWidget* window);
    QWidget* parentWindow() const { return m_parentWindow; }
    void setDiraVudeIF(IDiraVudeInterface* host);
    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    void setAddOnView(platform::Object* view) { m_addOnView = view; }
    platform::Object* addOnView() const { return m_addOnView; }

    void showPlayerView();
    void setMovieCaptureMode(int mode);
    int movieCaptureMode() const { return m_movieCaptureMode; }
    void updateInfoView();

    void showRemocon(bool show);
    void remoconShouldShow();
    void setCanShowRemocon(bool can) { m_canShowRemocon = can; }
    bool canShowRemocon() const { return m_canShowRemocon; }
    void didMiniaturize();
    void didDeminiaturize();

    // The rule of a menu item by screen and tag: `selection` says whether the strip in front
    // has selected frames.
    static bool validateMenuItemTag(int movieCaptureMode, int tag, bool selection);
    bool validateMenuItem(const QAction* item) const;
    // Applies validateMenuItem() to every item: the host shows the items in its menu bar, so
    // they are brought up to date whenever the screen or the key window changes.
    void updateMenuItems();
    // Main-menu commands wait while the remote control has the keyboard.
    bool remoconHasKeyboard() const;

    void doLeftSeesaw();
    void doRightSeesaw();
    void doFit();
    void doSlider(double value);

    bool existsCapturedImage() const;
    bool imageSaved() const { return m_imageSaved; }
    void setImageSaved(bool saved) { m_imageSaved = saved; }

    void countAndWrite(const char* counter);
    void writeSurveyItem();

    MovieCaptureFrameExport* frameExport() const { return m_frameExport.get(); }
    // The menu's commands on the captured frames of the screen in front.
    void performMenuItem(int tag);
    MovieCapturePlayerViewController* playerViewController() const { return m_playerViewController.get(); }
    MovieCaptureControlViewController* controlViewController() const { return m_controlViewController; }
    QMenu* menu() const { return m_menu; }
    QAction* menuItem(int tag) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    MovieCaptureViewController();
    void addMenuItem(const char* key, int tag);
    void showScreen(QWidget* view);

    QVBoxLayout* m_mainPlaceHolderView = nullptr;
    QPointer<QWidget> m_screen;
    std::unique_ptr<MovieCapturePlayerViewController> m_playerViewController;
    std::unique_ptr<MovieCaptureFrameExport> m_frameExport;
    MovieCaptureControlViewController* m_controlViewController = nullptr;
    QMenu* m_menu = nullptr;
    std::unique_ptr<SurveyWrapper> m_survey;
    IDiraVudeInterface* m_host = nullptr;
    platform::Object* m_addOnView = nullptr;
    QPointer<QWidget> m_parentWindow;
    int m_movieCaptureMode = 0;
    bool m_canShowRemocon = false;
    bool m_imageSaved = false;
};
