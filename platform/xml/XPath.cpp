/*
 * Turns an XPath 1.0 expression into tokens, parses them into a tree of Expr nodes and evaluates
 * that tree against an NSXMLNode tree. Control runs one way per call: tokenize, then
 * Parser::parseAll, then Evaluator::eval, which recurses through path, filter, compare and
 * function and passes a Value back up. Malformed input, type mismatches and an exhausted budget
 * all leave by throwing Failure, which XPath::evaluate catches and turns into a result without ok.
 * Nodes are referred to by raw pointers into the caller's tree, so the tree must stay unchanged
 * while an evaluation runs. Names, prefixes included, are compared as written, without resolving
 * namespaces.
 */
#include "platform/xml/XPath.h"

#include "platform/xml/NSXMLDocument.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace platform {

// An XPathNode is either a tree node (attribute is -1) or one attribute of an element, given by
// the element and an index into its attribute list. A null node yields an empty string.
QString XPathNode::stringValue() const
{
    if (!node)
        return {};
    // A non-negative index implies that node is an element, which is what makes the cast valid.
    // Code that builds an XPathNode has to keep that pairing.
    if (attribute >= 0)
        return static_cast<const NSXMLElement*>(node)->attributes()[size_t(attribute)].value;
    return node->stringValue();
}

namespace {

// The one exception type of the tokenizer, parser and evaluator. budget stays false for a
// malformed expression, a wrong type, or an unknown name, and is true when the work allowance ran
// out, so the caller can tell the two apart.
struct Failure {
    bool budget = false;
};

// ---- tokens -------------------------------------------------------------------------------------

enum class Tok {
    End, Name, NameStar, Star, Number, Literal, Slash, DSlash, LParen, RParen, LBracket, RBracket, Dot, DDot, At,
    Comma, ColonColon, Pipe, Plus, Minus, Eq, Neq, Lt, Le, Gt, Ge, And, Or, Div, Mod, Dollar
};

// text carries a name, a literal without its quotes, or a wildcard with its star; number is filled
// for Number tokens. The default token is End, which tokenize uses as its terminator.
struct Token {
    Tok type = Tok::End;
    QString text;
    double number = 0;
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Minus and dot are name characters, so "a-b" is a single name and a subtraction of two names
// needs a space before the minus: "a -b" gives Name, Minus, Name.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}

// Splits the whole expression up front. The meaning of "*" and of words such as "div" depends on
// the token before them, so the output list doubles as the state for that decision. An unknown
// character throws Failure.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Whether the previous token lets "*" and operator names be operators (XPath 3.7).
    auto operatorContext = [&] {
        if (out.empty())
            return false;
        // The listed tokens leave an operand still to come, so what follows them is a name. In "*
        // * *" the first star is a name test because nothing precedes it, the second follows an
        // operand and multiplies, and the third follows an operator and is a name test again. A
        // new operator token belongs in this list.
        switch (out.back().type) {
        case Tok::At: case Tok::ColonColon: case Tok::LParen: case Tok::LBracket: case Tok::Comma:
        case Tok::Slash: case Tok::DSlash: case Tok::Pipe: case Tok::Plus: case Tok::Minus: case Tok::Eq:
        case Tok::Neq: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge: case Tok::And: case Tok::Or:
        case Tok::Div: case Tok::Mod: case Tok::Star: case Tok::Dollar:
            return false;
        default:
            return true;
        }
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        auto two = [&](QChar a, QChar b) { return c == a && i + 1 < n && s[i + 1] == b; };
        // Two-character tokens are tested before the single characters they begin with; otherwise
        // "//" would come out as two Slash tokens and "<=" as Lt followed by Eq. A dot followed by
        // a digit is passed over here so that ".5" reaches the number branch.
        if (two(u'/', u'/')) { t.type = Tok::DSlash; i += 2; }
        else if (c == u'/') { t.type = Tok::Slash; ++i; }
        else if (c == u'(') { t.type = Tok::LParen; ++i; }
        else if (c == u')') { t.type = Tok::RParen; ++i; }
        else if (c == u'[') { t.type = Tok::LBracket; ++i; }
        else if (c == u']') { t.type = Tok::RBracket; ++i; }
        else if (two(u'.', u'.')) { t.type = Tok::DDot; i += 2; }
        else if (c == u'.' && !(i + 1 < n && s[i + 1].isDigit())) { t.type = Tok::Dot; ++i; }
        else if (c == u'@') { t.type = Tok::At; ++i; }
        else if (c == u',') { t.type = Tok::Comma; ++i; }
        else if (two(u':', u':')) { t.type = Tok::ColonColon; i += 2; }
        else if (c == u'|') { t.type = Tok::Pipe; ++i; }
        else if (c == u'+') { t.type = Tok::Plus; ++i; }
        else if (c == u'-') { t.type = Tok::Minus; ++i; }
        else if (c == u'=') { t.type = Tok::Eq; ++i; }
        else if (two(u'!', u'=')) { t.type = Tok::Neq; i += 2; }
        else if (two(u'<', u'=')) { t.type = Tok::Le; i += 2; }
        else if (c == u'<') { t.type = Tok::Lt; ++i; }
        else if (two(u'>', u'=')) { t.type = Tok::Ge; i += 2; }
        else if (c == u'>') { t.type = Tok::Gt; ++i; }
        else if (c == u'$') { t.type = Tok::Dollar; ++i; }
        else if (c == u'*') {
            // Multiplication after an operand, a name test anywhere else.
            t.type = operatorContext() ? Tok::Star : Tok::NameStar;
            t.text = QStringLiteral("*");
            ++i;
        } else if (c == u'"' || c == u'\'') {
            // A literal ends at the next quote of the kind that opened it; there is no escape, so
            // text holding one kind of quote must be wrapped in the other. An unclosed literal is
            // a failure.
            const qsizetype end = s.indexOf(c, i + 1);
            if (end < 0)
                throw Failure {};
            t.type = Tok::Literal;
            t.text = s.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c.isDigit() || c == u'.') {
            // Accepts "12", "12.", "12.5" and ".5". Signs and exponents are not part of a number
            // token; a leading minus is handled by Parser::unary.
            const qsizetype start = i;
            while (i < n && s[i].isDigit())
                ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            t.type = Tok::Number;
            t.number = s.mid(start, i - start).toDouble();
        } else if (isNameStart(c)) {
            const qsizetype start = i;
            while (i < n && isNameChar(s[i]))
                ++i;
            // One prefix: "tqv:entry" or "tqv:*", never "::".
            if (i + 1 < n && s[i] == u':' && s[i + 1] != u':') {
                // i stands on the colon here. For "tqv:*" the text keeps prefix, colon and star,
                // hence the + 2, and the token is pushed directly because the keyword check below
                // must not see it. For "child::a" the outer condition is false, so "child" becomes
                // a plain name and the double colon its own token.
                if (s[i + 1] == u'*') {
                    t.type = Tok::NameStar;
                    t.text = s.mid(start, i - start + 2);
                    i += 2;
                    out.push_back(t);
                    continue;
                }
                if (isNameStart(s[i + 1])) {
                    ++i;
                    while (i < n && isNameChar(s[i]))
                        ++i;
                }
            }
            t.text = s.mid(start, i - start);
            t.type = Tok::Name;
            // Operator words are recognised only after an operand, so elements with these names
            // can still be queried: "div div div" gives Name, Div, Name.
            if (operatorContext()) {
                if (t.text == QLatin1String("and")) t.type = Tok::And;
                else if (t.text == QLatin1String("or")) t.type = Tok::Or;
                else if (t.text == QLatin1String("div")) t.type = Tok::Div;
                else if (t.text == QLatin1String("mod")) t.type = Tok::Mod;
            }
        } else {
            throw Failure {};
        }
        out.push_back(t);
    }
    // The closing End token guarantees a non-empty list, which Parser::peek and Parser::next rely
    // on when they clamp their index.
    out.push_back(Token {});
    return out;
}

// ---- syntax tree --------------------------------------------------------------------------------

enum class Axis {
    Child, Descendant, DescendantOrSelf, Parent, Ancestor, AncestorOrSelf, FollowingSibling, PrecedingSibling,
    Following, Preceding, Attribute, Self, Namespace
};

enum class TestKind { Name, AnyName, PrefixAny, Node, Text, Comment, PI };

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// One location step: from each context node take the axis, keep what passes the test, then apply
// the predicates in order. name is the full name for Name, the prefix with its colon for
// PrefixAny, and an optional target for PI. The default test, Node, is what "." and ".." use.
struct Step {
    Axis axis = Axis::Child;
    TestKind test = TestKind::Node;
    QString name;
    std::vector<ExprPtr> predicates;
};

enum class Op {
    Or, And, Eq, Neq, Lt, Le, Gt, Ge, Add, Sub, Mul, Div, Mod, Neg, Union, Literal, Number, Function, Path, Filter,
    Variable
};

// A single node type for all operators; op decides which fields count. args holds operands or
// function arguments, and text holds a literal, a function name or a variable name. Each Expr owns
// its subtrees through unique_ptr, so a Failure thrown halfway through parsing frees what was
// built.
struct Expr {
    Op op;
    std::vector<ExprPtr> args;
    QString text;
    double number = 0;
    // Paths: absolute, an optional filter start (args[0] when hasFilter), then steps.
    bool absolute = false;
    bool hasFilter = false;
    std::vector<Step> steps;
    std::vector<ExprPtr> predicates; // of a filter expression
};

// Recursive descent with one method per precedence level, from orExpr (loosest) down to
// primaryExpr. Each level parses its operands with the next tighter one, so moving an operator to
// another method changes how tightly it binds.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    ExprPtr parseAll()
    {
        ExprPtr e = orExpr();
        // Tokens left after a complete expression make the input invalid; without this check "a b"
        // would be accepted as "a".
        if (peek().type != Tok::End)
            throw Failure {};
        return e;
    }

private:
    std::vector<Token> m_t;
    size_t m_i = 0;
    int m_depth = 0;

