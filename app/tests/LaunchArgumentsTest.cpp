// Command lines turned into launch requests.
#include "app/LaunchArguments.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

// The second argument of fromArguments stands for the current folder, so no real directory is
// touched and each relative path comes out under /work.
TEST(LaunchArguments, OptionsAreQuotedAndPathsMadeAbsolute)
{
    // The expected result has two parts: options joined into one string of quoted values with
    // single spaces between them, and files as a list of absolute paths.
    struct Case {
        QStringList arguments;
        QString options;
        QStringList files;
    };
    // In the second row "lists/a b.txt" becomes "/work/lists/a b.txt", its space kept inside the
    // quotes. A -d value is treated as a path, a -p value is not. One argument may also hold
    // several options that are already quoted, and its -d is still made absolute. "-platform"
    // takes the next word with it, so "offscreen" does not turn up among the files.
    const Case cases[] = {
        { {}, QString(), {} },
        { { "-f=QDK_CreateListBG", "-d=lists/a b.txt" }, "-f=\"QDK_CreateListBG\" -d=\"/work/lists/a b.txt\"", {} },
        { { "-f=\"ZUL_OCR:page\" -d=\"rel.txt\"" }, "-f=\"ZUL_OCR:page\" -d=\"/work/rel.txt\"", {} },
        { { "-p=Office Printer", "photo.jpg", "/abs/b.png" }, "-p=\"Office Printer\"", { "/work/photo.jpg", "/abs/b.png" } },
        // Qt's own options stay with Qt, written with one dash or two.
        { { "-platform", "offscreen", "-style=fusion", "-reverse", "-f=APP_TREE_PHOTOPRINT" }, "-f=\"APP_TREE_PHOTOPRINT\"", {} },
        { { "--style=x", "--platform", "offscreen", "--reverse", "-qmljsdebugger=port:1", "a.jpg" }, QString(), { "/work/a.jpg" } },
        // After "--" every argument is a file.
        { { "-f=A", "--", "-x.jpg", "-f=B", "--", "--style=x" }, "-f=\"A\"",
          { "/work/-x.jpg", "/work/-f=B", "/work/--", "/work/--style=x" } },
        { { "-" }, QString(), { "/work/-" } },
        { { "-f=" }, "-f=\"\"", {} },
    };
    for (const Case& c : cases) {
        const LaunchRequest request = LaunchArguments::fromArguments(c.arguments, "/work");
        EXPECT_TRUE(request.error.isEmpty()) << request.error.toStdString();
        EXPECT_EQ(request.options, c.options) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(request.files, c.files) << c.arguments.join(' ').toStdString();
    }
}

