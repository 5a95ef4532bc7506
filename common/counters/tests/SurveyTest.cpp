// Usage counters: the record layout on disk, counting and merging rules, the per-user folder
// and file modes, and the XML of the merged files.
#include "common/counters/SurveyItemList.h"
#include "common/counters/SurveyWrapper.h"

#include "platform/testsupport/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the expected bytes of one record by hand: a block of zeros with the name at the start,
// one byte for the kind and the value at its own offset. Comparing whole records therefore also
// proves that unused bytes are written as 0. Name and value must fit their fields, as nothing here
// checks their length.
QByteArray record(const char* name, int kind, const QByteArray& value)
{
    QByteArray r(SURVEY_RECORD_SIZE, '\0');
    std::memcpy(r.data(), name, std::strlen(name));
    r[SURVEY_KIND_OFFSET] = char(kind);
    std::memcpy(r.data() + SURVEY_VALUE_OFFSET, value.constData(), size_t(value.size()));
    return r;
}

// The four bytes of a counter, lowest first, whatever the byte order of the machine: 300 is 0x12C
// and gives 2C 01 00 00.
QByteArray counterValue(quint32 v)
{
    const char bytes[4] = { char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF) };
    return QByteArray(bytes, 4);
}

QString counterFile(const char* name)
{
    return SurveyWrapper::counterFolderPath() + QLatin1Char('/') + QLatin1String(name);
}

// Reads a counter straight from the list. A missing name gives a value that no test expects, so it
// cannot pass for a counter of 0. The wrapper must be initialized, since its context is
// dereferenced.
quint32 counterOf(const SurveyWrapper& wrapper, const char* name)
{
    _SURVEYITEMLIST* node = SILL_FindItem(wrapper.itemListCtx()->head, name);
    return node ? SurveyItem_Counter(node) : 0xDEADBEEF;
}

// lstat() reports on a link itself and not on its target, which the link test relies on. The mask
// drops the file type bits. When the file is missing the mode stays 0 and matches none of the
// expected modes.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(Survey, RecordsAreWrittenInTheFixedLayout)
{
    // Must stand before initialize(), which already makes the counter folder; the folder then lies
    // below this temporary home.
    testsupport::TempHome home;
    SurveyWrapper wrapper;
    ASSERT_TRUE(wrapper.initialize());
    wrapper.initializeCounterInfo("calendar.srv", nullptr, 0);
    wrapper.incrementCounterInfo("OpenMonth");
    // 1 + 299 makes 300, which needs two bytes and so shows the byte order in the file.
    wrapper.addCounterInfo("OpenMonth", 299);
    SurveyItemList_SetStringData(wrapper.itemListCtx(), "Mode", "week");
    wrapper.writeCounterInfo("calendar.srv");

    const QByteArray file = testsupport::readFile(counterFile("calendar.srv"));
    ASSERT_EQ(file.size(), 2 * SURVEY_RECORD_SIZE);
    EXPECT_EQ(file.left(SURVEY_RECORD_SIZE), record("OpenMonth", SURVEY_KIND_COUNTER, counterValue(300)));
    EXPECT_EQ(file.mid(SURVEY_RECORD_SIZE), record("Mode", SURVEY_KIND_STRING, "week"));
}

