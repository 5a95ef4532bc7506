// Writes the sample themes of the eight print add-ons into the application folder:
//   lumeno-sample-themes <paper resources folder> <add-on folder>
// One simple theme per print category, each in AddOn/<add-on>/template/<theme id>.lmq/template/
// with its description (theme.xml), extra information (themeExInfo.xml), thumbnail, one
// layout per paper size and orientation (wkx/, thumbnails in wkx/thmb/), and its backgrounds
// (bg/: patterns per paper size and orientation, solid, user and none; thumbnails in bg/thmb/).
// Paper sizes and paper-type groups are read from the print plug-in's tables: a size or group
// that is not there, or a group that image printing does not offer with a size of the region,
// stops the build, so the themes cannot drift from the tables.
#include "platform/core/PropertyList.h"
#include "platform/xml/NSXMLDocument.h"
#include "templates/utility/WKXNamespaces.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using platform::NSXMLDocument;
using platform::NSXMLElement;

namespace {

// Ends the program with exit code 1 without unwinding the callers, so files already written stay
// on disk. The noreturn mark tells the compiler that code after a failed check is not reached, as
// in readArray, which dereferences v right below its test.
[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "lumeno-sample-themes: %s\n", why.toUtf8().constData());
    std::exit(1);
}

// ---- The print plug-in's paper tables -----------------------------------------------------

struct PaperTables {
    // Sizes carry no orientation of their own; pointsOf turns them when a theme wants the paper
    // the other way round.
    QHash<QString, QSizeF> sizes;          // paper name -> width, height in 1/100 mm
    // Joins the two ways of naming a paper: themes use the name, the offer tables use the ID.
    QHash<QString, quint32> sizeIds;       // paper name -> item ID
    // Used while the tables are read, to turn the type IDs of the offer tables into group names.
    QHash<quint32, QString> typeGroups;    // paper type item ID -> group
    // Lets writeTheme tell a group name that exists nowhere from one that is merely not offered
    // with a certain paper.
    QSet<QString> groups;
    // Region ("JP", "Other") -> size item ID -> groups image printing offers with it.
    QHash<QString, QHash<quint32, QSet<QString>>> offered;
};

// A missing file, an unreadable one and one whose top level is not an array all end the program
// here, so callers can loop over the result without a check. An empty array passes.
QVariantList readArray(const QString& path)
{
    const auto v = platform::PropertyList::readFile(path);
    if (!v || v->metaType().id() != QMetaType::QVariantList)
        fail(QStringLiteral("cannot read %1").arg(path));
    return v->toList();
}

// Reads four property lists from the folder and joins them by item ID. The paper types have to be
// read before the offer tables, because the last loop looks up each type's group in typeGroups.
PaperTables readTables(const QString& folder)
{
    PaperTables t;
    for (const QVariant& e : readArray(folder + QStringLiteral("/PaperSizeInfo.plist"))) {
        const QVariantMap m = e.toMap();
        const QString name = m.value(QStringLiteral("paperName")).toString();
        // A later entry with the same paper name replaces the earlier one, in this table and in
        // sizeIds alike, so size and ID stay a pair.
        t.sizes.insert(name, QSizeF(m.value(QStringLiteral("width")).toDouble(), m.value(QStringLiteral("height")).toDouble()));
        t.sizeIds.insert(name, m.value(QStringLiteral("itemID")).toUInt());
    }
    for (const QVariant& e : readArray(folder + QStringLiteral("/PaperTypeInfo.plist"))) {
        const QVariantMap m = e.toMap();
        t.typeGroups.insert(m.value(QStringLiteral("itemID")).toUInt(), m.value(QStringLiteral("groupName")).toString());
        t.groups.insert(m.value(QStringLiteral("groupName")).toString());
    }
    // Region name as the themes write it, then the suffix of the table's file name; for "Other"
    // the two differ.
    const std::pair<const char*, const char*> regions[] = { { "JP", "JP" }, { "Other", "NonJP" } };
    for (const auto& [region, file] : regions) {
        for (const QVariant& e : readArray(folder + QStringLiteral("/PaperTypesByPaperSize_%1.plist").arg(QLatin1String(file)))) {
            const QVariantMap m = e.toMap();
            // Indexing creates the set even when the entry has no paper types. That matters in
            // writeTheme: a size listed with an empty set offers nothing, while a size that is not
            // listed at all accepts every wanted group. Two entries for the same size are merged
            // into one set.
            QSet<QString>& groups = t.offered[QLatin1String(region)][m.value(QStringLiteral("paperSize")).toUInt()];
            // Several types usually share a group, and the set keeps the name once. A type ID
            // missing from the type table adds an empty name, which matches none of the groups the
            // themes ask for.
            for (const QVariant& id : m.value(QStringLiteral("paperTypes")).toList())
                groups.insert(t.typeGroups.value(id.toUInt()));
        }
    }
    return t;
}

// ---- What a theme is made of ----------------------------------------------------------------

struct Box {
    // Measured from the top left corner. x and w are multiplied by the page width, y and h by its
    // height, so a box stretches with the paper. On a page 600 points wide, x 0.06 and w 0.88 give
    // a box that starts at 36 and is 528 wide.
    double x, y, w, h; // fractions of the page
};

struct Text {
    // The name ties the entry in the "app" layer to the placeholder that shows it, so it must be
    // unique within a layout, calendar entries included. The type "textbox" selects an ftextbox
    // element, any other an fstext.
    QString name, type; // entry name; "custom" or "textbox"
    Box box;
    QString content;
    // Text scales with the paper width: 7 on a page 600 points wide becomes a 42-point font.
    double size; // points per 100 points of page width
    QString align;
};

struct Paper {
    QString size;
    bool landscape;
    // Marks the default within one region's list, so a paper in both lists can be the default in
    // one and not in the other.
    bool isDefault;
};

// Describes a theme completely without reference to a paper size: boxes are fractions and text
// sizes are relative. writeTheme combines it with every paper of jp and other, and the flags at
// the end switch on extra parts in writeLayout.
struct ThemeSpec {
    QString addOn, id, folderName, category, subCategory, nameEn, nameJp;
    QColor ink, paper, accent;
    QList<Paper> jp, other;
    // The order is a preference. Groups not offered with a paper are dropped and the first one
    // left becomes its default, so the default can differ from paper to paper.
    QStringList groups; // wanted paper-type groups, the first the default
    QList<Box> frames;
    // writeTheme copies the whole theme for these and swaps only the frames, so texts, flags and
    // backgrounds stay the same in all arrangements.
    QList<QList<Box>> otherLayouts; // further arrangements offered on every paper, after `frames`
    QList<Text> texts;
    QString pageType;
    bool personSlot = false;   // the first slot asks for the main persons
    bool timeslice = false;    // every slot draws from the month's time slice
    bool disc = false;         // a disc: round mask in front
    bool craft = false;        // fold lines of a box net
    bool grid = false;         // a month grid below the photograph
    bool editable = true;
};

// Fills in the names and colours that all themes have. Papers, groups, frames and page type are
// left empty for the caller, and the folder name is set at the end of themes().
ThemeSpec make(const char* addOn, const char* id, const char* category, const char* subCategory, const char* nameEn,
               const char* nameJp, QColor ink, QColor paper, QColor accent)
{
    ThemeSpec s;
    s.addOn = QLatin1String(addOn);
    s.id = QLatin1String(id);
    s.category = QLatin1String(category);
    s.subCategory = QLatin1String(subCategory);
    s.nameEn = QLatin1String(nameEn);
    // The Japanese names are UTF-8 literals; read as Latin-1, like the other arguments, each byte
    // would become a character of its own.
    s.nameJp = QString::fromUtf8(nameJp);
    s.ink = ink;
    s.paper = paper;
    s.accent = accent;
    return s;
}

