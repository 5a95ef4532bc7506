// Construction of the exception tree: message storage and the print step.
#include "facedetect/base/Exceptions.h"

#include "facedetect/base/Diagnostics.h"
#include "facedetect/base/Messages.h"

#include <cstring>

namespace Rastelle {

// Sends the text as the constructor received it, before storeMessage has run, so it can be longer
// than the stored copy.
void s_printExceptionMessage_s(int printKind, const char* text, const char* file, int line)
{
    switch (printKind) {
    case 0:
        return;
    case 1:
        KTR_writeDiagnosticLine('m', file, line, text);
        return;
    case 2:
        KTR_writeDiagnosticLine('E', file, line, text);
        return;
    default:
        // An unknown kind does not lose the text: a line about the bad argument goes out first,
        // then the text as an error.
        KTR_writeDiagnosticLine('E', "no file", 227, KTR_NMessages::kPrintArgumentViolation);
        KTR_writeDiagnosticLine('E', file, line, text);
        return;
    }
}

// Only the pointer to the file name is kept, also in copies of the exception, so the name must
// outlive them all; a string literal does.
KTR_CRootException::KTR_CRootException(const char* file, int line)
    : m_message{}, m_file(file), m_line(line)
{
}

KTR_CRootException::KTR_CRootException(const char* text, const char* file, int line)
    : m_message{}, m_file(file), m_line(line)
{
    storeMessage(text);
}

KTR_CRootException::KTR_CRootException(int printKind, const char* text, const char* file, int line)
    : m_message{}, m_file(file), m_line(line)
{
    s_printExceptionMessage_s(printKind, text, file, line);
    storeMessage(text);
}

KTR_CRootException::KTR_CRootException(const char* file, int line, const char* text, Diagnostic diagnostic)
    : m_message{}, m_file(file), m_line(line)
{
    storeMessage(text);
    // Prints the stored copy, so a null text gives an empty line text and a long one is already
    // cut.
    if (diagnostic == Diagnostic::AfterStore)
        KTR_writeDiagnosticLine('E', m_file, m_line, m_message);
}

KTR_CRootException::~KTR_CRootException() = default;

void KTR_CRootException::report() const
{
    KTR_writeDiagnosticLine('E', m_file, m_line, m_message);
}

void KTR_CRootException::storeMessage(const char* text)
{
    m_message[0] = '\0';
    if (!text)
        return;
    // Counting stops at 1,023 without looking further: a text of 2,000 bytes gives n = 1023 and
    // the terminator lands in the last element. The cut is by bytes and can split a two-byte
    // character.
    std::size_t n = 0;
    while (n < kMessageSize - 1 && text[n] != '\0')
        ++n;
    std::memcpy(m_message, text, n);
    m_message[n] = '\0';
}

KTR_CFatalException::~KTR_CFatalException() = default;
KTR_CAssertionException::~KTR_CAssertionException() = default;
KTR_COutOfRangeException::~KTR_COutOfRangeException() = default;
KTR_CStreamException::~KTR_CStreamException() = default;
KTR_CStreamFormatException::~KTR_CStreamFormatException() = default;

} // namespace Rastelle
