/*
 * Joins texts and takes them apart again with one separator and one escape character, both fixed
 * at construction. combine escapes each text before adding it, so a bare separator in the result
 * marks a field border. split finds those borders in one pass and runs each raw piece through
 * unescape.
 */
#include "facedetect/stream/KTR_CStringCombiner.h"

#include <memory>

namespace Rastelle {

std::string KTR_CStringCombiner::escape(const std::string& text) const
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == m_separator || c == m_escape)
            out.push_back(m_escape);
        out.push_back(c);
    }
    return out;
}

std::string KTR_CStringCombiner::unescape(const std::string& text) const
{
    std::string out;
    out.reserve(text.size());
    bool escaped = false;
    for (char c : text) {
        if (escaped) {
            out.push_back(c);
            escaped = false;
        } else if (c == m_escape) {
            escaped = true;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string KTR_CStringCombiner::combine(const TextList& texts) const
{
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.push_back(m_separator);
        out += escape(texts[i]);
    }
    return out;
}

KTR_CPointerHolder<KTR_CStringCombiner::TextList> KTR_CStringCombiner::split(const std::string& text) const
{
    // The unique_ptr frees the list if a push_back throws before the holder takes it over.
    auto list = std::make_unique<TextList>();
    std::size_t start = 0;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool fieldEnds = false;
        // The escape state is tested first, so an escaped separator ends no field: with ',' and
        // '\', the text a\,b,c is cut only at its second comma and gives "a,b" and "c".
        if (escaped)
            escaped = false;
        else if (c == m_separator)
            fieldEnds = true;
        else if (c == m_escape)
            escaped = true;
        if (i + 1 == text.size()) {
            list->push_back(unescape(text.substr(start)));
        } else if (fieldEnds) {
            list->push_back(unescape(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    return KTR_CPointerHolder<TextList>(list.release());
}

} // namespace Rastelle