// The built-in list of themes. Each block fills one description, and main writes them in this
// order. To be written, a theme needs at least one Japanese paper, for its main thumbnail, and at
// least one group offered with each of its papers.
QList<ThemeSpec> themes()
{
    const QString greet = QStringLiteral("Greetings");
    QList<ThemeSpec> t;
    {
        ThemeSpec s = make("CollagePrint", "org.lumeno.collage.simple", "Collage", "CL_Basic", "Simple Collage",
                      "シンプルコラージュ", QColor(40, 40, 48), QColor(250, 246, 238), QColor(214, 92, 70));
        // A4 portrait stands in both region lists. writeTheme merges such a pair into one set of
        // layouts, so this theme has four papers: A4, L, Letter and 4x6.
        s.jp = { { "A4", false, true }, { "L", true, false } };
        s.other = { { "Letter", false, true }, { "A4", false, false }, { "4x6", true, false } };
        s.groups = { "Photo", "Glossy", "Plain" };
        // One large picture over two rows of two. The margins are 0.06 and the columns 0.42 wide
        // with a gap of 0.04: 0.06 to 0.48, then 0.52 to 0.94.
        s.frames = { { 0.06, 0.12, 0.88, 0.46 }, { 0.06, 0.61, 0.42, 0.16 }, { 0.52, 0.61, 0.42, 0.16 },
                    { 0.06, 0.79, 0.42, 0.16 }, { 0.52, 0.79, 0.42, 0.16 } };
        // Arrangements with three and with six frames. With the five-frame one above, each of the
        // four papers gets three layouts, so twelve layout files are written. All of them start at
        // 0.12, below the title, which ends at 0.10.
        s.otherLayouts = { { { 0.06, 0.12, 0.88, 0.40 }, { 0.06, 0.55, 0.42, 0.40 }, { 0.52, 0.55, 0.42, 0.40 } },
                           { { 0.06, 0.12, 0.42, 0.26 }, { 0.52, 0.12, 0.42, 0.26 }, { 0.06, 0.405, 0.42, 0.26 },
                             { 0.52, 0.405, 0.42, 0.26 }, { 0.06, 0.69, 0.42, 0.26 }, { 0.52, 0.69, 0.42, 0.26 } } };
        s.texts = { { "title", "custom", { 0.06, 0.03, 0.88, 0.07 }, "Our Days", 7, "center" } };
        s.pageType = "page";
        s.personSlot = true;
        t.append(s);
    }
    {
        ThemeSpec s = make("CardPrint", "org.lumeno.card.simple", "Card", "CD_Basic", "Simple Card",
                      "シンプルカード", QColor(30, 50, 80), QColor(238, 244, 250), QColor(60, 120, 190));
        s.jp = { { "Post", false, true }, { "2L", false, false } };
        s.other = { { "4x6", false, true }, { "5x7", false, false } };
        s.groups = { "Postcard", "Photo", "Card" };
        // Picture and texts are stacked without overlap: the picture ends at 0.68, the greeting
        // runs from 0.71 to 0.80 and the message from 0.82 to 0.94.
        s.frames = { { 0.08, 0.06, 0.84, 0.62 } };
        s.texts = { { "greeting", "custom", { 0.08, 0.71, 0.84, 0.09 }, greet, 9, "center" },
                    { "message", "textbox", { 0.08, 0.82, 0.84, 0.12 }, "Best wishes", 5, "center" } };
        s.pageType = "page";
        t.append(s);
    }
    {
        ThemeSpec s = make("CalendarPrint", "org.lumeno.calendar.simple", "Calendar", "Cal_1M", "Simple Calendar",
                      "シンプルカレンダー", QColor(50, 50, 50), QColor(255, 255, 255), QColor(200, 40, 40));
        s.jp = { { "A4", false, true } };
        s.other = { { "Letter", false, true }, { "A4", false, false } };
        s.groups = { "Photo", "Plain", "Glossy" };
        // The picture ends at 0.52 of the height. The year and month line starts at 0.535 and the
        // day grid at 0.62, both fixed in the calendar functions below, so a taller picture would
        // run into them.
        s.frames = { { 0.06, 0.05, 0.88, 0.47 } };
        s.pageType = "page";
        s.timeslice = true;
        s.grid = true;
        t.append(s);
    }
    {
        ThemeSpec s = make("PhotoLayoutPrint", "org.lumeno.photolayout.simple", "PhotoLayout", "PL_Basic",
                      "Simple Photo Layout", "シンプルレイアウト", QColor(20, 20, 20),
                      QColor(255, 255, 255), QColor(120, 120, 120));
        s.jp = { { "L", true, true }, { "2L", true, false } };
        s.other = { { "4x6", true, true }, { "A4", false, false } };
        s.groups = { "Photo", "Glossy" };
        s.frames = { { 0.04, 0.05, 0.44, 0.42 }, { 0.52, 0.05, 0.44, 0.42 }, { 0.04, 0.53, 0.44, 0.42 }, { 0.52, 0.53, 0.44, 0.42 } };
        // Two tall frames, then six in three columns. The columns are 0.28 wide with gaps of 0.04
        // and end at 0.96, which leaves the same 0.04 margin as on the left.
        s.otherLayouts = { { { 0.04, 0.05, 0.44, 0.90 }, { 0.52, 0.05, 0.44, 0.90 } },
                           { { 0.04, 0.05, 0.28, 0.42 }, { 0.36, 0.05, 0.28, 0.42 }, { 0.68, 0.05, 0.28, 0.42 },
                             { 0.04, 0.53, 0.28, 0.42 }, { 0.36, 0.53, 0.28, 0.42 }, { 0.68, 0.53, 0.28, 0.42 } } };
        s.pageType = "page";
        t.append(s);
    }
    {
        ThemeSpec s = make("MovieLayoutPrint", "org.lumeno.movielayout.simple", "MovieLayout", "MV_Basic",
                      "Simple Movie Layout", "シンプルムービー", QColor(230, 230, 230),
                      QColor(24, 24, 28), QColor(240, 190, 60));
        s.jp = { { "L", true, true } };
        s.other = { { "4x6", true, true } };
        s.groups = { "Photo", "Glossy" };
        // Nine frames in reading order, which also sets their slot numbers. The step of 0.32 is
        // the width 0.28 plus a gap of 0.04, so the last column runs from 0.68 to 0.96; the last
        // row runs from 0.67 to 0.94.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                s.frames.append({ 0.04 + c * 0.32, 0.05 + r * 0.31, 0.28, 0.27 });
        s.pageType = "page";
        t.append(s);
    }
    {
        ThemeSpec s = make("DiscLabelPrint", "org.lumeno.disclabel.simple", "DiscLabel", "DL_Basic", "Simple Disc Label",
                      "シンプルディスク", QColor(20, 20, 20), QColor(255, 255, 255), QColor(70, 150, 110));
        s.jp = { { "Disc12cm", false, true } };
        s.other = { { "Disc12cm", false, true } };
        s.groups = { "Disc" };
        // The picture covers the whole page; the mask that the disc flag adds cuts it to a round
        // shape.
        s.frames = { { 0.0, 0.0, 1.0, 1.0 } };
        s.texts = { { "label", "custom", { 0.2, 0.70, 0.6, 0.08 }, "My Disc", 8, "center" } };
        s.pageType = "disk";
        s.disc = true;
        t.append(s);
    }
    {
        ThemeSpec s = make("StickerPrint", "org.lumeno.sticker.simple", "Sticker", "ST_Basic", "Simple Sticker",
                      "シンプルシール", QColor(20, 20, 20), QColor(255, 255, 255), QColor(230, 120, 170));
        s.jp = { { "PhotoSticker", false, true } };
        s.other = { { "PhotoSticker", false, true } };
        s.groups = { "Sticker" };
        // Sixteen frames of 0.20 at a step of 0.235, so the gaps are 0.035 and the last row and
        // column end at 0.955.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                s.frames.append({ 0.05 + c * 0.235, 0.05 + r * 0.235, 0.20, 0.20 });
        s.pageType = "page";
        t.append(s);
    }
    {
        ThemeSpec s = make("PaperCraftPrint", "org.lumeno.papercraft.simple", "PaperCraft", "PC_Basic", "Simple Paper Craft",
                      "シンプルペーパークラフト", QColor(60, 60, 60), QColor(255, 255, 255),
                      QColor(90, 140, 200));
        s.jp = { { "A4", false, true } };
        s.other = { { "Letter", false, true }, { "A4", false, false } };
        s.groups = { "Photo", "Matte", "Plain" };
        // A cube's net: four faces in a column and two beside the second.
        const double f = 0.22;
        // Left edge and top of the column of four. The side faces lie one face width to the left
        // and right, from 0.17 to 0.39 and from 0.61 to 0.83.
        const double x0 = 0.39, y0 = 0.06;
        // The factor 0.707 is the width-to-height ratio of an A4 page. A face is 0.22 of the width
        // and 0.22 * 0.707 of the height, which on A4 at about 595 by 842 points comes to 131
        // points both ways. The four faces in the column end at about 0.68 of the height.
        // Neighbouring faces share an edge, with no gap.
        s.frames = { { x0, y0, f, f * 0.707 }, { x0, y0 + f * 0.707, f, f * 0.707 }, { x0 - f, y0 + f * 0.707, f, f * 0.707 },
                    { x0 + f, y0 + f * 0.707, f, f * 0.707 }, { x0, y0 + 2 * f * 0.707, f, f * 0.707 },
                    { x0, y0 + 3 * f * 0.707, f, f * 0.707 } };
        s.pageType = "page";
        s.craft = true;
        t.append(s);
    }
    // Done in one place after all blocks, since the folder name follows from the ID alone.
    for (ThemeSpec& s : t)
        s.folderName = s.id + QStringLiteral(".lmq");
    return t;
}

