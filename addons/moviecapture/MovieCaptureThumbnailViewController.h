// The strip of captured frames under the movie (and on the correct and mix screens): a
// horizontal thumbnail grid whose items are MovieCaptureThumbnail records in capture order.
// It tells its owner when the count or the selection changes and when a frame is opened
// (double click, Space), and hands drags out of the strip to a drag handler.
#pragma once

#include "controls/collection/GXCollectionView.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class GXHUDButton;
class MovieCaptureFrameDrag;
class MovieCaptureThumbnail;
class QMenu;
class QWidget;

class MovieCaptureThumbnailViewController : public IGXCollectionViewDelegate {
public:
    using Frames = QList<std::shared_ptr<MovieCaptureThumbnail>>;

    explicit MovieCaptureThumbnailViewController(QWidget* parent = nullptr);
    ~MovieCaptureThumbnailViewController() override;

    GXCollectionView* collectionView() const { return m_collectionView; }
    // The arrows over the strip's ends: each shows while the strip can still scroll towards
    // its end and scrolls it one step at a time while held.
    GXHUDButton* leftArrowButton() const { return m_leftArrow; }
    GXHUDButton* rightArrowButton() const { return m_rightArrow; }
    Frames thumbnails() const;
    Frames selectedThumbnails() const;
    int count() const;
    // Appends the frame; select adds it to the selection, focus makes it the focused and base item.
    void addThumbnail(const std::shared_ptr<MovieCaptureThumbnail>& thumbnail, bool select, bool focus);
    void removeSelected();
    void removeAll();
    void sortByTime();
    void selectAll();

    std::function<void()> onItemCountChange;
    std::function<void()> onSelectionChange;
    std::function<void(const std::shared_ptr<MovieCaptureThumbnail>&)> onOpenDetail;
    std::function<void(const std::shared_ptr<MovieCaptureThumbnail>&)> onActiveItemChange;
    std::function<void(const Frames&)> onRemove;
    // The menu of a right click in the strip (not owned); its items are brought up to date
    // by `validateContextMenu` just before it opens.
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    std::function<void(QMenu*)> validateContextMenu;
    std::shared_ptr<MovieCaptureThumbnail> activeThumbnail() const;
    // Moves the active item one place back (false) or forward (true), selecting only it.
    void moveSelection(bool forward);
    // Not owned.
    void setDragHandler(MovieCaptureFrameDrag* handler) { m_dragHandler = handler; }

    void collectionViewDidItemCountChange(GXCollectionView*) override;
    void collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet&) override;
    void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr& object) override;
    bool collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event) override;
    void collectionViewDidActiveItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewDidRemoveObject(GXCollectionView*, const GXObjectList& objects) override;
    bool collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** outMenu) override;
    QStringList collectionViewWillDragAndDrop(GXCollectionView*) override;
    quint32 draggingViewWillDrag(GXCollectionView*, QMimeData* pasteboard) override;
    quint32 draggingViewWillDrop(GXCollectionView*, QMimeData* pasteboard, const QVariant& nodeInfo) override;
    quint32 draggingViewDidDrop(GXCollectionView*, QMimeData* pasteboard, const QVariant& nodeInfo, bool ok) override;

private:
    void placeArrows();

    QPointer<GXCollectionView> m_collectionView;
    GXHUDButton* m_leftArrow = nullptr;
    GXHUDButton* m_rightArrow = nullptr;
    std::unique_ptr<QObject> m_arrowPlacer;
    MovieCaptureFrameDrag* m_dragHandler = nullptr;
    QMenu* m_contextMenu = nullptr;
};
