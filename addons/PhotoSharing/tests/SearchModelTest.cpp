// The photo sharing search model and its two settings files.
#include "addons/PhotoSharing/model/PhotoSharingSettings.h"

#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A new keyword goes to the front, an older entry that differs just in case is dropped, and the
// list is cut at twenty from the end.
TEST(RecentKeywords, MostRecentFirstWithoutCaseDuplicatesAndAtMostTwenty)
{
    PhotoSharingPermanentSettings settings;
    // Fills the list exactly to its limit, with word20 first and word1 last.
    for (int i = 1; i <= 20; ++i)
        settings.addRecentKeyword(QStringLiteral("word%1").arg(i));
    ASSERT_EQ(settings.recentKeywords.size(), 20);
    // One entry leaves and one enters, so the size stays at 20 and word1 is not pushed out yet.
    // That happens with "new" below, which matches no entry.
    settings.addRecentKeyword(QStringLiteral("WORD5"));
    EXPECT_EQ(settings.recentKeywords.size(), 20);
    EXPECT_EQ(settings.recentKeywords.first(), QStringLiteral("WORD5")) << "the latest spelling";
    // count() compares with case, so 0 means that the old spelling is really gone and not just
    // moved.
    EXPECT_EQ(settings.recentKeywords.count(QStringLiteral("word5")), 0);

    settings.addRecentKeyword(QStringLiteral("new"));
    EXPECT_EQ(settings.recentKeywords.size(), 20);
    EXPECT_EQ(settings.recentKeywords.first(), QStringLiteral("new"));
    EXPECT_FALSE(settings.recentKeywords.contains(QStringLiteral("word1"))) << "the oldest went";
    EXPECT_TRUE(settings.recentKeywords.contains(QStringLiteral("word2")));

    // One call on the combined settings updates both halves: the current search text in the
    // temporary part and the keyword list in the permanent part.
    PhotoSharingSettings both;
    both.addRecentKeyword(QStringLiteral("cats"));
    EXPECT_EQ(both.temporary.searchData.option.searchText, QStringLiteral("cats"));
    EXPECT_EQ(both.permanent.recentKeywords, QStringList { QStringLiteral("cats") });
}

TEST(PhotoSharingSettingsFiles, ThePermanentFileKeepsOnlyItsFiveValues)
{
    // Declared before any settings are used, so that loading and saving work inside the temporary
    // home.
    testsupport::TempHome home;
    PhotoSharingPermanentSettings fresh;
    EXPECT_FALSE(fresh.load()) << "no file yet";
    // A failed load leaves the defaults in place.
    EXPECT_EQ(fresh.maxThumbnailConnection, 4);

    PhotoSharingPermanentSettings written;
    written.recentKeywords = { QStringLiteral("b"), QStringLiteral("a") };
    written.noMoreCopyrightAlert = true;
    written.zoomSliderValue = 1.5;
    written.searchSort = 2;
    written.searchLicenseBit = 14;
    // These two differ from their defaults, 4 and 1800, so that a value slipping through the file
    // would show up below.
    written.maxThumbnailConnection = 9;
    written.pictureConnectTimeout = 5;
    ASSERT_TRUE(written.save());

    // Counts and time-outs written into the file by hand are not taken either.
    auto archive = platform::PropertyList::readDictionaryFile(PhotoSharingPermanentSettings::propertyFilePath());
    ASSERT_TRUE(archive);
    // Both directions are checked: save() must not write the key, and after 9 is planted by hand,
    // load() must not read it.
    EXPECT_FALSE(archive->contains(QStringLiteral("maxThumbnailConnection")));
    archive->insert(QStringLiteral("maxThumbnailConnection"), 9);
    ASSERT_TRUE(platform::PropertyList::writeFile(PhotoSharingPermanentSettings::propertyFilePath(), *archive));

    PhotoSharingPermanentSettings read;
    ASSERT_TRUE(read.load());
    EXPECT_EQ(read.recentKeywords, written.recentKeywords);
    EXPECT_TRUE(read.noMoreCopyrightAlert);
    EXPECT_DOUBLE_EQ(read.zoomSliderValue, 1.5);
    EXPECT_EQ(read.searchSort, 2);
    EXPECT_EQ(read.searchLicenseBit, 14);
    // Still the defaults, although the written object held 9 and 5 and the file now holds a 9.
    EXPECT_EQ(read.maxThumbnailConnection, 4);
    EXPECT_EQ(read.pictureConnectTimeout, 1800);

    // Content that can't be parsed makes load() fail without resetting the object: the sort order
    // 1 set beforehand is still there.
    ASSERT_TRUE(platform::SecureFile::writeAtomically(PhotoSharingPermanentSettings::propertyFilePath(), "garbage"));
    PhotoSharingPermanentSettings kept;
    kept.searchSort = 1;
    EXPECT_FALSE(kept.load());
    EXPECT_EQ(kept.searchSort, 1);
}