// ---- XML building -----------------------------------------------------------------------------

std::unique_ptr<NSXMLElement> E(const QString& name, std::initializer_list<std::pair<QString, QString>> attributes = {})
{
    // The element belongs to the caller until add() hands it to a parent. Attributes are set in
    // the order given.
    auto e = std::make_unique<NSXMLElement>(name);
    for (const auto& [k, v] : attributes)
        e->setAttribute(k, v);
    return e;
}

// Gives the child to the parent and returns a plain pointer to it for further filling. The pointer
// is not an owner and stays usable as long as the tree does. The cast relies on addChild returning
// the child, which here is an element by its parameter type.
NSXMLElement* add(NSXMLElement* parent, std::unique_ptr<NSXMLElement> child)
{
    return static_cast<NSXMLElement*>(parent->addChild(std::move(child)));
}

// Writes a coordinate with at most two decimals and a dot whatever the locale, as the XML needs:
// 12.50 becomes 12.5 and 100.00 becomes 100.
QString num(double v)
{
    QString s = QString::number(v, 'f', 2);
    // The test for a dot stops the trimming once the decimals are gone. Without it 100 would lose
    // its own zeros and end as 1.
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s;
}

// Alpha is left out; where a part is translucent, the callers write a separate fill-opacity.
QString colour(const QColor& c)
{
    return QString::asprintf("#%02X%02X%02X", c.red(), c.green(), c.blue());
}

// Creates the missing folders first, so callers can name a file in wkx/ or bg/ without preparing
// the folder.
void write(const NSXMLDocument& doc, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!doc.writeToFile(path))
        fail(QStringLiteral("cannot write %1").arg(path));
}

std::unique_ptr<NSXMLElement> formatRoot()
{
    // The prefixes declared on the root are used by the element and attribute names below it, such
    // as tqv:entry and xlink:href. Layouts and backgrounds start from the same root.
    auto root = E(QStringLiteral("wkx"), { { "xmlns", WKXNamespaces::kFormatURI }, { "xmlns:xlink", WKXNamespaces::kXLinkURI },
                                           { "xmlns:tqv", WKXNamespaces::kSlotURI } });
    return root;
}

// A reserved rectangle in the drawing whose content lies elsewhere in the same file: src is a path
// to an entry in the data part of the page. Entry and placeholder are tied by that name alone, so
// a changed name has to be changed in both.
std::unique_ptr<NSXMLElement> placeholder(double x, double y, double w, double h, const QString& src)
{
    auto fo = E(QStringLiteral("foreignObject"), { { "x", num(x) }, { "y", num(y) }, { "width", num(w) }, { "height", num(h) },
                                                   { "requiredExtensions", WKXNamespaces::kFormatURI } });
    add(fo.get(), E(QStringLiteral("figure"), { { "src", src } }));
    return fo;
}

// From points to 1/100 mm, the unit of the paper tables, with the fraction cut off: 72 points give
// 2540, and 10 points give 352 from 352.78.
QString hundredths(double points)
{
    return QString::number(qint64(std::trunc(points / 72.0 * 2540.0)));
}

// ---- One layout: a template file with one page ----------------------------------------------

struct Page {
    // Already turned to the orientation below, so width and height can be used as they are.
    QSizeF points;
    QString sizeName;
    bool landscape;
};

// The first arrangement of a paper has the plain name, the others a number after it.
QString layoutName(const ThemeSpec& s, const Page& p, int n)
{
    // The subcategory A_B on A4 portrait gives A_B_A4_P.wkx for the first arrangement and
    // A_B_A4_P_2.wkx for the second. Size, orientation and number are all in the name because
    // every layout of a theme goes into one folder.
    const QString base = QStringLiteral("%1_%2_%3").arg(s.subCategory, p.sizeName, p.landscape ? "L" : "P");
    return (n == 1 ? base : QStringLiteral("%1_%2").arg(base).arg(n)) + QStringLiteral(".wkx");
}

// Used for the background files and for the reference that writeLayout puts into each layout, so
// the two agree.
QString patternName(const ThemeSpec& s, const Page& p, int n)
{
    return QStringLiteral("%1_pattern%2_%3_%4.bg").arg(s.subCategory).arg(n).arg(p.sizeName, p.landscape ? "L" : "P");
}

// ---- A calendar's month: year, month, weekday header and the day grid -------------------------

// The grid below the photograph: a header row of weekday names and five rows of days, the
// last of double cells (a 23/30 cell holds two numbers and a separator).
struct CalendarGrid {
    double x, y, w, h;
    double cellW() const { return w / 7; }
    double cellH() const { return h / 6; }
};

CalendarGrid calendarGrid(double W, double H)
{
    // The grid ends at 0.96 of the height and keeps the side margins of the picture. A page of 700
    // by 1000 points gives a grid at 42, 620 that is 616 wide and 340 high, with cells of 88 by
    // about 56.7.
    return { 0.06 * W, 0.62 * H, 0.88 * W, 0.34 * H };
}

// Adds an entry that holds no text yet and returns it, because the content differs: most get one
// text, the double cells two fcell elements. The entry carries a size but no position; that comes
// from the placeholder in the drawing.
NSXMLElement* calendarEntry(NSXMLElement* app, const QString& name, const QString& type, double w, double h)
{
    NSXMLElement* entry = add(app, E(QStringLiteral("entry"), { { "type", "custom" }, { "name", name }, { "width", num(w) },
                                                                { "height", num(h) } }));
    NSXMLElement* param = add(entry, E(QStringLiteral("param")));
    add(param, E(QStringLiteral("property"), { { "key", "calEntryType" }, { "value", type } }));
    return entry;
}