    // The index is clamped to the last token, which is End, so looking or reading past the end
    // keeps answering End instead of leaving the vector.
    const Token& peek(size_t ahead = 0) const { return m_t[std::min(m_i + ahead, m_t.size() - 1)]; }
    Token next() { return m_t[std::min(m_i++, m_t.size() - 1)]; }
    void expect(Tok t)
    {
        if (next().type != t)
            throw Failure {};
    }
    // Counts nesting for the current scope and gives up above 64 levels, which bounds the call
    // stack for deeply nested input. A pair of parentheses costs two levels, one in primaryExpr
    // and one in orExpr: "1" inside 31 pairs reaches 2 * 31 + 2 = 64 and parses, while 32 pairs
    // fail.
    struct Deeper {
        explicit Deeper(int& d) : depth(d)
        {
            if (++depth > 64)
                throw Failure {};
        }
        ~Deeper() { --depth; }
        int& depth;
    };

    // The callers loop and pass the tree so far as the left operand, which makes operators of one
    // level group to the left: "8 - 3 - 2" becomes Sub(Sub(8, 3), 2) and gives 3, not 7.
    static ExprPtr binary(Op op, ExprPtr a, ExprPtr b)
    {
        auto e = std::make_unique<Expr>();
        e->op = op;
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }

    ExprPtr orExpr()
    {
        Deeper d(m_depth);
        ExprPtr e = andExpr();
        while (peek().type == Tok::Or) {
            next();
            e = binary(Op::Or, std::move(e), andExpr());
        }
        return e;
    }
    ExprPtr andExpr()
    {
        ExprPtr e = equality();
        while (peek().type == Tok::And) {
            next();
            e = binary(Op::And, std::move(e), equality());
        }
        return e;
    }
    ExprPtr equality()
    {
        ExprPtr e = relational();
        while (peek().type == Tok::Eq || peek().type == Tok::Neq) {
            const Op op = next().type == Tok::Eq ? Op::Eq : Op::Neq;
            e = binary(op, std::move(e), relational());
        }
        return e;
    }
    // Comparisons chain to the left as well, so "3 > 2 > 1" first yields true, which then counts
    // as 1, and 1 > 1 is false.
    ExprPtr relational()
    {
        ExprPtr e = additive();
        for (;;) {
            Op op;
            switch (peek().type) {
            case Tok::Lt: op = Op::Lt; break;
            case Tok::Le: op = Op::Le; break;
            case Tok::Gt: op = Op::Gt; break;
            case Tok::Ge: op = Op::Ge; break;
            default: return e;
            }
            next();
            e = binary(op, std::move(e), additive());
        }
    }
    ExprPtr additive()
    {
        ExprPtr e = multiplicative();
        while (peek().type == Tok::Plus || peek().type == Tok::Minus) {
            const Op op = next().type == Tok::Plus ? Op::Add : Op::Sub;
            e = binary(op, std::move(e), multiplicative());
        }
        return e;
    }
    ExprPtr multiplicative()
    {
        ExprPtr e = unary();
        for (;;) {
            Op op;
            switch (peek().type) {
            case Tok::Star: op = Op::Mul; break;
            case Tok::Div: op = Op::Div; break;
            case Tok::Mod: op = Op::Mod; break;
            default: return e;
            }
            next();
            e = binary(op, std::move(e), unary());
        }
    }
    // Minus recurses, so "--1" is a double negation, and each sign counts towards the nesting
    // limit. The union is parsed beneath the sign and so binds tighter: "-a | b" negates the
    // number of the whole union.
    ExprPtr unary()
    {
        if (peek().type == Tok::Minus) {
            Deeper d(m_depth);
            next();
            auto e = std::make_unique<Expr>();
            e->op = Op::Neg;
            e->args.push_back(unary());
            return e;
        }
        ExprPtr e = pathExpr();
        while (peek().type == Tok::Pipe) {
            next();
            e = binary(Op::Union, std::move(e), pathExpr());
        }
        return e;
    }

