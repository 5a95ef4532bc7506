// The detail viewer as the person screens open it on a face: the viewer plug-in over the
// photos of every face the screen shows, in display order (a photo with two faces listed
// twice), starting at the opened face. Its picture takes the hub's main area and its control
// bar the hub's control area while it is open; closing hands both back and tells the screen
// which face the viewer showed last. Without the plug-in nothing opens.
#pragma once

#include "common/contract/IDetailViewFrame.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DetailViewSettings;
class PersonViewController;
class QMenu;

class PersonDetailViewer {
public:
    explicit PersonDetailViewer(PersonViewController* hub);
    ~PersonDetailViewer();
    PersonDetailViewer(const PersonDetailViewer&) = delete;
    PersonDetailViewer& operator=(const PersonDetailViewer&) = delete;

    // Called with the index (in the path list) the viewer showed last, after it closed.
    void setOnClosed(std::function<void(int index)> onClosed) { m_onClosed = std::move(onClosed); }
    // Called when the viewer moves to another file.
    void setOnUpdated(std::function<void()> onUpdated) { m_onUpdated = std::move(onUpdated); }

    // Opens (or reopens) the viewer on `paths` at `index`; false when there is nothing to
    // show, the index is outside the list or the plug-in gives no viewer.
    bool open(const QStringList& paths, const QList<qint64>& faceIds, int index, QMenu* menu, QWidget* owner);
    void close();
    bool isOpen() const { return m_frame != nullptr; }
    IDetailViewFrame* frame() const { return m_frame.get(); }

    // The index shown, the face and photo there; none outside the list.
    int selectedIndex() const;
    std::optional<qint64> currentFaceId() const;
    QString currentPath() const;
    // The screen's faces changed order or content: the viewer stays on the face it showed,
    // or on the next face of the old order still shown, or the nearest one before it; with
    // no face left it closes.
    void reanchor(const QStringList& paths, const QList<qint64>& faceIds);

    // The position the viewer keeps after `oldIds` became `newIds`, shown at `index` before.
    static int anchoredIndex(const QList<qint64>& oldIds, int index, const QList<qint64>& newIds);

private:
    PersonViewController* m_hub;
    std::unique_ptr<IDetailViewFrame> m_frame;
    std::shared_ptr<DetailViewSettings> m_settings;
    QPointer<QWidget> m_detailView;
    QList<qint64> m_faceIds;
    std::function<void(int)> m_onClosed;
    std::function<void()> m_onUpdated;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
