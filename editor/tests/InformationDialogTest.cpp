/*
 * Checks that the information dialog remembers, for each kind, whether the user ticked it away.
 * showOnce runs one dialog to its end, and AnsweredDialog answers it from inside the modal loop.
 * The test's steps share one settings file and build on each other, so their order matters.
 */
#include "editor/project/ProjectFileManager.h"
#include "editor/tests/EditorFixtures.h"
#include "editor/view/EditInformationDialogController.h"
#include "editor/view/EditViewBase.h"

#include "platform/core/PropertyList.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers the dialog as a user would, and notes what it showed.
class AnsweredDialog : public EditInformationDialogController {
public:
    using EditInformationDialogController::EditInformationDialogController;
    bool tick = false;
    int shown = 0;
    int height = 0;
    QString text;

protected:
    // Runs while showWindow is still blocking; without the click on OK the loop would wait for a
    // user. The measurements and the picture come before the tick and the click, so they show the
    // dialog as it opened.
    void modalLoopDidStart() override
    {
        ++shown;
        height = window()->height();
        text = information()->text();
        if (const QByteArray dir = qgetenv("LUMENO_SCREENSHOT_DIR"); !dir.isEmpty())
            window()->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/EditInformationDialog.png"));
        checkBox()->setChecked(tick);
        QTest::mouseClick(okButton(), Qt::LeftButton);
    }
};

int showOnce(EditViewBase* view, qint32 kind, bool tick, int* height = nullptr, QString* text = nullptr)
{
    AnsweredDialog dialog(view);
    dialog.setCentering(true);
    dialog.setInfoType(kind);
    dialog.tick = tick;
    // The tick must be set before this call, since the answer is given during it. If the dialog is
    // suppressed, `shown` and `height` stay 0 and `text` stays empty.
    dialog.showWindow();
    if (height)
        *height = dialog.height;
    if (text)
        *text = dialog.text;
    return dialog.shown;
}

TEST(EditInformationDialog, AKindDismissedForGoodIsNotShownAgain)
{
    edittest::AddOnFixture addOn;
    EditViewBase view;
    view.setPrintMain(&addOn.main);
    const QString settings = ProjectFileManager::pathCommonXWorkshopXWorkshopSettingsFile();

    int height = 0;
    QString text;
    EXPECT_EQ(showOnce(&view, EditInformationDialogController::kExcludeMovieAndPDF, false, &height, &text), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("left out"))) << text.toStdString();
    // Kept aside because `height` is overwritten by the other kind's dialog below.
    const int usualHeight = height;
    // Seen but not dismissed: recorded as NO, and shown again.
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(settings)->value("ExcludeMovieAndPDF"), QVariant(false));
    EXPECT_EQ(showOnce(&view, EditInformationDialogController::kExcludeMovieAndPDF, true), 1);
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(settings)->value("ExcludeMovieAndPDF"), QVariant(true));
    // Dismissed for good, for every add-on that reads the shared file.
    EXPECT_EQ(showOnce(&view, EditInformationDialogController::kExcludeMovieAndPDF, false), 0);
    // The dismissal holds without a view too, as it comes from the file.
    EXPECT_EQ(showOnce(nullptr, EditInformationDialogController::kExcludeMovieAndPDF, false), 0);

    // Dismissing one kind leaves the other alone: this one still appears.
    EXPECT_EQ(showOnce(&view, EditInformationDialogController::kNotExistSrcImage, false, &height), 1);
    EXPECT_EQ(height, EditInformationDialogController::kNotExistSrcImageHeight);
    EXPECT_NE(usualHeight, EditInformationDialogController::kNotExistSrcImageHeight);
    // An unknown kind shows nothing and records nothing.
    EXPECT_EQ(showOnce(&view, 4, false), 0);
    // Two entries, one for each kind shown so far; kind 4 added none.
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(settings)->size(), 2);

    // A damaged file counts as empty and is written anew.
    ASSERT_TRUE(testsupport::writeFile(settings, "not a plist"));
    // The stored true was lost with the damaged content, so the dismissed kind appears once more
    // and its new answer is saved.
    EXPECT_EQ(showOnce(&view, EditInformationDialogController::kExcludeMovieAndPDF, false), 1);
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(settings)->value("ExcludeMovieAndPDF"), QVariant(false));
}

} // namespace
