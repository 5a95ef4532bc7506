/*
 * Checks the album download from the parameter file to the start of the application. Some tests
 * call the run in this process with a fake client or with the HTTP client against a local server;
 * others start the built hand-off and downloader programs and watch them from outside. The fixture
 * points the home and runtime folders at temporary ones and collects progress, launches and alerts
 * in lists that the tests compare. A view is set up through the callback the run is given, so the
 * fakes are in place before the download begins.
 */
#include "online/album/AlbumParameters.h"
#include "online/album/nyra/HttpAlbumClient.h"
#include "online/album/nyra/NyraControl.h"
#include "online/album/nyra/NyraDownLoadAPPAppDelegate.h"

#include "common/util/tests/LocalHttpServer.h"
#include "online/tests/OnlineTestSupport.h"
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>

namespace {

using View = nyra::RalvoPlumetContentsPluginDownloadCtrlView;

// One line of the album's list as the fake client reports it. Items of type 2 or 3 are left out of
// the run, while types 0 and 1 are downloaded; the sizes feed the free space check and need not
// match what the client then stores.
struct Item {
    int type;
    qint64 size;
    const char* title;
};

// An album client of the test: the items given, each image a file holding its index (or
// `imageBytes` bytes), except that image `failing` answers `failure` and stores nothing.
class FakeAlbumClient : public IAlbumClient {
public:
    explicit FakeAlbumClient(QList<Item> items, bool ready = true)
        : m_items(std::move(items))
        , m_ready(ready)
    {
    }
    // The largest index stands for no failing image, since no list here is that long.
    uint32_t failing = ~0u;
    unsigned failure = kFailed;
    qint64 imageBytes = 0;
    unsigned startupWithClientInfo(const QString& info, const QString& u1, const QString&, const QString&,
                                   const QString&, const QString&, QString*) override
    {
        // Answers 1 only for a ready client that gets the expected client info and a first
        // address. The 0 otherwise is what the run reports as a connection error.
        return m_ready && info == "LMQ1.0.0" && !u1.isEmpty() ? 1 : 0;
    }
    unsigned getAlbumContentsListNum(uint32_t* count, const QString&, QString*) override
    {
        *count = uint32_t(m_items.size());
        // The count covers the whole list, with the items that the run will skip.
        return 1;
    }
    // The range asked for is ignored and the whole list is appended, so the fake suits a run that
    // asks once; a second call with the same list would double the items.
    unsigned getContentsList(QList<QVariantMap>* list, uint32_t* available, uint32_t, uint32_t, QString*) override
    {
        for (const Item& item : m_items)
            list->append({ { "VQLContentInfoType", item.type }, { "VQLContentInfoImageSize", item.size },
                           { "VQLContentInfoTitle", QString::fromUtf8(item.title) } });
        *available = uint32_t(list->size());
        return 1;
    }
    unsigned getImageContentFile(const QString& path, uint32_t, uint32_t index, QString*) override
    {
        // Noted before the failure check, so a failing image counts as asked for too. That lets a
        // test tell an image that failed from one the run never reached.
        if (asked)
            asked->append(index);
        if (index == failing)
            return failure;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        // With no size set, the file holds its index in digits, so image 2 is the one byte "2".
        // With imageBytes set, it is that many bytes whatever the list announced.
        file.write(imageBytes > 0 ? QByteArray(imageBytes, 'i') : QByteArray::number(index));
        return 1;
    }
    // The indexes asked for, kept by the test: the run ends the client with itself.
    QList<uint32_t>* asked = nullptr;

private:
    QList<Item> m_items;
    bool m_ready;
};

// A home and a runtime folder of the test's own.
class AlbumDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values are kept before they are replaced, so that TearDown can put them back.
        // XDG_PICTURES_DIR is taken away because it could lead the pictures out of the temporary
        // home, and base() expects them in Pictures below it.
        m_oldHome = qgetenv("HOME");
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        qunsetenv("XDG_PICTURES_DIR");
        m_counts = platform::NotificationCenter::defaultCenter().addObserver(
            NyraControl::kCountNotification, nullptr, [this](const platform::Notification& n) {
                // The notification counts images from zero, so one is added to get what a user
                // would read: image 0 of 3 is recorded as "1/3".
                m_progress << QStringLiteral("%1/%2").arg(n.userInfo["DownloadImageNum"].toInt() + 1).arg(n.userInfo["TotalImageNum"].toInt());
            });
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture, so it has to go before the fixture does;
        // the notification center is shared and lives on into the next test.
        platform::NotificationCenter::defaultCenter().removeObserver(m_counts);
        qputenv("HOME", m_oldHome);
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }
    QString base() const { return m_home.filePath("Pictures/Lumeno"); }
    QString runFolder(int n) const
    {
        // The run number is padded to four digits, so runFolder(3) ends in "_0003". Tests compare
        // with these names to see which number a run took.
        return QStringLiteral("%1/Nyra_%2_%3").arg(base(), QDate::currentDate().toString("yyyyMMdd")).arg(n, 4, 10, QLatin1Char('0'));
    }
    // A view that uses `client`, records its starts and alerts and sees `free` bytes free.
    void setUp(View& view, std::function<std::unique_ptr<IAlbumClient>()> client, qint64 free = qint64(1) << 40)
    {
        view.setClientFactory(std::move(client));
        view.setApplicationProgram("/opt/lumeno/Lumeno");
        // Nothing is really started: the call is recorded with a bar between program and
        // arguments, which shows where one argument ends and the next begins. Returning true makes
        // the run take the start as a success. These closures keep a pointer to the fixture, so
        // the view must not outlive it.
        view.setLauncher([this](const QString& program, const QStringList& arguments) {
            m_launched << program + "|" + arguments.join("|");
            return true;
        });
        view.setAlertSink([this](const QString& text) { m_alerts << text; });
        view.setFreeSpace([free](const QString&) { return free; });
    }

    QTemporaryDir m_home, m_runtime;
    QByteArray m_oldHome, m_oldRuntime;
    platform::ObserverId m_counts = 0;
    QStringList m_progress, m_launched, m_alerts;
};

