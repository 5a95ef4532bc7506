// The soak's judgement of a saved print work: whole works pass, each way a save can leave one
// half written is named, with the file.
#include "app/tests/journey/SavedWorkCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Serves as the settings file too, since the check asks only that each reads as a dictionary. It
// starts with `<?xml`, so the strict reading applies to both.
const QByteArray kIdentifier = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>ProjectName</key>
	<string>Project 1</string>
</dict>
</plist>
)";

// The cases below search this text for the second page's tag and its path, and replace the word
// "page" in it; a change here has to keep those pieces.
const QByteArray kSequence = R"(<?xml version="1.0" encoding="UTF-8"?>
<wkx xmlns="http://lumeno.org/ns/wkx/1.0" xmlns:xlink="http://www.w3.org/1999/xlink">
    <contents>
        <page id="WorkPageID0" xlink:href="wkx/WorkPageID0.wkx" />
        <page id="WorkPageID1" xlink:href="wkx/WorkPageID1.wkx" />
    </contents>
</wkx>
)";

// The cuts below look for `</layer>` and `width=` in it. The template it refers to is not created,
// as the check reads a page only for whole XML and follows none of its links.
const QByteArray kPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<wkx xmlns="http://lumeno.org/ns/wkx/1.0" xmlns:xlink="http://www.w3.org/1999/xlink">
    <contents>
        <page xlink:href="../../template/wkx/CL_Basic_Letter_P.wkx#P1">
            <layer id="photos">
                <image id="slot1" x="10" y="10" width="100" height="80" />
            </layer>
        </page>
    </contents>
</wkx>
)";

// Makes the folders on the way and replaces what the file held; a short write gives false.
bool write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A whole work of two pages, as a save leaves it.
QString makeWork(const QString& root)
{
    // Follows the folder pattern that `savedWorks` searches, so the same work serves for listing
    // and for judging.
    const QString work = root + QStringLiteral("/AddOn/CollagePrint/work/CollagePrint_1.lmq");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function returns a string.
    EXPECT_TRUE(write(work + QStringLiteral("/ProjectIdentifier.plist"), kIdentifier));
    EXPECT_TRUE(write(work + QStringLiteral("/work/ProjectSettings.plist"), kIdentifier));
    EXPECT_TRUE(write(work + QStringLiteral("/work/docseq.wkx"), kSequence));
    EXPECT_TRUE(write(work + QStringLiteral("/work/wkx/WorkPageID0.wkx"), kPage));
    EXPECT_TRUE(write(work + QStringLiteral("/work/wkx/WorkPageID1.wkx"), kPage));
    return work;
}

// Keeps the first `size` bytes. A failed ASSERT here returns from this helper only; the test that
// called it goes on.
void cut(const QString& path, qint64 size)
{
    // ReadWrite matters below: WriteOnly alone would empty the file on opening, and the bytes to
    // keep would be gone.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(size));
}

} // namespace

// Compares whole lists, so an extra work found or any line of damage fails it.
TEST(SavedWorkCheck, AWholeWorkIsWholeAndListed)
{
    QTemporaryDir root;
    const QString work = makeWork(root.path());
    EXPECT_EQ(journey::savedWorks(root.path()), QStringList {work});
    EXPECT_EQ(journey::damageOfSavedWork(work), QStringList {});
}

