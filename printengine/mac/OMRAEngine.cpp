/*
 * Keeps one entry per listed printer and routes item calls through it: find the entry, read the
 * printer's settings if that was not tried, then use the driver under the entry's lock. Listings
 * replace the printer maps on the main thread, while workers hold shared pointers to the back end
 * or entry they use. An entry's `reading` flag lets calls answer kBusy instead of blocking on that
 * lock while a search reads. Printing renders to a temporary PDF first, then reads the settings if
 * needed and sends the file.
 */
#include "printengine/mac/OMRAEngine.h"

#include "printengine/mac/OMRABackendLoader.h"
#include "printengine/mac/OMRAPrintRenderer.h"
#include "printengine/mac/OMRAPrinterWait.h"

#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <thread>

OMRAEngine::OMRAEngine()
    : m_backendName(OMRABackendLoader::configuredName())
{
}

OMRAEngine& OMRAEngine::shared()
{
    // Built on the first call and kept until exit, so the environment picks the initial back end
    // name once.
    static OMRAEngine engine;
    return engine;
}

void OMRAEngine::setBackendName(const QString& name)
{
    // Repeating the current name after a load attempt changes nothing, even when that attempt
    // failed.
    if (name == m_backendName && m_loadTried)
        return;
    // Drops the maps' drivers before the engine's own reference to the back end that opened them.
    // A call in progress may still hold either through its shared pointer.
    m_printers.clear();
    m_identities.clear();
    m_order.clear();
    m_enumerated = false;
    m_backend.reset();
    m_loadTried = false;
    m_backendError.clear();
    m_backendName = name;
}

OMRABackend* OMRAEngine::backend()
{
    if (!m_loadTried) {
        // Set before loading, so a failed load is not repeated on each call; the null back end and
        // its error stay until another name is set.
        m_loadTried = true;
        m_backend = std::shared_ptr<OMRABackend>(OMRABackendLoader::load(m_backendName, &m_backendError));
    }
    return m_backend.get();
}

int OMRAEngine::enumPrinters(unsigned mode, QStringList* names)
{
    if (!names)
        return OMRAResult::kNullArgument;
    names->clear();
    backend();
    // An own reference keeps this back end alive through the wait, even if setBackendName() drops
    // the engine's meanwhile.
    const std::shared_ptr<OMRABackend> back = m_backend;
    if (!back)
        return OMRAResult::kNoEngine;
    std::unique_ptr<OMRAPrinterList> list;
    const int result = OMRAPrinterWait::run(QCoreApplication::translate("OMRAEngine", "Looking for printers…"),
                                            [&list, back, mode](const platform::print::PrinterWait& wait) {
                                                list = back->listPrinters(mode, wait);
                                                return list ? list->result : OMRAResult::kFailed;
                                            });
    // The printer maps are still untouched here, so a failed or cancelled listing keeps the
    // earlier printers, while `names` is left empty.
    if (result != OMRAResult::kSuccess)
        return result;
    // Another back end was chosen meanwhile: this answer is not its.
    if (back != m_backend)
        return OMRAResult::kCancelled;
    return takeListing(back.get(), *list, names);
}

// Builds new maps beside the old ones and swaps them in at the end. Both enumPrinters() and
// searchPrinters() come here after checking that `back` is still the current back end.
int OMRAEngine::takeListing(OMRABackend* back, const OMRAPrinterList& list, QStringList* names)
{
    // The back end takes over the listing before it is asked for identities and drivers from it.
    back->usePrinters(list);
    const QStringList& listed = list.names;
    // Drivers of printers that are still listed are kept, so that their current values
    // survive a new enumeration; those of printers that went away are dropped.
    QMap<QString, std::shared_ptr<Printer>> printers;
    QMap<QString, QString> identities;
    QStringList order;
    for (const QString& name : listed) {
        // Empty and repeated names are skipped: "A", "", "A" gives one entry, and `order` keeps
        // the place of the first.
        if (name.isEmpty() || printers.contains(name))
            continue;
        const QString identity = back->printerIdentity(name);
        std::shared_ptr<Printer> printer;
        // The same name with another identity counts as another printer and gets a fresh driver.
        // For a name not seen before, an empty identity also matches here, but the old map then
        // gives null and the driver is opened below.
        if (m_identities.value(name) == identity)
            printer = m_printers.value(name);
        if (!printer) {
            std::unique_ptr<OMRAPrinterDriver> driver = back->openPrinter(name);
            // A printer that cannot be opened is left out of the list; the others are still taken
            // and the result stays kSuccess.
            if (!driver)
                continue;
            printer = std::make_shared<Printer>();
            printer->driver = std::move(driver);
        }
        // A printer whose read failed is asked again on its next use.
        if (printer->prepared != OMRAResult::kSuccess && !printer->reading)
            printer->tried = false;
        printers.insert(name, printer);
        identities.insert(name, identity);
        order.append(name);
    }
    // The two maps and the order change together and hold the same names. A replaced entry lives
    // on for as long as a running call or worker holds it.
    m_printers = printers;
    m_identities = identities;
    m_order = order;
    m_enumerated = true;
    if (names)
        *names = order;
    return OMRAResult::kSuccess;
}

