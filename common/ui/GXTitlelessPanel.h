// A borderless panel that always counts as the key window, so that its controls take the
// keyboard while the document window stays active. No dragging.
#pragma once

#include <QWidget>

class GXTitlelessPanel : public QWidget {
public:
    explicit GXTitlelessPanel(const QRect& contentRect, QWidget* parent = nullptr);
    GXTitlelessPanel(const QRect& contentRect, int styleMask, int backing, bool defer, QWidget* parent = nullptr);

    bool canBecomeKeyWindow() const { return true; }
    bool isKeyWindow() const { return true; }
};
