// The save-name field: made by name as a window description would, it reports each edit.
#include "controls/text/GXSaveFileNameTextField.h"

#include "platform/core/ClassRegistry.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Recorder : GXFileNameTextFieldDelegate {
    QStringList seen;
    QLineEdit* from = nullptr;
    void fileNameTextFieldDidChange(QLineEdit* field, const QString& fileName) override
    {
        from = field;
        seen << fileName;
    }
};

TEST(GXSaveFileNameTextField, MadeByNameAndReportsEveryEditWithTheCurrentText)
{
    // A program that uses the library has it loaded, and with it the class registered.
    GXSaveFileNameTextField direct;
    EXPECT_EQ(direct.fileNameDelegate(), nullptr);
    std::unique_ptr<platform::Object> object = platform::ClassRegistry::create(QString::fromLatin1(IGXSaveFileNameTextField::kClassName));
    ASSERT_TRUE(object);
    auto* field = dynamic_cast<IGXSaveFileNameTextField*>(object.get());
    ASSERT_NE(field, nullptr);
    QLineEdit* edit = field->lineEdit();
    EXPECT_EQ(field->fileNameDelegate(), nullptr);
    // Without a delegate an edit goes nowhere and nothing breaks.
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(edit->text(), QStringLiteral("x"));

    Recorder recorder;
    field->setFileNameDelegate(&recorder);
    EXPECT_EQ(field->fileNameDelegate(), &recorder);
    QTest::keyClicks(edit, "ab");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(recorder.seen, QStringList({QStringLiteral("xa"), QStringLiteral("xab"), QStringLiteral("xa")}));
    EXPECT_EQ(recorder.from, edit);
    // Text set by the program is not an edit.
    edit->setText(QStringLiteral("Scan"));
    EXPECT_EQ(recorder.seen.size(), 3);
    field->setFileNameDelegate(nullptr);
    QTest::keyClicks(edit, "c");
    EXPECT_EQ(recorder.seen.size(), 3);
}

} // namespace
