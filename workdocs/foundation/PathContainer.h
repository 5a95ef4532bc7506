// Holds one outline path so that paths can travel inside lists and dictionaries (the clip
// paths the page analyser receives for a placeholder).
#pragma once

#include <QPainterPath>

class PathContainer {
public:
    PathContainer() = default;
    explicit PathContainer(const QPainterPath& path) : m_path(path) {}

    const QPainterPath& path() const { return m_path; }
    void setPath(const QPainterPath& path) { m_path = path; }

private:
    QPainterPath m_path;
};
