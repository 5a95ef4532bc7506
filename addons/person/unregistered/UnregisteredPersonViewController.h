// The screen of the unregistered persons: one stack per automatic cluster (a state-1 person
// that is not the pool of ignored faces), each a title bar with the primary-face icon and a
// name field above the cluster's faces. Stacks come in the order the screen last showed them
// (kept in the settings), new clusters after them by ascending id; faces by the sort of the
// settings. Naming a stack names the whole cluster or, with a registered person picked
// from the list, merges it into that person, and says so; dropping faces on a stack moves
// them there, a whole cluster merges; ignoring sends faces to the ignored pool.
// Catalog changes update only the stacks of the persons they touch, on the main thread.
#pragma once

#include "controls/stack/GXTitleThumbnailStackView.h"
#include <QWidget>

#include "addons/person/hub/IPersonMainViewController.h"
#include "addons/person/support/PersonDetailViewer.h"
#include "addons/person/support/PersonFaceNameEditor.h"
#include "addons/person/support/PersonFaceObject.h"
#include "addons/person/unregistered/UnregisteredPersonStackViewItemInfo.h"

#include "controls/stack/IGXTitleThumbnailStackViewDelegate.h"
#include "controls/text/GXComplementItem.h"
#include "shared/viewsupport/GXContextMenu.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class PersonViewController;

class UnregisteredPersonViewController : public QObject,
                                         public IPersonMainViewController,
                                         public IGXTitleThumbnailStackViewDelegate,
                                         public IGXContextMenuDelegate {
    Q_OBJECT
public:
    explicit UnregisteredPersonViewController(PersonViewController* hub);
    ~UnregisteredPersonViewController() override;

    // The contract.
    void createView(const QString& groupId) override;
    void destroyView() override;
    QStringList selectedFilePathArray() override;
    QStringList selectedFilePathRedundantArray() override;
    QList<qint64> selectedIdArray() override;
    quint32 focusedItemIndexOfSelectedItems() override;
    GXContextMenu* contextMenu() override { return m_menu; }
    GXContextMenu* currentContextMenu() override { return m_menu; }
    StatusCode notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates,
                                   platform::Object* view) override;
    QWidget* view() override;
    double imagePadding() override { return 10; }
    GXTitleThumbnailStackView* stackView() override { return m_stack; }
    void setScale(double scale) override;
    void setSurvey(std::shared_ptr<SurveyWrapper> survey) override { m_survey = std::move(survey); }
    void saveSettings(PersonViewSettings* settings) override;
    // The detail viewer on the active face, on a given face; back to the stacks.
    void showDetailView() override;
    bool showDetailView(const PersonFaceObjectPtr& face);
    void showThumbnailView() override;
    PersonDetailViewer* detailViewer() const { return m_viewer.get(); }
    // The photo and face id of every face shown, stacks and faces in display order.
    void displayedFaces(QStringList* paths, QList<qint64>* faceIds) const;

    // The model.
    QList<qint64> stackPersonIds() const;
    QList<qint64> faceIdsOfStack(qint64 personId) const;
    UnregisteredPersonStackViewItemInfoPtr stackOf(qint64 personId) const { return m_stacks.value(personId); }
    QList<std::shared_ptr<GXComplementItem>> complementItems() const { return m_complementItems; }
    qint32 nameMaxLength() const;

    // The user's writes; false when nothing was written (a refusal shows the alert).
    bool nameStack(qint64 personId, const QString& text, std::optional<qint64> pickedPersonId);
    bool moveFaces(const QList<qint64>& faceIds, qint64 targetPersonId);
    // One face's own name field: a typed name makes a new person of the face alone, a
    // registered person picked from the list takes only this face.
    bool nameFace(qint64 faceId, const QString& text, std::optional<qint64> pickedPersonId);
    PersonFaceNameEditor* faceNameEditor() const { return m_faceNames.get(); }
    bool ignoreFaces(const QList<qint64>& faceIds);
    // The folder of the viewer's photo, or of the active face's photo, in the navigation tree.
    void openFolder();
    // The primary-face button of a cluster: its press selects the whole cluster, its drag
    // shows the primary face with the number of faces and carries the cluster.
    void selectCluster(qint64 personId);
    QImage clusterDragImage(qint64 personId) const;
    bool writeClusterDrag(qint64 personId, QMimeData* data);
    // The order of the faces (sort key and order as the photo screens) and of the stacks.
    void sortBy(qint32 sortKey, qint32 sortOrder);
    void sortStacks();
    // The stacks' order picked in the menu: 1 as found (person id), 2 most faces first (then
    // person id), 3 the order last saved (new clusters after it by id). Not kept.
    void sortGroupBy(qint32 order);
    // Faces shown as crops (1) or as whole pictures (2), kept in the settings.
    void setThumbnailMode(qint32 mode);
    // Brings the stacks of these persons in line with the catalog; the name fields' list of
    // registered persons is read again when one of them is registered or gone, or when `named`
    // (a naming may have made a new registered person).
    void syncPersons(const QSet<qint64>& personIds, bool named = false);

    // The stack view's delegate.
    void titleThumbnailStackViewWillShowObjects(GXTitleThumbnailStackView*, GXTitleThumbnailViewItemInfo*,
                                                const GXObjectList& objects) override;
    void titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*, const GXObjectList&) override;
    quint32 draggingViewWillDrag(GXCollectionView* view, QMimeData* pasteboard) override;
    void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr& object) override;
    bool collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewDidMouseDown(GXCollectionView* view, const GXMouseEvent& event) override;
    void titleThumbnailStackViewDidMouseDown(GXTitleThumbnailStackView* stack, const GXMouseEvent& event) override;
    std::optional<QStringList> titleThumbnailStackViewDropFilenames(GXTitleThumbnailStackView*,
                                                                   const GXObjectList& objects) override;
    std::optional<bool> titleThumbnailStackViewCanDropOperation(GXTitleThumbnailStackView* stack,
                                                                const GXDraggingInfo& info, qint32 target) override;
    std::optional<bool> titleThumbnailStackViewDidPerformDropOperation(GXTitleThumbnailStackView* stack,
                                                                       const GXDraggingInfo& info, qint32 target) override;
    // The menu's delegate.
    void contextMenuItemDidSelect(GXContextMenu* menu, QAction* item) override;
    bool validateMenuItem(QAction* item) override;

