// The gallery itself: the saved projects of every add-on that offers "IProjectData", one group
// per add-on in the host's order, and open, rename in place, delete, duplicate and
// duplicate-and-open through the owning add-on's project interface, borrowed from the host for
// each operation and given back at once. It keeps the host's navigation tree and information
// panel in step. Projects are indexed by add-on and project id together, so that two add-ons
// can never overwrite each other's entries.
#pragma once

#include "addons/gallery/ArtletMainViewControllerDuplicateResult.h"
#include "addons/gallery/ArtletMainViewItemInfo.h"

#include "common/ui/MessageWindowWorkerArgument.h"
#include "controls/stack/IGXTitleThumbnailStackViewDelegate.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class ArtletMainStackViewItemInfo;
class ArtletSettings;
class ArtletViewController;
class GXTitleThumbnailStackView;
class IProjectData;
class QLineEdit;

class ArtletMainViewController : public QWidget, public IGXTitleThumbnailStackViewDelegate, public IMessageWindowDelegate {
    Q_OBJECT
public:
    using Item = std::shared_ptr<ArtletMainViewItemInfo>;
    using Items = std::vector<Item>;

    // Command tags of the menu and the buttons.
    enum Tag : quint32 {
        kTagOpen = 100,
        kTagRename = 110,
        kTagRemove = 120,
        kTagDuplicate = 130,
        kTagSelectAll = 140,
        kTagNone = 150,
        kTagDuplicateAndEdit = 160,
        kTagSortByDate = 15010,
        kTagSortByName = 15020,
        kTagAscending = 15030,
        kTagDescending = 15040,
    };

    explicit ArtletMainViewController(ArtletViewController* controller);
    ~ArtletMainViewController() override;

    void notifyViewAdded() { createView(); }
    void createView();
    Item thumbnailWithAddOnId(const QString& addOnId, const QVariantMap& info) const;
    Item addThumbnailWithAddOnId(const QString& addOnId, const QVariantMap& info);
    void addThumbnails(const Items& items);
    void removeThumbnails(const Items& items);
    void sliderValueChanged(double exponent);
    void saveSettings(ArtletSettings* settings) const;
    void restoreSettings(const ArtletSettings* settings);

    void open();
    void open(const Item& item);
    void rename();
    void rename(const Item& item);
    // The end of an in-place edit with the new text.
    void endRename(const Item& item, const QString& text);
    void remove();
    void remove(const Items& items);
    Items duplicate();
    Items duplicate(const Items& items);
    void duplicateAndEdit();
    void duplicateAndEdit(const Item& item);
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;
    void selectAll();
    void sort() { sortBy(m_sortTarget, m_sortOrder); }
    void sortBy(qint32 target, qint32 order);

    void didDeleteProject(const QString& projectId, const QString& addOnId);
    void didRenameProject(const QString& projectId, const QString& addOnId);
    void didDuplicateProject(const QString& projectId, const QString& addOnId);

    // Whether the command applies now; `checked` receives the check mark of the sort items.
    // `ownTarget`: the item targets this controller rather than the add-on's menu.
    bool validateMenuItem(quint32 tag, bool ownTarget, bool* checked = nullptr) const;
    void menuItemActionWithTag(quint32 tag);
    void updateInfoView(const Item& item);

    Items selectedItems() const;
    Item activeItem() const;
    Item itemOf(const QString& addOnId, const QString& projectId) const;
    // The groups in their order, with their projects in order.
    std::vector<std::shared_ptr<ArtletMainStackViewItemInfo>> groups() const;
    GXTitleThumbnailStackView* stackView() const { return m_stackView; }
    qint32 sortTarget() const { return m_sortTarget; }
    qint32 sortOrder() const { return m_sortOrder; }
    QLineEdit* nameEditor() const { return m_nameEditor; }

    // The sort rule, the controller as context.
    static int artletMainViewCompareFunc(const GXCollectionViewItemObject& a, const GXCollectionViewItemObject& b,
                                         void* context);

    void titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*, const GXObjectList& objects) override;
    void titleThumbnailStackViewDidActiveItemChange(GXTitleThumbnailStackView*, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override { open(); }
    bool collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;
    bool collectionViewRenameItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using Key = std::pair<QString, QString>;
    // Borrows the add-on's project interface, selects the project (unless the id is null), runs
    // `work` and gives the interface back. False when the host lent none.
    bool withProject(const QString& addOnId, const QString& projectId, const std::function<void(IProjectData*)>& work) const;
    void finishEditing();

    ArtletViewController* m_controller = nullptr;
    GXTitleThumbnailStackView* m_stackView = nullptr;
    QLineEdit* m_nameEditor = nullptr;
    Item m_editedItem;
    std::map<QString, std::shared_ptr<ArtletMainStackViewItemInfo>> m_addOnIdAndInfo;
    std::vector<QString> m_groupOrder;
    std::map<Key, Item> m_projectIdAndInfo;
    qint32 m_sortTarget = 1;
    qint32 m_sortOrder = 1;
    // Set for the duplicate worker's run.
    bool m_errorDialogShown = false;
};
