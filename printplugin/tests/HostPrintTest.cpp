// The host's print request reaching the print plug-in as the folder view will make it: the
// real host controller loads the staged plug-in by path, and the plug-in's image dialog opens
// on the photos, prints them on the fake printer and answers the host.
#include "printplugin/tests/PrintTestCommon.h"

#include "app/addon/DiraVudeInterface.h"
#include "app/controller/DiraVudeController.h"

#include "platform/core/Bundle.h"
#include "platform/testsupport/TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Presses `button` of the print dialog once it shows; answers whether it found one.
class PressOnShow {
public:
    explicit PressOnShow(const char* button)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, button] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() != QLatin1String("PrintDialog") || !top->isVisible())
                    continue;
                if (auto* push = top->findChild<QPushButton*>(QLatin1String(button)); push && push->isEnabled()) {
                    m_timer.stop();
                    pressed = true;
                    push->click();
                }
            }
        });
        m_timer.start(20);
    }
    bool pressed = false;

private:
    QTimer m_timer;
};

} // namespace

TEST(HostPrint, TheHostsRequestOpensTheImageDialogOfThePlugInAndPrints)
{
    testsupport::TempHome home;
    testsupport::ScopedEnv env;
    env.set("LUMENO_PRINT_BACKEND", QStringLiteral("fake"));
    setResidence(QStringLiteral("US"));
    const QString photo = home.file("photo.jpg");
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(photo));

    DiraVudeController host;
    host.setBuiltInPlugInsFolder(QDir(platform::Bundle::mainBundle()->bundlePath()).filePath(QStringLiteral("PlugIns")));
    AlertAnswerer answers;
    {
        PressOnShow print("printButton");
        EXPECT_TRUE(host.diraVudeInterface()->filePrintDialog({photo, home.path()}, 0));
        EXPECT_TRUE(print.pressed);
    }
    EXPECT_TRUE(QFileInfo::exists(GXFolderPath::usersCommonFolderPath() + "/PrintSettings/ImagePrintSettings.plist"));
    {
        PressOnShow cancel("cancelButton");
        EXPECT_FALSE(host.diraVudeInterface()->filePrintDialog({photo}, 0)) << "cancelled";
        EXPECT_TRUE(cancel.pressed);
    }
    // A refusal is the plug-in's message, and no dialog.
    answers.texts.clear();
    EXPECT_FALSE(host.diraVudeInterface()->filePrintDialog({home.file("missing.jpg")}, 0));
    EXPECT_EQ(answers.texts.size(), 1);
}
