// The photo-search client against a stand-in of the redirect service and the relay on the
// loopback address, reached through the address setting.
#include "online/interface/IPXQLIB.h"
#include "online/tests/OnlineTestSupport.h"

#include "common/settings/GXFolderPath.h"
#include "online/tests/RelayStandIn.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

namespace {

using testhttp::Reply;
using testhttp::Request;

using onlinetest::photoXml;
using onlinetest::RelayStandIn;

class PhotoSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { home = new testsupport::TempHome(); }
    static void TearDownTestSuite()
    {
        delete home;
        home = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(relay.pointClientHere());
        QString error;
        ASSERT_TRUE(onlinetest::loadBundle(QStringLiteral("AddOn/PhotoSharing/kslmqpxqlib.plugin"), &error))
            << error.toStdString();
        pxqlib = platform::ClassRegistry::createAs<IPXQLIB>(QStringLiteral("PXQLIB"));
        ASSERT_TRUE(pxqlib);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has failed; handle is still null then, so an empty pxqlib
        // is not called. Tests that terminate a handle themselves must set it to null.
        if (handle)
            pxqlib->pxqlib_Terminate(handle);
    }

    uint16_t initialise(uint32_t site = 1)
    {
        return pxqlib->pxqlib_Initialize(&handle, "", "", 1, "03.02.00.00", site);
    }

    // The defaults form a request the client accepts, so a test names only what it varies. The
    // licence set is a bit mask, and 127 sets its lowest seven bits.
    uint16_t search(const char* text, tagSEARCHRESULTHEADER** block, uint16_t sort = 1, uint16_t licenses = 127,
                    uint32_t page = 1)
    {
        SEARCHOPTION option;
        option.text = text;
        option.sort = sort;
        option.perPage = 30;
        option.licenseSet = licenses;
        option.page = page;
        return pxqlib->pxqlib_SearchPhoto(handle, "japan", &option, block);
    }

    static testsupport::TempHome* home;
    RelayStandIn relay;
    std::unique_ptr<IPXQLIB> pxqlib;
    void* handle = nullptr;
};

testsupport::TempHome* PhotoSearch::home = nullptr;

TEST_F(PhotoSearch, TheRelayIsFoundThroughTheRedirectServiceAndItsConditionChecked)
{
    // The relay address comes once as the body of a 200 answer and once as the Location header of
    // a 302; both must lead to the same requests.
    for (const bool byLocation : { false, true }) {
        relay.redirectByLocation = byLocation;
        const int before = int(relay.server.requests().size());
        ASSERT_EQ(initialise(), kPxqSuccess) << byLocation;
        ASSERT_TRUE(handle);
        const QList<Request> seen = relay.server.requests().mid(before);
        // Exactly two requests: one to the redirect service and one for the condition. Fetching
        // the bare relay address on the way, as an automatically followed redirect would, makes a
        // third and fails here.
        ASSERT_EQ(seen.size(), 2);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^/rd\\.cgi\\?&FNC=LMQ_RELAY&OSV=M\\d+\\.\\d+\\.\\d+$"))
                        .match(QString::fromLatin1(seen[0].path))
                        .hasMatch())
            << seen[0].path.constData();
        // The line end after the address in the service's answer is not part of the address.
        EXPECT_EQ(seen[1].path, QByteArray("/relay?Api_Version=1.0.0&Site=1&Method=Info.GetCondition"));
        EXPECT_EQ(seen[1].header("User-Agent"), QByteArray("Tessaprint_EX/3.2.0"));
        EXPECT_EQ(pxqlib->pxqlib_Terminate(handle), kPxqSuccess);
        // Cleared so that TearDown does not terminate the same handle again.
        handle = nullptr;
    }
}

