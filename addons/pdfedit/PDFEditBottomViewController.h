// The action bar under the page list: add, remove, move to head, back, forward and tail,
// rotate and undo, then reset, save selected, save all and exit. It recomputes which page
// actions apply whenever the selection or the page count changes.
#pragma once

#include <QWidget>

class GXCollectionView;
class GXHUDButton;
class PDFEditViewController;
class QPushButton;

class PDFEditBottomViewController : public QWidget {
    Q_OBJECT
public:
    explicit PDFEditBottomViewController(PDFEditViewController* controller);

    void updateControls(GXCollectionView* list);

    GXHUDButton* rotateRightButton() const { return m_rotateRightButton; }
    GXHUDButton* moveFirstButton() const { return m_moveFirstButton; }
    GXHUDButton* moveLeftButton() const { return m_moveLeftButton; }
    GXHUDButton* moveRightButton() const { return m_moveRightButton; }
    GXHUDButton* moveLastButton() const { return m_moveLastButton; }
    GXHUDButton* removePageButton() const { return m_removePageButton; }
    GXHUDButton* undoButton() const { return m_undoButton; }
    QPushButton* resetButton() const { return m_resetButton; }
    GXHUDButton* addPageButton() const { return m_addPageButton; }
    QPushButton* saveSelectedPagesButton() const { return m_saveSelectedPagesButton; }
    QPushButton* saveAllPagesButton() const { return m_saveAllPagesButton; }
    QPushButton* exitButton() const { return m_exitButton; }

private:
    PDFEditViewController* m_controller = nullptr;
    GXHUDButton* m_rotateRightButton = nullptr;
    GXHUDButton* m_moveFirstButton = nullptr;
    GXHUDButton* m_moveLeftButton = nullptr;
    GXHUDButton* m_moveRightButton = nullptr;
    GXHUDButton* m_moveLastButton = nullptr;
    GXHUDButton* m_removePageButton = nullptr;
    GXHUDButton* m_undoButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    GXHUDButton* m_addPageButton = nullptr;
    QPushButton* m_saveSelectedPagesButton = nullptr;
    QPushButton* m_saveAllPagesButton = nullptr;
    QPushButton* m_exitButton = nullptr;
};
