#include "addons/PremiumMaterial/download/MaterialDownloadOperation.h"

#include "addons/PremiumMaterial/controller/PremiumMaterialController.h"
#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"

#include "platform/core/PropertyList.h"
#include "platform/net/URLConnection.h"
#include "platform/xml/NSXMLDocument.h"
#include "ziplib/GXZipLib.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

Q_LOGGING_CATEGORY(lcMaterialDownload, "lumeno.premiummaterial.download")

constexpr const char* kJournal = "journal";
constexpr const char* kAddOn = "primero";
constexpr const char* kTheme = "segundo";

// The journal is read and written by the download thread and the activation; never at once,
// but the lock keeps two rewrites from interleaving all the same.
std::mutex& journalLock()
{
    static std::mutex lock;
    return lock;
}

constexpr qsizetype kMaxNameBytes = 255;

// One folder name that stays where it is put: no separator, NUL, "." or "..".
bool isOneComponent(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// A folder name made of a description's text: one component, no control character at all
// and no more than a file name may hold with the material folder's ".lmq".
bool isPlainName(const QString& name)
{
    if (!isOneComponent(name))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return (name + QLatin1String(".lmq")).toUtf8().size() <= kMaxNameBytes;
}

// Every redirect must stay on the site of the request's own address (scheme, host and port),
// which the content-site view has checked to be the site's.
platform::URLRequest keptOnItsSite(platform::URLRequest request, qint64 maximumLength)
{
    const QUrl site = request.url;
    request.redirectAllowed = [site](const QUrl& next) { return MaterialDownloadOperation::isOnTheSite(site, next); };
    request.maximumBodyLength = maximumLength;
    return request;
}

// No XML document holds a NUL, raw or as a character reference; the parser would end the
// text at it and take what came before as the whole value.
bool holdsNul(const QByteArray& body)
{
    static const QRegularExpression reference(QStringLiteral("&#(0+|[xX]0+);"));
    return body.contains('\0') || reference.match(QLatin1String(body.constData(), body.size())).hasMatch();
}

int defaultPort(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
}

QVariantMap entryFor(const PremiumMaterialItemPtr& material)
{
    QVariantMap entry;
    const QString addOn = material->addOnName();
    if (addOn.isNull())
        return entry;
    entry.insert(QLatin1String(kAddOn), addOn);
    if (!material->themeId().isNull())
        entry.insert(QLatin1String(kTheme), material->themeId());
    return entry;
}

} // namespace

bool MaterialDownloadOperation::isOnTheSite(const QUrl& site, const QUrl& next)
{
    return next.scheme().compare(site.scheme(), Qt::CaseInsensitive) == 0
        && next.host().compare(site.host(), Qt::CaseInsensitive) == 0
        && next.port(defaultPort(next)) == site.port(defaultPort(site));
}

std::shared_ptr<MaterialDownloadOperation> MaterialDownloadOperation::operationWithRequest(
    const platform::URLRequest& request, IGXURLConnectionOperationDelegate* delegate)
{
    return std::make_shared<MaterialDownloadOperation>(request, delegate);
}

MaterialDownloadOperation::MaterialDownloadOperation(const platform::URLRequest& request,
                                                     IGXURLConnectionOperationDelegate* delegate)
    : GXURLConnectionOperation(keptOnItsSite(request, PremiumMaterialResourceProvider::maximumDownloadSize()), delegate)
{
}

PremiumMaterialItemPtr MaterialDownloadOperation::material() const
{
    std::lock_guard guard(m_fieldLock);
    return m_material;
}

void MaterialDownloadOperation::setMaterial(const PremiumMaterialItemPtr& material)
{
    std::lock_guard guard(m_fieldLock);
    m_material = material;
}

QByteArray MaterialDownloadOperation::xmlData() const
{
    std::lock_guard guard(m_fieldLock);
    return m_xmlData;
}

int MaterialDownloadOperation::canDownloadWithRequest(const platform::URLRequest& descriptionRequest)
{
    fetchDescription(descriptionRequest);
    return checkDescription();
}

void MaterialDownloadOperation::fetchDescription(const platform::URLRequest& descriptionRequest)
{
    platform::URLResponse response;
    QByteArray body;
    platform::URLError error;
    const bool sent = platform::URLConnection::sendSynchronousRequest(
        keptOnItsSite(descriptionRequest, kMaximumDescriptionSize), &response, &body, &error, &m_cancelRequested);
    std::lock_guard guard(m_fieldLock);
    m_xmlData = body;
    m_descriptionResponse = response;
    m_descriptionFetched = sent;
}

