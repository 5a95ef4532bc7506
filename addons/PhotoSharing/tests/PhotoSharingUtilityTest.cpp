// The rules behind the photo sharing texts and the local names of remote pictures.
#include "addons/PhotoSharing/view/CopyrightWindow.h"
#include "addons/PhotoSharing/view/CopyrightWindowController.h"
#include "addons/PhotoSharing/view/PhotoSharingUtility.h"
#include "addons/PhotoSharing/view/SaveImageWindowController.h"

#include "common/util/tests/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Trimming touches the ends alone: the space inside "two words" stays. Tabs are kept even at the
// ends, so replacing the function's rule with a general trim such as QString::trimmed() would
// break the third check.
TEST(PhotoSharingTexts, KeywordsLoseOnlyPlainAndIdeographicSpaces)
{
    EXPECT_EQ(PhotoSharingUtility::createNoSpaceString(QString::fromUtf8("\xE3\x80\x80 word  ")), QStringLiteral("word"));
    EXPECT_EQ(PhotoSharingUtility::createNoSpaceString(QStringLiteral(" two words ")), QStringLiteral("two words"));
    EXPECT_EQ(PhotoSharingUtility::createNoSpaceString(QStringLiteral("\tword\t")), QStringLiteral("\tword\t"));
    // A keyword made of nothing but the two kinds of space ends up empty, not as one leftover
    // space.
    EXPECT_TRUE(PhotoSharingUtility::createNoSpaceString(QString::fromUtf8(" \xE3\x80\x80 ")).isEmpty());
}

TEST(PhotoSharingTexts, FailuresPickTheirMessages)
{
    // The first three members are the arguments of keyForHttpLibError() in their order. Each row
    // sets a single failure and leaves the others at 0 or at status 200, so the table says nothing
    // about which one wins when two occur together.
    struct HttpCase {
        long error;
        int communication;
        int http;
        const char* key;
    };
    // Status 404 yields an empty key, so a caller must be ready for a failure without a message.
    // The last two rows show that a negative error decides the key even though the status is 200.
    const HttpCase http[] = {
        { 0, 0, 404, "" },          { 0, 0, 402, "MSG0015" }, { 0, 0, 400, "MSG0015" },
        { 0, 0, 504, "MSG0015" },   { 0, 0, 503, "MSG0005" }, { 0, 0, 408, "MSG0005" },
        { 0, 4, 0, "IDS_ERROR_MSG_FAILED_TO_SAVE" },          { 0, 5, 0, "MSG0002" },
        { 0, 6, 0, "IDS_ERROR_MSG_TOO_LARGE" },
        { 0, 3, 0, "MSG_TIMED_OUT" }, { 0, 1, 0, "MSG0005" },     { -3, 0, 200, "MSG0001" }, { -2, 0, 200, "MSG0015" },
    };
    for (const HttpCase& c : http)
        EXPECT_EQ(PhotoSharingUtility::keyForHttpLibError(c.error, c.communication, c.http), QString::fromLatin1(c.key))
            << c.error << " " << c.communication << " " << c.http;

    // The codes are unsigned 16-bit values: 61441 fits below 65535, but would turn negative in a
    // signed 16-bit type and miss its row.
    const std::pair<uint16_t, const char*> relay[] = { { 1, "MSG0001" },    { 1025, "MSG0005" }, { 1026, "MSG0017" },
                                                       { 1027, "MSG0007" }, { 1028, "MSG0008" }, { 1029, "MSG0006" },
                                                       { 1030, "MSG0014" }, { 1031, "MSG0020" }, { 1035, "MSG_TIMED_OUT" },
                                                       { 61441, "MSG0015" } };
    for (const auto& [code, key] : relay)
        EXPECT_EQ(PhotoSharingUtility::keyForPXQLibError(code), QString::fromLatin1(key)) << code;
    EXPECT_EQ(PhotoSharingUtility::keyForPSError(100), QStringLiteral("MSG0013"));
    EXPECT_EQ(PhotoSharingUtility::keyForPSError(102), QStringLiteral("MSG0023"));
    // 101 lies between two codes that have messages and has none itself, so the codes can't be
    // treated as a range.
    EXPECT_TRUE(PhotoSharingUtility::keyForPSError(101).isEmpty());
    EXPECT_EQ(PhotoSharingUtility::messageIconTypeForKey(QStringLiteral("MSG0017")), 2);
    // A key without an icon entry gives the marker kNotInTable, which callers have to tell apart
    // from a real icon type such as the 2 above.
    EXPECT_EQ(PhotoSharingUtility::messageIconTypeForKey(QStringLiteral("MSG0011")), PhotoSharingUtility::kNotInTable);
}

