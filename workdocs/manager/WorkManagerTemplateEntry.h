// A template page the work manager has read and analysed: its layout analysis and its render
// layer, which lives in the tree of the page being shown or, while no page shows it, here.
#pragma once

#include "workdocs/manager/WorkManager.h"

struct WorkManager::TemplateEntry {
    WKXLayoutAnalysis layout;
    platform::NSXMLElement* render = nullptr;
    std::unique_ptr<platform::NSXMLNode> heldRender;
};