// A process's own command line: the program's name is no file, relative files are of the current
// folder and must be there (a missing one is refused, naming it, rather than handed to a running
// instance that would open something else), and a function is checked against those the program
// and its add-ons serve.
TEST(LaunchArguments, AProcesssCommandLineIsReadAgainstItsCurrentFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The current folder belongs to the whole process, so it is noted here and put back at the end
    // for the tests that follow.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // Read back instead of using folder.path(), as the system may report the same folder under a
    // different path when a symbolic link is involved.
    const QString here = QDir::currentPath();
    // The words are taken by value: argv needs writable characters, and the pointers stay good
    // because words lives until the call has returned.
    const auto read = [](std::vector<QByteArray> words) {
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        // argv has no closing null entry here, so the count is what bounds the reading.
        return LaunchArguments::fromCommandLine(int(argv.size()), argv.data());
    };
    // An empty file is enough, since only its existence matters to the command line.
    QFile photo(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.close();
    // "Lumeno" takes the place of the program's name and must not show up in files.
    const LaunchRequest served = read({ "Lumeno", "-f=QDK", "photo.jpg" });
    EXPECT_TRUE(served.error.isEmpty()) << served.error.toStdString();
    EXPECT_EQ(served.options, QStringLiteral("-f=\"QDK\""));
    EXPECT_EQ(served.files, QStringList { here + QStringLiteral("/photo.jpg") });
    EXPECT_TRUE(read({ "Lumeno" }).files.isEmpty());
    EXPECT_FALSE(read({ "Lumeno", "-f=NOPE" }).error.isEmpty()) << "a function nothing serves";
    // In both command lines the last word is the file that is not there, which is why
    // missing.back() gives the path to look for. The second has a good file before it: one bad
    // path refuses the whole request.
    for (const auto& missing : { std::vector<QByteArray> { "Lumeno", "Holiday" },
                                 std::vector<QByteArray> { "Lumeno", "photo.jpg", "gone/IMG_1.jpg" } }) {
        const LaunchRequest refused = read(missing);
        EXPECT_TRUE(refused.error.contains(here + QLatin1Char('/') + QString::fromUtf8(missing.back())))
            << refused.error.toStdString();
        EXPECT_TRUE(refused.error.contains(QStringLiteral("does not exist"))) << refused.error.toStdString();
        // A refused request is answered with exit code 2, without starting the program.
        EXPECT_EQ(LaunchArguments::answerWithoutStarting(refused), std::optional<int>(2));
    }
    // Leaves the temporary folder before QTemporaryDir removes it at the end of the scope.
    QDir::setCurrent(before);
}

TEST(LaunchArguments, MalformedOptionsAreRefusedWithAReason)
{
    // Three ways to be malformed: quotes inside a value that is not itself quoted, a quote that is
    // never closed, and two spaces between options where the accepted form has one.
    for (const QStringList& arguments : { QStringList { "-f=say \"hi\"" }, QStringList { "-f=\"A\" -d=\"unclosed" },
                                          QStringList { "-f=\"A\"  -d=\"B\"" } }) {
        const LaunchRequest request = LaunchArguments::fromArguments(arguments, "/work");
        EXPECT_FALSE(request.error.isEmpty()) << arguments.join(' ').toStdString();
        // A refusal leaves no half-read options behind, even when the first option was well
        // formed.
        EXPECT_TRUE(request.options.isEmpty());
    }
}

TEST(LaunchArguments, UnknownOptionsAreRefusedRatherThanDropped)
{
    // The offending argument is last in each list, so arguments.last() is what the message must
    // quote. "--f=A" is among them: the two-dash spelling that works for Qt's options does not
    // work for the program's own.
    for (const QStringList& arguments : { QStringList { "-x.jpg" }, QStringList { "photo.jpg", "--f=A" },
                                          QStringList { "--unknown" }, QStringList { "-=x" } }) {
        const LaunchRequest request = LaunchArguments::fromArguments(arguments, "/work");
        EXPECT_TRUE(request.error.contains(arguments.last())) << request.error.toStdString();
        EXPECT_TRUE(request.error.contains("\"--\"")) << "says how to name such a file";
        EXPECT_TRUE(request.options.isEmpty());
    }
}

TEST(LaunchArguments, MessagesOfARequest)
{
    LaunchRequest request;
    // Even a request with nothing in it gives a list of one message, not an empty list.
    EXPECT_EQ(LaunchArguments::messages(request), QStringList { QString("") }) << "a bare start asks to come forward";
    request.options = "-f=\"x\"";
    request.files = { "/a.jpg" };
    // The options come first, then the file, each as a message of its own.
    EXPECT_EQ(LaunchArguments::messages(request), (QStringList { "-f=\"x\"", "/a.jpg" }));
    // As at a start, the first of several files is the one opened.
    request.files = { "/a.jpg", "/b.jpg", "/c" };
    // Three files still give two messages: "/b.jpg" and "/c" are left out.
    EXPECT_EQ(LaunchArguments::messages(request), (QStringList { "-f=\"x\"", "/a.jpg" }));
}

TEST(LaunchArguments, HelpAndVersionAreAskedForAnywhereBeforeTheFiles)
{
    struct Case {
        QStringList arguments;
        LaunchRequest::Query query;
    };
    // The third row finds --version after a file and an option. In the last row "--" has already
    // ended the options, so "--help" is a file name and asks nothing.
    const Case cases[] = {
        { { "--help" }, LaunchRequest::kHelp },
        { { "-h" }, LaunchRequest::kHelp },
        { { "a.jpg", "-f=X", "--version" }, LaunchRequest::kVersion },
        { { "--", "--help" }, LaunchRequest::kNoQuery },
    };
    for (const Case& c : cases) {
        const LaunchRequest request = LaunchArguments::fromArguments(c.arguments, "/work");
        EXPECT_EQ(request.query, c.query) << c.arguments.join(' ').toStdString();
        // "-f=X" passes here although nothing serves X, because this form of fromArguments is
        // given no functions to check against.
        EXPECT_TRUE(request.error.isEmpty()) << request.error.toStdString();
    }
}

// A function is one the program serves or one an installed add-on's entry offers; any other
// is refused at the command line instead of starting as if none had been asked for.
TEST(LaunchArguments, FunctionsNeitherTheProgramNorAnAddOnOffersAreRefused)
{
    // Stands in for the folder of installed add-ons, with one entry bundle and one loose plist.
    QTemporaryDir addOns;
    ASSERT_TRUE(addOns.isValid());
    // The entry is found through its place, a .plugin bundle with the plist under Resources, and
    // through the ExecOption key nested inside AddOnEntryData.
    ASSERT_TRUE(testsupport::writeFile(addOns.filePath("Fake/kslmqfake.plugin/Resources/Fake.plist"),
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                       "<key>AddOnEntryData</key><dict><key>AppAssociation</key><dict>"
                                       "<key>ExecOptions</key><array><dict><key>ExecOption</key>"
                                       "<string>FAKE_Run</string><key>Class</key><string>FakeRun</string>"
                                       "</dict></array></dict><key>ID</key><string>ExecOption</string>"
                                       "</dict></dict></plist>\n"));
    // A folder without an entry bundle offers nothing.
    ASSERT_TRUE(testsupport::writeFile(addOns.filePath("Loose/Loose.plist"), "<plist><dict><key>ExecOption</key>"
                                                                               "<string>LOOSE_Run</string></dict></plist>"));
    // The result joins the program's own functions with those read from the folder.
    const QStringList functions = LaunchArguments::knownFunctions(addOns.path());
    // Of these only FAKE_Run comes from the folder; the others are there whatever is installed.
    for (const char* known : { "QDK", "APP_TREE_PHOTOPRINT", "ZUL_FolderView", "QDK_CreateListBG", "QDK_ArrangeListBG",
                               "ZUL_OCR", "FAKE_Run" })
        EXPECT_TRUE(functions.contains(known)) << known;
    EXPECT_FALSE(functions.contains("LOOSE_Run"));
    EXPECT_FALSE(functions.contains("FakeRun")) << "only ExecOption values are functions";

    // refused and namesFunction are kept apart because a function may be named and accepted, while
    // a request that names none is never refused for it.
    struct Case {
        QStringList arguments;
        bool refused;
        bool namesFunction;
    };
    // Only the part before the colon is looked up, so "FAKE_Run:7" passes as FAKE_Run. "qdk" is
    // refused although QDK is known, as case counts. "-f=" names no function, so there is nothing
    // to look up.
    const Case cases[] = {
        { { "-f=NOPE" }, true, true },
        { { "-f=\"qdk\"" }, true, true },
        { { "-f=FAKE_Run:7", "-d=x" }, false, true },
        { { "-f=\"ZUL_OCR:page\" -d=\"rel.txt\"" }, false, true },
        { { "-f=APP_TREE_PHOTOPRINT", "-d=/photos" }, false, true },
        { { "-p=Office" }, false, false },
        { { "-f=" }, false, false },
        { { "/photos/a.jpg" }, false, false },
    };
    for (const Case& c : cases) {
        // The functions are passed as a ready list here, and further down as a callable; both must
        // lead to the same verdict.
        const LaunchRequest request = LaunchArguments::fromArguments(c.arguments, "/work", functions);
        EXPECT_EQ(!request.error.isEmpty(), c.refused) << c.arguments.join(' ').toStdString();
        // The add-ons' entries are read only for a request that names a function.
        int asked = 0;
        // The callable counts its calls, which shows whether the lookup took place and that it is
        // not repeated within one request.
        const LaunchRequest lazily = LaunchArguments::fromArguments(c.arguments, "/work", [&] {
            ++asked;
            return functions;
        });
        EXPECT_EQ(lazily.error, request.error);
        // Expected once even for a refused name, and not at all for "-p=Office", "-f=" or a plain
        // file.
        EXPECT_EQ(asked, c.namesFunction ? 1 : 0) << c.arguments.join(' ').toStdString();
        if (c.refused) {
            EXPECT_TRUE(request.options.isEmpty());
            EXPECT_TRUE(request.error.contains("unknown function")) << request.error.toStdString();
        } else {
            // The check only accepts or refuses: an accepted request has the same options as one
            // read without any list of functions.
            EXPECT_EQ(request.options, LaunchArguments::fromArguments(c.arguments, "/work").options);
        }
    }
}