    // Decides between a location step and a primary expression without consuming anything. One
    // token of extra lookahead is enough: "text()" is a node test, "count(...)" a function call,
    // and a bare "count" an element name.
    bool startsStep() const
    {
        switch (peek().type) {
        case Tok::Dot: case Tok::DDot: case Tok::At: case Tok::NameStar:
            return true;
        case Tok::Name:
            // A function call is a primary expression; node tests and axes are steps.
            if (peek(1).type == Tok::LParen)
                return isNodeType(peek().text);
            return true;
        default:
            return false;
        }
    }
    static bool isNodeType(const QString& n)
    {
        return n == QLatin1String("node") || n == QLatin1String("text") || n == QLatin1String("comment")
               || n == QLatin1String("processing-instruction");
    }

    // Covers three shapes: a location path, a bare primary expression, and a primary followed by
    // predicates or further steps, as in "(//a)[1]/b". The Path node made at the top is dropped
    // when the expression turns out to be a plain primary or a filter.
    ExprPtr pathExpr()
    {
        auto e = std::make_unique<Expr>();
        e->op = Op::Path;
        if (peek().type == Tok::Slash) {
            next();
            e->absolute = true;
            // A lone "/" is valid and stays a path without steps, which evaluates to the root of
            // the tree. After "//", by contrast, a step is required.
            if (startsStep())
                relativePath(e.get());
            return e;
        }
        if (peek().type == Tok::DSlash) {
            next();
            e->absolute = true;
            e->steps.push_back(descendantOrSelfStep());
            relativePath(e.get());
            return e;
        }
        if (startsStep()) {
            relativePath(e.get());
            return e;
        }
        ExprPtr primary = primaryExpr();
        std::vector<ExprPtr> preds;
        while (peek().type == Tok::LBracket)
            preds.push_back(predicate());
        // Without a following slash no path is needed: the primary is returned as it is, so that
        // "1" or a function call keeps its own type, or is wrapped in a Filter when predicates
        // were read. With a slash, primary and predicates become the starting set of the path.
        if (peek().type != Tok::Slash && peek().type != Tok::DSlash) {
            if (preds.empty())
                return primary;
            auto f = std::make_unique<Expr>();
            f->op = Op::Filter;
            f->args.push_back(std::move(primary));
            f->predicates = std::move(preds);
            return f;
        }
        e->hasFilter = true;
        e->args.push_back(std::move(primary));
        e->predicates = std::move(preds);
        if (next().type == Tok::DSlash)
            e->steps.push_back(descendantOrSelfStep());
        relativePath(e.get());
        return e;
    }

    // The step that "//" stands for. "//a" is stored as descendant-or-self::node() followed by
    // child::a, which is why "//a[1]" selects the first a under each parent, while "(//a)[1]"
    // selects one node overall.
    static Step descendantOrSelfStep()
    {
        Step s;
        s.axis = Axis::DescendantOrSelf;
        s.test = TestKind::Node;
        return s;
    }

    void relativePath(Expr* e)
    {
        e->steps.push_back(step());
        while (peek().type == Tok::Slash || peek().type == Tok::DSlash) {
            if (next().type == Tok::DSlash)
                e->steps.push_back(descendantOrSelfStep());
            e->steps.push_back(step());
        }
    }

    Step step()
    {
        Step s;
        // The short forms "." and ".." return before predicates are read, so "..[1]" leaves the
        // bracket unconsumed and the parse fails. The long form "parent::node()[1]" accepts one.
        if (peek().type == Tok::Dot) {
            next();
            s.axis = Axis::Self;
            return s;
        }
        if (peek().type == Tok::DDot) {
            next();
            s.axis = Axis::Parent;
            return s;
        }
        if (peek().type == Tok::At) {
            next();
            s.axis = Axis::Attribute;
        } else if (peek().type == Tok::Name && peek(1).type == Tok::ColonColon) {
            // next() hands out a copy of the token, and the second call consumes the "::" that the
            // lookahead already confirmed. With neither "@" nor an axis name, the step keeps the
            // default child axis.
            s.axis = axisNamed(next().text);
            next();
        }
        nodeTest(&s);
        while (peek().type == Tok::LBracket)
            s.predicates.push_back(predicate());
        return s;
    }

    // An unknown axis name fails the parse. The namespace axis is accepted here but yields no
    // nodes in axisNodes.
    static Axis axisNamed(const QString& n)
    {
        static const QHash<QString, Axis> axes {
            { QStringLiteral("child"), Axis::Child }, { QStringLiteral("descendant"), Axis::Descendant },
            { QStringLiteral("descendant-or-self"), Axis::DescendantOrSelf }, { QStringLiteral("parent"), Axis::Parent },
            { QStringLiteral("ancestor"), Axis::Ancestor }, { QStringLiteral("ancestor-or-self"), Axis::AncestorOrSelf },
            { QStringLiteral("following-sibling"), Axis::FollowingSibling },
            { QStringLiteral("preceding-sibling"), Axis::PrecedingSibling },
            { QStringLiteral("following"), Axis::Following }, { QStringLiteral("preceding"), Axis::Preceding },
            { QStringLiteral("attribute"), Axis::Attribute }, { QStringLiteral("self"), Axis::Self },
            { QStringLiteral("namespace"), Axis::Namespace },
        };
        auto it = axes.find(n);
        if (it == axes.end())
            throw Failure {};
        return *it;
    }