int MaterialDownloadOperation::checkDescription()
{
    QByteArray body;
    platform::URLResponse response;
    {
        std::lock_guard guard(m_fieldLock);
        if (!m_descriptionFetched)
            return PremiumMaterialController::kFailedDownload;
        body = m_xmlData;
        response = m_descriptionResponse;
    }
    if (body.isEmpty() || holdsNul(body))
        return PremiumMaterialController::kFailedDownload;
    // Exactly that type ("text/xml" or a "; charset" parameter is refused), and no error page.
    if (response.statusCode / 100 != 2 || response.valueForHTTPHeaderField("Content-Type").trimmed() != "application/xml")
        return PremiumMaterialController::kFailedDownload;
    const std::unique_ptr<platform::NSXMLDocument> document = platform::NSXMLDocument::fromData(body);
    if (!document || !document->rootElement())
        return PremiumMaterialController::kFailedDownload;
    PremiumMaterialItemPtr item = PremiumMaterialItem::materialWithXMLDocument(*document);
    setMaterial(item);
    // The folder must be one level below one of our print add-ons' template folders: the
    // add-on's name also becomes the liaison the manager requests.
    if (!isPlainName(item->addOnName()) || !isPlainName(item->themeId())
        || !PremiumMaterialResourceProvider::isPrintAddOnName(item->addOnName())
        || PremiumMaterialResourceProvider::addOnDataRoot().isEmpty())
        return PremiumMaterialController::kFailedDownload;
    const QFileInfo folder(item->path());
    if (folder.exists() || folder.isSymLink())
        return PremiumMaterialController::kAlreadyDownloaded;
    return 0;
}

bool MaterialDownloadOperation::preprocess()
{
    const PremiumMaterialItemPtr item = material();
    const bool entered = item && enterDownloadSection(item);
    m_entered.store(entered);
    setStatus(entered ? kDone : kFailed);
    return entered;
}

void MaterialDownloadOperation::connectionDidReceiveResponse(platform::URLConnection* connection,
                                                             const platform::URLResponse& response)
{
    GXURLConnectionOperation::connectionDidReceiveResponse(connection, response);
    // (The request refuses an archive longer than the cap itself, announced or not.)
    const bool isArchive = response.statusCode / 100 == 2
        && response.valueForHTTPHeaderField("Content-Type").trimmed() == "application/zip";
    if (isArchive)
        return;
    m_refused.store(true);
    stop();
    setData({});
    if (IGXURLConnectionOperationDelegate* d = delegate())
        d->operationDidFailWithError(this, platform::URLError { -1, QStringLiteral("not an archive"), false });
}

void MaterialDownloadOperation::connectionDidFailWithError(platform::URLConnection* connection,
                                                           const platform::URLError& error)
{
    m_refused.store(true);
    GXURLConnectionOperation::connectionDidFailWithError(connection, error);
}

bool MaterialDownloadOperation::postprocess()
{
    if (!m_entered.load()) {
        // Cancelled before it began, or the journal could not be written: nothing was started.
        setStatus(isCancelled() || m_cancelRequested.load() ? kCancelled : kFailed);
        return false;
    }
    const PremiumMaterialItemPtr item = material();
    const QByteArray archive = data();
    int outcome = kDone;
    const auto cancelled = [&] {
        if (isCancelled() || m_cancelRequested.load())
            outcome = kCancelled;
        return outcome != kDone;
    };
    // A cancel stops the transfer as a failure would: it is told apart first.
    if (!item) {
        outcome = kFailed;
    } else if (cancelled()) {
    } else if (archive.isEmpty() || m_refused.load()) {
        outcome = kFailed;
    } else {
        std::string why;
        const long unzipped = ziplib::GXZipLib::unzipData(archive.constData(), std::size_t(archive.size()),
                                                          QFile::encodeName(item->path()).toStdString(),
                                                          ziplib::GXZipLimits(), &why);
        if (unzipped != 0) {
            // The archive's fault, named (the entry, the size it declares, the cap it passes).
            qCWarning(lcMaterialDownload).noquote() << "the material" << item->path() << "cannot be unpacked:"
                                                    << QString::fromStdString(why);
            outcome = kFailed;
        }
        else if (!cancelled() && !QFileInfo(item->contentsPath()).isDir())
            outcome = kFailed;
        if (outcome == kDone && !cancelled()) {
            QSaveFile description(item->themeExInfoPath());
            const QByteArray xml = xmlData();
            if (!description.open(QIODevice::WriteOnly) || description.write(xml) != xml.size() || !description.commit())
                outcome = kFailed;
        }
        if (outcome == kDone && !cancelled()) {
            item->setDownloadDateTime(QDateTime::currentDateTime());
            if (!PremiumMaterialController::registerMaterial(item))
                outcome = kFailed;
        }
    }
    if (outcome == kDone) {
        leaveDownloadSection(item);
        setStatus(kDone);
        return true;
    }
    setStatus(outcome);
    if (!undo())
        return false; // the entry stays for the next activation
    if (item)
        leaveDownloadSection(item);
    return false;
}