OMRAPrinterSearchHandle::OMRAPrinterSearchHandle()
    : m_done(std::make_shared<std::atomic_bool>(false))
{
}

namespace {

// Runs `work` on a thread of its own and hands its result to `then` on the main thread. The
// thread holds only what the lambdas own, so it may outlive whoever started it.
template <class Result>
void offMainThread(std::function<Result()> work, std::function<void(Result)> then)
{
    std::thread([work = std::move(work), then = std::move(then)]() mutable {
        auto result = std::make_shared<Result>(work());
        platform::MainThread::run([then = std::move(then), result]() mutable { then(std::move(*result)); }, false);
    }).detach();
}

} // namespace

// Two worker steps with a main thread step after each: list, take the list and choose, read,
// deliver. The engine's maps are touched only in the main thread steps; the workers get the back
// end or the entry by shared pointer.
std::unique_ptr<OMRAPrinterSearchHandle> OMRAEngine::searchPrinters(unsigned mode, QObject* context, Choose choose,
                                                                   SearchDone done)
{
    auto handle = std::make_unique<OMRAPrinterSearchHandle>();
    const std::shared_ptr<std::atomic_bool> finished = handle->m_done;
    // The listing and the reading each get a copy of the handle's wait with its own time-out, and
    // giving up relies on the copies seeing the handle's cancel request. With a general time-out
    // of 8000 ms the listing gets 5000 and the reading 8000; with 3000 both get 3000.
    platform::print::PrinterWait listing = handle->m_wait;
    listing.timeoutMsec = std::min(kListingQuietMsec, OMRAPrinterWait::timeoutMsec());
    platform::print::PrinterWait reading = handle->m_wait;
    reading.timeoutMsec = std::min(kReadingQuietMsec, OMRAPrinterWait::timeoutMsec());
    const QPointer<QObject> receiver(context);
    // The answer, on the main thread, unless the search was given up or its asker has gone.
    auto deliver = [finished, listing, receiver, done](const OMRAPrinterSearch& search) {
        // Set before the checks, so isRunning() is already false inside `done`, and also turns
        // false when the answer is dropped. A null context gives a null receiver, so `done` is
        // then never called.
        finished->store(true);
        if (!listing.isCancelled() && receiver && done)
            done(search);
    };

    backend();
    const std::shared_ptr<OMRABackend> back = m_backend;
    if (!back) {
        OMRAPrinterSearch search;
        search.result = OMRAResult::kNoEngine;
        // Queued rather than called, so that even this early answer comes after the caller has
        // received the handle.
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [deliver, search] { deliver(search); });
        return handle;
    }
    offMainThread<std::shared_ptr<OMRAPrinterList>>(
        [back, mode, listing]() -> std::shared_ptr<OMRAPrinterList> { return back->listPrinters(mode, listing); },
        [this, back, listing, reading, choose, deliver](std::shared_ptr<OMRAPrinterList> list) {
            // Goes through deliver() just to mark the search finished; the cancelled wait keeps
            // `done` from being called. The list is not taken, so the current printers stay.
            if (listing.isCancelled())
                return deliver({});
            OMRAPrinterSearch search;
            search.result = list ? list->result : OMRAResult::kFailed;
            // The back end was replaced while the worker listed, so its printers must not enter
            // the maps of the new one.
            if (search.result == OMRAResult::kSuccess && back != m_backend)
                search.result = OMRAResult::kCancelled;
            if (search.result != OMRAResult::kSuccess)
                return deliver(search);
            takeListing(back.get(), *list, &search.printers);
            search.defaultName = list->defaultName;
            if (search.printers.isEmpty())
                return deliver(search);
            search.chosen = choose ? choose(search.printers, search.defaultName) : QString();
            // A choice that is not listed, the empty one included, becomes the first printer: with
            // "A" and "B" listed, a remembered "C" gives "A".
            if (!search.printers.contains(search.chosen))
                search.chosen = search.printers.first();
            const std::shared_ptr<Printer> entry = printerEntry(search.chosen);
            if (!entry)
                return deliver(search);
            // Not waited for here: a read under way elsewhere holds the lock, and the worker
            // below waits for it instead.
            if (entry->lock.try_lock()) {
                // Settings that were read before need no second worker; `prepared` keeps its
                // initial kSuccess.
                const bool prepared = entry->driver->isPrepared();
                entry->lock.unlock();
                if (prepared)
                    return deliver(search);
            }
            // A failure that is still on record after the listing was taken is passed on without
            // asking the printer again.
            if (entry->tried && entry->prepared != OMRAResult::kSuccess) {
                search.prepared = entry->prepared;
                return deliver(search);
            }
            // Raised on the main thread before the worker starts, so no call made there in between
            // can find the flag down and then block on the lock.
            entry->reading = true;
            offMainThread<int>(
                [entry, reading]() {
                    int result;
                    {
                        std::lock_guard<std::mutex> guard(entry->lock);
                        result = entry->driver->prepare(reading);
                    }
                    // The outcome is stored before `tried`, and `reading` is lowered last: whoever
                    // sees the flag down after this read also finds its result, not a stale one.
                    entry->prepared = result;
                    entry->tried = true;
                    entry->reading = false;
                    return result;
                },
                [search, deliver](int prepared) mutable {
                    search.prepared = prepared;
                    deliver(search);
                });
        });
    return handle;
}

