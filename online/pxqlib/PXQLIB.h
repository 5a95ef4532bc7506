// The photo-search client's principal class: a plain-C front over the shared relay engine.
// Destroying it ends the shared engine.
#pragma once

#include "online/interface/IPXQLIB.h"

#include "platform/core/Object.h"

class PXQLIB : public platform::Object, public IPXQLIB {
public:
    ~PXQLIB() override;

    uint16_t pxqlib_Initialize(void** handle, const char* language, const char* residence, uint16_t software,
                               const char* softwareVersion, uint32_t site) override;
    uint16_t pxqlib_SearchPhoto(void* handle, const char* residence, const SEARCHOPTION* option,
                                tagSEARCHRESULTHEADER** result) override;
    uint16_t pxqlib_DisposeMemory(tagSEARCHRESULTHEADER* block) override;
    uint16_t pxqlib_Terminate(void* handle) override;
    uint16_t pxqlib_Cancel() override;
    uint16_t pxqlib_LastAnswer(char* text, size_t size) override;
};
