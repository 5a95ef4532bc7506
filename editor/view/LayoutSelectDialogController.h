// The modal dialog in which the user picks a layout of the project's theme for the shown page
// or (with the check box) for every page. It lists the layouts the theme offers for the
// project's paper and orientation, with the shown page's layout selected.
#pragma once

#include "common/ui/ModalWindowController.h"
#include "editor/view/ThumbnailViewItemInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class EditDataManagerBase;
class QCheckBox;
class QListWidget;
class QPushButton;

class LayoutSelectDialogController : public ModalWindowController {
public:
    LayoutSelectDialogController();
    ~LayoutSelectDialogController() override;

    void setDataManager(EditDataManagerBase* dataManager) { m_dataManager = dataManager; }
    void setProjectFolderPath(const QString& path) { m_projectFolderPath = path; }
    void setCurrentLayoutId(const QString& layout) { m_currentLayoutId = layout; }

    // The layouts of every paper entry of `theme` for that paper and orientation, in order;
    // thumbnails from the project's "template/wkx/thmb".
    static QList<ThumbnailViewItemInfo> getLayoutList(const QVariantMap& theme, const QString& paperName,
                                                      const QString& orientation, const QString& projectFolder);

    void showWindow() override;
    void windowDidLoad();
    // False while the dialog stays open (nothing to choose).
    bool okButtonAction();
    void cancelButtonAction();

    const QList<ThumbnailViewItemInfo>& items() const { return m_items; }
    QString selectedLayoutFileName() const { return m_selectedLayoutFileName; }
    bool isChanged() const { return m_isChanged; }
    bool forSinglePage() const { return m_forSinglePage; }

    QListWidget* layoutListView() const { return m_list; }
    QCheckBox* changeAllPageButton() const { return m_allPages; }
    QPushButton* okButton() const { return m_okButton; }

private:
    void buildWindow();

    EditDataManagerBase* m_dataManager = nullptr;
    QString m_projectFolderPath;
    QString m_currentLayoutId;
    QString m_selectedLayoutFileName;
    bool m_isChanged = false;
    bool m_forSinglePage = true;
    bool m_loaded = false;
    QList<ThumbnailViewItemInfo> m_items;
    QListWidget* m_list = nullptr;
    QCheckBox* m_allPages = nullptr;
    QPushButton* m_okButton = nullptr;
};
