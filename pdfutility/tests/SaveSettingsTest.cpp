// The save settings: copying with the default language, the archive and the dictionary.
#include "pdfutility/settings/PDFSaveSettings.h"

#include "common/settings/ScanSettings.h"
#include "platform/core/KeyedArchive.h"

#include <gtest/gtest.h>

namespace {

// Values for the round trips below. The flags are true so that a lost one shows up as false, and
// the two compression modes differ so that mixing them up is noticed.
PDFSaveSettings sample()
{
    PDFSaveSettings s;
    s.setFileKind(4);
    s.setTodayDir(true);
    s.setSearchablePDF(true);
    s.setRegCode(14);
    s.setRotate(true);
    s.setTiltCorrect(true);
    s.setCompressionMode(1);
    s.setJpegCompressionMode(2);
    return s;
}

// Compares through the dictionary form, so a setting that dictToSave leaves out would go unnoticed
// here.
void expectSame(const PDFSaveSettings& a, const PDFSaveSettings& b)
{
    EXPECT_EQ(a.dictToSave(), b.dictToSave());
}

TEST(PDFSaveSettings, CopyReplacesOnlyTheDefaultLanguageMarker)
{
    const PDFSaveSettings source = sample();
    PDFSaveSettings copy;
    copy.setSettings(source);
    expectSame(copy, source);

    PDFSaveSettings defaults = sample();
    defaults.setRegCode(-1);
    copy.setSettings(defaults);
    EXPECT_EQ(copy.regCode(), ScanSettings::defaultOcrLanguage());
    // Needed beside the line above, which would also pass if the default language were itself -1.
    EXPECT_NE(copy.regCode(), -1);

    // The dictionary form keeps -1 as it stands.
    PDFSaveSettings restored;
    const QVariantMap dict = defaults.dictToSave();
    restored.restoreFromDict(&dict);
    EXPECT_EQ(restored.regCode(), -1);
    // A null dictionary changes nothing: the -1 restored before is still there.
    restored.restoreFromDict(nullptr);
    EXPECT_EQ(restored.regCode(), -1);
}

TEST(PDFSaveSettings, ArchiveRoundTripAndMissingKeys)
{
    const PDFSaveSettings source = sample();
    const auto archive = platform::KeyedArchiver::archiveObject(source);
    ASSERT_TRUE(archive.has_value());
    EXPECT_EQ(archive->value(QStringLiteral("regCode")).toInt(), 14);
    // The flag must be stored as a real bool; a number 1 would read back the same but change the
    // archive's form.
    EXPECT_EQ(archive->value(QStringLiteral("todayDir")).typeId(), QMetaType::Bool);
    auto back = platform::KeyedUnarchiver::unarchiveAs<PDFSaveSettings>(*archive, {QStringLiteral("PDFSaveSettings")});
    ASSERT_TRUE(back);
    expectSame(*back, source);

    QVariantMap partial = *archive;
    // The sample has tiltCorrect on, so false afterwards shows that a missing key reads as off.
    // The rest still loads, as rotate proves.
    partial.remove(QStringLiteral("tiltCorrect"));
    back = platform::KeyedUnarchiver::unarchiveAs<PDFSaveSettings>(partial, {QStringLiteral("PDFSaveSettings")});
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->tiltCorrect());
    EXPECT_TRUE(back->rotate());
}

} // namespace
