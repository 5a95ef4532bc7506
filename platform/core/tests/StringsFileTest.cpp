/*
 * Feeds small string tables to the parser as raw bytes and looks the keys up in the table it
 * returns. The accepted inputs cover comments, escapes, bare keys and UTF-16; the refused ones
 * must yield no table.
 */
#include "platform/core/StringsFile.h"

#include <gtest/gtest.h>

using platform::StringsFile;

TEST(StringsFile, ParsesEntriesCommentsAndEscapes)
{
    const QByteArray text =
        "/* Message texts */\n"
        "\"DiraVude_00161\" = \"The file \\\"%@\\\" cannot be opened.\\nTry again.\";\n"
        "// a line comment\n"
        "\"Only\";\n"
        "\"Smile\" = \"\\U263A and \\ud83d\\ude00\";\n"
        "Bare = \"unquoted key\";\n";
    QString error;
    auto table = StringsFile::parse(text, &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->value("DiraVude_00161"), QStringLiteral("The file \"%@\" cannot be opened.\nTry again."));
    // An entry with no value stands for itself: the key is also its text.
    EXPECT_EQ(table->value("Only"), QStringLiteral("Only"));
    // The two escapes d83d and de00 are a surrogate pair and must join into one character,
    // U+1F600.
    EXPECT_EQ(table->value("Smile"), QString::fromUtf8("☺ and 😀"));
    EXPECT_EQ(table->value("Bare"), QStringLiteral("unquoted key"));
}

TEST(StringsFile, ReadsUtf16WithByteOrderMark)
{
    const QString text = QStringLiteral("\"K\" = \"Ünïcode\";");
    QByteArray le("\xFF\xFE");
    // QString holds two-byte units in the machine's own order, so these bytes match the FF FE mark
    // on a little-endian machine.
    le.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    auto table = StringsFile::parse(le);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->value("K"), QStringLiteral("Ünïcode"));
}

TEST(StringsFile, MalformedTablesAreRefused)
{
    const char* cases[] = { "\"a\" = \"b\"", "\"a\" = \"b", "\"a\" = ;", "/* open comment", "\"a\" \"b\";",
                            "\"a\" = \"\\u12\";" };
    for (const char* c : cases) {
        QString error;
        EXPECT_FALSE(StringsFile::parse(QByteArray(c), &error)) << c;
        EXPECT_NE(error.indexOf("line"), -1) << c;
    }
    // Away from the start FF FE is no byte order mark, and neither byte can occur in UTF-8.
    EXPECT_FALSE(StringsFile::parse(QByteArray("\"a\" = \"\xff\xfe\";")));
}