TEST(PhotoSharingSettingsFiles, TheViewStateRoundTripsWithItsResultPage)
{
    testsupport::TempHome home;
    PhotoSharingTemporarySettings fresh;
    EXPECT_EQ(fresh.searchData.option.perPage, 30);
    // 127 has its seven lowest bits set, while the 14 used further down has just bits 1 to 3.
    EXPECT_EQ(fresh.searchData.option.licenseSet, 127);
    EXPECT_EQ(fresh.displaySearchOption.page, 1u);
    // Removing a folder that doesn't exist reports false, unlike the removal at the end of this
    // test, which finds one.
    EXPECT_FALSE(fresh.remove()) << "no folder to remove";

    PhotoSharingTemporarySettings written;
    // Text beyond ASCII shows that the file keeps Unicode intact.
    written.searchData.option.searchText = QStringLiteral("東京 tower");
    written.searchData.option.page = 3;
    written.searchData.option.sort = 2;
    written.searchData.result.total = 190;
    written.searchData.result.pageResult = 7;
    written.searchData.result.perPageResult = 2;
    PhotoInfo photo;
    photo.title = QStringLiteral("Tower");
    photo.authorName = QStringLiteral("someone");
    photo.license = 5;
    photo.thumbnailWidth = 240;
    photo.thumbnailHeight = 180;
    photo.imageURL = QStringLiteral("http://img.example/i/tower.jpg");
    photo.localFilePath = QStringLiteral("/somewhere/00.tif");
    // The second photo is blank on purpose. It must come back as an entry of its own, because the
    // selection and the focus refer to photos by position, and index 1 would otherwise point past
    // the list.
    written.searchData.result.photoInfo = { photo, PhotoInfo() };
    written.displaySearchOption.licenseSet = 14;
    written.selectedIndexes = { 0, 1 };
    written.focusedIndex = 1;
    // The order matters: makeSaveDirectory() leaves the folder empty, as checked further down, so
    // calling it after save() could wipe what was just written.
    ASSERT_TRUE(written.makeSaveDirectory());
    ASSERT_TRUE(written.save());

    PhotoSharingTemporarySettings read;
    ASSERT_TRUE(read.load());
    EXPECT_EQ(read.searchData.option.searchText, QStringLiteral("東京 tower"));
    EXPECT_EQ(read.searchData.option.page, 3u);
    EXPECT_EQ(read.searchData.option.sort, 2);
    EXPECT_EQ(read.searchData.result.total, 190u);
    // Stops the test here if the list is short, since first() must not be called on an empty list.
    ASSERT_EQ(read.searchData.result.photoInfo.size(), 2);
    const PhotoInfo& back = read.searchData.result.photoInfo.first();
    EXPECT_EQ(back.title, QStringLiteral("Tower"));
    EXPECT_EQ(back.license, 5);
    EXPECT_EQ(back.thumbnailHeight, 180u);
    EXPECT_EQ(back.imageURL, photo.imageURL);
    // The path comes back as plain text; loading doesn't require that the picture exists.
    EXPECT_EQ(back.localFilePath, photo.localFilePath);
    EXPECT_EQ(read.displaySearchOption.licenseSet, 14);
    EXPECT_EQ(read.selectedIndexes, (QList<int> { 0, 1 }));
    EXPECT_EQ(read.focusedIndex, 1);

    // Recreated empty when the view is left again; removed at the end of the run.
    QFile picture(PhotoSharingTemporarySettings::propertyFileDirectory() + QStringLiteral("/00.tif"));
    // Puts a file into the folder, so that finding it empty afterwards proves it was cleared.
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    ASSERT_TRUE(read.makeSaveDirectory());
    EXPECT_TRUE(QDir(PhotoSharingTemporarySettings::propertyFileDirectory()).isEmpty());
    EXPECT_TRUE(read.remove());
    EXPECT_FALSE(QDir(PhotoSharingTemporarySettings::propertyFileDirectory()).exists());
}

TEST(SearchModel, ConvertsToAndFromTheRelayClientsRecords)
{
    // Text and page are set here; the site 1, the 30 per page and the licence set 127 expected
    // below come from defaultOption().
    SearchOption option = SearchOption::defaultOption();
    option.searchText = QStringLiteral("blue sky");
    option.page = 4;
    SEARCHOPTION record;
    option.getSearchOption(&record);
    EXPECT_STREQ(record.text, "blue sky");
    EXPECT_EQ(record.site, 1);
    EXPECT_EQ(record.perPage, 30);
    EXPECT_EQ(record.licenseSet, 127);
    EXPECT_EQ(record.page, 4u);
    // A null record must be tolerated: the check is that this call returns.
    option.getSearchOption(nullptr);

    // A page without photos still carries the counts of the whole search.
    alignas(PHOTORECORD) char block[kPxqRecordsOffset + sizeof(PHOTORECORD)] = {};
    // The block imitates a reply: the header at the start and the records at kPxqRecordsOffset,
    // with room for one. It is aligned for PHOTORECORD because the records are accessed in place.
    auto* header = reinterpret_cast<tagSEARCHRESULTHEADER*>(block);
    header->total = 55;
    header->pages = 2;
    header->count = 0;
    SearchResult empty = SearchResult::initWithSearchResult(header);
    EXPECT_EQ(empty.total, 55u);
    EXPECT_EQ(empty.pageResult, 2u);
    EXPECT_TRUE(empty.photoInfo.isEmpty());

    auto* records = reinterpret_cast<PHOTORECORD*>(block + kPxqRecordsOffset);
    // The two escaped bytes are one character in UTF-8 and must come out as "é"; a conversion from
    // Latin-1 would give two characters.
    records[0].title = "t\xC3\xA9";
    records[0].authorName = "a";
    records[0].thumbnailURL = "http://x/t.jpg";
    records[0].imageURL = "http://x/i.jpg";
    records[0].workURL = "http://x/p";
    records[0].license = 6;
    // The count decides how many records are read, so it is raised once the record has been filled
    // in.
    header->count = 1;
    const SearchResult one = SearchResult::initWithSearchResult(header);
    ASSERT_EQ(one.photoInfo.size(), 1);
    EXPECT_EQ(one.photoInfo[0].title, QStringLiteral("té"));
    EXPECT_EQ(one.photoInfo[0].license, 6);
    EXPECT_TRUE(one.photoInfo[0].localFilePath.isEmpty());
    // Without a header the result is an empty one with total 0.
    EXPECT_EQ(SearchResult::initWithSearchResult(nullptr).total, 0u);
}

} // namespace
