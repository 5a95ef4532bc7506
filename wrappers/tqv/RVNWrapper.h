// One job of the automatic layout engine as a wrapper for the auto layouter: holds the
// engine object for its whole life and folds each call's answer and the engine's error
// into one code: 0 success, 3 a null argument (the engine is then not called), otherwise
// the engine's error code. Keeps no state of its own and enforces no order of calls.
#pragma once

#include <cstdint>
#include <memory>

class RVN;

class RVNWrapper {
public:
    RVNWrapper();
    ~RVNWrapper();
    RVNWrapper(const RVNWrapper&) = delete;
    RVNWrapper& operator=(const RVNWrapper&) = delete;

    uint32_t initRVN();
    uint32_t removeAllImageInfo();
    // Zero-terminated UTF-8 texts: image information, a page design, layout information.
    uint32_t appendImageInfo(const char* imageInfoXml);
    uint32_t setLayoutTemplate(const char* pageXml);
    uint32_t setLayoutOption(const char* layoutInfoXml);
    // Image-select id 0 to 10.
    uint32_t startLayout(int32_t imageSelectId);
    // Bytes of the laid-out page text with its terminating zero.
    uint32_t getLayoutedXMLSize(int32_t* size);
    // Fills the caller's buffer (getLayoutedXMLSize bytes, zero-filled) with the text.
    uint32_t getLayoutedXML(char** buffer);
    // Writes nothing.
    void getVersion(int32_t* major, int32_t* minor, int32_t* revision);

private:
    template <typename Call>
    uint32_t call(Call&& engineCall);

    // Made and destroyed by the engine's library, which is loaded at the first wrapper made.
    struct Release {
        void operator()(RVN* layout) const;
    };
    std::unique_ptr<RVN, Release> m_rvn;
};
