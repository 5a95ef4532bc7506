// The left pane of the main window ("LeftView"): the navigation tree above the information
// panel, in a split view with one horizontal divider. The panel keeps at least 75 points
// while it shows and is hidden by giving it no height; the tree takes what the window gains.
#pragma once

#include <QPointer>
#include <QSizeF>

#include <memory>

class DiraVudeController;
class GXSplitView;
class IGlobalMenuTree;
class InfoViewController;
class PlaceHolderView;
class QWidget;

class LeftViewController {
public:
    static constexpr int kMinimumInfoViewHeight = 75;

    // `tree` may be null: its place then stays empty.
    LeftViewController(DiraVudeController& host, std::unique_ptr<IGlobalMenuTree> tree);
    ~LeftViewController();
    LeftViewController(const LeftViewController&) = delete;
    LeftViewController& operator=(const LeftViewController&) = delete;

    QWidget* view() const;
    GXSplitView* splitView() const { return m_splitView; }
    PlaceHolderView* oPlaceTreeView() const { return m_placeTreeView; }
    PlaceHolderView* oPlaceInfoView() const { return m_placeInfoView; }
    IGlobalMenuTree* treeViewController() const { return m_tree.get(); }
    InfoViewController* infoViewController() const { return m_infoViewController.get(); }
    QSizeF showInfoViewSize() const { return m_showInfoViewSize; }

    // The first layout, from the saved heights.
    void setPlaceViews();
    bool isInfoViewVisible() const;
    // The heights the settings keep: the tree's, and the panel's when it shows (else the
    // height it had before it was hidden).
    double leftViewTopHeight() const;
    double savedInfoViewHeight() const;

    void setInfoViewDisplayStatus();
    void showInfoView();
    void hideInfoView();
    void showInfoViewWithSplit();
    void hideInfoViewWithSplit();
    // The tree's scroll view's margin and the room its scroller's arrows need.
    double calcSplitViewMinHeight() const;
    // The main window's information button: on while the panel shows.
    void infoViewSetHidden(bool hidden);
    void adjustSubViewMinSize();
    // After a resize of the pane: the tree's scroller, and its selected row after the panel came back.
    void treeDidResize();

    // The divider's range for the current state (in the split view's coordinates).
    int constrainMinCoordinate() const;
    int constrainMaxCoordinate() const;

private:
    void setInfoViewHeight(int height);
    // Applies the divider's range as the two places' size limits.
    void applyLimits();
    int paneHeight() const;

    DiraVudeController& m_host;
    std::unique_ptr<IGlobalMenuTree> m_tree;
    std::unique_ptr<InfoViewController> m_infoViewController;
    QPointer<QWidget> m_view;
    GXSplitView* m_splitView = nullptr;
    PlaceHolderView* m_placeTreeView = nullptr;
    PlaceHolderView* m_placeInfoView = nullptr;
    QSizeF m_showInfoViewSize;
    bool m_splitViewHidden = false;
    bool m_bRequestDisplayShowInfo = false;
};
