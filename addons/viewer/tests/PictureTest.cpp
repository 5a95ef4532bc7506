// The picture viewer in a window: zoom by slider and buttons, fit, a file that does not decode,
// and the face frame of person registration with its catalog writes and completion list.
#include "ViewerFixture.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/image/FacePosition.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "controls/preview/GXCenteringTargetView.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "controls/text/GXComplementItem.h"
#include "controls/text/GXComplementTextField.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

using namespace viewertest;

namespace {

class PictureTest : public ViewerTest {
protected:
    QString picture(const char* name, int width, int height)
    {
        const QString path = libraryFile(QLatin1String(name));
        EXPECT_TRUE(fixtures::writeJpeg(path, width, height));
        return path;
    }
    GXCenteringView* centering(const Caller& caller) { return caller.find<GXCenteringView>("centeringView"); }
    GXHUDSlider* slider(const Caller& caller) { return caller.find<GXHUDSlider>("zoomSlider"); }
    // The user drags the zoom slider to `value`.
    void drag(const Caller& caller, int value)
    {
        GXHUDSlider* s = slider(caller);
        s->setSliderDown(true);
        s->setSliderPosition(value);
        s->setSliderDown(false);
    }
    // The name field is in a window only while the face frame is shown.
    GXComplementTextField* nameField(const Caller& caller)
    {
        const bool shown = caller.frame()->isPersonRegistMode();
        caller.frame()->changeModePersonRegist(true);
        auto* field = caller.find<GXComplementTextField>("faceNameField");
        if (!shown)
            caller.frame()->changeModePersonRegist(false);
        return field;
    }
    static QStringList completionNames(const GXComplementTextField* field)
    {
        QStringList names;
        for (const auto& item : field->complementItems())
            names.append(item->name());
        return names;
    }
};

} // namespace

TEST_F(PictureTest, ZoomStepsFitAndTheSlider)
{
    Caller caller;
    ASSERT_TRUE(caller.open({picture("wide.jpg", 3000, 2000)}));
    ASSERT_EQ(caller.viewerKind(), QStringLiteral("picture"));
    GXCenteringView* view = centering(caller);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->fit()) << "a picture opens fitted";
    EXPECT_EQ(view->actualSize(), QSizeF(3000, 2000)) << "laid out at its full size";
    EXPECT_EQ(slider(caller)->value(), int(std::floor(view->scale() * 100 + 0.5)));
    EXPECT_TRUE(caller.find<GXHUDButton>("fitButton")->isChecked());

    struct Step {
        const char* button; // or null: drag to `value`
        int from;
        int expected;
    };
    const Step steps[] = {
        {nullptr, 35, 35}, {"zoomOutButton", 35, 30}, {nullptr, 35, 35},  {"zoomInButton", 35, 40},
        {"zoomOutButton", 40, 30}, {"zoomOutButton", 30, 20}, {"zoomOutButton", 20, 10}, {"zoomOutButton", 10, 10},
        {nullptr, 395, 395}, {"zoomInButton", 395, 400}, {"zoomInButton", 400, 400},
    };
    for (const Step& s : steps) {
        if (!s.button) {
            drag(caller, s.from);
        } else {
            ASSERT_EQ(slider(caller)->value(), s.from);
            caller.find<GXHUDButton>(QLatin1String(s.button))->click();
        }
        EXPECT_EQ(slider(caller)->value(), s.expected) << (s.button ? s.button : "drag") << " from " << s.from;
        EXPECT_DOUBLE_EQ(view->scale(), s.expected / 100.0);
        EXPECT_FALSE(view->fit());
        EXPECT_FALSE(caller.find<GXHUDButton>("fitButton")->isChecked());
        EXPECT_EQ(caller.find<GXHUDButton>("zoomOutButton")->isEnabled(), s.expected != 10);
        EXPECT_EQ(caller.find<GXHUDButton>("zoomInButton")->isEnabled(), s.expected != 400);
    }
    // A scale set beyond the slider (by the centring view) jumps to the slider's end first.
    view->setScale(6.0);
    caller.find<GXHUDButton>("zoomOutButton")->click();
    EXPECT_EQ(slider(caller)->value(), 400);
    view->setScale(0.4567);
    EXPECT_EQ(slider(caller)->value(), 46) << "the slider follows the centring view";
    caller.find<GXHUDButton>("fitButton")->click();
    EXPECT_TRUE(view->fit());
    EXPECT_TRUE(caller.find<GXHUDButton>("fitButton")->isChecked());
    // Zoomed in, the picture is decoded at full size in the background.
    drag(caller, 200);
    GXCenteringTargetView* image = caller.find<GXCenteringView>("centeringView")->targetView();
    EXPECT_TRUE(waitFor([&] { return image->image().size() == QSize(3000, 2000); }));
}

