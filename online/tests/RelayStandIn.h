// A stand-in of the redirect service ("/rd.cgi"), the photo-search relay ("/relay") and the
// photo site's pictures ("/pictures/...") on the loopback address, scripted per test, and the
// user setting that points the photo-search client at it.
#pragma once

#include "common/util/tests/LocalHttpServer.h"

#include <QByteArray>
#include <QMap>
#include <QSet>

#include <atomic>
#include <mutex>

namespace onlinetest {

// One <photo> element whose thumbnail and image lie on `pictures` ("" for foreign addresses).
QByteArray photoXml(const QByteArray& title, const QByteArray& image, const QByteArray& pictures = {},
                    const QByteArray& license = "license=\"4\"");

struct RelayStandIn {
    RelayStandIn();

    std::atomic<bool> redirectByLocation { false };
    std::atomic<int> conditionHttp { 200 };
    std::atomic<int> conditionError { 0 };
    std::atomic<int> searchDelayMs { 0 };
    // The client's time-out of relay requests, in seconds, as pointClientHere writes it.
    int relayTimeoutSeconds = 5;
    // The HTTP status of every search answer.
    std::atomic<int> searchHttp { 200 };
    // The search answer is sent this many times over, with this pause between the copies.
    std::atomic<qint64> searchAnswerRepeat { 1 };
    std::atomic<int> searchPauseMs { 0 };
    std::atomic<int> inFlight { 0 };
    std::atomic<int> mostInFlight { 0 };
    std::mutex lock;
    QByteArray searchAnswer;
    // Pictures answered 404, by their path below "/pictures/" ("t/photo3.jpg").
    QSet<QByteArray> missingPictures;
    // Pictures answered with these bytes instead of one drawn with its name, by the same paths
    // (a program without fonts cannot draw text).
    QMap<QByteArray, QByteArray> pictures;

    testhttp::LocalHttpServer server;

    // Writes the user's application settings so that the redirect service is this one, keeping
    // the rest of the file.
    bool pointClientHere() const;
    void setSearchAnswer(const QByteArray& answer);
    // A page of `count` photos whose pictures this server answers, out of `total` in `pages`.
    QByteArray pageOfPhotos(int first, int count, int total, int pages) const;
    int hits(const char* part) const;

private:
    testhttp::Reply answer(const testhttp::Request& request);
};

} // namespace onlinetest