// Answers from the cheapest source first: a search's read gives kBusy, settings already read give
// kSuccess, an earlier attempt gives its stored result. Otherwise the read runs behind a wait
// window. The caller must not hold the printer's lock, which is taken here and is not recursive.
int OMRAEngine::ensurePrepared(Printer& printer, bool again, QProgressDialog* panel)
{
    // A search reads it now (holding its lock): nothing waits for that here.
    if (printer.reading)
        return OMRAResult::kBusy;
    {
        std::lock_guard<std::mutex> guard(printer.lock);
        if (printer.driver->isPrepared())
            return OMRAResult::kSuccess;
    }
    // After a failure, items answer at once instead of each waiting for the printer again;
    // `again`, used for printing, asks once more.
    if (printer.tried && !again)
        return printer.prepared;
    printer.tried = true;
    const QString text = QCoreApplication::translate("OMRAEngine", "Reading the settings of “%1”…")
                             .arg(printer.driver->printerName());
    // Plain pointers: the entry must outlive the wait, which the callers ensure by holding it in a
    // shared pointer.
    OMRAPrinterDriver* driver = printer.driver.get();
    std::mutex* lock = &printer.lock;
    printer.prepared = OMRAPrinterWait::run(text, [driver, lock](const platform::print::PrinterWait& wait) {
        std::lock_guard<std::mutex> guard(*lock);
        return driver->prepare(wait);
    }, panel);
    return printer.prepared;
}

int OMRAEngine::prepare(const QString& printer)
{
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    return entry ? ensurePrepared(*entry, false) : OMRAResult::kUnknownPrinter;
}

int OMRAEngine::query(const QString& printer, OMRAItem item, OMRAItemValue* value)
{
    if (!value)
        return OMRAResult::kNullArgument;
    *value = OMRAItemValue();
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    if (!entry)
        return OMRAResult::kUnknownPrinter;
    // Only kBusy ends the call here. After a failed read the driver is still asked, and its answer
    // is what the caller gets.
    if (ensurePrepared(*entry, false) == OMRAResult::kBusy)
        return OMRAResult::kBusy;
    std::lock_guard<std::mutex> guard(entry->lock);
    return entry->driver->query(item, value);
}

int OMRAEngine::enumerate(const QString& printer, OMRAItem item, OMRARange* range, OMRAItemValue* current)
{
    if (!range)
        return OMRAResult::kNullArgument;
    range->clear();
    if (current)
        *current = OMRAItemValue();
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    if (!entry)
        return OMRAResult::kUnknownPrinter;
    if (ensurePrepared(*entry, false) == OMRAResult::kBusy)
        return OMRAResult::kBusy;
    std::lock_guard<std::mutex> guard(entry->lock);
    return entry->driver->enumerate(item, range, current);
}

bool OMRAEngine::capability(const QString& printer, OMRACapability capability)
{
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    // An unknown or busy printer answers false just like one without the capability, so false does
    // not prove that the capability is missing.
    if (!entry || ensurePrepared(*entry, false) == OMRAResult::kBusy)
        return false;
    std::lock_guard<std::mutex> guard(entry->lock);
    return entry->driver->capability(capability);
}

