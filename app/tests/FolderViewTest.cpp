// The folder view on real folders of a private home with a real catalog: the order of files
// and the zoom steps, what a folder lists, the file commands (rename, delete to the Trash,
// copy and paste), drops onto folder nodes (copy, move, copy under a new name, never losing
// the only copy), detail mode with a stand-in viewer, and the thumbnails painted on screen.
#include "app/common/HostMessages.h"
#include "app/controller/DiraVudeController.h"
#include "app/folderview/FolderViewCollectionViewItem.h"
#include "app/tests/FakeAddOns.h"
#include "app/folderview/FolderViewController.h"
#include "app/folderview/FolderViewDragAndDropController.h"
#include "app/folderview/FolderViewFrameController.h"
#include "app/folderview/FolderViewItemInfo.h"
#include "app/folderview/FolderViewListing.h"
#include "app/folderview/FolderViewMenuController.h"
#include "app/folderview/FolderViewOrder.h"
#include "app/tree/GlobalMenuPasteboard.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/contract/ActionControl.h"
#include "common/contract/AddOnView.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/IDetailViewFrame.h"
#include "common/settings/GeneralSettings.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "controls/hud/GXMenuItem.h"
#include "controls/text/GXFileNameTextField.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/testsupport/TestSupport.h"
#include "platform/testsupport/UnreadableFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <random>

namespace {

// Reads the bytes as Latin-1, one character for one byte, so it suits ASCII literals. A text with
// other characters would come out as two or more characters for each of them, which is why the
// tests take such literals through QString::fromUtf8 instead.
QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// --- Order and zoom ------------------------------------------------------------------------------

struct OrderCase {
    const char* a;
    // Days after the test's base date; a negative value stands for a file without a date and
    // becomes a null QDateTime.
    int dayA;
    const char* b;
    int dayB;
    // The sort key as the rows use it: 0 sorts by date, 1 by kind, 2 by name. 7 belongs to none of
    // them, and the row with it expects 0, so under an unknown key two different names count as
    // equal.
    int type;
    // 0 is ascending, 1 descending.
    int direction;
    // Checked for equality, not just for its sign: the comparison has to answer exactly -1, 0 or
    // 1.
    int expected;
};

// Each row pins one step of the comparison. By kind, b.jpg of day 5 and a.jpg of day 1 have the
// same extension, so the later date decides and the answer is 1; with both on day 1 the names
// decide, b after a, again 1. Against a.png the extension alone decides, jpg before png, and the
// dates are not looked at.
TEST(FolderViewOrder, ComparesByKindDateAndNaturalNameIgnoringCase)
{
    const QDateTime base(QDate(2024, 1, 1), QTime(12, 0));
    // Day -1: no date could be read.
    const OrderCase cases[] = {
        { "img10.jpg", 0, "img2.png", 0, 2, 0, 1 },    // numbers by their value: 2 before 10
        { "IMG_0009.jpg", 0, "img_0010.jpg", 0, 2, 0, -1 },
        { "a1.jpg", 0, "a01.jpg", 0, 2, 0, -1 },       // equal values: fewer leading zeros first
        { "IMG2.jpg", 0, "img2.png", 0, 2, 0, -1 },    // equal names: jpg before png
        { "IMG2.jpg", 0, "img2.jpg", 0, 2, 0, 0 },
        { "b.jpg", 5, "a.png", 1, 1, 0, -1 },          // kind first
        { "b.jpg", 5, "a.jpg", 1, 1, 0, 1 },           // same kind: date
        { "b.jpg", 1, "a.jpg", 1, 1, 0, 1 },           // same date: name
        { "a.jpg", 5, "b.jpg", 1, 0, 0, 1 },           // date order
        { "a.jpg", -1, "b.jpg", 1, 0, 0, -1 },         // a missing date skips to the name
        { "a.jpg", 5, "b.jpg", 1, 0, 1, -1 },          // descending reverses
        { "IMG2.jpg", 0, "img2.jpg", 0, 2, 1, 0 },     // ... and keeps equal equal
        { "a.jpg", 0, "b.jpg", 0, 7, 0, 0 },           // unknown key
    };
    for (const OrderCase& c : cases) {
        // A null date is not an early one. For a.jpg without a date against b.jpg of day 1 the
        // date step is passed over and the names give -1.
        const QDateTime dateA = c.dayA < 0 ? QDateTime() : base.addDays(c.dayA);
        const QDateTime dateB = c.dayB < 0 ? QDateTime() : base.addDays(c.dayB);
        EXPECT_EQ(FolderViewOrder::compare(str(c.a), dateA, str(c.b), dateB, c.type, c.direction), c.expected)
            << c.a << " vs " << c.b << " type " << c.type << " direction " << c.direction;
    }
}

// A key made beside a neighbour's is the key made alone, sharing the neighbour's extension
// only where the two fold to the same text.
TEST(FolderViewOrder, AKeyMadeBesideAnotherIsTheSameAndSharesOnlyAnEqualExtension)
{
    // One date for all keys, so that a difference between two of them can come from the path
    // alone.
    const QDateTime date(QDate(2024, 1, 1), QTime(12, 0));
    struct Case {
        const char* neighbour;
        const char* path;
        // Whether the key made beside the neighbour is to hold the very string data of the
        // neighbour's extension, rather than an equal copy.
        bool shared;
    };
    const Case cases[] = {
        { "/p/a.jpg", "/p/b.jpg", true },
        { "/p/a.JPG", "/p/b.jpg", true },
        { "/p/a.jpg", "/p/b.JPG", true },
        { "/p/a.jpeg", "/p/b.jpg", false },
        { "/p/a.jpg", "/p/b.jpgx", false },
        { "/p/a.jpg", "/p/b.jpf", false },
        { "/p/a.jpg", "/p/b", false },
        { "/p/a", "/p/b.jpg", false },
        { "/p/a.jpg", "/p/.jpg", false },         // a name that is all extension has none
        { "/p/a.\u00e9pg", "/p/b.\u00c9PG", false }, // beyond ASCII: folded anew
    };
    for (const Case& c : cases) {
        // UTF-8 here because the last row has letters beyond ASCII; read as Latin-1 each would
        // turn into two characters and the row would test something else.
        const QString path = QString::fromUtf8(c.path);
        const QString neighbourPath = QString::fromUtf8(c.neighbour);
        const FolderViewOrder::Key neighbour = FolderViewOrder::keyOf(neighbourPath, date);
        const FolderViewOrder::Key alone = FolderViewOrder::keyOf(path, date);
        // The neighbour is a hint for saving memory and must not show in the result. Its key is
        // passed by address and has to be alive during the call; the checks below compare every
        // part of this key with the key made alone.
        const FolderViewOrder::Key beside = FolderViewOrder::keyOf(path, date, &neighbour);
        EXPECT_EQ(beside.baseName, alone.baseName) << c.path;
        EXPECT_EQ(beside.extension, alone.extension) << c.path;
        // A null Qt string compares equal to an empty one, so the equality above would let a key
        // with an empty extension pass for one with none. This line tells the two apart.
        EXPECT_EQ(beside.extension.isNull(), alone.extension.isNull()) << c.path;
        EXPECT_EQ(beside.collatedBaseName, alone.collatedBaseName) << c.path;
        EXPECT_EQ(beside.date, alone.date) << c.path;
        // Looks at the storage, not the text. For b.JPG beside a.jpg both fold to jpg and one
        // buffer serves both; for b.jpgx beside a.jpg a common beginning is not enough and the new
        // key keeps its own.
        EXPECT_EQ(beside.extension.isSharedWith(neighbour.extension), c.shared) << c.neighbour << " beside " << c.path;
    }
}

// The listing's sort, which decides most comparisons on the first characters of each name
// kept beside the dates, orders as the comparison does and keeps equal files in listing
// order: names longer than what is kept and alike over it, alike but for case, numbers,
// extensions and equal dates, under every sort key and direction.
TEST(FolderViewOrder, TheListingsSortOrdersAsTheComparisonAndKeepsEqualFilesInListingOrder)
{
    const QDateTime base(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC);
    // 18 stems, with 4 extensions and 2 folders 144 entries. Several stems agree over a long
    // beginning and differ late, such as the two holiday names ending in 2 and 10, where the
    // beginning cannot decide and the number has to be read by its value.
    const QStringList stems { "IMG_0001", "img_0001", "img_1", "img_10", "img_9", "Holiday in the mountains 2", "holiday in the mountains 10",
                              "Holiday in the mountains 2 (copy)", "holiday in the mountains 2", "a", "A", "b1", "b01", "",
                              "img_0000", "img_00", "img_", "img_0000a" };
    const QStringList extensions { "jpg", "JPG", "png", "mov" };
    FolderViewListing listing;
    int n = 0;
    for (const QString& stem : stems) {
        for (const QString& extension : extensions) {
            // The same file name in two folders gives two entries whose name keys are equal, so
            // sorting by name has true ties to keep in listing order.
            for (int copy = 0; copy < 2; ++copy) {
                const QString path = str("/photos/%1/%2.%3").arg(copy).arg(stem, extension);
                // The offsets run 0, 1, 2, 0, 1, 2 seconds, since 7n and n leave the same
                // remainder by 3. So 48 entries share each date, and a sort by date has to go on
                // to the names within each of the three groups.
                const QDateTime date = base.addSecs((n * 7) % 3);
                listing.entries.push_back({ path, false, 0, date, true, FolderViewOrder::keyOf(path, date) });
                ++n;
            }
        }
    }
    // A listing order that is not the names' order.
    std::mt19937 shuffle(7);
    // Ties are judged by the position in entries after this shuffle. Without it the entries would
    // stand in the order the loops made them, and a tie broken by some other rule could agree with
    // that by chance. The fixed seed makes the run repeatable.
    std::shuffle(listing.entries.begin(), listing.entries.end(), shuffle);
    // All six sorts run on the same listing. A sort that merely left ties as the previous sort had
    // them would be caught here, because the check below goes back to the positions in entries
    // each time.
    for (int type = 0; type <= 2; ++type) {
        for (int direction = 0; direction <= 1; ++direction) {
            listing.sort(type, direction);
            ASSERT_EQ(listing.order.size(), listing.entries.size());
            // Sorted on a copy, so that listing.order stays as it was made. With as many indices
            // as entries and no index twice, no file is lost or listed double.
            std::vector<qint32> seen(listing.order);
            std::sort(seen.begin(), seen.end());
            EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
            for (size_t i = 0; i + 1 < listing.order.size(); ++i) {
                const auto& a = listing.entries[size_t(listing.order[i])];
                const auto& b = listing.entries[size_t(listing.order[i + 1])];
                // Neighbours are enough: if no entry comes after the one following it, the whole
                // order agrees with the comparison.
                const int order = FolderViewOrder::compare(a.key, b.key, type, direction);
                EXPECT_LE(order, 0) << qPrintable(a.path) << " before " << qPrintable(b.path) << " type " << type
                                    << " direction " << direction;
                if (order == 0) {
                    // For two equal files the lower entry index comes first. This holds for
                    // descending too, so the direction must not be made by turning the finished
                    // ascending order round, which would turn the ties round as well.
                    EXPECT_LT(listing.order[i], listing.order[i + 1]) << qPrintable(a.path) << " / " << qPrintable(b.path);
                }
            }
        }
    }
}

TEST(FolderViewOrder, ZoomButtonsStepToTheNextFifthWithinTheSlider)
{
    struct Step {
        double value;
        double in;
        double out;
    };
    for (const Step& s : { Step { 0.35, 0.4, 0.2 }, Step { 0.4, 0.6, 0.2 }, Step { 0.0, 0.2, 0.0 }, Step { 2.0, 2.0, 1.8 },
                           Step { 1.9, 2.0, 1.8 }, Step { 0.1, 0.2, 0.0 }, Step { 1.0, 1.2, 0.8 } }) {
        // The second argument is the end of the slider in that direction: 1.9 goes in to 2.0, and
        // 2.0 stays there instead of reaching 2.2.
        EXPECT_DOUBLE_EQ(FolderViewOrder::zoomInValue(s.value, 2.0), s.in) << s.value;
        EXPECT_DOUBLE_EQ(FolderViewOrder::zoomOutValue(s.value, 0.0), s.out) << s.value;
    }
    // Zoom 0 is the picture's own size, each step of 1 doubles it.
    EXPECT_DOUBLE_EQ(FolderViewOrder::scaleForZoom(0.0, 8), 1.0);
    EXPECT_DOUBLE_EQ(FolderViewOrder::scaleForZoom(1.0, 0), 2.0);
    // The second argument is added to the size before and after enlarging. 72 doubled twice is
    // 288, so with 8 the scale is 296 / 80 = 3.7 and not 4; in the line above, with 0, one step
    // gives the plain 2.
    EXPECT_DOUBLE_EQ(FolderViewOrder::scaleForZoom(2.0, 8), (288.0 + 8) / 80);
}

// --- The folder view on real folders ---------------------------------------------------------

// A stand-in for the viewer plug-in: it shows the settings' files one at a time and reports
// them as the real one does.
class FakeDetailViewer : public AddOnView, public IDetailViewFrame {
public:
    // Keeps the settings it is given, starts at their selected index and answers with its widget
    // under kDetailViewKey. The map holds a bare pointer; the widget stays owned by this object
    // and goes with it, or when a view is created again.
    QVariantMap createDetailViewWithSettings(const std::shared_ptr<DetailViewSettings>& settings) override
    {
        m_settings = settings;
        m_index = int(settings->selectedIndex());
        m_view = std::make_unique<QWidget>();
        // Sent before this method has returned, so the receiver hears of the first file while it
        // is still waiting for the view.
        report(false);
        return { { QString::fromLatin1(kDetailViewKey), QVariant::fromValue<QWidget*>(m_view.get()) } };
    }
    std::shared_ptr<DetailViewSettings> detailViewSettings() const override { return m_settings; }
    int getSelectedIndex() const override { return m_index; }
    // Takes the shown path out of the settings' list and moves on; the file on disk is left to the
    // caller. With 1, 2, 3 and 4.mp4 listed and 3 shown (index 2), the list shrinks to three and
    // index 2 now means 4.mp4. When the last file of the list goes, the index steps back by one.
    quint32 deleteCurrentView() override
    {
        QStringList paths = m_settings->pathList();
        paths.removeAt(m_index);
        // Written back before reporting, because report() reads the list from the settings again;
        // with the old list the path reported would be that of the deleted file.
        m_settings->setPathList(paths);
        if (paths.isEmpty()) {
            // Nothing is left to show: the close action goes out with a null path, and m_index
            // keeps a value that no longer points at anything.
            report(true);
            return 0;
        }
        m_index = std::min(m_index, int(paths.size()) - 1);
        report(false);
        return 0;
    }
    // Goes one file on, as a person would with the viewer's own keys. On the last file it stays,
    // but reports all the same.
    void step()
    {
        m_index = std::min(m_index + 1, int(m_settings->pathList().size()) - 1);
        report(false);
    }

private:
    // Tells the folder view what is shown, through the close or the update action of the settings.
    // The tests check the grid's selection right after step() or a delete, so the answer to this
    // report has to be complete when the call returns.
    void report(bool close)
    {
        // Lives on the stack and is gone when report() returns: a handler has to read FilePath
        // during the call and may not keep the pointer.
        QObject argument;
        const QStringList paths = m_settings->pathList();
        // The test for an empty list comes first, since indexing it with m_index would be out of
        // range.
        argument.setProperty("FilePath", close || paths.isEmpty() ? QString() : paths[m_index]);
        if (close)
            m_settings->sendCloseAction(&argument);
        else
            m_settings->sendUpdateAction(&argument);
    }

