// Documents made to exhaust their reader, as a hostile theme or download would: trees nested
// far deeper than any design, references that fan out exponentially, one huge picture named
// many times. Generated, never stored. `svg` wraps content into a standalone SVG text, which
// rsvg-convert reads as it is and `pageDocument` puts into a page unchanged.
#pragma once

#include <QByteArray>
#include <QString>

namespace crafted {

// "<name>" `depth` times, `inner`, and as many closing tags.
inline QByteArray nested(const QByteArray& name, int depth, const QByteArray& inner = {})
{
    const QByteArray open = '<' + name + '>';
    const QByteArray close = "</" + name + '>';
    return open.repeated(depth) + inner + close.repeated(depth);
}

inline QByteArray svg(int width, int height, const QByteArray& content)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
           + QByteArray::number(width) + "\" height=\"" + QByteArray::number(height) + "\">" + content + "</svg>";
}

// A page document whose render layer is the SVG text.
inline QByteArray pageDocument(const QByteArray& svgText)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<wkx xmlns=\"http://lumeno.org/ns/wkx/1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " xmlns:tqv=\"http://lumeno.org/ns/wkx/tqv/1.0\"><contents><page id=\"P1\"><render>"
           + svgText + "</render></page></contents></wkx>";
}

// A template file with one template page P1 holding `pageContent`.
inline QByteArray templateFile(const QByteArray& pageContent)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<wkx xmlns=\"http://lumeno.org/ns/wkx/1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " xmlns:tqv=\"http://lumeno.org/ns/wkx/tqv/1.0\"><tqv:tqvContents autoImageSelect=\"no\"/><template>"
           "<page id=\"P1\">" + pageContent + "</page></template></wkx>";
}

// SVG content (for `svg`) of copies of `leaf` (an element of id "l0"), `fan` to a level,
// `levels` levels of groups of uses of the level below: fan^levels copies once every use is
// drawn. Each level steps its uses along the other axis, by `step` times the copies of the
// levels below.
inline QByteArray useFanOutOf(const QByteArray& leaf, int levels, int fan, int step = 1)
{
    QByteArray defs = leaf;
    int stepX = step, stepY = step;
    for (int level = 1; level <= levels; ++level) {
        defs += "<g id=\"l" + QByteArray::number(level) + "\">";
        const bool alongX = level % 2 == 1;
        for (int i = 0; i < fan; ++i) {
            defs += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\" x=\""
                    + QByteArray::number(alongX ? i * stepX : 0) + "\" y=\"" + QByteArray::number(alongX ? 0 : i * stepY)
                    + "\"/>";
        }
        defs += "</g>";
        (alongX ? stepX : stepY) *= fan;
    }
    return "<defs>" + defs + "</defs><use xlink:href=\"#l" + QByteArray::number(levels) + "\"/>";
}

// Unit squares side by side: three levels of ten fill a 100 x 10 grid of 1 x 1 squares (x from
// the first and third levels, y from the second).
inline QByteArray useFanOut(int levels, int fan)
{
    return useFanOutOf("<rect id=\"l0\" width=\"1\" height=\"1\" fill=\"#000000\"/>", levels, fan);
}

// A text of `length` characters, of id "l0".
inline QByteArray longText(int length)
{
    return "<text id=\"l0\" x=\"0\" y=\"10\" font-size=\"10\">" + QByteArray("Wm").repeated(length / 2) + "</text>";
}

// A stroked zigzag path of `segments` segments, of id "l0".
inline QByteArray strokedPath(int segments)
{
    QByteArray d = "M0 0";
    for (int i = 1; i <= segments; ++i)
        d += " L" + QByteArray::number(i) + ' ' + QByteArray::number((i % 2) * 10);
    return "<path id=\"l0\" d=\"" + d + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/>";
}

// SVG content of a 100 x 100 square clipped by a clip path of `fan` rectangles, each clipped
// by the clip path of the level below, `levels` levels deep.
inline QByteArray clipFanOut(int levels, int fan)
{
    QByteArray defs = "<clipPath id=\"c0\"><rect width=\"100\" height=\"100\"/></clipPath>";
    for (int level = 1; level <= levels; ++level) {
        defs += "<clipPath id=\"c" + QByteArray::number(level) + "\">";
        for (int i = 0; i < fan; ++i)
            defs += "<rect width=\"100\" height=\"100\" clip-path=\"url(#c" + QByteArray::number(level - 1) + ")\"/>";
        defs += "</clipPath>";
    }
    return "<defs>" + defs + "</defs><rect width=\"100\" height=\"100\" fill=\"#000000\" clip-path=\"url(#c"
           + QByteArray::number(levels) + ")\"/>";
}

// SVG content of a 100 x 100 square filled with a pattern whose cell holds `fan` squares filled
// with the pattern of the level below, `levels` levels deep.
inline QByteArray patternFanOut(int levels, int fan)
{
    QByteArray defs = "<pattern id=\"p0\" patternUnits=\"userSpaceOnUse\" width=\"10\" height=\"10\">"
                      "<rect width=\"5\" height=\"5\" fill=\"#000000\"/></pattern>";
    for (int level = 1; level <= levels; ++level) {
        defs += "<pattern id=\"p" + QByteArray::number(level) + "\" patternUnits=\"userSpaceOnUse\" width=\"10\" height=\"10\">";
        for (int i = 0; i < fan; ++i)
            defs += "<rect width=\"10\" height=\"10\" fill=\"url(#p" + QByteArray::number(level - 1) + ")\"/>";
        defs += "</pattern>";
    }
    return "<defs>" + defs + "</defs><rect width=\"100\" height=\"100\" fill=\"url(#p" + QByteArray::number(levels)
           + ")\"/>";
}

// One text element whose character lies inside `depth` nested tspans.
inline QByteArray deepText(int depth)
{
    return svg(200, 200, "<text x=\"10\" y=\"50\" font-size=\"40\">" + nested("tspan", depth, "W") + "</text>");
}

// SVG content of `count` image elements naming one picture, in 30 x 30 boxes side by side.
inline QByteArray images(const QByteArray& href, int count)
{
    QByteArray content;
    for (int i = 0; i < count; ++i)
        content += "<image x=\"" + QByteArray::number(i * 30) + "\" y=\"0\" width=\"30\" height=\"30\" xlink:href=\""
                   + href + "\"/>";
    return content;
}

} // namespace crafted