    void nodeTest(Step* s)
    {
        const Token t = next();
        if (t.type == Tok::NameStar) {
            // The colon stays in the stored prefix, so the evaluator can use a simple startsWith:
            // "tqv:" matches "tqv:entry" but not "tqvx:entry". For a bare "*" the name becomes
            // empty and is not consulted.
            s->test = t.text == QLatin1String("*") ? TestKind::AnyName : TestKind::PrefixAny;
            s->name = t.text.left(t.text.size() - 1); // "tqv:"
            return;
        }
        if (t.type != Tok::Name)
            throw Failure {};
        if (peek().type == Tok::LParen && isNodeType(t.text)) {
            next();
            // Only processing-instruction() takes an argument, an optional literal naming the
            // target. Without it the name stays empty and testNode accepts any target.
            if (t.text == QLatin1String("processing-instruction") && peek().type == Tok::Literal)
                s->name = next().text;
            expect(Tok::RParen);
            s->test = t.text == QLatin1String("node")   ? TestKind::Node
                      : t.text == QLatin1String("text") ? TestKind::Text
                      : t.text == QLatin1String("comment") ? TestKind::Comment
                                                           : TestKind::PI;
            return;
        }
        s->test = TestKind::Name;
        s->name = t.text;
    }

    ExprPtr predicate()
    {
        Deeper d(m_depth);
        expect(Tok::LBracket);
        ExprPtr e = orExpr();
        expect(Tok::RBracket);
        return e;
    }

    // The innermost level: parentheses, literals, numbers, function calls and variables.
    // Parentheses leave no node of their own; the inner expression simply replaces e.
    ExprPtr primaryExpr()
    {
        Deeper d(m_depth);
        const Token t = next();
        auto e = std::make_unique<Expr>();
        switch (t.type) {
        case Tok::LParen:
            e = orExpr();
            expect(Tok::RParen);
            return e;
        case Tok::Literal:
            e->op = Op::Literal;
            e->text = t.text;
            return e;
        case Tok::Number:
            e->op = Op::Number;
            e->number = t.number;
            return e;
        // Function names and argument counts are not checked here but in Evaluator::function. An
        // unknown function therefore fails when it is evaluated, and "false() and nosuch()" still
        // gives false.
        case Tok::Name:
            if (peek().type != Tok::LParen)
                throw Failure {};
            next();
            e->op = Op::Function;
            e->text = t.text;
            if (peek().type != Tok::RParen) {
                e->args.push_back(orExpr());
                while (peek().type == Tok::Comma) {
                    next();
                    e->args.push_back(orExpr());
                }
            }
            expect(Tok::RParen);
            return e;
        case Tok::Dollar: {
            // The tokenizer treats "$" as a place where a name follows, so a variable called "and"
            // or "div" arrives here as a Name.
            const Token name = next();
            if (name.type != Tok::Name)
                throw Failure {};
            e->op = Op::Variable;
            e->text = name.text;
            return e;
        }
        default:
            throw Failure {};
        }
    }
};

// ---- values -------------------------------------------------------------------------------------

struct Value {
    // type tells which of the fields below is meaningful; the others keep their defaults. A
    // default Value is an empty node set, which path relies on when it fills in nodes alone.
    XPathResult::Type type = XPathResult::NodeSet;
    std::vector<XPathNode> nodes;
    double number = 0;
    QString string;
    bool boolean = false;

    static Value ofNumber(double d)
    {
        Value v;
        v.type = XPathResult::Number;
        v.number = d;
        return v;
    }
    static Value ofString(QString s)
    {
        Value v;
        v.type = XPathResult::String;
        v.string = std::move(s);
        return v;
    }
    static Value ofBool(bool b)
    {
        Value v;
        v.type = XPathResult::Boolean;
        v.boolean = b;
        return v;
    }
};

double stringToNumber(const QString& s)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    qsizetype i = 0;
    if (t[0] == u'-')
        ++i;
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit())
            digits = true;
        else if (t[i] == u'.' && !dot)
            dot = true;
        else
            return std::numeric_limits<double>::quiet_NaN();
    }
    if (!digits)
        return std::numeric_limits<double>::quiet_NaN();
    return t.toDouble();
}

