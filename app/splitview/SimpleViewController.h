// The main view of the main window ("SimpleView"): a split view with the left pane (the
// navigation tree above the information panel) and the right pane (the folder view frame,
// or whatever view the host shows there). It owns both panes' controllers and is the one
// object through which the host reaches the navigation tree and the folder view.
#pragma once

#include "common/contract/StatusCode.h"

#include <QPointer>
#include <QSizeF>
#include <QString>

#include <memory>

class DiraVudeController;
class FolderViewPlaceholder;
class GXSplitView;
class IDiraVudeGlobalMenuNodeInfo;
class IGlobalMenuTree;
class LeftViewController;
class PlaceHolderView;
class QWidget;

class SimpleViewController {
public:
    static constexpr int kMinimumLeftWidth = 150;
    static constexpr int kMaximumLeftWidth = 300;

    // Builds the view at once. `tree` is the navigation tree (null: its place stays empty);
    // `folderView` stands for the folder view (null: the placeholder).
    SimpleViewController(DiraVudeController& host, std::unique_ptr<IGlobalMenuTree> tree,
                         std::unique_ptr<FolderViewPlaceholder> folderView = nullptr);
    ~SimpleViewController();
    SimpleViewController(const SimpleViewController&) = delete;
    SimpleViewController& operator=(const SimpleViewController&) = delete;

    QWidget* view() const;
    GXSplitView* splitView() const { return m_splitView; }
    PlaceHolderView* leftPlaceView() const { return m_leftPlaceView; }
    PlaceHolderView* rightPlaceView() const { return m_rightPlaceView; }
    // The folder view frame.
    QWidget* rightView() const;
    LeftViewController* leftViewController() const { return m_leftViewController.get(); }
    FolderViewPlaceholder* folderViewFrameController() const { return m_folderView.get(); }
    IGlobalMenuTree* treeViewController() const;

    // The left pane's width clamped to the divider's range (a damaged settings file can hold 0).
    static int clampedLeftWidth(double width);

    void showLeftView();
    void hideLeftView();
    bool isLeftViewHidden() const;
    QSizeF showLeftViewSize() const { return m_showLeftViewSize; }
    // The left pane's width, 0 while it is hidden.
    int leftViewWidth() const;

    // The tree's operations, forwarded; without a tree they are not available.
    void createGlobalMenu();
    void restoreSelectionNodePerform(bool executeSelectionDidChange);
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* attributes, const IDiraVudeGlobalMenuNodeInfo* sourceNode);
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode selectFolderNode(const QString& folderPath);
    bool deleteNodeAndSelectWithAddOnId(const QString& addOnId, const QString& nodeId);

private:
    void awakeFromNib();
    // The call's answer, or "not available" without a tree.
    template <class Call>
    StatusCode viaTree(Call call) const;
    void splitterMoved(int position);

    DiraVudeController& m_host;
    QPointer<QWidget> m_view;
    GXSplitView* m_splitView = nullptr;
    PlaceHolderView* m_leftPlaceView = nullptr;
    PlaceHolderView* m_rightPlaceView = nullptr;
    std::unique_ptr<LeftViewController> m_leftViewController;
    std::unique_ptr<FolderViewPlaceholder> m_folderView;
    QSizeF m_showLeftViewSize;
};
