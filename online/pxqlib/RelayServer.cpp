#include "online/pxqlib/RelayServer.h"

#include "online/http/QTCHTTPUrlEncode.h"
#include "online/pxqlib/CRelayBaseInfo.h"

#include "common/settings/GXFolderPath.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"
#include "platform/core/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

Q_LOGGING_CATEGORY(lcRelay, "lumeno.pxqlib")

namespace {

constexpr int kMaxAddressBytes = 1024;
constexpr int kServerErrorRepeats = 3;
constexpr int kRelayErrorRepeats = 3;
// The longest answer the relay or the redirect service can give (a page of search results
// is a few hundred kilobytes); anything longer is refused as it arrives.
constexpr qint64 kMaxAnswerBytes = 16 << 20;

std::mutex gSharedLock;
std::shared_ptr<RelayServer> gShared;

int positiveOr60(const QVariant& value)
{
    bool ok = false;
    const int seconds = value.toInt(&ok);
    return ok && seconds > 0 ? seconds : 60;
}

// Decimal digits at the start of the text; 0 when there are none.
uint64_t leadingNumber(const QString& text)
{
    uint64_t value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + uint64_t(c.unicode() - '0');
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFFull;
    }
    return value;
}

bool isJpegAddress(const QString& address)
{
    const QString suffix = QFileInfo(QUrl(address).path()).suffix();
    return suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
}

uint16_t relayErrorCode(uint64_t number)
{
    switch (number) {
    case 1:
    case 5:
        return kPxqCommunication;
    case 2:
        return kPxqRelayError2;
    case 4:
        return kPxqRelayError4;
    case 6:
        return kPxqRelayError6;
    case 7:
        return kPxqRelayError7;
    default:
        return kPxqFailure;
    }
}

