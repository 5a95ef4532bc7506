// Packs a list of texts into one text and back: texts are joined by the separator, and
// a separator or escape character inside a text is preceded by the escape character.
#pragma once

#include "facedetect/stream/KTR_CPointerHolder.h"

#include <string>
#include <vector>

namespace Rastelle {

class KTR_CStringCombiner {
public:
    using TextList = std::vector<std::string>;

    KTR_CStringCombiner(char separator, char escape) : m_separator(separator), m_escape(escape) { }
    virtual ~KTR_CStringCombiner() = default;

    std::string escape(const std::string& text) const;
    // An escape character is dropped and the next character taken literally; one in
    // the last position is dropped.
    std::string unescape(const std::string& text) const;
    std::string combine(const TextList& texts) const;
    // The fields between unescaped separators, each unescaped. The last field runs to
    // the end of the text, so a separator in the last position stays in it. An empty
    // text gives an empty list.
    KTR_CPointerHolder<TextList> split(const std::string& text) const;

private:
    char m_separator;
    char m_escape;
};

} // namespace Rastelle
