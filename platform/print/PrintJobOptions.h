// The settings a job is submitted with. Empty strings and zero numbers leave an attribute out,
// so the printer's default applies.
#pragma once

#include <QString>

namespace platform::print {

struct PrintJobOptions {
    QString title;
    QString documentName;
    // The sheet: PWG size name, its dimensions and the margins of the chosen variant, in
    // hundredths of a millimetre (all margins 0 for borderless printing).
    QString media;
    int width = 0;
    int length = 0;
    int bottom = -1; // -1: the margins are not sent
    int left = -1;
    int right = -1;
    int top = -1;
    QString mediaType;
    QString mediaSource;
    int quality = 0;     // print-quality enum
    QString sides;
    QString colorMode;
    int orientation = 0; // orientation-requested enum
    int copies = 1;
};

enum class PrintOutcome {
    Printed,
    Unreachable,     // the printer cannot be reached, is gone or unavailable
    NotAnswering,    // the printer was reached but stopped answering
    Busy,            // the printer kept refusing the job as busy with another
    SettingsRefused, // the printer does not take these settings (any more)
    Cancelled,
    Failed,
};

// What became of a submission.
struct PrintSubmission {
    bool connected = false; // the printer or scheduler answered at all
    int status = 0;         // the IPP status of the last request (ipp_status_t)
    QString message;
    int jobId = 0;
    bool cancelled = false; // the caller gave up
    bool timedOut = false;  // the printer went quiet for the whole time-out
    // The printer may hold the job (or part of its document): it is withdrawn in the
    // background, at once or as soon as the printer answers again (JobWithdrawal.h).
    bool jobLeft = false;

    bool succeeded() const { return connected && status < 0x0100 && jobId > 0 && !cancelled && !timedOut; }

    PrintOutcome outcome() const
    {
        if (succeeded())
            return PrintOutcome::Printed;
        if (cancelled)
            return PrintOutcome::Cancelled;
        if (timedOut)
            return PrintOutcome::NotAnswering;
        if (!connected)
            return PrintOutcome::Unreachable;
        switch (status) {
        case 0x0406: // client-error-not-found
        case 0x0407: // client-error-gone
        case 0x0502: // server-error-service-unavailable
            return PrintOutcome::Unreachable;
        case 0x0507: // server-error-busy
            return PrintOutcome::Busy;
        case 0x040B: // client-error-attributes-or-values-not-supported
        case 0x040E: // client-error-conflicting-attributes
            return PrintOutcome::SettingsRefused;
        case 0x0508: // server-error-job-canceled
            return PrintOutcome::Cancelled;
        default:
            return PrintOutcome::Failed;
        }
    }
};

} // namespace platform::print
