// XPath 1.0 over the XML object tree. Names are matched as written, prefix included
// ("tqv:entry" matches an element written so; an unprefixed name matches elements written
// without prefix), as the system's documents and their stored expressions expect; there are
// no namespace bindings. Values taken from documents or from the user reach a query only as
// bound string variables ("$size"), never pasted into its text, so an apostrophe in a value
// cannot change what the query selects; an unbound variable fails the evaluation. Every
// evaluation has a budget of visited nodes: expressions that come from documents can be
// expensive, and one that exceeds its budget is stopped and selects nothing.
#pragma once

#include "platform/xml/NSXMLElement.h"

#include <QHash>
#include <QString>

#include <vector>

namespace platform {

// A node of a result: a tree node, or the attribute of an element (`attribute` its index).
struct XPathNode {
    const NSXMLNode* node = nullptr;
    int attribute = -1;

    bool isAttribute() const { return attribute >= 0; }
    QString stringValue() const;
    bool operator==(const XPathNode& o) const { return node == o.node && attribute == o.attribute; }
};

struct XPathResult {
    enum Type { NodeSet, Number, String, Boolean };
    Type type = NodeSet;
    std::vector<XPathNode> nodes;
    double number = 0;
    QString string;
    bool boolean = false;
    // False for a syntax error, an unsupported construct or an exhausted budget.
    bool ok = false;
    bool budgetExhausted = false;
};

// Variable name (without "$") to its string value.
using XPathVariables = QHash<QString, QString>;

class XPath {
public:
    XPath() = delete;

    // Visited nodes allowed per evaluation, and the longest expression text accepted.
    static constexpr qint64 kDefaultBudget = 2'000'000;
    static constexpr int kMaxExpressionLength = 4096;

    static XPathResult evaluate(const NSXMLNode* context, const QString& expression, qint64 budget = kDefaultBudget);
    static XPathResult evaluate(const NSXMLNode* context, const QString& expression, const XPathVariables& variables,
                                qint64 budget = kDefaultBudget);
    // The tree nodes of a node-set result in document order (attributes left out); empty for
    // any other result or a failure.
    static std::vector<NSXMLNode*> nodesForXPath(const NSXMLNode* context, const QString& expression,
                                                 qint64 budget = kDefaultBudget);
    static std::vector<NSXMLNode*> nodesForXPath(const NSXMLNode* context, const QString& expression,
                                                 const XPathVariables& variables, qint64 budget = kDefaultBudget);
    static NSXMLElement* firstElementForXPath(const NSXMLNode* context, const QString& expression,
                                              qint64 budget = kDefaultBudget);
    static NSXMLElement* firstElementForXPath(const NSXMLNode* context, const QString& expression,
                                              const XPathVariables& variables, qint64 budget = kDefaultBudget);
};

} // namespace platform