// Regular files in name order, without hidden ones; a folder that does not exist gives an empty
// list. A test that looks for half-written files with a leading dot needs wider filters than
// these.
QStringList names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Waits for `done`, generously: the programs of these tests run on their own.
bool waitFor(const std::function<bool()>& done)
{
    // Up to 1200 rounds of 50 ms, so about a minute. The sleep handles no events of this thread; a
    // condition that needs them has to see to that itself, as the SIGTERM test does with
    // waitForReadyRead.
    for (int i = 0; i < 1200 && !done(); ++i)
        QThread::msleep(50);
    // The condition is asked once more after the loop, so it must bear being called again after it
    // has held.
    return done();
}

// An application folder of the test: the built downloader and plug-ins, and an application
// that writes down what it was started with in $HOME/launched.txt.
void makeApplicationFolder(const QTemporaryDir& appDir)
{
    // The ASSERT macros leave just this function when they fail. Callers therefore wrap the call
    // in ASSERT_NO_FATAL_FAILURE, without which the test would go on with a half-made folder.
    const QString built = qEnvironmentVariable("LUMENO_APP_DIR");
    ASSERT_TRUE(QDir().mkpath(appDir.filePath("AddOn/NYRA")));
    ASSERT_TRUE(QFile::link(built + "/PlugIns", appDir.filePath("PlugIns")));
    ASSERT_TRUE(QFile::link(built + "/AddOn/NYRA/NyraDownLoadAPP", appDir.filePath("AddOn/NYRA/NyraDownLoadAPP")));
    QFile app(appDir.filePath("Lumeno"));
    ASSERT_TRUE(app.open(QIODevice::WriteOnly));
    // The script prints one argument per line into a temporary name and then renames it. A test
    // that waits for launched.txt to exist can thus read it at once without finding it half
    // written.
    app.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HOME/launched.tmp\" && mv \"$HOME/launched.tmp\" \"$HOME/launched.txt\"\n");
    app.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

