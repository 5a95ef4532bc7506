// The materials manager: the downloaded materials as thumbnails grouped under their category
// titles, sorted by artist and category, by download time or by name, in either direction,
// zoomed with the control bar. From it the user deletes materials and starts a print project
// from one of them after choosing a paper size. The list follows the model's items and keeps
// the thumbnails it has already loaded.
#pragma once

#include "addons/PremiumMaterial/model/PremiumMaterialItem.h"

#include "controls/stack/IGXTitleThumbnailStackViewDelegate.h"

#include <QPointer>
#include <QWidget>

class GXTitleThumbnailStackView;
class MaterialManagerViewModel;
class QAction;
class QMenu;
class QPushButton;
class QSlider;
class GXHUDButton;

class MaterialManagerViewController : public QWidget, public IGXTitleThumbnailStackViewDelegate {
public:
    // Sort items of the menus.
    enum Tag { kSortByArtist = 312, kSortByDate = 313, kSortByName = 314, kAscending = 321, kDescending = 322 };
    static constexpr double kSliderMinimum = -1.0;
    static constexpr double kSliderMaximum = 2.0;

    explicit MaterialManagerViewController(MaterialManagerViewModel* model, QWidget* parent = nullptr);
    ~MaterialManagerViewController() override;

    GXTitleThumbnailStackView* stackView() const { return m_stackView; }
    QWidget* controlView() const { return m_controlView.data(); }
    QMenu* contextMenu() const;
    QMenu* cloneMenu();
    void setHidden(bool hidden);

    bool showLegalAgreementWindow();
    double zoomValue() const;
    void setZoomValue(double value);
    int sortOrder() const;
    void setSortOrder(int order);
    bool ascending() const;
    void setAscending(bool ascending);
    bool isActive() const { return m_activeCount > 0; }
    void enter();
    void leave();
    void refresh();
    void selectSortOrderMenu(int tag);
    void zoomOutAction();
    void zoomInAction();
    void workshopAction();
    void deleteAction();
    void selectAllAction();
    double imagePadding() const;
    bool isSelected() const { return m_isSelected; }

    // The model's items in the current sort.
    QList<PremiumMaterialItemPtr> arrangedObjects() const;
    // The groups' titles and their materials' theme ids, in display order.
    QList<QPair<QString, QStringList>> shownGroups() const;

    // Stack delegate.
    void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;
    bool collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;
    void titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*, const GXObjectList& objects) override;
    void titleThumbnailStackViewDidActiveItemChange(GXTitleThumbnailStackView*,
                                                    const GXCollectionViewItemObjectPtr& object) override;

private:
    struct SortKey {
        QString key;
        bool localized = false;
    };
    void buildControlView();
    QMenu* buildMenu(QWidget* owner);
    void updateSortMenus();
    void updateZoomButtons();
    void updateScale();
    void updateStackViewObjects();
    QList<PremiumMaterialItemPtr> selectedMaterials() const;

    MaterialManagerViewModel* m_model;
    GXTitleThumbnailStackView* m_stackView = nullptr;
    QPointer<QWidget> m_controlView;
    QPointer<QMenu> m_menu;
    QPointer<QMenu> m_contextMenu;
    QPointer<QMenu> m_cloneMenu;
    QPushButton* m_workshopButton = nullptr;
    QSlider* m_slider = nullptr;
    GXHUDButton* m_zoomInButton = nullptr;
    GXHUDButton* m_zoomOutButton = nullptr;
    QList<SortKey> m_sortDescriptors;
    bool m_sortAscending = true;
    QList<QPointer<QAction>> m_sortMenuItems;
    QList<QPointer<QAction>> m_deleteItems;
    bool m_isSelected = false;
    qint32 m_activeCount = 0;
};