// Writes numbers without an exponent.
QString numberToString(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole numbers print without a decimal part, so 3.0 gives "3". The bound keeps the value well
    // inside the range of qint64, since converting a larger double would be undefined.
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    // Pads to 15 decimals and trims the zeros again: 0.1 becomes "0.100000000000000" and then
    // "0.1". The decimal point stops the trimming, so zeros before it survive when a large whole
    // number arrives here.
    QString s = QString::number(d, 'f', 15);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// A node set converts to the text of its first node. That means the first in document order only
// because path and the union hand over sorted sets.
QString toString(const Value& v)
{
    switch (v.type) {
    case XPathResult::NodeSet: return v.nodes.empty() ? QString() : v.nodes.front().stringValue();
    case XPathResult::Number: return numberToString(v.number);
    case XPathResult::String: return v.string;
    case XPathResult::Boolean: return v.boolean ? QStringLiteral("true") : QStringLiteral("false");
    }
    return {};
}

// Node sets go through their string, so an empty set becomes NaN, not 0.
double toNumber(const Value& v)
{
    switch (v.type) {
    case XPathResult::Number: return v.number;
    case XPathResult::Boolean: return v.boolean ? 1 : 0;
    default: return stringToNumber(toString(v));
    }
}

// A string is true when it is not empty, whatever it says: the string "false" is true, as is "0".
// A node set is true when it has a node, even one without text.
bool toBool(const Value& v)
{
    switch (v.type) {
    case XPathResult::NodeSet: return !v.nodes.empty();
    case XPathResult::Number: return v.number != 0 && !std::isnan(v.number);
    case XPathResult::String: return !v.string.isEmpty();
    case XPathResult::Boolean: return v.boolean;
    }
    return false;
}

// ---- evaluation ---------------------------------------------------------------------------------

struct Context {
    // What an expression is evaluated against. position counts from 1 and size is the length of
    // the list being filtered; they feed position() and last(). The outermost expression sees 1 of
    // 1.
    XPathNode node;
    size_t position = 1;
    size_t size = 1;
};

// Evaluates one parsed expression. An instance serves a single evaluation, since it uses up its
// budget and caches an order of the tree that would be wrong once the tree changed.
class Evaluator {
public:
    Evaluator(qint64 budget, const XPathVariables* variables) : m_budget(budget), m_variables(variables) {}

    // Operands are evaluated afresh on each visit, with no caching of results, so a predicate's
    // inner expression is worked out again for each node it is tested on.
    Value eval(const Expr& e, const Context& c)
    {
        switch (e.op) {
        case Op::Literal: return Value::ofString(e.text);
        case Op::Number: return Value::ofNumber(e.number);
        // Or and And evaluate the right side only when the left leaves the result open. An error
        // or a costly path on the right then has no effect.
        case Op::Or: return Value::ofBool(toBool(eval(*e.args[0], c)) || toBool(eval(*e.args[1], c)));
        case Op::And: return Value::ofBool(toBool(eval(*e.args[0], c)) && toBool(eval(*e.args[1], c)));
        case Op::Eq: case Op::Neq: case Op::Lt: case Op::Le: case Op::Gt: case Op::Ge:
            return Value::ofBool(compare(e.op, eval(*e.args[0], c), eval(*e.args[1], c)));
        case Op::Add: return Value::ofNumber(toNumber(eval(*e.args[0], c)) + toNumber(eval(*e.args[1], c)));
        case Op::Sub: return Value::ofNumber(toNumber(eval(*e.args[0], c)) - toNumber(eval(*e.args[1], c)));
        case Op::Mul: return Value::ofNumber(toNumber(eval(*e.args[0], c)) * toNumber(eval(*e.args[1], c)));
        // Plain floating-point division: a nonzero number divided by zero gives an infinity, and
        // zero divided by zero gives NaN; neither is a failure.
        case Op::Div: return Value::ofNumber(toNumber(eval(*e.args[0], c)) / toNumber(eval(*e.args[1], c)));
        // fmod takes the sign of the dividend: 5 mod -2 is 1, and -5 mod 2 is -1.
        case Op::Mod: return Value::ofNumber(std::fmod(toNumber(eval(*e.args[0], c)), toNumber(eval(*e.args[1], c))));
        case Op::Neg: return Value::ofNumber(-toNumber(eval(*e.args[0], c)));
        case Op::Union: {
            Value a = eval(*e.args[0], c);
            Value b = eval(*e.args[1], c);
            if (a.type != XPathResult::NodeSet || b.type != XPathResult::NodeSet)
                throw Failure {};
            // Appending breaks both order and uniqueness, so the joined set is sorted and freed of
            // duplicates before anyone takes its first node or counts it.
            a.nodes.insert(a.nodes.end(), b.nodes.begin(), b.nodes.end());
            sortUnique(&a.nodes);
            return a;
        }
        case Op::Function: return function(e, c);
        case Op::Filter: {
            Value v = eval(*e.args[0], c);
            if (v.type != XPathResult::NodeSet)
                throw Failure {};
            // Each predicate renumbers what the previous one kept: in "(//a)[@x][2]" the second
            // predicate picks the second a among those that have an x.
            for (const auto& p : e.predicates)
                v.nodes = filter(v.nodes, *p);
            return v;
        }
        case Op::Path: return path(e, c);
        case Op::Variable: {
            // Bound values are strings; an unbound name fails the whole evaluation.
            if (!m_variables)
                throw Failure {};
            const auto it = m_variables->constFind(e.text);
            if (it == m_variables->cend())
                throw Failure {};
            return Value::ofString(*it);
        }
        }
        throw Failure {};
    }

private:
    qint64 m_budget;
    const XPathVariables* m_variables;
    // Document-order numbers for the nodes of one tree, filled by orderOf on first need.
    QHash<const NSXMLNode*, qint64> m_order;

    // Charges n units before the work goes on and throws with the budget flag once the allowance
    // drops below zero. A budget of 10 thus permits exactly 10 units. Loops that grow with the
    // tree or with a node set should call this; otherwise the limit does not cover them.
    void spend(qint64 n = 1)
    {
        m_budget -= n;
        if (m_budget < 0)
            throw Failure { true };
    }

    // The topmost ancestor, whatever its kind. In a detached subtree this is the subtree's own top
    // node, and absolute paths start there.
    static const NSXMLNode* treeRoot(const NSXMLNode* n)
    {
        while (n->parent())
            n = n->parent();
        return n;
    }

    qint64 orderOf(const XPathNode& x)
    {
        auto it = m_order.constFind(x.node);
        if (it == m_order.constEnd()) {
            // Numbered once per tree and evaluation, in document order.
            m_order.clear();
            qint64 k = 0;
            // Walks the tree with an explicit stack, so deep documents do not use up the call
            // stack. Each visited node costs one unit, which makes the first sort of an evaluation
            // cost as much as the tree is large.
            std::vector<const NSXMLNode*> stack { treeRoot(x.node) };
            while (!stack.empty()) {
                const NSXMLNode* n = stack.back();
                stack.pop_back();
                spend();
                m_order.insert(n, k);
                // Room for the attributes of an element between it and its first child.
                k += n->isElement() ? qint64(static_cast<const NSXMLElement*>(n)->attributes().size()) + 1 : 1;
                for (int i = n->childCount() - 1; i >= 0; --i)
                    stack.push_back(n->childAt(i));
            }
            it = m_order.constFind(x.node);
        }
        // An element numbered 5 with two attributes puts those at 6 and 7, and its first child at
        // 8. The lookup is repeated after numbering because clearing the hash invalidated the
        // earlier iterator.
        return it.value() + (x.attribute >= 0 ? x.attribute + 1 : 0);
    }

    // Brings a set into document order and removes duplicates.
    void sortUnique(std::vector<XPathNode>* nodes)
    {
        // Sets of zero or one node are already in order, and returning early avoids numbering the
        // whole tree for them.
        if (nodes->size() < 2)
            return;
        std::vector<std::pair<qint64, XPathNode>> keyed;
        keyed.reserve(nodes->size());
        for (const auto& n : *nodes)
            keyed.emplace_back(orderOf(n), n);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        nodes->clear();
        for (size_t i = 0; i < keyed.size(); ++i)
            if (i == 0 || !(keyed[i].second == keyed[i - 1].second))
                nodes->push_back(keyed[i].second);
    }

    // Name and wildcard tests apply to the main kind of the axis: attributes on the attribute
    // axis, elements elsewhere. "child::*" therefore skips text nodes, while "node()" accepts
    // them.
    static bool testNode(const Step& s, const XPathNode& x)
    {
        if (x.isAttribute()) {
            const QString& name = static_cast<const NSXMLElement*>(x.node)->attributes()[size_t(x.attribute)].name;
            switch (s.test) {
            case TestKind::Node: case TestKind::AnyName: return true;
            case TestKind::Name: return name == s.name;
            case TestKind::PrefixAny: return name.startsWith(s.name);
            // text(), comment() and processing-instruction() never match an attribute.
            default: return false;
            }
        }
        const NSXMLNode* n = x.node;
        switch (s.test) {
        case TestKind::Node: return true;
        case TestKind::Text: return n->kind() == NSXMLNode::Text;
        case TestKind::Comment: return n->kind() == NSXMLNode::Comment;
        case TestKind::PI:
            return n->kind() == NSXMLNode::ProcessingInstruction
                   && (s.name.isEmpty() || static_cast<const NSXMLTextNode*>(n)->target == s.name);
        case TestKind::AnyName: return n->isElement();
        case TestKind::Name: return n->isElement() && static_cast<const NSXMLElement*>(n)->name() == s.name;
        case TestKind::PrefixAny:
            return n->isElement() && static_cast<const NSXMLElement*>(n)->name().startsWith(s.name);
        }
        return false;
    }

    // Nodes of an axis in axis order (reverse axes nearest first).
    void axisNodes(Axis axis, const XPathNode& x, std::vector<XPathNode>* out)
    {
        const NSXMLNode* n = x.node;
        // Captures out by reference, so whatever out points to at the moment of the call receives
        // the node. The preceding axis below depends on this.
        auto push = [&](const NSXMLNode* m) {
            spend();
            out->push_back({ m, -1 });
        };
        // Preorder walk, excluding the start node. Children are pushed last to first so that they
        // are popped first to last, which yields document order.
        auto descendants = [&](const NSXMLNode* from) {
            std::vector<const NSXMLNode*> stack;
            for (int i = from->childCount() - 1; i >= 0; --i)
                stack.push_back(from->childAt(i));
            while (!stack.empty()) {
                const NSXMLNode* m = stack.back();
                stack.pop_back();
                push(m);
                for (int i = m->childCount() - 1; i >= 0; --i)
                    stack.push_back(m->childAt(i));
            }
        };
        if (x.isAttribute()) {
            // An attribute's parent is its element; it has no children or siblings.
            switch (axis) {
            case Axis::Self: spend(); out->push_back(x); break;
            case Axis::Parent: push(n); break;
            // An attribute comes before its element here because reverse axes list the nearest
            // node first.
            case Axis::AncestorOrSelf: spend(); out->push_back(x); [[fallthrough]];
            case Axis::Ancestor:
                for (const NSXMLNode* m = n; m; m = m->parent())
                    push(m);
                break;
            case Axis::DescendantOrSelf: spend(); out->push_back(x); break;
            default: break;
            }
            return;
        }
        switch (axis) {
        case Axis::Child:
            for (const auto& c : n->children())
                push(c.get());
            break;
        case Axis::Descendant: descendants(n); break;
        case Axis::DescendantOrSelf: push(n); descendants(n); break;
        case Axis::Parent:
            if (n->parent())
                push(n->parent());
            break;
        case Axis::Ancestor:
            for (const NSXMLNode* m = n->parent(); m; m = m->parent())
                push(m);
            break;
        case Axis::AncestorOrSelf:
            for (const NSXMLNode* m = n; m; m = m->parent())
                push(m);
            break;
        case Axis::FollowingSibling:
            if (const NSXMLNode* p = n->parent())
                for (int i = n->index() + 1; i < p->childCount(); ++i)
                    push(p->childAt(i));
            break;
        case Axis::PrecedingSibling:
            if (const NSXMLNode* p = n->parent())
                for (int i = n->index() - 1; i >= 0; --i)
                    push(p->childAt(i));
            break;
        case Axis::Following:
            // Takes the later siblings of the node, then those of each ancestor, with their whole
            // subtrees. The node's own descendants and its ancestors are never reached, as the
            // axis demands.
            for (const NSXMLNode* m = n; m && m->parent(); m = m->parent()) {
                const NSXMLNode* p = m->parent();
                for (int i = m->index() + 1; i < p->childCount(); ++i) {
                    push(p->childAt(i));
                    descendants(p->childAt(i));
                }
            }
            break;
        case Axis::Preceding: {
            std::vector<XPathNode> all;
            // out is redirected to a scratch list for each earlier sibling, so that push and
            // descendants fill that list, and is then set back. Reversing the list gives nearest
            // first: a sibling p with a child q is collected as p, q and delivered as q, p.
            // Restoring out before the final insert is essential.
            std::vector<XPathNode>* saved = out;
            for (const NSXMLNode* m = n; m && m->parent(); m = m->parent()) {
                const NSXMLNode* p = m->parent();
                for (int i = m->index() - 1; i >= 0; --i) {
                    std::vector<XPathNode> sub;
                    out = &sub;
                    push(p->childAt(i));
                    descendants(p->childAt(i));
                    out = saved;
                    std::reverse(sub.begin(), sub.end());
                    all.insert(all.end(), sub.begin(), sub.end());
                }
            }
            out->insert(out->end(), all.begin(), all.end());
            break;
        }
        case Axis::Attribute:
            if (n->isElement()) {
                const auto& attrs = static_cast<const NSXMLElement*>(n)->attributes();
                for (size_t i = 0; i < attrs.size(); ++i) {
                    spend();
                    out->push_back({ n, int(i) });
                }
            }
            break;
        case Axis::Self: push(n); break;
        case Axis::Namespace: break;
        }
    }

    // Keeps the nodes for which the predicate holds, in their given order. Positions come from the
    // incoming list, so callers must pass it in axis order, not document order, for
    // "ancestor::a[1]" to mean the nearest one.
    std::vector<XPathNode> filter(const std::vector<XPathNode>& nodes, const Expr& pred)
    {
        std::vector<XPathNode> kept;
        for (size_t i = 0; i < nodes.size(); ++i) {
            spend();
            const Value v = eval(pred, Context { nodes[i], i + 1, nodes.size() });
            // A number is shorthand for a position test: [2] keeps the second node, [1.5] keeps
            // none. Anything else is taken as a truth value, so [\"2\"] keeps all nodes.
            const bool keep = v.type == XPathResult::Number ? v.number == double(i + 1) : toBool(v);
            if (keep)
                kept.push_back(nodes[i]);
        }
        return kept;
    }

    // Runs the steps as a pipeline: the nodes found by one step are the context nodes of the next.
    // The start is a filtered set, the root of the tree, or the context node itself.
    Value path(const Expr& e, const Context& c)
    {
        std::vector<XPathNode> current;
        if (e.hasFilter) {
            Value v = eval(*e.args[0], c);
            if (v.type != XPathResult::NodeSet)
                throw Failure {};
            current = std::move(v.nodes);
            for (const auto& p : e.predicates)
                current = filter(current, *p);
        } else if (e.absolute) {
            // For an attribute context the climb starts at the element that holds it.
            current.push_back({ treeRoot(c.node.node), -1 });
        } else {
            current.push_back(c.node);
        }
        for (const Step& s : e.steps) {
            std::vector<XPathNode> result;
            const bool reverse = s.axis == Axis::Ancestor || s.axis == Axis::AncestorOrSelf
                                 || s.axis == Axis::PrecedingSibling || s.axis == Axis::Preceding
                                 || s.axis == Axis::Parent;
            for (const XPathNode& x : current) {
                std::vector<XPathNode> axis;
                axisNodes(s.axis, x, &axis);
                std::vector<XPathNode> tested;
                for (const auto& a : axis)
                    if (testNode(s, a))
                        tested.push_back(a);
                // Predicates run separately for each context node and before any sorting. Doing
                // this after the merge would turn "//a[1]" into the first a of the whole document.
                for (const auto& p : s.predicates)
                    tested = filter(tested, *p);
                result.insert(result.end(), tested.begin(), tested.end());
            }
            // A forward axis from a single node already delivers document order without
            // duplicates, so sorting is skipped. Several context nodes can reach the same node
            // twice, and reverse axes deliver nearest first, so both cases need it.
            if (current.size() > 1 || reverse)
                sortUnique(&result);
            current = std::move(result);
        }
        Value v;
        v.nodes = std::move(current);
        return v;
    }

    // Compares two values, neither of which is a node set. For equality the types rank: a boolean
    // on either side makes it a boolean comparison, else a number makes it numeric, else the texts
    // are compared. So true() = "x" holds, and 1 = "1.0" holds while "1" = "1.0" does not.
    bool compareAtoms(Op op, const Value& a, const Value& b)
    {
        if (op == Op::Eq || op == Op::Neq) {
            bool eq;
            if (a.type == XPathResult::Boolean || b.type == XPathResult::Boolean)
                eq = toBool(a) == toBool(b);
            else if (a.type == XPathResult::Number || b.type == XPathResult::Number)
                eq = toNumber(a) == toNumber(b);
            else
                eq = toString(a) == toString(b);
            // Inequality is the plain opposite of equality, so NaN != NaN is true.
            return op == Op::Eq ? eq : !eq;
        }
        // Ordering works on numbers even for two strings; text that is not a number becomes NaN,
        // and every ordering against NaN is false.
        const double x = toNumber(a), y = toNumber(b);
        switch (op) {
        case Op::Lt: return x < y;
        case Op::Le: return x <= y;
        case Op::Gt: return x > y;
        default: return x >= y;
        }
    }

    // With a node set involved, the comparison asks whether some node satisfies it. For a set with
    // the texts "1" and "2", both set = 1 and set != 1 are therefore true, and an empty set
    // compared with a number or string is false for both.
    bool compare(Op op, const Value& a, const Value& b)
    {
        const bool aSet = a.type == XPathResult::NodeSet, bSet = b.type == XPathResult::NodeSet;
        if (aSet && bSet) {
            for (const auto& x : a.nodes) {
                const Value xs = Value::ofString(x.stringValue());
                // The worst case visits each pair of nodes, and each pair costs one unit, so two
                // large sets use up the budget by the product of their sizes.
                for (const auto& y : b.nodes) {
                    spend();
                    if (compareAtoms(op, xs, Value::ofString(y.stringValue())))
                        return true;
                }
            }
            return false;
        }
        if (aSet || bSet) {
            const Value& set = aSet ? a : b;
            const Value& other = aSet ? b : a;
            // Against a boolean the set counts as a whole, true when not empty, so an empty set
            // does equal false().
            if (other.type == XPathResult::Boolean)
                return compareAtoms(op, aSet ? Value::ofBool(toBool(a)) : a, bSet ? Value::ofBool(toBool(b)) : b);
            for (const auto& x : set.nodes) {
                spend();
                Value xv = Value::ofString(x.stringValue());
                if (other.type == XPathResult::Number)
                    xv = Value::ofNumber(stringToNumber(xv.string));
                // Keeps the operands in their written order, since "3 < a" and "a < 3" differ.
                if (aSet ? compareAtoms(op, xv, other) : compareAtoms(op, other, xv))
                    return true;
            }
            return false;
        }
        return compareAtoms(op, a, b);
    }

    // Looks the function up by name in a chain of tests. Each branch checks the argument count
    // with need before it evaluates an argument, because arg indexes e.args directly. An unmatched
    // name falls through to the failure at the end.
    Value function(const Expr& e, const Context& c)
    {
        const QString& f = e.text;
        const size_t n = e.args.size();
        auto arg = [&](size_t i) { return eval(*e.args[i], c); };
        auto argString = [&](size_t i) { return toString(arg(i)); };
        auto need = [&](size_t lo, size_t hi) {
            if (n < lo || n > hi)
                throw Failure {};
        };
        // Functions with an optional string argument fall back to the text of the context node.
        auto contextString = [&] { return n == 0 ? c.node.stringValue() : argString(0); };
        // Shared by name() and local-name(): takes the context node, or the first node of the
        // argument, where an empty set gives an empty name. Text nodes, comments and documents
        // have no name and give an empty string as well.
        auto nodeName = [&](bool local) {
            XPathNode x = c.node;
            if (n == 1) {
                Value v = arg(0);
                if (v.type != XPathResult::NodeSet)
                    throw Failure {};
                if (v.nodes.empty())
                    return QString();
                x = v.nodes.front();
            }
            QString name;
            if (x.isAttribute())
                name = static_cast<const NSXMLElement*>(x.node)->attributes()[size_t(x.attribute)].name;
            else if (x.node->isElement())
                name = static_cast<const NSXMLElement*>(x.node)->name();
            else if (x.node->kind() == NSXMLNode::ProcessingInstruction)
                name = static_cast<const NSXMLTextNode*>(x.node)->target;
            // Drops everything up to the first colon: "tqv:entry" becomes "entry".
            if (local && name.contains(u':'))
                name = name.mid(name.indexOf(u':') + 1);
            return name;
        };
        if (f == QLatin1String("last")) { need(0, 0); return Value::ofNumber(double(c.size)); }
        if (f == QLatin1String("position")) { need(0, 0); return Value::ofNumber(double(c.position)); }
        if (f == QLatin1String("count")) {
            need(1, 1);
            Value v = arg(0);
            if (v.type != XPathResult::NodeSet)
                throw Failure {};
            return Value::ofNumber(double(v.nodes.size()));
        }
        if (f == QLatin1String("name")) { need(0, 1); return Value::ofString(nodeName(false)); }
        if (f == QLatin1String("local-name")) { need(0, 1); return Value::ofString(nodeName(true)); }
        if (f == QLatin1String("namespace-uri")) { need(0, 1); return Value::ofString(QString()); }
        if (f == QLatin1String("string")) { need(0, 1); return Value::ofString(contextString()); }
        if (f == QLatin1String("concat")) {
            need(2, 1000);
            QString s;
            for (size_t i = 0; i < n; ++i)
                s += argString(i);
            return Value::ofString(s);
        }
        if (f == QLatin1String("starts-with")) { need(2, 2); return Value::ofBool(argString(0).startsWith(argString(1))); }
        if (f == QLatin1String("contains")) { need(2, 2); return Value::ofBool(argString(0).contains(argString(1))); }
        if (f == QLatin1String("substring-before")) {
            need(2, 2);
            const QString s = argString(0), t = argString(1);
            const qsizetype at = s.indexOf(t);
            return Value::ofString(at < 0 ? QString() : s.left(at));
        }
        if (f == QLatin1String("substring-after")) {
            need(2, 2);
            const QString s = argString(0), t = argString(1);
            const qsizetype at = s.indexOf(t);
            return Value::ofString(at < 0 ? QString() : s.mid(at + t.size()));
        }
        if (f == QLatin1String("substring")) {
            need(2, 3);
            const QString s = argString(0);
            // Positions count from 1 and both numbers are rounded first: substring("abcdef", 2.5,
            // 2.2) has start 3 and length 2 and gives "cd". Testing each position against the
            // range also settles starts before the string, lengths past its end, and NaN, which
            // matches nothing. Without a third argument the length is infinite.
            const double start = std::round(toNumber(arg(1)));
            const double len = n == 3 ? std::round(toNumber(arg(2))) : std::numeric_limits<double>::infinity();
            QString out;
            for (qsizetype i = 0; i < s.size(); ++i) {
                const double p = double(i + 1);
                if (p >= start && p < start + len)
                    out += s[i];
            }
            return Value::ofString(out);
        }
        if (f == QLatin1String("string-length")) { need(0, 1); return Value::ofNumber(double(contextString().size())); }
        if (f == QLatin1String("normalize-space")) { need(0, 1); return Value::ofString(contextString().simplified()); }
        if (f == QLatin1String("translate")) {
            need(3, 3);
            const QString s = argString(0), from = argString(1), to = argString(2);
            QString out;
            for (QChar ch : s) {
                // The first occurrence in from decides the replacement, and characters whose place
                // lies beyond the end of to are dropped: translate("cab", "abc", "AB") gives "AB".
                const qsizetype at = from.indexOf(ch);
                if (at < 0)
                    out += ch;
                else if (at < to.size())
                    out += to[at];
            }
            return Value::ofString(out);
        }
        if (f == QLatin1String("not")) { need(1, 1); return Value::ofBool(!toBool(arg(0))); }
        if (f == QLatin1String("true")) { need(0, 0); return Value::ofBool(true); }
        if (f == QLatin1String("false")) { need(0, 0); return Value::ofBool(false); }
        if (f == QLatin1String("boolean")) { need(1, 1); return Value::ofBool(toBool(arg(0))); }
        if (f == QLatin1String("lang")) { need(1, 1); return Value::ofBool(false); }
        if (f == QLatin1String("number")) {
            need(0, 1);
            return Value::ofNumber(n == 0 ? stringToNumber(c.node.stringValue()) : toNumber(arg(0)));
        }
        if (f == QLatin1String("sum")) {
            need(1, 1);
            Value v = arg(0);
            if (v.type != XPathResult::NodeSet)
                throw Failure {};
            // An empty set sums to 0, while one node whose text is not a number makes the whole
            // sum NaN.
            double s = 0;
            for (const auto& x : v.nodes)
                s += stringToNumber(x.stringValue());
            return Value::ofNumber(s);
        }
        if (f == QLatin1String("floor")) { need(1, 1); return Value::ofNumber(std::floor(toNumber(arg(0)))); }
        if (f == QLatin1String("ceiling")) { need(1, 1); return Value::ofNumber(std::ceil(toNumber(arg(0)))); }
        // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
        if (f == QLatin1String("round")) { need(1, 1); return Value::ofNumber(std::floor(toNumber(arg(0)) + 0.5)); }
        // id() needs DTD attribute types, which the system's documents do not declare.
        throw Failure {};
    }
};

} // namespace