    // Shared with the caller: setPathList() here changes the list the folder view sees as well.
    std::shared_ptr<DetailViewSettings> m_settings;
    std::unique_ptr<QWidget> m_view;
    int m_index = 0;
};

// Builds a private home with lib/A and lib/B as library folders, a fresh catalog beside them and a
// folder view on top. A test makes files with photo(), lists a folder with show(), acts through
// the controller, then compares three views of the outcome: the grid (names, selectedNames,
// focusedName), the disk (entries, trashed) and the catalog (record). Questions and errors of the
// controller end up in messages and errors; answers holds the replies to give.
class FolderViewTest : public ::testing::Test {
protected:
    // Runs before each test. A failed ASSERT here ends the set-up, and googletest then leaves out
    // the test's body.
    void SetUp() override
    {
        for (const char* folder : { "lib/A", "lib/B", "catalog" })
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        m_catalog = CORVEXHelper::instance();
        m_catalog->setThumbnailFolderPath(path("catalog"));
        m_catalog->initializeDBWithPath(path("catalog/imgdata"));
        ASSERT_TRUE(m_catalog->isCatalogOpen());
        m_preferences = std::make_unique<PreferenceSettings>();
        auto view = std::make_shared<ViewSettings>();
        // Makes everything under lib part of the library; a folder beside it, such as the one the
        // Trash question test creates, is not.
        view->setManagedFolderArray({ path("lib") });
        // Registering a photo then makes its record without examining the content. The test on
        // unreadable files switches this on again for its own examination.
        view->setRegisterAnalysisInformationToDB(false);
        view->setUseFaceDetection(false);
        m_preferences->setViewSettings(view);
        // The catalog gets a bare pointer, so the preferences have to live as long as the catalog
        // uses them. They do: TearDown ends the catalog before the members are destroyed.
        m_catalog->setPreferenceSettings(m_preferences.get());
        m_folderView = std::make_unique<FolderViewController>(m_host);
        // Replaces the dialogs, so that no test waits for a person. Both handlers reach into this
        // fixture and so may not be called once it is gone; TearDown drops the controller first.
        m_folderView->setMessageHandlers(
            [this](qint32 id) {
                messages.append(id);
                // Answers are used up one per question, in order; once none is left the reply is
                // 1, the first button. With answers = { 2 } the first question is declined and a
                // second one accepted.
                return answers.isEmpty() ? 1 : answers.takeFirst();
            },
            [this](int error) { errors.append(error); });
    }
    void TearDown() override
    {
        // The controller goes while the catalog is still open and the handlers' fixture is whole;
        // the catalog is closed and its shared instance ended only after that.
        m_folderView.reset();
        // The clipboard belongs to the whole process. Paths left on it would reach the next test,
        // where the menu rows expect Paste to be off because nothing was copied.
        QApplication::clipboard()->clear();
        m_catalog->terminateDB();
        CORVEXHelper::terminate();
    }

    QString path(const QString& relative) const { return m_home.file(relative); }
    // A small picture; registered in the catalog unless told otherwise.
    QString photo(const QString& relative, int shade = 120, bool catalogued = true)
    {
        QImage image(48, 32, QImage::Format_RGB32);
        // The shade is the red part, and blue runs against it. Tests that replace files tell
        // source and target apart by red, such as 10 against 200, with wide limits since JPEG does
        // not keep a colour exactly.
        image.fill(QColor(shade, 90, 255 - shade));
        // The suffix picks the format, ignoring case; a name ending in anything but png is written
        // as JPEG, whatever it says.
        EXPECT_TRUE(image.save(path(relative), QFileInfo(relative).suffix().toLower() == "png" ? "PNG" : "JPEG"));
        if (catalogued) {
            CorvexObjectList files;
            EXPECT_EQ(m_catalog->registerFileObjectsFromPathArray({ path(relative) }, &files), 0u);
        }
        return path(relative);
    }
    // Null when the catalog has no file under exactly this path, which makes it usable as a
    // yes-or-no check in the tests.
    CorvexObjectPtr record(const QString& relative) const
    {
        CorvexObjectPtr file;
        return m_catalog->getFileObjectFromPath(path(relative), &file) == 0 ? file : nullptr;
    }
    // Selects a folder as the tree does, by the notification, with no direct call to the
    // controller. DirEmpty is passed on as the bare word, not as a folder below the home. Focused
    // paths are sent only when there are some, so without them the controller finds no such entry
    // at all.
    void show(const QString& relative, const QStringList& focused = {})
    {
        QVariantMap info { { "FolderPath", relative == "DirEmpty" ? relative : path(relative) } };
        if (!focused.isEmpty())
            info.insert("FocusedPath", focused);
        platform::NotificationCenter::defaultCenter().postNotification(FolderViewController::kFolderSelectDidChange, nullptr,
                                                                       info);
    }
    // The labels in the grid's present order, so comparing with a list checks the sorting too.
    QStringList names() const
    {
        QStringList out;
        for (const FolderViewItemInfo* item : m_folderView->items())
            out.append(item->label());
        return out;
    }
    // The selection only: a file that has the focus without being selected does not appear here,
    // and focusedName() has to be asked for it.
    QStringList selectedNames() const
    {
        QStringList out;
        for (const QString& p : m_folderView->selectingImagePathArray())
            out.append(QFileInfo(p).fileName());
        return out;
    }
    QString focusedName() const
    {
        // Null both when nothing has the focus and when the focused object is no folder item; the
        // name is then a null string.
        const auto* item = dynamic_cast<FolderViewItemInfo*>(m_folderView->collectionView()->focusedObject().get());
        return item ? item->fileName() : QString();
    }
    // Sets exactly the named files as the selection, beginning from none; an empty list just
    // clears it. A name that is not in the grid is passed over without a failure. Tests that
    // depend on the focused file set it themselves afterwards with setFocusedIndex().
    void select(const QStringList& fileNames)
    {
        auto* layout = m_folderView->collectionView()->layoutManager();
        layout->clearSelection();
        const auto all = m_folderView->items();
        for (const QString& name : fileNames) {
            for (int i = 0; i < all.size(); ++i) {
                if (all[i]->fileName() == name)
                    layout->selectAtIndex(i, false, true, true, false);
            }
        }
    }
    // Hidden files are included, so a stray file left behind by a command would break the
    // comparison; subfolders are left out. Sorted by name, whatever order the grid has.
    QStringList entries(const QString& relative) const
    {
        return QDir(path(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The Trash lies inside the private home, so files deleted by a test can be looked for there
    // and the person's own Trash is not touched.
    QStringList trashed() const { return entries("data/Trash/files"); }
    // Makes the data of a drag as its source would: who started it, and one type entry holding the
    // paths and the operation asked for. The caller owns the result and keeps it through the drop.
    std::unique_ptr<QMimeData> payload(const char* source, const QStringList& paths, const char* operation) const
    {
        auto data = std::make_unique<QMimeData>();
        GlobalMenuPasteboard::writePayload(data.get(),
            { { "Source", source },
              { "TypeInfoList", QVariantList { QVariantMap { { "Type", "PathList" }, { "Content", paths }, { "Operation", operation } } } } });
        return data;
    }
    // Asks the drop controller as the tree does, then drops; the status of the drop.
    StatusCode drop(QMimeData* data, const QString& folder, quint32 flags = 0, quint32* operation = nullptr)
    {
        FolderViewDragAndDropController& dnd = *m_folderView->folderViewDragAndDropController();
        quint32 op = 0;
        // The add-on and node ids are present but null, as for a plain folder; the drop is decided
        // by FullPath alone.
        const QVariantMap node { { "AddOnId", QVariant::fromValue(nullptr) }, { "NodeId", QVariant::fromValue(nullptr) },
                                 { "FullPath", path(folder) } };
        const StatusCode can = dnd.canExecuteDrop(data, flags, node, &op);
        // Handed out even when the drop is refused, since the tests check that a refusal leaves
        // the operation at 0.
        if (operation)
            *operation = op;
        // A refused drop ends here and is not carried out, so kStatusFailure can come from either
        // step. The same data object goes through both: after an accepted drop it also carries the
        // operation settled on, which the event test reads back.
        if (can != kStatusOK)
            return can;
        return dnd.executeDrop(data, node, nullptr);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // controller goes before the host it refers to, and the home folder goes after everything that
    // may still have files open in it.
    testsupport::TempHome m_home;
    DiraVudeController m_host;
    CORVEXHelper* m_catalog = nullptr;
    std::unique_ptr<PreferenceSettings> m_preferences;
    std::unique_ptr<FolderViewController> m_folderView;
    // The ids of the questions and notices in the order they came; tests clear it between steps to
    // count afresh.
    QList<qint32> messages;
    // Replies still to be given, the next one first.
    QList<qint32> answers;
    // Error codes from file operations, kept apart from the messages.
    QList<int> errors;
};

TEST_F(FolderViewTest, AFolderListsItsSupportedFilesOnlyWithTheCatalogsDatesAndRatings)
{
    photo("lib/A/a.JPG");
    photo("lib/A/b.png", 40, false);
    photo("lib/A/.hidden.jpg", 80, false);
    ASSERT_TRUE(testsupport::writeFile(path("lib/A/c.txt"), "text"));
    // A folder with a picture's extension: the listing has to look at what the entry is, not just
    // at its name.
    ASSERT_TRUE(QDir().mkpath(path("lib/A/d.jpg")));
    CorvexObjectList files { record("lib/A/a.JPG") };
    ASSERT_EQ(m_catalog->setRating(files, 4), 0u);

    show("lib/A");
    // Case-insensitive extensions; the text file, the folder and the hidden file stay out.
    EXPECT_EQ(names(), (QStringList { "a.JPG", "b.png" }));
    const auto items = m_folderView->items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->existsDB());
    EXPECT_EQ(items[0]->rating(), 4);
    EXPECT_FALSE(items[1]->existsDB());
    // Without a record there is no date from the catalog, and the file's modification time takes
    // its place.
    EXPECT_EQ(items[1]->fileDate(), QFileInfo(path("lib/A/b.png")).lastModified());

    show("DirEmpty");
    EXPECT_TRUE(names().isEmpty());
    // A folder that is gone lists nothing, without a message.
    show("lib/gone");
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

// The last path of the request gets the focus and the ones before it the selection. So 1, 3, 2
// selects 1 and 3 and focuses 2, and a single path is focused with nothing selected.
TEST_F(FolderViewTest, FocusedPathsSelectAllButTheLastWhichIsFocused)
{
    for (const char* name : { "lib/A/1.jpg", "lib/A/2.jpg", "lib/A/3.jpg" })
        photo(name);
    m_folderView->menuAction(FolderViewController::kTagOrderName);
    show("lib/A", { path("lib/A/1.jpg"), path("lib/A/3.jpg"), path("lib/A/2.jpg") });
    EXPECT_EQ(selectedNames(), (QStringList { "1.jpg", "3.jpg" }));
    EXPECT_EQ(focusedName(), "2.jpg");
    show("lib/A", { path("lib/A/3.jpg") });
    EXPECT_TRUE(selectedNames().isEmpty());
    EXPECT_EQ(focusedName(), "3.jpg");
    // A path from another folder matches no item: nothing is selected, nothing focused, and the
    // focus of the listing before is not carried over either.
    show("lib/A", { path("lib/B/other.jpg") });
    EXPECT_TRUE(selectedNames().isEmpty());
    EXPECT_EQ(focusedName(), QString());
}

// The shown folder listed again because its files changed behind it (the start-up scan
// registered them, a move took some away): the photos a person selected meanwhile stay
// selected and the focus stays where it was; a selected photo that went is simply not there.
TEST_F(FolderViewTest, AFolderListedAgainKeepsItsSelectionAndFocus)
{
    for (const char* name : { "lib/A/1.jpg", "lib/A/2.jpg", "lib/A/3.jpg", "lib/A/4.jpg" })
        photo(name);
    m_folderView->menuAction(FolderViewController::kTagOrderName);
    show("lib/A");
    select({ "2.jpg", "4.jpg" });
    // Index 2 is 3.jpg, which is not among the selected files, so focus and selection can be
    // followed separately.
    m_folderView->collectionView()->layoutManager()->setFocusedIndex(2, true);
    ASSERT_EQ(focusedName(), "3.jpg");

    // Sorts before all the others and moves each of them up one index. A selection remembered by
    // index would now sit on 1.jpg and 3.jpg; it has to be remembered by file.
    photo("lib/A/0.jpg", 60, false);
    m_folderView->updateFolderView();
    EXPECT_EQ(names(), (QStringList { "0.jpg", "1.jpg", "2.jpg", "3.jpg", "4.jpg" }));
    EXPECT_EQ(selectedNames(), (QStringList { "2.jpg", "4.jpg" }));
    EXPECT_EQ(focusedName(), "3.jpg");

    // The other direction: a selected file leaves, and the files after it move down by one. 4.jpg
    // has to stay selected, and the selection must not slip onto a neighbour in place of 2.jpg.
    ASSERT_TRUE(QFile::remove(path("lib/A/2.jpg")));
    m_folderView->updateFolderView();
    EXPECT_EQ(names(), (QStringList { "0.jpg", "1.jpg", "3.jpg", "4.jpg" }));
    EXPECT_EQ(selectedNames(), QStringList { "4.jpg" });
    EXPECT_EQ(focusedName(), "3.jpg");

    // Nothing selected: nothing is, after.
    select({});
    // An empty selection has to be restored as empty; the focus on 3.jpg must not turn into a
    // selection.
    m_folderView->updateFolderView();
    EXPECT_TRUE(selectedNames().isEmpty());
    EXPECT_EQ(focusedName(), "3.jpg");
}

// A folder of tens of thousands of files on screen: its first screenful is in the grid as soon as the
// folder is shown, the rest follows in the folder's order (natural and ignoring case), and
// clicks and keys work on the part already there; selecting all and End take in the whole
// folder at once; a folder shown meanwhile gets nothing of the one before; a file to focus
// far down the folder is focused.
TEST_F(FolderViewTest, ALargeFolderShowsItsFirstScreenfulAtOnceAndTheRestInOrderAfterwards)
{
    constexpr int kFiles = 20000;
    const QString source = photo("source.jpg", 120, false);
    QStringList expected;
    for (int i = 1; i <= kFiles; ++i) {
        // Odd numbers get a capital P and even ones a small p. Sorting by case would split the
        // folder in two halves, and sorting by characters would put 10 before 2, so either mistake
        // shows at once in the comparison.
        expected.append(str("%1 %2.jpg").arg(i % 2 ? "Photo" : "photo").arg(i));
        // Hard links to one picture give 20000 real directory entries without writing 20000
        // pictures.
        ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(path("lib/A/" + expected.last())).constData()), 0);
    }
    photo("lib/B/b1.jpg", 40, false);
    photo("lib/B/b2.jpg", 60, false);
    m_folderView->menuAction(FolderViewController::kTagOrderName);
    QWidget* view = m_folderView->folderView();
    // The view needs its size and has to be on screen before the folder is listed, since the first
    // part handed to the grid is a screenful, and the clicks below need cells that are laid out.
    view->resize(900, 600);
    view->show();
    QApplication::processEvents();
    GXCollectionView* grid = m_folderView->collectionView();
    // Runs the event loop until the listing is complete or 20 seconds have passed, and answers
    // whether it is. The rest of a folder comes in through the event loop, so a plain wait would
    // see nothing arrive.
    const auto whole = [&] {
        QElapsedTimer clock;
        clock.start();
        while (!m_folderView->isListingComplete() && clock.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_folderView->isListingComplete();
    };
    // Cells are laid out in document coordinates, while a mouse event needs a point in the
    // viewport, hence the conversion.
    const auto cellCenter = [grid](qint32 index) {
        return grid->viewportPointFromDocument(grid->layoutManager()->frameOfIndex(index).center()).toPoint();
    };

    show("lib/A");
    // Taken straight after show(), before any event is processed: this is what a person gets at
    // once. More than 6 are needed because a click on index 5 follows.
    const int first = grid->count();
    EXPECT_FALSE(m_folderView->isListingComplete());
    ASSERT_GT(first, 6);
    EXPECT_LT(first, kFiles);
    EXPECT_EQ(names(), expected.mid(0, first));
    // Click, Shift+Right and Shift-click on the part that is there.
    QWidget* surface = grid->selectionLayer();
    // The mouse goes to the selection layer lying over the cells, the keys to the grid itself. A
    // click on index 1 sets the anchor; Shift+Right extends to index 2, which makes two files, and
    // a Shift-click on index 5 makes five, 1 to 5, still counted from that anchor.
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, cellCenter(1));
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selectedNames(), expected.mid(1, 2));
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, cellCenter(5));
    EXPECT_EQ(selectedNames(), expected.mid(1, 5));
    EXPECT_EQ(focusedName(), expected[5]);
    ASSERT_TRUE(whole());
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(selectedNames(), expected.mid(1, 5)) << "the selection made before the rest came in stays";

