// One large picture of the image screens (detail, correct, mix and each side of the compare
// view): a centring view that zooms and scrolls the picture, with the corrected picture of
// the frame kept beside it for whoever shows both.
#pragma once

#include <QImage>
#include <QWidget>

class GXCenteringTargetView;
class GXCenteringView;

class MovieCaptureImageViewController : public QWidget {
    Q_OBJECT
public:
    explicit MovieCaptureImageViewController(QWidget* parent = nullptr);

    GXCenteringView* centeringView() const { return m_centeringView; }
    // The picture shown; the centring view takes its size as the content's size.
    void setImage(const QImage& image);
    QImage image() const;
    void setCorrectedImage(const QImage& image) { m_correctedImage = image; }
    QImage correctedImage() const { return m_correctedImage; }
    // Sized to fit and set to fit; the fitted scale.
    double fitImage();

private:
    GXCenteringView* m_centeringView = nullptr;
    GXCenteringTargetView* m_target = nullptr;
    QImage m_correctedImage;
};