// Evaluates without bindings, so an expression that reaches a variable fails.
XPathResult XPath::evaluate(const NSXMLNode* context, const QString& expression, qint64 budget)
{
    return evaluate(context, expression, XPathVariables(), budget);
}

// The entry point that the other functions here lead to. A null context or an overlong expression
// returns the untouched default result before any parsing starts. Parser and Evaluator live for
// this call alone, so the tree may be changed between calls.
XPathResult XPath::evaluate(const NSXMLNode* context, const QString& expression, const XPathVariables& variables,
                            qint64 budget)
{
    XPathResult out;
    if (!context || expression.size() > kMaxExpressionLength)
        return out;
    try {
        Parser parser(tokenize(expression));
        ExprPtr e = parser.parseAll();
        Evaluator ev(budget, &variables);
        Value v = ev.eval(*e, Context { { context, -1 }, 1, 1 });
        out.type = v.type;
        out.nodes = std::move(v.nodes);
        out.number = v.number;
        out.string = std::move(v.string);
        out.boolean = v.boolean;
        // Set last, after every field has been filled, so ok stands for a complete result.
        out.ok = true;
    } catch (const Failure& f) {
        // Stays false for syntax and type errors, and is true when a larger budget might have let
        // the evaluation go further.
        out.budgetExhausted = f.budget;
    }
    return out;
}