// The words that go with an HTTP status, for telling what the relay answered.
QString httpStatusText(uint32_t status)
{
    static const struct {
        uint32_t code;
        const char* text;
    } known[] = {
        {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"}, {307, "Temporary Redirect"},
        {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
        {429, "Too Many Requests"}, {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"},
    };
    for (const auto& k : known) {
        if (k.code == status)
            return QStringLiteral("HTTP %1 %2").arg(status).arg(QLatin1String(k.text));
    }
    return QStringLiteral("HTTP %1").arg(status);
}

QString titledPage(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("a web page") : QStringLiteral("a web page titled \u201c%1\u201d").arg(title);
}

// A count of the answer that is no count of photos: negative, or no number at all.
bool isNoCount(const QString& value)
{
    const QString text = value.trimmed();
    return text.isEmpty() || text[0] < QLatin1Char('0') || text[0] > QLatin1Char('9');
}

struct PhotoRecordText {
    QByteArray title, authorName, thumbnailURL, imageURL, workURL;
    uint16_t license = 0;
    uint32_t width = 0, height = 0;
    unsigned received = 0; // 1 licence, 2 title, 4 author, 8 thumbnail, 0x10 image, 0x20 page
};

} // namespace

// What one condition or search answer said.
struct RelayServer::Answer {
    QString rsrcvStatus = QStringLiteral("noResponse");
    QString rsrcvErrCode;
    bool parseError = false;
    tagSEARCHRESULTHEADER header;
    uint32_t perPage = 0;
    std::vector<PhotoRecordText> photos;
    // What kind of document it was: the relay's answer has an rsp element; a web page has none.
    bool sawRsp = false;
    QString firstElement;
    QString title;
    // Counts of the photos element that are no counts, as they were written.
    QStringList noCounts;

    // False when the document cannot be read.
    bool read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QXmlStreamReader xml(&file);
        bool inPhoto = false;
        bool inTitle = false;
        PhotoRecordText photo;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (firstElement.isEmpty())
                    firstElement = xml.name().toString();
                inTitle = xml.name().compare(QLatin1String("title"), Qt::CaseInsensitive) == 0 && title.isEmpty();
            } else if (token == QXmlStreamReader::Characters && inTitle) {
                title += xml.text();
            } else if (token == QXmlStreamReader::EndElement) {
                inTitle = false;
            }
            if (token == QXmlStreamReader::StartElement && !parseError) {
                start(xml, inPhoto, photo);
            } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("photo") && inPhoto) {
                if ((photo.received & 0x19) == 0x19)
                    photos.push_back(photo);
                inPhoto = false;
            }
        }
        return !xml.hasError();
    }

    void start(const QXmlStreamReader& xml, bool& inPhoto, PhotoRecordText& photo)
    {
        const auto attributes = xml.attributes();
        const auto value = [&](const char* name) { return attributes.value(QLatin1String(name)).toString(); };
        const auto has = [&](const char* name) { return attributes.hasAttribute(QLatin1String(name)); };
        const QStringView name = xml.name();
        if (name == QLatin1String("rsp")) {
            sawRsp = true;
            if (value("stat").isEmpty())
                parseError = true;
            else
                rsrcvStatus = value("stat");
        } else if (name == QLatin1String("err")) {
            if (value("code").isEmpty())
                parseError = true;
            else
                rsrcvErrCode = value("code");
        } else if (name == QLatin1String("photos")) {
            for (const char* count : {"total", "pages", "perpage"}) {
                if (has(count) && !value(count).isEmpty() && isNoCount(value(count)))
                    noCounts.append(QStringLiteral("%1 \u201c%2\u201d").arg(QLatin1String(count), value(count)));
            }
            if (value("pages").isEmpty())
                return void(parseError = true);
            header.pages = uint32_t(leadingNumber(value("pages")));
            if (value("perpage").isEmpty())
                return void(parseError = true);
            perPage = uint32_t(leadingNumber(value("perpage")));
            if (value("total").isEmpty())
                return void(parseError = true);
            header.total = uint32_t(leadingNumber(value("total")));
        } else if (name == QLatin1String("photo")) {
            inPhoto = true;
            photo = PhotoRecordText {};
            if (has("title")) {
                photo.title = value("title").toUtf8();
                photo.received |= 2;
            }
            if (has("username")) {
                photo.authorName = value("username").toUtf8();
                photo.received |= 4;
            }
            if (!value("license").isEmpty()) {
                photo.license = uint16_t(leadingNumber(value("license")));
                photo.received |= 1;
            }
        } else if (name == QLatin1String("thumbnail") && inPhoto) {
            if (!value("width").isEmpty() && !value("height").isEmpty()) {
                photo.width = uint32_t(leadingNumber(value("width")));
                photo.height = uint32_t(leadingNumber(value("height")));
            }
            if (!value("thm_source").isEmpty() && isJpegAddress(value("thm_source"))) {
                photo.thumbnailURL = value("thm_source").toUtf8();
                photo.received |= 8;
            }
        } else if (name == QLatin1String("image") && inPhoto) {
            if (!value("img_source").isEmpty() && isJpegAddress(value("img_source"))) {
                photo.imageURL = value("img_source").toUtf8();
                photo.received |= 0x10;
            }
        } else if (name == QLatin1String("url") && inPhoto) {
            if (has("photopage")) {
                photo.workURL = value("photopage").toUtf8();
                photo.received |= 0x20;
            }
        }
    }

    // What the document was, in words, when it is not the relay's answer.
    QString whatItIs() const
    {
        if (firstElement.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
            return titledPage(title.simplified().left(120));
        return QStringLiteral("an XML document of \u201c%1\u201d").arg(firstElement.left(60));
    }

    // The result block of the kept photos; null when memory is short.
    tagSEARCHRESULTHEADER* makeBlock() const
    {
        size_t textBytes = 0;
        for (const PhotoRecordText& p : photos)
            textBytes += size_t(p.title.size() + p.authorName.size() + p.thumbnailURL.size() + p.imageURL.size()
                                + p.workURL.size() + 5);
        const size_t size = kPxqRecordsOffset + photos.size() * sizeof(PHOTORECORD) + textBytes;
        auto* block = static_cast<char*>(std::calloc(1, size));
        if (!block)
            return nullptr;
        auto* out = reinterpret_cast<tagSEARCHRESULTHEADER*>(block);
        out->total = header.total;
        out->pages = header.pages;
        out->count = uint32_t(std::min<size_t>(perPage, photos.size()));
        auto* records = reinterpret_cast<PHOTORECORD*>(block + kPxqRecordsOffset);
        char* text = block + kPxqRecordsOffset + photos.size() * sizeof(PHOTORECORD);
        const auto put = [&text](const QByteArray& value) {
            std::memcpy(text, value.constData(), size_t(value.size()));
            const char* start = text;
            text += value.size() + 1;
            return start;
        };
        for (size_t i = 0; i < photos.size(); ++i) {
            const PhotoRecordText& p = photos[i];
            PHOTORECORD& r = records[i];
            r.license = p.license;
            r.thumbnailWidth = p.width;
            r.thumbnailHeight = p.height;
            r.title = put(p.title);
            r.authorName = put(p.authorName);
            r.thumbnailURL = put(p.thumbnailURL);
            r.imageURL = put(p.imageURL);
            r.workURL = put(p.workURL);
        }
        return out;
    }
};