// Takes an item's state in one driver call; an item without choices leaves `range` empty. The
// caller holds the printer's lock.
OMRAEngine::Snapshot OMRAEngine::snapshot(OMRAPrinterDriver* driver, OMRAItem item)
{
    Snapshot state;
    if (omraItemHasChoices(item))
        state.result = driver->enumerate(item, &state.range, &state.value);
    else
        state.result = driver->query(item, &state.value);
    return state;
}

void OMRAEngine::notify(const QString& printer, OMRAItem item, const Snapshot& state)
{
    if (!m_delegate)
        return;
    const QVariantMap current = state.value.toDictionary();
    const QVariantMap range = omraRangeDictionary(state.range);
    OMRAEngineDelegate* delegate = m_delegate;
    // The lambda borrows this function's locals by reference, so it has to finish before call()
    // returns.
    platform::MainThread::call([&] { return delegate->engineDidUpdateItem(printer, item, state.result, current, range); });
}

// Compares each dependent item before and after the change and tells the delegate of real
// differences. If setting A names B, C and B as dependents and only B changed, the delegate hears
// once, of B.
int OMRAEngine::set(const QString& printer, OMRAItem item, const OMRAItemValue& value)
{
    // Held by a shared pointer: a delegate that enumerates again meanwhile cannot pull the
    // driver away under this call.
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    if (!entry)
        return OMRAResult::kUnknownPrinter;
    if (ensurePrepared(*entry, false) == OMRAResult::kBusy)
        return OMRAResult::kBusy;
    OMRAPrinterDriver* driver = entry->driver.get();
    QMap<OMRAItem, Snapshot> before;
    QList<OMRAItem> dependents;
    {
        std::lock_guard<std::mutex> guard(entry->lock);
        // Taken before the set because the driver names the dependents only afterwards, when their
        // old state is gone. The item being set is left out, as it is not reported.
        for (int i = 0; i < kOMRAItemCount; ++i) {
            if (OMRAItem(i) != item)
                before.insert(OMRAItem(i), snapshot(driver, OMRAItem(i)));
        }
        const int result = driver->set(item, value, &dependents);
        // A refused value ends here, before the delegate hears anything.
        if (result != OMRAResult::kSuccess)
            return result;
    }
    QList<OMRAItem> told;
    for (OMRAItem dependent : dependents) {
        // The driver may name an item twice or name the one being set; neither leads to a second
        // or needless notice.
        if (dependent == item || told.contains(dependent))
            continue;
        told.append(dependent);
        Snapshot after;
        {
            // Held for the reading alone. notify() runs unlocked, so the delegate can query this
            // printer from its callback without a deadlock.
            std::lock_guard<std::mutex> guard(entry->lock);
            after = snapshot(driver, dependent);
        }
        if (!(after == before.value(dependent)))
            notify(printer, dependent, after);
    }
    return OMRAResult::kSuccess;
}

int OMRAEngine::startPrint(const QString& printer, OMRAPrintView* view)
{
    if (!view)
        return OMRAResult::kNullArgument;
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    if (!entry)
        return OMRAResult::kUnknownPrinter;
    OMRAPrintRenderer renderer;
    OMRAPrintJob job;
    // Rendering comes before any contact with the printer. If it fails or the view throws, the
    // renderer has removed its file, so there is nothing to clean up here.
    const int rendered = renderer.render(view, &job);
    if (rendered != OMRAResult::kSuccess)
        return rendered;
    // Sent off the main thread behind the renderer's panel, whose Cancel stops the sending.
    renderer.showSending();
    // A Cancel pressed during the drawing is honoured before the printer is asked. Passing true
    // retries a read that failed earlier, which query() and enumerate() do not do.
    int result = renderer.wasCancelled() ? OMRAResult::kCancelled
        : entry->reading                 ? OMRAResult::kBusy
                                         : ensurePrepared(*entry, true, renderer.panel());
    if (result == OMRAResult::kSuccess) {
        OMRAPrinterDriver* driver = entry->driver.get();
        std::mutex* lock = &entry->lock;
        result = OMRAPrinterWait::run(
            QCoreApplication::translate("OMRAPrintRenderer", "Sending the job to the printer…"),
            [driver, lock, &job](const platform::print::PrinterWait& wait) {
                // The job uses the driver's current settings, so the lock keeps other threads from
                // using the driver until the sending ends.
                std::lock_guard<std::mutex> guard(*lock);
                return driver->print(job, wait);
            },
            renderer.panel());
    }
    // The document belongs to this function once rendered, and goes whether the job was sent,
    // refused or cancelled.
    QFile::remove(job.documentPath);
    return result;
}