void MaterialDownloadOperation::cancel()
{
    m_cancelRequested.store(true);
    GXURLConnectionOperation::cancel();
}

bool MaterialDownloadOperation::undo()
{
    const PremiumMaterialItemPtr item = material();
    if (!item)
        return true;
    const bool undone = PremiumMaterialController::rollbackRegisterMaterial(item);
    setMaterial(nullptr);
    return undone;
}

// ---- Journal ----------------------------------------------------------------------------------

QString MaterialDownloadOperation::journalPath()
{
    const QString folder = PremiumMaterialResourceProvider::premiumMaterialDataPath();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/.ticket");
}

bool MaterialDownloadOperation::enterDownloadSection(const PremiumMaterialItemPtr& material)
{
    std::lock_guard guard(journalLock());
    const QString path = journalPath();
    if (path.isEmpty() || !material)
        return false;
    QVariantMap file;
    QVariantList entries;
    if (QFileInfo::exists(path)) {
        if (auto read = platform::PropertyList::readDictionaryFile(path))
            file = *read;
        entries = file.value(QLatin1String(kJournal)).toList();
    }
    entries.append(entryFor(material));
    file.insert(QLatin1String(kJournal), entries);
    return platform::PropertyList::writeFile(path, file);
}

bool MaterialDownloadOperation::leaveDownloadSection(const PremiumMaterialItemPtr& material)
{
    std::lock_guard guard(journalLock());
    const QString path = journalPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    QVariantMap file;
    if (auto read = platform::PropertyList::readDictionaryFile(path))
        file = *read;
    const QVariantList entries = file.value(QLatin1String(kJournal)).toList();
    if (entries.size() <= 1) {
        QFile::remove(path);
        return true;
    }
    QVariantList kept;
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        if (entry.value(QLatin1String(kAddOn)).toString() != material->addOnName()
            || entry.value(QLatin1String(kTheme)).toString() != material->themeId())
            kept.append(value);
    }
    if (kept.isEmpty())
        return QFile::remove(path);
    file.insert(QLatin1String(kJournal), kept);
    return platform::PropertyList::writeFile(path, file);
}

void MaterialDownloadOperation::rollbackDownload()
{
    std::lock_guard guard(journalLock());
    const QString path = journalPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QVariantMap file;
    if (auto read = platform::PropertyList::readDictionaryFile(path))
        file = *read;
    QVariantList failed;
    for (const QVariant& value : file.value(QLatin1String(kJournal)).toList()) {
        const QVariantMap entry = value.toMap();
        if (!entry.contains(QLatin1String(kAddOn)) || !entry.contains(QLatin1String(kTheme)))
            continue;
        const QString addOn = entry.value(QLatin1String(kAddOn)).toString();
        const QString theme = entry.value(QLatin1String(kTheme)).toString();
        // The journal is a file on disk: what it names must stay below the add-on's folders
        // (an entry of an older version may hold a character new descriptions may not).
        if (!isOneComponent(addOn) || !isOneComponent(theme) || !PremiumMaterialResourceProvider::isPrintAddOnName(addOn))
            continue;
        if (!PremiumMaterialController::rollbackRegisterMaterial(PremiumMaterialItem::materialWithId(theme, addOn)))
            failed.append(value);
    }
    if (failed.isEmpty()) {
        QFile::remove(path);
        return;
    }
    file.insert(QLatin1String(kJournal), failed);
    platform::PropertyList::writeFile(path, file);
}
