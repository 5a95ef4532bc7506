// The face library's exception tree. Everything the library throws, apart from the
// standard allocation failure, is one of these; the exported functions turn them into
// negative results, so none reaches a caller of the library.
//
// KTR_CRootException
//   KTR_CFatalException          programming errors
//     KTR_CAssertionException    failed preconditions, unexpected paths
//     KTR_COutOfRangeException   values outside their range
//   KTR_CStreamException         unopenable files, failed reads
//     end-of-file subclass       end of input during a read
//     KTR_CStreamFormatException a value read but of the wrong form
//   uninitialised subclass, fatal configuration subclass
#pragma once

namespace Rastelle {

class KTR_CRootException {
public:
    static constexpr int kMessageSize = 1024;

    // Empty message, no diagnostic.
    KTR_CRootException(const char* file, int line);
    // Message stored (at most 1,023 bytes), no diagnostic.
    KTR_CRootException(const char* text, const char* file, int line);
    // The print step runs first (kind 0 nothing, 1 an "m" line, 2 an "E" line, any other
    // kind an argument-violation line and then the "E" line), then the message is stored.
    KTR_CRootException(int printKind, const char* text, const char* file, int line);
    KTR_CRootException(const KTR_CRootException& other) = default;
    KTR_CRootException& operator=(const KTR_CRootException& other) = default;
    virtual ~KTR_CRootException();

    // Writes the "E" line with this exception's file, line and message.
    virtual void report() const;

    const char* message() const { return m_message; }
    const char* file() const { return m_file; }
    int line() const { return m_line; }

protected:
    enum class Diagnostic { None, AfterStore };
    // Message stored, then an "E" line when asked: the (file, line, text, ...) forms.
    KTR_CRootException(const char* file, int line, const char* text, Diagnostic diagnostic);

private:
    void storeMessage(const char* text);

    char m_message[kMessageSize];
    const char* m_file;
    int m_line;
};

// The print step of the print-kind constructors.
void s_printExceptionMessage_s(int printKind, const char* text, const char* file, int line);

class KTR_CFatalException : public KTR_CRootException {
public:
    KTR_CFatalException(const char* file, int line) : KTR_CRootException(file, line) { }
    KTR_CFatalException(const char* text, const char* file, int line)
        : KTR_CRootException(2, text, file, line) { }
    KTR_CFatalException(const KTR_CFatalException&) = default;
    ~KTR_CFatalException() override;

protected:
    KTR_CFatalException(const char* file, int line, const char* text, Diagnostic d)
        : KTR_CRootException(file, line, text, d) { }
};

class KTR_CAssertionException : public KTR_CFatalException {
public:
    KTR_CAssertionException(const char* text, const char* file, int line)
        : KTR_CFatalException(text, file, line) { }
    KTR_CAssertionException(const KTR_CAssertionException&) = default;
    ~KTR_CAssertionException() override;
};

class KTR_COutOfRangeException : public KTR_CFatalException {
public:
    KTR_COutOfRangeException(const char* text, const char* file, int line)
        : KTR_CFatalException(text, file, line) { }
    // Message stored, no diagnostic.
    template <class... Arguments>
    KTR_COutOfRangeException(const char* file, int line, const char* text, Arguments&&...)
        : KTR_CFatalException(file, line, text, Diagnostic::None) { }
    KTR_COutOfRangeException(const KTR_COutOfRangeException&) = default;
    ~KTR_COutOfRangeException() override;
};

class KTR_CStreamException : public KTR_CRootException {
public:
    KTR_CStreamException(const char* file, int line) : KTR_CRootException(file, line) { }
    KTR_CStreamException(const char* text, const char* file, int line)
        : KTR_CRootException(2, text, file, line) { }
    // Message stored, then an "E" line.
    template <class... Arguments>
    KTR_CStreamException(const char* file, int line, const char* text, Arguments&&...)
        : KTR_CRootException(file, line, text, Diagnostic::AfterStore) { }
    KTR_CStreamException(const KTR_CStreamException&) = default;
    ~KTR_CStreamException() override;

protected:
    KTR_CStreamException(const char* file, int line, const char* text, Diagnostic d)
        : KTR_CRootException(file, line, text, d) { }
};

// A distinct exception type over Base, told apart by the empty Identifier class. Its
// constructor stores the message and then writes an "E" line.
template <class Identifier, class Base>
class KTR_CExceptionSubclass : public Base {
public:
    template <class... Arguments>
    KTR_CExceptionSubclass(const char* file, int line, const char* text, Arguments&&...)
        : Base(file, line, text, KTR_CRootException::Diagnostic::AfterStore) { }
    KTR_CExceptionSubclass(const KTR_CExceptionSubclass&) = default;
    ~KTR_CExceptionSubclass() override = default;
};

// The stream exception for content that was read but has the wrong form.
class KTR_CStreamFormatException : public KTR_CStreamException {
public:
    template <class... Arguments>
    KTR_CStreamFormatException(const char* file, int line, const char* text, Arguments&&...)
        : KTR_CStreamException(file, line, text) { }
    KTR_CStreamFormatException(const KTR_CStreamFormatException&) = default;
    ~KTR_CStreamFormatException() override;
};

namespace KTR_NDevelopmentTools::NStream::NImplementation {
class CEndOfFileExceptionIdentifier { };
} // namespace KTR_NDevelopmentTools::NStream::NImplementation

namespace KTR_NCommon::NExceptions::NImplementation {
class CFatalConfigurationExceptionIdentifier { };
} // namespace KTR_NCommon::NExceptions::NImplementation

class KTR_CUninitializedExceptionIdentifier { };

using KTR_CEndOfFileException = KTR_CExceptionSubclass<
    KTR_NDevelopmentTools::NStream::NImplementation::CEndOfFileExceptionIdentifier, KTR_CStreamException>;
using KTR_CFatalConfigurationException = KTR_CExceptionSubclass<
    KTR_NCommon::NExceptions::NImplementation::CFatalConfigurationExceptionIdentifier, KTR_CRootException>;
using KTR_CUninitializedException =
    KTR_CExceptionSubclass<KTR_CUninitializedExceptionIdentifier, KTR_CRootException>;

} // namespace Rastelle
