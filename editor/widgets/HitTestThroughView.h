// A view that every click goes through, with all that it holds: the pointer reaches whatever
// lies beneath it (the date stamp over a photo uses it).
#pragma once

#include <QWidget>

class HitTestThroughView : public QWidget {
public:
    explicit HitTestThroughView(QWidget* parent = nullptr);

protected:
    void childEvent(QChildEvent* event) override;
};