    // Select all and End on a folder not all there yet.
    show("lib/A");
    ASSERT_FALSE(m_folderView->isListingComplete());
    grid->setFocus();
    // Select all cannot wait for the rest to trickle in: the key has to complete the listing
    // first, or it would select just the part already there.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(m_folderView->isListingComplete());
    EXPECT_EQ(selectedNames(), expected);
    show("lib/A");
    ASSERT_FALSE(m_folderView->isListingComplete());
    // The last file of the folder, not the last one that had arrived by then.
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(selectedNames(), QStringList { expected.last() });

    // Another folder before the rest of this one came in.
    show("lib/A");
    // Shown while the first folder is still being listed. Completeness below is that of lib/B;
    // what the earlier listing still delivers has to be thrown away.
    show("lib/B");
    EXPECT_TRUE(whole());
    // Whatever the first folder's worker made has been made and handed over by now.
    QThreadPool::globalInstance()->waitForDone();
    // The worker has finished, but its results may still be waiting as events. Delivering them now
    // gives a late batch of lib/A its chance to turn up wrongly in the names below.
    QApplication::processEvents();
    EXPECT_EQ(names(), (QStringList { "b1.jpg", "b2.jpg" }));

    // A renamed file far down the folder is focused when the folder comes back.
    show("lib/A", { path("lib/A/" + expected[kFiles - 10]) });
    // Checked before waiting for the whole folder. The index is 19990, far beyond the first
    // screenful, so asking for a focused file has to bring the listing at least that far at once.
    EXPECT_EQ(focusedName(), expected[kFiles - 10]);
    ASSERT_TRUE(whole());
    EXPECT_EQ(names(), expected);
}

// The slider counts in hundredths of the zoom: 20 is zoom 0.2 and 200 is 2.0. One step in from 0
// gives 20, and from 190 it gives 200 and not 210. Each button is off at its own end of the
// slider.
TEST_F(FolderViewTest, ZoomButtonsStepTheSliderAndStopAtItsEnds)
{
    GXHUDSlider* slider = m_folderView->slider();
    slider->setValue(0);
    EXPECT_FALSE(m_folderView->zoomOutButton()->isEnabled());
    m_folderView->sliderMaxButton();
    EXPECT_EQ(slider->value(), 20);
    EXPECT_TRUE(m_folderView->zoomOutButton()->isEnabled());
    slider->setValue(190);
    m_folderView->sliderMaxButton();
    EXPECT_EQ(slider->value(), 200);
    EXPECT_FALSE(m_folderView->zoomInButton()->isEnabled());
    // Zoom 2.0 doubles the size twice, and the new scale has to have reached the grid's layout,
    // not just the slider.
    EXPECT_DOUBLE_EQ(m_folderView->collectionView()->layoutManager()->scale(), 4.0);
}

// Drives the rename by names, without the edit field, and follows it on disk and in the catalog.
// The edit field has its own test further down.
TEST_F(FolderViewTest, RenameFollowsTheCatalogAndRefusesBadNames)
{
    photo("lib/A/a.jpg");
    photo("lib/A/b.jpg");
    show("lib/A");
    select({ "a.jpg" });
    // A change of case alone renames the file.
    EXPECT_TRUE(m_folderView->renameFocusedFile("a.jpg", "A.jpg"));
    // Still two files: the new name differs from the old by case alone and must not be mistaken
    // for another file that is in the way.
    EXPECT_EQ(entries("lib/A"), (QStringList { "A.jpg", "b.jpg" }));
    EXPECT_TRUE(record("lib/A/A.jpg"));
    // The catalog tells paths apart by case, so the record has to move to the new spelling and
    // leave none under the old one.
    EXPECT_FALSE(record("lib/A/a.jpg"));
    // Another file's name, a name beginning with a dot or holding a slash, none, the same.
    for (const char* bad : { "b.jpg", ".a.jpg", "a/b.jpg", "", "A.jpg" })
        EXPECT_FALSE(m_folderView->renameFocusedFile("A.jpg", str(bad))) << bad;
    // Five refusals but three messages. A name already taken and the two malformed ones are
    // explained; the last two names in the list are refused without a word, as there is nothing to
    // complain about.
    EXPECT_EQ(messages, (QList<qint32> { FolderViewController::kMessageRenameExists, FolderViewController::kMessageInvalidName,
                                         FolderViewController::kMessageInvalidName }));
    EXPECT_EQ(entries("lib/A"), (QStringList { "A.jpg", "b.jpg" }));
}

TEST_F(FolderViewTest, DeleteMovesTheSelectionToTheTrashAndDropsItsRecordsOnlyWhenConfirmed)
{
    for (const char* name : { "lib/A/1.jpg", "lib/A/2.jpg", "lib/A/3.jpg" })
        photo(name);
    show("lib/A");
    select({ "1.jpg", "3.jpg" });
    // One reply for two deletes: the first is declined and has to leave all three files, the
    // second finds no reply waiting and gets the default 1, which confirms.
    answers = { 2 };
    m_folderView->menuDelete();
    EXPECT_EQ(entries("lib/A").size(), 3);
    m_folderView->menuDelete();
    EXPECT_EQ(messages, (QList<qint32> { FolderViewController::kMessageConfirmDelete, FolderViewController::kMessageConfirmDelete }));
    EXPECT_EQ(entries("lib/A"), QStringList { "2.jpg" });
    // The files are moved and not erased, under the names they had, while their records go; the
    // record of the file that was not selected stays.
    EXPECT_EQ(trashed(), (QStringList { "1.jpg", "3.jpg" }));
    EXPECT_FALSE(record("lib/A/1.jpg"));
    EXPECT_TRUE(record("lib/A/2.jpg"));
    EXPECT_EQ(names(), QStringList { "2.jpg" });
}

// The question before the Trash says a photo leaves the library only for a folder the library
// keeps; elsewhere the photo was never in it.
TEST_F(FolderViewTest, TheTrashQuestionSaysThePhotoLeavesTheLibraryOnlyForALibraryFolder)
{
    ASSERT_TRUE(QDir().mkpath(path("outside")));
    photo("lib/A/in.jpg");
    photo("outside/out.jpg", 120, false);
    // The question is made from the names and the kind of folder. b.jpg exists nowhere; it is
    // there to reach the wording for several items, which gives the number instead of a name.
    const struct {
        const char* folder;
        QStringList names;
        bool inLibrary;
        const char* asked;
    } cases[] = {
        { "lib/A", { "in.jpg" }, true, "Do you want to move “in.jpg” to the Trash? It leaves the library." },
        { "lib/A", { "in.jpg", "b.jpg" }, true, "Do you want to move the 2 selected items to the Trash? They leave the library." },
        { "outside", { "out.jpg" }, false, "Do you want to move “out.jpg” to the Trash?" },
        { "outside", { "out.jpg", "b.jpg" }, false, "Do you want to move the 2 selected items to the Trash?" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        show(str(c.folder));
        // The flag follows the folder shown last, so each row shows its own folder first.
        EXPECT_EQ(m_folderView->isLibraryFolderShown(), c.inLibrary);
        EXPECT_EQ(HostMessages::trashFilesQuestion(c.names, m_folderView->isLibraryFolderShown()), QString::fromUtf8(c.asked));
    }
}

// A PDF locked by a password is listed with the other PDFs (the catalog has it), drawn as a
// locked page rather than a failure, and opening it says why it does not open; one locked only
// against changes opens as any PDF.
TEST_F(FolderViewTest, APdfLockedByAPasswordIsListedAndSaysWhyItDoesNotOpen)
{
    // A one-page PDF written by hand, and its copies encrypted by qpdf.
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> offsets;
    for (const QByteArray& body : { QByteArray("<< /Type /Catalog /Pages 2 0 R >>"),
                                    QByteArray("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
                                    QByteArray("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 280] >>") }) {
        // Noted before the object is appended, because the cross-reference table needs the byte
        // where the object begins. After the append the list's size is also the object's number:
        // 1, 2 and 3.
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Four entries for three objects, as entry 0 is the head of the free list. The format wants
    // each entry 20 bytes long, which is why offsets are padded to ten digits and a space stands
    // before the line end.
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    // startxref has to name the byte where the table begins, so its position was kept before the
    // table was written.
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    ASSERT_TRUE(testsupport::writeFile(path("lib/A/plain.pdf"), pdf));
    // Makes an encrypted copy of plain.pdf with the qpdf program. False when the program is not
    // installed, does not end in time, crashes or reports an error.
    const auto encrypt = [&](const char* user, const char* out) {
        QProcess qpdf;
        qpdf.start("qpdf", { "--encrypt", user, "owner-secret", "256", "--", path("lib/A/plain.pdf"), path(str(out)) });
        return qpdf.waitForFinished(30000) && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
    };
    // Without both copies there is nothing to check, and the test is reported as skipped rather
    // than failed.
    if (!encrypt("user-secret", "lib/A/locked.pdf") || !encrypt("", "lib/A/owner-only.pdf"))
        GTEST_SKIP() << "qpdf cannot encrypt here";
    // The program's grids keep their thumbnails in the shared cache; without it no PDF is listed.
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 8 << 20);
    // Ends the shared cache when the test is left, also when an ASSERT returns early.
    struct Uninitialize {
        ~Uninitialize() { GXThumbnailCacheManager::uninitialize(); }
    } uninitialize;
    // The fixture's controller was made before the cache existed, so a new one takes its place,
    // and with it the handlers have to be set again. These do not fill messages and errors; spoken
    // texts go into the local list instead.
    m_folderView = std::make_unique<FolderViewController>(m_host);
    QStringList said;
    m_folderView->setMessageHandlers([](qint32) { return 1; }, [](int) {}, [&](const QString& text) { said.append(text); });
    m_folderView->setDetailViewFactory([] { return std::make_unique<FakeDetailViewer>(); });
    show("lib/A");
    QStringList listed = names();
    // No sort order is chosen in this test, so the names are sorted before comparing, and the
    // positions in the grid are looked up by name below.
    listed.sort();
    ASSERT_EQ(listed, (QStringList { "locked.pdf", "owner-only.pdf", "plain.pdf" }));
    const int lockedAt = int(names().indexOf("locked.pdf"));
    const int plainAt = int(names().indexOf("plain.pdf"));
    EXPECT_TRUE(FolderViewItemInfo::isLockedPdf(path("lib/A/locked.pdf")));
    for (const char* open : { "owner-only.pdf", "plain.pdf" })
        EXPECT_FALSE(FolderViewItemInfo::isLockedPdf(path(str("lib/A/") + open))) << open;
    FolderViewItemInfo* locked = m_folderView->items().at(lockedAt);
    const QImage picture = locked->newNSImageOfPDF();
    // Fatal, because the size check after it makes sense for a picture alone. The locked page is
    // drawn upright, taller than wide.
    ASSERT_FALSE(picture.isNull()) << "a locked PDF is drawn as a failure";
    EXPECT_LT(picture.width(), picture.height());

    select({ "locked.pdf" });
    m_folderView->collectionView()->layoutManager()->setFocusedIndex(lockedAt, false);
    m_folderView->showDetailView();
    // Opening stops before detail mode begins, and one text says why, with the file's name and the
    // word password in it.
    EXPECT_FALSE(m_folderView->isShowingDetailView());
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains("“locked.pdf”") && said.first().contains("password")) << said.first().toStdString();
    select({ "plain.pdf" });
    m_folderView->collectionView()->layoutManager()->setFocusedIndex(plainAt, false);
    m_folderView->showDetailView();
    EXPECT_TRUE(m_folderView->isShowingDetailView());
    // Still the one text from before: an ordinary PDF opens without saying anything.
    EXPECT_EQ(said.size(), 1);
    m_folderView->endProcessDetailView();
    // The controller goes here, not in TearDown: the guard above ends the thumbnail cache as soon
    // as this body is left, and the grid's thumbnails are kept in that cache.
    m_folderView.reset();
}

// A rating set from the menu shows as that many stars on the thumbnail at once, and goes
// with the rating taken away.
TEST_F(FolderViewTest, ARatingFromTheMenuShowsItsStarsOnTheThumbnail)
{
    photo("lib/A/1.jpg", 120);
    QWidget* view = m_folderView->folderView();
    view->resize(600, 400);
    view->show();
    show("lib/A");
    ASSERT_EQ(names(), QStringList { "1.jpg" });
    // Counts the golden pixels inside the first cell of a fresh grab of the view. The photo is
    // filled with red 120, green 90 and blue 135, which fails all three limits, so what is counted
    // comes from the stars.
    const auto starPixels = [&] {
        QApplication::processEvents();
        const QImage shot = view->grab().toImage();
        const QRectF cell = m_folderView->collectionView()->layoutManager()->frameOfIndex(0);
        // Clipped to the grab, so that a cell reaching past its edge does not ask for pixels
        // outside the image.
        const QRect area = QRectF(m_folderView->collectionView()->viewportPointFromDocument(cell.topLeft()), cell.size())
                               .toAlignedRect()
                               .intersected(shot.rect());
        int gold = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                gold += c.red() > 200 && c.green() > 150 && c.blue() < 120 ? 1 : 0;
            }
        }
        return gold;
    };
    const auto loaded = [&] { return !m_folderView->items().first()->image().isNull(); };
    QElapsedTimer clock;
    clock.start();
    // The picture is loaded beside the event loop and arrives through it, so events are processed
    // while waiting, for ten seconds at most. Counting before it is there would compare different
    // drawings.
    while (!loaded() && clock.elapsed() < 10000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_TRUE(loaded());
    EXPECT_EQ(starPixels(), 0);
    select({ "1.jpg" });
    m_folderView->menuFavoriteRate(3);
    // Both the item and its drawing have to change without the folder being listed again. The
    // three counts then rise from 0 over three stars to five and fall back to 0.
    EXPECT_EQ(m_folderView->items().first()->rating(), 3);
    const int three = starPixels();
    EXPECT_GT(three, 30) << "no stars on the rated thumbnail";
    m_folderView->menuFavoriteRate(5);
    EXPECT_GT(starPixels(), three) << "five stars take more room than three";
    m_folderView->menuFavoriteRate(0);
    EXPECT_EQ(starPixels(), 0);
}

// Follows one copied list through four pastes: into a folder with a conflict, declined and then
// accepted, into the folder it came from, and at last when its files are gone.
TEST_F(FolderViewTest, PasteAsksOnceOnConflictsAndDuplicatesIntoTheSameFolder)
{
    photo("lib/A/1.jpg", 10);
    photo("lib/A/2.jpg", 20);
    photo("lib/B/1.jpg", 200);
    m_folderView->menuAction(FolderViewController::kTagOrderName);
    show("lib/A");
    select({ "1.jpg", "2.jpg" });
    m_folderView->collectionView()->layoutManager()->setFocusedIndex(1, false);
    m_folderView->menuCopy();
    const auto copied = GlobalMenuPasteboard::readPathList(QApplication::clipboard()->mimeData(),
                                                           GlobalMenuPasteboard::kFolderViewClipType);
    ASSERT_TRUE(copied);
    // The selected files in grid order, then the focused file once more at the end, which is why
    // 2.jpg stands there twice. Paste uses that last path to know which duplicate to focus, and
    // must not copy the file a second time.
    EXPECT_EQ(*copied, (QStringList { path("lib/A/1.jpg"), path("lib/A/2.jpg"), path("lib/A/2.jpg") }));

    // The second button skips the conflicting file but copies the other.
    answers = { 2 };
    m_folderView->menuPaste(path("lib/B"));
    EXPECT_EQ(messages, QList<qint32> { FolderViewController::kMessageReplace });
    EXPECT_EQ(entries("lib/B"), (QStringList { "1.jpg", "2.jpg" }));
    // The existing picture was made with red 200 and the copied one with 10, so a high value shows
    // that the file was not overwritten.
    EXPECT_EQ(QImage(path("lib/B/1.jpg")).pixelColor(0, 0).red() > 150, true) << "the existing file stays";
    EXPECT_TRUE(record("lib/B/2.jpg"));

    // Replacing keeps the replaced file in the Trash.
    messages.clear();
    m_folderView->menuPaste(path("lib/B"));
    EXPECT_EQ(messages, QList<qint32> { FolderViewController::kMessageReplace });
    // Now the picture with red 10 is in place. No reply was waiting, so the question got the
    // default 1, and the file it replaced went to the Trash.
    EXPECT_LT(QImage(path("lib/B/1.jpg")).pixelColor(0, 0).red(), 100);
    EXPECT_TRUE(trashed().contains("1.jpg"));

    // Into the shown folder: duplicates, selected, the focused file's duplicate focused.
    m_folderView->menuPaste();
    // Two files became four: pasting beside the sources makes duplicates under new names and asks
    // nothing. The duplicates, not the sources, end up selected.
    EXPECT_EQ(entries("lib/A").size(), 4);
    EXPECT_EQ(selectedNames().size(), 2);
    EXPECT_TRUE(focusedName().startsWith("2 ")) << focusedName().toStdString();
    EXPECT_TRUE(record("lib/A/" + focusedName()));

    // Nothing copied by the folder view, or nothing left of it.
    QApplication::clipboard()->setText("x");
    messages.clear();
    m_folderView->menuPaste(path("lib/B"));
    // The list on the clipboard will still name these files, but they no longer exist; that is
    // another message than a clipboard without a list.
    QFile::remove(path("lib/A/1.jpg"));
    QFile::remove(path("lib/A/2.jpg"));
    // Handed to the clipboard below, which takes ownership, so it is not deleted here.
    auto* data = new QMimeData;
    GlobalMenuPasteboard::writePathList(data, GlobalMenuPasteboard::kFolderViewClipType, *copied);
    QApplication::clipboard()->setMimeData(data);
    m_folderView->menuPaste(path("lib/B"));
    EXPECT_EQ(messages, (QList<qint32> { FolderViewController::kMessageNoCopiedData, FolderViewController::kMessageNothingToPaste }));
}

TEST_F(FolderViewTest, DropsOnFolderNodesCopyOrMoveByTheOptionKeyAndTheSourceFolder)
{
    struct Case {
        const char* operation;
        quint32 flags;
        const char* accepted;
        int dragOperation;
    };
    // The flag 0x80000, the Option key, matters for CopyOrMove alone: with it the answer is Copy,
    // without it Move. Copy and RenameCopy stay what they are, and a bare Move or an unknown word
    // is refused with an empty answer.
    for (const Case& c : { Case { "Copy", 0, "Copy", 1 }, Case { "Copy", 0x80000, "Copy", 1 }, Case { "RenameCopy", 0, "RenameCopy", 1 },
                           Case { "CopyOrMove", 0x80000, "Copy", 1 }, Case { "CopyOrMove", 0, "Move", 16 },
                           Case { "Move", 0, "", -1 }, Case { "Other", 0, "", -1 } }) {
        EXPECT_EQ(FolderViewDragAndDropController::fixOperation(str(c.operation), c.flags), str(c.accepted)) << c.operation;
        // Rows that are refused have no drag operation to look up; their -1 is a filler and is not
        // compared.
        if (*c.accepted) {
            EXPECT_EQ(FolderViewDragAndDropController::fixDragOperation(str(c.accepted)), c.dragOperation);
        }
    }

    const QString a1 = photo("lib/A/1.jpg");
    const QString a2 = photo("lib/A/2.jpg");
    quint32 operation = 99;
    // The tree's own drags and other programs' files are not taken; a node without a folder
    // takes nothing and says so without failing.
    for (const char* source : { "GLOBALMENU", "FINDER" }) {
        // Offered with a real file and a real target folder, so the source's name is the one thing
        // that can cause the refusal.
        auto data = payload(source, { a1 }, "CopyOrMove");
        EXPECT_EQ(drop(data.get(), "lib/B", 0, &operation), kStatusFailure) << source;
        EXPECT_EQ(operation, 0u);
    }
    {
        auto data = payload("FOLDERVIEW", { a1 }, "CopyOrMove");
        // Asked directly, because drop() fills in a real folder path. The answer is OK with
        // operation 0: the question itself succeeded, but nothing may be dropped here.
        EXPECT_EQ(m_folderView->folderViewDragAndDropController()->canExecuteDrop(data.get(), 0, { { "FullPath", QVariant::fromValue(nullptr) } }, &operation), kStatusOK);
        EXPECT_EQ(operation, 0u);
    }
    // With the Option key a copy, without it a move; the catalog follows both.
    auto copy = payload("FOLDERVIEW", { a1 }, "CopyOrMove");
    EXPECT_EQ(drop(copy.get(), "lib/B", 0x80000, &operation), kStatusOK);
    // 1 is the copy and 16 the move, as in the table above; the source stays in lib/A this time.
    EXPECT_EQ(operation, 1u);
    EXPECT_EQ(entries("lib/A"), (QStringList { "1.jpg", "2.jpg" }));
    EXPECT_TRUE(record("lib/B/1.jpg"));
    auto move = payload("FOLDERVIEW", { a2 }, "CopyOrMove");
    EXPECT_EQ(drop(move.get(), "lib/B", 0, &operation), kStatusOK);
    EXPECT_EQ(operation, 16u);
    EXPECT_EQ(entries("lib/A"), QStringList { "1.jpg" });
    EXPECT_EQ(entries("lib/B"), (QStringList { "1.jpg", "2.jpg" }));
    // After a move the record is under the new path and no longer under the old one; a leftover
    // would show a file in the catalog that is not on disk.
    EXPECT_FALSE(record("lib/A/2.jpg"));
    EXPECT_TRUE(record("lib/B/2.jpg"));
    EXPECT_TRUE(messages.isEmpty());
}

// The calendar's event files dropped on a folder node move there (a copy with the Option key),
// the catalog following; onto the folder they lie in they stay, and the drop is no move, so
// that the event keeps them.
TEST_F(FolderViewTest, AnEventsFilesDroppedOnAFolderMoveThere)
{
    const QString a1 = photo("lib/A/1.jpg");
    const QString a2 = photo("lib/A/2.jpg");
    quint32 operation = 0;
    // Files of the calendar come under the source name EVENT but follow the same rule as the
    // folder view's own: without the Option key CopyOrMove is a move.
    auto move = payload("EVENT", { a1 }, "CopyOrMove");
    EXPECT_EQ(drop(move.get(), "lib/B", 0, &operation), kStatusOK);
    EXPECT_EQ(operation, 16u);
    EXPECT_EQ(entries("lib/B"), QStringList { "1.jpg" });
    EXPECT_TRUE(record("lib/B/1.jpg"));
    EXPECT_FALSE(record("lib/A/1.jpg"));
    auto copy = payload("EVENT", { a2 }, "CopyOrMove");
    EXPECT_EQ(drop(copy.get(), "lib/B", 0x80000, &operation), kStatusOK);
    EXPECT_EQ(operation, 1u);
    EXPECT_EQ(entries("lib/A"), QStringList { "2.jpg" });
    auto home = payload("EVENT", { a2 }, "CopyOrMove");
    EXPECT_EQ(drop(home.get(), "lib/A", 0, &operation), kStatusOK);
    // No flag was set, yet the answer is 1 and not 16. Reported as a move, the drag's source would
    // take the file away from the event although it has not gone anywhere.
    EXPECT_EQ(operation, 1u) << "a move onto the file's own folder";
    // The operation settled on is written back into the dragged data, where the source can read it
    // after the drop; it has to say Copy as well.
    const auto accepted = GlobalMenuPasteboard::readPayload(home.get())->value("AcceptTypeInfo").toMap();
    EXPECT_EQ(accepted.value("Operation").toString(), "Copy");
    EXPECT_EQ(entries("lib/A"), QStringList { "2.jpg" });
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FolderViewTest, ADropNeverLosesTheOnlyCopy)
{
    const QString a1 = photo("lib/A/1.jpg", 10);
    const QString a2 = photo("lib/A/2.jpg", 20);
    photo("lib/B/1.jpg", 200);
    photo("lib/B/2.jpg", 210);
    // Declined: nothing changes for this file nor the later ones.
    answers = { 2 };
    auto data = payload("SCAN", { a1, a2 }, "Copy");
    // Declining fails the whole drop: 2.jpg, which comes after the declined file, is not copied
    // either. Paste differs here, as it skips the conflicting file and goes on.
    EXPECT_EQ(drop(data.get(), "lib/B"), kStatusFailure);
    EXPECT_GT(QImage(path("lib/B/2.jpg")).pixelColor(0, 0).red(), 150);
    // Accepted once: both replaced, the replaced files in the Trash.
    data = payload("SCAN", { a1, a2 }, "Copy");
    EXPECT_EQ(drop(data.get(), "lib/B"), kStatusOK);
    // One question for each of the two drops. The second drop had two conflicts and still asked
    // once, so the answer given counts for all its files.
    EXPECT_EQ(messages, (QList<qint32> { FolderViewController::kMessageReplace, FolderViewController::kMessageReplace }));
    EXPECT_LT(QImage(path("lib/B/2.jpg")).pixelColor(0, 0).red(), 100);
    // Exactly two files in the Trash: the accepted drop put its two there, and the declined one
    // none.
    EXPECT_EQ(trashed(), (QStringList { "1.jpg", "2.jpg" }));
    // A file dropped on the folder that holds it stays, with its record.
    messages.clear();
    // Without a flag this would be a move of a file onto itself. Replacing it would first send the
    // only copy to the Trash, so the file and its record have to be left as they are, without a
    // question.
    data = payload("PROJECT", { a1 }, "CopyOrMove");
    EXPECT_EQ(drop(data.get(), "lib/A"), kStatusOK);
    EXPECT_EQ(entries("lib/A"), (QStringList { "1.jpg", "2.jpg" }));
    EXPECT_TRUE(record("lib/A/1.jpg"));
    EXPECT_TRUE(messages.isEmpty());
}

// A move dragged out of the folder that fails part way (a volume that fills up) has still taken
// the photos before the failure away: the drag's end shows the folder as it now is.
TEST_F(FolderViewTest, AMoveThatFailsPartWayLeavesTheGridShowingWhatStayed)
{
    const QString a1 = photo("lib/A/1.jpg");
    photo("lib/A/2.jpg");
    QDir().mkpath(path("lib/B"));
    show("lib/A");
    // Both photos have to be in the grid before the move, or the wait at the end could be met by a
    // listing that never had the first one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return names() == QStringList({ "1.jpg", "2.jpg" }); }, 10000)) << names().join(", ").toStdString();
    // The first photo moved, then the drag ends as failed.
    auto data = payload("FOLDERVIEW", { a1 }, "CopyOrMove");
    ASSERT_EQ(drop(data.get(), "lib/B"), kStatusOK);
    ASSERT_EQ(entries("lib/B"), QStringList { "1.jpg" });
    // The last argument says how the drag ended, here as failed. The controller may not conclude
    // from it that nothing has changed: it has to list the folder again, and 1.jpg goes from the
    // grid.
    m_folderView->folderViewDragAndDropController()->draggingViewDidDrop(nullptr, data.get(), {}, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return names() == QStringList { "2.jpg" }; }, 10000))
        << "the grid shows " << names().join(", ").toStdString();
}