std::shared_ptr<RelayServer> RelayServer::sharedRelayServer()
{
    std::lock_guard<std::mutex> guard(gSharedLock);
    if (!gShared)
        gShared = std::make_shared<RelayServer>(readSettings());
    return gShared;
}

void RelayServer::terminateRelayServer()
{
    std::lock_guard<std::mutex> guard(gSharedLock);
    gShared.reset();
}

RelayServer::Settings RelayServer::readSettings()
{
    QVariantMap values;
    if (const auto main = platform::Bundle::mainBundle())
        values = main->infoDictionary();
    if (const auto user = platform::PropertyList::readDictionaryFile(GXFolderPath::usersAppSettingsPlistFilePath())) {
        for (auto it = user->cbegin(); it != user->cend(); ++it)
            values.insert(it.key(), it.value());
    }
    Settings settings;
    settings.redirectURL = values.value(QStringLiteral("PXQLIB_RedirectURL")).toString().trimmed();
    if (settings.redirectURL.isEmpty())
        settings.redirectURL = QString::fromLatin1(kDefaultRedirectURL);
    settings.redirectTimeout = positiveOr60(values.value(QStringLiteral("PXQLIB_RedirectTimeout")));
    settings.relayTimeout = positiveOr60(values.value(QStringLiteral("PXQLIB_RelayTimeout")));
    return settings;
}

RelayServer::RelayServer(const Settings& settings)
    : m_settings(settings)
{
    QString error;
    const auto main = platform::Bundle::mainBundle();
    const auto bundle =
        main ? platform::Bundle::open(QDir(main->bundlePath()).filePath(QStringLiteral("PlugIns/kslmqhttp.plugin")), &error)
             : nullptr;
    if (bundle && bundle->load(&error))
        httpPlugin = platform::ClassRegistry::createAs<IKSQKHTTP>(QStringLiteral("KSQKHTTP"));
    if (!httpPlugin)
        qCWarning(lcRelay).noquote() << "no HTTP client plug-in:" << error;
    const QString temporary = platform::TemporaryFolder::path();
    if (!temporary.isEmpty()) {
        m_workFolder = temporary + QLatin1String("/Tessaprint EX");
        if (!QFileInfo(m_workFolder).isDir())
            platform::SecureFile::makeFolders(m_workFolder);
    }
}

RelayServer::~RelayServer() = default;

QByteArray RelayServer::operatingSystemVersion()
{
    const QStringList parts = QSysInfo::productVersion().split(QLatin1Char('.'));
    QByteArray text = "M";
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += '.';
        text += QByteArray::number(qulonglong(leadingNumber(parts.value(i))));
    }
    return text;
}

bool RelayServer::ConvertToUrlEncoding(const char* text, QString* dst)
{
    if (!text || !dst)
        return false;
    QString words = QString::fromUtf8(text);
    words.replace(QChar(0x3000), QLatin1Char(' '));
    const QByteArray bytes = words.toUtf8();
    QTCHTTPUrlEncode(bytes.constData(), int32_t(bytes.size()), dst);
    return true;
}

