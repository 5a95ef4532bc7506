// The one controller of the movie capture screen while it exists: it owns the screens shown
// in the host's right-hand area (the player screen here), the control bar under them and the
// add-on's menu; it switches screens, routes the control bar's and the menu's commands to the
// screen in front, shows the remote control only on the player screen, keeps the usage
// counters and remembers whether frames were saved. Reached through sharedController().
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class IDiraVudeInterface;
class IDiraVudeViewController;
class MovieCaptureControlViewController;
class MovieCaptureCorrectViewController;
class MovieCaptureDetailViewController;
class MovieCaptureMixViewController;
class MovieCaptureThumbnail;
class MovieCaptureThumbnailViewController;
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
    // The strip's "jump to the frame" item.
    static constexpr int kTagTrackTo = 700;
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

    using Frames = QList<std::shared_ptr<MovieCaptureThumbnail>>;

    void showPlayerView();
    // Mode 1; a null frame shows an empty detail screen.
    void showDetailView(const std::shared_ptr<MovieCaptureThumbnail>& thumbnail);
    void showCorrectView(const Frames& thumbnails);
    void showMixView(const Frames& thumbnails);
    // The explanation before the mix screen, unless the user turned it off.
    void showMergeFrameMessageWindow();
    // The strip of the screen in front (none on the detail screen).
    MovieCaptureThumbnailViewController* activeThumbnailViewController() const;
    // Pauses the player and moves it to the strip's active frame.
    void trackTo();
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
    // The rule of the strips' and image screens' context menus: 240 only without a
    // selection, 700 only with one, every other item as validateMenuItem().
    bool validateContextMenuItem(const QAction* item) const;
    void validateContextMenu(QMenu* menu);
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
    void performContextMenuItem(const QAction* item);
    QMenu* thumbnailContextMenu() const { return m_thumbnailContextMenu; }
    MovieCaptureDetailViewController* detailViewController() const { return m_detailViewController.get(); }
    MovieCaptureCorrectViewController* correctViewController() const { return m_correctViewController.get(); }
    MovieCaptureMixViewController* mixViewController() const { return m_mixViewController.get(); }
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
    void runMenuCommand(int tag);
    void setSeesawImages(const char* left, const char* right);
    IDiraVudeViewController* hostViewController() const;

    QVBoxLayout* m_mainPlaceHolderView = nullptr;
    QPointer<QWidget> m_screen;
    std::unique_ptr<MovieCapturePlayerViewController> m_playerViewController;
    std::unique_ptr<MovieCaptureFrameExport> m_frameExport;
    MovieCaptureControlViewController* m_controlViewController = nullptr;
    std::unique_ptr<MovieCaptureDetailViewController> m_detailViewController;
    std::unique_ptr<MovieCaptureCorrectViewController> m_correctViewController;
    std::unique_ptr<MovieCaptureMixViewController> m_mixViewController;
    QMenu* m_menu = nullptr;
    QMenu* m_thumbnailContextMenu = nullptr;
    std::unique_ptr<SurveyWrapper> m_survey;
    IDiraVudeInterface* m_host = nullptr;
    platform::Object* m_addOnView = nullptr;
    QPointer<QWidget> m_parentWindow;
    int m_movieCaptureMode = 0;
    bool m_canShowRemocon = false;
    bool m_imageSaved = false;
};