TEST_F(FolderViewTest, ARenameCopyTakesTheNextFreeNameAndTheSourcesRecord)
{
    const QString source = photo("lib/A/photo.jpg");
    // These two take up names on disk without having records. The free name is therefore looked
    // for among the files and not in the catalog: photo.jpg and photo_0001.jpg are taken, so the
    // copy becomes photo_0002.jpg.
    photo("lib/B/photo.jpg", 30, false);
    photo("lib/B/photo_0001.jpg", 30, false);
    auto data = payload("PHOTOSHARING", { source }, "RenameCopy");
    EXPECT_EQ(drop(data.get(), "lib/B"), kStatusOK);
    EXPECT_EQ(entries("lib/B"), (QStringList { "photo.jpg", "photo_0001.jpg", "photo_0002.jpg" }));
    EXPECT_TRUE(record("lib/B/photo_0002.jpg"));
    // The record goes to the new copy; the file that happened to be there already gets none.
    EXPECT_FALSE(record("lib/B/photo_0001.jpg"));
    // A target path of 1024 bytes or more is refused as too long.
    QString deep = "lib";
    // Five folder names of 220 characters with their slashes make 1105 characters, beyond the
    // limit even without the home's own path, while each single name is short enough for the file
    // system.
    for (char c : { 'd', 'e', 'f', 'g', 'h' })
        deep += "/" + QString(220, c);
    ASSERT_TRUE(QDir().mkpath(path(deep)));
    data = payload("PHOTOSHARING", { source }, "RenameCopy");
    EXPECT_EQ(drop(data.get(), deep), kStatusFailure);
    // A path that is too long is reported through the error handler with its code, not as one of
    // the messages.
    EXPECT_EQ(errors, QList<int> { FolderViewDragAndDropController::kErrPathTooLong });
}

