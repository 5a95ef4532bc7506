// Counts the scans of a progressive JPEG from its bytes, given piece by piece from the start
// of the data: marker segments are skipped by their lengths and entropy-coded data is searched
// for the next marker, as a decoder meets them. Every scan of a progressive image visits each
// block of its components, so its cost grows with its scans: real files have a few dozen,
// crafted ones tens of thousands in a few hundred kilobytes (empty scans of a few bytes each),
// which would keep a decoder busy for minutes. Such data is refused before it is decoded.
//
// Plain C++ and all inline, with no dependency: the codec counts before its progressive
// decoding, and the image layer over Qt's JPEG reader (libjpeg-turbo, which has no such
// limit of its own) counts the same way before it hands a file on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The most scans a progressive image may have: far more than real progressions use (libjpeg's
// default has 10; scripts that split every band and bit stay within a few hundred).
constexpr uint32_t kJpgMaxScans = 500;

// A scan as its header gives it (T.81 B.2.3), and where its entropy-coded data ends: the
// offset, from the start of the data, of the marker that follows it. A decoder that needs
// nothing of a scan goes there at once.
struct jpgScanNote {
    uint8_t ns = 0;
    uint8_t ids[4] = {};
    uint8_t ss = 0, se = 0, ah = 0, al = 0;
    uint64_t end = 0;
};

struct jpgScanCount {
    uint32_t scans = 0;
    bool progressive = false; // the frame is progressive (SOF2, SOF6, SOF10 or SOF14)
    // Counts on past a sequential frame too: one whose scans each carry some of its components
    // is decoded scan by scan as a progressive one is, and a decoder takes any number of them.
    bool sequentialToo = false;
    bool done = false;        // the end of the image, or a sequential frame not counted: nothing more to count
    // Where the reader is: in entropy-coded data or between segments, after a 0xFF, in a
    // segment's length field, or skipping a segment's remaining bytes.
    enum State : uint8_t { Data, Marker, LengthHigh, LengthLow, Skip } state = Data;
    uint8_t lengthHigh = 0;
    uint32_t skip = 0;
    // Optional: room for a note of each scan (the first noteRoom scans are noted).
    jpgScanNote* notes = nullptr;
    uint32_t noteRoom = 0;
    uint64_t fed = 0;         // bytes taken before the current piece
    bool inSos = false;       // skipping a scan header, whose bytes are kept
    bool inScanData = false;  // in the entropy-coded data of the last scan noted
    uint8_t sos[11] = {};
    uint32_t sosBytes = 0;

    bool tooMany() const { return scans > kJpgMaxScans; }

    // Takes the next n bytes of the data; stops looking once done or past the limit.
    void feed(const uint8_t* p, size_t n)
    {
        const uint8_t* const start = p;
        const uint8_t* end = p + n;
        while (p < end && !done && !tooMany()) {
            switch (state) {
            case Data: {
                const void* ff = std::memchr(p, 0xFF, size_t(end - p));
                if (!ff) {
                    p = end;
                    break;
                }
                p = static_cast<const uint8_t*>(ff) + 1;
                state = Marker;
                break;
            }
            case Marker: {
                const uint8_t m = *p++;
                if (m == 0xFF) // fill byte
                    break;
                state = Data;
                if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) // stuffing, TEM, RSTn, SOI
                    break;
                if (inScanData) { // the 0xFF before this code ends the scan's data
                    notes[scans - 1].end = fed + uint64_t(p - start) - 2;
                    inScanData = false;
                }
                if (m == 0xD9) {
                    done = true;
                    break;
                }
                if (m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE)
                    progressive = true;
                else if ((m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC)
                    done = !sequentialToo; // a sequential or lossless frame: counted only when asked
                else if (m == 0xDA) {
                    ++scans;
                    inSos = scans <= noteRoom;
                    sosBytes = 0;
                    // Noted blank, its data without an end, until the marker after its data is
                    // met: input may end inside the header, and an unread header is decoded.
                    if (inSos) {
                        notes[scans - 1] = jpgScanNote{};
                        notes[scans - 1].end = UINT64_MAX;
                    }
                }
                state = LengthHigh;
                break;
            }
            case LengthHigh:
                lengthHigh = *p++;
                state = LengthLow;
                break;
            case LengthLow: {
                const uint32_t length = uint32_t(lengthHigh) << 8 | *p++;
                skip = length > 2 ? length - 2 : 0;
                state = skip ? Skip : Data;
                if (!skip)
                    noteScan();
                break;
            }
            case Skip: {
                const size_t k = size_t(end - p) < skip ? size_t(end - p) : skip;
                for (size_t i = 0; inSos && i < k && sosBytes < sizeof sos; ++i)
                    sos[sosBytes++] = p[i];
                p += k;
                skip -= uint32_t(k);
                if (!skip) {
                    state = Data;
                    noteScan();
                }
                break;
            }
            }
        }
        fed += n;
    }

private:
    // At the end of a scan header that is to be noted.
    void noteScan()
    {
        if (!inSos)
            return;
        inSos = false;
        jpgScanNote& note = notes[scans - 1];
        const uint32_t ns = sosBytes ? sos[0] : 0;
        if (ns >= 1 && ns <= 4 && sosBytes >= 4 + 2 * ns) {
            note.ns = uint8_t(ns);
            for (uint32_t j = 0; j < ns; ++j)
                note.ids[j] = sos[1 + 2 * j];
            note.ss = sos[1 + 2 * ns];
            note.se = sos[2 + 2 * ns];
            note.ah = sos[3 + 2 * ns] >> 4;
            note.al = sos[3 + 2 * ns] & 15;
        }
        inScanData = true;
    }
};
