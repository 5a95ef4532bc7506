// A drawing surface of one of the system's pixel depths (see CGImageUtility): a pixel buffer
// owned by the context, a painter over it, and the picture drawn so far.
#pragma once

#include <QImage>
#include <QPainter>

#include <memory>

class CGBitmapContext {
public:
    CGBitmapContext(int depth, QImage buffer);
    ~CGBitmapContext();
    CGBitmapContext(const CGBitmapContext&) = delete;
    CGBitmapContext& operator=(const CGBitmapContext&) = delete;

    int depth() const { return m_depth; }
    int width() const { return m_buffer.width(); }
    int height() const { return m_buffer.height(); }
    qsizetype bytesPerRow() const { return m_buffer.bytesPerLine(); }
    uchar* data();
    // Begins painting on first use; the painter stays valid until makeImage() or the end.
    QPainter* painter();
    // A copy of what has been drawn.
    QImage makeImage();

private:
    int m_depth;
    QImage m_buffer;
    std::unique_ptr<QPainter> m_painter;
};