void calendarText(NSXMLElement* parent, double size, const QColor& ink, const QString& align, const QString& valign,
                  const QString& text)
{
    const QString style = QStringLiteral("font-family:'Helvetica';font-size:%1;color:%2;text-align:%3;vertical-align:%4;")
                              .arg(num(size), colour(ink), align, valign);
    add(parent, E(QStringLiteral("fstext"), { { "style", style } }))->setStringValue(text);
}

// The entries of the "app" layer and the page's calendar properties; the names of the
// entries to place, with their boxes in page points.
QList<std::pair<QString, QRectF>> writeCalendarEntries(NSXMLElement* app, const ThemeSpec& s, double W, double H)
{
    // Filled alongside the entries and returned to writeLayout, which draws one placeholder for
    // each name. Adding an entry here without a box leaves it out of the page unless another entry
    // refers to it.
    QList<std::pair<QString, QRectF>> placed;
    NSXMLElement* param = add(app, E(QStringLiteral("param")));
    add(param, E(QStringLiteral("property"),
                 { { "key", "calFont" },
                   { "value", "{font-family:'Helvetica';},{font-family:'Helvetica';},{font-family:'Helvetica';},"
                              "{font-family:'Helvetica';}" } }));
    add(param, E(QStringLiteral("property"),
                 { { "key", "calTextColor" },
                   { "value", QStringLiteral("%1,%1,%1,#2060B0,%2,%2").arg(colour(s.ink), colour(s.accent)) } }));
    add(param, E(QStringLiteral("property"), { { "key", "calMatrixBasisWeek" }, { "value", "variable:sun" } }));

    // Six percent of the page width: 36 points on a page 600 wide for the month, and 0.6 of that,
    // 21.6, for the year.
    const double big = W / 100 * 6;
    const QRectF yearBox(0.06 * W, 0.535 * H, 0.2 * W, 0.07 * H);
    const QRectF monthBox(0.3 * W, 0.535 * H, 0.64 * W, 0.07 * H);
    calendarText(calendarEntry(app, "cal_year", "year", yearBox.width(), yearBox.height()), big * 0.6, s.ink, "left",
                 "middle", "2013");
    placed.append({ "cal_year", yearBox });
    calendarText(calendarEntry(app, "cal_month", "month", monthBox.width(), monthBox.height()), big, s.ink, "right",
                 "middle", "1");
    placed.append({ "cal_month", monthBox });

    const CalendarGrid g = calendarGrid(W, H);
    const double cw = g.cellW(), ch = g.cellH();
    // The day size follows the cell height, so it fits the row on any paper. A cell 50 points high
    // gives 21 points, 16.8 for the weekday names and 15.75 for the numbers of a double cell.
    const double small = ch * 0.42;
    for (int c = 1; c <= 7; ++c) {
        const QString name = QStringLiteral("cal_wcell%1").arg(c);
        calendarText(calendarEntry(app, name, QStringLiteral("wcell%1").arg(c), cw, ch), small * 0.8, s.ink, "center",
                     "middle", "Sun");
        placed.append({ name, QRectF(g.x + (c - 1) * cw, g.y, cw, ch) });
    }
    // Sunday comes first, matching the column order of the grid; the double cells below pick their
    // separator from this array by column.
    const char* weekdays[7] = { "sun", "mon", "tue", "wed", "thr", "fri", "sat" };
    for (const char* day : weekdays) {
        // A separator of double cells: a slash, placed by the double cell that shows it.
        calendarText(calendarEntry(app, QStringLiteral("cal_msep_%1").arg(day), QStringLiteral("msep-%1").arg(day), cw, ch),
                     small, s.ink, "center", "middle", "/");
    }
    // Row 0 of the grid is the weekday header, so day row r starts r cell heights below the top.
    // Names join row and column, from cal_cell11 to cal_cell57.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 7; ++c) {
            const QString name = QStringLiteral("cal_cell%1%2").arg(r).arg(c);
            const QRectF box(g.x + (c - 1) * cw, g.y + r * ch, cw, ch);
            placed.append({ name, box });
            // Rows 1 to 4 need one number per cell. A month of 31 days that begins on a Saturday
            // would need a sixth row for the 30th and 31st; the double cells of row 5 take them in
            // as 23/30 and 24/31.
            if (r < 5) {
                calendarText(calendarEntry(app, name, QStringLiteral("cell%1%2").arg(r).arg(c), cw, ch), small, s.ink,
                             "center", "middle", "1");
                continue;
            }
            // Two forms in one entry: an fcell with a single number, and a second one with two
            // numbers in opposite corners and the separator between them.
            NSXMLElement* entry = calendarEntry(app, name, QStringLiteral("cell%1%2-m").arg(r).arg(c), cw, ch);
            calendarText(add(entry, E(QStringLiteral("fcell"))), small, s.ink, "center", "middle", "29");
            NSXMLElement* twice = add(entry, E(QStringLiteral("fcell")));
            calendarText(twice, small * 0.75, s.ink, "left", "top", "23");
            calendarText(twice, small * 0.75, s.ink, "right", "bottom", "30");
            // Refers to the separator entry of this column's weekday by name. Those entries have
            // no box in the returned list, so this reference is what brings them onto the page.
            add(twice, E(QStringLiteral("figure"), { { "x", "0" }, { "y", "0" },
                                                     { "src", QStringLiteral("./ancestor::page/app//entry[@name='cal_msep_%1']")
                                                                  .arg(weekdays[c - 1]) } }));
        }
    return placed;
}

