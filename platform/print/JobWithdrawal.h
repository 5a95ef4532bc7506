// Jobs a submission had to leave at a printer: the printer stopped answering while the job
// was being created or its document sent, or the user stopped the sending. Left alone, the
// printer would print the half-sent document once it answers again, or keep a job that
// waits for a document that never comes and refuse every other job as busy. A thread of its
// own takes each such job back as soon as the printer answers: Cancel-Job by its number, or,
// when the printer never answered the job's creation, once it has answered it (the
// connection the request went over turns readable or is closed), the user's job of that name
// that still waits for its document.
//
// The connection the job went over is kept open until then and closed with a reset, never
// gracefully: a printer that reads the end of the data as the end of the document would print
// what it got. Jobs still waiting when the program ends are left with their connections reset.
#pragma once

#include <string>

struct _http_s; // libcups's http_t

namespace platform::print {

class JobWithdrawal {
public:
    struct Job {
        // Where the printer (or the scheduler of a queue) is reached.
        std::string host;
        int port = 0;
        int encryption = 0; // http_encryption_t
        std::string printerUri;
        std::string resource;
        std::string user;
        std::string jobName;
        int jobId = 0; // 0: the printer never answered the job's creation
        // The connection the job went over, handed over with the job; may be null.
        _http_s* connection = nullptr;
    };

    JobWithdrawal() = delete;

    // Hands the job over; its connection is reset at once if it cannot be kept.
    static void withdraw(Job job);
    // How many jobs still wait for their printer to answer: of the printer of that address,
    // or of any.
    static int pending(const std::string& printerUri = {});
};

} // namespace platform::print
