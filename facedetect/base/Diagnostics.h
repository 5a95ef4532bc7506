// Diagnostic lines of the face library and the one process-wide output they go to.
// The output stays closed (every writer does nothing) until a host-side tool opens it
// through a control file; nothing inside the library ever does.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace Rastelle {

// One diagnostic line "\n<kind>[<base name>:<line>] <text>" when the output is open.
void KTR_writeDiagnosticLine(char kind, const char* file, int line, const char* text);

// The writers per kind letter: "E" errors, "F" absorbed failures, "m" messages, "c" the
// fourth kind. Further arguments are accepted and not applied: the text is written as is.
void KTR_printError_s(const char* file, int line, const char* text, ...);
void KTR_printError_s(const char* text, std::va_list arguments, const char* file, int line);
void KTR_printFailure_s(const char* file, int line, const char* text, ...);
void KTR_printFailure_s(const char* text, std::va_list arguments, const char* file, int line);
void KTR_printMessage_s(const char* file, int line, const char* text, ...);
void KTR_printMessage_s(const char* text, std::va_list arguments, const char* file, int line);
void KTR_printComment_s(const char* file, int line, const char* text, ...);

// Controls the process-wide diagnostic output.
class KTR_CMessageFile {
public:
    virtual ~KTR_CMessageFile() = default;

    // Reads the control file (opened read-only): its first line names the target,
    // "stderr", "stdout" or a file path; for a path, the second line is the mode, "w"
    // (also when empty) or "a". The target file is created 0600 and never followed
    // through a symbolic link. Any failure leaves the output as it was.
    static void openFromControlFile(const char* controlPath);
    static void close();
    static void flush();
    static bool isOpen();
    // Processor time of the process in milliseconds (wraps after about 49.7 days).
    static std::uint32_t processorTime();
};

} // namespace Rastelle