// The limits are 100 characters for the title and 50 for the author. Text at the limit stays as it
// is; one character more and it is cut to the limit with "..." added, so 101 characters become 100
// plus the dots.
TEST(PhotoSharingTexts, ToolTipsShortenLongTitlesAndAuthors)
{
    const QString hundred(100, QLatin1Char('t'));
    const QString tip = PhotoSharingUtility::setToolTipThumbnailImageCell(hundred, QStringLiteral("ann"), 4);
    // Looking for the title together with the line end that follows it proves that no dots were
    // put between them.
    EXPECT_TRUE(tip.contains(hundred + QStringLiteral(" \n"))) << "100 characters stay whole";
    const QString longer = PhotoSharingUtility::setToolTipThumbnailImageCell(hundred + QLatin1Char('x'), QString(51, QLatin1Char('a')), 4);
    EXPECT_TRUE(longer.contains(hundred + QStringLiteral("...")));
    EXPECT_FALSE(longer.contains(hundred + QLatin1Char('x')));
    EXPECT_TRUE(longer.contains(QString(50, QLatin1Char('a')) + QStringLiteral("...")));
    // Licences past the table have no lines: the text ends right after the licence row.
    const QString unknown = PhotoSharingUtility::setToolTipThumbnailImageCell(QStringLiteral("t"), QStringLiteral("a"), 7);
    EXPECT_TRUE(unknown.endsWith(QStringLiteral(" \n "))) << unknown.toStdString();
}

