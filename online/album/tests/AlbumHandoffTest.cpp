#include "online/album/AlbumParameters.h"
#include "online/album/plugin/LMQPlugin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <vector>

namespace {

using View = lmqplugin::RalvoPlumetContentsPluginDownloadCtrlView;

void touch(const QString& path, const QByteArray& data = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// An embed element: its attributes first, then the parameters given.
struct Embed {
    std::vector<QByteArray> names { "type", "src", "width", "height", "hidden", "name", "pluginspage" };
    std::vector<QByteArray> values { "application/x-lmq", "album.lmq", "1", "1", "true", "lmq", "" };
    void add(const char* name, const char* value)
    {
        names.emplace_back(name);
        values.emplace_back(value);
    }
    NPError create()
    {
        std::vector<char*> n, v;
        for (size_t i = 0; i < names.size(); ++i) {
            n.push_back(names[i].data());
            v.push_back(values[i].data());
        }
        return NPP_New(nullptr, nullptr, 1, int16_t(n.size()), n.data(), v.data(), nullptr);
    }
};

} // namespace

TEST(AlbumParameters, PickUpTakesBothSpellingsLaterWinsAndNeedsMoreThanElevenArguments)
{
    QStringList names { "type", "src", "width", "height", "hidden", "name", "U1", "u2", "P3", "p5", "P11" };
    QStringList values { "t", "s", "1", "1", "true", "n", "https://a", "https://b", "jp", "album7", "first" };
    AlbumParameters picked { "kept", {}, {}, {}, {} };
    EXPECT_FALSE(AlbumParameters::pickUp(names, values, &picked)) << "11 arguments start nothing";
    EXPECT_EQ(picked.u1, "kept");

    names << "p11" << "Width" << "u3";
    values << "second" << "9" << "ignored";
    ASSERT_TRUE(AlbumParameters::pickUp(names, values, &picked));
    EXPECT_EQ(picked, (AlbumParameters { "https://a", "https://b", "jp", "album7", "second" }));
}

TEST(AlbumParameters, FileRoundTripsAwkwardValuesAndNamesStepThroughNumbers)
{
    QTemporaryDir dir;
    const AlbumParameters written { "https://a.example/x?a=1&b=2", "say \"hi\" <now>", "", "\xC3\xA9t\xC3\xA9", "'" };
    const QString path = AlbumParameters::freeFilePath(dir.path(), "LMQ");
    EXPECT_EQ(path, dir.filePath("LMQ.xml"));
    ASSERT_TRUE(written.writeFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")) << text.constData();
    EXPECT_TRUE(text.contains("<TSPEXPI ver=\"3.0.0.0\">"));
    EXPECT_TRUE(text.contains("<procparam start=\"1\" count=\"16\">"));
    EXPECT_TRUE(text.contains("&amp;b=2"));

    AlbumParameters read;
    ASSERT_TRUE(AlbumParameters::readFile(path, &read));
    EXPECT_EQ(read, written);
    EXPECT_FALSE(written.writeFile(path)) << "an existing file is never written over";

    EXPECT_EQ(AlbumParameters::freeFilePath(dir.path() + "/", "LMQ"), dir.filePath("LMQ_0001.xml"));
    for (int n = 1; n <= 999; ++n)
        touch(dir.filePath(QStringLiteral("LMQ_%1.xml").arg(n, 4, 10, QLatin1Char('0'))));
    EXPECT_TRUE(AlbumParameters::freeFilePath(dir.path(), "LMQ").isEmpty());
    EXPECT_EQ(AlbumParameters::freeFilePath(dir.path(), "TSPEX"), dir.filePath("TSPEX.xml"));

    touch(dir.filePath("broken.xml"), "<TSPEXPI><url>");
    EXPECT_FALSE(AlbumParameters::readFile(dir.filePath("broken.xml"), &read));
}

TEST(AlbumHandoff, InstallCheckReadsTheWholeVersionNumber)
{
    QTemporaryDir dir;
    lmqplugin::InstallLocations where { dir.filePath("app/Lumeno"), dir.filePath("app/AddOn/NYRA/NyraDownLoadAPP"),
                                        dir.filePath("sib/Tessaprint EX"), dir.filePath("sib/info.plist") };
    View view({}, where);
    EXPECT_EQ(view.InstallCheck(), 0) << "nothing installed";
    touch(where.siblingProgram);
    const struct {
        const char* version;
        int expected;
    } cases[] = { { "3.0.1", 2 }, { "A.1", 2 }, { "2.9", 0 }, { "10.1", 2 }, { "", 0 } };
    for (const auto& c : cases) {
        QFile::remove(where.siblingInfo);
        touch(where.siblingInfo, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                            "<key>CFBundleVersion</key><string>")
                  + c.version + "</string></dict></plist>");
        EXPECT_EQ(view.InstallCheck(), c.expected) << c.version;
    }
    touch(where.application);
    EXPECT_EQ(view.InstallCheck(), 1);
}

TEST(AlbumHandoff, EmbedStartWritesTheFileAndStartsTheDownloaderOrTheSiblingOrAlerts)
{
    QTemporaryDir dir;
    lmqplugin::InstallLocations where { dir.filePath("app/Lumeno"), dir.filePath("app/AddOn/NYRA/NyraDownLoadAPP"),
                                        dir.filePath("sib/Tessaprint EX"), dir.filePath("sib/info.plist") };
    const QString folder = dir.filePath("params");
    QDir().mkpath(folder);
    // The start makes the user's parameter folder before the hook points it elsewhere.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
    QStringList launched, alerts;
    lmqplugin::setStartHook([&](View& view) {
        view = View({ g_U1_string, g_U2_string, g_P3_string, g_P5_string, g_P11_string }, where);
        view.setParameterFolder(folder);
        view.setLauncher([&](const QString& program, const QStringList& arguments) {
            launched << program + "|" + arguments.join("|");
            return true;
        });
        view.setAlertSink([&](const QString& header) { alerts << header; });
    });

    Embed few;
    few.add("u1", "https://a");
    few.add("u2", "https://b");
    few.add("p3", "jp");
    few.add("p5", "7");
    EXPECT_EQ(few.create(), 0);
    EXPECT_TRUE(launched.isEmpty() && alerts.isEmpty()) << "11 arguments start nothing";

    Embed embed;
    embed.add("u1", "https://a");
    embed.add("U2", "https://b");
    embed.add("p5", "album&7");
    embed.add("P11", "first");
    embed.add("p11", "second");
    EXPECT_EQ(embed.create(), 0);
    ASSERT_EQ(alerts, QStringList { View::kAlertHeader });

    touch(where.application);
    touch(where.downloader);
    ASSERT_EQ(embed.create(), 0);
    ASSERT_EQ(launched, QStringList { where.downloader + "|--prdt|" + folder + "/LMQ.xml" });
    AlbumParameters read;
    ASSERT_TRUE(AlbumParameters::readFile(folder + "/LMQ.xml", &read));
    EXPECT_EQ(read, (AlbumParameters { "https://a", "https://b", "(null)", "album&7", "second" }));

    {
        // A downloader at work holds its lock: nothing more is started.
        QLockFile running(lmqplugin::downloaderLockPath(folder));
        ASSERT_TRUE(running.tryLock(0));
        embed.create();
        EXPECT_EQ(lmqplugin::lastOutcome(), View::Outcome::AlreadyRunning);
        EXPECT_EQ(launched.size(), 1);
    }

    QFile::remove(where.application);
    touch(where.siblingProgram);
    touch(where.siblingInfo, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleVersion</key><string>3.1</string></dict></plist>");
    embed.create();
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched[1], where.siblingProgram + "|/Nyra_CPR '" + folder + "/TSPEX.xml'");
    lmqplugin::setStartHook({});
    qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(AlbumHandoff, EntryPointsFillTheTablesAsBrowsersExpect)
{
    NPNetscapeFuncs browser {};
    browser.size = sizeof(browser);
    browser.version = 20;
    NPPluginFuncs table {};
    NPP_ShutdownProcPtr shutdown = nullptr;
    EXPECT_EQ(NP_Initialize(&browser), 0);
    EXPECT_EQ(NP_LegacyMain(&browser, &table, &shutdown), 0);
    EXPECT_EQ(table.version, 11);
    EXPECT_EQ(table.newp, &NPP_New);
    EXPECT_EQ(shutdown, &NP_Shutdown);
    NPPluginFuncs entries {};
    EXPECT_EQ(NP_GetEntryPoints(&entries), 0);
    EXPECT_EQ(entries.getvalue, table.getvalue);
    uint16_t type = 0;
    EXPECT_EQ(entries.newstream(nullptr, nullptr, nullptr, 0, &type), 0);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(entries.getvalue(nullptr, 0, nullptr), 1);
    EXPECT_EQ(entries.setvalue(nullptr, 0, nullptr), 1);
}
