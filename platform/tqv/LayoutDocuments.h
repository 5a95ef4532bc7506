// What the layout engine reads from its three kinds of XML: the pictures of the
// image-information text ("imageInfoList" / "imageInfo"), the persons and time scales of the
// layout information ("layoutInfo"), and the image slots of a page design ("tqv:image" in
// "tqv:entry", with "tqv:position/tqv:quadrangle", "tqv:order/tqv:trimPolicy",
// "tqv:timesliceList/tqv:timeslice" and "tqv:personList"). Element and attribute names are
// matched as written, prefixes included; no namespace processing, no entity expansion.
#pragma once

#include "platform/tqv/SensingBlob.h"

#include <opencv2/core/types.hpp>
#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tqv {

struct CivilTime {
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Seconds since 1970-01-01 00:00 of a civil date and time, months and days normalised.
int64_t civilSeconds(CivilTime t);
// The time `count` slices after `base` (calendar years and months, then days and time).
int64_t addSlices(const CivilTime& base, const CivilTime& slice, int64_t count);

struct LayoutFace {
    std::optional<uint32_t> personId;
    bool manual = false;
    std::array<cv::Point2d, 4> corners; // left-top, right-top, left-bottom, right-bottom, as written
};

struct LayoutImage {
    std::string path;
    double width = 0, height = 0;       // "imageSize" as written
    std::optional<int64_t> captured;    // civil seconds
    int rating = 0, browseCount = 0, printCount = 0;
    std::optional<SensingBlob> blob;
    std::vector<LayoutFace> faces;
    size_t order = 0;                   // position in the job's pool

    // The picture as shown: width over height, and faces as fractions of the shown picture.
    double shownAspect() const;
    std::vector<cv::Rect2d> shownFaces() const;
};

struct LayoutOptions {
    struct Person {
        std::string group;
        double weight = 0;
    };
    struct Scale {
        CivilTime base, slice;
    };
    std::map<uint32_t, Person> persons;
    std::map<std::string, Scale> scales; // by name; "" is the unnamed scale
};

struct SlotTimeslice {
    std::string base; // "" for the unnamed scale
    int64_t from = 0, length = 1;
};

struct LayoutSlot {
    pugi::xml_node image; // tqv:image
    pugi::xml_node entry; // tqv:entry, or empty
    double width = 0, height = 0; // on the page, 1/100 mm; 0 when unknown
    int angle = 0;
    bool cropAllowed = true;
    bool filled = false;          // names a picture already
    std::vector<SlotTimeslice> timeslices;
    std::vector<std::string> wantedGroups;
    std::vector<uint32_t> wantedPersons;
    size_t index = 0;             // document order
};

// Parses an image-information text and appends its pictures; false when it is not XML.
bool readImageInfo(const char* text, size_t length, std::vector<LayoutImage>& images);
bool readLayoutOptions(const char* text, size_t length, LayoutOptions& options);
// The slots of a page design, in document order.
std::vector<LayoutSlot> readSlots(pugi::xml_document& page);
// The design's "autoImageSelect" ("yes": the engine chooses; else pictures go in pool order).
bool automaticSelection(const pugi::xml_document& page);

std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text);

} // namespace tqv