TEST_F(PhotoSearch, ConditionFailuresGiveTheirCodesAfterTheRepeatsTheyDeserve)
{
    struct Case {
        int http;
        int relayError;
        uint16_t code;
        int conditionRequests;
    };
    // The last number counts all condition requests: 4 is the first attempt and three repeats, 1
    // means the failure is final at once. HTTP 503 is repeated, but 403 is not, although both end
    // in kPxqCommunication.
    const Case cases[] = {
        { 200, 2, kPxqRelayError2, 1 }, { 200, 1, kPxqCommunication, 4 }, { 200, 5, kPxqCommunication, 4 },
        { 200, 7, kPxqRelayError7, 1 }, { 200, 3, kPxqFailure, 1 },       { 503, 0, kPxqCommunication, 4 },
        { 403, 0, kPxqCommunication, 1 }, { 410, 0, kPxqFailure, 1 },
    };
    for (const Case& c : cases) {
        relay.conditionHttp = c.http;
        relay.conditionError = c.relayError;
        const int before = relay.hits("GetCondition");
        // A non-null marker shows that a failing call really writes null. It is never used as a
        // handle.
        handle = reinterpret_cast<void*>(1);
        EXPECT_EQ(initialise(), c.code) << c.http << " " << c.relayError;
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(relay.hits("GetCondition") - before, c.conditionRequests) << c.http << " " << c.relayError;
    }
}

TEST_F(PhotoSearch, BadArgumentsAndOtherSitesFailWithoutAHandle)
{
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(pxqlib->pxqlib_Initialize(&out, nullptr, "", 1, "03.02.00.00", 1), kPxqFailure);
    EXPECT_EQ(out, reinterpret_cast<void*>(1)) << "no handle written";
    EXPECT_EQ(pxqlib->pxqlib_Initialize(nullptr, "", "", 1, "03.02.00.00", 1), kPxqFailure);
    // Null arguments are refused before anything is sent.
    EXPECT_TRUE(relay.server.requests().isEmpty());

    // Site 2 passes the argument checks and gets as far as the redirect service, then fails
    // without a condition request. Unlike the refusals above, this failure overwrites the marker
    // with null.
    EXPECT_EQ(pxqlib->pxqlib_Initialize(&out, "en", "us a", 1, "03.02.00.00", 2), kPxqFailure);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(relay.server.requests().size(), 1);
    EXPECT_TRUE(relay.server.requests()[0].path.startsWith("/rd.cgi?LNG=en&RES=us%20a&CAT=APP&CDN=OTHERS&OSV=M"));

    EXPECT_EQ(pxqlib->pxqlib_DisposeMemory(nullptr), kPxqFailure);
    EXPECT_EQ(pxqlib->pxqlib_Terminate(nullptr), kPxqFailure);
    EXPECT_EQ(pxqlib->pxqlib_Cancel(), kPxqFailure) << "nothing runs";
}

TEST_F(PhotoSearch, ASearchGivesABlockOfTheUsablePhotos)
{
    ASSERT_EQ(initialise(), kPxqSuccess);
    {
        // Four photos are sent and two are usable: the PNG image and the photo without a licence
        // are left out, while ".JPEG" and ".jpg" both count.
        relay.setSearchAnswer("<rsp stat=\"ok\"><photos pages=\"7\" perpage=\"30\" total=\"190\">"
                              + photoXml("first", "first.JPEG") + photoXml("picture", "picture.png")
                              + photoXml("third", "third.jpg") + photoXml("nolicence", "n.jpg", {}, "")
                              + "</photos></rsp>");
    }
    tagSEARCHRESULTHEADER* block = nullptr;
    // The three escaped bytes are U+3000, the ideographic space, which the request carries as "+".
    // The literal is split there because "c" would otherwise be read as another hexadecimal digit
    // of the escape. 0x16 has bits 1, 2 and 4 set, hence License=1,2,4.
    ASSERT_EQ(search("a&b\xE3\x80\x80" "c", &block, 2, 0x16, 3), kPxqSuccess);
    ASSERT_TRUE(block);
    // The total and pages are the relay's own numbers, but count covers only the records in this
    // block.
    EXPECT_EQ(block->total, 190u);
    EXPECT_EQ(block->pages, 7u);
    ASSERT_EQ(block->count, 2u);
    const PHOTORECORD* records = pxqlibRecords(block);
    EXPECT_STREQ(records[0].title, "first");
    EXPECT_STREQ(records[0].authorName, "author of first");
    EXPECT_EQ(records[0].license, 4);
    EXPECT_EQ(records[0].thumbnailWidth, 240u);
    EXPECT_EQ(records[0].thumbnailHeight, 180u);
    EXPECT_STREQ(records[0].thumbnailURL, "http://img.example/t/first.jpg");
    EXPECT_STREQ(records[0].imageURL, "http://img.example/i/first.JPEG");
    EXPECT_STREQ(records[0].workURL, "http://site.example/p/first");
    EXPECT_STREQ(records[1].title, "third");
    EXPECT_EQ(pxqlib->pxqlib_DisposeMemory(block), kPxqSuccess);

    const QByteArray path = relay.server.requests().last().path;
    EXPECT_EQ(path, QByteArray("/relay?Api_Version=1.0.0&Site=1&Method=Photos.PublicSearch&Text=a%26b+c&Sort=2"
                               "&Per_Page=30&License=1,2,4&Page=3"));
    // An empty licence set is sent as License=0 rather than left out.
    search("x", &block, 1, 0, 1);
    pxqlib->pxqlib_DisposeMemory(block);
    EXPECT_TRUE(relay.server.requests().last().path.contains("&License=0&Page=1"));
}