// Checks that viewer and grid stay in step in both directions: the viewer's reports move the
// grid's selection and focus, and a delete from the grid's menu goes to the file in the viewer,
// not to the selection.
TEST_F(FolderViewTest, DetailModeFollowsTheViewerAndItsDeleteRemovesOnlyTheShownFile)
{
    // All four names get a one-byte file first; the three photos are then written over it and
    // registered, which leaves 4.mp4 as a listed movie without real content.
    for (const char* name : { "lib/A/1.jpg", "lib/A/2.jpg", "lib/A/3.jpg", "lib/A/4.mp4" })
        ASSERT_TRUE(testsupport::writeFile(path(name), "x")) << name;
    for (const char* name : { "lib/A/1.jpg", "lib/A/2.jpg", "lib/A/3.jpg" })
        photo(name);
    m_folderView->menuAction(FolderViewController::kTagOrderName);
    show("lib/A");
    FakeDetailViewer* viewer = nullptr;
    // The test keeps a bare pointer to the viewer to drive it later. The controller owns the
    // viewer, so the pointer is good for as long as detail mode lasts.
    m_folderView->setDetailViewFactory([&viewer] {
        auto made = std::make_unique<FakeDetailViewer>();
        viewer = made.get();
        return made;
    });
    select({ "1.jpg", "2.jpg", "3.jpg" });
    // Index 1 is 2.jpg. It is the focused file, not the first selected one, that is opened.
    m_folderView->collectionView()->layoutManager()->setFocusedIndex(1, false);
    m_folderView->showDetailView();
    ASSERT_TRUE(m_folderView->isShowingDetailView());
    // The active file is shown and is the only one selected.
    EXPECT_EQ(QFileInfo(m_folderView->detailViewCurrentPath()).fileName(), "2.jpg");
    EXPECT_EQ(selectedNames(), QStringList { "2.jpg" });
    viewer->step();
    // The step is reported by the viewer and has moved both selection and focus by the time step()
    // returns.
    EXPECT_EQ(selectedNames(), QStringList { "3.jpg" });
    EXPECT_EQ(focusedName(), "3.jpg");
    // Other files selected meanwhile stay in the grid when the shown one is deleted.
    select({ "1.jpg", "3.jpg" });
    m_folderView->menuDelete();
    // Only 3.jpg is gone, the file shown. 1.jpg was selected in the grid at that moment and is
    // still there.
    EXPECT_EQ(entries("lib/A"), (QStringList { "1.jpg", "2.jpg", "4.mp4" }));
    EXPECT_EQ(names().size(), 3);
    EXPECT_TRUE(m_folderView->isShowingDetailView());
    // The viewer moved on to the last file, a movie: it is not deleted here.
    EXPECT_EQ(QFileInfo(m_folderView->detailViewCurrentPath()).fileName(), "4.mp4");
    // Detail mode checks each command against the file shown now: with a movie on view Delete is
    // off while Print stays on.
    EXPECT_FALSE(m_folderView->validateTag(FolderViewController::kTagDetailDelete));
    EXPECT_TRUE(m_folderView->validateTag(FolderViewController::kTagDetailPrint));
    m_folderView->endProcessDetailView();
    EXPECT_FALSE(m_folderView->isShowingDetailView());
}

TEST_F(FolderViewTest, ThumbnailsOfRealPhotosArePaintedInTheGrid)
{
    const QString pictures = QStringLiteral("/usr/share/doc/opencv-doc/examples/data");
    int copied = 0;
    for (const char* name : { "messi5.jpg", "fruits.jpg", "baboon.jpg", "lena.jpg" })
        copied += QFile::copy(pictures + "/" + name, path("lib/A/" + str(name))) ? 1 : 0;
    // Two of the four pictures will do; the names in the grid are compared with the number that
    // was really copied.
    ASSERT_GE(copied, 2) << "the opencv-doc pictures are missing";
    QWidget* view = m_folderView->folderView();
    view->resize(900, 600);
    view->show();
    QElapsedTimer clock;
    clock.start();
    show("lib/A");
    ASSERT_EQ(names().size(), copied);
    // Painted when the thumbnails' pixels vary like a photograph's, not a placeholder's.
    const auto painted = [&] {
        QApplication::processEvents();
        const QImage shot = view->grab().toImage();
        const QRectF cell = m_folderView->collectionView()->layoutManager()->frameOfIndex(0);
        const QPoint center = m_folderView->collectionView()->viewportPointFromDocument(cell.center()).toPoint();
        // 11 by 11 points, 4 pixels apart, around the middle of the first cell. A plain
        // placeholder has few colours there; more than 30 among the 121 samples means that a
        // photograph was drawn.
        QSet<QRgb> colours;
        for (int dy = -20; dy <= 20; dy += 4) {
            for (int dx = -20; dx <= 20; dx += 4)
                colours.insert(shot.pixel(std::clamp(center.x() + dx, 0, shot.width() - 1),
                                          std::clamp(center.y() + dy, 0, shot.height() - 1)));
        }
        return colours.size() > 30;
    };
    // painted() itself processes the events that bring in the thumbnails, so sleeping in between
    // is enough, and the wait ends after ten seconds.
    while (!painted() && clock.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_TRUE(painted());
    EXPECT_LT(clock.elapsed(), 10000);
}

} // namespace

