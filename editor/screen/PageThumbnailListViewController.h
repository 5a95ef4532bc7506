// The page strip under the page area: one painted thumbnail per page in page order, a tab to
// open and close it (it slides), an automatic close four seconds after the editor asks for
// it unless the user presses in the strip or on its tab or a dialog comes up over the editor
// meanwhile (Add Photos, Print: the user is at work), a click that shows a page, a drag
// that moves a page (undoably) and Ctrl+Z / Ctrl+Shift+Z for undo and redo.
//
// Calls that change the strip may come from any thread; they run on the main thread.
#pragma once

#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

class PageThumbnailListViewUpdownButton;
class PageViewController;
class QPropertyAnimation;
class QScrollArea;
class PageStripItemsView;

class PageThumbnailListViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 64;
    static constexpr int kStripHeight = kItemHeight + 16;
    static constexpr int kAutoCloseMs = 4000;
    static constexpr int kAnimationMs = 700;

    explicit PageThumbnailListViewController(QWidget* parent = nullptr);
    ~PageThumbnailListViewController() override;

    void setPageViewController(PageViewController* controller) { m_pageViewController = controller; }
    PageViewController* pageViewController() const { return m_pageViewController; }
    PageThumbnailListViewUpdownButton* pageThumbnailListViewUpDownButton() const { return m_tab; }
    double itemHeight() const { return kItemHeight; }
    QPoint tabOrigin() const;

    void makePreviewList(const QList<QImage>& images);
    void addPageThumbnail(const QImage& image, int index);
    void addPageThumbnails(const QList<QImage>& images, int firstIndex);
    void updatePageThumbnail(const QImage& image, int index);
    void deletePageThumbnail(int index);
    void deleteAllThumbnails();
    void selectPageAtIndex(int index);
    int selectedIndex() const;
    int count() const;
    QImage thumbnailAt(int index) const;
    // Moves a page and registers the opposite move with the project's undo manager.
    void moveItemFromIndex(int from, int to);

    bool isOpen() const;
    void setPageThumbnailViewAutoClose();
    void cancelAutoClose();
    bool autoClosePending() const { return m_autoClose.isActive(); }
    void pageThumbnailViewClose();
    void raiseViewWithoutAnimation();
    void startUpDownViewAnimation();
    // Follows the page area's size, open or closed.
    void placeInParent() { setGeometry(frameFor(isOpen())); }
    // The widget's height when the strip is open.
    int openHeight() const;

    // From the painted strip.
    void collectionViewDidSelectionChange(int index);
    void collectionViewDidMouseDown();
    bool collectionViewWillKeyDown(QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The strip opens and closes by moving; Tab reaches its row only while it is open.
    void moveEvent(QMoveEvent* event) override;

private:
    void layoutChildren();
    QRect frameFor(bool open) const;

    PageViewController* m_pageViewController = nullptr;
    PageThumbnailListViewUpdownButton* m_tab;
    QScrollArea* m_scroll;
    PageStripItemsView* m_items;
    QTimer m_autoClose;
    QPropertyAnimation* m_animation = nullptr;
};
