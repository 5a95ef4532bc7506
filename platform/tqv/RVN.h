// The automatic layout engine: one object per layout job. It takes the pictures of a job
// (image-information XML), one page design at a time (page XML of the work documents) and
// the layout information (persons and time scales), chooses a picture for every empty image
// slot of the page and a crop that fits the slot and keeps the faces, and hands back the
// laid-out page XML.
//
// Calls: Init once; then per page RemoveAllImageInfo, AppendImageInfo for each
// image-information text, SetLayoutTemplate, SetLayoutOption (optional), StartLayout,
// GetLayoutedXMLSize and GetLayoutedXML. Text is zero-terminated UTF-8. Every call answers
// true on success; after false, GetErrorCode tells why (the TLB_RESULT_ codes and the
// RVN_ERROR_ codes below). A page on which no picture could be placed lays out to the
// empty text. Nothing is thrown.
#pragma once

#include <cstdint>
#include <memory>

constexpr uint32_t RVN_ERROR_NOT_INITIALISED = 2001; // a call before Init
constexpr uint32_t RVN_ERROR_IMAGE_INFO = 2002;      // image information that is not XML or too large
constexpr uint32_t RVN_ERROR_TEMPLATE = 2003;        // a page design that is not XML or too large
constexpr uint32_t RVN_ERROR_OPTION = 2004;          // layout information that is not XML or too large
constexpr uint32_t RVN_ERROR_NO_TEMPLATE = 2005;     // StartLayout without a page design
constexpr uint32_t RVN_ERROR_SELECT_ID = 2006;       // an image-select id outside 0 to 10
constexpr uint32_t RVN_ERROR_NO_RESULT = 2007;       // a result asked for before StartLayout
constexpr uint32_t RVN_ERROR_TOO_MANY_IMAGES = 2008; // more than 100,000 pictures in the job

class RVN {
public:
    RVN();
    ~RVN();
    RVN(const RVN&) = delete;
    RVN& operator=(const RVN&) = delete;

    bool Init();
    bool RemoveAllImageInfo();
    bool AppendImageInfo(const char* imageInfoXml);
    bool SetLayoutTemplate(const char* pageXml);
    bool SetLayoutOption(const char* layoutInfoXml);
    // Image-select id 0: the best choice; 1 to 10: variations of it (a different but
    // repeatable choice for each id).
    bool StartLayout(int32_t imageSelectId);
    // Bytes of the laid-out page XML with its terminating zero.
    bool GetLayoutedXMLSize(int32_t* size);
    // Fills the caller's buffer, which holds GetLayoutedXMLSize bytes, with the text.
    bool GetLayoutedXML(char** buffer);
    uint32_t GetErrorCode() const;

private:
    struct Job;
    std::unique_ptr<Job> m_job;
};
