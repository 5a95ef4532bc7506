// Exceptions, assertion functions and the diagnostic output.
#include "FaceTestSupport.h"

#include "facedetect/base/Assert.h"
#include "facedetect/base/Messages.h"
#include "facedetect/stream/KTR_CPointerHolder.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace Rastelle;
using facetest::DiagnosticCapture;
using facetest::TempDir;

// The directory is cut after the last separator, slash or backslash, that is neither the first nor
// the last character. In "x/y/" the slash at index 3 is passed over and the one at index 1 cuts,
// which leaves "y/".
TEST(FaceDiagnostics, LineHeaderUsesBaseNameBetweenSecondAndNextToLastPosition)
{
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"src/lib/file.cpp", "\nE[file.cpp:7] text"},
        {"a\\b", "\nE[b:7] text"},
        {"/abs", "\nE[/abs:7] text"},       // separator in the first position: whole text
        {"dir/", "\nE[dir/:7] text"},       // in the last position: whole text
        {"x/y/", "\nE[y/:7] text"},         // the last one is skipped, the earlier counts
        {"ab", "\nE[ab:7] text"},
        {"", "\nE[no file name:7] text"},
        {nullptr, "\nE[no file name:7] text"},
    };
    for (const Case& c : cases) {
        // A capture for each case keeps the lines of earlier cases out of the comparison.
        DiagnosticCapture capture;
        KTR_printError_s(c.file, 7, "text");
        EXPECT_EQ(capture.text(), c.expected) << (c.file ? c.file : "(null)");
    }
}

TEST(FaceDiagnostics, KindLettersAndNoLineEnd)
{
    // The line feed comes at the start of a line and none follows it, so the expected text ends
    // right after the last header and its blank. The null text of the comment is written as
    // nothing.
    DiagnosticCapture capture;
    KTR_printFailure_s("f.cpp", 1, "a");
    KTR_printMessage_s("f.cpp", 2, "b %d", 5); // further arguments are not applied
    KTR_printComment_s("f.cpp", 3, nullptr);
    EXPECT_EQ(capture.text(), "\nF[f.cpp:1] a\nm[f.cpp:2] b %d\nc[f.cpp:3] ");
}

TEST(FaceDiagnostics, ExceptionMessagesAreTruncatedAndPrintKindsWrite)
{
    // Of 2000 characters the first 1023 are kept, and a copy holds the same number. A missing or
    // null text is stored as an empty one, so message() can be read without a null check.
    const std::string longText(2000, 'x');
    const KTR_CRootException stored(longText.c_str(), "f", 1);
    EXPECT_EQ(std::string(stored.message()), std::string(1023, 'x'));
    const KTR_CRootException copy(stored);
    EXPECT_EQ(std::string(copy.message()).size(), 1023u);
    EXPECT_EQ(KTR_CRootException("f", 1).message()[0], '\0');
    EXPECT_EQ(KTR_CRootException(static_cast<const char*>(nullptr), "f", 1).message()[0], '\0');

    DiagnosticCapture capture;
    // The first argument picks the output while the exception is constructed; nothing is thrown
    // here. 0 writes nothing, 1 an "m" line and 2 an "E" line. 5 is out of range: it first gives a
    // line about the bad argument and then is treated like 2.
    KTR_CRootException(0, "zero", "k.cpp", 10);
    KTR_CRootException(1, "one", "k.cpp", 11);
    KTR_CRootException(2, "two", "k.cpp", 12);
    KTR_CRootException(5, "five", "k.cpp", 13);
    EXPECT_EQ(capture.text(), std::string("\nm[k.cpp:11] one\nE[k.cpp:12] two\nE[no file:227] ")
                                  + KTR_NMessages::kPrintArgumentViolation + "\nE[k.cpp:13] five");
}