uint16_t RelayServer::HttpGet(const QByteArray& url, const QString& dstFile, int timeout, HTTPSTATUS* status)
{
    if (!httpPlugin)
        return kPxqCommunication;
    const char* id = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_idLock);
        if (httpPlugin->TSP_HttpGetWithLimit(QString::fromUtf8(url), dstFile, QString::fromLatin1(kUserAgent),
                                             uint32_t(timeout), kMaxAnswerBytes, &id)
            != 0)
            return kPxqCommunication;
        g_HttpID = id;
    }
    const std::string ownId(id);
    uint16_t result = kPxqSuccess;
    for (;;) {
        HTTPSTATUS now;
        if (httpPlugin->TSP_HttpStatus(ownId.c_str(), &now) != 0) {
            result = kPxqFailure;
            break;
        }
        if (now.dwCommunicationStatus != 16 && now.dwCommunicationStatus != 17) {
            *status = now;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    while (httpPlugin->TSP_HttpClose(ownId.c_str()) == -4)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard<std::mutex> guard(m_idLock);
    g_HttpID.clear();
    return result;
}

uint16_t RelayServer::getClassified(const QByteArray& url, const QString& dstFile, int timeout, bool redirectUsable)
{
    for (int attempt = 0;; ++attempt) {
        QFile::remove(dstFile);
        HTTPSTATUS status;
        const uint16_t result = HttpGet(url, dstFile, timeout, &status);
        if (result != kPxqSuccess)
            return result;
        if (status.dwCommunicationStatus == 2)
            return kPxqCancelled;
        if (status.dwCommunicationStatus == 3)
            return kPxqTimedOut;
        if (status.dwCommunicationStatus != 0)
            return kPxqCommunication;
        const uint32_t http = status.dwHttpStatusCode;
        if (http == 200)
            return kPxqSuccess;
        const bool redirect = http == 301 || http == 302 || http == 303 || http == 307;
        if (redirect && redirectUsable)
            return kPxqSuccess;
        if (http >= 500 && http <= 503 && attempt < kServerErrorRepeats)
            continue;
        // The relay answered, but not with an answer: said with its status (the HTTP client keeps
        // no body of such an answer).
        tell(httpStatusText(http));
        if ((http >= 500 && http <= 503) || (http >= 401 && http <= 409))
            return kPxqCommunication;
        return kPxqFailure;
    }
}

uint16_t RelayServer::checkCondition(void* base, const char* residence, uint32_t site)
{
    const auto* info = static_cast<const CRelayBaseInfo*>(base);
    if (site != 1)
        return kPxqFailure;
    const QByteArray address = info->GetURL(residence) + "&Site=1&Method=Info.GetCondition";
    const QString answerFile = m_workFolder + QLatin1String("/PxqlibStatusInfo.xml");
    uint16_t result = kPxqSuccess;
    for (int attempt = 0;; ++attempt) {
        result = getClassified(address, answerFile, m_settings.relayTimeout, false);
        if (result != kPxqSuccess)
            break;
        Answer answer;
        if (!answer.read(answerFile) || answer.rsrcvStatus != QLatin1String("fail"))
            break;
        const uint64_t number = leadingNumber(answer.rsrcvErrCode);
        if ((number == 1 || number == 5) && attempt < kRelayErrorRepeats)
            continue;
        result = relayErrorCode(number);
        break;
    }
    QFile::remove(answerFile);
    return result;
}

uint16_t RelayServer::InitRlySvr(uint16_t software, const char* language, const char* residence,
                                 const char* softwareVersion, uint32_t site, void** handle)
{
    if (!handle)
        return kPxqFailure;
    *handle = nullptr;
    std::lock_guard<std::mutex> operation(m_operation);
    tell({});
    QByteArray lookup = m_settings.redirectURL.toUtf8() + '?';
    if (site == 1) {
        lookup += "&FNC=LMQ_RELAY";
    } else {
        if (!language || !residence || !softwareVersion || site == 0)
            return kPxqFailure;
        lookup += "LNG=" + QUrl::toPercentEncoding(QString::fromUtf8(language)) + "&RES="
            + QUrl::toPercentEncoding(QString::fromUtf8(residence)) + "&CAT=APP&CDN=OTHERS";
    }
    lookup += "&OSV=" + operatingSystemVersion();

    const QString addressFile = m_workFolder + QLatin1String("/PxqlibServerURL.txt");
    uint16_t result = getClassified(lookup, addressFile, m_settings.redirectTimeout, true);
    QByteArray relay;
    if (result == kPxqSuccess) {
        QFile file(addressFile);
        if (file.open(QIODevice::ReadOnly))
            relay = file.readAll().trimmed(); // a line end after the address would spoil every request
        else
            result = kPxqFailure;
        if (result == kPxqSuccess && relay.isEmpty())
            result = kPxqFailure;
    }
    QFile::remove(addressFile);
    if (result != kPxqSuccess)
        return result;

    auto info = std::make_unique<CRelayBaseInfo>();
    const bool filled = site == 1 ? info->SetInfo(relay.constData(), false, 222, nullptr) != 0
                                  : info->SetInfo(relay.constData(), true, software, softwareVersion) != 0;
    if (!filled)
        return kPxqFailure;
    result = checkCondition(info.get(), residence, site);
    if (result == kPxqSuccess)
        *handle = info.release();
    return result;
}

uint16_t RelayServer::SearchPhotoRlySvr(void* handle, const char* residence, uint16_t site, const char* text,
                                        uint16_t sort, uint16_t perpage, uint16_t licenseSet, uint32_t page,
                                        tagSEARCHRESULTHEADER** result)
{
    if (!handle || !residence || !text || !result)
        return kPxqFailure;
    std::lock_guard<std::mutex> operation(m_operation);
    tell({});
    QString encoded;
    if (!ConvertToUrlEncoding(text, &encoded))
        return kPxqFailure;
    if (site != 1 || (sort != 1 && sort != 2))
        return kPxqFailure;
    QByteArray licences;
    for (int n = 0; n < 8; ++n) {
        if (licenseSet & (1u << n))
            licences += (licences.isEmpty() ? "" : ",") + QByteArray::number(n);
    }
    if (licences.isEmpty())
        licences = "0";
    QByteArray address = static_cast<const CRelayBaseInfo*>(handle)->GetURL(residence) + "&Site=1"
        + "&Method=Photos.PublicSearch&Text=" + encoded.toUtf8() + "&Sort=" + QByteArray::number(sort);
    if (perpage != 0)
        address += "&Per_Page=" + QByteArray::number(perpage);
    address += "&License=" + licences;
    if (page != 0)
        address += "&Page=" + QByteArray::number(page);
    if (address.size() > kMaxAddressBytes)
        return kPxqAddressTooLong;

    const QString answerFile = m_workFolder + QLatin1String("/PxqlibPhotoInfo.xml");
    uint16_t code = kPxqSuccess;
    for (int attempt = 0;; ++attempt) {
        code = getClassified(address, answerFile, m_settings.relayTimeout, false);
        if (code != kPxqSuccess)
            break;
        Answer answer;
        if (!answer.read(answerFile)) {
            // Not XML (NUL and control characters, a cut document): refused, not taken as an
            // empty page, and said so.
            code = kPxqNotXml;
            break;
        }
        if (!answer.sawRsp) {
            // A well-formed page that is not the relay's answer (a proxy's error page): not an
            // empty result.
            tell(answer.whatItIs());
            code = kPxqNotPhotoList;
            break;
        }
        if (answer.rsrcvStatus != QLatin1String("fail") && !answer.noCounts.isEmpty()) {
            tell(QStringLiteral("a list of photos whose counts are no counts (%1)").arg(answer.noCounts.join(QStringLiteral(", "))));
            code = kPxqNotPhotoList;
            break;
        }
        if (answer.rsrcvStatus != QLatin1String("fail")) {
            tagSEARCHRESULTHEADER* block = answer.makeBlock();
            if (!block) {
                code = kPxqFailure;
            } else if (block->total == 0) {
                std::free(block);
                code = kPxqNotFound;
            } else {
                *result = block;
            }
            break;
        }
        const uint64_t number = leadingNumber(answer.rsrcvErrCode);
        if ((number == 1 || number == 5) && attempt < kRelayErrorRepeats)
            continue;
        code = relayErrorCode(number);
        break;
    }
    QFile::remove(answerFile);
    return code;
}

uint16_t RelayServer::ReleaseRlySvr(void* handle)
{
    if (!handle)
        return kPxqFailure;
    delete static_cast<CRelayBaseInfo*>(handle);
    return kPxqSuccess;
}

void RelayServer::tell(const QString& answered)
{
    std::lock_guard<std::mutex> guard(m_answerLock);
    m_lastAnswer = answered;
}

QString RelayServer::lastAnswer() const
{
    std::lock_guard<std::mutex> guard(m_answerLock);
    return m_lastAnswer;
}

uint16_t RelayServer::HttpCancel()
{
    std::lock_guard<std::mutex> guard(m_idLock);
    if (g_HttpID.empty() || !httpPlugin)
        return kPxqFailure;
    httpPlugin->TSP_HttpCancel(g_HttpID.c_str());
    return kPxqSuccess;
}
