/*
 * Looks up and changes an element's attributes and finds or copies the elements below it.
 * Attributes are a plain list searched from the front by exact name, prefix included, which keeps
 * their order for writing. The pointers the searches return still belong to the tree and end with
 * their node. Walks that go deeper than the direct children use an explicit stack in place of
 * recursion.
 */
#include "platform/xml/NSXMLElement.h"

#include <utility>

namespace platform {

bool NSXMLElement::hasAttribute(const QString& name) const
{
    for (const auto& a : m_attributes)
        if (a.name == name)
            return true;
    return false;
}

// An attribute that is present but empty also gives an empty string; hasAttribute tells the two
// apart.
QString NSXMLElement::attribute(const QString& name) const
{
    for (const auto& a : m_attributes)
        if (a.name == name)
            return a.value;
    return QString();
}

// A replaced attribute keeps its place in the order. setAttributes takes a list unchecked, so a
// name can occur twice; the look-ups and changes by name then act on the first.
void NSXMLElement::setAttribute(const QString& name, const QString& value)
{
    for (auto& a : m_attributes)
        if (a.name == name) {
            a.value = value;
            return;
        }
    m_attributes.push_back({ name, value });
}

void NSXMLElement::removeAttribute(const QString& name)
{
    for (auto it = m_attributes.begin(); it != m_attributes.end(); ++it)
        if (it->name == name) {
            m_attributes.erase(it);
            // Leaves at once, because the erase has made `it` invalid.
            return;
        }
}

std::vector<NSXMLElement*> NSXMLElement::elementsForName(const QString& name) const
{
    std::vector<NSXMLElement*> out;
    for (NSXMLElement* e : childElements())
        if (e->name() == name)
            out.push_back(e);
    return out;
}

NSXMLElement* NSXMLElement::firstChildElement(const QString& name) const
{
    for (const auto& c : children())
        if (c->isElement() && static_cast<NSXMLElement*>(c.get())->name() == name)
            return static_cast<NSXMLElement*>(c.get());
    return nullptr;
}

NSXMLElement* NSXMLElement::firstDescendant(const QString& name) const
{
    // Children are pushed last first so that the first is taken next, which gives document order.
    // If the first child b contains an x and a second x follows b, the one inside b is returned.
    // The element itself is not tested.
    std::vector<const NSXMLNode*> stack;
    for (int i = childCount() - 1; i >= 0; --i)
        stack.push_back(childAt(i));
    while (!stack.empty()) {
        const NSXMLNode* n = stack.back();
        stack.pop_back();
        if (!n->isElement())
            continue;
        auto* e = static_cast<const NSXMLElement*>(n);
        if (e->name() == name)
            return const_cast<NSXMLElement*>(e);
        for (int i = e->childCount() - 1; i >= 0; --i)
            stack.push_back(e->childAt(i));
    }
    return nullptr;
}

std::unique_ptr<NSXMLElement> NSXMLElement::plainCopy() const
{
    auto copy = std::make_unique<NSXMLElement>(m_name);
    copy->m_attributes = m_attributes;
    // Iterative: documents from outside may nest far deeper than the stack allows.
    std::vector<std::pair<const NSXMLNode*, NSXMLNode*>> stack { { this, copy.get() } };
    while (!stack.empty()) {
        auto [from, to] = stack.back();
        stack.pop_back();
        for (const auto& c : from->children()) {
            if (c->isElement()) {
                auto* e = static_cast<const NSXMLElement*>(c.get());
                auto element = std::make_unique<NSXMLElement>(e->m_name);
                element->m_attributes = e->m_attributes;
                // The copy is attached before its own children are filled in; the stack keeps the
                // plain pointer that addChild returns.
                stack.emplace_back(e, to->addChild(std::move(element)));
            } else {
                // Relies on every child that is not an element being an NSXMLTextNode; its kind
                // and target carry comments and instructions over.
                auto* t = static_cast<const NSXMLTextNode*>(c.get());
                auto node = std::make_unique<NSXMLTextNode>(t->value(), t->kind());
                node->target = t->target;
                to->addChild(std::move(node));
            }
        }
    }
    return copy;
}

} // namespace platform
