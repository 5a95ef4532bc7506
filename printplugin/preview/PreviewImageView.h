// The slot's picture inside the centring view; a press followed by a release on it is
// reported to its delegate, which then starts editing.
#pragma once

#include "controls/preview/GXCenteringTargetView.h"

class PreviewImageView;

class PreviewImageViewDelegate {
public:
    virtual ~PreviewImageViewDelegate() = default;
    virtual void previewImageViewDidMouseUp(PreviewImageView* view) = 0;
};

class PreviewImageView : public GXCenteringTargetView {
public:
    explicit PreviewImageView(QObject* parent = nullptr);

    PreviewImageViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PreviewImageViewDelegate* delegate) { m_delegate = delegate; }
    void mouseDown();
    void mouseUp();
    bool isMouseDown() const { return m_isMouseDown; }

private:
    PreviewImageViewDelegate* m_delegate = nullptr;
    bool m_isMouseDown = false;
};