// Each step shows the file as it is now, though the photos beside are read ahead.
TEST_F(PictureTest, SteppingShowsEachFileAsItIsNow)
{
    const QString a = picture("a.jpg", 400, 300);
    const QString b = picture("b.jpg", 320, 240);
    const QString c = picture("c.jpg", 200, 150);
    Caller caller;
    ASSERT_TRUE(caller.open({a, b, c}));
    auto shown = [&] { return caller.find<GXCenteringTargetView>("oImageView")->image().size(); };
    EXPECT_EQ(shown(), QSize(400, 300));
    auto* next = caller.find<GXHUDButton>(QStringLiteral("nextButton"));
    auto* previous = caller.find<GXHUDButton>(QStringLiteral("previousButton"));
    next->click();
    EXPECT_EQ(shown(), QSize(320, 240));
    EXPECT_EQ(centering(caller)->actualSize(), QSizeF(320, 240));
    // c was read ahead while b was shown; it changes before the step to it.
    ASSERT_TRUE(fixtures::writeJpeg(c, 240, 180));
    next->click();
    EXPECT_EQ(shown(), QSize(240, 180));
    previous->click();
    EXPECT_EQ(shown(), QSize(320, 240));
    // A file gone since it was read ahead shows the failure image.
    ASSERT_TRUE(QFile::remove(a));
    previous->click();
    EXPECT_EQ(centering(caller)->actualSize(), QSizeF(128, 128));
}

TEST_F(PictureTest, UndecodableFileShowsTheFailureImageAtFullSize)
{
    const QString text = libraryFile(QStringLiteral("notes.txt"));
    ASSERT_TRUE(testsupport::writeFile(text, "not a picture"));
    const QString cut = libraryFile(QStringLiteral("cut.jpg"));
    ASSERT_TRUE(testsupport::writeFile(cut, fixtures::jpegWithExif(800, 600, {}).left(300)));
    for (const QString& path : {text, cut}) {
        Caller caller;
        ASSERT_TRUE(caller.open({path}));
        EXPECT_EQ(caller.viewerKind(), QStringLiteral("picture"));
        GXCenteringView* view = centering(caller);
        EXPECT_EQ(view->actualSize(), QSizeF(128, 128)) << "the failure image";
        EXPECT_FALSE(view->fit());
        EXPECT_DOUBLE_EQ(view->scale(), 1.0);
        drag(caller, 250);
        EXPECT_DOUBLE_EQ(view->scale(), 1.0) << "the slider does not zoom it";
        caller.find<GXHUDButton>("fitButton")->click();
        EXPECT_FALSE(view->fit()) << "nor does fit";
        EXPECT_FALSE(caller.frame()->canChangeModePersonRegist());
    }
}

// The Person button is offered for a picture large enough for a face frame, whether the catalog
// holds it or not (for one it does not hold, the mode says why: below).
TEST_F(PictureTest, PersonRegistrationNeedsAPictureOfFaceSize)
{
    struct Case {
        const char* name;
        int width;
        int height;
        bool registered;
        bool possible;
    };
    const Case cases[] = {
        {"a.jpg", 31, 200, true, false}, {"b.jpg", 200, 39, true, false}, {"c.jpg", 32, 40, true, true},
        {"d.jpg", 640, 480, false, true}, // not in the catalog
    };
    for (const Case& c : cases) {
        const QString path = picture(c.name, c.width, c.height);
        if (c.registered)
            registerFiles({path});
        Caller caller;
        ASSERT_TRUE(caller.open({path}));
        EXPECT_EQ(caller.frame()->canChangeModePersonRegist(), c.possible)
            << c.name << " " << caller.find<GXCenteringView>("centeringView")->actualSize().width() << "x"
            << caller.find<GXCenteringView>("centeringView")->actualSize().height();
    }
    // Outside the catalog's folders.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("e.jpg"));
    ASSERT_TRUE(fixtures::writeJpeg(outside, 640, 480));
    Caller caller;
    ASSERT_TRUE(caller.open({outside}));
    EXPECT_TRUE(caller.frame()->canChangeModePersonRegist());
}

