// Helpers of the face library's tests: a private folder, a diagnostic output captured in
// a file, readers over in-memory bytes, and the check that a call fails with a given
// exception type and location.
#pragma once

#include "facedetect/base/Diagnostics.h"
#include "facedetect/base/Exceptions.h"
#include "facedetect/stream/KTR_CInputBinaryStream.h"
#include "facedetect/stream/KTR_CInputTextStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace facetest {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "facedetect-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Opens the diagnostic output into a file of its own for the life of the object.
class DiagnosticCapture {
public:
    DiagnosticCapture()
    {
        Rastelle::KTR_CMessageFile::close();
        writeAll(m_dir.file("control"), m_dir.file("log").string() + "\nw\n");
        Rastelle::KTR_CMessageFile::openFromControlFile(m_dir.file("control").c_str());
    }
    ~DiagnosticCapture() { Rastelle::KTR_CMessageFile::close(); }
    // What was written after the LOG line.
    std::string text() const
    {
        Rastelle::KTR_CMessageFile::flush();
        const std::string all = readAll(m_dir.file("log"));
        const auto start = all.find('\n', 1);
        return start == std::string::npos ? std::string() : all.substr(start);
    }

private:
    TempDir m_dir;
};

inline std::unique_ptr<Rastelle::KTR_CInputBinaryStream> binaryReader(const std::string& bytes)
{
    Rastelle::KTR_CPointerHolder<std::istream> in(new std::istringstream(bytes, std::ios::binary));
    return std::make_unique<Rastelle::KTR_CInputBinaryStream>(in);
}

inline std::unique_ptr<Rastelle::KTR_CInputTextStream> textReader(const std::string& text)
{
    Rastelle::KTR_CPointerHolder<std::istream> in(new std::istringstream(text));
    return std::make_unique<Rastelle::KTR_CInputTextStream>(in);
}

// Runs f and checks that it refuses with exactly E (not only a base of it): the kind of
// failure its caller sees, whichever check in the code raised it.
template <class E, class F>
::testing::AssertionResult refuses(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        if (typeid(e) != typeid(E))
            return ::testing::AssertionFailure() << "threw a class derived from the expected one: " << typeid(e).name();
        return ::testing::AssertionSuccess();
    } catch (const Rastelle::KTR_CRootException& e) {
        return ::testing::AssertionFailure() << "threw " << typeid(e).name();
    } catch (...) {
        return ::testing::AssertionFailure() << "threw something else";
    }
    return ::testing::AssertionFailure() << "did not throw";
}

// A hand-made classifier text for the tests, not a trained blink classifier. The
// network has two 1 × 1 layers: c1 = tanh(4·v − 2) over the input v, under region mask
// 0, then c2 = tanh(2·c1) under region mask 2. A white pixel (v = 1) gives c2 ≈ 0.958,
// above the blink threshold 0.8; a black one gives about −0.958. Region 1 governs no
// node.
inline const char* const kFixtureClassifierText =
    "$1\n"
    "3\n"
    "1 c1\n"
    "0\n"
    "1 c2\n"
    "$D\n"
    "3\n"
    "input gI\n"
    "conv c1 -2 1 1 1 1 gI 1 1 1 4\n"
    "conv c2 0 1 1 1 1 c1 1 1 1 2\n";

} // namespace facetest
