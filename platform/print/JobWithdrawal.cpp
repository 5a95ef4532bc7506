/*
 * Retries the withdrawal of abandoned print jobs on one background thread until each printer has
 * answered. JobWithdrawal's static calls go to a single shared Withdrawals object, whose mutex
 * guards two lists: jobs waiting for their next try and jobs being tried now. The worker moves due
 * entries from the first list to the second, talks to the printers with the mutex released, and
 * puts back with a longer pause what did not succeed. Every try uses a fresh connection; the one
 * handed over with the job is only polled for an answer and finally closed.
 */
#include "platform/print/JobWithdrawal.h"

#include "platform/print/CupsLibrary.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>

namespace platform::print {

namespace {

using Clock = std::chrono::steady_clock;

const cups::Functions& api()
{
    return cups::functions();
}

// How long one request may go unanswered, and the pauses between the tries of one job: short
// at first, as a printer that was only slow answers soon, then longer.
constexpr int kRequestMsec = 3000;
constexpr auto kFirstPause = std::chrono::milliseconds(250);
constexpr auto kLongestPause = std::chrono::milliseconds(5000);

// Closing the socket then resets the connection instead of ending it in order.
void resetOnClose(http_t* http)
{
    if (!http)
        return;
    const int fd = api().httpGetFd(http);
    if (fd < 0)
        return;
    linger hard {};
    hard.l_onoff = 1;
    // With lingering on and a time of zero, close() drops unsent data and sends a reset. The
    // option changes nothing until the socket is closed, so it can be set long beforehand.
    hard.l_linger = 0;
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

// The printer has answered the request sent over `http`, or closed the connection.
bool answeredOrClosed(http_t* http)
{
    const int fd = http ? api().httpGetFd(http) : -1;
    // Without a connection there is nothing to wait for, so the caller goes straight on to asking
    // the printer.
    if (fd < 0)
        return true;
    pollfd entry {fd, POLLIN, 0};
    // The zero time-out makes this a look, not a wait, so one silent printer does not hold up the
    // other jobs of the round. The answer itself stays unread.
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL));
}

// Watches one request: gives up at its deadline, or at once when the program ends.
struct Deadline {
    Clock::time_point end;
    const std::atomic_bool* stopping;

    static int goOn(http_t*, void* data)
    {
        const auto* deadline = static_cast<const Deadline*>(data);
        // Zero tells libcups to give up the request. The end is read afresh on every call, which
        // lets withdraw() push it back between requests on the same connection.
        return !deadline->stopping->load() && Clock::now() < deadline->end;
    }
};

std::string keyword(ipp_attribute_t* attribute, int index = 0)
{
    const char* text = attribute ? api().ippGetString(attribute, index, nullptr) : nullptr;
    return text ? std::string(text) : std::string();
}

struct Entry {
    JobWithdrawal::Job job;
    // Kept across tries: once the old connection has shown an answer, later tries skip the poll
    // and go straight to the job list.
    bool creationAnswered = false;
    // Due at once, so the first try does not wait for a pause.
    Clock::time_point nextTry = Clock::now();
    Clock::duration pause = kFirstPause;
};

class Withdrawals {
public:
    static Withdrawals& shared()
    {
        // Built at first use; its destructor at program exit stops and joins the worker.
        static Withdrawals withdrawals;
        return withdrawals;
    }

    ~Withdrawals()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Set under the lock so that the worker cannot miss the wake-up between checking the
            // flag and going to sleep. The second flag breaks off a connection attempt in
            // progress.
            m_stopping = true;
            m_cancelConnect = 1;
        }
        m_wake.notify_all();
        if (m_worker.joinable())
            m_worker.join();
        // The worker has put the entries of its last round back into this list before it ended, so
        // no open connection is missed here, and no lock is needed any more.
        for (Entry& entry : m_jobs) {
            if (entry.job.connection)
                api().httpClose(entry.job.connection);
        }
    }

    void add(JobWithdrawal::Job job)
    {
        // Done before anything else, so that every later close, including the one just below while
        // stopping, is a reset.
        resetOnClose(job.connection);
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stopping) {
            if (job.connection)
                api().httpClose(job.connection);
            return;
        }
        Entry entry;
        entry.job = std::move(job);
        m_jobs.push_back(std::move(entry));
        // The thread starts with the first job. It blocks on the mutex until this call returns,
        // then finds the entry in the list.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { run(); });
        m_wake.notify_all();
    }

    int pending(const std::string& printerUri)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int count = 0;
        // Both lists count, or a job would seem gone while it is being tried. An empty address
        // matches every entry.
        for (const std::vector<Entry>* list : {&m_jobs, &m_round}) {
            for (const Entry& entry : *list)
                count += printerUri.empty() || entry.job.printerUri == printerUri;
        }
        return count;
    }

