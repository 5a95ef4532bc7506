/*
 * Loads sets of shared libraries by name and looks up functions in them, using zlib as a library
 * that is present. The first missing library or function makes the whole set incomplete, after
 * which lookups give null and problem() holds a sentence for the user.
 */
#include "platform/core/LoadedLibraries.h"

#include <gtest/gtest.h>

#include <cstring>

using platform::LoadedLibraries;

TEST(LoadedLibraries, FindsFunctionsAndNamesWhatIsMissing)
{
    LoadedLibraries zlib({ "libz.so.1" }, QStringLiteral("the compression libraries"));
    ASSERT_TRUE(zlib.isComplete()) << zlib.problem().toStdString();
    const char* (*version)() = nullptr;
    ASSERT_TRUE(zlib.resolve(version, "zlibVersion"));
    EXPECT_EQ(std::strncmp(version(), "1.", 2), 0);

    void (*absent)() = nullptr;
    EXPECT_FALSE(zlib.resolve(absent, "lumenoNoSuchFunction"));
    EXPECT_EQ(absent, nullptr);
    EXPECT_EQ(zlib.problem(), QStringLiteral("the compression libraries have no lumenoNoSuchFunction"));
    // Once something is missing the set is not handed out half complete.
    EXPECT_FALSE(zlib.isComplete());
    // This same name was resolved above; it gives null now because the failed lookup spoiled the
    // set.
    EXPECT_EQ(zlib.find("zlibVersion"), nullptr);
}

TEST(LoadedLibraries, AMissingLibraryIsReportedAndFindsNothing)
{
    LoadedLibraries engines({ "libz.so.1", "liblumeno-no-such-library.so" }, QStringLiteral("the test engines"));
    EXPECT_FALSE(engines.isComplete());
    EXPECT_TRUE(engines.problem().startsWith(QStringLiteral("the test engines cannot be loaded: ")));
    EXPECT_TRUE(engines.problem().contains(QStringLiteral("liblumeno-no-such-library.so")));
    // zlib itself is in the set and has this function, but the other library is missing, so
    // nothing is found.
    EXPECT_EQ(engines.find("zlibVersion"), nullptr);
    struct Table { };
    EXPECT_EQ(engines.entryTable<Table>("lumenoEntry"), nullptr);

    // Here the library loads and just the entry is missing, which gives a different sentence from
    // a failed load.
    LoadedLibraries noEntry({ "libz.so.1" }, QStringLiteral("the test engines"));
    EXPECT_EQ(noEntry.entryTable<Table>("lumenoEntry"), nullptr);
    EXPECT_EQ(noEntry.problem(), QStringLiteral("the test engines have no lumenoEntry"));
}
