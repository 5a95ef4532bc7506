/*
 * Connects the host's right pane to the folder view by handing each operation on to one
 * FolderViewController, which is made in the constructor and lives as long as the frame. The frame
 * keeps no state of its own besides that controller, so answers are as current as the
 * controller's. The two area methods supply the widgets for the pane, and the rest pass arguments
 * and results through unchanged, apart from a few that combine or adapt calls.
 */
#include "app/folderview/FolderViewFrameController.h"

#include "app/folderview/FolderViewController.h"
#include "app/folderview/FolderViewDragAndDropController.h"

#include "controls/collection/GXCollectionView.h"

#include <QMenu>
#include <QVBoxLayout>

FolderViewFrameController::FolderViewFrameController(DiraVudeController& host)
    : FolderViewPlaceholder(host)
    , m_folderViewController(std::make_unique<FolderViewController>(host))
{
}

// Defined here because destroying the unique_ptr needs the complete FolderViewController, which
// the header only declares.
FolderViewFrameController::~FolderViewFrameController() = default;

QWidget* FolderViewFrameController::makeFolderArea()
{
    return m_folderViewController->folderView();
}

void FolderViewFrameController::fillControlView(QWidget* controlView)
{
    // The layout installs itself on the pane's widget, which must not have one yet. Adding the
    // folder view's control bar makes it a child of that widget, and zero margins let it fill the
    // area.
    auto* layout = new QVBoxLayout(controlView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_folderViewController->controlView());
}

QList<QPointer<QAction>> FolderViewFrameController::menuItems() const
{
    // Each call makes the menus anew; the host asks once each time the folder view comes up.
    QList<QPointer<QAction>> items;
    // QPointer turns null when its action is deleted, so a list kept by the host does not dangle
    // once the menus are gone.
    for (QAction* menu : m_folderViewController->mainMenu()->actions())
        items.append(menu);
    return items;
}

QStringList FolderViewFrameController::selectingImagePathArray() const
{
    return m_folderViewController->selectingImagePathArray();
}

bool FolderViewFrameController::holdsKeptUnsupportedFile(bool detail) const
{
    return m_folderViewController->holdsKeptUnsupportedFile(detail);
}

int FolderViewFrameController::activeItemIndexOfSelectedIndexes() const
{
    return m_folderViewController->activeItemIndexOfSelectedIndexes();
}

void FolderViewFrameController::clearSelection()
{
    m_folderViewController->clearSelectionFolderView();
}

// Handing the grid out as a plain QWidget needs the include of GXCollectionView above, as the
// conversion works only on the complete class.
QWidget* FolderViewFrameController::collectionView() const
{
    return m_folderViewController->collectionView();
}

void FolderViewFrameController::pauseCollectionView()
{
    m_folderViewController->collectionView()->pause();
}

void FolderViewFrameController::resumeCollectionView()
{
    m_folderViewController->collectionView()->resume();
}

bool FolderViewFrameController::isShowingDetailView() const
{
    return m_folderViewController->isShowingDetailView();
}

void FolderViewFrameController::endProcessDetailView()
{
    m_folderViewController->endProcessDetailView();
}

IDetailViewFrame* FolderViewFrameController::detailViewFrame() const
{
    return m_folderViewController->detailViewFrame();
}

// The mode and the alert flag go through as given; the drag and drop controller asks the folder
// view the same question directly.
bool FolderViewFrameController::canAccessFolder(const QString& path, int mode, bool showAlert)
{
    return m_folderViewController->canAccessFolder(path, mode, showAlert);
}

void FolderViewFrameController::updateFolderView()
{
    m_folderViewController->updateFolderView();
}

void FolderViewFrameController::clearFolderView()
{
    m_folderViewController->clearFolderView();
}

void FolderViewFrameController::selectFileWithFilePath(const QString& path)
{
    m_folderViewController->selectFileWithFilePath(path);
}

void FolderViewFrameController::scrollToOrigin()
{
    m_folderViewController->scrollAtPoint(QPointF(0, 0));
}

// Selecting comes first so that the print command finds all items selected. The former selection
// is not put back here.
void FolderViewFrameController::printAllItems()
{
    m_folderViewController->menuSelectAll();
    m_folderViewController->menuPrint();
}

QPointF FolderViewFrameController::viewVisiblePoint() const
{
    return m_folderViewController->viewVisiblePoint();
}

void FolderViewFrameController::updateFavoriteRate()
{
    m_folderViewController->updateFavoriteRate();
}

void FolderViewFrameController::menuPaste(const QString& folder)
{
    m_folderViewController->menuPaste(folder);
}

// The host sees only the drop target interface. The same object also serves as the drag source for
// the grid, through methods that are not part of IDragDst.
IDragDst* FolderViewFrameController::dragAndDropController()
{
    return m_folderViewController->folderViewDragAndDropController();
}

void FolderViewFrameController::notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates)
{
    m_folderViewController->notifyDataBaseEvent(state, updates);
}

void FolderViewFrameController::notifyPreferencesChanged()
{
    m_folderViewController->notifyPreferencesChanged();
}