TEST(Survey, CountingSaturatesButMergingFilesAdds)
{
    testsupport::TempHome home;
    SurveyWrapper wrapper;
    ASSERT_TRUE(wrapper.initialize());
    wrapper.initializeCounterInfo("person.srv", nullptr, 0);
    // Counting stops at 65535, so one more changes nothing. Below, 65530 + 10 would be 65540 and
    // is held at the same limit.
    wrapper.setDataInfo("Full", 65535);
    wrapper.incrementCounterInfo("Full");
    EXPECT_EQ(counterOf(wrapper, "Full"), 65535u);
    wrapper.setDataInfo("Near", 65530);
    wrapper.addCounterInfo("Near", 10);
    EXPECT_EQ(counterOf(wrapper, "Near"), 65535u);

    const int before = SurveyItemList_GetListCount(wrapper.itemListCtx());
    wrapper.addCounterInfo("Nothing", 0);
    EXPECT_EQ(SurveyItemList_GetListCount(wrapper.itemListCtx()), before) << "adding 0 makes no item";

    SurveyItemList_SetStringData(wrapper.itemListCtx(), "Label", "text");
    // Counting on an item that holds text must leave both its kind and its text alone.
    wrapper.incrementCounterInfo("Label");
    _SURVEYITEMLIST* label = SILL_FindItem(wrapper.itemListCtx()->head, "Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(SurveyItem_Kind(label), SURVEY_KIND_STRING);
    EXPECT_STREQ(SurveyItem_Text(label), "text");

    // Two files with 40000 each: 80000 in the merged list, beyond the counting limit.
    QDir().mkpath(SurveyWrapper::counterFolderPath());
    testsupport::writeFile(counterFile("a.srv"), record("Shared", 0, counterValue(40000)));
    testsupport::writeFile(counterFile("b.srv"), record("Shared", 0, counterValue(40000)));
    SurveyWrapper merged;
    merged.initialize();
    // Loading a file adds to an item of the same name instead of replacing it, and this path does
    // not apply the limit of 65535.
    SurveyItemList_GetItemList(merged.itemListCtx(), QFile::encodeName(counterFile("a.srv")).constData());
    SurveyItemList_GetItemList(merged.itemListCtx(), QFile::encodeName(counterFile("b.srv")).constData());
    EXPECT_EQ(counterOf(merged, "Shared"), 80000u);
}

TEST(Survey, NewNamesGoAtTheEndAndShortTailsAreIgnored)
{
    testsupport::TempHome home;
    QDir().mkpath(SurveyWrapper::counterFolderPath());
    // Two records and a 200-byte tail: 1000 bytes.
    QByteArray file = record("First", 0, counterValue(1)) + record("Second", 0, counterValue(2));
    file += QByteArray(200, 'x');
    testsupport::writeFile(counterFile("Scan.srv"), file);

    SurveyWrapper wrapper;
    ASSERT_TRUE(wrapper.initialize());
    wrapper.initializeCounterInfo("Scan.srv", nullptr, 0);
    // The tail is shorter than one 400-byte record, so it does not become a third item.
    EXPECT_EQ(SurveyItemList_GetListCount(wrapper.itemListCtx()), 2);
    // A new name is appended, while "First" goes from 1 to 2 and keeps its place. The offsets
    // checked below depend on both.
    wrapper.incrementCounterInfo("Third");
    wrapper.incrementCounterInfo("First");
    wrapper.writeCounterInfo("Scan.srv");
    const QByteArray written = testsupport::readFile(counterFile("Scan.srv"));
    ASSERT_EQ(written.size(), 3 * SURVEY_RECORD_SIZE) << "rewritten whole: the old tail is gone";
    EXPECT_EQ(written.mid(2 * SURVEY_RECORD_SIZE), record("Third", 0, counterValue(1)));
    EXPECT_EQ(written.left(SURVEY_RECORD_SIZE), record("First", 0, counterValue(2)));

    // A long name is stored in 191 bytes and found again by what is stored of it.
    const std::string longName(300, 'n');
    wrapper.incrementCounterInfo(longName.c_str());
    // If the lookup compared all 300 characters, this call would not find the shortened name and
    // would start another item instead of reaching 2.
    wrapper.incrementCounterInfo(longName.c_str());
    EXPECT_EQ(counterOf(wrapper, longName.c_str()), 2u);
}

TEST(Survey, CountersArePrivateToTheUserAndLinksAreNotFollowed)
{
    testsupport::TempHome home;
    SurveyWrapper wrapper;
    ASSERT_TRUE(wrapper.initialize());
    const QString folder = SurveyWrapper::counterFolderPath();
    EXPECT_EQ(folder, home.path() + QStringLiteral("/cache/Lumeno/Counters"));
    // No access for group or others, so other users cannot list the folder or put files into it.
    EXPECT_EQ(modeOf(folder), 0700u);

    // Another program plants a link where a counter file goes: writing replaces the link and
    // leaves its target alone.
    const QString victim = home.path() + QStringLiteral("/victim.txt");
    testsupport::writeFile(victim, "precious");
    ::chmod(QFile::encodeName(victim).constData(), 0640);
    // The link is in place before the load, so loading and writing both meet it.
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(counterFile("Main.srv")).constData()), 0);
    wrapper.initializeCounterInfo("Main.srv", nullptr, 0);
    wrapper.incrementCounterInfo("Launch");
    wrapper.writeCounterInfo("Main.srv");
    EXPECT_EQ(testsupport::readFile(victim), QByteArray("precious"));
    // The unchanged mode shows that setting the counter file to 0600 did not reach through the
    // link either.
    EXPECT_EQ(modeOf(victim), 0640u);
    EXPECT_FALSE(QFileInfo(counterFile("Main.srv")).isSymLink());
    EXPECT_EQ(modeOf(counterFile("Main.srv")), 0600u);

    // A counter file is named, never a path.
    wrapper.writeCounterInfo("../escape.srv");
    // Joined to the counter folder, the name would have landed one level up, which is the place
    // looked at here.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/cache/Lumeno/escape.srv")));

    // After terminate nothing happens and nothing crashes.
    wrapper.terminate();
    wrapper.incrementCounterInfo("Launch");
    char* xml = nullptr;
    EXPECT_FALSE(wrapper.createXML(&xml));
}