// Harms a fresh, whole work in one way per case and expects exactly one line of damage naming the
// file.
TEST(SavedWorkCheck, EachHalfWrittenSaveIsNamed)
{
    // `named` is a piece of the expected line, not all of it: the rest may hold byte counts and
    // the parser's own words. Where a property list is cut, only the file name is asked for.
    struct Case {
        const char* what;
        std::function<void(const QString& work)> harm;
        const char* named;
    };
    // The lambdas below capture this by reference, so it has to live as long as the cases do.
    const QString page = QStringLiteral("/work/wkx/WorkPageID1.wkx");
    // The replacements leave the sequence whole XML, so the later checks are the ones reached.
    // "page" matches only the lower-case tag names, not WorkPageID0, and "wkx/WorkPageID1" turned
    // into "../../x" makes the path "../../x.wkx". The case without a sequence needs its page
    // files left in place, or nothing would be reported.
    const Case cases[] = {
        // Cut where an element ends: every tag is whole, the page is not (the program's own
        // reader closes the open elements and takes it).
        {"a page cut after an element",
         [&](const QString& work) { cut(work + page, kPage.indexOf("</layer>")); },
         "the page document work/wkx/WorkPageID1.wkx is not whole XML"},
        {"a page cut inside a tag", [&](const QString& work) { cut(work + page, kPage.indexOf("width=")); },
         "the page document work/wkx/WorkPageID1.wkx is not whole XML"},
        {"an empty page", [&](const QString& work) { cut(work + page, 0); },
         "the page document work/wkx/WorkPageID1.wkx is not whole XML"},
        {"a page gone", [&](const QString& work) { QFile::remove(work + page); },
         "the page document work/wkx/WorkPageID1.wkx that work/docseq.wkx names is missing"},
        {"the sequence gone", [](const QString& work) { QFile::remove(work + QStringLiteral("/work/docseq.wkx")); },
         "work/docseq.wkx, the sequence of its pages, is missing"},
        {"the sequence cut", [](const QString& work) { cut(work + QStringLiteral("/work/docseq.wkx"), kSequence.indexOf("<page id=\"WorkPageID1\"")); },
         "work/docseq.wkx is not whole XML"},
        {"a sequence of no page",
         [](const QString& work) { write(work + QStringLiteral("/work/docseq.wkx"), QByteArray(kSequence).replace("page", "leaf")); },
         "work/docseq.wkx names no page"},
        {"a sequence naming a page outside the work",
         [](const QString& work) { write(work + QStringLiteral("/work/docseq.wkx"), QByteArray(kSequence).replace("wkx/WorkPageID1", "../../x")); },
         "names a page outside the work: \"../../x.wkx\""},
        {"the identifier cut", [](const QString& work) { cut(work + QStringLiteral("/ProjectIdentifier.plist"), kIdentifier.indexOf("<string>")); },
         "ProjectIdentifier.plist"},
        {"the identifier gone", [](const QString& work) { QFile::remove(work + QStringLiteral("/ProjectIdentifier.plist")); },
         "ProjectIdentifier.plist is missing"},
        {"the settings cut", [](const QString& work) { cut(work + QStringLiteral("/work/ProjectSettings.plist"), kIdentifier.indexOf("</dict>")); },
         "work/ProjectSettings.plist"},
    };
    for (const Case& c : cases) {
        // Puts the case's name beside any failure in this round, including those inside the
        // helpers.
        SCOPED_TRACE(c.what);
        // A new folder each time, so that no harm carries over to the next case.
        QTemporaryDir root;
        const QString work = makeWork(root.path());
        c.harm(work);
        const QStringList damage = journey::damageOfSavedWork(work);
        // One harm must not bring further lines with it. Fatal, because front() below needs an
        // entry; a failure here also ends the remaining cases.
        ASSERT_EQ(damage.size(), 1) << damage.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(damage.front().contains(QLatin1String(c.named))) << damage.front().toStdString();
    }
}

// Asks both ways: the signature stays the same while nothing is written, and differs after a page
// is.
TEST(SavedWorkCheck, TheSignatureChangesWithASave)
{
    QTemporaryDir root;
    const QString work = makeWork(root.path());
    const QString before = journey::savedWorkSignature(work);
    EXPECT_EQ(journey::savedWorkSignature(work), before);
    // One more byte changes the size, so the result does not hang on how finely the file system
    // keeps times.
    ASSERT_TRUE(write(work + QStringLiteral("/work/wkx/WorkPageID1.wkx"), kPage + "\n"));
    EXPECT_NE(journey::savedWorkSignature(work), before);
}