std::vector<NSXMLNode*> XPath::nodesForXPath(const NSXMLNode* context, const QString& expression, qint64 budget)
{
    return nodesForXPath(context, expression, XPathVariables(), budget);
}

// Reduces a result to plain tree nodes. A failed evaluation, a result that is not a node set, and
// a query without matches all give an empty list; a caller that must tell them apart has to use
// evaluate.
std::vector<NSXMLNode*> XPath::nodesForXPath(const NSXMLNode* context, const QString& expression,
                                             const XPathVariables& variables, qint64 budget)
{
    std::vector<NSXMLNode*> out;
    const XPathResult r = evaluate(context, expression, variables, budget);
    if (!r.ok || r.type != XPathResult::NodeSet)
        return out;
    // Attributes have no node of their own in the tree, so they are left out here; passing on
    // their element instead would look like a match of the element. The pointers still belong to
    // the tree and the caller must not delete them.
    for (const auto& x : r.nodes)
        if (!x.isAttribute())
            out.push_back(const_cast<NSXMLNode*>(x.node));
    return out;
}

NSXMLElement* XPath::firstElementForXPath(const NSXMLNode* context, const QString& expression, qint64 budget)
{
    return firstElementForXPath(context, expression, XPathVariables(), budget);
}

// Returns the first element in document order, skipping matched nodes of other kinds, or null when
// there is none. The full set is computed first, so asking for one element costs as much budget as
// asking for all.
NSXMLElement* XPath::firstElementForXPath(const NSXMLNode* context, const QString& expression,
                                          const XPathVariables& variables, qint64 budget)
{
    for (NSXMLNode* n : nodesForXPath(context, expression, variables, budget))
        if (n->isElement())
            return static_cast<NSXMLElement*>(n);
    return nullptr;
}

} // namespace platform
