// What the page analyser tells of a page, a template page or a background: its editable
// controls (placeholders of the render layer: background, image slot, text box, custom
// entry) with their place, and the drawing layers behind and in front of each, plus the
// records of the image slots and text boxes that the editor keeps per page.
#pragma once

#include "workdocs/svg/SVGClipPathEntry.h"

#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

class SVGElement;

// A placeholder's control. toDictionary() gives the editor's "objectData_" record.
struct WKXControlRecord {
    enum Type { kNone = 0, kBackground = 1, kImageSlot = 2, kTextbox = 3, kCustom = 4 };
    int type = kNone;
    QString entryName;
    QPointF origin;
    QSizeF size;
    float rotate = 0;
    float opacity = 1;
    SVGClipPathList clipPaths;

    QVariantMap toDictionary() const;
};

// One drawing layer of the render layer: what is drawn behind the control, the control, and
// what is drawn in front of it. The elements belong to the render layer analysed.
struct WKXLayerRecord {
    SVGElement* back = nullptr;
    std::optional<WKXControlRecord> control;
    SVGElement* front = nullptr;
};

struct WKXLayoutAnalysis {
    std::optional<WKXControlRecord> backgroundInfo;
    std::vector<WKXLayerRecord> drawingInfoList;
    // Set for backgrounds: the background type the analysis was made for.
    std::optional<int> backgroundType;
};

// Entry name to the editor's record of an image slot ("xlink:href", "objectData_ID",
// "angle", "tqv:crop") or of a text box ("objectData_ID" and the text's settings).
using WKXSlotRecords = QMap<QString, QVariantMap>;
using WKXTextboxRecords = QMap<QString, QVariantMap>;