TEST_F(PhotoSearch, SearchesThatCannotBeAskedOrFindNothingSayWhy)
{
    ASSERT_EQ(initialise(), kPxqSuccess);
    const int before = relay.hits("PublicSearch");
    // The marker stays in place through the three refused calls, showing that a search that is
    // never sent leaves the caller's pointer alone.
    tagSEARCHRESULTHEADER* block = reinterpret_cast<tagSEARCHRESULTHEADER*>(1);
    EXPECT_EQ(search("cats", &block, 3), kPxqFailure);
    // A thousand characters make the request address too long, which has a code of its own instead
    // of the general failure.
    const std::string longText(1000, 'x');
    EXPECT_EQ(search(longText.c_str(), &block), kPxqAddressTooLong);
    SEARCHOPTION noText;
    EXPECT_EQ(pxqlib->pxqlib_SearchPhoto(handle, "japan", &noText, &block), kPxqFailure);
    EXPECT_EQ(relay.hits("PublicSearch"), before) << "none of these reached the relay";
    EXPECT_EQ(block, reinterpret_cast<tagSEARCHRESULTHEADER*>(1));

    struct Case {
        const char* answer;
        uint16_t code;
    };
    const Case cases[] = {
        { "<rsp stat=\"ok\"><photos pages=\"0\" perpage=\"30\" total=\"0\"></photos></rsp>", kPxqNotFound },
        // Without perpage the rest of the answer is ignored, so nothing was found.
        { "<rsp stat=\"ok\"><photos pages=\"3\" total=\"40\"></photos></rsp>", kPxqNotFound },
        { "<rsp stat=\"fail\"><err code=\"6\"/></rsp>", kPxqRelayError6 },
        { "<rsp stat=\"fail\"><err code=\"9\"/></rsp>", kPxqFailure },
    };
    for (const Case& c : cases) {
        relay.setSearchAnswer(c.answer);
        EXPECT_EQ(search("cats", &block), c.code) << c.answer;
    }
    // An answer that is no document (cut short, or with NUL and control characters) is
    // refused as such, never taken as an empty page.
    const QByteArray photos = "<rsp stat=\"ok\"><photos pages=\"3\" perpage=\"30\" total=\"90\">";
    // The NUL is added as a single char because a C string literal would end at it. The last entry
    // holds its control character as a reference, which XML 1.0 forbids just as it does the raw
    // character.
    const QByteArray notXml[] = {
        "<rsp stat=\"ok\"><photos",
        photos + "<photo title=\"a" + '\0' + "b\"/></photos></rsp>",
        photos + "<photo title=\"a\x01\x02\x1b[2J\"/></photos></rsp>",
        photos + "<photo title=\"a&#1;b\"/></photos></rsp>",
    };
    for (const QByteArray& answer : notXml) {
        relay.setSearchAnswer(answer);
        // Reset before each call so that the check below cannot pass or fail on a value left from
        // an earlier round.
        block = nullptr;
        EXPECT_EQ(search("cats", &block), kPxqNotXml) << answer.toPercentEncoding().constData();
        EXPECT_EQ(block, nullptr);
    }
}

