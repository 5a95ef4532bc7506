// The first page of a work drawn off screen, for previews of proposed works: its background,
// its layers with their custom entries (a calendar, texts), and the photographs of its image
// slots, cropped and turned as the page places them. Uses QPainter only, so it runs on any thread.
#pragma once

#include <QImage>

class WorkManager;

class WorkPagePreview {
public:
    WorkPagePreview() = delete;
    // The first page with its longer side `longerSide` pixels; null without pages.
    static QImage imageOfTopPage(WorkManager& work, int longerSide);
};