// Writes one arrangement on one paper. The page has two halves that must agree: the data part
// ("app" entries and the tqv slots) says what there is, and the "render" part draws placeholders
// pointing back to it by name. In the drawing, later layers cover earlier ones, so the order is
// background, grid, calendar, folds, picture slots and texts.
void writeLayout(const ThemeSpec& s, const Page& p, const QString& defaultBackground, const QString& path)
{
    const double W = p.points.width(), H = p.points.height();
    auto root = formatRoot();
    add(root.get(), E(QStringLiteral("tqv:tqvContents"), { { "autoImageSelect", "yes" } }));
    NSXMLElement* tpl = add(root.get(), E(QStringLiteral("template")));
    NSXMLElement* page = add(tpl, E(QStringLiteral("page"), { { "id", "P1" } }));

    NSXMLElement* app = add(page, E(QStringLiteral("app")));
    NSXMLElement* bg = add(app, E(QStringLiteral("entry"), { { "type", "bg" }, { "name", "background" } }));
    // The path is the folder the backgrounds are written to, as seen from the layout's own folder.
    add(bg, E(QStringLiteral("fimagebox"), { { "xlink:href", QStringLiteral("../../template/bg/") + defaultBackground } }));
    // Must run while the "app" element is being filled; the boxes are kept for the drawing further
    // down.
    const QList<std::pair<QString, QRectF>> calendarBoxes = s.grid ? writeCalendarEntries(app, s, W, H)
                                                                     : QList<std::pair<QString, QRectF>>();
    for (const Text& t : s.texts) {
        NSXMLElement* entry = add(app, E(QStringLiteral("entry"), { { "type", t.type }, { "name", t.name },
                                                                   { "width", num(t.box.w * W) }, { "height", num(t.box.h * H) } }));
        const QString style = QStringLiteral("font-family:'Helvetica';font-size:%1;color:%2;text-align:%3;vertical-align:middle;")
                                  .arg(num(t.size * W / 100.0), colour(s.ink), t.align);
        NSXMLElement* text = add(entry, E(t.type == QLatin1String("textbox") ? QStringLiteral("ftextbox") : QStringLiteral("fstext"),
                                          { { "style", style } }));
        text->setStringValue(t.content);
    }
    NSXMLElement* param = add(page, E(QStringLiteral("param")));
    add(param, E(QStringLiteral("property"), { { "key", "pageType" }, { "value", s.pageType } }));

    NSXMLElement* tqvPage = add(page, E(QStringLiteral("tqv:tqvPage")));
    // Slots are numbered from 1 in the order of the frames. The drawing loop below builds the same
    // names from the same index.
    for (int i = 0; i < s.frames.size(); ++i) {
        const Box& b = s.frames[i];
        NSXMLElement* entry = add(tqvPage, E(QStringLiteral("tqv:entry"), { { "name", QStringLiteral("slot%1").arg(i + 1) } }));
        NSXMLElement* image = add(entry, E(QStringLiteral("tqv:image"), { { "xlink:href", "" }, { "angle", "0" } }));
        add(image, E(QStringLiteral("tqv:crop"), { { "top", "0" }, { "bottom", "0" }, { "left", "0" }, { "right", "0" } }));
        NSXMLElement* position = add(entry, E(QStringLiteral("tqv:position")));
        const double x = b.x * W, y = b.y * H, w = b.w * W, h = b.h * H;
        // The four corners of the frame in 1/100 mm, while the drawing below uses points for the
        // same box. The corners are written separately although the frame is an upright rectangle.
        add(position, E(QStringLiteral("tqv:quadrangle"), { { "ltx", hundredths(x) }, { "lty", hundredths(y) },
                                                            { "rtx", hundredths(x + w) }, { "rty", hundredths(y) },
                                                            { "lbx", hundredths(x) }, { "lby", hundredths(y + h) },
                                                            { "rbx", hundredths(x + w) }, { "rby", hundredths(y + h) } }));
        NSXMLElement* order = add(entry, E(QStringLiteral("tqv:order")));
        add(order, E(QStringLiteral("tqv:trimPolicy"), { { "style", "off" }, { "border", "borderless" } }));
        if (s.timeslice) {
            NSXMLElement* list = add(order, E(QStringLiteral("tqv:timesliceList")));
            add(list, E(QStringLiteral("tqv:timeslice"), { { "base", "month" }, { "from", "0" }, { "len", "1" } }));
        }
        // Only the first slot gets the request; with the arrangements of the collage that is the
        // largest or the top left picture.
        if (s.personSlot && i == 0) {
            NSXMLElement* list = add(order, E(QStringLiteral("tqv:personList")));
            add(list, E(QStringLiteral("tqv:person"), { { "id", "group1" } }));
        }
    }

    NSXMLElement* render = add(page, E(QStringLiteral("render")));
    NSXMLElement* svg = add(render, E(QStringLiteral("svg"), { { "width", num(W) }, { "height", num(H) },
                                                              { "viewBox", QStringLiteral("0 0 %1 %2").arg(num(W), num(H)) } }));
    NSXMLElement* layerBg = add(svg, E(QStringLiteral("svg"), { { "id", "layerBackground" } }));
    // The child::* step matches whatever element lies between root and page, so the same path
    // works in layouts, where it is "template", and in backgrounds, where it is "contents".
    add(layerBg, placeholder(0, 0, W, H, QStringLiteral("/wkx/child::*/page/app/entry[@name='background']")));
    if (s.grid) {
        NSXMLElement* layer = add(svg, E(QStringLiteral("svg"), { { "id", "layerGrid" } }));
        const CalendarGrid g = calendarGrid(W, H);
        // Eight vertical lines bound seven columns, and seven horizontal ones below bound six
        // rows. Both loops therefore run up to and including the count of cells.
        for (int c = 0; c <= 7; ++c)
            add(layer, E(QStringLiteral("line"), { { "x1", num(g.x + c * g.cellW()) }, { "y1", num(g.y) },
                                                   { "x2", num(g.x + c * g.cellW()) }, { "y2", num(g.y + g.h) },
                                                   { "stroke", colour(s.ink) }, { "stroke-width", "0.5" } }));
        for (int r = 0; r <= 6; ++r)
            add(layer, E(QStringLiteral("line"), { { "x1", num(g.x) }, { "y1", num(g.y + r * g.cellH()) }, { "x2", num(g.x + g.w) },
                                                   { "y2", num(g.y + r * g.cellH()) }, { "stroke", colour(s.ink) },
                                                   { "stroke-width", "0.5" } }));
        // A light tint over the header row, drawn after the lines and before the weekday names, so
        // the names stay on top.
        add(layer, E(QStringLiteral("rect"), { { "x", num(g.x) }, { "y", num(g.y) }, { "width", num(g.w) }, { "height", num(g.cellH()) },
                                               { "fill", colour(s.accent) }, { "fill-opacity", "0.25" } }));
        // One layer per entry: a layer places one control.
        for (const auto& [name, box] : calendarBoxes)
            add(add(svg, E(QStringLiteral("svg"), { { "id", QStringLiteral("layer_%1").arg(name) } })),
                placeholder(box.x(), box.y(), box.width(), box.height(),
                            QStringLiteral("/wkx/child::*/page/app/entry[@name='%1']").arg(name)));
    }
    if (s.craft) {
        // The dashed line runs 6 points outside each frame. Where two faces touch it falls inside
        // the neighbour, and there it lies beneath the neighbour's slot, as the slots are drawn
        // later.
        NSXMLElement* layer = add(svg, E(QStringLiteral("svg"), { { "id", "layerFolds" } }));
        for (const Box& b : s.frames)
            add(layer, E(QStringLiteral("rect"), { { "x", num(b.x * W - 6) }, { "y", num(b.y * H - 6) }, { "width", num(b.w * W + 12) },
                                                   { "height", num(b.h * H + 12) }, { "fill", "none" }, { "stroke", colour(s.accent) },
                                                   { "stroke-width", "0.8" }, { "stroke-dasharray", "4,2" } }));
    }
    for (int i = 0; i < s.frames.size(); ++i) {
        const Box& b = s.frames[i];
        const double x = b.x * W, y = b.y * H, w = b.w * W, h = b.h * H;
        NSXMLElement* layer = add(svg, E(QStringLiteral("svg"), { { "id", QStringLiteral("layerSlot%1").arg(i + 1) } }));
        if (!s.disc) {
            // A soft shadow, shifted by 1.5 points to the right and down. A disc has none, since
            // its picture fills the whole page.
            NSXMLElement* back = add(layer, E(QStringLiteral("svg")));
            add(back, E(QStringLiteral("rect"), { { "x", num(x + 1.5) }, { "y", num(y + 1.5) }, { "width", num(w) }, { "height", num(h) },
                                                  { "fill", "#000000" }, { "fill-opacity", "0.18" } }));
        }
        NSXMLElement* control = add(layer, E(QStringLiteral("svg")));
        add(control, placeholder(x, y, w, h, QStringLiteral("/wkx/child::*/page/tqv:tqvPage/tqv:entry[@name='slot%1']").arg(i + 1)));
        NSXMLElement* front = add(layer, E(QStringLiteral("svg")));
        if (s.disc) {
            // The label's ring: everything outside the disc and inside its hole stays white.
            const double r = W / 2;
            add(front, E(QStringLiteral("path"), { { "d", QStringLiteral("M0 0 H%1 V%2 H0 Z M%3 %4 A%5 %5 0 1 0 %6 %4 A%5 %5 0 1 0 %3 %4 Z")
                                                              .arg(num(W), num(H), num(r - r), num(r), num(r), num(r + r)) },
                                                   { "fill", "#FFFFFF" }, { "fill-rule", "evenodd" } }));
            // The hole is 0.18 of the radius, 30.6 points for a radius of 170. layoutThumbnail
            // uses 0.09 of the width, which is the same size.
            add(front, E(QStringLiteral("circle"), { { "cx", num(r) }, { "cy", num(r) }, { "r", num(r * 0.18) }, { "fill", "#FFFFFF" },
                                                     { "stroke", colour(s.accent) }, { "stroke-width", "1" } }));
        } else {
            // A white border that grows with the paper, one point at least: 3 points on a page 600
            // wide, 1 point on a page of 200 or less.
            add(front, E(QStringLiteral("rect"), { { "x", num(x) }, { "y", num(y) }, { "width", num(w) }, { "height", num(h) },
                                                   { "fill", "none" }, { "stroke", "#FFFFFF" }, { "stroke-width", num(std::max(1.0, W / 200)) } }));
        }
    }
    for (const Text& t : s.texts) {
        NSXMLElement* layer = add(svg, E(QStringLiteral("svg"), { { "id", QStringLiteral("layer_%1").arg(t.name) } }));
        add(layer, placeholder(t.box.x * W, t.box.y * H, t.box.w * W, t.box.h * H,
                               QStringLiteral("/wkx/child::*/page/app/entry[@name='%1']").arg(t.name)));
    }
    NSXMLDocument doc;
    // The document takes over the tree here, so root must not be used afterwards.
    doc.setRootElement(std::move(root));
    write(doc, path);
}