TEST(FaceDiagnostics, WhichConstructorsWrite)
{
    DiagnosticCapture capture;
    KTR_COutOfRangeException("no file", 1, "quiet");
    KTR_CStreamException("no file", 2);
    KTR_CStreamException("no file", 3, "stored then written");
    KTR_CStreamFormatException("no file", 4, "format");
    KTR_CEndOfFileException("no file", 5, "eof");
    KTR_CFatalConfigurationException("no file", 6, "");
    try {
        // A condition that holds neither writes nor raises.
        KTR_assertRaise_s(true, "no file", 7, "not raised");
        KTR_assertRaise_s(false, "no file", 8, "raised");
    } catch (const KTR_CAssertionException& e) {
        EXPECT_EQ(e.line(), 8);
        e.report();
    }
    EXPECT_EQ(capture.text(), "\nE[no file:3] stored then written\nE[no file:4] format\nE[no file:5] eof"
                              "\nE[no file:6] \nE[no file:8] raised\nE[no file:8] raised");
}

// Handlers rely on these relations: catching KTR_CStreamException also covers the end of the input
// and format errors, and KTR_CFatalException covers assertions and range errors.
TEST(FaceDiagnostics, TreeIsCaughtByBaseType)
{
    EXPECT_THROW(throw KTR_CEndOfFileException("no file", 1, ""), KTR_CStreamException);
    EXPECT_THROW(throw KTR_CStreamFormatException("no file", 1, ""), KTR_CStreamException);
    EXPECT_THROW(throw KTR_CAssertionException("", "no file", 1), KTR_CFatalException);
    EXPECT_THROW(throw KTR_COutOfRangeException("no file", 1, ""), KTR_CFatalException);
    EXPECT_THROW(throw KTR_CFatalConfigurationException("no file", 1, ""), KTR_CRootException);
    // This function takes no condition and raises whenever it is reached.
    EXPECT_THROW(KTR_unexpectedExecution_s("no file", 3, ""), KTR_CAssertionException);
}

