/*
 * Talks to one printer through libcups, either a scheduler's queue or a printer reached directly,
 * to read what it offers, check options for conflicts and print PDFs. The factories queue() and
 * direct() load libcups and build the destination; the network work follows in Impl, where
 * connect() feeds ensureInfo(), and ensureCapabilities() turns that answer into a cached
 * PrinterCapabilities. submitPdf() builds on these and passes a job it had to abandon to
 * JobWithdrawal. The public calls that use the connection or the cached answers hold one lock
 * throughout, network waits included, and Impl's methods rely on it being held.
 */
#include "platform/print/CupsPrinter.h"

#include "platform/print/CupsLibrary.h"
#include "platform/print/CupsWatch.h"
#include "platform/print/JobWithdrawal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::print {

namespace {

// Only once cups::load() has answered true: every object of this file is made after it.
const cups::Functions& api()
{
    return cups::functions();
}

// Many libcups calls answer null for something absent; here that becomes a null QString, so
// callers need to test only for emptiness.
QString fromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Why libcups's last call failed. A connection closed before the answer came, or one never
// made, leaves its status "successful", whose text ("Success") would tell the user a failure
// went well: `otherwise` says what failed then.
QString lastFailure(const QString& otherwise = QStringLiteral("the printer's answer could not be read"))
{
    // libcups keeps its last error per thread, so this must be asked on the thread of the failed
    // call and before another libcups call replaces it.
    const QString text = fromUtf8(api().cupsLastErrorString());
    if (api().cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE || text.isEmpty())
        return otherwise;
    return text;
}

// "iso_a4_210x297mm_borderless" names the borderless variant of "iso_a4_210x297mm".
QString sizeNameOf(const char* media)
{
    QString name = fromUtf8(media);
    static const QString suffix = QStringLiteral("_borderless");
    if (name.endsWith(suffix))
        name.chop(suffix.size());
    return name;
}

QString memberKeyword(ipp_t* collection, const char* member)
{
    if (!collection)
        return {};
    // IPP_TAG_ZERO accepts a value of whatever type, since printers may send such a member as a
    // keyword or as a name.
    ipp_attribute_t* attr = api().ippFindAttribute(collection, member, IPP_TAG_ZERO);
    return attr ? fromUtf8(api().ippGetString(attr, 0, nullptr)) : QString();
}

// A null attribute, one the printer does not offer, gives an empty list; callers then take
// value(0) and get an empty default without a test of their own.
QStringList keywords(ipp_attribute_t* attr)
{
    QStringList out;
    for (int i = 0; attr && i < api().ippGetCount(attr); ++i)
        out.append(fromUtf8(api().ippGetString(attr, i, nullptr)));
    return out;
}

// As with keywords(), an absent attribute gives an empty list, whose value(0) is 0, the number
// that OptionList leaves out.
QList<int> integers(ipp_attribute_t* attr)
{
    QList<int> out;
    for (int i = 0; attr && i < api().ippGetCount(attr); ++i)
        out.append(api().ippGetInteger(attr, i));
    return out;
}

using cups::cancelPointer;
using cups::Watch;
using cups::Watching;

// Options as libcups takes them; freed with the object.
class OptionList {
public:
    ~OptionList() { api().cupsFreeOptions(m_count, m_options); }
    // An empty value is not sent, which leaves the choice to the printer's default. cupsAddOption
    // copies both strings, may move the array and returns the new count, so count and pointer have
    // to be updated together.
    void add(const char* name, const QString& value)
    {
        if (!value.isEmpty())
            m_count = api().cupsAddOption(name, value.toUtf8().constData(), m_count, &m_options);
    }
    // 0 and negative numbers stand for "not set" and are not sent.
    void add(const char* name, int value)
    {
        if (value > 0)
            m_count = api().cupsAddIntegerOption(name, value, m_count, &m_options);
    }
    int count() const { return m_count; }
    cups_option_t* options() const { return m_options; }

private:
    int m_count = 0;
    cups_option_t* m_options = nullptr;
};

} // namespace