// A relay (or a proxy before it) that answers with a web page or with counts that count
// nothing: refused as no list of photos, never as "nothing found", and what it answered is told.
TEST_F(PhotoSearch, APageOrImpossibleCountsAreNoListAndWhatCameIsTold)
{
    ASSERT_EQ(initialise(), kPxqSuccess);
    const QByteArray page = "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
                            "<body><h1>502 Bad Gateway</h1><p>nginx</p></body></html>";
    // The same page appears with two statuses: under 200 its content is judged and gives
    // kPxqNotPhotoList, but under 502 the status decides and gives kPxqCommunication. The last
    // column is only a part of the text the client must report.
    const struct {
        const char* what;
        int http;
        QByteArray answer;
        uint16_t code;
        const char* told;
    } cases[] = {
        { "an error page answered 200", 200, page, kPxqNotPhotoList, "a web page titled \u201c502 Bad Gateway\u201d" },
        { "an error page answered 502", 502, page, kPxqCommunication, "HTTP 502 Bad Gateway" },
        { "another document", 200, "<status><ok/></status>", kPxqNotPhotoList, "an XML document of \u201cstatus\u201d" },
        { "negative counts", 200,
          "<rsp stat=\"ok\"><photos pages=\"-3\" perpage=\"30\" total=\"-15\">" + photoXml("a", "a.jpg") + "</photos></rsp>",
          kPxqNotPhotoList, "a list of photos whose counts are no counts (total \u201c-15\u201d, pages \u201c-3\u201d)" },
        { "counts that are words", 200, "<rsp stat=\"ok\"><photos pages=\"1\" perpage=\"30\" total=\"many\"></photos></rsp>",
          kPxqNotPhotoList, "(total \u201cmany\u201d)" },
        { "a forbidden search", 403, "", kPxqCommunication, "HTTP 403 Forbidden" },
    };
    for (const auto& c : cases) {
        relay.searchHttp = c.http;
        relay.setSearchAnswer(c.answer);
        tagSEARCHRESULTHEADER* block = nullptr;
        EXPECT_EQ(search("cats", &block), c.code) << c.what;
        EXPECT_EQ(block, nullptr) << c.what;
        char said[256];
        // The text has to be fetched before the next search, which replaces or clears it.
        EXPECT_EQ(pxqlib->pxqlib_LastAnswer(said, sizeof said), kPxqSuccess) << c.what;
        EXPECT_NE(std::string(said).find(c.told), std::string::npos) << c.what << ": " << said;
    }
    // A search that succeeds has nothing to tell; a small buffer gets a cut, terminated text.
    relay.searchHttp = 200;
    relay.setSearchAnswer(page);
    tagSEARCHRESULTHEADER* block = nullptr;
    search("cats", &block);
    // Eight bytes hold seven characters and the terminating NUL, so "a web page titled..." is cut
    // to "a web p".
    char small[8];
    ASSERT_EQ(pxqlib->pxqlib_LastAnswer(small, sizeof small), kPxqSuccess);
    EXPECT_EQ(std::string(small), "a web p");
    relay.setSearchAnswer("<rsp stat=\"ok\"><photos pages=\"1\" perpage=\"30\" total=\"1\">" + photoXml("a", "a.jpg")
                          + "</photos></rsp>");
    ASSERT_EQ(search("cats", &block), kPxqSuccess);
    pxqlib->pxqlib_DisposeMemory(block);
    char none[64];
    // The web page of the search before is no longer reported: a successful search clears the kept
    // text.
    EXPECT_EQ(pxqlib->pxqlib_LastAnswer(none, sizeof none), kPxqFailure);
    EXPECT_EQ(pxqlib->pxqlib_LastAnswer(nullptr, 10), kPxqFailure);
}

