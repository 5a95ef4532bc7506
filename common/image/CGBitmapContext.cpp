/*
 * Keeps one pixel buffer and opens a painter on it on demand. Asking for the raw bytes or the
 * picture ends that painter, so fetch painter() again before drawing more.
 */
#include "common/image/CGBitmapContext.h"

CGBitmapContext::CGBitmapContext(int depth, QImage buffer) : m_depth(depth), m_buffer(std::move(buffer)) {}

CGBitmapContext::~CGBitmapContext()
{
    if (m_painter)
        m_painter->end();
}

uchar* CGBitmapContext::data()
{
    if (m_painter)
        m_painter->end(), m_painter.reset();
    return m_buffer.bits();
}

QPainter* CGBitmapContext::painter()
{
    if (!m_painter)
        m_painter = std::make_unique<QPainter>(&m_buffer);
    return m_painter.get();
}

QImage CGBitmapContext::makeImage()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    return m_buffer.copy();
}
