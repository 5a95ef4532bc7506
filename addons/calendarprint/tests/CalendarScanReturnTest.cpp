// The scanning program's return to a calendar project: the project it names and the photos
// of its list file are taken in, and the photos reach the project's material list when the
// returned project is shown; a list file elsewhere is neither read nor deleted.
#include "CalendarPrintFixture.h"

#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PictureThumbnailListViewController.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/view/EditViewStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class CalendarScanReturn : public caltest::AddOnTest {
protected:
    void SetUp() override
    {
        AddOnTest::SetUp();
        const QString theme = caltest::installSampleTheme(host.dataRoot);
        ASSERT_FALSE(theme.isEmpty());
        // A project of two photos, shown once so that it is built and saved.
        caltest::TestEditView view;
        QVariantMap info;
        ASSERT_NO_FATAL_FAILURE(
            caltest::createProject(view, main, theme, edittest::writePhotos(home.file("Pictures"), 2), &info));
        id = info.value("identifier").toString();
        srcimage = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage();
        QWidget window;
        ASSERT_TRUE(caltest::openScreen(view, window));
        view.destroyView();
        view.unInitialize();
    }
    // The list file as the scanning program writes it: one path a line, CR LF.
    static void writeList(const QString& path, const QStringList& lines)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join("\r\n") + "\r\n").toUtf8());
    }
    QString options(const QString& list) const
    {
        return "-f=\"" + caltest::TestEditView::kScanKeyword + id + "\" -d=\"" + list + "\"";
    }

    QString id;
    QString srcimage;
};

TEST_F(CalendarScanReturn, TheScannedPhotosOfTheListReachTheReturnedProjectsMaterialList)
{
    // The scanning program saved two pictures into the project's folder; a third line names
    // a picture outside it, which is not taken.
    QDir(home.file("scans")).mkpath(".");
    const qsizetype before = QDir(srcimage).entryList(QDir::Files).size();
    const QStringList scanned = edittest::writePhotos(home.file("scanner"), 2, QSize(640, 480));
    ASSERT_EQ(scanned.size(), 2);
    const QStringList stranger = edittest::writePhotos(home.file("scans"), 1);
    QStringList renamed;
    for (const QString& path : scanned) {
        const QString target = srcimage + "/scan_" + QFileInfo(path).fileName();
        ASSERT_TRUE(QFile::rename(path, target));
        renamed.append(QFileInfo(target).canonicalFilePath());
    }
    const QString list = srcimage + "/list.txt";
    writeList(list, { renamed[0], stranger.front(), renamed[1] });

    caltest::TestEditView view;
    view.setPrintMain(&main);
    view.initialize();
    ASSERT_EQ(view.setExecParameters(options(list)), kStatusOK);
    EXPECT_TRUE(view.isOptionBootForScan());
    EXPECT_EQ(view.requesterProjectID(), id);
    EXPECT_EQ(view.scanImages(), renamed);
    EXPECT_FALSE(QFileInfo::exists(list)) << "the list is read once";

    // The host then opens the returned project: its material list holds the scans.
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    EXPECT_EQ(info.value("identifier").toString(), id);
    QWidget window;
    EditViewBaseController* screen = caltest::openScreen(view, window);
    ASSERT_TRUE(screen);
    QStringList names;
    for (const QString& path : screen->pictureThumbnailListViewController()->settingMaterialItemOrder())
        names.append(QFileInfo(path).fileName());
    for (const QString& path : renamed)
        EXPECT_TRUE(names.contains(QFileInfo(path).fileName())) << path.toStdString();
    // The picture outside the project did not come in.
    EXPECT_EQ(names.size(), before + 2);
    EXPECT_TRUE(view.scanImages().isEmpty()) << "the hand-off is over";
    view.destroyView();
    view.unInitialize();
}

TEST_F(CalendarScanReturn, AListFileOutsideTheProjectIsNeitherReadNorDeleted)
{
    const QStringList scanned = edittest::writePhotos(home.file("scans"), 1);
    const QString list = home.file("scans/list.txt");
    writeList(list, scanned);
    caltest::TestEditView view;
    view.setPrintMain(&main);
    view.initialize();
    struct Case {
        const char* name;
        QString options;
        StatusCode status;
    };
    for (const Case& c : { Case { "list elsewhere", options(list), kStatusOK },
                           Case { "another add-on's keyword", "-f=\"ZUL_WorkShop_CardPrint:" + id + "\" -d=\"" + list + "\"",
                                  kStatusInvalidArgument },
                           Case { "a path for a project", "-f=\"" + caltest::TestEditView::kScanKeyword + "../" + id + "\"",
                                  kStatusInvalidArgument } }) {
        EXPECT_EQ(view.setExecParameters(c.options), c.status) << c.name;
        EXPECT_TRUE(view.scanImages().isEmpty()) << c.name;
        EXPECT_TRUE(QFileInfo::exists(list)) << c.name;
    }
    view.unInitialize();
}

} // namespace
