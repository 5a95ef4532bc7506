// The name filter of in-place editing: control characters and line breaks, the 255 and 256
// unit limits of folders and projects, the byte budget of a folder's full path, and pastes cut
// to what fits.
#include "app/tree/GlobalMenuFormatter.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Kind = GlobalMenuFormatter::Kind;

// One edit and its expected outcome. original and selectionStart describe the name before the
// edit, proposed and caret the name as the edit would leave it. In the rows below valid is true
// exactly where text equals proposed, so false means the formatter answered with something other
// than what was typed.
struct Case {
    const char* what;
    Kind kind;
    QString folder;
    QString original;
    int selectionStart;
    QString proposed;
    int caret;
    bool valid;
    QString text;
    int resultCaret;
};

// Builds names of an exact length, so that a row can sit right on a limit or one unit past it.
QString repeated(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

} // namespace

TEST(GlobalMenuFormatter, EditsAreFilteredAndHeldToTheirLimits)
{
    // A folder whose path leaves 20 bytes for the name: "/" + 1001 + "/" = 1003 bytes.
    const QString deep = QLatin1Char('/') + repeated('d', 1001);
    // One UTF-16 unit but two UTF-8 bytes, so a limit counted in units and one counted in bytes
    // give different answers.
    const QString e = QString::fromUtf8("\xc3\xa9"); // two UTF-8 bytes
    // In the paste row, 250 units are already there, so 255 - 250 = 5 of the ten b's stay and the
    // caret lands at 3 + 5 = 8. In the byte row, 1003 + 15 = 1018 bytes are used and 5 of the 20
    // remain, so two é (4 bytes) fit and a third does not.
    const Case cases[] = {
        { "plain typing passes", Kind::Directory, "/home/u", "Photo", 5, "Photos", 6, true, "Photos", 6 },
        { "a tab and other control characters go", Kind::Other, "", "ab", 1, "a\t\x01x" "b", 4, false, "axb", 2 },
        { "a line break ends the text", Kind::Project, "", "ab", 2, "abcd\nef", 7, false, "abcd", 4 },
        { "a carriage return in the middle drops the rest", Kind::Directory, "/x", "start", 0, "new\rnamestart", 8,
          false, "new", 3 },
        { "a folder's 255th unit fits", Kind::Directory, "/x", repeated('a', 254), 254, repeated('a', 255), 255, true,
          repeated('a', 255), 255 },
        { "a folder's 256th unit is refused", Kind::Directory, "/x", repeated('a', 255), 255, repeated('a', 256), 256,
          false, repeated('a', 255), 255 },
        { "a project may have 256", Kind::Project, "", repeated('p', 255), 255, repeated('p', 256), 256, true,
          repeated('p', 256), 256 },
        { "a project's 257th is refused", Kind::Project, "", repeated('p', 256), 256, repeated('p', 257), 257, false,
          repeated('p', 256), 256 },
        { "a paste into a folder name keeps what fits in 255 units", Kind::Directory, "/x", repeated('a', 250), 3,
          repeated('a', 3) + repeated('b', 10) + repeated('a', 247), 13, false,
          repeated('a', 3) + repeated('b', 5) + repeated('a', 247), 8 },
        { "a paste over a selection counts only what stays", Kind::Project, "", repeated('a', 256), 0,
          repeated('z', 300), 300, false, repeated('z', 256), 256 },
        { "the path budget cuts by bytes, whole characters only", Kind::Directory, deep, repeated('n', 15), 15,
          repeated('n', 15) + e + e + e + e, 19, false, repeated('n', 15) + e + e, 17 },
        { "no byte left refuses the edit", Kind::Directory, deep, repeated('n', 20), 20, repeated('n', 20) + "x", 21,
          false, repeated('n', 20), 20 },
        { "other nodes have no limit", Kind::Other, "", repeated('o', 400), 400, repeated('o', 401), 401, true,
          repeated('o', 401), 401 },
    };
    for (const Case& c : cases) {
        const GlobalMenuFormatter formatter(c.kind, c.folder);
        // The span from selectionStart to caret in the proposed text is what was just entered;
        // that is how a cut can fall on the paste and spare the old characters after it.
        const GlobalMenuFormatter::Result r = formatter.edit(c.original, c.selectionStart, c.proposed, c.caret);
        EXPECT_EQ(r.valid, c.valid) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_EQ(r.caret, c.resultCaret) << c.what;
    }
}

TEST(GlobalMenuFormatter, ACutNeverSplitsASurrogatePair)
{
    // Four UTF-8 bytes, held by QString as a high and a low surrogate.
    const QString face = QString::fromUtf8("\xf0\x9f\x98\x80"); // two UTF-16 units
    const GlobalMenuFormatter formatter(Kind::Project, QString());
    const QString original = repeated('a', 255);
    // 255 + 2 = 257 units, one more than a project may have, with a single unit still free.
    const GlobalMenuFormatter::Result r = formatter.edit(original, 255, original + face, 257);
    // One unit would fit, half a character does not.
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.text, original);
}
