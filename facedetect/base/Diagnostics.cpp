// The diagnostic writers and the control of their output.
#include "facedetect/base/Diagnostics.h"

#include "facedetect/base/Assert.h"
#include "facedetect/base/Exceptions.h"
#include "facedetect/base/PrivateFile.h"

#include <cstring>
#include <ctime>
#include <string>


namespace Rastelle {

namespace {

// Shared by the writers and KTR_CMessageFile; null means closed, and the writers then do nothing.
std::FILE* g_output = nullptr;

// The base name rule: a separator counts only between the second and the next-to-last
// position, so "/x" and "x/" print whole.
const char* baseName(const char* file, std::size_t length)
{
    // Shorter names would make length - 2 wrap around or leave nothing to search. For "src/a.cpp"
    // the scan starts at index 7, meets the slash at 3 and returns "a.cpp".
    if (length >= 3) {
        for (std::size_t i = length - 2; i >= 1; --i) {
            if (file[i] == '/' || file[i] == '\\')
                return file + i + 1;
        }
    }
    return file;
}

// Reads the next line from the current position, so successive calls walk down the file. A missing
// line gives an empty string.
std::string firstLine(std::FILE* f, int maxChars)
{
    char buf[260] = {};
    // fgets counts the closing null, so 259 characters are the most the buffer of 260 can take.
    if (maxChars > 259 || !std::fgets(buf, maxChars + 1, f))
        return {};
    std::size_t n = std::strlen(buf);
    // Carriage returns are stripped too, so a control file with Windows line ends gives the same
    // name.
    while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r'))
        buf[--n] = '\0';
    return std::string(buf, n);
}

std::FILE* openTarget(const std::string& name, const std::string& mode)
{
    // An empty mode, as when the control file has no second line, counts as writing afresh.
    if (mode.empty() || mode == "w" || mode == "wb")
        return KTR_openPrivateFile(name.c_str(), false);
    if (mode == "a" || mode == "ab")
        return KTR_openPrivateFile(name.c_str(), true);
    return nullptr; // a reading or updating mode has no business here
}

} // namespace

void KTR_writeDiagnosticLine(char kind, const char* file, int line, const char* text)
{
    if (!g_output)
        return;
    if (!file)
        file = "";
    const std::size_t length = std::strlen(file);
    if (length == 0)
        std::fprintf(g_output, "\n%c[no file name:%d] ", kind, line);
    else
        std::fprintf(g_output, "\n%c[%s:%d] ", kind, baseName(file, length), line);
    // Written with fputs, so a percent sign in the text is printed and not taken as a format.
    if (text)
        std::fputs(text, g_output);
}

// As in the other writers below, the variable arguments are not read: a "%d" in the text appears
// as "%d".
void KTR_printError_s(const char* file, int line, const char* text, ...)
{
    KTR_writeDiagnosticLine('E', file, line, text);
}

void KTR_printError_s(const char* text, std::va_list, const char* file, int line)
{
    KTR_writeDiagnosticLine('E', file, line, text);
}

void KTR_printFailure_s(const char* file, int line, const char* text, ...)
{
    KTR_writeDiagnosticLine('F', file, line, text);
}

void KTR_printFailure_s(const char* text, std::va_list, const char* file, int line)
{
    KTR_writeDiagnosticLine('F', file, line, text);
}

void KTR_printMessage_s(const char* file, int line, const char* text, ...)
{
    KTR_writeDiagnosticLine('m', file, line, text);
}

void KTR_printMessage_s(const char* text, std::va_list, const char* file, int line)
{
    KTR_writeDiagnosticLine('m', file, line, text);
}

void KTR_printComment_s(const char* file, int line, const char* text, ...)
{
    KTR_writeDiagnosticLine('c', file, line, text);
}

void KTR_CMessageFile::openFromControlFile(const char* controlPath)
{
    // A null path raises an assertion, while a control file that cannot be opened just leaves the
    // output as it is.
    KTR_assertRaise_s(controlPath != nullptr, "no file", __LINE__, "");
    std::FILE* control = std::fopen(controlPath, "r");
    if (!control)
        return;
    const std::string target = firstLine(control, 259);
    std::string mode;
    // The standard streams need no mode, so the second line is read only for a file name.
    if (target != "stderr" && target != "stdout")
        mode = firstLine(control, 2);
    std::fclose(control);

    // An output already open stays; checked before the target is touched, so that a
    // second control file cannot truncate a file for nothing.
    if (g_output) {
        // Raised and caught on the spot: constructing the exception writes an "E" line to the open
        // output, and the caller just sees a normal return.
        try {
            KTR_assertRaise_s(false, "no file", __LINE__, "");
        } catch (const KTR_CAssertionException&) {
        }
        return;
    }

    std::FILE* out = nullptr;
    if (target == "stderr")
        out = stderr;
    else if (target == "stdout")
        out = stdout;
    else
        out = openTarget(target, mode);
    // Stays null when the target could not be opened or its mode was refused; no heading is
    // written then.
    g_output = out;
    if (g_output)
        std::fprintf(g_output, "\nLOG for Source compiled %s %s", __DATE__, __TIME__);
}

void KTR_CMessageFile::close()
{
    if (!g_output)
        return;
    std::fflush(g_output);
    // The standard streams belong to the whole process, so they are flushed but never closed here.
    if (g_output != stderr && g_output != stdout)
        std::fclose(g_output);
    // Stops later writes to a closed stream and lets another control file open a new output.
    g_output = nullptr;
}

void KTR_CMessageFile::flush()
{
    if (g_output)
        std::fflush(g_output);
}

bool KTR_CMessageFile::isOpen()
{
    return g_output != nullptr;
}

std::uint32_t KTR_CMessageFile::processorTime()
{
    const std::clock_t ticks = std::clock();
    if (ticks == static_cast<std::clock_t>(-1))
        return 0;
    // Milliseconds: with 1000000 clocks per second, 2500000 ticks give 2500. Multiplying in 64
    // bits before dividing keeps the fraction of a second, and the 32-bit result wraps after about
    // 49.7 days of processor time.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) * 1000u / CLOCKS_PER_SEC);
}

} // namespace Rastelle