// The Person mode asked for on a photo the catalog does not hold (in a folder of the library
// but not registered yet, or outside the library's folders) says why no face can be named on
// it, and stays off.
TEST_F(PictureTest, ThePersonModeOfAPhotoTheCatalogDoesNotHoldSaysWhy)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.jpg"));
    ASSERT_TRUE(fixtures::writeJpeg(outside, 640, 480));
    const struct {
        QString path;
        const char* why;
    } cases[] = {
        {picture("unregistered.jpg", 640, 480), "is not in the catalog yet"},
        {outside, "not in one of the library's folders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Caller caller;
        ASSERT_TRUE(caller.open({c.path}));
        ASSERT_TRUE(caller.frame()->canChangeModePersonRegist());
        const QString message = answerMessage([&] { caller.frame()->changeModePersonRegist(true); });
        EXPECT_TRUE(message.contains(QLatin1String(c.why)) && message.contains(QFileInfo(c.path).fileName()))
            << message.toStdString();
        EXPECT_FALSE(caller.frame()->isPersonRegistMode());
    }
}

// The face frame starts as a 120 x 150 point frame in the middle of the visible part.
TEST_F(PictureTest, FaceFrameStartsInTheMiddleOfWhatIsShown)
{
    struct Case {
        int width;
        int height;
        double scale;
        QRectF expected;
    };
    const Case cases[] = {
        {1000, 800, 1.0, QRectF(440, 325, 120, 150)},
        {1000, 800, 0.5, QRectF(380, 250, 240, 300)},
        {100, 60, 1.0, QRectF(26, 0, 48, 60)},
    };
    for (const Case& c : cases) {
        const QString path = picture("face.jpg", c.width, c.height);
        registerFiles({path});
        Caller caller;
        ASSERT_TRUE(caller.open({path}));
        GXCenteringView* view = centering(caller);
        caller.window()->resize(1300, 1000);
        QTest::qWait(20);
        drag(caller, int(c.scale * 100));
        ASSERT_DOUBLE_EQ(view->scale(), c.scale);
        EXPECT_FALSE(caller.frame()->isPersonRegistMode());
        caller.frame()->changeModePersonRegist(true);
        EXPECT_TRUE(caller.frame()->isPersonRegistMode()) << "the mode is told as it is";
        ASSERT_TRUE(view->trimmingFrame());
        EXPECT_EQ(view->trimmingFrame()->trimmingRect(), c.expected) << c.width << "x" << c.height << " at " << c.scale;
        caller.frame()->changeModePersonRegist(false);
        EXPECT_FALSE(caller.frame()->isPersonRegistMode());
    }
}

TEST_F(PictureTest, FaceFrameClosesByEscapeAndItsButton)
{
    const QString path = picture("p.jpg", 800, 600);
    registerFiles({path});
    Caller caller;
    ASSERT_TRUE(caller.open({path}));
    caller.pressKey(Qt::Key_Escape);
    EXPECT_EQ(caller.updates.size(), 1) << "Escape without a face frame does nothing";
    EXPECT_TRUE(caller.closes.isEmpty());
    caller.frame()->changeModePersonRegist(true);
    ASSERT_TRUE(caller.frame()->isPersonRegistMode());
    EXPECT_TRUE(caller.find<GXComplementTextField>("faceNameField")->isVisible());
    caller.pressKey(Qt::Key_Escape);
    EXPECT_FALSE(caller.frame()->isPersonRegistMode());
    EXPECT_EQ(caller.updates.size(), 2) << "the caller hears that the face frame closed";
    caller.frame()->changeModePersonRegist(true);
    caller.find<GXHUDButton>("faceFrameCloseButton")->click();
    EXPECT_FALSE(caller.frame()->isPersonRegistMode());
    EXPECT_EQ(caller.updates.size(), 3);
    caller.pressKey(Qt::Key_Space);
    ASSERT_EQ(caller.closes.size(), 1);
    EXPECT_EQ(caller.closes.first().filePath, path);
}

