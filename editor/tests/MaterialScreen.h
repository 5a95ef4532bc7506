// The fixture of the material and image-slot tests: a project of the photo layout sample
// theme with photos in its srcimage folder, opened in a window as the host shows it.
#pragma once

#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PictureThumbnailListViewController.h"
#include "editor/view/EditViewStatus.h"

#include "templates/theme/ThemeUtility.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace edittest {

inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// A project of the photo layout sample theme, with `photos` in its srcimage folder, and
// photos outside any project to add.
template <class View>
class MaterialsWith : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(edittest::createThemedProject(view, addOn.main, "PhotoLayoutPrint"));
        files = view.projectFileManager().get();
        photos = edittest::writePhotos(srcimage(), 4);
        ASSERT_EQ(photos.size(), 4);
        ASSERT_TRUE(outside.isValid());
    }
    void TearDown() override
    {
        view.destroyView();
        view.unInitialize();
    }
    QString srcimage() const { return files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage(); }
    QString project() const { return files->pathAddOnXPrintWorkXPrintLmq(); }

    void open()
    {
        ASSERT_NO_FATAL_FAILURE(edittest::openScreen(view, window, QSize(1200, 800), &screen));
        data = screen->dataManager();
        list = screen->pictureThumbnailListViewController();
        ASSERT_TRUE(list);
    }
    QStringList names() const
    {
        QStringList out;
        for (const QString& path : list->settingMaterialItemOrder())
            out.append(QFileInfo(path).fileName());
        return out;
    }
    // The filled slots of the page shown, by id.
    QMap<QString, QString> filledSlots() const
    {
        QMap<QString, QString> out;
        for (const auto& object : data->currentEditPageManager()->objectControllers())
            if (auto* slot = dynamic_cast<SlotViewController*>(object.get()); slot && !slot->isEmpty())
                out.insert(slot->controlID(), QFileInfo(slot->slotView()->imagePath()).fileName());
        return out;
    }
    QString undoFolder(const QString& prefix) const
    {
        const QDir undo(files->pathAddOnXPrintWorkXPrintLmqUndo());
        const QStringList found = undo.entryList({ prefix + "*" }, QDir::Dirs | QDir::NoDotAndDotDot);
        return found.size() == 1 ? undo.filePath(found.front()) : QString();
    }

    edittest::AddOnFixture addOn;
    edittest::AlertAnswerer answerer;
    View view;
    ProjectFileManager* files = nullptr;
    QStringList photos;
    QTemporaryDir outside;
    QWidget window;
    EditViewBaseController* screen = nullptr;
    EditDataManagerBase* data = nullptr;
    PictureThumbnailListViewController* list = nullptr;
};

using Materials = MaterialsWith<PhotoLayoutView>;

} // namespace edittest
