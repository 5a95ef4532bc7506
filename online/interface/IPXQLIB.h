// The photo-search client as the photo sharing add-on reaches it: it creates the class "PXQLIB"
// by name from the loaded "kslmqpxqlib.plugin" and talks to it through this interface, in plain
// C data. Result codes are 16-bit (the kPxq... constants).
//
// Header only.
#pragma once

#include <cstddef>
#include <cstdint>

struct SEARCHOPTION {
    uint16_t site = 1;
    const char* text = nullptr; // UTF-8, must not be null
    uint16_t sort = 1;          // 1 or 2
    uint16_t perPage = 0;       // 0: the service chooses
    uint16_t licenseSet = 0;    // bit n asks for licence n (n = 0 to 7)
    uint32_t page = 0;          // from 1; 0: the service chooses
};

struct tagSEARCHRESULTHEADER {
    uint32_t total = 0;
    uint32_t pages = 0;
    uint32_t count = 0; // records the caller reads
};

struct PHOTORECORD {
    const char* title;
    const char* authorName;
    uint16_t license;
    uint32_t thumbnailWidth;
    uint32_t thumbnailHeight;
    const char* thumbnailURL;
    const char* imageURL;
    const char* workURL;
};

// A result block is the header, then the records (from the first offset after the header that
// suits a record), then the texts they point to.
inline constexpr size_t kPxqRecordsOffset =
    (sizeof(tagSEARCHRESULTHEADER) + alignof(PHOTORECORD) - 1) / alignof(PHOTORECORD) * alignof(PHOTORECORD);

inline const PHOTORECORD* pxqlibRecords(const tagSEARCHRESULTHEADER* block)
{
    return reinterpret_cast<const PHOTORECORD*>(reinterpret_cast<const char*>(block) + kPxqRecordsOffset);
}

enum : uint16_t {
    kPxqSuccess = 0,
    kPxqNoMemory = 1,
    kPxqCommunication = 1025,
    kPxqNotFound = 1026,
    kPxqRelayError2 = 1027,
    kPxqRelayError4 = 1028,
    kPxqRelayError6 = 1029,
    kPxqRelayError7 = 1030,
    kPxqAddressTooLong = 1031,
    kPxqCancelled = 1032,
    // The relay's answer is no XML document (NUL and control characters, a cut document).
    kPxqNotXml = 1033,
    // The relay's answer is a document, but not its answer: a web page (an error page of a
    // proxy), or a list of photos whose counts are no counts (negative, not numbers).
    kPxqNotPhotoList = 1034,
    // The relay did not answer within its time-out: told apart from a network that fails.
    kPxqTimedOut = 1035,
    kPxqFailure = 61441,
};

class IPXQLIB {
public:
    virtual ~IPXQLIB() = default;

    // Finds the relay and checks its condition; 0 and a new handle, or a code and a null handle.
    virtual uint16_t pxqlib_Initialize(void** handle, const char* language, const char* residence, uint16_t software,
                                       const char* softwareVersion, uint32_t site) = 0;
    // 0 and (possibly null) a result block the caller frees with pxqlib_DisposeMemory; a code
    // otherwise, with the out pointer untouched.
    virtual uint16_t pxqlib_SearchPhoto(void* handle, const char* residence, const SEARCHOPTION* option,
                                        tagSEARCHRESULTHEADER** result) = 0;
    virtual uint16_t pxqlib_DisposeMemory(tagSEARCHRESULTHEADER* block) = 0;
    virtual uint16_t pxqlib_Terminate(void* handle) = 0;
    // Stops the relay request running in the process (it ends with 1032); 61441 when none runs.
    virtual uint16_t pxqlib_Cancel() = 0;
    // What the relay answered when the last initialisation or search failed, in words ("HTTP
    // 502 Bad Gateway", "a web page titled ..."), as UTF-8 into `text` (cut to `size` bytes with
    // its terminator): 0; 61441 when there is nothing to tell or no room.
    virtual uint16_t pxqlib_LastAnswer(char* text, size_t size) = 0;
};
