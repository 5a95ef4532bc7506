/*
 * Puts the navigation tree above the information panel in one vertical splitter and shows or hides
 * the panel by changing its height. Whether the panel shows is read from the splitter's sizes,
 * while m_showInfoViewSize holds the height to come back to. The divider's range exists as minimum
 * and maximum heights of the two places, so code that sets sizes first opens or closes those
 * limits and then calls applyLimits. setPlaceViews makes the first layout and fills the places;
 * after that the show and hide methods and the split view's resize event keep sizes, limits and
 * the information button in step.
 */
#include "app/leftpane/LeftViewController.h"

#include "app/controller/DiraVudeController.h"
#include "app/leftpane/InfoViewController.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/tree/IGlobalMenuTree.h"

#include "common/contract/PlaceHolderView.h"
#include "controls/hud/GXHUDScrollView.h"
#include "controls/hud/GXHUDScrollerView.h"
#include "controls/hud/GXSplitView.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Room for the arrows when the tree's view is no GXHUDScrollView or has no vertical scroller to
// ask.
constexpr double kScrollerArrowsHeight = 23.0;

// The pane's split view: after every change of its parts the panel's rows are re-fitted.
class LeftSplitView : public GXSplitView {
public:
    LeftSplitView(LeftViewController* owner, QWidget* parent)
        : GXSplitView(Qt::Vertical, parent)
        , m_owner(owner)
    {
    }

protected:
    // The base class lays the parts out first, because the calls after it work from the new sizes.
    void resizeEvent(QResizeEvent* event) override
    {
        GXSplitView::resizeEvent(event);
        if (InfoViewController* info = m_owner->infoViewController())
            info->adjustInfoView();
        m_owner->treeDidResize();
        m_owner->adjustSubViewMinSize();
    }

private:
    LeftViewController* m_owner;
};

} // namespace

LeftViewController::LeftViewController(DiraVudeController& host, std::unique_ptr<IGlobalMenuTree> tree)
    : m_host(host)
    , m_tree(std::move(tree))
    , m_infoViewController(std::make_unique<InfoViewController>())
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("LeftView"));
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitView = new LeftSplitView(this, m_view);
    m_splitView->setObjectName(QStringLiteral("oSplitView"));
    layout->addWidget(m_splitView);
    m_placeTreeView = new PlaceHolderView;
    m_placeTreeView->setObjectName(QStringLiteral("oPlaceTreeView"));
    m_placeInfoView = new PlaceHolderView;
    m_placeInfoView->setObjectName(QStringLiteral("oPlaceInfoView"));
    // The order of these two calls fixes the indexes used everywhere else: 0 is the tree, 1 the
    // panel.
    m_splitView->addWidget(m_placeTreeView);
    m_splitView->addWidget(m_placeInfoView);
    // What the window gains or loses goes to the tree; the panel keeps its height.
    m_splitView->setStretchFactor(0, 1);
    m_splitView->setStretchFactor(1, 0);
    // Dragging the divider leaves the split view's own size unchanged, so its resizeEvent does not
    // run and the rows are re-fitted here.
    QObject::connect(m_splitView, &QSplitter::splitterMoved, m_view, [this](int, int) {
        if (m_infoViewController)
            m_infoViewController->adjustInfoView();
    });
}

LeftViewController::~LeftViewController()
{
    // The places let go of the views first, while they still exist. Deleting m_view then takes the
    // splitter and both places with it as Qt children, and the two controllers go last.
    m_placeTreeView->setDisplayView(nullptr);
    m_placeInfoView->setDisplayView(nullptr);
    delete m_view.data();
    m_infoViewController.reset();
    m_tree.reset();
}

QWidget* LeftViewController::view() const
{
    return m_view.data();
}

int LeftViewController::paneHeight() const
{
    return m_splitView->height();
}

bool LeftViewController::isInfoViewVisible() const
{
    const QList<int> sizes = m_splitView->sizes();
    return sizes.size() == 2 && sizes.at(1) > 0;
}

