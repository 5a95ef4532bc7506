/*
 * Holds the fixed layout of the catalog's tables as constant data and finds a table by its type
 * number. The order of the pairs in a column array gives the column indexes; kTables ties these
 * arrays to type numbers and SQL names, and kTypes lists the same numbers for callers that walk
 * all tables. The data lives as long as the program, so the pointers and spans handed out stay
 * valid.
 */
#include "platform/corvex/ColumnKind.h"

#include <array>

namespace corvex {

namespace {

using K = ColumnKind;

// The foreign-key columns sit at fixed indexes that callers rely on: face fileId 1 and
// personId 2, event eventMasterId 1, person primaryFaceId 4, event master primaryFileId 4.
constexpr ColumnSpec kFiles[] = {
    {"fileId", K::Integer},        {"takenDateTime", K::Date},  {"rating", K::Integer},
    {"fileName", K::Text},         {"folderPath", K::Text},     {"filetype", K::Integer},
    {"filesize", K::Integer},      {"createDateTime", K::Date}, {"updateDateTime", K::Date},
    {"fileState", K::Integer},
};
constexpr ColumnSpec kPersons[] = {
    {"personId", K::Integer},  {"personName", K::Text},     {"relationshipType", K::Integer},
    {"birthday", K::Date},     {"primaryFaceId", K::Integer}, {"personState", K::Integer},
    {"libraryIds", K::Array},
};
constexpr ColumnSpec kFaces[] = {
    {"faceId", K::Integer}, {"fileId", K::Integer}, {"personId", K::Integer}, {"libraryIds", K::Array},
};
constexpr ColumnSpec kEventMasters[] = {
    {"eventMasterId", K::Integer}, {"eventType", K::Integer},     {"eventSubType", K::Integer},
    {"eventName", K::Text},        {"primaryFileId", K::Integer}, {"customData", K::Data},
};
constexpr ColumnSpec kEvents[] = {
    {"eventId", K::Integer}, {"eventMasterId", K::Integer}, {"startDate", K::Date}, {"endDate", K::Date},
};
// The widest layout, with 13 columns. The connection marks columns as bits of a 32-bit mask, so a
// layout has to stay below 32 columns.
constexpr ColumnSpec kFileInfo[] = {
    {"fileId", K::Integer},      {"pixelWidth", K::Integer},          {"pixelHeight", K::Integer},
    {"keyword", K::Text},        {"comment", K::Text},                {"fileCharacteristic1", K::Integer},
    {"fileCharacteristic2", K::Integer}, {"printCount", K::Integer},  {"author", K::Text},
    {"workName", K::Text},       {"copyrightType", K::Integer},       {"attributeTypes", K::Array},
    {"browseCount", K::Integer},
};
constexpr ColumnSpec kImageInfo[] = {{"fileId", K::Integer}, {"sensingData", K::Data}};
constexpr ColumnSpec kMovieInfo[] = {{"fileId", K::Integer}, {"playTime", K::Real}};
constexpr ColumnSpec kPdfInfo[] = {{"fileId", K::Integer}, {"pdfPasswordType", K::Integer}, {"pdfPageCount", K::Integer}};
constexpr ColumnSpec kTemplateInfo[] = {{"fileId", K::Integer}, {"customData", K::Data}};
constexpr ColumnSpec kFaceInfo[] = {
    {"faceId", K::Integer}, {"faceThumbnailFilePath", K::Text}, {"faceSensingData", K::Data},
};
constexpr ColumnSpec kEventRelations[] = {
    {"relationId", K::Integer}, {"fileId", K::Integer}, {"eventMasterId", K::Integer},
};

// The last number of a row is keyIndex. Type numbers have gaps (12 follows 10, then comes 100), so
// they cannot serve as positions in this array.
const TableSpec kTables[] = {
    {1, "files", kFiles, 0},
    {2, "persons", kPersons, 0},
    {3, "faces", kFaces, 0},
    {4, "event_masters", kEventMasters, 0},
    {5, "events", kEvents, 0},
    {6, "file_info", kFileInfo, 0},
    {7, "image_info", kImageInfo, 0},
    {8, "movie_info", kMovieInfo, 0},
    {9, "pdf_info", kPdfInfo, 0},
    {10, "template_info", kTemplateInfo, 0},
    {12, "face_info", kFaceInfo, 0},
    {100, "event_relations", kEventRelations, 0},
};

// Must name the same numbers as kTables: the schema code walks this list and uses what
// tableSpecForType gives without a null test, and a table missing here would not be created.
constexpr std::array<int, 12> kTypes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 100};

} // namespace

// Gives a pointer into kTables, which the caller does not own.
const TableSpec* tableSpecForType(int type)
{
    for (const TableSpec& t : kTables) {
        if (t.type == type)
            return &t;
    }
    return nullptr;
}

std::span<const int> allTableTypes()
{
    return kTypes;
}

} // namespace corvex
