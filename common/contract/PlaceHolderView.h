// A holder that shows exactly one content view at a time, sized to the holder, so that the
// host and add-ons can swap content views in one place. It draws nothing of its own.
#pragma once

#include <QWidget>

class PlaceHolderView : public QWidget {
public:
    explicit PlaceHolderView(QWidget* parent = nullptr);

    // Takes every child view out (they are not destroyed: their owners keep them) and shows
    // `view`, sized to the holder. A null view leaves the holder empty.
    virtual void setDisplayView(QWidget* view);
    QWidget* displayView() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