// A null tree fails the cast as well and gives the plain 23. With a margin of 4 and a scroller
// that needs 30, the result is 34.
double LeftViewController::calcSplitViewMinHeight() const
{
    QWidget* treeView = m_tree ? m_tree->treeView() : nullptr;
    if (auto* scroll = qobject_cast<GXHUDScrollView*>(treeView)) {
        const double arrows = scroll->hudVerticalScroller() ? scroll->hudVerticalScroller()->arrowButtonDisplayNeedsSize()
                                                            : kScrollerArrowsHeight;
        return scroll->verticalMargin() + arrows;
    }
    return kScrollerArrowsHeight;
}

// While the panel is hidden this and constrainMaxCoordinate return the same value, so the range is
// a single point: a panel place at y 592 with a divider of 8 gives 584 for both.
int LeftViewController::constrainMinCoordinate() const
{
    if (isInfoViewVisible())
        return int(std::ceil(calcSplitViewMinHeight()));
    return m_placeInfoView->y() - int(m_splitView->dividerThickness());
}

// With a pane of 600 and a divider of 8 the limit is 600 - 8 - 75 = 517, which leaves the panel
// exactly its minimum.
int LeftViewController::constrainMaxCoordinate() const
{
    if (isInfoViewVisible())
        return paneHeight() - int(m_splitView->dividerThickness()) - kMinimumInfoViewHeight;
    return m_placeInfoView->y() - int(m_splitView->dividerThickness());
}

void LeftViewController::applyLimits()
{
    // Rounded up, so that a fractional height never cuts into the arrows' room.
    m_placeTreeView->setMinimumHeight(int(std::ceil(calcSplitViewMinHeight())));
    if (isInfoViewVisible()) {
        m_placeInfoView->setMinimumHeight(kMinimumInfoViewHeight);
        m_placeInfoView->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // Hidden: the divider does not move.
        m_placeInfoView->setMinimumHeight(0);
        m_placeInfoView->setMaximumHeight(0);
    }
}

void LeftViewController::treeDidResize()
{
    if (!m_tree)
        return;
    m_tree->showHideHorizontalScroller();
    // The panel was just shown again: keep the selected row in sight.
    if (m_bRequestDisplayShowInfo) {
        m_tree->scrollSelectRowToVisible();
        // Cleared after one use, so that later resizes leave the tree's scroll position to the
        // user.
        m_bRequestDisplayShowInfo = false;
    }
}

void LeftViewController::adjustSubViewMinSize()
{
    // The divider's range is kept as the places' size limits, which the split view enforces
    // on every drag and resize; re-applied after each layout.
    applyLimits();
}

// A height of 0 hides the panel. The place's limits are changed before the sizes, since the
// splitter holds setSizes to them: a maximum of 0 left from hiding would keep the panel shut.
void LeftViewController::setInfoViewHeight(int height)
{
    const int d = int(m_splitView->dividerThickness());
    // Before the first layout the pane can be lower than the panel asked for. It then counts as
    // height + d, and the tree's share becomes 0 instead of negative.
    const int pane = std::max(paneHeight(), height + d);
    if (height > 0) {
        m_placeInfoView->setMaximumHeight(QWIDGETSIZE_MAX);
        m_placeInfoView->setMinimumHeight(kMinimumInfoViewHeight);
    } else {
        m_placeInfoView->setMinimumHeight(0);
        m_placeInfoView->setMaximumHeight(0);
    }
    // In a pane of 600 with a divider of 8, a height of 200 gives the tree 392.
    m_splitView->setSizes({ std::max(0, pane - d - height), height });
    applyLimits();
}

