// Elements that draw something: a clip path, the rule with which their outline clips when
// they stand in a clip path, and their outline path in their own user space.
#pragma once

#include "workdocs/svg/SVGElement.h"

#include <QPainterPath>

class SVGGraphicsElement : public SVGElement {
public:
    SVGGraphicsElement() { m_handlesClipPath = true; }

    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity) override;

    int cliprule() const { return m_cliprule; }
    void setCliprule(int rule) { m_cliprule = rule; }
    // None until the outline is built.
    virtual const std::optional<QPainterPath>& path() const { return m_path; }
    void setPath(const std::optional<QPainterPath>& path) { m_path = path; }

protected:
    std::optional<QPainterPath> m_path;

private:
    int m_cliprule = 0;
};
