// The work manager's record of one page: the page document with its layout layer turned into
// layout elements (and, while the page is the target page, its template page's render
// layer), the template file and page it comes from, its image-slot and text-box records, and
// its background. Records are shared: the undo manager keeps the records of removed pages.
#pragma once

#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/manager/BackgroundManager.h"
#include "workdocs/manager/WKXLayoutAnalysis.h"

#include <QString>

#include <memory>
#include <optional>

struct WKXPageRecord {
    std::shared_ptr<WKXPageDocument> tree;                // "pageinfo_tree"
    QString fileName;                                     // "pageinfo_file_name"
    QString pageID;                                       // "pageinfo_pageID": the template page id
    std::optional<WKXSlotRecords> slotInfos;              // "pageinfo_slotInfos"
    std::optional<WKXTextboxRecords> textboxInfos;        // "pageinfo_textboxInfos"
    std::shared_ptr<BackgroundManager> background;        // "pageinfo_background"

    // "pageinfo_entryElementInfo": entry name to the live entry of the page.
    const APPEntryTable& entryElementInfo() const { return tree->entryTable(); }
};

using WKXPageRecordPtr = std::shared_ptr<WKXPageRecord>;
// One page of a list of new or removed pages: its id and its record.
using WKXPageEntry = std::pair<QString, WKXPageRecordPtr>;
