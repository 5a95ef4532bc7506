// Fuzz entry point for the face library's readers: the binary and text streams, the
// mask-table reader, classifier texts (mask table and network definition, then an
// evaluation), the bitmap file reader and the text combiner. The first byte picks the
// target; for the stream targets the second byte counts the reads and the bytes after
// it pick them, the rest is the data read.
#include "facedetect/base/Exceptions.h"
#include "facedetect/classifier/CCC.h"
#include "facedetect/classifier/KTR_CMaskTable.h"
#include "facedetect/image/KTR_CBitmap.h"
#include "facedetect/stream/KTR_CInputBinaryStream.h"
#include "facedetect/stream/KTR_CInputTextStream.h"
#include "facedetect/stream/KTR_CStringCombiner.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Rastelle;

namespace {

// Builds the requested kind of reader on an in-memory stream. The string stream keeps its own copy
// of the bytes, so the argument need not outlive the call.
template <class Reader>
std::unique_ptr<Reader> reader(const std::string& bytes)
{
    KTR_CPointerHolder<std::istream> in(new std::istringstream(bytes, std::ios::in | std::ios::binary));
    return std::make_unique<Reader>(in);
}

// Performs one read per operation byte, in order, and throws the values away; only the reader's
// behaviour matters. The remainder modulo 17 picks the read, and an exception from a read ends the
// remaining operations.
void runReads(KTR_CInputStream& s, const std::string& ops)
{
    for (unsigned char op : ops) {
        switch (op % 17) {
        case 0: s.readBool(); break;
        case 1: s.readChar(); break;
        case 2: s.readShort(); break;
        case 3: s.readInt(); break;
        case 4: s.readUnsignedChar(); break;
        case 5: s.readUnsignedShort(); break;
        case 6: s.readUnsignedInt(); break;
        case 7: s.readSignedChar(); break;
        case 8: s.readSignedShort(); break;
        case 9: s.readSignedInt(); break;
        case 10: s.readFloat(); break;
        case 11: s.readDouble(); break;
        case 12: s.readCharacter(); break;
        case 13: s.readWord(); break;
        // The operation byte is also the delimiter, so it is one with remainder 14, such as 48
        // ('0') or 65 ('A').
        case 14: s.readUntil(static_cast<char>(op)); break;
        case 15: s.readLine(); break;
        default:
            // Remainder 16 asks for counted text from a binary reader only; on a text reader the
            // cast gives null and the operation does nothing.
            if (auto* b = dynamic_cast<KTR_CInputBinaryStream*>(&s))
                b->readCountedText();
            break;
        }
    }
}

// Cuts the input into operations and data: a first byte of 2 followed by "abcd" gives the
// operations "ab" and the data "cd".
void splitOps(const std::string& input, std::string& ops, std::string& data)
{
    ops.clear();
    data.clear();
    if (input.empty())
        return;
    // At most 63 operations, and never more than the bytes left. If they use up the input, 1 +
    // count equals its size, where substr still returns an empty string.
    const std::size_t count = std::min<std::size_t>(std::uint8_t(input[0]) % 64, input.size() - 1);
    ops = input.substr(1, count);
    data = input.substr(1 + count);
}

// Uses the same text twice: as the classifier's definition and, repeated as often as needed, as
// the pixels of a 16 x 16 picture.
void classify(const std::string& text)
{
    CCC classifier(*reader<KTR_CInputTextStream>(text));
    const std::int32_t rows = classifier.unit().rowCount();
    constexpr int kSide = 16;
    // The row count comes from the fuzzed text, so the number of masks set is capped at 64.
    for (std::int32_t i = 0; i < rows && i < 64; ++i)
        classifier.setRegionMask(1, 1, kSide - 2, kSide - 2, kSide, kSide, i);
    std::vector<unsigned char> pixels(kSide * kSide);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(text.empty() ? 0 : text[i % text.size()]);
    // The bitmap refers to the vector's memory without copying it, so pixels must live until the
    // evaluation is done. The negative stride makes the first 16 bytes the bottom row.
    const KTR_CBitmap picture(1, kSide, kSide, -kSide, pixels.data());
    const auto result = classifier.evaluatePicture(picture);
    if (result->outputGrid().width() < 1)
        std::abort();
}

void readBitmap(const std::string& bytes)
{
    // The process id keeps parallel fuzzing processes from overwriting each other's file; within
    // one process each run truncates and reuses it.
    static const std::string path = "/tmp/facedetect-fuzz-" + std::to_string(::getpid()) + ".bmp";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Closing flushes the bytes, so the bitmap below sees the complete file.
        std::fclose(f);
    }
    const KTR_CBitmap b(path.c_str());
    // Every row the reader claims must be readable.
    unsigned sum = 0;
    // Touches the last byte of each row, index 14 for 5 pixels of 3 channels. The sum is compared
    // afterwards so that the reads have a use.
    for (std::int32_t y = 0; y < b.height(); ++y)
        sum += b.row(y)[b.width() * b.channels() - 1];
    if (sum == 0xFFFFFFFFu)
        std::abort();
}

void combine(const std::string& text)
{
    const KTR_CStringCombiner c(',', '\\');
    const auto fields = c.split(text);
    std::vector<std::string> list = *fields;
    // Splitting, combining and splitting again must give the same fields. Lists that are empty or
    // end in an empty field are exempt.
    if (!list.empty() && !list.back().empty() && *c.split(c.combine(list)) != list)
        std::abort();
}

} // namespace

// The first byte modulo 7 selects the target, with remainder 6 going to the combiner, and the
// remaining bytes are its input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string ops, rest;
    // A library exception or a failed allocation counts as an ordinary refusal of the input. Other
    // exceptions leave this function and so end the fuzzing run.
    try {
        switch (data[0] % 7) {
        case 0:
            splitOps(input, ops, rest);
            // The reader is a temporary that lives until the end of this statement, which covers
            // all the reads.
            runReads(*reader<KTR_CInputBinaryStream>(rest), ops);
            break;
        case 1:
            splitOps(input, ops, rest);
            runReads(*reader<KTR_CInputTextStream>(rest), ops);
            break;
        case 2: {
            KTR_CMaskTable table;
            readMaskTable(table, *reader<KTR_CInputTextStream>(input));
            break;
        }
        case 3: {
            KTR_CMaskTable table;
            readMaskTable(table, *reader<KTR_CInputBinaryStream>(input));
            break;
        }
        case 4:
            classify(input);
            break;
        case 5:
            readBitmap(input);
            break;
        default:
            combine(input);
            break;
        }
    } catch (const KTR_CRootException&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
