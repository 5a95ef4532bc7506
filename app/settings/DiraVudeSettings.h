// What the application restores at the next start: the selected navigation node and the one
// before it, the open top nodes of the add-ons, whether the navigation window shows at start, the folder view's order, scroll
// position and thumbnail size, the left pane's sizes and the main window's frame. They live
// under "DiraVudeSettings" in the user settings file, beside the keys other writers own
// ("FormatVersion", "PreferenceSettings", "DefaultSettings"), which a save leaves alone.
//
// The per-folder scroll positions of the folder view are kept for this run only.
#pragma once

#include "app/tree/DirectoryInfo.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <mutex>

class DiraVudeSettings {
public:
    static constexpr const char* kRootKey = "DiraVudeSettings";
    static constexpr const char* kDefaultsKey = "DefaultSettings";
    static constexpr int kFolderViewType = 1;
    // The folder view's zoom slider runs from 0 to 2; a new user starts near the small end
    // (seven thumbnails a row in the first window on a 1400 x 900 screen).
    static constexpr double kDefaultSliderValue = 0.2;
    static constexpr float kDefaultLeftWidth = 215;
    static constexpr float kDefaultTreeHeight = 575;
    static constexpr float kDefaultInfoViewHeight = 75;

    // What a save takes from the live window and panes; the pane values are negative when
    // the pane does not exist.
    struct LiveLayout {
        bool hasMainWindow = false;
        QRectF mainWindowFrame;
        double simpleViewLeftWidth = -1;
        double leftViewTopHeight = -1;
        double infoViewHeight = -1; // 0 while the panel is hidden
        double shownInfoViewHeight = kDefaultInfoViewHeight;
    };

    // Start values, then loadUserSettings(); becomes the shared instance. The paths default
    // to the user settings file and the shipped defaults.
    explicit DiraVudeSettings(const QString& userSettingsPath = QString(), const QString& defaultsPath = QString());
    ~DiraVudeSettings();
    DiraVudeSettings(const DiraVudeSettings&) = delete;
    DiraVudeSettings& operator=(const DiraVudeSettings&) = delete;

    // The last one created and still alive, or null.
    static DiraVudeSettings* sharedDiraVudeSettings();

    void loadUserSettings();
    // False when the file could not be written; the old file is then as it was.
    bool saveUserSettings(const LiveLayout& layout);

    // A user settings file that is there but cannot be read is moved out of the way of the
    // writers (".damaged"): what it held is never written over. What to tell the user, empty
    // when the file reads or is missing. *outOfTheWay is false when the file is still in the way.
    static QString keepUnreadableFileAside(const QString& path, bool* outOfTheWay);

    QString userSettingsPath() const { return m_userSettingsPath; }
    QString defaultsPath() const { return m_defaultsPath; }

    int currentViewType() const;
    void setCurrentViewType(int type);
    DirectoryInfoPtr selectionNode() const;
    // Clears the old node's selected flag, keeps it as the previous node and marks the new one.
    void setSelectionNode(const DirectoryInfoPtr& node);
    DirectoryInfoPtr prevSelectionNode() const;
    void setPrevSelectionNode(const DirectoryInfoPtr& node);
    QList<int> selectionIndexLibrary() const;
    void setSelectionIndexLibrary(const QList<int>& indexPath);
    QString lastSelectionFolderPath() const;
    // An empty path is ignored.
    void setLastSelectionFolderPath(const QString& path);
    bool showAtStarted() const;
    void setShowAtStarted(bool show);
    // The node ids of the open top nodes of the navigation tree's add-ons (Events, People,
    // Saved Works), opened again at the next start.
    QStringList expandedNodeIds() const;
    void setExpandedNodeIds(QStringList ids);
    double sliderValue() const;
    void setSliderValue(double value);
    int orderType() const;
    void setOrderType(int type);
    int orderDirection() const;
    void setOrderDirection(int direction);
    float scrollPointValue() const;
    void setScrollPointValue(float value);
    float simpleViewLeftWidth() const;
    void setSimpleViewLeftWidth(float width);
    float leftViewTopHeight() const;
    void setLeftViewTopHeight(float height);
    float infoviewHeight() const;
    void setInfoviewHeight(float height);
    // The zero rectangle: no saved frame.
    QRectF windowRect() const;
    void setWindowRect(const QRectF& rect);

    // Index of the entry of the folder, -1 when none.
    int searchFolderInfoDictionary(const QString& path) const;
    // Remembered only while the folder view is the current view.
    void saveCurrentFolderScrollPoint(const QPointF& point, const QString& path);
    QPointF scrollpointAtFolderPath(const QString& path) const;

private:
    void applyDictionary(const QVariantMap& settings);
    QVariantMap dictionaryForSave(const LiveLayout& layout) const;

    QString m_userSettingsPath;
    QString m_defaultsPath;

    mutable std::recursive_mutex m_lock;
    int m_currentViewType = 0;
    DirectoryInfoPtr m_selectionNode;
    QList<int> m_selectionIndexLibrary;
    double m_sliderValue = kDefaultSliderValue;
    QVariantList m_folderInfoArray;
    int m_orderType = 0;
    int m_orderDirection = 0;
    float m_scrollPointValue = 0;
    float m_simpleViewLeftWidth = kDefaultLeftWidth;
    float m_leftViewTopHeight = kDefaultTreeHeight;
    QRectF m_windowRect;
    DirectoryInfoPtr m_prevSelectionNode;
    QString m_lastSelectionFolderPath;
    bool m_showAtStarted = true;
    QStringList m_expandedNodeIds;
    float m_infoviewHeight = kDefaultInfoViewHeight;
};
