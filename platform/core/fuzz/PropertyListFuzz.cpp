// Fuzz entry for the property-list reader: the input is read as a property list (XML or
// binary). Checked on every input: no crash, no abort inside libplist, no access out of bounds
// (ASan), bounded recursion and time (the fuzzer's own limits); and whatever was read, once
// written again in either format, reads back, and reads back the same after a second round
// (the first may round what a format keeps: XML dates keep whole seconds).
#include "platform/core/PropertyList.h"

#include <cstdint>
#include <cstdlib>

using platform::PropertyList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto value = PropertyList::fromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!value)
        return 0;
    for (const auto format : { PropertyList::Format::Xml, PropertyList::Format::Binary }) {
        const auto written = PropertyList::toData(*value, format);
        if (!written)
            continue; // a value no file may hold (a real that is not a number)
        const auto back = PropertyList::fromData(*written);
        if (!back)
            std::abort();
        const auto again = PropertyList::toData(*back, format);
        const auto second = again ? PropertyList::fromData(*again) : std::nullopt;
        if (!second || *second != *back)
            std::abort();
    }
    return 0;
}
