/*
 * Lays out a page in steps, with the state held in Job. Init must come first; then pictures,
 * options and a page template are handed over, StartLayout fills a copy of the page, and the
 * finished text is fetched by size and then by content. A method that fails returns false and
 * leaves a code for GetErrorCode. Because the template itself is not altered, StartLayout can be
 * repeated with another select id.
 */
#include "platform/tqv/RVN.h"

#include "platform/tqv/LayoutDocuments.h"
#include "platform/tqv/LayoutPlanner.h"
#include "platform/tqv/TlbRecords.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Caps on what one call may hand over (a page of the proposal holds at most 100 pictures per
// text; these leave ample room without letting a damaged file take the memory).
constexpr size_t kMaxText = 64u << 20;
constexpr size_t kMaxImages = 100000;

// Gives kMaxText + 1 when no terminator is found within the cap, so callers need only compare with
// kMaxText; a text of exactly that length still passes.
size_t boundedLength(const char* text)
{
    const void* end = std::memchr(text, 0, kMaxText + 1);
    return end ? static_cast<size_t>(static_cast<const char*>(end) - text) : kMaxText + 1;
}

// pugixml may deliver its output in several pieces, so each is appended.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

// hasResult is kept apart from result because an empty text is a valid outcome of a layout.
struct RVN::Job {
    bool initialised = false;
    std::vector<tqv::LayoutImage> images;
    pugi::xml_document page;
    bool hasPage = false;
    tqv::LayoutOptions options;
    std::string result;
    bool hasResult = false;
    uint32_t error = TLB_RESULT_OK;

    // Returns false so that a caller can record the code and leave in one statement.
    bool failed(uint32_t code)
    {
        error = code;
        return false;
    }

    // Turns any exception, such as one for lack of memory, into an error code, so none passes out
    // of the wrapped work.
    template <typename F>
    bool guarded(F&& body)
    {
        try {
            return body();
        } catch (...) {
            return failed(TLB_RESULT_OTHER);
        }
    }

    bool layout(int32_t selectId);
};

RVN::RVN() : m_job(std::make_unique<Job>()) {}

RVN::~RVN() = default;

// Can be called again to start over: it drops pictures, page, options and result together.
bool RVN::Init()
{
    return m_job->guarded([&] {
        Job& j = *m_job;
        j.images.clear();
        j.page.reset();
        j.hasPage = false;
        j.options = {};
        j.result.clear();
        j.hasResult = false;
        j.initialised = true;
        j.error = TLB_RESULT_OK;
        return true;
    });
}

bool RVN::RemoveAllImageInfo()
{
    Job& j = *m_job;
    if (!j.initialised)
        return j.failed(RVN_ERROR_NOT_INITIALISED);
    // Page, options and a finished result stay; the result holds its own text and does not depend
    // on the list.
    j.images.clear();
    return true;
}

bool RVN::AppendImageInfo(const char* imageInfoXml)
{
    Job& j = *m_job;
    if (!imageInfoXml)
        return j.failed(TLB_RESULT_BAD_ARGUMENT);
    if (!j.initialised)
        return j.failed(RVN_ERROR_NOT_INITIALISED);
    return j.guarded([&] {
        const size_t length = boundedLength(imageInfoXml);
        if (length > kMaxText)
            return j.failed(RVN_ERROR_IMAGE_INFO);
        // Read into a separate list first, so a text that cannot be read leaves the pictures
        // already held unchanged.
        std::vector<tqv::LayoutImage> more;
        if (!tqv::readImageInfo(imageInfoXml, length, more))
            return j.failed(RVN_ERROR_IMAGE_INFO);
        // The batch is taken whole or not at all: with 99,990 pictures held, 20 more are refused.
        if (j.images.size() + more.size() > kMaxImages)
            return j.failed(RVN_ERROR_TOO_MANY_IMAGES);
        for (auto& image : more) {
            // Numbering continues over calls, so a second batch follows the first.
            image.order = j.images.size();
            j.images.push_back(std::move(image));
        }
        return true;
    });
}

bool RVN::SetLayoutTemplate(const char* pageXml)
{
    Job& j = *m_job;
    if (!pageXml)
        return j.failed(TLB_RESULT_BAD_ARGUMENT);
    if (!j.initialised)
        return j.failed(RVN_ERROR_NOT_INITIALISED);
    return j.guarded([&] {
        // Cleared before parsing, so after a failure neither the former page nor its result can be
        // used.
        j.hasPage = false;
        j.hasResult = false;
        const size_t length = boundedLength(pageXml);
        if (length > kMaxText)
            return j.failed(RVN_ERROR_TEMPLATE);
        // The second test refuses text that parses but has no root element.
        if (!j.page.load_buffer(pageXml, length, pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8)
            || !j.page.document_element())
            return j.failed(RVN_ERROR_TEMPLATE);
        j.hasPage = true;
        return true;
    });
}

