// The folder view's frame in the right pane: the grid above the add-on bar, the control bar
// below the pane. It answers the host's folder-view operations through the folder view.
#pragma once

#include "app/splitview/FolderViewPlaceholder.h"

#include <memory>

// A declaration is enough for the pointer below and keeps the folder view's own headers out of the
// host's.
class FolderViewController;

// An adapter: the host works with the FolderViewPlaceholder interface, and the overrides answer
// from the controller held here.
class FolderViewFrameController : public FolderViewPlaceholder {
public:
    explicit FolderViewFrameController(DiraVudeController& host);
    ~FolderViewFrameController() override;

    // The frame keeps ownership; the pointer is good only while the frame lives.
    FolderViewController* folderViewController() const { return m_folderViewController.get(); }

    QList<QPointer<QAction>> menuItems() const override;
    QStringList selectingImagePathArray() const override;
    bool holdsKeptUnsupportedFile(bool detail) const override;
    int activeItemIndexOfSelectedIndexes() const override;
    void clearSelection() override;
    QWidget* collectionView() const override;
    void pauseCollectionView() override;
    void resumeCollectionView() override;
    bool isShowingDetailView() const override;
    void endProcessDetailView() override;
    IDetailViewFrame* detailViewFrame() const override;
    bool canAccessFolder(const QString& path, int mode, bool showAlert) override;
    void updateFolderView() override;
    void clearFolderView() override;
    void selectFileWithFilePath(const QString& path) override;
    void scrollToOrigin() override;
    QPointF viewVisiblePoint() const override;
    void updateFavoriteRate() override;
    void menuPaste(const QString& folder) override;
    void printAllItems() override;
    IDragDst* dragAndDropController() override;
    void notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates) override;
    void notifyPreferencesChanged() override;

protected:
    // Hands out the folder view's existing widget and builds no new one, so a second call gives no
    // second grid.
    QWidget* makeFolderArea() override;
    void fillControlView(QWidget* controlView) override;

private:
    // Set in the constructor and never replaced, so the methods use it without a null check. As a
    // member it is destroyed before the base class part.
    std::unique_ptr<FolderViewController> m_folderViewController;
};