TEST(AlbumNames, TitlesBecomeOneSafeComponentDistinctWithinTheRun)
{
    // The list of used names is shared by all cases, so their order matters: the second "x.JPG"
    // becomes "x_0001.JPG" because the first has taken the name.
    QStringList used;
    // Separators, colons and control characters become underscores, and so do leading dots, which
    // keeps a title from naming a hidden file or a parent folder. A jpg or jpeg ending stays in
    // whatever case it came; other names, "a.png" among them, get ".jpg" added.
    const struct {
        const char* title;
        const char* expected;
    } cases[] = {
        { "x.JPG", "x.JPG" },           { "x.JPG", "x_0001.JPG" },     { "a:b/c", "a_b_c.jpg" },
        { "a.png", "a.png.jpg" },       { "b.JpEg", "b.JpEg" },       { "..", "__.jpg" },
        { "../../.bashrc", "___.._.bashrc.jpg" }, { "tab\tname.jpg", "tab_name.jpg" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(View::fileNameForTitle(QString::fromUtf8(c.title), &used), c.expected) << c.title;
    // The letter takes two bytes in UTF-8, so this title is 300 * 2 + 4 = 604 bytes. The limit of
    // 255 is in bytes, and the cut has to spare the ending.
    const QString longName = View::fileNameForTitle(QString(300, QChar(0x00e9)) + ".jpg", &used);
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(".jpg"));
}

TEST_F(AlbumDownload, SkipsTypesTwoAndThreeCountsTheRestAndStartsTheApplication)
{
    // Two folders of the same day are made beforehand, so the run has to move on to number 3.
    ASSERT_TRUE(QDir().mkpath(runFolder(1)) && QDir().mkpath(runFolder(2)));
    const QString folder = NyraDownLoad::NyraDownLoadStart({ "https://a", "https://b", "jp", "7", "1" }, [this](View& v) {
        setUp(v, [] {
            return std::make_unique<FakeAlbumClient>(QList<Item> { { 1, 10, "x.JPG" }, { 3, 10, "skip.jpg" }, { 1, 10, "x.JPG" },
                                                                    { 2, 10, "skip2.jpg" }, { 1, 10, "a:b/c" } });
        });
    });
    EXPECT_EQ(folder, runFolder(3)) << "the day's earlier folders are left alone";
    EXPECT_EQ(names(folder), (QStringList { "a_b_c.jpg", "x.JPG", "x_0001.JPG" }));
    // Five items less the two of types 3 and 2 leave a total of 3. The first count arrives twice,
    // so a change in when progress is posted shows up here.
    EXPECT_EQ(m_progress, (QStringList { "1/3", "1/3", "2/3", "3/3" }));
    // The options go out as two separate arguments, and the quotes are part of each. launchOptions
    // gives the same two joined with a space, as checked below.
    EXPECT_EQ(m_launched, QStringList { "/opt/lumeno/Lumeno|-f=\"APP_TREE_PHOTOPRINT\"|-d=\"" + folder + "\"" });
    EXPECT_TRUE(m_alerts.isEmpty());
    EXPECT_EQ(View::launchOptions("/p/q"), "-f=\"APP_TREE_PHOTOPRINT\" -d=\"/p/q\"");
}

TEST_F(AlbumDownload, FailuresAlertAndStartNothing)
{
    // The sizes add up to 600 + 400 = 1000, the exact free space of the first case. That case must
    // fail, so the free space has to be larger than the images and not just equal; the second item
    // also shows that type 0 is counted.
    const QList<Item> two { { 1, 600, "a.jpg" }, { 0, 400, "b.jpg" } };
    // The other cases have 1 << 20 bytes free, far above their lists, so that they fail for their
    // own reason and not for space. A null alert means that the run is expected to end without a
    // message.
    const struct {
        const char* what;
        std::function<std::unique_ptr<IAlbumClient>()> client;
        qint64 free;
        const char* alert;
    } cases[] = {
        { "free space equal to the images", [&] { return std::make_unique<FakeAlbumClient>(two); }, 1000,
          "The process cannot be continued because of insufficient disk space." },
        { "client not ready", [&] { return std::make_unique<FakeAlbumClient>(two, false); }, 1 << 20,
          "Connection error has occurred." },
        { "nothing stored", [] { return std::make_unique<FakeAlbumClient>(QList<Item> { { 3, 1, "x.jpg" } }); }, 1 << 20,
          "Connection error has occurred." },
        { "no client at all", [] { return std::unique_ptr<IAlbumClient>(); }, 1 << 20, nullptr },
    };
    for (const auto& c : cases) {
        m_alerts.clear();
        const QString folder = NyraDownLoad::NyraDownLoadStart({ "https://a", "https://b", "", "7", "" },
                                                               [&](View& v) { setUp(v, c.client, c.free); });
        // Each case expects number 1 again, which holds only if the folder of the case before was
        // removed.
        EXPECT_EQ(folder, runFolder(1)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(base())) << c.what << ": the empty folders the run made are gone";
        EXPECT_EQ(m_alerts, c.alert ? QStringList { c.alert } : QStringList()) << c.what;
    }
    EXPECT_TRUE(m_launched.isEmpty());

    // A Pictures/Lumeno folder of the user's own stays.
    ASSERT_TRUE(QDir().mkpath(base()));
    // The folder is empty here too, so emptiness alone must not get it removed: what counts is
    // that it was there before the run.
    NyraDownLoad::NyraDownLoadStart({ "https://a", "https://b", "", "7", "" },
                                    [&](View& v) { setUp(v, [] { return std::unique_ptr<IAlbumClient>(); }); });
    EXPECT_TRUE(QFileInfo(base()).isDir());
    EXPECT_FALSE(QFileInfo::exists(runFolder(1)));
}

// An image the client could not store ends the run with what it says; the images before it
// stay, nothing after it is asked for and the application is not started.
TEST_F(AlbumDownload, AnImageThatCannotBeStoredStopsTheRunWithItsMessage)
{
    // The three failures a client can report for storing an image, each with the opening of the
    // message it must lead to. The messages go on with details, so they are compared by their
    // start.
    const struct {
        unsigned failure;
        const char* alert;
    } cases[] = {
        { IAlbumClient::kImageTooLarge,
          "The process cannot be continued because an image is far larger than the album service announced." },
        { IAlbumClient::kDiskFull, "The process cannot be continued because of insufficient disk space." },
        { IAlbumClient::kWriteFailed, "The process cannot be continued because an image could not be saved." },
    };
    for (const auto& c : cases) {
        m_alerts.clear();
        bool made = false;
        // This list lives outside the factory because the client is gone when the run returns,
        // while the indexes are compared afterwards.
        QList<uint32_t> asked;
        const QString folder = NyraDownLoad::NyraDownLoadStart({ "https://a", "https://b", "", "7", "" }, [&](View& v) {
            setUp(v, [&] {
                auto client = std::make_unique<FakeAlbumClient>(QList<Item> { { 1, 5, "a.jpg" }, { 1, 5, "b.jpg" }, { 1, 5, "c.jpg" } });
                // Index 1 is the second of three images, so there is one before it that must stay
                // and one after it that must not be asked for.
                client->failing = 1;
                client->failure = c.failure;
                client->asked = &asked;
                made = true;
                return client;
            });
        });
        EXPECT_EQ(names(folder), QStringList { "a.jpg" }) << c.alert;
        // An assertion and not an expectation, because the lines below take the first alert and
        // there must be one.
        ASSERT_EQ(m_alerts.size(), 1) << c.alert;
        EXPECT_TRUE(m_alerts.first().startsWith(c.alert)) << m_alerts.first().toStdString();
        // The image is named, and where the ones before it are.
        EXPECT_TRUE(m_alerts.first().contains("\nb.jpg: ")) << m_alerts.first().toStdString();
        EXPECT_TRUE(m_alerts.first().contains(folder)) << m_alerts.first().toStdString();
        ASSERT_TRUE(made);
        EXPECT_EQ(asked, (QList<uint32_t> { 0, 1 })) << c.alert;
        // The kept image is cleared away with its folder, so the next case starts without
        // leftovers.
        QDir(folder).removeRecursively();
    }
    EXPECT_TRUE(m_launched.isEmpty());
}

// Images that come larger than the list said use up the room the first check saw: the free
// space is asked again before each image.
TEST_F(AlbumDownload, FreeSpaceIsCheckedAgainstWhatArrived)
{
    bool made = false;
    QList<uint32_t> asked;
    const QString folder = NyraDownLoad::NyraDownLoadStart({ "https://a", "https://b", "", "7", "" }, [&](View& v) {
        setUp(v, [&] {
            // The list announces 4 * 10 = 40 bytes, but each image arrives with 1000. A run that
            // trusted the list would find room for all four.
            auto client = std::make_unique<FakeAlbumClient>(
                QList<Item> { { 1, 10, "a.jpg" }, { 1, 10, "b.jpg" }, { 1, 10, "c.jpg" }, { 1, 10, "d.jpg" } });
            client->imageBytes = 1000;
            client->asked = &asked;
            made = true;
            return client;
        });
        // Set after setUp, whose fixed value it replaces. The free space falls with what is
        // stored: 2500 before the first image, 1500 before the second, 500 before the third and
        // -500 before the fourth, which is where the run must stop.
        v.setFreeSpace([](const QString& f) {
            qint64 used = 0;
            for (const QFileInfo& file : QDir(f).entryInfoList(QDir::Files))
                used += file.size();
            return 2500 - used;
        });
    });
    EXPECT_EQ(names(folder), (QStringList { "a.jpg", "b.jpg", "c.jpg" }));
    EXPECT_EQ(m_alerts, QStringList { "The process cannot be continued because of insufficient disk space." });
    ASSERT_TRUE(made);
    // Three requests for four images: the check comes before the fourth is asked for, not after it
    // has arrived.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(m_launched.isEmpty());
}

// A hostile album service: an image listed as 5 bytes that comes without end is cut off a
// little past what it may bring; nothing of it is stored and the run stops there.
TEST_F(AlbumDownload, AnImageFarLargerThanItsListIsRefusedAsItArrives)
{
    QString error;
    ASSERT_TRUE(onlinetest::loadBundle("PlugIns/kslmqhttp.plugin", &error)) << error.toStdString();
    testhttp::LocalHttpServer server([](const testhttp::Request& request) {
        testhttp::Reply reply;
        const QUrl url(QString::fromUtf8(request.path));
        if (url.path() == "/list/contents") {
            // Each line of the list is type, size and title with tabs between them; the line's
            // position is the index used to ask for the image.
            reply.pieces << "1\t5\tfirst.jpg\n1\t5\tsecond.jpg\n";
        } else if (QUrlQuery(url).queryItemValue("index") == "0") {
            reply.contentType = "image/jpeg";
            // A piece of 1 MiB repeated 32 times, against an allowance of about 1 MiB. No length
            // is announced, so the client cannot refuse by the header and has to count the bytes
            // as they come.
            reply.pieces << QByteArray(1 << 20, 'j');
            reply.repeat = 32;
            reply.announcedLength = -2;
        } else {
            reply.pieces << "JPEG";
        }
        return reply;
    });
    // For 5 listed bytes the allowance is 10 + 1048576 = 1048586 bytes. A list that claims 1 TiB
    // is held to the fixed maximum, so a large claim does not lift the limit.
    EXPECT_EQ(HttpAlbumClient::imageAllowance(5), 10 + (1 << 20));
    EXPECT_EQ(HttpAlbumClient::imageAllowance(qint64(1) << 40), HttpAlbumClient::kMaximumImageLength);
    const QString folder = NyraDownLoad::NyraDownLoadStart(
        { server.url("/list").toString(), server.url("/img").toString(), "jp", "7", "1" },
        [this](View& v) { setUp(v, [] { return std::unique_ptr<IAlbumClient>(HttpAlbumClient::make()); }); });
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_TRUE(m_alerts.first().startsWith("The process cannot be continued because an image is far larger than the "
                                            "album service announced.\n"))
        << m_alerts.first().toStdString();
    EXPECT_TRUE(m_alerts.first().contains("\nfirst.jpg: it is far larger than the album service announced\n"))
        << m_alerts.first().toStdString();
    EXPECT_TRUE(m_alerts.first().endsWith("No image was downloaded.")) << m_alerts.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing was stored, not even a part";
    // The second image is small and would have come without trouble; that it was never requested
    // shows that the run stopped instead of moving on.
    EXPECT_EQ(server.requestCount("/img/image?album=7&index=1"), 0);
    EXPECT_TRUE(m_launched.isEmpty());
}

TEST_F(AlbumDownload, ProgressWindowShowsTheCountAndTheOpeningText)
{
    NyraControl window;
    EXPECT_EQ(window.comment1(), "Downloading images...");
    EXPECT_EQ(window.comment2(), "Please wait a few moments.");
    EXPECT_EQ(window.progressComment(), " ");
    auto& center = platform::NotificationCenter::defaultCenter();
    // The window listens to the notification center, so posting is enough and no method of it is
    // called. The text is compared right after the post, which relies on the notification being
    // delivered within that call. Image 0 of 12 shows as "1/12".
    center.postNotification(NyraControl::kCountNotification, nullptr, { { "TotalImageNum", 12 }, { "DownloadImageNum", 0 } });
    EXPECT_EQ(window.progressComment(), "1/12");
    center.postNotification(NyraControl::kCompleteNotification);
    EXPECT_EQ(window.comment1(), "Opening Ralvo Lumeno...");
    EXPECT_EQ(window.progressComment(), " ");
    // A picture of the window is saved only if the environment names a file for it. Nothing is
    // checked in this part, so it has no bearing on the result.
    if (const QByteArray shot = qgetenv("LUMENO_NYRA_SHOT"); !shot.isEmpty()) {
        window.show();
        center.postNotification(NyraControl::kCountNotification, nullptr, { { "TotalImageNum", 12 }, { "DownloadImageNum", 4 } });
        window.grab().save(QString::fromUtf8(shot));
    }
}

TEST_F(AlbumDownload, HandOffEndToEndThroughTheHttpClientAgainstAStandIn)
{
    QString error;
    ASSERT_TRUE(onlinetest::loadBundle("PlugIns/kslmqhttp.plugin", &error)) << error.toStdString();
    testhttp::LocalHttpServer server([](const testhttp::Request& request) {
        testhttp::Reply reply;
        const QUrl url(QString::fromUtf8(request.path));
        const QUrlQuery query(url);
        // The album value has a space in it, and the list is given out only if it comes back
        // decoded as "a 7". A client that failed to encode it in the address would get the 404.
        if (url.path() == "/list/contents" && query.queryItemValue("album") == "a 7") {
            // Indexes are positions in the full list, with skipped items counted: the sun is 0,
            // the movie 1, the escaping title 2 and the missing image 3. The server refuses index
            // 3 for that reason.
            reply.pieces << "1\t5\tsun.jpg\n3\t5\tmovie.mov\n1\t5\t../../escape\n1\t5\tgone.jpg\n";
        } else if (url.path() == "/img/image" && query.queryItemValue("index") != "3") {
            reply.contentType = "image/jpeg";
            reply.pieces << "JPEG" + query.queryItemValue("index").toUtf8();
        } else {
            reply.status = 404;
            reply.pieces << "no";
        }
        return reply;
    });

    // The file has to be in the parameter folder under a name from freeFilePath, as the delegate
    // does not act on others.
    const QString parameters = AlbumParameters::freeFilePath(AlbumParameters::parameterFolder(), "LMQ");
    ASSERT_FALSE(parameters.isEmpty());
    // The image address ends in a slash here and has none in other tests. Both must lead to
    // "/img/image", the path the server answers.
    const AlbumParameters album { server.url("/list").toString(), server.url("/img/").toString(), "jp", "a 7", "1" };
    ASSERT_TRUE(album.writeFile(parameters));
    const QString folder = NyraDownLoadAPPAppDelegate::handleAEStartApplication(parameters, [this](View& v) {
        setUp(v, [] { return std::unique_ptr<IAlbumClient>(HttpAlbumClient::make()); });
    });
    EXPECT_EQ(folder, runFolder(1));
    EXPECT_EQ(names(folder), (QStringList { "___.._escape.jpg", "sun.jpg" })) << "the 404 leaves no file";
    QFile sun(folder + "/sun.jpg");
    ASSERT_TRUE(sun.open(QIODevice::ReadOnly));
    // The content carries the index it was asked with, so this shows that the image was stored
    // under its own title and not a neighbour's.
    EXPECT_EQ(sun.readAll(), "JPEG0");
    // The image that did not come is named, and the album that came in part is not opened.
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_TRUE(m_alerts.first().contains("\ngone.jpg: the album service answered 404")) << m_alerts.first().toStdString();
    EXPECT_TRUE(m_launched.isEmpty());
    EXPECT_FALSE(QFile::exists(parameters)) << "our parameter file is deleted once read";

    // An empty path gives an empty folder name, the sign that no run took place.
    EXPECT_TRUE(NyraDownLoadAPPAppDelegate::handleAEStartApplication(QString()).isEmpty());
}

// A contents list past what the client takes is told as such, not as a connection error, and
// nothing is fetched, stored or started.
TEST_F(AlbumDownload, AContentsListPastItsCapIsToldAsSuch)
{
    QString error;
    ASSERT_TRUE(onlinetest::loadBundle("PlugIns/kslmqhttp.plugin", &error)) << error.toStdString();
    // 5 MB of well-formed lines, sent with its length announced and then without.
    for (const qint64 announced : { qint64(-1), qint64(-2) }) {
        m_alerts.clear();
        testhttp::LocalHttpServer server([announced](const testhttp::Request& request) {
            testhttp::Reply reply;
            if (request.path.startsWith("/list/contents")) {
                // A line is 12 bytes, so 5242880 / 12 = 436906 lines, or 5242872 bytes. They are
                // well formed so that size is the one thing wrong with the list.
                reply.pieces << QByteArray("1\t5\tsun.jpg\n").repeated(5 * 1024 * 1024 / 12);
                // With the length announced the client can tell from the header; without it the
                // cap must work on what has arrived. Both ways have to end in the same message.
                reply.announcedLength = announced;
            } else {
                reply.contentType = "image/jpeg";
                reply.pieces << "JPEG";
            }
            return reply;
        });
        const QString folder = NyraDownLoad::NyraDownLoadStart(
            { server.url("/list").toString(), server.url("/img/").toString(), "jp", "7", "1" },
            [this](View& v) { setUp(v, [] { return std::unique_ptr<IAlbumClient>(HttpAlbumClient::make()); }); });
        EXPECT_EQ(m_alerts, QStringList { "The album cannot be downloaded: its list of contents is larger than this "
                                          "program takes. Nothing was downloaded." })
            << announced;
        // The list may be requested, but a request with another path would mean that the run went
        // on to the images.
        for (const testhttp::Request& r : server.requests())
            EXPECT_TRUE(r.path.startsWith("/list/contents")) << r.path.constData();
        EXPECT_FALSE(QFileInfo::exists(folder)) << "the run's folder is gone";
    }
    EXPECT_TRUE(m_launched.isEmpty());
}

// Only the user's own private parameter files in the hand-off folder are acted on: any other
// path is neither read nor deleted, and no download starts.
TEST_F(AlbumDownload, OnlyTheUsersOwnPrivateParameterFilesAreTaken)
{
    const QString handOff = AlbumParameters::parameterFolder();
    ASSERT_FALSE(handOff.isEmpty());
    QTemporaryDir elsewhere;
    const AlbumParameters album { "https://a", "https://b", "", "7", "" };
    // The name and content are those of an acceptable file, so the place is the one reason to
    // refuse it. The files after it likewise break one rule each: permissions, being a link, and
    // the name.
    ASSERT_TRUE(album.writeFile(elsewhere.filePath("LMQ.xml")));
    ASSERT_TRUE(album.writeFile(handOff + "/LMQ_0003.xml"));
    ASSERT_TRUE(QFile::setPermissions(handOff + "/LMQ_0003.xml", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The link's target is a private file of the same user, so a check that looked through the
    // link would find nothing to object to.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("LMQ.xml"), handOff + "/LMQ_0004.xml"));
    ASSERT_TRUE(album.writeFile(handOff + "/album.xml"));
    // These labels run parallel to the paths below and name the case in a failure, so the two
    // lists must keep the same order.
    const char* refused[] = { "elsewhere", "readable by others", "a link", "not one of our names" };
    const QStringList paths { elsewhere.filePath("LMQ.xml"), handOff + "/LMQ_0003.xml", handOff + "/LMQ_0004.xml",
                              handOff + "/album.xml" };
    for (qsizetype i = 0; i < paths.size(); ++i) {
        bool asked = false;
        const QString folder = NyraDownLoadAPPAppDelegate::handleAEStartApplication(paths[i], [&](View& v) {
            setUp(v, [&] {
                // The factory runs only when a download needs its client, so this flag tells
                // whether a refused path got that far.
                asked = true;
                return std::make_unique<FakeAlbumClient>(QList<Item> { { 1, 1, "a.jpg" } });
            });
        });
        EXPECT_TRUE(folder.isEmpty()) << refused[i];
        EXPECT_FALSE(asked) << refused[i];
        // QFile::exists follows a link to its target, so the link itself is asked about first; it
        // counts as left alone even if its target were gone.
        EXPECT_TRUE(QFileInfo(paths[i]).isSymLink() || QFile::exists(paths[i])) << refused[i];
    }
    EXPECT_FALSE(QFileInfo::exists(base())) << "no run folder was made";
    EXPECT_TRUE(m_launched.isEmpty());
}

// An album served a byte every half second: the progress window's Cancel ends the run at
// once, starts nothing and leaves no folder behind.
TEST_F(AlbumDownload, CancelEndsADownloadThatCrawls)
{
    QString error;
    ASSERT_TRUE(onlinetest::loadBundle("PlugIns/kslmqhttp.plugin", &error)) << error.toStdString();
    testhttp::LocalHttpServer server([](const testhttp::Request& request) {
        testhttp::Reply reply;
        if (QUrl(QString::fromUtf8(request.path)).path() == "/list/contents") {
            reply.pieces << "1\t5\tfirst.jpg\n1\t5\tsecond.jpg\n";
        } else {
            reply = testhttp::Reply::trickle(400);
            reply.contentType = "image/jpeg";
        }
        return reply;
    });
    QElapsedTimer clock;
    bool clicked = false;
    // NyraDownLoadStart does not return until the run is over, so the click has to come from a
    // timer that fires inside it. This works because the run goes on handling events while it
    // waits for the image.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<NyraControl*>(top);
            // The click waits for a visible window that shows the first image of two, so that it
            // lands during the download. The flag keeps later ticks from clicking again, and the
            // clock starts with the click.
            if (clicked || !window || !window->isVisible() || window->progressComment() != "1/2")
                continue;
            auto* cancel = window->findChild<QPushButton*>("cancelButton");
            ASSERT_TRUE(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
            clicked = true;
            clock.start();
        }
    });
    poll.start();
    const QString folder = NyraDownLoad::NyraDownLoadStart(
        { server.url("/list").toString(), server.url("/img").toString(), "jp", "7", "1" },
        [this](View& v) { setUp(v, [] { return std::unique_ptr<IAlbumClient>(HttpAlbumClient::make()); }); });
    poll.stop();
    // This must stop the test before the next line, since the clock has not been started if no
    // click was made.
    ASSERT_TRUE(clicked);
    EXPECT_LT(clock.elapsed(), 5000) << "the run ended long after the Cancel";
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(m_launched.isEmpty());
    // Cancel is the user's own choice, so unlike a failure it ends without a message.
    EXPECT_TRUE(m_alerts.isEmpty());
    EXPECT_EQ(server.requestCount("/img/image?album=7&index=1"), 0) << "the second image was never asked for";
}

// Without a desktop the hand-off says so and ends with a status of its own; it writes no
// parameter file and starts nothing.
TEST_F(AlbumDownload, HandOffProgramWithoutADisplaySaysSo)
{
    const QString built = qEnvironmentVariable("LUMENO_APP_DIR");
    // The platform variable is tried unset, as one platform and as a list of two. The empty text
    // stands for unset: the variable is then removed, not set to nothing.
    for (const char* platform : { "", "xcb", "wayland;xcb" }) {
        QProcess handoff;
        // The environment is copied after SetUp changed it, so the program gets the temporary home
        // and runtime folder, and a parameter file it wrote would be seen by the last check.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        if (*platform)
            env.insert("QT_QPA_PLATFORM", platform);
        else
            env.remove("QT_QPA_PLATFORM");
        handoff.setProcessEnvironment(env);
        handoff.start(built + "/lmq-album-handoff", { "u1=https://a", "u2=https://b", "p5=7" });
        ASSERT_TRUE(handoff.waitForFinished(10000)) << platform;
        // A Qt program that finds no usable display platform aborts, which would not be a normal
        // exit. The hand-off therefore has to notice the lack of a display before that happens.
        EXPECT_EQ(handoff.exitStatus(), QProcess::NormalExit) << platform;
        EXPECT_EQ(handoff.exitCode(), 1) << platform;
        EXPECT_TRUE(handoff.readAllStandardError().contains("no desktop display")) << platform;
    }
    EXPECT_TRUE(QDir(AlbumParameters::parameterFolder()).entryList({ "*.xml" }, QDir::Files).isEmpty());
}

TEST_F(AlbumDownload, HandOffProgramStartsTheDownloaderWhichStartsTheApplication)
{
    testhttp::LocalHttpServer server([](const testhttp::Request& request) {
        testhttp::Reply reply;
        const QUrl url(QString::fromUtf8(request.path));
        // Both lines have the same title, so the two images must end up as "sun.jpg" and
        // "sun_0001.jpg".
        if (url.path() == "/list/contents")
            reply.pieces << "1\t4\tsun.jpg\n1\t4\tsun.jpg\n";
        else
            reply.pieces << "JPEG";
        return reply;
    });
    const QString built = qEnvironmentVariable("LUMENO_APP_DIR");
    QTemporaryDir appDir;
    ASSERT_NO_FATAL_FAILURE(makeApplicationFolder(appDir));
    const QString record = m_home.filePath("launched.txt");

    QProcess handoff;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The hand-off itself runs from the built folder, but this makes the test's folder the
    // application folder, so the linked downloader and the recording script are what gets started.
    env.insert("LUMENO_APP_DIR", appDir.path());
    handoff.setProcessEnvironment(env);
    // One key is written in capitals and p5 comes before p3, so neither the case of a key nor the
    // order of the values may matter.
    handoff.start(built + "/lmq-album-handoff",
                  { "u1=" + server.url("/list").toString(), "U2=" + server.url("/img").toString(), "p5=7", "p3=jp", "p11=1" });
    ASSERT_TRUE(handoff.waitForFinished(10000));
    EXPECT_EQ(handoff.exitCode(), 0) << handoff.readAllStandardError().constData();

    // The downloader runs on its own: wait for each thing it does, generously.
    QFile launched(record);
    // The hand-off has ended by now and the downloader is no child of this test, so its progress
    // can be seen only by the files it leaves.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(record); }) && launched.open(QIODevice::ReadOnly))
        << "the application was not started";
    EXPECT_EQ(launched.readAll(), "-f=\"APP_TREE_PHOTOPRINT\"\n-d=\"" + runFolder(1).toUtf8() + "\"\n");
    EXPECT_EQ(names(runFolder(1)), (QStringList { "sun.jpg", "sun_0001.jpg" }));
    // The file goes once the download is over, which may be after the application started.
    EXPECT_TRUE(waitFor([] { return QDir(AlbumParameters::parameterFolder()).entryList({ "*.xml" }, QDir::Files).isEmpty(); }))
        << "the downloader deletes the file it was handed";
}

// A hostile album service on the loopback: an image that answers 404, one sent to another host,
// one sent to a file of this machine, one that trickles past the time-out, next to a fine one
// and one whose title fills the file system's limit. Each image that did not come is named with
// why, the rest is stored, and the album that came in part does not start the application.
TEST_F(AlbumDownload, EveryImageThatDidNotComeIsNamedWithWhy)
{
    QString error;
    ASSERT_TRUE(onlinetest::loadBundle("PlugIns/kslmqhttp.plugin", &error)) << error.toStdString();
    // 250 + 4 = 254 bytes, a name the file system would still take as it is. It is the last in the
    // list, so it also shows that the run goes on after the failures before it.
    const QByteArray longTitle = QByteArray(250, 'L') + ".jpg";
    testhttp::LocalHttpServer server([&](const testhttp::Request& request) {
        testhttp::Reply reply;
        const QUrl url(QString::fromUtf8(request.path));
        const QString index = QUrlQuery(url).queryItemValue("index");
        if (url.path() == "/list/contents") {
            reply.pieces << "1\t5\tfine.jpg\n1\t5\tmissing.jpg\n1\t5\telsewhere.jpg\n1\t5\tlocal.jpg\n1\t5\tslow.jpg\n1\t5\t"
                    + longTitle + "\n";
        } else if (index == "1") {
            reply.status = 404;
            reply.pieces << "not here";
        } else if (index == "2" || index == "3") {
            // Index 2 is sent to another host and index 3 to a local file. The client must follow
            // neither, and the message must give the address so that the user can see where it
            // led.
            reply.status = 302;
            reply.headers << qMakePair(QByteArray("Location"),
                                       index == "2" ? QByteArray("http://images.example.net/x.jpg") : QByteArray("file:///etc/passwd"));
        } else if (index == "4") {
            // Bytes keep coming past the 2 seconds given to make below, so the limit has to be on
            // the whole time an image takes and not on the silence between bytes.
            reply = testhttp::Reply::trickle(100, 300);
            reply.contentType = "image/jpeg";
        } else {
            reply.contentType = "image/jpeg";
            reply.pieces << "JPEG" + index.toUtf8();
        }
        return reply;
    });
    bool completed = false;
    const platform::ObserverId complete = platform::NotificationCenter::defaultCenter().addObserver(
        NyraControl::kCompleteNotification, nullptr, [&](const platform::Notification&) { completed = true; });
    const QString folder = NyraDownLoad::NyraDownLoadStart(
        { server.url("/list").toString(), server.url("/img").toString(), "jp", "7", "1" },
        [this](View& v) { setUp(v, [] { return std::unique_ptr<IAlbumClient>(HttpAlbumClient::make(2)); }); });
    // The observer writes to a local variable, so it is removed before that goes out of scope.
    platform::NotificationCenter::defaultCenter().removeObserver(complete);

    // The long title's name fills the file system's limit but for the room a numbered twin needs.
    QStringList none;
    const QString longName = View::fileNameForTitle(QString::fromUtf8(longTitle), &none);
    // The title's 254 bytes are cut to 250, because a twin's "_0001" takes five more and 250 + 5 =
    // 255 still fits.
    EXPECT_EQ(longName.toUtf8().size(), 250);
    EXPECT_EQ(names(folder), (QStringList { longName, "fine.jpg" }));
    ASSERT_EQ(m_alerts.size(), 1);
    const QString told = m_alerts.first();
    for (const char* line : { "\nmissing.jpg: the album service answered 404",
                              "\nelsewhere.jpg: the album service sent it elsewhere (http://images.example.net/x.jpg), which is not followed",
                              "\nlocal.jpg: the album service sent it elsewhere (file:///etc/passwd), which is not followed",
                              "\nslow.jpg: it did not arrive within 2 seconds" })
        EXPECT_TRUE(told.contains(QString::fromUtf8(line))) << line << " in " << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("kept in \"%1\"").arg(folder))) << told.toStdString();
    // The message lists what did not come, so an image that was stored must not be in it.
    EXPECT_FALSE(told.contains("fine.jpg")) << told.toStdString();
    EXPECT_FALSE(completed) << "an album that came in part was reported complete";
    EXPECT_TRUE(m_launched.isEmpty());
}

