// A card project saved by the previous version of the program, from a settings file written by
// hand as that version wrote it: reopened, its frames, texts and background are taken over.
#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/view/EditViewStatus.h"

#include "platform/core/GeometryStrings.h"
#include "platform/testsupport/TestSupport.h"

#include <QFile>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace editkeys;

// The project is first made for real, so that a folder, photos and an identifier exist; then its
// settings file is swapped and the project is opened again through a second view object. Since
// that view is new, what it holds can come only from the project on disk, not from the first
// view's memory.
TEST(OlderProject, ReopensWithWhatThePreviousVersionStored)
{
    edittest::AddOnFixture addOn;
    QString project, identifier;
    {
        edittest::PhotoLayoutView made;
        ASSERT_NO_FATAL_FAILURE(edittest::createThemedProject(made, addOn.main, "CardPrint", &project));
        // The photos go straight into the project's own image folder, because the slot checked
        // below must point at photo000.jpg in that same folder.
        ASSERT_EQ(edittest::writePhotos(made.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage(), 2).size(), 2);
        identifier = made.projectFileManager()->currentIdentifier();
        QWidget window;
        EditViewBaseController* screen = nullptr;
        ASSERT_NO_FATAL_FAILURE(edittest::openScreen(made, window, QSize(1000, 700), &screen));
        // The first view is closed before the settings file is replaced, so that nothing it writes
        // while closing can land on top of the handwritten file.
        ASSERT_TRUE(made.canDestroyView());
        made.destroyView();
        made.unInitialize();
    }
    const QString settings = project + "/work/ProjectSettings.plist";
    // QFile::copy refuses to overwrite an existing file, so the settings just saved have to be
    // removed first.
    ASSERT_TRUE(QFile::remove(settings));
    ASSERT_TRUE(QFile::copy(testsupport::sourceDir() + "/editor/tests/data/OlderProjectSettings.plist", settings));

    edittest::PhotoLayoutView view;
    view.setPrintMain(&addOn.main);
    view.initialize();
    ASSERT_EQ(view.setProject(identifier), kStatusOK);
    QWidget window;
    QWidget* page = nullptr;
    QWidget* control = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(view.createView(&window, &page, &control, &menu), kStatusOK);
    auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->startCreateWorkshopView());
    const EditDataManagerBase* data = screen->dataManager();
    ASSERT_TRUE(data);
    const QString images = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage();

    // The data is nested: page identifier, then the object map under kEditObjects, then the
    // object's name. A missing level yields an empty map, so a lost page or slot shows up as
    // failed expectations below, not as a crash.
    const QVariantMap templates = data->templateObjectsInfo().value("WorkPageID0").toMap();
    const QVariantMap slot = templates.value(kEditObjects).toMap().value("WorkPageID0_imageSlot_0").toMap();
    EXPECT_EQ(slot.value(kSlotImagePath).toString(), images + "/photo000.jpg");
    EXPECT_EQ(slot.value(kSlotZoomValue).toDouble(), 1.5);
    EXPECT_EQ(slot.value(kSlotRotateAngle).toInt(), 90);
    EXPECT_EQ(slot.value(kSlotTrimmingValue).toString(), "{-12, -8}");
    EXPECT_EQ(slot.value(kObjectOrigin).toString(), platform::stringFromPoint(QPointF(10, 20)));
    EXPECT_EQ(slot.value(kObjectSize).toString(), platform::stringFromSize(QSizeF(30, 40)));
    EXPECT_EQ(slot.value(kObjectRotate).toString(), "15");
    EXPECT_EQ(slot.value(kObjectType).toInt(), kTypeImageSlot);
    EXPECT_FALSE(slot.value(kObjectEntryName).toString().isEmpty());
    // The whole list is compared, so one frame too many fails the test as surely as a missing one.
    EXPECT_EQ(templates.value(kZOrder).toList(), QVariantList { "WorkPageID0_imageSlot_0" })
        << "a frame no layout knows is dropped; the linked text is the user's";

    const QVariantMap editable = data->editableObjectsInfo().value("WorkPageID0").toMap();
    // The order counts here as well: the added text box has to come before the linked one.
    EXPECT_EQ(editable.value(kZOrder).toList(), (QVariantList { "WorkPageID0_addTextbox_0", "WorkPageID0_textbox_0" }));
    const QVariantMap added = editable.value(kEditObjects).toMap().value("WorkPageID0_addTextbox_0").toMap();
    EXPECT_EQ(added.value("textboxData_inputString").toString(), "From all of us");
    EXPECT_EQ(added.value(kObjectEntryName).toString(), "WorkPageID0_addTextbox_0");
    EXPECT_EQ(added.value(kObjectOrigin).toString(), platform::stringFromPoint(QPointF(60, 360)));
    EXPECT_EQ(added.value(kObjectRotate).toString(), "-10");
    EXPECT_EQ(added.value(kObjectType).toInt(), kTypeTextBox);
    const QVariantMap linked = editable.value(kEditObjects).toMap().value("WorkPageID0_textbox_0").toMap();
    EXPECT_EQ(linked.value("textboxData_inputString").toString(), "Happy birthday, Anna");
    EXPECT_EQ(linked.value(kObjectSize).toString(), platform::stringFromSize(QSizeF(200, 40)));
    EXPECT_FALSE(linked.contains("textboxData_addedTextBox"));
    // An added text box carries its own name as entry name, as checked above, while a linked one
    // must carry a different one.
    EXPECT_NE(linked.value(kObjectEntryName).toString(), "WorkPageID0_textbox_0") << "the layout's entry";

    // This has to stop the test when it fails, since front() on an empty list is undefined.
    ASSERT_EQ(data->backgroundDataList().size(), 1);
    const QVariantMap background = data->backgroundDataList().front().toMap();
    EXPECT_EQ(background.value(kObjectType).toInt(), kTypeTemplatePattern);
    EXPECT_EQ(background.value(kObjectID).toString(), "WorkPageID0");
    EXPECT_EQ(background.value(kSlotTransparency).toDouble(), 0.5);

    // The screen and data pointers were obtained through this view, so they are not used from here
    // on.
    view.destroyView();
    view.unInitialize();
}

} // namespace
