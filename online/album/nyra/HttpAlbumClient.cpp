/*
 * Fetches an album's contents list and its images through a loaded HTTP plug-in and turns the
 * outcome into result codes and error texts. The calls build on each other: startupWithClientInfo
 * stores the addresses, getAlbumContentsListNum needs them and fills m_items, and the later calls
 * read that list. Both downloads go through fetch, which runs the Qt event loop while it waits, so
 * cancel can arrive in the middle of a call. m_cancelled is never reset, so a cancelled client
 * fails each later download.
 */
#include "online/album/nyra/HttpAlbumClient.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/TemporaryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr unsigned kOK = IAlbumClient::kOK;
constexpr unsigned kFailed = IAlbumClient::kFailed;
constexpr qint64 kMaxListBytes = 4 * 1024 * 1024;
// What an image may bring beyond twice its declared size (headers of a re-encoded copy, a
// list that rounds its sizes).
constexpr qint64 kImageSlack = 1 << 20;

bool isWebAddress(const QString& address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString joined(const QString& base, const char* path, const QList<QPair<QString, QString>>& items)
{
    QUrl url(base.endsWith(QLatin1Char('/')) ? base.chopped(1) + QLatin1String(path) : base + QLatin1String(path));
    QUrlQuery query;
    // Values are encoded before they join the query, so a separator inside one stays data: "a&b"
    // goes out as "a%26b".
    for (const auto& [key, value] : items)
        query.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// Answers false so that a bool function can return it directly; functions with result codes call
// it for the text and return their own code.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

std::unique_ptr<HttpAlbumClient> HttpAlbumClient::make(uint32_t timeoutSeconds)
{
    const auto main = platform::Bundle::mainBundle();
    if (!main)
        return nullptr;
    // The plug-in is loaded before its class is asked for by name. A failure at any step gives
    // null.
    const auto bundle = platform::Bundle::open(QDir(main->bundlePath()).filePath(QStringLiteral("PlugIns/kslmqhttp.plugin")));
    if (!bundle || !bundle->load())
        return nullptr;
    auto http = platform::ClassRegistry::createAs<IKSQKHTTP>(QStringLiteral("KSQKHTTP"));
    if (!http)
        return nullptr;
    return std::make_unique<HttpAlbumClient>(std::move(http), timeoutSeconds);
}

HttpAlbumClient::HttpAlbumClient(std::unique_ptr<IKSQKHTTP> http, uint32_t timeoutSeconds)
    : m_http(std::move(http))
    , m_timeoutSeconds(timeoutSeconds)
{
}

unsigned HttpAlbumClient::startupWithClientInfo(const QString&, const QString& capi0236url, const QString& capi0251url,
                                                const QString& area, const QString& registerType, const QString&,
                                                QString* error)
{
    // Both addresses are checked before either is stored, so a refused start leaves the members as
    // they were.
    if (!m_http || !isWebAddress(capi0236url) || !isWebAddress(capi0251url)) {
        fail(error, QStringLiteral("the album service addresses are not web addresses"));
        return kFailed;
    }
    m_contentsAddress = capi0236url;
    m_imageAddress = capi0251url;
    m_area = area;
    m_registerType = registerType;
    return kOK;
}

unsigned HttpAlbumClient::getAlbumContentsListNum(uint32_t* count, const QString& albumID, QString* error)
{
    if (!count || m_contentsAddress.isEmpty())
        return kFailed;
    // The old list is dropped before the request, so after a failed fetch no entries of a previous
    // album remain. The album id is kept for the image requests.
    m_albumID = albumID;
    m_items.clear();
    const QString file = platform::TemporaryFolder::createFile(QStringLiteral("album"), QStringLiteral(".txt"));
    if (file.isEmpty())
        return fail(error, QStringLiteral("no temporary file")), kFailed;
    const QString url = joined(m_contentsAddress, "/contents",
                               { { QStringLiteral("album"), albumID }, { QStringLiteral("area"), m_area },
                                 { QStringLiteral("type"), m_registerType } });
    QFile answer(file);
    HTTPSTATUS status;
    const bool fetched = fetch(url, file, kMaxListBytes, error, &status) && answer.open(QIODevice::ReadOnly);
    // The answer is read whole into memory, so the temporary file can go at once, whether or not
    // the fetch succeeded.
    const QByteArray body = fetched ? answer.readAll() : QByteArray();
    answer.close();
    QFile::remove(file);
    // Longer than the list is taken: said as such, not as a failed connection.
    if (!fetched && status.dwCommunicationStatus == 6) {
        fail(error, QStringLiteral("the contents list is longer than %1 bytes").arg(kMaxListBytes));
        return kListTooLarge;
    }
    if (!fetched)
        return kFailed;
    // A line "1<TAB>2048<TAB>a.jpg" becomes type 1, size 2048 and title a.jpg. Lines without
    // exactly three fields, or with a bad number or a negative size, are passed over, and the
    // count covers only the entries kept.
    for (const QByteArray& line : body.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() != 3)
            continue;
        // The conversions answer 0 for text that is no number, so the flags are needed to tell
        // that from a real 0.
        bool typeOK = false, sizeOK = false;
        const int type = fields[0].toInt(&typeOK);
        const qint64 size = fields[1].toLongLong(&sizeOK);
        if (!typeOK || !sizeOK || size < 0)
            continue;
        m_items.append({ { QStringLiteral("VQLContentInfoType"), type },
                         { QStringLiteral("VQLContentInfoImageSize"), size },
                         { QStringLiteral("VQLContentInfoTitle"), QString::fromUtf8(fields[2]) } });
    }
    *count = uint32_t(m_items.size());
    return kOK;
}

unsigned HttpAlbumClient::getContentsList(QList<QVariantMap>* list, uint32_t* available, uint32_t index,
                                          uint32_t count, QString*)
{
    // An index equal to the list's length is allowed and gives an empty list. With 10 items, index
    // 8 and count 5, two entries come back and an incoming available of 5 becomes 2.
    if (!list || !available || index > uint32_t(m_items.size()))
        return kFailed;
    *list = m_items.mid(index, qsizetype(count));
    *available = std::min<uint32_t>(*available, uint32_t(list->size()));
    return kOK;
}

qint64 HttpAlbumClient::imageAllowance(qint64 declared)
{
    // Clamping before doubling keeps the sum from overflowing and turns a negative size into 0.
    // Declared 0 allows 1 MiB, 3 MiB allows 7 MiB, and 200 MiB is held to the 256 MiB maximum.
    const qint64 size = std::clamp<qint64>(declared, 0, kMaximumImageLength);
    return std::min(kMaximumImageLength, 2 * size + kImageSlack);
}

unsigned HttpAlbumClient::getImageContentFile(const QString& path, uint32_t, uint32_t contentsIndex, QString* error)
{
    const QString url = joined(m_imageAddress, "/image",
                               { { QStringLiteral("album"), m_albumID }, { QStringLiteral("index"), QString::number(contentsIndex) } });
    // An index outside the list is still requested, but as declared size 0, so it gets the
    // smallest allowance.
    const qint64 declared = contentsIndex < uint32_t(m_items.size())
        ? m_items[qsizetype(contentsIndex)].value(QStringLiteral("VQLContentInfoImageSize")).toLongLong()
        : 0;
    HTTPSTATUS status;
    QString detail;
    if (fetch(url, path, imageAllowance(declared), &detail, &status))
        return kOK;
    // A redirect is not followed: the answer holds where it points.
    QString elsewhere;
    // Must come before the removal below, since the target is read from the file that is about to
    // go. Only the first line of at most 1024 bytes is used.
    if (status.dwCommunicationStatus == 0 && status.dwHttpStatusCode >= 300 && status.dwHttpStatusCode < 400) {
        QFile answer(path);
        if (answer.open(QIODevice::ReadOnly))
            elsewhere = QString::fromUtf8(answer.read(1024)).trimmed().section(QLatin1Char('\n'), 0, 0);
    }
    QFile::remove(path);
    QString why;
    // Only the cases for storage, a full disk and excess length replace this; cancellation,
    // time-out and HTTP errors all stay kFailed and differ only in their text.
    unsigned result = kFailed;
    switch (status.dwCommunicationStatus) {
    case 0:
        why = status.dwHttpStatusCode >= 300 && status.dwHttpStatusCode < 400
            ? QStringLiteral("the album service sent it elsewhere (%1), which is not followed")
                  .arg(elsewhere.isEmpty() ? QStringLiteral("answer %1").arg(status.dwHttpStatusCode) : elsewhere)
            : QStringLiteral("the album service answered %1").arg(status.dwHttpStatusCode);
        break;
    case 2:
        why = QStringLiteral("cancelled");
        break;
    case 3:
        why = QStringLiteral("it did not arrive within %1 seconds").arg(m_timeoutSeconds);
        break;
    case 4:
        why = QStringLiteral("it could not be saved");
        result = kWriteFailed;
        break;
    case 5:
        why = QStringLiteral("the disk is full");
        result = kDiskFull;
        break;
    case 6:
        why = QStringLiteral("it is far larger than the album service announced");
        result = kImageTooLarge;
        break;
    default:
        why = QStringLiteral("the album service could not be reached");
        break;
    }
    fail(error, why);
    return result;
}

bool HttpAlbumClient::fetch(const QString& url, const QString& path, qint64 maximumLength, QString* error,
                            HTTPSTATUS* finalStatus)
{
    // Cleared first, so the early returns below do not leave the caller with the status of an
    // earlier request.
    if (finalStatus)
        *finalStatus = HTTPSTATUS {};
    if (m_cancelled)
        return fail(error, QStringLiteral("cancelled"));
    const char* id = nullptr;
    if (m_http->TSP_HttpGetWithLimit(url, path, QStringLiteral("LMQ1.0.0"), m_timeoutSeconds, maximumLength, &id) != 0
        || !id)
        return fail(error, QStringLiteral("%1 cannot be requested").arg(url));
    HTTPSTATUS status;
    bool cancelSent = false;
    // The wait lasts while the status reads 16 or 17; any other value, or a status query that
    // fails, ends it.
    while (m_http->TSP_HttpStatus(id, &status) == 0
           && (status.dwCommunicationStatus == 16 || status.dwCommunicationStatus == 17)) {
        // Event handlers run inside this call, among them one that calls cancel(), so members may
        // change while fetch waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The cancel is sent once, and the loop then goes on until the plug-in reports an end, so
        // the status handed back is the request's final one.
        if (m_cancelled && !cancelSent) {
            m_http->TSP_HttpCancel(id);
            cancelSent = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Closed only after the last status query, which needs the id.
    m_http->TSP_HttpClose(id);
    if (finalStatus)
        *finalStatus = status;
    // Both must hold: a completed exchange with a 404 has communication status 0 and still fails,
    // with "0/404" in the text.
    if (status.dwCommunicationStatus != 0 || status.dwHttpStatusCode != 200)
        return fail(error, QStringLiteral("%1 answered %2/%3").arg(url).arg(status.dwCommunicationStatus).arg(status.dwHttpStatusCode));
    return true;
}