TEST(RemotePictureNames, AreOneSafeComponentAndDistinctWithinABatch)
{
    struct Case {
        const char* url;
        const char* name;
    };
    // When nothing usable remains, the name falls back to photo.jpg: for a path ending in a slash,
    // for ".." once its leading dots are gone, and for an empty address.
    const Case cases[] = {
        { "http://x.example/a/b.jpg", "b.jpg" },
        // The dots are plain dots to the URL (and go as leading dots); the encoded slashes stay text.
        { "http://x.example/%2E%2E%2Fetc%2Fpasswd", "%2Fetc%2Fpasswd" },
        { "http://x.example/a/.hidden.jpg", "hidden.jpg" },
        { "http://x.example/a/", "photo.jpg" },
        { "http://x.example/a/..", "photo.jpg" },
        { "", "photo.jpg" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhotoSharingUtility::safeFileNameForURL(QString::fromLatin1(c.url)), QString::fromLatin1(c.name)) << c.url;

    // The last component is 304 bytes long, above the 255 that common file systems allow for one
    // name. The cut has to come out of the stem, because the extension must survive.
    const QString longName = QStringLiteral("http://x.example/") + QString(300, QLatin1Char('n')) + QStringLiteral(".jpg");
    EXPECT_LE(PhotoSharingUtility::safeFileNameForURL(longName).toUtf8().size(), 255);
    EXPECT_TRUE(PhotoSharingUtility::safeFileNameForURL(longName).endsWith(QStringLiteral(".jpg")));

    // The set carries the names handed out so far from one call to the next. Names are compared
    // without case, since some file systems treat b.jpg and B.JPG as one file. That is why the
    // third picture gets _0002: b_0001.jpg would clash with B_0001.JPG. Each result keeps the
    // spelling of its own address.
    QSet<QString> taken;
    EXPECT_EQ(PhotoSharingUtility::safeFileNameForURL(QStringLiteral("http://a.example/1/b.jpg"), &taken), QStringLiteral("b.jpg"));
    EXPECT_EQ(PhotoSharingUtility::safeFileNameForURL(QStringLiteral("http://a.example/2/B.JPG"), &taken), QStringLiteral("B_0001.JPG"));
    EXPECT_EQ(PhotoSharingUtility::safeFileNameForURL(QStringLiteral("http://a.example/3/b.jpg"), &taken), QStringLiteral("b_0002.jpg"));
}

// A local file, a script address and an empty string must each be refused with false.
TEST(RemotePictureNames, OnlyWebPagesAreOpened)
{
    EXPECT_FALSE(PhotoSharingUtility::launchWEBBrowser(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(PhotoSharingUtility::launchWEBBrowser(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(PhotoSharingUtility::launchWEBBrowser(QString()));
}

// A photo service that sends a picture without end: the save stops at the cap, says so, and
// leaves no file (not even a part of one) and nothing saved.
TEST(SavingPhotos, APictureLongerThanTheCapIsToldAndLeavesNoFile)
{
    // One piece is 1 << 20 = 1,048,576 bytes, exactly the cap set below, so the first piece alone
    // doesn't exceed it; the repeats do, and the save has to stop in the middle of the transfer.
    testhttp::LocalHttpServer server([](const testhttp::Request&) {
        testhttp::Reply reply;
        reply.contentType = "image/jpeg";
        reply.pieces = { QByteArray(1 << 20, 'j') };
        reply.repeat = 32;
        reply.announcedLength = -2;
        return reply;
    });
    PhotoInfo photo;
    photo.imageURL = server.url(QStringLiteral("/i/x01.jpg")).toString();
    QStringList told;
    // The callback takes the place of a message window: it notes the key and answers 1 at once, so
    // the test never waits for a user.
    SaveImageWindowController save({ photo },
                                   [&told](const QString& key, const QString&, const QString&) {
                                       told.append(key);
                                       return 1;
                                   },
                                   4, 60);
    // The cap has to be set before doSave() starts the transfer.
    save.setMaximumPictureLength(1 << 20);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    save.doSave(folder.path(), save.targetNames(QStringLiteral("x01")), nullptr);
    // Comparing the whole list also proves that the message is given once, not once for each
    // piece.
    EXPECT_EQ(told, QStringList { QStringLiteral("IDS_ERROR_MSG_TOO_LARGE") });
    EXPECT_TRUE(save.savedPathArray().isEmpty());
    // Hidden entries are listed too, so that a partial file with a leading dot would be noticed;
    // "." and ".." are left out because they would keep the list from ever being empty.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(CopyrightNotice, OkAndClosingBothConfirmAndStoreTheCheckBox)
{
    const struct {
        const char* what;
        bool ticked;
        bool byClosing;
    } cases[] = { { "OK, box ticked", true, false }, { "OK, box clear", false, false }, { "title-bar close, ticked", true, true } };
    for (const auto& c : cases) {
        // An optional tells "never called" from "called with false", which the case with the clear
        // box depends on.
        std::optional<bool> stored;
        CopyrightWindowController notice([&](bool noMore) { stored = noMore; });
        // showWindow() returns after the notice has been answered, so the answer must be queued
        // beforehand; it runs inside the modal loop. The references it captures are still alive
        // then.
        QTimer::singleShot(50, [&] {
            notice.copyrightWindow()->check()->setChecked(c.ticked);
            if (c.byClosing)
                notice.copyrightWindow()->close();
            else
                notice.copyrightWindow()->okAction();
        });
        notice.showWindow();
        // 1 is the code okAction() passes to done(), and closing by the title bar has to give the
        // same.
        EXPECT_EQ(notice.resultCode(), 1) << c.what;
        EXPECT_EQ(stored, std::optional<bool>(c.ticked)) << c.what;
        EXPECT_FALSE(notice.copyrightWindow()->isVisible()) << c.what;
    }
}

} // namespace
