// The small view classes the thumbnail cells are built from: the thumbnail fitted to its
// picture's proportions and centred in its frame, badges pinned to a corner of a target,
// a box whose border surrounds a target and a container whose height follows its width.
// Painted cells use the static geometry; the widgets serve views built of real widgets.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QWidget>

// An image view that never takes the keyboard focus.
class GXImageView : public QWidget {
    Q_OBJECT
public:
    enum Scaling { ScaleProportionally = 0, ScaleAxesIndependently = 1, ScaleNone = 2 };
    explicit GXImageView(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    virtual void setImage(const QImage& image);
    int imageScaling() const { return m_imageScaling; }
    void setImageScaling(int scaling);

    // Draws `image` into `rect` with a scaling mode.
    static void drawImage(QPainter* painter, const QRectF& rect, const QImage& image, int scaling);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    int m_imageScaling = ScaleProportionally;
};

// The thumbnail: its frame has the picture's proportions, centred in its superview with
// `margin` kept free on every side; without a picture a grey outline stands in.
class GXThumbnailImageView : public GXImageView {
    Q_OBJECT
public:
    explicit GXThumbnailImageView(QWidget* parent = nullptr);

    int margin() const { return m_margin; }
    void setMargin(int margin);
    void setImage(const QImage& image) override;
    // The fitted frame inside a superview of `superSize`.
    static QRect fittedFrame(const QSizeF& superSize, const QSizeF& imageSize, int margin);
    void fit();
    // The outline drawn in place of a missing picture.
    static void drawMissingOutline(QPainter* painter, const QRectF& bounds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_margin = 4;
    bool m_frameChanging = false;
};

// A badge pinned to a corner of a target view: 0 left top (standing out 10 points up and
// left), 1 left bottom, 2 right top, 3 right bottom. It never takes the mouse.
class GXThumbnailIconView : public GXImageView {
    Q_OBJECT
public:
    enum Position { LeftTop = 0, LeftBottom = 1, RightTop = 2, RightBottom = 3 };
    explicit GXThumbnailIconView(QWidget* parent = nullptr, int position = LeftTop);

    QWidget* targetView() const { return m_targetView; }
    void setTargetView(QWidget* target);
    int position() const { return m_position; }
    void setPosition(int position);
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double v) { m_leftMargin = v; }
    double topMargin() const { return m_topMargin; }
    void setTopMargin(double v) { m_topMargin = v; }
    void place();

    // The badge's origin in its superview (origin top left) for a target frame given in
    // the same coordinates.
    static QPointF badgeOrigin(const QRectF& target, const QSizeF& badge, int position, const QSizeF& superSize,
                               double leftMargin, double topMargin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_targetView;
    int m_position = LeftTop;
    double m_leftMargin = 0;
    double m_topMargin = 0;
};

class GXLTThumbnailIconView : public GXThumbnailIconView {
    Q_OBJECT
public:
    explicit GXLTThumbnailIconView(QWidget* parent = nullptr) : GXThumbnailIconView(parent, LeftTop) {}
};
class GXLBThumbnailIconView : public GXThumbnailIconView {
    Q_OBJECT
public:
    explicit GXLBThumbnailIconView(QWidget* parent = nullptr) : GXThumbnailIconView(parent, LeftBottom) {}
};
class GXRTThumbnailIconView : public GXThumbnailIconView {
    Q_OBJECT
public:
    explicit GXRTThumbnailIconView(QWidget* parent = nullptr) : GXThumbnailIconView(parent, RightTop) {}
};
class GXRBThumbnailIconView : public GXThumbnailIconView {
    Q_OBJECT
public:
    explicit GXRBThumbnailIconView(QWidget* parent = nullptr) : GXThumbnailIconView(parent, RightBottom) {}
};

// A box whose border lies just outside its target.
class GXFitBox : public QFrame {
    Q_OBJECT
public:
    explicit GXFitBox(QWidget* parent = nullptr);
    void setTargetView(QWidget* target);
    QWidget* targetView() const { return m_targetView; }
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_targetView;
    bool m_frameChanging = false;
};

// A container whose height follows its width, so that its inner view keeps its
// proportions: height = inner width / rate + the top and bottom margins.
class GXAspectKeepView : public QWidget {
    Q_OBJECT
public:
    explicit GXAspectKeepView(QWidget* parent = nullptr);
    // Measures the margins and the rate from the keep view's current place.
    void setKeepView(QWidget* keepView);
    QWidget* keepView() const { return m_keepView; }
    double keepAspectRate() const { return m_keepAspectRate; }
    double leftMargin() const { return m_leftMargin; }
    double topMargin() const { return m_topMargin; }
    double rightMargin() const { return m_rightMargin; }
    double bottomMargin() const { return m_bottomMargin; }
    // The container's height for a keep view of `keepWidth`.
    static double heightForKeepWidth(double keepWidth, double rate, double topMargin, double bottomMargin);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_keepView;
    double m_leftMargin = 0;
    double m_topMargin = 0;
    double m_rightMargin = 0;
    double m_bottomMargin = 0;
    double m_keepAspectRate = 1;
    bool m_frameChanging = false;
};
