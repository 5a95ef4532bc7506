/*
 * Answers the photo-search client's HTTP requests from values that a test sets. pointClientHere
 * writes the server's address into the settings file, so the client first asks "/rd.cgi", is given
 * the "/relay" address and sends its condition and search requests there. Requests reach answer()
 * through the server's callback while the test may be changing the script, so the simple values it
 * reads are atomic, and the search answer and picture tables are read under the lock.
 */
#include "online/tests/RelayStandIn.h"

#include "common/settings/GXFolderPath.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstring>
#include <thread>

namespace onlinetest {

namespace {

// A small JPEG picture that shows its name.
QByteArray pictureNamed(const QByteArray& name)
{
    QImage image(240, 180, QImage::Format_RGB32);
    // The remainder keeps the hue within 0 to 359, the range fromHsv accepts.
    const uint hue = qHash(name) % 360;
    image.fill(QColor::fromHsv(int(hue), 120, 200));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(36);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromLatin1(name));
    // Painting has to be finished before the image is read for saving.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

} // namespace

QByteArray photoXml(const QByteArray& title, const QByteArray& image, const QByteArray& pictures,
                    const QByteArray& license)
{
    const QByteArray base = pictures.isEmpty() ? QByteArray("http://img.example") : pictures;
    return "<photo title=\"" + title + "\" username=\"author of " + title + "\" " + license
        + "><thumbnail width=\"240\" height=\"180\" thm_source=\"" + base + "/t/" + title
        + ".jpg\"/><image img_source=\"" + base + "/i/" + image + "\"/><url photopage=\"http://site.example/p/" + title
        + "\"/></photo>";
}

// The server is the last member, so everything answer() reads is constructed before a request can
// arrive and is destroyed only after the server.
RelayStandIn::RelayStandIn()
    : searchAnswer("<rsp stat=\"ok\"><photos pages=\"1\" perpage=\"30\" total=\"1\">" + photoXml("one", "one.jpg")
                   + "</photos></rsp>")
    , server([this](const testhttp::Request& r) { return answer(r); })
{
}

bool RelayStandIn::pointClientHere() const
{
    const QString file = GXFolderPath::usersAppSettingsPlistFilePath();
    // Into what the file holds: a program that runs keeps its own settings there.
    QVariantMap settings = platform::PropertyList::readDictionaryFile(file).value_or(QVariantMap());
    settings.insert(QStringLiteral("PXQLIB_RedirectURL"), server.url(QStringLiteral("/rd.cgi")).toString());
    settings.insert(QStringLiteral("PXQLIB_RelayTimeout"), relayTimeoutSeconds);
    settings.insert(QStringLiteral("PXQLIB_RedirectTimeout"), 5);
    return platform::SecureFile::makeFolders(QFileInfo(file).absolutePath())
        && platform::PropertyList::writeFile(file, settings);
}

void RelayStandIn::setSearchAnswer(const QByteArray& answer)
{
    std::lock_guard<std::mutex> guard(lock);
    searchAnswer = answer;
}

// Photos are numbered from first to first + count - 1: (1, 2, 2, 1) lists photo1 and photo2. The
// total and page count are only reported, so they may exceed what is listed.
QByteArray RelayStandIn::pageOfPhotos(int first, int count, int total, int pages) const
{
    QByteArray xml = "<rsp stat=\"ok\"><photos pages=\"" + QByteArray::number(pages) + "\" perpage=\"30\" total=\""
        + QByteArray::number(total) + "\">";
    const QByteArray pictures = server.url(QStringLiteral("/pictures")).toEncoded();
    for (int i = first; i < first + count; ++i) {
        const QByteArray name = "photo" + QByteArray::number(i);
        xml += photoXml(name, name + ".jpg", pictures);
    }
    return xml + "</photos></rsp>";
}

// The path includes the query, so a method name such as "GetCondition" works as the part to count.
int RelayStandIn::hits(const char* part) const
{
    int count = 0;
    for (const testhttp::Request& r : server.requests())
        count += r.path.contains(part) ? 1 : 0;
    return count;
}

testhttp::Reply RelayStandIn::answer(const testhttp::Request& request)
{
    const int now = ++inFlight;
    int most = mostInFlight.load();
    // Raises the recorded maximum without a lock. A failed exchange reloads most, so the loop ends
    // once this count is stored or another thread has recorded one at least as high.
    while (now > most && !mostInFlight.compare_exchange_weak(most, now)) { }
    testhttp::Reply reply;
    reply.contentType = "text/xml";
    if (request.path.startsWith("/rd.cgi")) {
        const QByteArray relay = server.url(QStringLiteral("/relay")).toEncoded();
        if (redirectByLocation) {
            reply.status = 302;
            reply.headers = { { "Location", relay } };
        } else {
            reply.pieces = { relay + "\n" };
        }
    } else if (request.path.contains("Method=Info.GetCondition")) {
        reply.status = conditionHttp;
        reply.pieces = { conditionError ? "<rsp stat=\"fail\"><err code=\"" + QByteArray::number(conditionError.load())
                                 + "\"/></rsp>"
                                        : QByteArray("<rsp stat=\"ok\"/>") };
    } else if (request.path.contains("Method=Photos.PublicSearch")) {
        // The delay comes before the lock is taken, so a slow search does not block
        // setSearchAnswer, and the answer sent is the one set when the delay ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(searchDelayMs.load()));
        std::lock_guard<std::mutex> guard(lock);
        reply.status = searchHttp;
        reply.pieces = { searchAnswer };
        reply.repeat = searchAnswerRepeat.load();
        reply.pauseMs = searchPauseMs.load();
    } else if (request.path.startsWith("/pictures/")) {
        // "/pictures/t/photo3.jpg" gives the table key "t/photo3.jpg" and the file name
        // "photo3.jpg"; a drawn picture then shows "photo3".
        const QByteArray relative = request.path.mid(int(strlen("/pictures/")));
        const QByteArray name = relative.mid(relative.lastIndexOf('/') + 1);
        std::lock_guard<std::mutex> guard(lock);
        // A path listed as missing is answered 404 even when bytes are given for it.
        if (missingPictures.contains(relative)) {
            reply.status = 404;
        } else if (const auto given = pictures.constFind(relative); given != pictures.cend()) {
            reply.contentType = "image/jpeg";
            reply.pieces = { *given };
        } else {
            reply.contentType = "image/jpeg";
            reply.pieces = { pictureNamed(name.left(name.lastIndexOf('.'))) };
        }
    } else {
        reply.status = 404;
    }
    // The count covers the making of a reply, search delay included, but not the sending of its
    // repeats and pauses, which follows the return.
    --inFlight;
    return reply;
}

} // namespace onlinetest
