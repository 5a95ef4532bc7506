// What the three grid screens of the person add-on share (a registered person's photos, the
// registered person list, the ignored faces): one thumbnail grid, optionally with a name
// field above it, the selection as the hub asks for it, drags through the hub, the context
// menu with open, ratings and the screen's own commands, and catalog changes applied on the
// main thread by reading the screen's content again.
#pragma once

#include "controls/collection/GXCollectionView.h"
#include "addons/person/support/PersonNameField.h"
#include <QLabel>
#include <QWidget>

#include "addons/person/hub/IPersonMainViewController.h"
#include "addons/person/support/PersonDetailViewer.h"
#include "addons/person/support/PersonFaceNameEditor.h"
#include "addons/person/support/PersonFaceObject.h"

#include "controls/collection/GXCollectionViewDelegate.h"
#include "shared/viewsupport/GXContextMenu.h"

#include <QMap>
#include <QObject>
#include <QPointer>

class PersonViewController;

class PersonGridScreen : public QObject,
                         public IPersonMainViewController,
                         public IGXCollectionViewDelegate,
                         public IGXContextMenuDelegate {
    Q_OBJECT
public:
    explicit PersonGridScreen(PersonViewController* hub);
    ~PersonGridScreen() override;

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
    GXCollectionView* collectionView() override { return m_grid; }
    // The viewer on the focused (else the first selected) face; back to the grid.
    void showDetailView() override;
    void showThumbnailView() override;
    PersonDetailViewer* detailViewer() const { return m_viewer.get(); }

    // The grid's delegate.
    void collectionViewDidSelectionChange(GXCollectionView* view, const GXIndexSet& indexes) override;
    void collectionViewDidItemCountChange(GXCollectionView* view) override;
    void collectionViewDidItemDoubleClick(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object) override;
    // Space on the active cell opens it, as a double-click does.
    bool collectionViewDidChooseItem(GXCollectionView* view, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewDidMouseDown(GXCollectionView* view, const GXMouseEvent& event) override;
    bool collectionViewWillMenuForEvent(GXCollectionView* view, const GXMouseEvent& event, QMenu** outMenu) override;
    quint32 draggingViewWillDrag(GXCollectionView* view, QMimeData* pasteboard) override;
    std::optional<QStringList> collectionViewDropFilenames(GXCollectionView* view, const GXObjectList& objects) override;
    // The menu's delegate.
    void contextMenuItemDidSelect(GXContextMenu* menu, QAction* item) override;
    bool validateMenuItem(QAction* item) override;

    // What the grid shows now.
    QList<PersonFaceObjectPtr> shownObjects() const;
    QList<PersonFaceObjectPtr> selectedObjects() const;
    PersonNameField* nameField() const { return m_nameField; }
    // Each face's own name field, on screens whose faces have one (else null).
    PersonFaceNameEditor* faceNameEditor() const { return m_faceNames.get(); }
    // Reads the screen's content from the catalog again, keeping the selection.
    void refresh();

protected:
    // The screen's content, in display order.
    virtual QList<PersonFaceObjectPtr> loadObjects() = 0;
    // The title above the grid (empty: none), the placeholder of the name field (empty: no
    // field) and the empty grid's message.
    virtual QString titleText() { return QString(); }
    virtual QString nameFieldPlaceholder() { return QString(); }
    virtual QString emptyMessage();
    // The tags and titles of the menu beside open, ratings and select all.
    virtual QMap<qint32, QString> menuTitles() { return {}; }
    virtual bool validateTag(qint32 tag);
    virtual void performTag(qint32 tag);
    // Opening a face: the detail viewer on its photo, among the photos of every face shown.
    virtual void open(const PersonFaceObjectPtr& object) { openInViewer(object); }
    bool openInViewer(const PersonFaceObjectPtr& object);
    virtual void named(const QString& text, std::optional<qint64> pickedPersonId)
    {
        (void)text;
        (void)pickedPersonId;
    }
    // Screens whose faces have a name field of their own: naming one face (it is then the
    // selection) goes to `named`.
    void enableFaceNameFields();
    // A catalog write failed: the add-on's alert.
    void reportFailure();

    PersonViewController* m_hub;
    QString m_groupId;

private:
    QPointer<QWidget> m_view;
    QPointer<GXCollectionView> m_grid;
    QPointer<QLabel> m_title;
    QPointer<PersonNameField> m_nameField;
    QPointer<GXContextMenu> m_menu;
    std::unique_ptr<PersonDetailViewer> m_viewer;
    std::unique_ptr<PersonFaceNameEditor> m_faceNames;
};