TEST(Survey, VersionAndFirstUse)
{
    testsupport::TempHome home;
    QTemporaryDir app;
    testsupport::ScopedEnv env;
    // Makes the temporary folder the application folder, so the version is read from the
    // Info.plist written next.
    env.set("LUMENO_APP_DIR", app.path());
    testsupport::writeFile(app.path() + QStringLiteral("/Info.plist"),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                           "<key>CFBundleVersion</key><string>3.2.7</string></dict></plist>");
    SurveyWrapper wrapper;
    ASSERT_TRUE(wrapper.initialize());
    _SURVEYITEMLISTVER version {};
    ASSERT_TRUE(wrapper.applicationVersion(&version));
    EXPECT_EQ(version.major, 3);
    EXPECT_EQ(version.minor, 2);
    EXPECT_EQ(version.third, 7);
    // "3.2.7" has only three parts, so the fourth stays 0.
    EXPECT_EQ(version.fourth, 0);
    EXPECT_FALSE(wrapper.applicationVersion(nullptr));

    // Both items are preset so that the two rules can be told apart: setVersionAndDate() replaces
    // the version but keeps a first date that is already there.
    SurveyItemList_SetStringData(wrapper.itemListCtx(), "FirstTime", "2014-03-01");
    SurveyItemList_SetStringData(wrapper.itemListCtx(), "Version", "3.1.0.0");
    wrapper.setVersionAndDate();
    EXPECT_STREQ(SurveyItem_Text(SILL_FindItem(wrapper.itemListCtx()->head, "Version")), "3.2.7.0");
    EXPECT_STREQ(SurveyItem_Text(SILL_FindItem(wrapper.itemListCtx()->head, "FirstTime")), "2014-03-01");

    SurveyWrapper fresh;
    fresh.initialize();
    // A list without a first date receives today's, written as year, month and day.
    fresh.setVersionAndDate();
    EXPECT_EQ(QString::fromLatin1(SurveyItem_Text(SILL_FindItem(fresh.itemListCtx()->head, "FirstTime"))),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST(Survey, MergedXmlCountsEachFileOnceAndEscapesItsText)
{
    testsupport::TempHome home;
    QDir().mkpath(SurveyWrapper::counterFolderPath());
    testsupport::writeFile(counterFile("calendar.srv"),
                           record("OpenMonth", 0, counterValue(255)) + record("Note", 1, "a<b & \"c\""));
    testsupport::writeFile(counterFile("Main.srv"), record("Launch", 0, counterValue(4)));
    // Does not end in .srv, so the pattern of the merge must pass it by.
    testsupport::writeFile(counterFile("notes.txt"), record("Ignored", 0, counterValue(9)));
    testsupport::writeFile(counterFile("odd name.srv"), record("bad<tag>", 0, counterValue(1)));

    SurveyWrapper main;
    ASSERT_TRUE(main.initialize());
    main.initializeCounterInfo("Main.srv", nullptr, 0);
    // The file gives 4, this makes 5, and 5 is what the next line writes. The increment after it
    // makes 6 in memory. Had the merge loaded Main.srv again, the result would be 5 + 6 = 11.
    main.incrementCounterInfo("Launch");
    main.writeCounterInfo("Main.srv");
    main.incrementCounterInfo("Launch"); // counted after the last write: only in memory

    char* xml = nullptr;
    ASSERT_TRUE(main.createQvplmData(&xml));
    const QString text = QString::fromUtf8(xml);
    SurveyItemList_DeleteXml(xml);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<Application NAME=\"Mac Lumeno\">"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("</Application>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Launch>6</Launch>"))) << "4 on disk + 2 this run, once: " << text.toStdString();
    // Counters are rendered in hexadecimal: 255 appears as ff.
    EXPECT_TRUE(text.contains(QStringLiteral("<OpenMonth>ff</OpenMonth>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Note>a&lt;b &amp; &quot;c&quot;</Note>")));
    // Markup characters in a value can be escaped, but an XML element name cannot hold them in any
    // form, so each one becomes an underscore.
    EXPECT_TRUE(text.contains(QStringLiteral("<bad_tag_>1</bad_tag_>")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ignored")));
    EXPECT_EQ(SurveyItemList_GetListCount(main.itemListCtx()), 0) << "the list is emptied";

    // Nothing is handed on: there is no survey programme, and the files stay.
    EXPECT_FALSE(main.sendToQvplm());
    EXPECT_TRUE(QFileInfo::exists(counterFile("calendar.srv")));
}

TEST(Survey, MergingWithoutAnyCounterFileGivesNothing)
{
    testsupport::TempHome home;
    SurveyWrapper wrapper;
    ASSERT_TRUE(wrapper.initialize());
    char* xml = nullptr;
    // initialize() has made the folder, so this is the case of an empty folder and not of a
    // missing one.
    EXPECT_FALSE(wrapper.createQvplmData(&xml));
    EXPECT_EQ(xml, nullptr);
}