// ---- Backgrounds ------------------------------------------------------------------------------

// A background file: its colour cell (solid), its picture box (user), or an SVG pattern.
void writeBackground(const QString& path, QSizeF points, const QString& kind, const ThemeSpec& s, int pattern = 0)
{
    // Solid and user backgrounds keep their content in the entry and show it through a
    // placeholder. A pattern is drawn straight into the layer and leaves its entry empty. The kind
    // "none" gets neither, so its layer stays empty.
    const double W = points.width(), H = points.height();
    auto root = formatRoot();
    NSXMLElement* tpl = add(root.get(), E(QStringLiteral("contents")));
    NSXMLElement* page = add(tpl, E(QStringLiteral("page")));
    NSXMLElement* app = add(page, E(QStringLiteral("app")));
    NSXMLElement* entry = add(app, E(QStringLiteral("entry"), { { "type", "bg" }, { "name", "background" },
                                                               { "width", num(W) }, { "height", num(H) } }));
    if (kind == QLatin1String("solid"))
        add(entry, E(QStringLiteral("fcell"), { { "fill", colour(s.paper) } }));
    else if (kind == QLatin1String("user"))
        add(entry, E(QStringLiteral("fimagebox"), { { "xlink:href", "" } }));
    NSXMLElement* render = add(page, E(QStringLiteral("render")));
    NSXMLElement* svg = add(render, E(QStringLiteral("svg"), { { "width", num(W) }, { "height", num(H) },
                                                              { "viewBox", QStringLiteral("0 0 %1 %2").arg(num(W), num(H)) } }));
    NSXMLElement* layer = add(svg, E(QStringLiteral("svg"), { { "id", "layerBackground" } }));
    if (kind == QLatin1String("pattern")) {
        // The paper colour lies under the motif, because the motif is translucent and does not
        // cover the whole tile.
        add(layer, E(QStringLiteral("rect"), { { "x", "0" }, { "y", "0" }, { "width", num(W) }, { "height", num(H) }, { "fill", colour(s.paper) } }));
        NSXMLElement* defs = add(layer, E(QStringLiteral("defs")));
        // Eighteen tiles across the page, but no tile below 8 points: a page 360 points wide gets
        // tiles of 20, one of 100 points would get 8 and not 5.6.
        const double tile = std::max(8.0, W / 18);
        NSXMLElement* pat = add(defs, E(QStringLiteral("pattern"), { { "id", "motif" }, { "patternUnits", "userSpaceOnUse" },
                                                                    { "x", "0" }, { "y", "0" }, { "width", num(tile) }, { "height", num(tile) } }));
        // Pattern 1 is a dot in the middle of each tile. The other fills the left half of the tile
        // from top to bottom, so the tiles join into vertical stripes. drawPattern repeats these
        // shapes and opacities for the thumbnails; change them together.
        if (pattern == 1)
            add(pat, E(QStringLiteral("circle"), { { "cx", num(tile / 2) }, { "cy", num(tile / 2) }, { "r", num(tile / 7) },
                                                   { "fill", colour(s.accent) }, { "fill-opacity", "0.35" } }));
        else
            add(pat, E(QStringLiteral("rect"), { { "x", "0" }, { "y", "0" }, { "width", num(tile / 2) }, { "height", num(tile) },
                                                 { "fill", colour(s.accent) }, { "fill-opacity", "0.18" } }));
        add(layer, E(QStringLiteral("rect"), { { "x", "0" }, { "y", "0" }, { "width", num(W) }, { "height", num(H) }, { "fill", "url(#motif)" } }));
    } else if (kind != QLatin1String("none")) {
        add(layer, placeholder(0, 0, W, H, QStringLiteral("/wkx/child::*/page/app/entry[@name='background']")));
    }
    NSXMLDocument doc;
    doc.setRootElement(std::move(root));
    write(doc, path);
}

// ---- Thumbnails ---------------------------------------------------------------------------------

void drawPattern(QPainter& p, const QRectF& r, const ThemeSpec& s, int pattern)
{
    // Paints the whole rectangle first, which backgroundThumbnail relies on, as it does not clear
    // its image.
    p.fillRect(r, s.paper);
    // As in the background file, but with a lower limit of 4 pixels: a thumbnail 68 pixels wide
    // would otherwise get tiles of 3.8.
    const double tile = std::max(4.0, r.width() / 18);
    QColor a = s.accent;
    a.setAlphaF(pattern == 1 ? 0.35 : 0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(a);
    // Tiles start at the top left and may stick out at the right and bottom edges. The stripes are
    // clipped to the rectangle by the intersection; the dots are cut off by the edge of the image,
    // as callers pass the full image area.
    for (double y = r.top(); y < r.bottom(); y += tile)
        for (double x = r.left(); x < r.right(); x += tile) {
            if (pattern == 1)
                p.drawEllipse(QPointF(x + tile / 2, y + tile / 2), tile / 7, tile / 7);
            else
                p.drawRect(QRectF(x, y, tile / 2, tile).intersected(r));
        }
}

QImage layoutThumbnail(const ThemeSpec& s, QSizeF points, int longSide, bool patterned)
{
    // Scales the longer side to longSide and keeps the proportions: 200 by 320 points at 160 give
    // a factor of 0.5 and an image of 100 by 160. Rounding up keeps a very narrow page at one
    // pixel or more.
    const double k = longSide / std::max(points.width(), points.height());
    QImage img(QSize(int(std::ceil(points.width() * k)), int(std::ceil(points.height() * k))), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(0, 0, img.width(), img.height());
    if (patterned)
        drawPattern(p, page, s, 1);
    else
        p.fillRect(page, s.paper);
    for (int i = 0; i < s.frames.size(); ++i) {
        const Box& b = s.frames[i];
        const QRectF r(b.x * page.width(), b.y * page.height(), b.w * page.width(), b.h * page.height());
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, s.accent.lighter(150));
        g.setColorAt(1, s.accent.darker(130));
        p.fillRect(r, g);
        // A mountain and a sun: the usual sign of a photograph.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        // Starts and ends at the bottom corners of the frame, so the shape closes along the lower
        // edge.
        QPolygonF hill { r.bottomLeft(), QPointF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.45),
                         QPointF(r.left() + r.width() * 0.65, r.top() + r.height() * 0.7), r.bottomRight() };
        p.drawPolygon(hill);
        p.drawEllipse(QPointF(r.left() + r.width() * 0.75, r.top() + r.height() * 0.3), r.height() * 0.1, r.height() * 0.1);
    }
    if (s.disc) {
        // Two shapes in one path leave the inside of the ellipse unfilled, as odd-even filling is
        // the default of QPainterPath. Only the corners turn white.
        QPainterPath ring;
        ring.addRect(page);
        ring.addEllipse(page);
        p.fillPath(ring, Qt::white);
        p.setBrush(Qt::white);
        p.setPen(QPen(s.accent, 1));
        p.drawEllipse(page.center(), page.width() * 0.09, page.width() * 0.09);
    }
    // The frames left the painter without a pen and the disc left the accent colour; text is drawn
    // with the pen, so it has to be set again.
    p.setPen(s.ink);
    for (const Text& t : s.texts) {
        const QRectF r(t.box.x * page.width(), t.box.y * page.height(), t.box.w * page.width(), t.box.h * page.height());
        QFont f(QStringLiteral("Liberation Sans"));
        // No smaller than 6 pixels, so that a small thumbnail still shows some text: size 5 on a
        // page 100 pixels wide would be 5 and is raised to 6.
        f.setPixelSize(std::max(6, int(t.size * page.width() / 100)));
        p.setFont(f);
        p.drawText(r, (t.align == QLatin1String("left") ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, t.content);
    }
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::NoBrush);
    // Shifted in by half a pixel so that the one-pixel line falls on whole pixels and is not
    // blurred by antialiasing. The disc has its own outline and gets no page border.
    if (!s.disc)
        p.drawRect(page.adjusted(0.5, 0.5, -0.5, -0.5));
    // Ends painting before the image is returned, since an image should not be handed on while a
    // painter is active on it.
    p.end();
    return img;
}