// Keeps a grab of the widget as <name>.png in LUMENO_SCREENSHOTS, for a look.
void keepScreenshot(QWidget* widget, const QString& name)
{
    // Lets layout and painting that are still pending finish, so that the picture shows the
    // widget's present state.
    QApplication::processEvents();
    const QString folder = qEnvironmentVariable("LUMENO_SCREENSHOTS");
    // Without the variable, or when the folder cannot be made, nothing is written and the test
    // goes on; saving is no check.
    if (!folder.isEmpty() && QDir().mkpath(folder))
        widget->grab().save(folder + "/" + name + ".png");
}

// An add-on's action as the entry bundles offer it: its attributes, and the files it takes.
class OfferedAction : public ActionControl {
public:
    // takes is the ending a path must have for the action to accept it; the other three go into
    // the attributes that the menu reads.
    OfferedAction(const char* kind, const char* liaison, const char* caption, QString takes)
        : m_attributes { { ActionControl::kControlType, kind }, { ActionControl::kLiaisonActionType, liaison },
                         { ActionControl::kCaption, caption } }
        , m_takes(std::move(takes))
    {
    }
    StatusCode attributes(QVariantMap* out) const override
    {
        *out = m_attributes;
        return kStatusOK;
    }
    // Every selected path has to match, so one unsuitable file refuses the whole selection, and so
    // does having nothing selected, which all_of alone would accept. Upper and lower case count as
    // different.
    StatusCode canExecute(const QVariantList& selection, bool* result) override
    {
        *result = !selection.isEmpty()
            && std::all_of(selection.begin(), selection.end(), [this](const QVariant& p) { return p.toString().endsWith(m_takes); });
        return kStatusOK;
    }

private:
    QVariantMap m_attributes;
    QString m_takes;
};

TEST_F(FolderViewTest, TheAddOnItemsOfTheContextMenuFollowTheirActionsAndTheSelection)
{
    // Correct is offered for JPEG files, Effect only as a button (not a menu item), OCR for any file.
    m_host.setActionControlList({ std::make_shared<OfferedAction>("Menu", "Mendra", "Fix Colors", ".jpg"),
                                  std::make_shared<OfferedAction>("Button", "Effect", "Filters", ""),
                                  std::make_shared<OfferedAction>("Menu", "OCRLink", "Read Text", "") });
    photo("lib/A/a.jpg");
    photo("lib/A/b.png");
    show("lib/A");
    QMenu* menu = m_folderView->menu();
    // Finds an item by the tag kept in the action's data, in the top level of the menu. Null when
    // there is none, or when it is no GXMenuItem.
    const auto item = [menu](int tag) -> GXMenuItem* {
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == tag)
                return dynamic_cast<GXMenuItem*>(action);
        }
        return nullptr;
    };
    GXMenuItem* correct = item(FolderViewController::kTagCorrect);
    GXMenuItem* effect = item(FolderViewController::kTagEffect);
    GXMenuItem* ocr = item(FolderViewController::kTagOCR);
    // The pointers are used for all the rows below, so the test ends here if one of the items is
    // not in the menu.
    ASSERT_TRUE(correct && effect && ocr);
    EXPECT_EQ(correct->text(), str("Fix Colors"));
    // The action for it is offered as a button, so its caption is not taken and the menu's own
    // text stays, with the item off in every row.
    EXPECT_EQ(effect->text(), str("Effects")) << "no add-on offers it as a menu item";
    EXPECT_EQ(ocr->text(), str("Read Text"));

    // a.jpg together with b.png turns Correct off, because its action takes .jpg files alone and
    // has to accept the whole selection; OCR takes both.
    const struct {
        QStringList selected;
        bool correct, ocr;
    } cases[] = {
        { { "a.jpg" }, true, true },
        { { "a.jpg", "b.png" }, false, true },
        { { "b.png" }, false, true },
        { {}, false, false },
    };
    for (const auto& c : cases) {
        select(c.selected);
        // The menu decides what is enabled when it is about to open. Emitting the signal brings
        // the items up to date without putting the menu on screen.
        emit menu->aboutToShow();
        EXPECT_EQ(correct->isEnabled(), c.correct) << c.selected.join(' ').toStdString();
        EXPECT_FALSE(effect->isEnabled()) << c.selected.join(' ').toStdString();
        EXPECT_EQ(ocr->isEnabled(), c.ocr) << c.selected.join(' ').toStdString();
    }
    select({ "a.jpg" });
    menu->popup(QPoint(0, 0));
    keepScreenshot(menu, "folderview-context-menu");
    menu->hide();
}

// Every file of a folder that cannot be read is in the grid with the failure icon and its
// name, as catalogctl names it; those the catalog keeps as unsupported leave the commands that
// work on the content off. A locked PDF is drawn as locked, and a FIFO is listed without
// being opened.
TEST_F(FolderViewTest, FilesThatCannotBeReadShowTheFailureIconAndTheirNameAndKeepContentCommandsOff)
{
    m_host.setActionControlList({ std::make_shared<OfferedAction>("Menu", "Mendra", "Correct", ""),
                                  std::make_shared<OfferedAction>("Menu", "Effect", "Effects", ""),
                                  std::make_shared<OfferedAction>("Menu", "OCRLink", "Read Text", "") });
    photo("lib/A/photo.jpg");
    ASSERT_TRUE(testsupport::writeFile(path("lib/A/cut.pdf"), testsupport::cutPdf()));
    ASSERT_TRUE(testsupport::writeFile(path("lib/A/pages.pdf"), testsupport::manyPagePdf(200000)));
    {
        // A picture with transparent areas whose data was damaged on the way.
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(QColor(30, 120, 200, 90));
        QByteArray png;
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        const qsizetype idat = png.indexOf("IDAT");
        ASSERT_GT(idat, 0);
        // The chunk's data begins four bytes after the start of its name, so this changes the
        // third byte of the compressed picture. Size and header still read well, and the failure
        // comes while decoding.
        png[idat + 6] = char(png[idat + 6] ^ 0x55);
        ASSERT_TRUE(testsupport::writeFile(path("lib/A/broken.png"), png));
    }
    // Watches a named pipe that has a picture's extension. Opening a pipe for reading can block
    // until someone writes, so the grid must not try; the trap is asked at the end whether it did.
    testsupport::FifoTrap fifo(path("lib/A/pipe.jpg"));
    ASSERT_TRUE(fifo.made());
    // False when no locked PDF can be made here. Everything about that file is then left out, and
    // the other rows still run.
    const bool locked = testsupport::writeLockedPdf(path("lib/A/locked.pdf"));
    // Registered and examined as the library's pass does (the FIFO is never catalogued).
    CorvexObjectList files;
    ASSERT_EQ(m_catalog->registerFileObjectsFromPathArray({ path("lib/A/cut.pdf"), path("lib/A/pages.pdf"),
                                                            path("lib/A/broken.png") }, &files),
              0u);
    if (locked) {
        ASSERT_EQ(m_catalog->registerFileObjectsFromPathArray({ path("lib/A/locked.pdf") }, &files), 0u);
    }
    CorvexObjectList all;
    // A file without a record is passed over, so locked.pdf takes no part when it could not be
    // made.
    for (const char* name : { "photo.jpg", "cut.pdf", "pages.pdf", "broken.png", "locked.pdf" })
        if (CorvexObjectPtr file = record(str("lib/A/") + name))
            all.push_back(file);
    // SetUp had switched the examination off. It is needed here, because the verdict on the
    // damaged PDFs comes from it.
    m_preferences->viewSettings()->setRegisterAnalysisInformationToDB(true);
    m_catalog->setPreferenceSettings(m_preferences.get());
    ASSERT_EQ(m_catalog->registDetailInfos(all, 100, nullptr, nullptr), 0u);
    // A picture's verdict is the sensing pass's, which runs beside the program's engines: it
    // is given here as that pass gives it to a picture that does not decode.
    if (CorvexObjectPtr picture = record("lib/A/broken.png")) {
        // The record was looked up by a file's path, so it is taken for a file object without a
        // check.
        auto* file = static_cast<CorvexFileObject*>(picture.get());
        file->setFileState(QVariant::fromValue(qint64(40)));
        file->setFileType(QVariant::fromValue(qint64(0)));
        ASSERT_EQ(CorvexUtilWrapper::updateObjects({ picture }, 1, nullptr), 0u);
    }

    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 8 << 20);
    struct Uninitialize {
        ~Uninitialize() { GXThumbnailCacheManager::uninitialize(); }
    } uninitialize;
    // Made anew after the cache is there, as the fixture's controller began without it. Its
    // handlers answer 1 and keep nothing.
    m_folderView = std::make_unique<FolderViewController>(m_host);
    m_folderView->setMessageHandlers([](qint32) { return 1; }, [](int) {});
    QWidget* view = m_folderView->folderView();
    view->resize(1200, 900);
    view->show();
    show("lib/A");
    const auto itemNamed = [&](const QString& name) -> FolderViewItemInfo* {
        for (FolderViewItemInfo* item : m_folderView->items())
            if (item->fileName() == name)
                return item;
        return nullptr;
    };
    QElapsedTimer clock;
    clock.start();
    // Done when every item shows its content, and a failure icon counts as content too. Each look
    // processes events first, since pictures and failures alike arrive through the event loop.
    const auto loaded = [&] {
        QApplication::processEvents();
        const auto items = m_folderView->items();
        return std::all_of(items.begin(), items.end(), [](FolderViewItemInfo* item) { return item->isContentShown(); });
    };
    while (!loaded() && clock.elapsed() < 20000)
        QThread::msleep(20);
    keepScreenshot(view, "folderview-unreadable-files");
    QMenu* menu = m_folderView->menu();
    // Has the menu check itself again, then collects the texts of the enabled items of type
    // GXMenuItem. The rows expect just the three add-on commands or nothing, so other kinds of
    // action in the menu do not disturb the comparison.
    const auto enabledItems = [&] {
        emit menu->aboutToShow();
        QStringList on;
        for (QAction* action : menu->actions())
            if (dynamic_cast<GXMenuItem*>(action) && action->isEnabled())
                on.append(action->text());
        return on;
    };
    const QStringList content { "Correct", "Effects", "Read Text" };

    // The two flags are separate questions. pipe.jpg shows the failure icon but has no record that
    // calls it unsupported, so its commands stay on; locked.pdf has neither, as it is drawn as a
    // page.
    const struct {
        const char* name;
        bool failureIcon;
        bool keptUnsupported;
    } cases[] = {
        { "photo.jpg", false, false },
        { "cut.pdf", true, true },
        { "pages.pdf", true, true },
        { "broken.png", true, true },
        // Not catalogued: its commands say what it is.
        { "pipe.jpg", true, false },
        // Drawn as a locked page; the catalog has it as a PDF.
        { "locked.pdf", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!locked && str(c.name) == "locked.pdf")
            continue;
        FolderViewItemInfo* item = itemNamed(str(c.name));
        // Noted as a failure, but the remaining files are still checked.
        if (!item) {
            ADD_FAILURE() << "not in the grid";
            continue;
        }
        EXPECT_EQ(item->label(), str(c.name));
        EXPECT_TRUE(item->isContentShown()) << "no picture, so no name either";
        // Compared with the one icon all failed items share, so a picture made in some other way
        // would not pass for it.
        EXPECT_EQ(item->image() == GXThumbnailCollectionViewItemObject::sharedFailedIcon(), c.failureIcon);
        EXPECT_EQ(item->keptUnsupported(), c.keptUnsupported);
        select({ str(c.name) });
        EXPECT_EQ(enabledItems(), c.keptUnsupported ? QStringList() : content);
    }
    // One such file among good ones turns the content commands off for the whole selection.
    select({ "photo.jpg", "cut.pdf" });
    EXPECT_EQ(enabledItems(), QStringList());
    EXPECT_FALSE(fifo.readerWaited()) << "the grid opened the FIFO";
    // F5 lists them again.
    m_folderView->menuUpdate();
    // Five files always made, and the locked PDF when there is one. Listing them again must not
    // drop the files that failed.
    EXPECT_EQ(names().size(), locked ? 6 : 5);
    // Before the guard above ends the thumbnail cache, which the controller's grid uses.
    m_folderView.reset();
}

