// Fuzz entry for progressive JPEGs of many scans: the input describes a small frame and a
// list of scans (their headers, repeats and entropy-coded bytes), which are written as a
// well-formed file with the Annex K tables. It is decoded at once and scan by scan on both
// paths, and the scan count is checked against the scans written, whatever the pieces the
// data comes in.
#include "platform/jpegscan/JpgScanCount.h"
#include "codec/jpeg/jpg.h"

#include <cstdlib>
#include <vector>

namespace {

struct Input {
    const uint8_t* p;
    size_t n;
    uint8_t byte() { return n ? (--n, *p++) : 0; }
};

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void segment(std::vector<uint8_t>& out, uint8_t marker, const std::vector<uint8_t>& payload)
{
    out.push_back(0xFF);
    out.push_back(marker);
    put16(out, uint32_t(payload.size() + 2));
    out.insert(out.end(), payload.begin(), payload.end());
}

void table(std::vector<uint8_t>& payload, uint8_t id, const uint8_t* bits, const uint8_t* values, int count)
{
    payload.push_back(id);
    payload.insert(payload.end(), bits, bits + 16);
    payload.insert(payload.end(), values, values + count);
}

// The file the input describes, and the number of scans written into it.
std::vector<uint8_t> build(Input in, uint32_t* scans)
{
    std::vector<uint8_t> out = {0xFF, 0xD8};
    std::vector<uint8_t> dqt = {0x00};
    for (int i = 0; i < 64; ++i)
        dqt.push_back(uint8_t(1 + (in.byte() & 31)));
    segment(out, 0xDB, dqt);
    const uint8_t shape = in.byte();
    const int components = (shape & 1) ? 3 : 1;
    const int width = 1 + (in.byte() & 63), height = 1 + (in.byte() & 63);
    std::vector<uint8_t> sof = {8};
    put16(sof, uint32_t(height));
    put16(sof, uint32_t(width));
    sof.push_back(uint8_t(components));
    for (int c = 0; c < components; ++c) {
        sof.push_back(uint8_t(c + 1));
        const uint8_t s = c == 0 ? uint8_t(0x11 + ((shape >> 1) & 1) * 0x10 + ((shape >> 2) & 1)) : 0x11;
        sof.push_back(s);
        sof.push_back(0);
    }
    segment(out, 0xC2, sof);
    std::vector<uint8_t> dht;
    table(dht, 0x00, jpgStdDcLumaBits, jpgStdDcLumaVal, 12);
    table(dht, 0x01, jpgStdDcChromaBits, jpgStdDcChromaVal, 12);
    table(dht, 0x10, jpgStdAcLumaBits, jpgStdAcLumaVal, 162);
    table(dht, 0x11, jpgStdAcChromaBits, jpgStdAcChromaVal, 162);
    segment(out, 0xC4, dht);
    *scans = 0;
    while (in.n >= 4 && *scans < 4 * kJpgMaxScans) {
        // A scan: its components, band and bits, how often it repeats and its data bytes.
        const uint8_t a = in.byte(), b = in.byte(), c = in.byte(), d = in.byte();
        const bool dc = (a & 3) != 0;
        const int ns = dc ? 1 + (a >> 2) % components : 1;
        std::vector<uint8_t> sos = {uint8_t(ns)};
        for (int j = 0; j < ns; ++j) {
            sos.push_back(uint8_t(dc ? j + 1 : 1 + (a >> 2) % components));
            sos.push_back(j ? 0x11 : 0x00);
        }
        const int ss = dc ? 0 : 1 + b % 63;
        sos.push_back(uint8_t(ss));
        sos.push_back(uint8_t(dc ? 0 : ss + (c % (64 - ss))));
        sos.push_back(uint8_t(((b >> 6) & 3) << 4 | ((c >> 6) & 3)));
        std::vector<uint8_t> data;
        for (int k = 0, length = d & 15; k < length; ++k) {
            const uint8_t v = in.byte();
            data.push_back(v);
            if (v == 0xFF)
                data.push_back(0); // stuffed
        }
        for (int r = 0, repeat = 1 + ((d >> 4) == 15 ? 200 : (d >> 4)); r < repeat; ++r) {
            segment(out, 0xDA, sos);
            out.insert(out.end(), data.begin(), data.end());
            ++*scans;
        }
    }
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

void decode(const std::vector<uint8_t>& j, uint32_t mode, uint32_t cpuMask, bool refused)
{
    jpgHandle* h = nullptr;
    if (jpgReadPrologFromMemory(j.data(), j.size(), 4, &h) != COMPLIB_OK)
        return;
    jpgSetProcessorArchitectureFlag(h, cpuMask);
    int32_t w = 0, hh = 0, n = 0;
    jpgReadGetImageSize(h, &w, &hh);
    jpgReadGetNumberOfChannels(h, &n);
    std::vector<uint8_t> pixels(size_t(w) * size_t(hh) * size_t(n) + 64);
    complibRect r{w, hh, w * n, 8 * n, n, 8, pixels.data(), uint32_t(pixels.size())};
    const uint32_t first = jpgReadProgressiveToRect(h, &r, hh, mode);
    if (refused && first != 0xC0000109u)
        std::abort(); // too many scans, and not refused
    for (int pass = 0; (mode & 1) && first == COMPLIB_OK && pass < 8 * int(kJpgMaxScans); ++pass)
        if (jpgReadProgressiveToRect(h, &r, hh, mode) != COMPLIB_OK)
            break;
    jpgReadEpilog(h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t scans = 0;
    const std::vector<uint8_t> j = build(Input{data, size}, &scans);
    // The count, whatever the pieces: each piece's length taken from the input.
    jpgScanCount count;
    for (size_t at = 0, k = 0; at < j.size(); ++k) {
        const size_t piece = 1 + (size ? data[k % size] : 0) * 37;
        const size_t take = piece < j.size() - at ? piece : j.size() - at;
        count.feed(j.data() + at, take);
        at += take;
    }
    if (!count.progressive || (scans <= kJpgMaxScans ? count.scans != scans : !count.tooMany()))
        std::abort(); // the count differs from the scans written
    const bool refused = scans > kJpgMaxScans;
    decode(j, 0, 0xFFFFFFFFu, refused);
    decode(j, 0, 0, refused);
    decode(j, 1, 0xFFFFFFFFu, refused);
    return 0;
}