// `dest` is set by the factories and lives as long as the object. `info` and `caps` are filled on
// demand and dropped together by refresh(), while `http` may be null even when both are there, as
// after leaveJob(). A method that needs the connection therefore cannot take `info` as a sign of
// it.
struct CupsPrinter::Impl {
    QString name;
    QString uri;
    bool direct = false;
    cups_dest_t* dest = nullptr;
    http_t* http = nullptr; // to the printer, or to the scheduler for a queue
    cups_dinfo_t* info = nullptr;
    std::optional<PrinterCapabilities> caps;
    // Not recursive: the public methods take it once, and nothing in Impl may take it again.
    std::mutex lock;
    // Where `http` goes.
    QByteArray connectedHost;
    int connectedPort = 0;
    http_encryption_t connectedEncryption = HTTP_ENCRYPTION_IF_REQUESTED;

    ~Impl()
    {
        if (info)
            api().cupsFreeDestInfo(info);
        if (dest)
            api().cupsFreeDests(1, dest);
        if (http)
            api().httpClose(http);
    }

    // A connection of the object's own, so that its calls can be watched: to the printer's
    // host for a direct printer, to the scheduler the client settings name for a queue.
    bool connect(QString* error, const PrinterWait& wait)
    {
        // At least a second, however short the time-out asked for: 200 becomes 1000, 5000 stays.
        const int msec = std::max(1000, wait.timeoutMsec);
        if (http) {
            // httpReconnect2 answers 0 on success and renews the connection within the same
            // http_t. If that fails the old object is closed and cleared, and a wholly new
            // connection is tried below.
            if (api().httpReconnect2(http, msec, cancelPointer(wait)) == 0)
                return true;
            api().httpClose(http);
            http = nullptr;
        }
        QByteArray host;
        int port = 0;
        http_encryption_t encryption = api().cupsEncryption();
        if (direct) {
            char scheme[32], user[256], hostName[256], resource[1024];
            // Statuses below HTTP_URI_STATUS_OK are the failures. For an ipp address without a
            // port, libcups fills in 631.
            if (api().httpSeparateURI(HTTP_URI_CODING_ALL, uri.toUtf8().constData(), scheme, sizeof scheme, user,
                                sizeof user, hostName, sizeof hostName, &port, resource,
                                sizeof resource) < HTTP_URI_STATUS_OK) {
                if (error)
                    *error = QStringLiteral("bad printer address");
                return false;
            }
            host = hostName;
            // An ipps printer must be spoken to over TLS from the first byte; for ipp it is used
            // only when asked for. A queue keeps the encryption of the client settings.
            encryption = qstrcmp(scheme, "ipps") == 0 ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
        } else {
            host = api().cupsServer();
            port = api().ippPort();
        }
        // AF_UNSPEC allows both IPv4 and IPv6, and the 1 asks for a blocking connection; the time
        // limit and the cancel pointer bound the wait.
        http = api().httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, encryption, 1, msec, cancelPointer(wait));
        // Kept for leaveJob(), which must name the place the job went to. A later reconnect goes
        // to the same place, so the values stay right.
        if (http) {
            connectedHost = host;
            connectedPort = port;
            connectedEncryption = encryption;
        }
        if (!http && error)
            *error = wait.isCancelled() ? QStringLiteral("cancelled")
                                        : lastFailure(QStringLiteral("the printer cannot be reached"));
        return http != nullptr;
    }

    // Returns at once when the description is already there, without touching the connection.
    // Callers about to send something have to call connect() themselves, as submitPdf() does.
    bool ensureInfo(QString* error, const PrinterWait& wait, PrintOutcome* outcome)
    {
        if (info)
            return true;
        // `outcome` is optional for the caller; returning false from here lets each failure set it
        // and leave in one statement.
        auto fail = [&](PrintOutcome why) {
            if (outcome)
                *outcome = why;
            return false;
        };
        if (!connect(error, wait))
            return fail(wait.isCancelled() ? PrintOutcome::Cancelled : PrintOutcome::Unreachable);
        Watch watch(wait);
        {
            Watching watching(http, &watch);
            // Asks the printer for its attributes and keeps the answer; the later searches for
            // supported and default values work from it.
            info = api().cupsCopyDestInfo(http, dest);
        }
        if (info)
            return true;
        // The watch is consulted before libcups, because a call broken off by it leaves a libcups
        // error that would not tell the user of the cancelling or the time-out.
        if (error)
            *error = watch.cancelled ? QStringLiteral("cancelled")
                : watch.timedOut     ? QStringLiteral("the printer did not answer")
                                     : lastFailure();
        return fail(watch.why());
    }

    // Reads what the printer offers, once. A queue that offers no paper at all has no
    // description of its printer (a raw queue, or one whose printer never answered): when the
    // printer its scheduler sends to cannot be reached either, it is as unreachable as a
    // printer reached directly, rather than a queue that takes jobs it can never print.
    bool ensureCapabilities(QString* error, const PrinterWait& wait, PrintOutcome* outcome)
    {
        if (caps)
            return true;
        if (!ensureInfo(error, wait, outcome))
            return false;
        // The local variable hides the method of the same name, hence `this->`.
        PrinterCapabilities read = this->read();
        // The probe costs a connection, so it comes last and is made only for a queue without any
        // paper size.
        if (!direct && read.media.isEmpty() && !deviceAnswers(wait)) {
            if (error)
                *error = QStringLiteral("the queue's printer cannot be reached");
            if (outcome)
                *outcome = wait.isCancelled() ? PrintOutcome::Cancelled : PrintOutcome::Unreachable;
            return false;
        }
        // Stored only on success. After a failed probe `info` stays but `caps` is empty, so the
        // next call reads again and probes again without a new request for the description.
        caps = read;
        return true;
    }

    // Whether something answers at the address the scheduler sends the queue's jobs to; also
    // true when the address is not one of a network printer (a USB printer, say).
    bool deviceAnswers(const PrinterWait& wait)
    {
        const QByteArray device = api().cupsGetOption("device-uri", dest->num_options, dest->options);
        char scheme[32], user[256], hostName[256], resource[1024];
        int port = 0;
        // Without a usable host and port there is nothing to probe, and that is no sign of a
        // missing printer, so the queue gets the benefit of the doubt.
        if (device.isEmpty()
            || api().httpSeparateURI(HTTP_URI_CODING_ALL, device.constData(), scheme, sizeof scheme, user, sizeof user,
                                     hostName, sizeof hostName, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK
            || !hostName[0] || port <= 0)
            return true;
        static const char* const network[] = {"ipp", "ipps", "http", "https", "socket", "lpd"};
        // The scheme decides: a usb address, for instance, is on no network and passes unprobed.
        if (std::none_of(std::begin(network), std::end(network), [&](const char* name) { return qstrcmp(scheme, name) == 0; }))
            return true;
        // Only a connection is made and no request sent, and without TLS, so it also works for
        // socket and lpd, which do not speak HTTP. The wait lies between 1 and 10 seconds: a
        // time-out of 60000 is cut to 10000, one of 300 raised to 1000.
        http_t* probe = api().httpConnect2(hostName, port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                           std::max(1000, std::min(wait.timeoutMsec, 10000)), cancelPointer(wait));
        if (!probe)
            return false;
        api().httpClose(probe);
        return true;
    }

    // The attribute belongs to `info`: it is null when the printer does not offer the option, is
    // not to be freed here, and ends with cupsFreeDestInfo.
    ipp_attribute_t* supported(const char* option) { return api().cupsFindDestSupported(http, dest, info, option); }
    ipp_attribute_t* byDefault(const char* option) { return api().cupsFindDestDefault(http, dest, info, option); }

    // Needs `http` and `info`. Values are copied into Qt types, so the result does not depend on
    // libcups's memory afterwards.
    PrinterCapabilities read()
    {
        PrinterCapabilities c;
        const int count = api().cupsGetDestMediaCount(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
        for (int i = 0; i < count; ++i) {
            cups_size_t size;
            if (!api().cupsGetDestMediaByIndex(http, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                continue;
            MediaSizeVariant m;
            // The margins tell variants apart once the suffix is gone: a size and its borderless
            // form become two entries with one name. Measures are in hundredths of a millimetre,
            // so A4 is 21000 by 29700.
            m.name = sizeNameOf(size.media);
            m.width = size.width;
            m.length = size.length;
            m.bottom = size.bottom;
            m.left = size.left;
            m.right = size.right;
            m.top = size.top;
            c.media.append(m);
            // Queues made from what an IPP Everywhere printer advertises have no names for
            // their media (libcups answers none, or the size's own keyword).
            const QString localized = fromUtf8(api().cupsLocalizeDestMedia(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size));
            // A name is stored only if it says more than the keyword does, and the first one found
            // for a size is kept. Borderless variants are passed over so that their wording does
            // not become the name of the plain size.
            if (!m.isBorderless() && !c.mediaNames.contains(m.name) && !localized.trimmed().isEmpty()
                && localized != m.name && localized != fromUtf8(size.media))
                c.mediaNames.insert(m.name, localized);
        }
        ipp_attribute_t* mediaColDefault = byDefault("media-col");
        ipp_t* colDefault = mediaColDefault ? api().ippGetCollection(mediaColDefault, 0) : nullptr;
        if (ipp_attribute_t* media = byDefault("media"))
            c.defaultMedia = sizeNameOf(api().ippGetString(media, 0, nullptr));
        // Some printers give the default size only inside the default media collection.
        if (c.defaultMedia.isEmpty())
            c.defaultMedia = memberKeyword(colDefault, "media-size-name");
        // fill() looks at this to choose between a media collection and a plain size name.
        c.mediaColSupported = supported("media-col") != nullptr;

        c.mediaTypes = keywords(supported("media-type"));
        // The collection describes the paper loaded by default as a whole, so its member goes
        // before the separate attribute, which serves as the fallback; the source below is treated
        // alike.
        c.defaultMediaType = memberKeyword(colDefault, "media-type");
        if (c.defaultMediaType.isEmpty())
            c.defaultMediaType = keywords(byDefault("media-type")).value(0);
        c.mediaSources = keywords(supported("media-source"));
        c.defaultMediaSource = memberKeyword(colDefault, "media-source");
        if (c.defaultMediaSource.isEmpty())
            c.defaultMediaSource = keywords(byDefault("media-source")).value(0);
        const std::pair<const char*, const QStringList*> named[] = {{"media-type", &c.mediaTypes},
                                                                    {"media-source", &c.mediaSources}};
        for (const auto& [attribute, values] : named) {
            for (const QString& value : *values) {
                // The attribute is part of the key, as in "media-type/auto", because type and
                // source can share a keyword and still need different names.
                c.valueNames.insert(QLatin1String(attribute) + QLatin1Char('/') + value,
                                    fromUtf8(api().cupsLocalizeDestValue(http, dest, info, attribute, value.toUtf8().constData())));
            }
        }

        c.qualities = integers(supported("print-quality"));
        c.defaultQuality = integers(byDefault("print-quality")).value(0);
        c.sides = keywords(supported("sides"));
        c.defaultSides = keywords(byDefault("sides")).value(0);
        c.colorModes = keywords(supported("print-color-mode"));
        c.defaultColorMode = keywords(byDefault("print-color-mode")).value(0);
        c.orientations = integers(supported("orientation-requested"));
        c.defaultOrientation = integers(byDefault("orientation-requested")).value(0);

        if (ipp_attribute_t* resolution = byDefault("printer-resolution")) {
            int y = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            // The horizontal value is returned, the vertical one and the unit come through the
            // pointers.
            int x = api().ippGetResolution(resolution, 0, &y, &units);
            if (units == IPP_RES_PER_CM) {
                // Rounded to whole dots per inch: 118 per centimetre is 299.72, which becomes 300.
                x = int(x * 2.54 + 0.5);
                y = int(y * 2.54 + 0.5);
            }
            c.resolutionX = x;
            c.resolutionY = y;
        }
        if (ipp_attribute_t* copies = supported("copies")) {
            // Usually a range, whose upper end counts: 1 to 99 gives 99. A single number is taken
            // as the limit itself, and anything below 1 becomes 1.
            int upper = 1;
            if (api().ippGetValueTag(copies) == IPP_TAG_RANGE)
                api().ippGetRange(copies, 0, &upper);
            else
                upper = api().ippGetInteger(copies, 0);
            c.copiesMax = upper > 0 ? upper : 1;
        }
        return c;
    }

    // Hands a job the printer may hold (`jobId` 0: its creation was never answered) over to
    // be taken back, with the connection it went over; the next call connects anew.
    void leaveJob(int jobId, const QByteArray& jobName)
    {
        char scheme[32], user[256], hostName[256], resource[1024];
        int port = 0;
        JobWithdrawal::Job job;
        job.host = connectedHost.toStdString();
        job.port = connectedPort;
        job.encryption = int(connectedEncryption);
        job.printerUri = uri.toStdString();
        // The address is split only for its resource path; if that fails the job keeps its default
        // resource.
        if (api().httpSeparateURI(HTTP_URI_CODING_ALL, uri.toUtf8().constData(), scheme, sizeof scheme, user, sizeof user,
                                  hostName, sizeof hostName, &port, resource, sizeof resource) >= HTTP_URI_STATUS_OK)
            job.resource = resource;
        if (const char* name = api().cupsUser())
            job.user = name;
        job.jobName = jobName.toStdString();
        job.jobId = jobId;
        // Ownership of the connection moves to the job. Clearing `http` keeps the destructor from
        // closing it and makes connect() open a new one.
        job.connection = http;
        http = nullptr;
        JobWithdrawal::withdraw(std::move(job));
    }

    void fill(OptionList* list, const PrintJobOptions& o, bool withJobAttributes)
    {
        // A collection needs both measures and a printer that takes one; `caps` must have been
        // read for that to be known. Media type and source travel only inside it, while the other
        // branch sends the size by name.
        if (o.width > 0 && o.length > 0 && caps && caps->mediaColSupported) {
            QString col = QStringLiteral("{media-size={x-dimension=%1 y-dimension=%2}").arg(o.width).arg(o.length);
            // Margins go together or not at all. 0 is a real value, a borderless edge, and
            // negative means not set: four zeros are sent, but a single -1 leaves all four to the
            // printer.
            if (o.bottom >= 0 && o.left >= 0 && o.right >= 0 && o.top >= 0) {
                col += QStringLiteral(" media-bottom-margin=%1 media-left-margin=%2 media-right-margin=%3 media-top-margin=%4")
                           .arg(o.bottom)
                           .arg(o.left)
                           .arg(o.right)
                           .arg(o.top);
            }
            if (!o.mediaType.isEmpty())
                col += QStringLiteral(" media-type=") + o.mediaType;
            if (!o.mediaSource.isEmpty())
                col += QStringLiteral(" media-source=") + o.mediaSource;
            col += QLatin1Char('}');
            list->add("media-col", col);
        } else {
            list->add("media", o.media);
        }
        // Empty strings and numbers below 1 are dropped by add(), so unset options need no test
        // here.
        list->add("print-quality", o.quality);
        list->add("sides", o.sides);
        list->add("print-color-mode", o.colorMode);
        list->add("orientation-requested", o.orientation);
        // Copies belong to a real job; the check in conflicts() leaves them out.
        if (withJobAttributes)
            list->add("copies", o.copies);
    }
};

CupsPrinter::CupsPrinter(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}

// Defined here because the unique_ptr can only destroy Impl where that type is complete.
CupsPrinter::~CupsPrinter() = default;

std::unique_ptr<CupsPrinter> CupsPrinter::queue(const QString& name)
{
    // load() stands last, so an empty name does not bring in the library, and before the first
    // api() call, which needs it.
    if (name.isEmpty() || !cups::load())
        return nullptr;
    // The scheduler the client settings name now, not the one this thread first found.
    api().cupsSetServer(nullptr);
    // The lookup returns an allocated destination, which Impl takes over and frees.
    cups_dest_t* dest = api().cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
    if (!dest)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    impl->dest = dest;
    impl->uri = fromUtf8(api().cupsGetOption("printer-uri-supported", dest->num_options, dest->options));
    return std::unique_ptr<CupsPrinter>(new CupsPrinter(std::move(impl)));
}

// Builds the destination from an entry the caller already has, so the scheduler is not asked. The
// address is required, since the print calls have no other source for it here.
std::unique_ptr<CupsPrinter> CupsPrinter::queue(const PrinterQueue& listed)
{
    if (listed.name.isEmpty() || listed.uri.isEmpty() || !cups::load())
        return nullptr;
    cups_dest_t* dest = nullptr;
    const QByteArray name = listed.name.toUtf8();
    // Starts from an empty list, so the answer must be a count of 1. The list of one is later
    // freed with cupsFreeDests(1, dest).
    if (api().cupsAddDest(name.constData(), nullptr, 0, &dest) != 1 || !dest)
        return nullptr;
    // What libcups's own lookup would have given the queue and this layer reads of it.
    const std::pair<const char*, QString> options[] = {{"printer-uri-supported", listed.uri},
                                                       {"device-uri", listed.deviceUri},
                                                       {"printer-info", listed.info}};
    for (const auto& [option, value] : options) {
        // Adding may move the option array, so the destination's count and pointer are both
        // renewed with each addition.
        if (!value.isEmpty())
            dest->num_options = api().cupsAddOption(option, value.toUtf8().constData(), dest->num_options, &dest->options);
    }
    auto impl = std::make_unique<Impl>();
    impl->name = listed.name;
    impl->dest = dest;
    impl->uri = listed.uri;
    return std::unique_ptr<CupsPrinter>(new CupsPrinter(std::move(impl)));
}

std::unique_ptr<CupsPrinter> CupsPrinter::direct(const QString& name, const QString& uri)
{
    // Only IPP addresses are taken, with the scheme in lower case; other protocols cannot answer
    // the attribute requests made later.
    if (name.isEmpty() || !(uri.startsWith(QLatin1String("ipp://")) || uri.startsWith(QLatin1String("ipps://")))
        || !cups::load())
        return nullptr;
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    // Parsed here just to refuse a bad address or one without a host early; connect() splits it
    // again when it is needed.
    if (api().httpSeparateURI(HTTP_URI_CODING_ALL, uri.toUtf8().constData(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK || !host[0])
        return nullptr;
    cups_dest_t* dest = api().cupsGetDestWithURI(name.toUtf8().constData(), uri.toUtf8().constData());
    if (!dest)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    impl->uri = uri;
    impl->direct = true;
    impl->dest = dest;
    return std::unique_ptr<CupsPrinter>(new CupsPrinter(std::move(impl)));
}

// Read without the lock, like uri() and isDirect(): the factories set these fields before anyone
// else has the object, and they do not change afterwards.
QString CupsPrinter::name() const
{
    return d->name;
}

QString CupsPrinter::uri() const
{
    return d->uri;
}

bool CupsPrinter::isDirect() const
{
    return d->direct;
}

// The first successful call does the network work and later ones return a copy of the cached
// answer until refresh(). On failure `error` and `outcome` are filled if given.
std::optional<PrinterCapabilities> CupsPrinter::capabilities(QString* error, const PrinterWait& wait,
                                                             PrintOutcome* outcome)
{
    std::lock_guard<std::mutex> guard(d->lock);
    if (!d->ensureCapabilities(error, wait, outcome))
        return std::nullopt;
    return d->caps;
}

void CupsPrinter::refresh()
{
    std::lock_guard<std::mutex> guard(d->lock);
    // Description and capabilities go together, as the second is derived from the first. The
    // connection is kept and renewed by the next call that needs it.
    if (d->info)
        api().cupsFreeDestInfo(d->info);
    d->info = nullptr;
    d->caps.reset();
}

bool CupsPrinter::conflicts(const PrintJobOptions& others, const QString& option, const QString& value)
{
    std::lock_guard<std::mutex> guard(d->lock);
    // Never contacts the printer to learn its options: before capabilities() has succeeded in
    // reading them, nothing counts as a conflict.
    if (!d->info)
        return false;
    OptionList list;
    d->fill(&list, others, false);
    int numConflicts = 0, numResolved = 0;
    cups_option_t* conflicts = nullptr;
    cups_option_t* resolved = nullptr;
    const int answer = api().cupsCopyDestConflicts(d->http, d->dest, d->info, list.count(), list.options(),
                                             option.toUtf8().constData(), value.toUtf8().constData(), &numConflicts,
                                             &conflicts, &numResolved, &resolved);
    // libcups allocates both lists for the caller. Only the yes or no is wanted, so they are freed
    // unread.
    api().cupsFreeOptions(numConflicts, conflicts);
    api().cupsFreeOptions(numResolved, resolved);
    // 1 is a conflict, 0 none and -1 an error, so a check that could not be made does not block
    // the choice.
    return answer == 1;
}

// Prepares printer, connection and file, creates the job, streams the document and closes it.
// Success is the one return from inside the sending block; other ways out of it pass through
// gaveUp(), then withdraw the job if the printer may hold it.
PrintSubmission CupsPrinter::submitPdf(const QString& pdfPath, const PrintJobOptions& options, const PrinterWait& wait)
{
    std::lock_guard<std::mutex> guard(d->lock);
    PrintSubmission result;
    QString error;
    PrintOutcome why = PrintOutcome::Unreachable;
    if (!d->ensureCapabilities(&error, wait, &why)) {
        result.cancelled = why == PrintOutcome::Cancelled;
        result.timedOut = why == PrintOutcome::NotAnswering;
        result.status = int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
        result.message = error;
        return result;
    }
    // Cached capabilities prove nothing about the connection, which may have gone idle since or
    // been handed away by leaveJob(), so it is renewed before each job.
    if (!d->connect(&error, wait)) {
        result.cancelled = wait.isCancelled();
        result.status = int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
        result.message = error;
        return result;
    }
    result.connected = true;
    // Opened before the job is created, so an unreadable file leaves nothing behind at the
    // printer.
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = int(IPP_STATUS_ERROR_DOCUMENT_ACCESS);
        result.message = file.errorString();
        return result;
    }

    OptionList list;
    d->fill(&list, options, true);
    int jobId = 0;
    const QByteArray title = options.title.toUtf8();
    Watch watch(wait);
    // Records why sending stopped. It has to run before further libcups calls, since lastFailure()
    // reads the error of the latest one.
    auto gaveUp = [&](ipp_status_t status) {
        result.status = int(status);
        result.cancelled = watch.cancelled;
        result.timedOut = watch.timedOut;
        result.message = watch.cancelled ? QStringLiteral("cancelled")
            : watch.timedOut             ? QStringLiteral("the printer did not answer")
                                         : lastFailure();
    };
    // Set when the printer may hold (part of) the job.
    bool left = false;
    {
        Watching watching(d->http, &watch);
        // A printer busy with another job is asked again, as long as the time-out allows.
        ipp_status_t status = IPP_STATUS_OK;
        QElapsedTimer busy;
        busy.start();
        for (;;) {
            status = api().cupsCreateDestJob(d->http, d->dest, d->info, &jobId, title.constData(), list.count(),
                                       list.options());
            // Only "busy" is worth another try, and only while neither the watch nor the overall
            // time-out has run out.
            if (status != IPP_STATUS_ERROR_BUSY || watch.gaveUp() || busy.elapsed() >= wait.timeoutMsec)
                break;
            // Half a second between attempts, slept in steps of 50 ms so that a cancel is noticed
            // quickly.
            for (int i = 0; i < 10 && !wait.isCancelled(); ++i)
                QThread::msleep(50);
            if (wait.isCancelled()) {
                watch.cancelled = true;
                break;
            }
            watch.progressed();
        }
        // A success status without a job number is a failure too: there would be nothing to attach
        // the document to.
        if (watch.gaveUp() || status > IPP_STATUS_OK_EVENTS_COMPLETE || jobId <= 0) {
            gaveUp(status);
            // The connection counts as lost when the watch gave up, and for the two statuses that
            // stand for no proper answer; another refusal means the printer was reached and said
            // no.
            result.connected = !watch.gaveUp() && status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                && status != IPP_STATUS_ERROR_INTERNAL;
            // Given up while the printer had the request: it may yet make the job.
            left = watch.gaveUp() && status != IPP_STATUS_ERROR_BUSY;
            // 0 tells leaveJob() that no job number is known.
            jobId = std::max(jobId, 0);
        } else {
            watch.progressed();
            const QByteArray documentName = (options.documentName.isEmpty() ? options.title : options.documentName).toUtf8();
            // The final 1 marks this as the job's last document. HTTP_STATUS_CONTINUE is the
            // go-ahead for the data; with another answer the loop below does not run.
            bool sent = api().cupsStartDestDocument(d->http, d->dest, d->info, jobId, documentName.constData(),
                                                    CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
            std::vector<char> buffer(64 * 1024);
            while (sent && !wait.isCancelled()) {
                // A file of 150000 bytes goes out as 65536, 65536 and 18928, then a read of 0 ends
                // the loop with `sent` still true. A negative count is a read error and clears it,
                // so a cut-off document is not taken for a whole one.
                const qint64 n = file.read(buffer.data(), qint64(buffer.size()));
                if (n < 0)
                    sent = false;
                if (n <= 0)
                    break;
                sent = api().cupsWriteRequestData(d->http, buffer.data(), size_t(n)) == HTTP_STATUS_CONTINUE;
                watch.progressed();
            }
            // A cancel seen by the loop between two calls may not have reached the watch, which
            // the steps below rely on.
            if (wait.isCancelled())
                watch.cancelled = true;
            // After giving up, the document is not finished, since that would wait for the printer
            // once more. After a failed write it still is, because the status that comes back can
            // say more than the failure itself.
            const ipp_status_t finished = watch.gaveUp() ? IPP_STATUS_ERROR_INTERNAL
                                                         : api().cupsFinishDestDocument(d->http, d->dest, d->info);
            if (!watch.gaveUp() && sent && finished <= IPP_STATUS_OK_EVENTS_COMPLETE) {
                result.status = int(finished);
                result.message = fromUtf8(api().cupsLastErrorString());
                result.jobId = jobId;
                return result;
            }
            // When the sending failed but finishing reported success, the success is replaced by
            // an internal error, so a failed result does not carry a good status.
            gaveUp(finished > IPP_STATUS_OK_EVENTS_COMPLETE ? finished : IPP_STATUS_ERROR_INTERNAL);
            // The job was created, so the printer has at least that much of it.
            left = true;
        }
    }
    // Not printed, but the printer may have the job or part of its document: it is taken
    // back, now when the printer answers, else as soon as it answers again.
    if (left) {
        result.jobLeft = true;
        d->leaveJob(jobId, title);
    }
    return result;
}

} // namespace platform::print
