// A saved project whose files were cut short: the user is told which, the project stays as it
// is unless the user opens it anyway, and then each damaged file is moved aside as it is and
// stays so through the saves that follow.
#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/project/DamagedProjectFiles.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/view/EditViewStatus.h"

#include "common/ui/tests/ModalHelper.h"
#include "platform/testsupport/TestSupport.h"
#include "workdocs/manager/WorkManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using edittest::AddOnFixture;
using edittest::AlertAnswerer;

// The file cut to its first half, as a crash in the middle of writing leaves it.
void truncateToHalf(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 40);
    ASSERT_TRUE(file.resize(file.size() / 2));
}

// Every copy below the project's "damaged" folder, by its path there.
QMap<QString, QByteArray> keptCopies(const QString& project)
{
    QMap<QString, QByteArray> kept;
    const QString root = project + "/" + DamagedProjectFiles::kFolderName;
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // "<time>/work/ProjectSettings.plist" -> "work/ProjectSettings.plist"
        const QString relative = QDir(root).relativeFilePath(path);
        kept.insert(relative.section('/', 1), testsupport::readFile(path));
    }
    return kept;
}

class DamagedProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(edittest::createThemedProject(made, addOn.main, "PhotoLayoutPrint", &project));
        ASSERT_EQ(edittest::writePhotos(made.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage(), 6).size(), 6);
        identifier = made.projectFileManager()->currentIdentifier();
        QWidget window;
        EditViewBaseController* screen = nullptr;
        ASSERT_NO_FATAL_FAILURE(edittest::openScreen(made, window, QSize(1000, 700), &screen));
        ASSERT_TRUE(made.canDestroyView()) << "the project is saved";
        made.destroyView();
        made.unInitialize();
    }
    // The first page document, as the page sequence names it now.
    QString firstPage() const
    {
        const auto pages = WorkManager::docseqInfoList(project);
        return pages && !pages->isEmpty() ? "work/" + pages->front().value("docseqinfo_href").toString() : QString();
    }
    // Opens the saved project in a new view; the status of createView.
    StatusCode reopen(edittest::PhotoLayoutView& view, QWidget& window)
    {
        view.setPrintMain(&addOn.main);
        view.initialize();
        if (view.setProject(identifier) != kStatusOK)
            return kStatusFailure;
        QWidget* page = nullptr;
        QWidget* control = nullptr;
        QMenu* menu = nullptr;
        return view.createView(&window, &page, &control, &menu);
    }

    AddOnFixture addOn;
    edittest::PhotoLayoutView made;
    QString project;
    QString identifier;
};

TEST_F(DamagedProject, ACutShortFileIsNamedAndKeptUntouchedUntilTheUserOpensTheWorkAnyway)
{
    struct Case {
        const char* file; // "page": the first page document
        bool opens;       // a page is left without it
    };
    for (const Case& c : { Case { "work/ProjectSettings.plist", true }, Case { "page", true },
                           Case { "work/docseq.wkx", false } }) {
        const QString file = QLatin1String(c.file) == QLatin1String("page") ? firstPage() : QString(c.file);
        ASSERT_FALSE(file.isEmpty());
        SCOPED_TRACE(file.toStdString());
        const QString path = project + "/" + file;
        const QByteArray whole = testsupport::readFile(path);
        ASSERT_NO_FATAL_FAILURE(truncateToHalf(path));
        const QByteArray cut = testsupport::readFile(path);
        EXPECT_EQ(DamagedProjectFiles::find(project), QStringList { file });

        // Kept closed (the default): the user reads the file's name, and nothing changes.
        {
            AlertAnswerer answers;
            edittest::PhotoLayoutView view;
            QWidget window;
            EXPECT_NE(reopen(view, window), kStatusOK);
            ASSERT_EQ(answers.texts.size(), 1);
            EXPECT_TRUE(answers.texts.front().contains(QFileInfo(file).fileName())) << answers.texts.front().toStdString();
            EXPECT_FALSE(view.editViewBaseController());
            view.unInitialize();
        }
        EXPECT_EQ(testsupport::readFile(path), cut);
        EXPECT_FALSE(QFileInfo::exists(project + "/" + DamagedProjectFiles::kFolderName));

        // Opened anyway: the damaged file is moved aside first, and the saves that follow
        // leave it as it was. Without a page left the work cannot open, and stays as it is.
        {
            AlertAnswerer answers(QStringLiteral("Open Without Them"));
            edittest::PhotoLayoutView view;
            QWidget window;
            ASSERT_EQ(reopen(view, window) == kStatusOK, c.opens);
            EXPECT_EQ(answers.texts.size(), 1);
            if (auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController())) {
                EXPECT_TRUE(screen->startCreateWorkshopView());
                EXPECT_TRUE(view.canDestroyView());
                view.destroyView();
            }
            view.unInitialize();
        }
        if (c.opens) {
            const QMap<QString, QByteArray> kept = keptCopies(project);
            EXPECT_EQ(kept.keys(), QStringList { file });
            EXPECT_EQ(kept.value(file), cut);
        } else {
            EXPECT_EQ(testsupport::readFile(path), cut);
            EXPECT_FALSE(QFileInfo::exists(project + "/" + DamagedProjectFiles::kFolderName));
        }

        // The next case starts from the whole file again.
        QDir(project + "/" + DamagedProjectFiles::kFolderName).removeRecursively();
        testsupport::writeFile(path, whole);
    }
}

} // namespace

// Return at the question before a work is deleted keeps it; Yes deletes it.
TEST_F(DamagedProject, ReturnAtTheDeleteQuestionKeepsTheWork)
{
    edittest::PhotoLayoutView view;
    view.setPrintMain(&addOn.main);
    view.initialize();
    ASSERT_EQ(view.setProject(identifier), kStatusOK);
    {
        auto watch = modalhelper::returnAtNextModal();
        EXPECT_EQ(view.deleteProject(true), kStatusProjectDeleteDeclined);
        EXPECT_TRUE(watch.fired()) << "no question was asked";
    }
    EXPECT_TRUE(QFileInfo(project).isDir());
    AlertAnswerer yes(QStringLiteral("Yes"));
    EXPECT_EQ(view.deleteProject(true), kStatusOK);
    EXPECT_FALSE(QFileInfo::exists(project));
    view.unInitialize();
}
