// The face frame of the picture viewer: a crop frame with eight handles, at least 32 x 40
// picture units and kept at its proportions, with a close button in its corner and, under
// it, a name field whose completion list offers the catalog's named persons. It follows the
// catalog's person changes (on the main thread) and tells the frame when it hides.
#pragma once

#include "controls/text/GXComplementTextField.h"
#include "controls/preview/GXTrimmingFrame.h"

#include <QPointer>

class DetailViewSettings;
class GXComplementTextFieldDelegate;
class GXHUDButton;
class GXStringFormatter;
class IDetailViewPictureFaceFrameDelegate;

class DetailViewPictureFaceFrame : public GXTrimmingFrame {
    Q_OBJECT
public:
    static constexpr double kMinimumWidth = 32;
    static constexpr double kMinimumHeight = 40;
    static constexpr int kNameMaxLength = 256;

    // `fieldDelegate` receives the name field's editing (the picture controller). The
    // settings name the viewer in the notification the frame posts when it hides.
    DetailViewPictureFaceFrame(GXCenteringTargetView* targetView, IDetailViewPictureFaceFrameDelegate* delegate,
                               GXComplementTextFieldDelegate* fieldDelegate,
                               std::shared_ptr<DetailViewSettings> settings);
    ~DetailViewPictureFaceFrame() override;

    IDetailViewPictureFaceFrameDelegate* delegate() const { return m_delegate; }
    void setDelegate(IDetailViewPictureFaceFrameDelegate* delegate) { m_delegate = delegate; }
    GXHUDButton* closeButton() const { return m_closeButton; }
    GXComplementTextField* complementTextField() const { return m_complementTextField; }

    void updateComplementTextField();
    void closeButtonAction();
    void trimmingFrameDidShow(QWidget* view) override;
    void trimmingFrameWillHide(QWidget* view) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void frameDidChange();

    IDetailViewPictureFaceFrameDelegate* m_delegate;
    std::shared_ptr<DetailViewSettings> m_settings;
    GXHUDButton* m_closeButton;
    // Shown in the face frame's superview, under the frame.
    QPointer<GXComplementTextField> m_complementTextField;
    GXStringFormatter* m_formatter;
};