bool RVN::SetLayoutOption(const char* layoutInfoXml)
{
    Job& j = *m_job;
    if (!layoutInfoXml)
        return j.failed(TLB_RESULT_BAD_ARGUMENT);
    if (!j.initialised)
        return j.failed(RVN_ERROR_NOT_INITIALISED);
    return j.guarded([&] {
        const size_t length = boundedLength(layoutInfoXml);
        // Filled apart from the current options, which survive a failure. On success they are
        // replaced as a whole, not merged.
        tqv::LayoutOptions options;
        if (length > kMaxText || !tqv::readLayoutOptions(layoutInfoXml, length, options))
            return j.failed(RVN_ERROR_OPTION);
        j.options = std::move(options);
        return true;
    });
}

bool RVN::StartLayout(int32_t imageSelectId)
{
    Job& j = *m_job;
    if (!j.initialised)
        return j.failed(RVN_ERROR_NOT_INITIALISED);
    // A refusal here or at the checks around it leaves an earlier result readable, since only
    // layout clears it.
    if (imageSelectId < 0 || imageSelectId > 10)
        return j.failed(RVN_ERROR_SELECT_ID);
    if (!j.hasPage)
        return j.failed(RVN_ERROR_NO_TEMPLATE);
    return j.guarded([&] { return j.layout(imageSelectId); });
}

bool RVN::Job::layout(int32_t selectId)
{
    hasResult = false;
    pugi::xml_document work;
    // A deep copy. The slots refer to nodes inside it, so it must live until the page has been
    // saved.
    work.reset(page);
    std::vector<tqv::LayoutSlot> slots = tqv::readSlots(work);

    // A picture that a slot already shows is not placed a second time on the page.
    std::vector<bool> used(images.size(), false);
    for (const tqv::LayoutSlot& slot : slots)
        if (slot.filled) {
            const std::string href = slot.image.attribute("xlink:href").value();
            // Goes on after a match, because the same path may be in the pool more than once.
            for (size_t i = 0; i < images.size(); ++i)
                if (images[i].path == href)
                    used[i] = true;
        }
    // Tells a page that was already full, which is still written out below, from one with empty
    // slots and no picture left for them.
    const size_t empty = static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [](const tqv::LayoutSlot& s) { return !s.filled; }));
    const std::vector<tqv::Placement> placements =
        tqv::LayoutPlanner::plan(slots, images, options, tqv::automaticSelection(work), selectId, used);

    if (empty > 0 && placements.empty()) {
        // Nothing to place here: the page lays out to nothing.
        result.clear();
        // Still a success: the size reported is then 1, for the terminator alone.
        hasResult = true;
        return true;
    }
    for (const tqv::Placement& p : placements) {
        pugi::xml_node image = slots[p.slot].image;
        pugi::xml_attribute href = image.attribute("xlink:href");
        if (!href)
            href = image.append_attribute("xlink:href");
        href.set_value(images[p.image].path.c_str());
        // Removes every old crop, even where cropping is not allowed, so that none made for
        // another picture remains.
        while (pugi::xml_node old = image.child("tqv:crop"))
            image.remove_child(old);
        if (slots[p.slot].cropAllowed) {
            pugi::xml_node crop = image.append_child("tqv:crop");
            crop.append_attribute("top").set_value(p.crop.top);
            crop.append_attribute("bottom").set_value(p.crop.bottom);
            crop.append_attribute("left").set_value(p.crop.left);
            crop.append_attribute("right").set_value(p.crop.right);
        }
    }
    StringWriter writer;
    // No declaration is added to a page that came without one; a declaration read with the
    // template is part of the tree and is written.
    work.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // The limit itself is refused too, because the reported size adds one for the terminator and
    // must fit an int32_t.
    if (writer.text.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return failed(TLB_RESULT_TOO_LARGE);
    result = std::move(writer.text);
    hasResult = true;
    return true;
}

bool RVN::GetLayoutedXMLSize(int32_t* size)
{
    Job& j = *m_job;
    if (!size)
        return j.failed(TLB_RESULT_BAD_ARGUMENT);
    if (!j.hasResult)
        return j.failed(RVN_ERROR_NO_RESULT);
    *size = static_cast<int32_t>(j.result.size() + 1);
    return true;
}

// The caller provides the memory, at least as many bytes as GetLayoutedXMLSize reports; the
// pointer is read but not replaced.
bool RVN::GetLayoutedXML(char** buffer)
{
    Job& j = *m_job;
    if (!buffer || !*buffer)
        return j.failed(TLB_RESULT_BAD_ARGUMENT);
    if (!j.hasResult)
        return j.failed(RVN_ERROR_NO_RESULT);
    std::memcpy(*buffer, j.result.c_str(), j.result.size() + 1);
    return true;
}

// Success does not reset the code, except in Init, so it has meaning only right after a call
// returned false.
uint32_t RVN::GetErrorCode() const
{
    return m_job->error;
}