TEST(FaceDiagnostics, NothingIsWrittenWhileClosed)
{
    // The output is shared by the whole program, so the test closes it first and makes sure of
    // that before it captures anything.
    KTR_CMessageFile::close();
    ASSERT_FALSE(KTR_CMessageFile::isOpen());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    KTR_printError_s("f", 1, "x");
    try {
        // A closed output silences the line but not the exception, so it is caught here to let the
        // test go on to the captured streams.
        KTR_assertRaise_s(false, "no file", 1, "x");
    } catch (const KTR_CAssertionException&) {
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(FaceDiagnostics, ControlFileNamingStdoutSendsTheLogThere)
{
    TempDir dir;
    facetest::writeAll(dir.file("control"), "stdout\n");
    // The capture starts before the output is opened, so that the heading written on opening is
    // caught as well.
    testing::internal::CaptureStdout();
    KTR_CMessageFile::openFromControlFile(dir.file("control").c_str());
    KTR_printMessage_s("f.cpp", 4, "hello");
    KTR_CMessageFile::close(); // flushes, leaves stdout open
    const std::string out = testing::internal::GetCapturedStdout();
    // rfind with position 0 can match only at the very start, so this tests for a prefix; what
    // follows it is left open.
    EXPECT_EQ(out.rfind("\nLOG for Source compiled ", 0), 0u) << out;
    EXPECT_NE(out.find("\nm[f.cpp:4] hello"), std::string::npos) << out;
}

TEST(FaceDiagnostics, ControlFileTargetIsPrivateAppendableAndNeverFollowed)
{
    TempDir dir;
    const auto log = dir.file("log");
    facetest::writeAll(log, "earlier");
    ::chmod(log.c_str(), 0644);
    // The first line of a control file names the target, the second the mode, here "a" for
    // appending.
    facetest::writeAll(dir.file("control"), log.string() + "\na\n");
    KTR_CMessageFile::openFromControlFile(dir.file("control").c_str());
    ASSERT_TRUE(KTR_CMessageFile::isOpen());
    // A second control file leaves the open output as it is (and says so in it).
    facetest::writeAll(dir.file("other"), dir.file("second").string() + "\n\n");
    KTR_CMessageFile::openFromControlFile(dir.file("other").c_str());
    // The log is closed before it is read, so that buffered text has reached the file.
    KTR_CMessageFile::close();
    const std::string text = facetest::readAll(log);
    // The old content still stands in front of the heading: the file was appended to, not started
    // anew.
    EXPECT_EQ(text.rfind("earlier\nLOG for Source compiled ", 0), 0u) << text;
    // The complaint about the second control file goes into the log that was already open.
    EXPECT_NE(text.find("\nE[no file:"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("second")));

    // A new target is created 0600.
    facetest::writeAll(dir.file("control"), dir.file("fresh").string() + "\n");
    KTR_CMessageFile::openFromControlFile(dir.file("control").c_str());
    KTR_CMessageFile::close();
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("fresh").c_str(), &st), 0);
    // The mask removes the file type bits from st_mode; 0600 leaves reading and writing to the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A symbolic link as target, a reading mode and a missing control file open nothing.
    facetest::writeAll(dir.file("victim"), "keep");
    std::filesystem::create_symlink(dir.file("victim"), dir.file("link"));
    // Mode "w" through the link would empty the victim file if the link were followed, so the
    // unchanged "keep" further down shows that it was not.
    for (const std::string& control : {dir.file("link").string() + "\nw\n", dir.file("victim").string() + "\nr+\n"}) {
        facetest::writeAll(dir.file("control"), control);
        KTR_CMessageFile::openFromControlFile(dir.file("control").c_str());
        EXPECT_FALSE(KTR_CMessageFile::isOpen()) << control;
    }
    KTR_CMessageFile::openFromControlFile(dir.file("missing").c_str());
    EXPECT_FALSE(KTR_CMessageFile::isOpen());
    EXPECT_EQ(facetest::readAll(dir.file("victim")), "keep");
    EXPECT_THROW(KTR_CMessageFile::openFromControlFile(nullptr), KTR_CAssertionException);
}

namespace {

// Destructors are noexcept by default; without noexcept(false) the throw would end the program
// before the holder could catch it.
struct ThrowingDestructor {
    ~ThrowingDestructor() noexcept(false) { throw 42; }
};

} // namespace

TEST(FaceDiagnostics, HolderReportsAThrowingDestructorAndGoesOn)
{
    DiagnosticCapture capture;
    {
        // The inner block destroys the holder while the capture is still active, so the line is
        // there to be compared. Reaching that comparison shows that the exception did not leave
        // the holder.
        KTR_CPointerHolder<ThrowingDestructor> holder(new ThrowingDestructor);
    }
    EXPECT_EQ(capture.text(), "\nE[ac:962] ");
}

TEST(FaceDiagnostics, HolderTransfersAndReleases)
{
    KTR_CPointerHolder<int> a(new int(3));
    // The move has to empty a; if both holders kept the pointer, the int would be deleted twice.
    KTR_CPointerHolder<int> b(std::move(a));
    EXPECT_EQ(a.get(), nullptr);
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(*b, 3);
    // release() gives up ownership without deleting, so the unique_ptr now has to free the int.
    std::unique_ptr<int> taken(b.release());
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(*taken, 3);
}

TEST(FaceDiagnostics, ProcessorTimeAdvances)
{
    const std::uint32_t before = KTR_CMessageFile::processorTime();
    // volatile keeps the compiler from dropping the loop, whose only purpose is to use processor
    // time. The comparison is strict, so the work must last long enough for the reported time to
    // change.
    volatile double x = 0;
    for (int i = 0; i < 20000000; ++i)
        x = x + 1e-9 * i;
    EXPECT_GT(KTR_CMessageFile::processorTime(), before);
}
