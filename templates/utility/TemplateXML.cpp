/*
 * Turns files and texts into XML documents, walks their elements and writes documents back.
 * Reading, parsing and writing answer an empty path or text themselves, before the document class
 * is asked. Both walks run through the same loop over an explicit stack, so deep nesting costs
 * heap memory instead of call stack. Documents are handed over as unique_ptr, while the walks pass
 * raw pointers to nodes the document still owns.
 */
#include "templates/utility/TemplateXML.h"

#include "templates/utility/WKXNamespaces.h"

#include <vector>

using platform::NSXMLDocument;
using platform::NSXMLElement;
using platform::NSXMLNode;

std::unique_ptr<NSXMLDocument> TemplateXML::read(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    return NSXMLDocument::fromFile(path);
}

std::unique_ptr<NSXMLDocument> TemplateXML::parse(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    return NSXMLDocument::fromData(text.toUtf8());
}

void TemplateXML::forEachElementBelow(NSXMLElement* root, const std::function<bool(NSXMLElement*)>& visit)
{
    if (!root)
        return;
    // Children pushed in reverse, so they come off the stack in document order.
    std::vector<NSXMLNode*> stack;
    for (int i = root->childCount() - 1; i >= 0; --i)
        stack.push_back(root->childAt(i));
    while (!stack.empty()) {
        NSXMLNode* n = stack.back();
        stack.pop_back();
        if (!n->isElement())
            continue;
        if (!visit(static_cast<NSXMLElement*>(n)))
            return;
        // The children are read after the visit, so `visit` may change what lies below its
        // element, but it must not delete nodes already waiting on the stack, such as the next
        // siblings.
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->childAt(i));
    }
}

void TemplateXML::forEachElementBelowRoot(const NSXMLDocument& document, const std::function<bool(NSXMLElement*)>& visit)
{
    forEachElementBelow(document.rootElement(), visit);
}

std::unique_ptr<NSXMLDocument> TemplateXML::documentWithRoot(std::unique_ptr<NSXMLElement> root, const QString& encoding)
{
    auto doc = std::make_unique<NSXMLDocument>();
    doc->version = QStringLiteral("1.0");
    doc->characterEncoding = encoding;
    if (root)
        doc->setRootElement(std::move(root));
    return doc;
}

void TemplateXML::declareSideFileNamespaces(NSXMLElement* root)
{
    root->setAttribute(QStringLiteral("xmlns"), WKXNamespaces::kSlotURI);
    root->setAttribute(QStringLiteral("xmlns:xlink"), WKXNamespaces::kXLinkURI);
}

bool TemplateXML::write(const NSXMLDocument& document, const QString& path)
{
    return !path.isEmpty() && document.writeToFile(path);
}

void TemplateXML::replaceAttribute(NSXMLElement* element, const QString& name, const QString& value)
{
    element->removeAttribute(name);
    element->setAttribute(name, value);
}

QString TemplateXML::lastPathComponent(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole name comes back.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString TemplateXML::deletingLastPathComponent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // A slash at index 0, as in "/c.jpg", also gives an empty string.
    return slash < 0 ? QString() : path.left(slash);
}