private:
    void addCluster(const CorvexObjectPtr& person);
    void removeStack(qint64 personId);
    void setFaces(const UnregisteredPersonStackViewItemInfoPtr& stack, const CorvexObjectList& faces);
    void setPrimaryFace(const UnregisteredPersonStackViewItemInfoPtr& stack, const CorvexObjectPtr& face);
    // The title bar's icon of a primary face: its picture in a thin frame.
    static QImage primaryFaceIcon(const QString& thumbnailPath);
    void refreshComplementItems();
    void refreshTitle(const UnregisteredPersonStackViewItemInfoPtr& stack);
    QList<PersonFaceObjectPtr> selectedFaces() const;
    void reportFailure();
    // The information box: the faces went to the person of that name.
    void reportNamed(const QString& text, std::optional<qint64> pickedPersonId);
    // The viewer follows the faces' new order and content.
    void reanchorViewer();

    PersonViewController* m_hub;
    QPointer<QWidget> m_view;
    QPointer<GXTitleThumbnailStackView> m_stack;
    QPointer<GXContextMenu> m_menu;
    std::shared_ptr<SurveyWrapper> m_survey;
    QHash<qint64, UnregisteredPersonStackViewItemInfoPtr> m_stacks;
    QHash<qint64, PersonFaceObjectPtr> m_faces;
    QList<std::shared_ptr<GXComplementItem>> m_complementItems;
    std::unique_ptr<PersonDetailViewer> m_viewer;
    std::unique_ptr<PersonFaceNameEditor> m_faceNames;
};