private:
    Withdrawals() = default;

    void run()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        while (!m_stopping) {
            if (m_jobs.empty()) {
                m_wake.wait(guard, [this] { return m_stopping || !m_jobs.empty(); });
                continue;
            }
            // The jobs due now are tried outside the lock; they still count as pending.
            const Clock::time_point now = Clock::now();
            Clock::time_point next = Clock::time_point::max();
            for (auto it = m_jobs.begin(); it != m_jobs.end();) {
                if (it->nextTry <= now) {
                    m_round.push_back(std::move(*it));
                    it = m_jobs.erase(it);
                } else {
                    next = std::min(next, it->nextTry);
                    ++it;
                }
            }
            if (m_round.empty()) {
                // Sleeps until the earliest due time; add() wakes it sooner. Any wake-up just goes
                // round the loop, which works out again what is due.
                m_wake.wait_until(guard, next);
                continue;
            }
            // The worker changes this copy without the lock, while m_round stays untouched for
            // pending() to count. Both hold the same connection pointers, but they are closed
            // through the copy alone.
            std::vector<Entry> round = m_round;
            guard.unlock();
            std::vector<Entry> left;
            for (Entry& entry : round) {
                // Once stopping, the remaining entries are not tried but kept, so that the
                // destructor closes their connections.
                if (!m_stopping && withdraw(entry)) {
                    if (entry.job.connection)
                        api().httpClose(entry.job.connection);
                } else {
                    entry.nextTry = Clock::now() + entry.pause;
                    // The pause after failed tries grows 250, 500, 1000, 2000, 4000 and then stays
                    // at 5000 ms, counted from the end of the try.
                    entry.pause = std::min<Clock::duration>(entry.pause * 2, kLongestPause);
                    left.push_back(std::move(entry));
                }
            }
            guard.lock();
            m_round.clear();
            // Appended, not assigned: add() may have put new jobs into the list while the lock was
            // released.
            m_jobs.insert(m_jobs.end(), std::make_move_iterator(left.begin()), std::make_move_iterator(left.end()));
        }
    }

    // One try; true when the job is gone from the printer (or the printer says there is
    // nothing to take back).
    bool withdraw(Entry& entry)
    {
        const JobWithdrawal::Job& job = entry.job;
        // A job whose creation was never answered can only be found once the printer has
        // answered it: until then it may not exist yet.
        if (job.jobId <= 0 && !entry.creationAnswered) {
            if (!answeredOrClosed(job.connection))
                return false;
            entry.creationAnswered = true;
        }
        http_t* http = api().httpConnect2(job.host.c_str(), job.port, nullptr, AF_UNSPEC,
                                          http_encryption_t(job.encryption), 1, 1000,
                                          reinterpret_cast<int*>(&m_cancelConnect));
        if (!http)
            return false;
        Deadline deadline {Clock::now() + std::chrono::milliseconds(kRequestMsec), &m_stopping};
        api().httpSetTimeout(http, 0.25, Deadline::goOn, &deadline);
        bool done = false;
        if (job.jobId > 0) {
            done = cancel(http, job, job.jobId);
        } else {
            std::vector<int> waiting;
            done = findWaiting(http, job, &waiting);
            for (int id : waiting) {
                // Each cancel gets its own full time, however long the requests before it took.
                deadline.end = Clock::now() + std::chrono::milliseconds(kRequestMsec);
                // The call stands before the && so that it is made even after an earlier one
                // failed. With jobs 7 and 8, a failure on 7 still cancels 8, and the whole entry
                // is tried again later.
                done = cancel(http, job, id) && done;
            }
        }
        api().httpClose(http);
        return done;
    }

    ipp_t* request(ipp_op_t operation, const JobWithdrawal::Job& job)
    {
        ipp_t* request = api().ippNewRequest(operation);
        api().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, job.printerUri.c_str());
        api().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, job.user.c_str());
        return request;
    }

    // True when the printer answered at all: a job it no longer has, or can no longer
    // cancel, is as gone as one it cancels.
    bool cancel(http_t* http, const JobWithdrawal::Job& job, int id)
    {
        ipp_t* cancel = request(IPP_OP_CANCEL_JOB, job);
        api().ippAddInteger(cancel, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        // cupsDoRequest frees the request it is given, so only the response is deleted here.
        ipp_t* response = api().cupsDoRequest(http, cancel, job.resource.c_str());
        if (!response)
            return false;
        api().ippDelete(response);
        return true;
    }

    // The user's jobs of the job's name that wait for their document.
    bool findWaiting(http_t* http, const JobWithdrawal::Job& job, std::vector<int>* ids)
    {
        ipp_t* list = request(IPP_OP_GET_JOBS, job);
        api().ippAddString(list, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        api().ippAddBoolean(list, IPP_TAG_OPERATION, "my-jobs", 1);
        static const char* const wanted[] = {"job-id", "job-name", "job-state", "job-state-reasons"};
        api().ippAddStrings(list, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
        ipp_t* response = api().cupsDoRequest(http, list, job.resource.c_str());
        if (!response)
            return false;
        // An error status leaves the list of ids empty and still returns true, so withdraw()
        // counts the entry as finished and does not retry.
        if (api().ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
            api().ippDelete(response);
            return true;
        }
        struct Found {
            int id = 0;
            std::string name;
            int state = 0;
            bool waitsForDocument = false;
        };
        std::vector<Found> jobs;
        for (ipp_attribute_t* attribute = api().ippFirstAttribute(response); attribute;
             attribute = api().ippNextAttribute(response)) {
            const char* name = api().ippGetName(attribute);
            // A nameless attribute separates two groups in the response. It opens a new record
            // only if the last one has an id, so several in a row add just one; a blank record
            // left at the end fails the id check below.
            if (!name || api().ippGetGroupTag(attribute) != IPP_TAG_JOB) {
                if (!jobs.empty() && jobs.back().id)
                    jobs.push_back({});
                continue;
            }
            if (jobs.empty())
                jobs.push_back({});
            Found& found = jobs.back();
            const std::string attributeName(name);
            if (attributeName == "job-id") {
                found.id = api().ippGetInteger(attribute, 0);
            } else if (attributeName == "job-name") {
                found.name = keyword(attribute);
            } else if (attributeName == "job-state") {
                found.state = api().ippGetInteger(attribute, 0);
            } else if (attributeName == "job-state-reasons") {
                for (int i = 0; i < api().ippGetCount(attribute); ++i) {
                    const std::string reason = keyword(attribute, i);
                    if (reason == "job-data-insufficient" || reason == "job-incoming")
                        found.waitsForDocument = true;
                }
            }
        }
        api().ippDelete(response);
        for (const Found& found : jobs) {
            // Pending to stopped is 3 to 6 and covers the states in which a job is not yet
            // finished; cancelled, aborted and completed lie above. The reason check spares a job
            // of the same name whose document has already arrived.
            if (found.id > 0 && found.name == job.jobName && found.waitsForDocument && found.state >= IPP_JSTATE_PENDING
                && found.state <= IPP_JSTATE_STOPPED)
                ids->push_back(found.id);
        }
        return true;
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Entry> m_jobs;
    std::vector<Entry> m_round; // being tried now

    std::thread m_worker;
    // Atomic because the worker and the request deadline read it without holding the mutex.
    std::atomic_bool m_stopping {false};
    // libcups watches a plain int while it connects.
    std::atomic_int m_cancelConnect {0};
};

// Guards the cast in withdraw(), which hands the atomic to httpConnect2 as an int pointer.
static_assert(sizeof(std::atomic_int) == sizeof(int) && std::atomic_int::is_always_lock_free);

} // namespace

void JobWithdrawal::withdraw(Job job)
{
    Withdrawals::shared().add(std::move(job));
}

int JobWithdrawal::pending(const std::string& printerUri)
{
    return Withdrawals::shared().pending(printerUri);
}

} // namespace platform::print