TEST_F(FolderViewTest, APrintRequestForTheFolderPrintsAllItsPhotosWhateverWasSelected)
{
    // The plug-ins made for the tests stand in for the program's own; the one for printing answers
    // with a notification instead of a printer.
    m_host.setBuiltInPlugInsFolder(qEnvironmentVariable("LUMENO_HOST_FIXTURES") + "/PlugIns");
    // Has a folder view of its own beside the fixture's. Both hear the notification sent by
    // show(), so the frame's grid lists the folder as well.
    FolderViewFrameController frame(m_host);
    const QStringList photos { photo("lib/A/a.jpg"), photo("lib/A/b.png"), photo("lib/A/c.jpg", 60, false) };
    show("lib/A");
    // One of three photos is selected, so a request that printed the selection would hand over a
    // single path.
    frame.folderViewController()->collectionView()->layoutManager()->selectAtIndex(1, false, true, true, false);
    ASSERT_EQ(frame.selectingImagePathArray().size(), 1);

    QList<QStringList> printed;
    const platform::ObserverId observer = platform::NotificationCenter::defaultCenter().addObserver(
        str("lumeno.test.print"), nullptr,
        [&printed](const platform::Notification& n) { printed.append(n.userInfo.value("paths").toStringList()); });
    frame.printAllItems();
    // Removed before the first check that could leave the test, because the observer writes to a
    // local list.
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    ASSERT_EQ(printed.size(), 1);
    QStringList paths = printed.first();
    // The grid's order is not set here; the expected paths were made in the order of their names,
    // so sorting makes the two comparable. c.jpg has no record and has to be printed all the same.
    paths.sort();
    EXPECT_EQ(paths, photos);
}

TEST_F(FolderViewTest, CellsWithoutNamesAreShorterByTheNameAndGetTheirSizeBackExactly)
{
    const double name = GXThumbnailCollectionViewItem::labelSpaceShown();
    FolderViewCollectionViewItem cell(true);
    const QSizeF withName = cell.viewSize();
    // The answer says whether anything changed. A repeated call has to leave the size alone;
    // taking the name's height away twice would make the cell shrink each time.
    EXPECT_FALSE(cell.showThumbnailLabel(true)) << "already shown: unchanged";
    EXPECT_EQ(cell.viewSize(), withName);
    EXPECT_TRUE(cell.showThumbnailLabel(false));
    EXPECT_EQ(cell.viewSize(), QSizeF(withName.width(), withName.height() - name));
    EXPECT_FALSE(cell.showThumbnailLabel(false));
    EXPECT_TRUE(cell.showThumbnailLabel(true));
    EXPECT_EQ(cell.viewSize(), withName);

    // In the grid, the preference resizes every cell, and a cell without its name gives the
    // room to the picture.
    auto preferences = std::make_shared<PreferenceSettings>();
    auto general = std::make_shared<GeneralSettings>();
    general->setFileNameDisplay(true);
    preferences->setGeneralSettings(general);
    // The host gets the shared settings object once. The test keeps hold of the general settings
    // and changes them in place, so notifyPreferencesChanged() is needed each time to make the
    // view look again.
    m_host.setPreferenceSettings(preferences);
    photo("lib/A/a.jpg");
    photo("lib/A/b.jpg");
    show("lib/A");
    GXCollectionView* grid = m_folderView->collectionView();
    m_folderView->folderView()->resize(420, 260);
    m_folderView->folderView()->show();
    keepScreenshot(m_folderView->folderView(), "folderview-names-shown");
    // The sizes with names are kept to compare with later: first the difference has to be exactly
    // the name's height, then it has to be gone.
    const QSizeF named = grid->layoutManager()->itemSize();
    const auto object = grid->objectAtIndex(0);
    const QSizeF namedCell = grid->itemOfObject(object)->viewSize();
    ASSERT_GT(namedCell.height(), name);
    // With names shown, the picture's part is lower than the cell, the rest being the name.
    EXPECT_LT(grid->itemOfObject(object)->selectableViewFrame(namedCell).height(), namedCell.height());

    general->setFileNameDisplay(false);
    m_folderView->notifyPreferencesChanged();
    EXPECT_EQ(grid->layoutManager()->itemSize(), QSizeF(named.width(), named.height() - name));
    // Asked for again by its object, so that the checks look at the cell the grid uses now.
    GXCollectionViewItem* shrunk = grid->itemOfObject(object);
    EXPECT_LT(shrunk->viewSize().height(), namedCell.height());
    EXPECT_EQ(shrunk->selectableViewFrame(shrunk->viewSize()).height(), shrunk->viewSize().height());
    EXPECT_FALSE(shrunk->selectableView2Frame(shrunk->viewSize()).has_value()) << "no name to click";
    keepScreenshot(m_folderView->folderView(), "folderview-names-hidden");

    general->setFileNameDisplay(true);
    m_folderView->notifyPreferencesChanged();
    // Exactly equal, not nearly so: a rounding error would add up with every change of the
    // preference.
    EXPECT_EQ(grid->layoutManager()->itemSize(), named);
    EXPECT_EQ(grid->itemOfObject(object)->viewSize(), namedCell);
    // A folder shown again keeps the size.
    show("lib/A");
    EXPECT_EQ(grid->layoutManager()->itemSize(), named);
}

TEST_F(FolderViewTest, RenameEditsTheNameInPlaceOverTheCellAndRenamesOnlyAChangedValidName)
{
    auto preferences = std::make_shared<PreferenceSettings>();
    auto general = std::make_shared<GeneralSettings>();
    general->setFileNameDisplay(true);
    preferences->setGeneralSettings(general);
    m_host.setPreferenceSettings(preferences);
    photo("lib/A/a.jpg");
    photo("lib/A/b.jpg");
    show("lib/A");
    QWidget* view = m_folderView->folderView();
    view->resize(640, 400);
    view->show();
    // Focus is given within the active window only, and the checks below ask which widget has it.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    GXCollectionView* grid = m_folderView->collectionView();
    // Looks the edit field up afresh each time, as the field exists only while a name is edited;
    // null means that nothing is being edited.
    const auto field = [grid] { return grid->viewport()->findChild<GXFileNameTextField*>(); };

    // The rows build on each other: the first makes c.jpg out of a.jpg, and the later ones begin
    // with the files the row before left. A row moved or taken out changes what the next one
    // finds.
    const struct {
        const char* what;
        const char* from;
        const char* typed;
        Qt::Key key;
        QStringList files;
        QList<qint32> messages;
    } cases[] = {
        { "a new name", "a.jpg", "c", Qt::Key_Return, { "b.jpg", "c.jpg" }, {} },
        { "escape keeps the name", "c.jpg", "zz", Qt::Key_Escape, { "b.jpg", "c.jpg" }, {} },
        { "the same name", "c.jpg", "c", Qt::Key_Return, { "b.jpg", "c.jpg" }, {} },
        { "another file's name", "c.jpg", "b", Qt::Key_Return, { "b.jpg", "c.jpg" }, { FolderViewController::kMessageRenameExists } },
        { "a hidden name", "b.jpg", ".b", Qt::Key_Tab, { "b.jpg", "c.jpg" }, { FolderViewController::kMessageInvalidName } },
        { "only the case", "b.jpg", "B", Qt::Key_Tab, { "B.jpg", "c.jpg" }, {} },
    };
    for (const auto& c : cases) {
        messages.clear();
        select({ str(c.from) });
        m_folderView->menuRename();
        GXFileNameTextField* editor = field();
        ASSERT_TRUE(editor) << c.what;
        EXPECT_TRUE(editor->hasFocus()) << c.what;
        EXPECT_EQ(editor->text(), QFileInfo(str(c.from)).completeBaseName()) << "the name without its extension";
        // Over the lower edge of the file's own cell.
        const QRectF cell = grid->layoutManager()->frameOfIndex(grid->indexOfObject(grid->focusedObject().get()))
                                .translated(-grid->documentOffset());
        // The cell's frame was moved by the scroll offset into viewport coordinates, which are
        // those of the field. Its middle has to lie inside this cell and below the cell's own
        // middle, where the name is drawn.
        EXPECT_TRUE(cell.contains(QRectF(editor->geometry()).center())) << c.what;
        EXPECT_GT(editor->geometry().center().y(), cell.center().y()) << c.what;

        // So that the typed text replaces the name instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        if (&c == &cases[0])
            keepScreenshot(view, "folderview-rename-in-place");
        // Return and Tab finish the edit and rename, Escape leaves the name as it was. The
        // extension is not in the field and is kept: c typed over a gives c.jpg.
        QTest::keyClick(editor, c.key);
        QCoreApplication::processEvents();
        // A widget given to deleteLater() is not destroyed by a plain processEvents() here; the
        // deferred deletions have to be asked for by name before looking whether the field is
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(field()) << c.what << ": the field goes when editing ends";
        // The keyboard has to return to the grid, or the arrow keys would go nowhere after a
        // rename.
        EXPECT_TRUE(grid->hasFocus()) << c.what;
        EXPECT_EQ(entries("lib/A"), c.files) << c.what;
        EXPECT_EQ(messages, c.messages) << c.what;
    }
    EXPECT_TRUE(record("lib/A/B.jpg"));

    // Without names shown there is nothing to edit.
    general->setFileNameDisplay(false);
    // With names hidden the cells have no place for the field, so the command does nothing, even
    // with a file selected.
    m_folderView->notifyPreferencesChanged();
    select({ "c.jpg" });
    m_folderView->menuRename();
    EXPECT_FALSE(field());
}

TEST_F(FolderViewTest, CorrectEffectAndOCRHandTheSelectedPathsOverAsTheirAddOnsReadThem)
{
    // Describes one action of the fake add-on: the kind of work, how it is run, and the class that
    // takes the call.
    const auto liaison = [](const char* type, const char* flow) {
        return QVariantMap { { "ActionType", type }, { "FlowType", flow }, { "ActionInterface", "IExecAddOn" },
                             { "ActionClass", "FakeLiaisonJob" } };
    };
    fake::AddOnFolder addOns;
    addOns.add("Alpha", fake::entryData("org.alpha", { { "UnitAssociation", QVariantMap { { "LiaisonActionList",
        fake::items("LiaisonAction", { liaison("Mendra", "Liaison"), liaison("Effect", "Liaison"), liaison("OCRLink", "Modal") }) } } } }));
    // The add-ons are found first and their actions collected from them after that; the menu
    // commands look among the collected actions.
    m_host.createAddOnManager(addOns.path());
    m_host.collectActionControl();
    const QStringList photos { photo("lib/A/a.jpg"), photo("lib/A/b.png") };
    show("lib/A");
    select({ "a.jpg", "b.png" });
    // Kept as the controller gives it, because the expected parameters have to be in the same
    // order. It is sorted at the very end, to compare it with the photos made.
    QStringList selected = m_folderView->selectingImagePathArray();

    QList<QVariantMap> received;
    const platform::ObserverId observer = platform::NotificationCenter::defaultCenter().addObserver(
        str("lumeno.test.liaison"), nullptr, [&received](const platform::Notification& n) { received.append(n.userInfo); });
    // Correct and Effect get a list with one map, holding the paths under TargetPath; OCR gets the
    // bare paths as the list itself. An add-on written for one form could not read the other.
    const QVariantList wrapped { QVariantMap { { "TargetPath", selected } } };
    QVariantList plain;
    for (const QString& path : selected)
        plain.append(path);
    const struct {
        int tag;
        const char* action;
        QVariantList params;
    } cases[] = {
        { FolderViewController::kTagCorrect, "Mendra", wrapped },
        { FolderViewController::kTagEffect, "Effect", wrapped },
        { FolderViewController::kTagOCR, "OCRLink", plain },
    };
    for (const auto& c : cases) {
        received.clear();
        m_folderView->menuAction(c.tag);
        // Exactly one call for one command, and fatal, since the lines after it read that call.
        ASSERT_EQ(received.size(), 1) << c.action;
        EXPECT_EQ(received.first().value("action").toString(), str(c.action));
        EXPECT_EQ(received.first().value("params").toList(), c.params) << c.action;
    }
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    selected.sort();
    EXPECT_EQ(selected, photos);
}

namespace {

// The item of a tag anywhere in a menu and its submenus.
QAction* taggedItem(QMenu* menu, int tag)
{
    // Goes through the menu in order and down into each submenu, and returns the first match. An
    // action that opens a submenu is not compared itself, so its entry is not found by tag.
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* found = taggedItem(action->menu(), tag))
                return found;
        } else if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == tag) {
            // Reached only with valid data: an action without any would read as 0 and be taken for
            // the item whose tag is 0.
            return action;
        }
    }
    return nullptr;
}

