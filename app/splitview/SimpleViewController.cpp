#include "app/splitview/SimpleViewController.h"

#include "app/controller/DiraVudeController.h"
#include "app/leftpane/LeftViewController.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/tree/IGlobalMenuTree.h"

#include "common/contract/PlaceHolderView.h"
#include "controls/hud/GXSplitView.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

SimpleViewController::SimpleViewController(DiraVudeController& host, std::unique_ptr<IGlobalMenuTree> tree,
                                           std::unique_ptr<FolderViewPlaceholder> folderView)
    : m_host(host)
    , m_folderView(folderView ? std::move(folderView) : std::make_unique<FolderViewPlaceholder>(host))
{
    m_leftViewController = std::make_unique<LeftViewController>(host, std::move(tree));
    awakeFromNib();
    m_showLeftViewSize = QSizeF(0, 0);
}

SimpleViewController::~SimpleViewController()
{
    // The panes' views belong to their controllers, not to the split view.
    if (m_leftPlaceView)
        m_leftPlaceView->setDisplayView(nullptr);
    if (m_rightPlaceView)
        m_rightPlaceView->setDisplayView(nullptr);
    m_leftViewController.reset();
    m_folderView.reset();
    delete m_view.data();
}

int SimpleViewController::clampedLeftWidth(double width)
{
    if (!std::isfinite(width))
        return int(DiraVudeSettings::kDefaultLeftWidth);
    return std::clamp(int(std::lround(width)), kMinimumLeftWidth, kMaximumLeftWidth);
}

void SimpleViewController::awakeFromNib()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("SimpleView"));
    auto* layout = new QHBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitView = new GXSplitView(Qt::Horizontal, m_view);
    m_splitView->setObjectName(QStringLiteral("oSplitView"));
    layout->addWidget(m_splitView);
    m_leftPlaceView = new PlaceHolderView;
    m_leftPlaceView->setObjectName(QStringLiteral("oLeftPlaceView"));
    m_rightPlaceView = new PlaceHolderView;
    m_rightPlaceView->setObjectName(QStringLiteral("oRightPlaceView"));
    m_splitView->addWidget(m_leftPlaceView);
    m_splitView->addWidget(m_rightPlaceView);
    // The divider stays within 150 to 300 points, and a growing window widens only the right.
    m_leftPlaceView->setMinimumWidth(kMinimumLeftWidth);
    m_leftPlaceView->setMaximumWidth(kMaximumLeftWidth);
    m_splitView->setStretchFactor(0, 0);
    m_splitView->setStretchFactor(1, 1);

    if (QWidget* main = m_host.mainView())
        m_view->resize(main->size());
    // The split view is laid out by the view's layout later; its size is needed now.
    m_splitView->resize(m_view->size());
    const DiraVudeSettings* settings = m_host.diraVudeSettings();
    const int left = clampedLeftWidth(settings ? settings->simpleViewLeftWidth() : DiraVudeSettings::kDefaultLeftWidth);
    m_splitView->setDefaultDividerThickness();
    const int thickness = int(m_splitView->dividerThickness());
    m_splitView->setSizes({ left, std::max(0, m_view->width() - thickness - left) });

    m_leftViewController->setPlaceViews();
    m_folderView->setPlaceViews();
    m_leftPlaceView->setDisplayView(m_leftViewController->view());
    m_rightPlaceView->setDisplayView(m_folderView->view());
    if (PlaceHolderView* control = m_host.placeControlView())
        control->setDisplayView(m_folderView->controlView());
    QObject::connect(m_splitView, &QSplitter::splitterMoved, m_view, [this](int position, int) { splitterMoved(position); });
    m_host.resizeControllViewWithLeftViewSize(QSizeF(left, 0));
}

void SimpleViewController::splitterMoved(int position)
{
    m_host.resizeControllViewWithLeftViewSize(QSizeF(position, 0));
}

QWidget* SimpleViewController::view() const
{
    return m_view.data();
}

QWidget* SimpleViewController::rightView() const
{
    return m_folderView->view();
}

IGlobalMenuTree* SimpleViewController::treeViewController() const
{
    return m_leftViewController ? m_leftViewController->treeViewController() : nullptr;
}

bool SimpleViewController::isLeftViewHidden() const
{
    return m_leftPlaceView->isHidden();
}

int SimpleViewController::leftViewWidth() const
{
    return isLeftViewHidden() ? 0 : m_leftPlaceView->width();
}

void SimpleViewController::hideLeftView()
{
    if (isLeftViewHidden())
        return;
    m_showLeftViewSize = QSizeF(m_leftPlaceView->size());
    m_leftPlaceView->setMinimumWidth(0);
    m_leftPlaceView->resize(0, m_leftPlaceView->height());
    m_leftPlaceView->hide();
    m_host.resizeControllViewWithLeftViewSize(QSizeF(0, 0));
}

void SimpleViewController::showLeftView()
{
    if (!isLeftViewHidden())
        return;
    const int width = clampedLeftWidth(m_showLeftViewSize.width());
    m_leftPlaceView->setMinimumWidth(kMinimumLeftWidth);
    m_leftPlaceView->show();
    m_showLeftViewSize = QSizeF(0, 0);
    const int thickness = int(m_splitView->dividerThickness());
    m_splitView->setSizes({ width, std::max(0, m_splitView->width() - thickness - width) });
    m_host.resizeControllViewWithLeftViewSize(QSizeF(width, 0));
}

// --- The navigation tree -------------------------------------------------------------------

void SimpleViewController::createGlobalMenu()
{
    if (IGlobalMenuTree* tree = treeViewController())
        tree->createGlobalMenu();
}

void SimpleViewController::restoreSelectionNodePerform(bool executeSelectionDidChange)
{
    if (IGlobalMenuTree* tree = treeViewController())
        tree->restoreSelectionNodePerform(executeSelectionDidChange);
}

template <class Call>
StatusCode SimpleViewController::viaTree(Call call) const
{
    IGlobalMenuTree* tree = treeViewController();
    return tree ? call(*tree) : kStatusNotImplemented;
}

StatusCode SimpleViewController::createNode(const IDiraVudeGlobalMenuNodeInfo* attributes,
                                            const IDiraVudeGlobalMenuNodeInfo* sourceNode)
{
    return viaTree([&](IGlobalMenuTree& tree) { return tree.createNode(attributes, sourceNode); });
}

StatusCode SimpleViewController::deleteNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return viaTree([&](IGlobalMenuTree& tree) { return tree.deleteNode(node); });
}

StatusCode SimpleViewController::updateNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return viaTree([&](IGlobalMenuTree& tree) { return tree.updateNode(node); });
}

StatusCode SimpleViewController::updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return viaTree([&](IGlobalMenuTree& tree) { return tree.updateGroupNode(node); });
}

StatusCode SimpleViewController::selectNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return viaTree([&](IGlobalMenuTree& tree) { return tree.selectNode(node); });
}

StatusCode SimpleViewController::selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return viaTree([&](IGlobalMenuTree& tree) { return tree.selectExecuteNode(node); });
}

StatusCode SimpleViewController::selectFolderNode(const QString& folderPath)
{
    return viaTree([&](IGlobalMenuTree& tree) { return tree.selectFolderNode(folderPath); });
}

bool SimpleViewController::deleteNodeAndSelectWithAddOnId(const QString& addOnId, const QString& nodeId)
{
    IGlobalMenuTree* tree = treeViewController();
    return tree && tree->deleteNodeAndSelectWithAddOnId(addOnId, nodeId);
}
