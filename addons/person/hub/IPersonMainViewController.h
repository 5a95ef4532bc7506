// What the hub (PersonViewController) asks of the screen it shows: the four screens of the
// person add-on implement it. The contract part every screen answers; the rest is asked of
// the screens of some display modes only and has do-nothing defaults.
#pragma once

#include "common/contract/StatusCode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class GXAreaView;
class GXCollectionView;
class GXContextMenu;
class GXTitleThumbnailStackView;
class PersonViewSettings;
class QAbstractButton;
class QWidget;
class SurveyWrapper;
class UpdateCorvexObjects;

namespace platform {
class Object;
}

class IPersonMainViewController {
public:
    virtual ~IPersonMainViewController() = default;

    // --- The contract ---
    // Builds the screen's view and loads its content; once, before the view is shown.
    virtual void createView(const QString& groupId) = 0;
    virtual void destroyView() = 0;
    // The selected items' files, each once, in selection order.
    virtual QStringList selectedFilePathArray() = 0;
    // One entry per selected item (a file with two selected faces twice).
    virtual QStringList selectedFilePathRedundantArray() = 0;
    // Face ids (modes 1, 3, 4) or person ids (mode 2) of the selection.
    virtual QList<qint64> selectedIdArray() = 0;
    virtual quint32 focusedItemIndexOfSelectedItems() = 0;
    virtual GXContextMenu* contextMenu() = 0;
    // The menu that validates and performs the add-on menu's commands now.
    virtual GXContextMenu* currentContextMenu() = 0;
    // A catalog change, on the thread that made it; the screen refreshes itself on the main
    // thread, the caller waiting.
    virtual StatusCode notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates,
                                           platform::Object* view)
        = 0;

    // --- Asked of the screens of some modes ---
    virtual QWidget* view() = 0;
    virtual double imagePadding() = 0;
    virtual GXCollectionView* collectionView() { return nullptr; }
    virtual GXTitleThumbnailStackView* stackView() { return nullptr; }
    virtual void setScale(double scale) { (void)scale; }
    virtual GXAreaView* areaView() { return nullptr; }
    virtual void setSurvey(std::shared_ptr<SurveyWrapper> survey) { (void)survey; }
    virtual void saveSettings(PersonViewSettings* settings) { (void)settings; }
    virtual void showDetailView() {}
    virtual void showThumbnailView() {}
    virtual void personSettings(QAbstractButton* sender) { (void)sender; }
    virtual std::optional<qint64> focusedPersonId() { return std::nullopt; }
    // Whether updateInfoView means anything for this screen.
    virtual bool respondsToUpdateInfoView() const { return false; }
    virtual void updateInfoView() {}
};