void LeftViewController::setPlaceViews()
{
    m_splitView->setDefaultDividerThickness();
    if (QWidget* main = m_host.mainView())
        m_view->resize(m_view->width(), main->height());
    const DiraVudeSettings* settings = m_host.diraVudeSettings();
    const double tree = settings ? settings->leftViewTopHeight() : DiraVudeSettings::kDefaultTreeHeight;
    const double saved = settings ? settings->infoviewHeight() : DiraVudeSettings::kDefaultInfoViewHeight;
    const int d = int(m_splitView->dividerThickness());
    // A view without a height yet gets the sum of the saved parts and the divider.
    const int pane = m_view->height() > 0 ? m_view->height() : int(tree) + d + int(saved);
    // The tree's saved height decides and the panel gets the rest: a pane of 700, a divider of 8
    // and a tree of 400 leave 292. A tree that fills the pane leaves 0, and the panel starts
    // hidden.
    const int panel = std::max(0, pane - d - int(std::lround(tree)));
    m_splitView->resize(m_view->width(), pane);
    if (panel > 0) {
        m_placeInfoView->setMinimumHeight(0);
        m_splitView->setSizes({ pane - d - panel, panel });
    } else {
        setInfoViewHeight(0);
    }
    // The saved height is only remembered here, for a panel that starts hidden and is shown later.
    m_showInfoViewSize = QSizeF(m_placeInfoView->width(), saved);
    if (m_tree)
        m_placeTreeView->setDisplayView(m_tree->treeView());
    m_placeInfoView->setDisplayView(m_infoViewController->infoView());
    applyLimits();
    infoViewSetHidden(!isInfoViewVisible());
}

double LeftViewController::leftViewTopHeight() const
{
    const QList<int> sizes = m_splitView->sizes();
    return sizes.isEmpty() ? 0 : sizes.first();
}

double LeftViewController::savedInfoViewHeight() const
{
    if (isInfoViewVisible())
        return m_splitView->sizes().at(1);
    return m_showInfoViewSize.height();
}

void LeftViewController::infoViewSetHidden(bool hidden)
{
    m_host.setInfoButtonState(!hidden);
}

void LeftViewController::setInfoViewDisplayStatus()
{
    if (isInfoViewVisible())
        hideInfoView();
    else
        showInfoView();
}

void LeftViewController::showInfoView()
{
    // A remembered height of 0 means none is known, and the panel opens at its minimum of 75.
    const int remembered = int(std::lround(m_showInfoViewSize.height()));
    setInfoViewHeight(remembered > 0 ? remembered : kMinimumInfoViewHeight);
    infoViewSetHidden(false);
    m_splitView->update();
    m_showInfoViewSize = QSizeF(0, 0);
}

void LeftViewController::hideInfoView()
{
    // Taken only while the panel shows; a second hide would otherwise replace the remembered
    // height with 0.
    if (isInfoViewVisible())
        m_showInfoViewSize = QSizeF(m_placeInfoView->width(), m_splitView->sizes().at(1));
    setInfoViewHeight(0);
    infoViewSetHidden(true);
}

void LeftViewController::hideInfoViewWithSplit()
{
    m_bRequestDisplayShowInfo = false;
    // Must be read before hideInfoView, after which the panel is hidden in either case.
    // showInfoViewWithSplit uses it to bring back only a panel that was showing.
    m_splitViewHidden = !isInfoViewVisible();
    // Set before the panel is hidden, because setInfoViewHeight subtracts the divider's thickness
    // from the tree's share.
    m_splitView->setDividerThickness(0);
    hideInfoView();
    m_splitView->update();
}

void LeftViewController::showInfoViewWithSplit()
{
    m_bRequestDisplayShowInfo = true;
    // The divider gets its thickness back before setInfoViewHeight works out the tree's share from
    // it.
    m_splitView->setDefaultDividerThickness();
    if (m_splitViewHidden) {
        setInfoViewHeight(0);
        infoViewSetHidden(true);
    } else {
        const int remembered = int(std::lround(m_showInfoViewSize.height()));
        setInfoViewHeight(remembered > 0 ? remembered : kMinimumInfoViewHeight);
        infoViewSetHidden(false);
    }
    m_splitView->update();
}