QImage backgroundThumbnail(const ThemeSpec& s, QSizeF points, int pattern)
{
    // The longer side becomes 96 pixels. The pattern is drawn for the small image and not scaled
    // down, so the number of tiles across stays near eighteen.
    const double k = 96 / std::max(points.width(), points.height());
    QImage img(QSize(int(std::ceil(points.width() * k)), int(std::ceil(points.height() * k))), QImage::Format_ARGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawPattern(p, QRectF(0, 0, img.width(), img.height()), s, pattern);
    p.end();
    return img;
}

void savePng(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

// ---- One theme --------------------------------------------------------------------------------

QSizeF pointsOf(const PaperTables& tables, const Paper& paper)
{
    // From 1/100 mm to points: 21000 by 29700 become about 595.3 by 841.9. The size must be in the
    // table, which writeTheme has checked before; an unknown name would give an invalid size.
    const QSizeF mm100 = tables.sizes.value(paper.size);
    QSizeF pt(mm100.width() / 2540.0 * 72.0, mm100.height() / 2540.0 * 72.0);
    // Swaps the sides when the table's orientation differs from the wanted one, whichever way
    // round the table lists the paper. A square size counts as portrait, and swapping it changes
    // nothing.
    if (paper.landscape != (pt.width() > pt.height()))
        pt.transpose();
    return pt;
}

// Works in three stages: it settles which papers the theme has and which groups go with each, then
// writes all backgrounds, layouts and thumbnails while building the description, and saves
// theme.xml once every file it names is written.
void writeTheme(const ThemeSpec& s, const PaperTables& tables, const QString& addOnFolder)
{
    const QString folder = QStringLiteral("%1/%2/template/%3/template").arg(addOnFolder, s.addOn, s.folderName);
    // Clears the result of an earlier run first, so layouts of a paper or arrangement since
    // dropped from the theme do not remain.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    // Every size of a region must be a paper of the tables; the groups of a size are those
    // wanted that image printing offers with it in every region that lists it.
    std::map<QString, std::pair<Paper, QStringList>> papers; // "size|orientation" -> paper and its groups
    // Collects a paper into the map or stops the program. It runs for both regions before the
    // first file is written.
    auto check = [&](const QString& region, const Paper& paper) {
        if (!tables.sizes.contains(paper.size))
            fail(QStringLiteral("%1: paper size %2 is not in the paper-size table").arg(s.id, paper.size));
        QStringList groups;
        for (const QString& g : s.groups) {
            if (!tables.groups.contains(g))
                fail(QStringLiteral("%1: paper-type group %2 is not in the paper-type table").arg(s.id, g));
            const auto offered = tables.offered.value(region).constFind(tables.sizeIds.value(paper.size));
            // A size that the region's table does not list puts no limit on the groups. A listed
            // one drops the groups it does not offer, and dropping is no error as long as one
            // group is left.
            if (offered == tables.offered.value(region).cend() || offered->contains(g))
                groups.append(g);
        }
        if (groups.isEmpty())
            fail(QStringLiteral("%1: no wanted paper type is offered with %2 in %3").arg(s.id, paper.size, region));
        // Orientation is part of the key, so A4 portrait and A4 landscape would be two papers with
        // layouts of their own, A4|P and A4|L.
        const QString key = paper.size + u'|' + (paper.landscape ? "L" : "P");
        auto it = papers.find(key);
        if (it == papers.end()) {
            papers.emplace(key, std::make_pair(paper, groups));
        } else {
            // The paper is in both regions, so only groups offered in both may stay. Going through
            // the stored list keeps the order of preference: Photo, Glossy, Plain against Photo,
            // Plain gives Photo, Plain, with Photo still the default.
            QStringList both;
            for (const QString& g : it->second.second)
                if (groups.contains(g))
                    both.append(g);
            if (both.isEmpty())
                fail(QStringLiteral("%1: %2 has no paper type both regions offer").arg(s.id, paper.size));
            it->second.second = both;
        }
    };
    for (const Paper& p : s.jp)
        check(QStringLiteral("JP"), p);
    for (const Paper& p : s.other)
        check(QStringLiteral("Other"), p);

    auto theme = E(QStringLiteral("theme"));
    add(theme.get(), E(QStringLiteral("type"), { { "category", s.category }, { "subCategory", s.subCategory }, { "contents", "Standard" } }));
    add(theme.get(), E(QStringLiteral("textboxInfo"), { { "enableEdit", s.editable ? "yes" : "no" } }));
    add(theme.get(), E(QStringLiteral("imageboxInfo"), { { "enableEdit", s.editable ? "yes" : "no" } }));
    add(theme.get(), E(QStringLiteral("info"), { { "thumbnail", "thumbnail.png" }, { "exInfo", "themeExInfo.xml" } }));
    NSXMLElement* scenarios = add(theme.get(), E(QStringLiteral("scenarioIDList")));
    add(scenarios, E(QStringLiteral("scenarioID"), { { "id", s.subCategory } }));

    NSXMLElement* backgrounds = add(theme.get(), E(QStringLiteral("backgroundInfo")));
    NSXMLElement* sample = add(backgrounds, E(QStringLiteral("sample"), { { "default", "yes" } }));
    // These three do not depend on the paper, so one file of each serves the whole theme, drawn on
    // a nominal page of 100 by 100. The patterns are written per paper further down.
    for (const char* kind : { "solid", "user", "none" }) {
        NSXMLElement* choice = add(backgrounds, E(QLatin1String(kind)));
        add(choice, E(QStringLiteral("background"), { { "data", QStringLiteral("%1_%2.bg").arg(s.subCategory, QLatin1String(kind)) } }));
        writeBackground(QStringLiteral("%1/bg/%2_%3.bg").arg(folder, s.subCategory, QLatin1String(kind)), QSizeF(100, 100),
                        QLatin1String(kind), s);
    }

    NSXMLElement* sizeInfo = add(theme.get(), E(QStringLiteral("paperSizeInfo")));
    // Uses the theme's own lists and not the merged map, since each region names its own papers
    // and its own default. A paper in both regions is therefore listed twice.
    for (const auto& [region, list] : { std::make_pair(QStringLiteral("JP"), s.jp), std::make_pair(QStringLiteral("Other"), s.other) }) {
        NSXMLElement* r = add(sizeInfo, E(QStringLiteral("region"), { { "regionName", region } }));
        NSXMLElement* sizes = add(r, E(QStringLiteral("paperSizeList")));
        for (const Paper& p : list) {
            NSXMLElement* e = add(sizes, E(QStringLiteral("paperSize"), { { "size", p.size }, { "orientation", p.landscape ? "Landscape" : "Portrait" } }));
            if (p.isDefault)
                e->setAttribute(QStringLiteral("default"), QStringLiteral("yes"));
        }
    }
    NSXMLElement* typeInfo = add(theme.get(), E(QStringLiteral("paperTypeInfo")));
    NSXMLElement* layoutInfo = add(theme.get(), E(QStringLiteral("layoutInfo")));
    // Paper types are listed by size without orientation. If a theme had a size both ways, the
    // groups of the first key would be used, which is landscape, because L sorts before P.
    QSet<QString> typedSizes;
    // The map is sorted by key, so the elements come out in the same order on every run.
    for (const auto& [key, value] : papers) {
        const Paper& paper = value.first;
        const QStringList& groups = value.second;
        if (!typedSizes.contains(paper.size)) {
            typedSizes.insert(paper.size);
            NSXMLElement* size = add(typeInfo, E(QStringLiteral("paperSize"), { { "size", paper.size } }));
            NSXMLElement* list = add(size, E(QStringLiteral("paperTypeList")));
            for (int i = 0; i < groups.size(); ++i) {
                NSXMLElement* t = add(list, E(QStringLiteral("paperType"), { { "group", groups[i] } }));
                if (i == 0)
                    t->setAttribute(QStringLiteral("default"), QStringLiteral("yes"));
            }
        }
        const Page page { pointsOf(tables, paper), paper.size, paper.landscape };
        const QString orientation = paper.landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
        const QString pattern1 = patternName(s, page, 1), pattern2 = patternName(s, page, 2);
        NSXMLElement* ps = add(layoutInfo, E(QStringLiteral("paperSize"), { { "size", paper.size } }));
        NSXMLElement* po = add(ps, E(QStringLiteral("paperOrientation"), { { "orientation", orientation } }));
        NSXMLElement* ll = add(po, E(QStringLiteral("layoutList")));
        // The main frames come first and so get number 1, which means the plain file name and the
        // default mark.
        const QList<QList<Box>> arrangements = QList<QList<Box>> { s.frames } + s.otherLayouts;
        for (int n = 1; n <= arrangements.size(); ++n) {
            // A copy, because writeLayout and layoutThumbnail read the frames from the theme; s
            // itself stays as it was for the main thumbnail at the end.
            ThemeSpec arranged = s;
            arranged.frames = arrangements[n - 1];
            const QString layout = layoutName(s, page, n);
            // Every arrangement starts with pattern 1, the same background that is marked as
            // default for this paper below.
            writeLayout(arranged, page, pattern1, folder + QStringLiteral("/wkx/") + layout);
            // Replaces the ending on a copy, so layout and thumbnail share their base name:
            // A_B_A4_P_2.wkx goes with A_B_A4_P_2.png.
            const QString thumb = QString(layout).replace(QStringLiteral(".wkx"), QStringLiteral(".png"));
            savePng(layoutThumbnail(arranged, page.points, 160, true), folder + QStringLiteral("/wkx/thmb/") + thumb);
            NSXMLElement* entry = add(ll, E(QStringLiteral("layout"), { { "data", layout }, { "thumbnail", thumb }, { "prtPositionBmp", thumb } }));
            if (n == 1)
                entry->setAttribute(QStringLiteral("default"), QStringLiteral("yes"));
        }

        // The patterns of this paper go under "sample", created before the loop, while the layouts
        // above go under layoutInfo. Both are filled in the same pass because they share the page
        // size and the pattern names.
        NSXMLElement* sps = add(sample, E(QStringLiteral("paperSize"), { { "size", paper.size } }));
        NSXMLElement* spo = add(sps, E(QStringLiteral("paperOrientation"), { { "orientation", orientation } }));
        NSXMLElement* bl = add(spo, E(QStringLiteral("backgroundList")));
        // The same number selects the motif in the background file and in its thumbnail, so the
        // two show the same pattern.
        for (int n = 1; n <= 2; ++n) {
            const QString name = n == 1 ? pattern1 : pattern2;
            const QString bgThumb = QString(name).replace(QStringLiteral(".bg"), QStringLiteral(".png"));
            NSXMLElement* b = add(bl, E(QStringLiteral("background"), { { "data", name }, { "thumbnail", bgThumb } }));
            if (n == 1)
                b->setAttribute(QStringLiteral("default"), QStringLiteral("yes"));
            writeBackground(folder + QStringLiteral("/bg/") + name, page.points, QStringLiteral("pattern"), s, n);
            savePng(backgroundThumbnail(s, page.points, n), folder + QStringLiteral("/bg/thmb/") + bgThumb);
        }
    }
    NSXMLDocument themeDoc;
    themeDoc.setRootElement(std::move(theme));
    write(themeDoc, folder + QStringLiteral("/theme.xml"));

    auto ex = E(QStringLiteral("themeExInfo"));
    add(ex.get(), E(QStringLiteral("themeId"), { { "id", s.id } }));
    NSXMLElement* name = add(ex.get(), E(QStringLiteral("themeName")));
    NSXMLElement* strings = add(name, E(QStringLiteral("stringList")));
    add(strings, E(QStringLiteral("string"), { { "lang", "en" } }))->setStringValue(s.nameEn);
    add(strings, E(QStringLiteral("string"), { { "lang", "jp" } }))->setStringValue(s.nameJp);
    // The English name is written a second time without a language, marked as default.
    add(strings, E(QStringLiteral("string"), { { "default", "yes" } }))->setStringValue(s.nameEn);
    NSXMLDocument exDoc;
    exDoc.setRootElement(std::move(ex));
    write(exDoc, folder + QStringLiteral("/themeExInfo.xml"));

    // The theme's main picture shows the first arrangement on the first Japanese paper, so that
    // list must not be empty. The longer side is 240 pixels, against 160 for the layout
    // thumbnails.
    const Paper& first = s.jp.front();
    savePng(layoutThumbnail(s, pointsOf(tables, first), 240, true), folder + QStringLiteral("/thumbnail.png"));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object, which picks its platform plug-in on
    // construction. With it the program needs no display and can run as a build step.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed although no window opens: drawing text into the thumbnails uses Qt's font system,
    // which requires a QGuiApplication.
    QGuiApplication app(argc, argv);
    // Checked after Qt has taken its own options out of argc. A wrong call returns 2, while fail()
    // ends with 1, so the two can be told apart.
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumeno-sample-themes <paper resources folder> <add-on folder>\n");
        return 2;
    }
    const PaperTables tables = readTables(QString::fromLocal8Bit(argv[1]));
    // The themes are written one after the other, and the first failure ends the run; reaching the
    // return below means that all were written.
    for (const ThemeSpec& s : themes())
        writeTheme(s, tables, QString::fromLocal8Bit(argv[2]));
    return 0;
}