// A typed name makes a new person (the name trimmed, bound as a value however it reads); a
// name from the list registers the face to that person. Either way the frame closes and a
// message tells of it.
TEST_F(PictureTest, RegistersFacesToNewAndKnownPersons)
{
    const QString path = picture("group.jpg", 1000, 800);
    registerFiles({path});
    Caller caller;
    ASSERT_TRUE(caller.open({path}));
    ASSERT_TRUE(caller.frame()->canChangeModePersonRegist());
    caller.frame()->changeModePersonRegist(true);
    auto* field = caller.find<GXComplementTextField>("faceNameField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(completionNames(field).isEmpty());
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("   "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(caller.frame()->isPersonRegistMode()) << "a blank name: the frame stays for another try";
    EXPECT_TRUE(field->text().isEmpty());

    const QString typed = QStringLiteral("  Ann'); DROP TABLE person; --") + QChar(0x3000);
    const QString message = answerMessage([&] {
        field->setFocus(); // Return gave the keyboard back to the picture
        field->insert(typed);
        QTest::keyClick(field, Qt::Key_Return);
    });
    const QString name = QStringLiteral("Ann'); DROP TABLE person; --");
    EXPECT_TRUE(message.contains(name)) << message.toStdString();
    EXPECT_FALSE(caller.frame()->isPersonRegistMode());
    OptionalCorvexObjectList persons;
    ASSERT_EQ(m_helper->getPersonObjectsWithName(name, &persons), 0u);
    ASSERT_TRUE(persons && persons->size() == 1);
    OptionalCorvexObjectList faces;
    ASSERT_EQ(m_helper->getFaceObjectsWithPerson(persons->front(), &faces), 0u);
    EXPECT_EQ(faces ? faces->size() : 0u, 1u);
    ASSERT_TRUE(waitFor([&] { return completionNames(field).contains(name); })) << "the list offers the new person";

    // The same person again, chosen from the list, once the message has given the window back.
    caller.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(caller.window()));
    caller.frame()->changeModePersonRegist(true);
    field->setFocus();
    const QString chosen = answerMessage([&] {
        QTest::keyClicks(field, name);
        ASSERT_TRUE(waitFor([&] { return field->isPopupVisible(); }, 1000));
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen.contains(name)) << chosen.toStdString();
    ASSERT_EQ(m_helper->getFaceObjectsWithPerson(persons->front(), &faces), 0u);
    EXPECT_EQ(faces ? faces->size() : 0u, 2u);
    ASSERT_EQ(m_helper->getPersonObjectsWithName(name, &persons), 0u);
    EXPECT_EQ(persons ? persons->size() : 0u, 1u) << "no second person of that name";
}

// A photo that left the catalog while its face frame was up names nobody: a message says why,
// and the frame stays for another try.
TEST_F(PictureTest, NamingAFaceOfAPhotoOutsideTheCatalogSaysWhy)
{
    const QString path = picture("stranger.jpg", 1000, 800);
    registerFiles({path});
    Caller caller;
    ASSERT_TRUE(caller.open({path}));
    caller.frame()->changeModePersonRegist(true);
    ASSERT_TRUE(caller.frame()->isPersonRegistMode());
    ASSERT_EQ(m_helper->deleteFiles({path}), 0u);
    auto* field = caller.find<GXComplementTextField>("faceNameField");
    ASSERT_NE(field, nullptr);
    const QString message = answerMessage([&] {
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Cleo"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_TRUE(message.contains(QStringLiteral("Cleo")) && message.contains(QStringLiteral("stranger.jpg"))
                && message.contains(QStringLiteral("not in the catalog")))
        << message.toStdString();
    OptionalCorvexObjectList persons;
    ASSERT_EQ(m_helper->getPersonObjectsWithName(QStringLiteral("Cleo"), &persons), 0u);
    EXPECT_FALSE(persons && !persons->empty()) << "nobody was made";
    EXPECT_TRUE(caller.frame()->isPersonRegistMode());
}

// A person renamed by another part of the program, announced from another thread: the
// completion list follows on the main thread.
TEST_F(PictureTest, CompletionListFollowsPersonChangesFromAnyThread)
{
    const QString path = picture("solo.jpg", 800, 600);
    registerFiles({path});
    const auto position = FacePosition::initWithTrimRectOnView(QRectF(100, 100, 120, 150), 600);
    CorvexObjectPtr file, person, face;
    ASSERT_EQ(m_helper->getFileObjectFromPath(path, &file), 0u);
    ASSERT_EQ(m_helper->registerManualFaceObjectWithName(QStringLiteral("Bo"), file, position.get(), &person, &face), 0u);
    Caller caller;
    ASSERT_TRUE(caller.open({path}));
    GXComplementTextField* field = nameField(caller);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(completionNames(field), QStringList {"Bo"});

    auto changes = std::make_shared<UpdateCorvexObjects>();
    ASSERT_EQ(m_helper->setPersonName(person, QStringLiteral("Bea"), changes.get()), 0u);
    std::thread announcer([changes] {
        UpdateCorvexObjects::dbUpdateNotification(QLatin1String(UpdateCorvexObjects::kUpdateObjects),
                                                  QLatin1String(UpdateCorvexObjects::kUpdateObjectsState),
                                                  QLatin1String(UpdateCorvexObjects::kUpdatePersonObjects), changes);
    });
    announcer.join();
    EXPECT_TRUE(waitFor([&] { return completionNames(field) == QStringList {"Bea"}; }));
}
