// Keeps one frame bitmap of a correction run alive: the correction library holds the address
// of its pixels, not a copy, until its work block is freed.
#pragma once

#include <QImage>

class DQZContextHolder {
public:
    explicit DQZContextHolder(QImage context) : m_context(std::move(context)) {}
    const QImage& context() const { return m_context; }
    void setContext(QImage context) { m_context = std::move(context); }

private:
    QImage m_context;
};