TEST_F(FolderViewTest, TheMainMenusEnableLikeTheContextMenuButOfferSortingWhateverIsSelected)
{
    auto preferences = std::make_shared<PreferenceSettings>();
    auto general = std::make_shared<GeneralSettings>();
    general->setFileNameDisplay(true);
    preferences->setGeneralSettings(general);
    m_host.setPreferenceSettings(preferences);
    m_host.setActionControlList({ std::make_shared<OfferedAction>("Menu", "OCRLink", "Read Text", ".jpg") });
    photo("lib/A/a.jpg");
    photo("lib/A/b.jpg");
    photo("lib/A/c.png", 60, false);
    CorvexObjectList five { record("lib/A/a.jpg") };
    CorvexObjectList four { record("lib/A/b.jpg") };
    ASSERT_EQ(m_catalog->setRating(five, 5), 0u);
    ASSERT_EQ(m_catalog->setRating(four, 4), 0u);
    m_folderView->menuAction(FolderViewController::kTagOrderName);
    show("lib/A");
    QMenu* context = m_folderView->menu();
    // Builds the main menus, and with them the menu controller fetched in the next line.
    m_folderView->mainMenu();
    FolderViewMenuController* main = m_folderView->menuController();
    ASSERT_TRUE(main);
    using FV = FolderViewController;
    // The rating tags follow one another from kTagRate0, which stands for no rating, so this is
    // the item for three stars.
    const int rate3 = FV::kTagRate0 + 3;

    // The two menus differ in Select All, the sort commands and Refresh: the context menu offers
    // them with nothing selected, as they concern the folder, while the main menus offer them in
    // either case.
    const struct {
        QStringList selected;
        int tag;
        bool inMain, inContext;
    } cases[] = {
        { {}, FV::kTagOpen, false, false },
        { { "a.jpg" }, FV::kTagOpen, true, true },
        { { "a.jpg" }, FV::kTagRename, true, true },
        { {}, FV::kTagDelete, false, false },
        { { "a.jpg", "c.png" }, FV::kTagPrint, true, true },
        { { "a.jpg" }, FV::kTagCopy, true, true },
        { { "a.jpg" }, FV::kTagPaste, false, false }, // nothing copied
        { {}, FV::kTagSelectAll, true, true },
        { { "a.jpg" }, FV::kTagSelectAll, true, false },
        { { "a.jpg" }, FV::kTagOrderDate, true, false },
        { { "a.jpg" }, FV::kTagOrderDesc, true, false },
        { { "a.jpg" }, FV::kTagUpdate, true, false },
        { {}, FV::kTagUpdate, true, true },
        { { "a.jpg", "c.png" }, rate3, true, true },  // the first selected (in the grid) has a record
        { { "c.png" }, rate3, false, false },
        { { "a.jpg" }, FV::kTagOCR, true, true },
        { { "a.jpg", "c.png" }, FV::kTagOCR, false, false },
    };
    for (const auto& c : cases) {
        const std::string what = QString("%1 with %2").arg(c.tag).arg(c.selected.join(' ')).toStdString();
        select(c.selected);
        // One main menu about to open brings all of them up to date: the rows below also look at
        // sort and rating items, which lie in other menus.
        emit main->fileMenu()->aboutToShow();
        emit context->aboutToShow();
        ASSERT_TRUE(main->item(c.tag) && taggedItem(context, c.tag)) << what;
        EXPECT_EQ(main->item(c.tag)->isEnabled(), c.inMain) << what;
        EXPECT_EQ(taggedItem(context, c.tag)->isEnabled(), c.inContext) << what;
    }
    // With the grid descending, the file without a record comes first: no rating.
    m_folderView->menuAction(FV::kTagOrderDesc);
    // The same two files as in a row above, with the other answer: now c.png comes first, and the
    // first selected file in grid order decides about the rating.
    select({ "a.jpg", "c.png" });
    main->validate();
    EXPECT_FALSE(main->item(rate3)->isEnabled());
    // A submenu's entry takes its state from its first item, so the whole rating menu is off here.
    EXPECT_FALSE(main->imageMenu()->actions().first()->isEnabled()) << "the rating submenu";
    m_folderView->menuAction(FV::kTagOrderAsc);

    // Only OCR of the add-on items is in the main menus.
    EXPECT_EQ(main->item(FV::kTagCorrect), nullptr);
    EXPECT_EQ(main->item(FV::kTagEffect), nullptr);

    // The submenus follow their first item; the check marks follow the order and the mean rating
    // (5 + 4 + none, by three).
    select({ "a.jpg", "b.jpg", "c.png" });
    emit main->imageMenu()->aboutToShow();
    QAction* orderMenu = main->displayMenu()->actions().first();
    ASSERT_TRUE(orderMenu->menu());
    EXPECT_TRUE(orderMenu->isEnabled());
    EXPECT_TRUE(main->item(FV::kTagOrderName)->isChecked());
    EXPECT_FALSE(main->item(FV::kTagOrderDate)->isChecked());
    EXPECT_TRUE(main->item(FV::kTagOrderAsc)->isChecked());
    // The mean of 5, 4 and nothing is 9 / 3 = 3, and that one item is checked. A file without a
    // record counts as 0 and is not left out, which would have given 4.5.
    for (int rate = 0; rate <= 5; ++rate)
        EXPECT_EQ(main->item(FV::kTagRate0 + rate)->isChecked(), rate == 3) << rate;
    QMenu* rating = main->imageMenu()->actions().first()->menu();
    main->imageMenu()->popup(QPoint(0, 0));
    rating->popup(QPoint(main->imageMenu()->width(), 0));
    keepScreenshot(rating, "folderview-main-menu-rating");
    rating->hide();
    main->imageMenu()->hide();

    // Detail mode takes the grid's commands away but keeps Print.
    m_folderView->setDetailViewFactory([] { return std::make_unique<FakeDetailViewer>(); });
    select({ "a.jpg" });
    m_folderView->showDetailView();
    ASSERT_TRUE(m_folderView->isShowingDetailView());
    // Called directly, without opening a menu. Commands on the grid have to be off while the
    // viewer covers it; Print stays, as there is a file to print.
    main->validate();
    for (const int tag : { int(FV::kTagOpen), int(FV::kTagCopy), int(FV::kTagSelectAll), int(FV::kTagOrderDate), int(FV::kTagUpdate) })
        EXPECT_FALSE(main->item(tag)->isEnabled()) << tag;
    EXPECT_TRUE(main->item(FV::kTagPrint)->isEnabled());
    EXPECT_FALSE(orderMenu->isEnabled());
    m_folderView->endProcessDetailView();

    // Each call makes the menus anew and lets the previous ones go.
    QPointer<QMenu> previous = main->fileMenu();
    m_folderView->mainMenu();
    // A QPointer turns null when its object is destroyed. This shows that the old menus are really
    // deleted, so no pointer to an item may be kept across a call to mainMenu().
    EXPECT_TRUE(previous.isNull());
    EXPECT_NE(m_folderView->menuController(), nullptr);
}

// Any program may put our clipboard type there: a binary list whose path holds a NUL byte (which
// the list reader would abort on) leaves Paste off and the Edit menu working.
TEST_F(FolderViewTest, AClipboardListWithANulByteLeavesPasteOff)
{
    photo("lib/A/a.jpg");
    show("lib/A");
    m_folderView->mainMenu();
    FolderViewMenuController* main = m_folderView->menuController();
    ASSERT_TRUE(main);
    // ["/\0x"] as a binary property list, the text in UTF-16.
    const QByteArray list = QByteArray("bplist00\xa1\x01\x63\x00/\x00\x00\x00x\x08\x0a", 19) + QByteArray(6, 0)
        + QByteArray("\x01\x01", 2) + QByteArray(7, 0) + '\x02' + QByteArray(8, 0) + QByteArray(7, 0) + '\x11';
    auto* data = new QMimeData;
    // The bytes go to the clipboard as they are, under the folder view's own type, so the reading
    // side meets them just as another program could leave them.
    data->setData(GlobalMenuPasteboard::kFolderViewClipType, list);
    QApplication::clipboard()->setMimeData(data);
    select({ "a.jpg" });
    emit main->editMenu()->aboutToShow();
    ASSERT_TRUE(main->item(FolderViewController::kTagPaste));
    EXPECT_FALSE(main->item(FolderViewController::kTagPaste)->isEnabled());
    // Copy being on shows that the menu was checked to the end and did not stop at the clipboard's
    // content.
    EXPECT_TRUE(main->item(FolderViewController::kTagCopy)->isEnabled());
    QApplication::clipboard()->clear();
}

TEST_F(FolderViewTest, TheMainMenusRunTheContextMenusCommands)
{
    photo("lib/A/a.jpg");
    photo("lib/A/b.jpg");
    photo("lib/A/c.png", 60, false);
    m_folderView->menuAction(FolderViewController::kTagOrderName);
    show("lib/A");
    m_folderView->setDetailViewFactory([] { return std::make_unique<FakeDetailViewer>(); });
    using FV = FolderViewController;
    // The paths on the clipboard, or an empty list when there is no data or none of the folder
    // view's type.
    const auto copied = [] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data ? GlobalMenuPasteboard::readPathList(data, GlobalMenuPasteboard::kFolderViewClipType).value_or(QStringList())
                    : QStringList();
    };

    // Each row has a reset that undoes the command's effect and a done that recognises it, so that
    // the same command can run twice, once from each menu.
    const struct {
        const char* what;
        int tag;
        QStringList selected;
        std::function<void()> reset;
        std::function<bool()> done;
    } cases[] = {
        { "open", FV::kTagOpen, { "b.jpg" }, [] {}, [this] { return m_folderView->isShowingDetailView(); } },
        { "delete asks first", FV::kTagDelete, { "a.jpg" }, [this] { messages.clear(); answers = { 2 }; },
          [this] { return messages == QList<qint32> { FV::kMessageConfirmDelete } && entries("lib/A").contains("a.jpg"); } },
        { "copy", FV::kTagCopy, { "a.jpg" }, [] { QApplication::clipboard()->clear(); },
          [this, copied] { return !copied().isEmpty() && copied().first() == path("lib/A/a.jpg"); } },
        { "select all", FV::kTagSelectAll, {}, [] {}, [this] { return selectedNames().size() == 3; } },
        { "sort by kind", FV::kTagOrderKind, {}, [this] { m_folderView->menuAction(FV::kTagOrderName); },
          [this] { return m_folderView->orderType() == 1 && names() == QStringList { "a.jpg", "b.jpg", "c.png" }; } },
        { "descending", FV::kTagOrderDesc, {}, [this] { m_folderView->menuAction(FV::kTagOrderAsc); },
          [this] { return m_folderView->orderDirection() == 1 && names().first() == "c.png"; } },
        { "refresh", FV::kTagUpdate, {},
          [this] {
              // The file is created after the folder was listed, so the grid does not know it yet
              // and the refresh alone can bring it in.
              QFile::remove(path("lib/A/d.jpg"));
              show("lib/A");
              photo("lib/A/d.jpg", 30, false);
          },
          [this] { return names().contains("d.jpg"); } },
        { "rating", FV::kTagRate0 + 2, { "a.jpg", "b.jpg" },
          [this] {
              CorvexObjectList files { record("lib/A/a.jpg"), record("lib/A/b.jpg") };
              m_catalog->setRating(files, 0);
              show("lib/A");
          },
          [this] {
              // What the grid shows and what the catalog keeps, read back from it.
              QStringList rated;
              // Reads the ratings from the catalog again first. Without this the check would be
              // met by stars that were changed in the grid but never stored.
              m_folderView->updateFavoriteRate();
              for (const FolderViewItemInfo* item : m_folderView->items())
                  if (item->rating() == 2)
                      rated.append(item->fileName());
              return rated == QStringList { "a.jpg", "b.jpg" };
          } },
    };
    for (const auto& c : cases) {
        for (const bool viaMain : { false, true }) {
            const std::string what = std::string(c.what) + (viaMain ? " (main menu)" : " (context menu)");
            if (m_folderView->isShowingDetailView())
                m_folderView->endProcessDetailView();
            // The reset comes first because it may show the folder again, which would undo a
            // selection; ascending order and the row's selection follow.
            c.reset();
            m_folderView->menuAction(FV::kTagOrderAsc);
            select(c.selected);
            // Guards against a row that proves nothing: if the effect were there already, the
            // check after the command would pass without the command.
            ASSERT_FALSE(c.done()) << what << ": already done";
            // mainMenu() makes new menus, so the item has to be looked up after this call and not
            // kept from the round before.
            QMenu* root = viaMain ? m_folderView->mainMenu() : m_folderView->menu();
            if (viaMain)
                m_folderView->menuController()->validate();
            else
                emit root->aboutToShow();
            QAction* item = taggedItem(root, c.tag);
            ASSERT_TRUE(item && item->isEnabled()) << what;
            // Fires the action as a click would. A disabled action does nothing when triggered,
            // hence the check just before.
            item->trigger();
            EXPECT_TRUE(c.done()) << what;
        }
    }
    if (m_folderView->isShowingDetailView())
        m_folderView->endProcessDetailView();

    // An item left enabled by an earlier look asks the rules again when chosen.
    m_folderView->mainMenu();
    select({ "a.jpg" });
    m_folderView->menuController()->validate();
    ASSERT_TRUE(m_folderView->menuController()->item(FV::kTagCopy)->isEnabled());
    // The selection goes, but no menu is asked again, so the item is still enabled from the look
    // before. Choosing it has to check the rules once more and leave the clipboard empty.
    select({});
    QApplication::clipboard()->clear();
    m_folderView->menuController()->item(FV::kTagCopy)->trigger();
    EXPECT_TRUE(copied().isEmpty());
}

} // namespace