// A hostile relay: an answer without end is refused once it is longer than any page of
// results can be, and one sent a byte every half second ends at the relay's time-out (five
// seconds here), not when the relay stops.
TEST_F(PhotoSearch, AnEndlessOrTricklingAnswerEndsTheSearch)
{
    ASSERT_EQ(initialise(), kPxqSuccess);
    // The endless case offers 64 photos 1,048,576 times, over 67 million elements, so only a size
    // limit can end it early. The trickle needs about 50 seconds for its 100 bytes, ten times the
    // time-out.
    const struct {
        const char* what;
        QByteArray answer;
        qint64 repeat;
        int pauseMs;
        uint16_t code;
    } cases[] = {
        { "endless", photoXml("photo", "photo.jpg").repeated(64), 1 << 20, 0, kPxqCommunication },
        // One that trickles past the time-out is a time-out.
        { "trickle", QByteArray("<"), 100, 500, kPxqTimedOut },
    };
    for (const auto& c : cases) {
        relay.setSearchAnswer(c.answer);
        relay.searchAnswerRepeat = c.repeat;
        relay.searchPauseMs = c.pauseMs;
        const auto started = std::chrono::steady_clock::now();
        tagSEARCHRESULTHEADER* block = nullptr;
        EXPECT_EQ(search("cats", &block), c.code) << c.what;
        // Fifteen seconds leave room for the five-second time-out on a slow machine, yet stay far
        // below the 50 seconds the whole trickle takes.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15)) << c.what;
        EXPECT_EQ(block, nullptr) << c.what;
    }
    relay.searchAnswerRepeat = 1;
    relay.searchPauseMs = 0;
    // Hidden entries are listed too, so a leftover answer file of either refused search would be
    // noticed.
    EXPECT_TRUE(QDir(platform::TemporaryFolder::path() + QStringLiteral("/Tessaprint EX"))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(PhotoSearch, ACancelledSearchEndsAtOnceAndSearchesRunOneAtATime)
{
    ASSERT_EQ(initialise(), kPxqSuccess);
    relay.searchDelayMs = 800;
    // The maximum never falls by itself, so it is reset to leave out the requests made by
    // initialise.
    relay.mostInFlight = 0;
    // Both searches use the same handle from two threads. Each is held for 800 ms, so they would
    // overlap at the relay and raise the maximum to 2 if the client did not run them one after the
    // other.
    auto first = std::async(std::launch::async, [&] {
        tagSEARCHRESULTHEADER* block = nullptr;
        const uint16_t code = search("first", &block);
        pxqlib->pxqlib_DisposeMemory(block);
        return code;
    });
    auto second = std::async(std::launch::async, [&] {
        tagSEARCHRESULTHEADER* block = nullptr;
        const uint16_t code = search("second", &block);
        pxqlib->pxqlib_DisposeMemory(block);
        return code;
    });
    // get() waits for each thread, so both searches are over before the maximum is read and the
    // delay changed.
    EXPECT_EQ(first.get(), kPxqSuccess);
    EXPECT_EQ(second.get(), kPxqSuccess);
    EXPECT_EQ(relay.mostInFlight.load(), 1);

    relay.searchDelayMs = 3000;
    const auto started = std::chrono::steady_clock::now();
    auto cancelled = std::async(std::launch::async, [&] {
        tagSEARCHRESULTHEADER* block = nullptr;
        return search("slow", &block);
    });
    // Gives the search time to start, since cancelling fails when nothing runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(pxqlib->pxqlib_Cancel(), kPxqSuccess);
    EXPECT_EQ(cancelled.get(), kPxqCancelled);
    // The relay holds its answer for 3000 ms, so ending within 2500 ms shows that the cancel
    // stopped the search and not the arrival of the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
    // No answer file outlives its request.
    EXPECT_TRUE(QDir(platform::TemporaryFolder::path() + QStringLiteral("/Tessaprint EX")).isEmpty());
}

TEST_F(PhotoSearch, ASearchThatOutlastsItsTimeOutIsToldAsATimeOut)
{
    // The time-out is read when the shared relay starts: it starts again with one second.
    pxqlib.reset();
    relay.relayTimeoutSeconds = 1;
    // The settings file has to be written again before the new client object starts, because
    // changing the member alone does not reach the client.
    ASSERT_TRUE(relay.pointClientHere());
    pxqlib = platform::ClassRegistry::createAs<IPXQLIB>(QStringLiteral("PXQLIB"));
    ASSERT_TRUE(pxqlib);
    ASSERT_EQ(initialise(), kPxqSuccess);
    // The answer is a valid page of two photos, so only its lateness can make the search fail. Its
    // delay of 2.5 seconds lies between the new limit of one second and the usual five, which
    // would have let it succeed.
    relay.setSearchAnswer(relay.pageOfPhotos(1, 2, 2, 1));
    relay.searchDelayMs = 2500;
    tagSEARCHRESULTHEADER* block = nullptr;
    EXPECT_EQ(search("slow", &block), kPxqTimedOut);
    EXPECT_EQ(block, nullptr);
}

} // namespace