// Asked to end (SIGTERM, as the session's end does) while its window shows, the downloader
// ends within seconds and on its own terms: during an image that crawls, what it had
// downloaded goes with its folder and no half-written file stays; at the message the run
// ends with, the images kept stay as the message says. The parameter file goes, the
// application is not started, and standard error names the folder.
TEST_F(AlbumDownload, SigtermEndsTheDownloaderAtOnceLeavingNothingHalfDone)
{
    testhttp::LocalHttpServer server([](const testhttp::Request& request) {
        testhttp::Reply reply;
        const QUrl url(QString::fromUtf8(request.path));
        const QString index = QUrlQuery(url).queryItemValue("index");
        if (url.path() == "/list/contents") {
            reply.pieces << "1\t4\tfirst.jpg\n1\t5\tsecond.jpg\n";
        } else if (index == "0") {
            reply.pieces << "JPEG";
        } else if (QUrlQuery(url).queryItemValue("album").startsWith("crawl")) {
            reply = testhttp::Reply::trickle(1000, 100);
            reply.contentType = "image/jpeg";
        } else {
            reply.status = 404;
            reply.pieces << "no";
        }
        return reply;
    });
    QTemporaryDir appDir;
    ASSERT_NO_FATAL_FAILURE(makeApplicationFolder(appDir));
    // Hidden files are included because a half-written image has a name with a leading dot;
    // without them a leftover would go unseen.
    const QDir::Filters everything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    // An image stored and the next one half-written.
    const auto crawling = [&](const QString& folder, const QByteArray&) {
        return QFileInfo::exists(folder + "/first.jpg") && !QDir(folder).entryList({ ".second.jpg.*" }, everything).isEmpty();
    };
    // In the crawling cases the signal comes during the second image and the folder must vanish,
    // which an empty kept list stands for. In the last case it comes when the failure has been
    // told on standard error, and the first image must stay.
    const struct {
        const char* album;
        // What shows the downloader is at the moment the test wants.
        std::function<bool(const QString& folder, const QByteArray& told)> ready;
        QStringList kept;
        // Started by a program that left SIGTERM blocked and ignored, as exec keeps both.
        bool deafParent = false;
    } cases[] = {
        { "crawl", crawling, {} },
        { "crawl-from-a-deaf-parent", crawling, {}, true },
        { "gone", [](const QString&, const QByteArray& told) { return told.contains("second.jpg: the album service answered 404"); },
          { "first.jpg" } },
    };
    for (const auto& c : cases) {
        // A new file for each case, since the downloader deletes the one it was handed.
        const QString parameters = AlbumParameters::freeFilePath(AlbumParameters::parameterFolder(), "LMQ");
        ASSERT_FALSE(parameters.isEmpty());
        const AlbumParameters album { server.url("/list").toString(), server.url("/img").toString(), "jp", c.album, "1" };
        ASSERT_TRUE(album.writeFile(parameters));
        QProcess downloader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LUMENO_APP_DIR", appDir.path());
        downloader.setProcessEnvironment(env);
        // waitForReadyRead watches the current read channel, which is standard output unless
        // changed; the messages waited for come on standard error.
        downloader.setReadChannel(QProcess::StandardError);
        if (c.deafParent) {
            // This runs in the child between fork and exec, where only simple signal-safe calls
            // are allowed. The ignored signal and the blocked mask both pass through exec, so the
            // downloader has to undo both to hear the SIGTERM.
            downloader.setChildProcessModifier([] {
                std::signal(SIGTERM, SIG_IGN);
                sigset_t term;
                sigemptyset(&term);
                sigaddset(&term, SIGTERM);
                sigprocmask(SIG_BLOCK, &term, nullptr);
            });
        }
        downloader.start(appDir.filePath("AddOn/NYRA/NyraDownLoadAPP"), { "--prdt", parameters });
        ASSERT_TRUE(downloader.waitForStarted()) << c.album;
        QByteArray told;
        const QString folder = runFolder(1);
        // The wait also ends if the downloader stops early, so that such a failure does not take
        // the full minute; the check for a running process then turns it into one. Output is
        // gathered on each round, as the last case looks for its message in it.
        ASSERT_TRUE(waitFor([&] {
            downloader.waitForReadyRead(1);
            told += downloader.readAllStandardError();
            return c.ready(folder, told) || downloader.state() == QProcess::NotRunning;
        }) && downloader.state() == QProcess::Running)
            << c.album << ": " << told.constData();

        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(::kill(pid_t(downloader.processId()), SIGTERM), 0);
        // The bound is generous, but a downloader that waited for the crawling image to finish
        // would not be done in time for the signal to have had a point.
        ASSERT_TRUE(downloader.waitForFinished(15000)) << c.album << ": still running 15 s after SIGTERM";
        std::printf("%s: ended %lld ms after SIGTERM\n", c.album, static_cast<long long>(clock.elapsed()));
        // What was written between the signal and the end is added, because the folder may be
        // named only then.
        told += downloader.readAllStandardError();
        EXPECT_EQ(downloader.exitStatus(), QProcess::NormalExit) << c.album << ": killed by the signal, nothing cleaned";
        EXPECT_EQ(downloader.exitCode(), 1) << c.album;
        EXPECT_TRUE(told.contains(QFile::encodeName(folder))) << c.album << ": " << told.constData();
        // A kept list is compared with the wide filters, so a hidden leftover next to the first
        // image would fail the case as well.
        if (c.kept.isEmpty())
            EXPECT_FALSE(QFileInfo::exists(folder)) << c.album << ": " << QDir(folder).entryList(everything).join(", ").toStdString();
        else
            EXPECT_EQ(QDir(folder).entryList(everything), c.kept) << c.album;
        EXPECT_FALSE(QFile::exists(parameters)) << c.album;
        EXPECT_FALSE(QFile::exists(m_home.filePath("launched.txt"))) << c.album;
        // The folder is removed so that the next case finds number 1 free again, the one that
        // runFolder(1) above expects.
        QDir(base()).removeRecursively();
    }
}
