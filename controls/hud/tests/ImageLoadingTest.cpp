// When the buttons' bitmaps are decoded: an action control's icons and a button's state set
// are read from their files when a state is first drawn, not when the button is built or laid
// out, and the drawing is the same as with the images decoded beforehand, at 1x and 2x.
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/tests/FakeActionControl.h"

#include "common/image/ResourceImage.h"
#include "common/image/ResourceImageCache.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kKeys[] = { "IconImage", "IconImageMouseOver", "IconImageButtonDown", "IconImageHold",
                              "IconImageDisable" };
const QColor kColours[] = { QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200), QColor(200, 200, 0),
                            QColor(60, 60, 60) };
enum State { Normal, Over, Down, Hold, Disabled };

// The five state icons written to files of their own (a fresh folder per test, so that the
// process-wide cache has seen none of them).
struct IconFiles {
    QTemporaryDir dir;
    QString paths[5];

    IconFiles()
    {
        for (int i = 0; i < 5; ++i) {
            paths[i] = dir.filePath(QStringLiteral("icon%1.png").arg(i));
            solidImage(kColours[i], {12, 10}).save(paths[i]);
        }
    }
    int decoded() const
    {
        int count = 0;
        for (const QString& path : paths)
            count += ResourceImageCache::isDecoded(path) ? 1 : 0;
        return count;
    }
};

std::shared_ptr<FakeActionControl> control(const IconFiles& files, bool fromFiles)
{
    QVariantMap a;
    a.insert(ActionControl::kControlType, QStringLiteral("Button"));
    a.insert(ActionControl::kLiaisonActionType, QStringLiteral("print"));
    for (int i = 0; i < 5; ++i)
        a.insert(kKeys[i], fromFiles ? QVariant::fromValue(ResourceImage::fromFile(files.paths[i]))
                                     : QVariant(QImage(files.paths[i])));
    return std::make_shared<FakeActionControl>(a);
}

void putInState(GXHUDButton& button, State state)
{
    button.setEnabled(state != Disabled);
    button.setDown(state == Down);
    button.cell()->setMouseEntered(state == Over);
    // A push-on type marks the cell a toggle; an "on" push-in toggle draws its hold bitmap.
    if (state == Hold)
        button.setButtonType(GXHUDButtonCell::PushOnPushOff);
    button.setButtonType(GXHUDButtonCell::MomentaryPushIn);
    button.setCheckable(state == Hold);
    button.setChecked(state == Hold);
}

QImage rendered(GXHUDButton& button, qreal ratio)
{
    QImage image(button.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    button.render(&image);
    return image;
}

} // namespace

TEST(ButtonImages, AnActionButtonDecodesOnlyTheStateItDrawsAndDrawsItAsBefore)
{
    IconFiles files;
    GXActionButton button;
    GXActionButton reference;
    for (GXActionButton* b : { &button, &reference }) {
        ASSERT_TRUE(b->applyActionControl(control(files, b == &button)));
        b->resize(60, 50);
    }
    EXPECT_EQ(files.decoded(), 0) << "building the button decodes nothing";
    EXPECT_EQ(button.sizeHint(), reference.sizeHint());
    EXPECT_EQ(files.decoded(), 0) << "its size comes from the file's header";

    const QImage first = rendered(button, 1);
    EXPECT_EQ(first.pixelColor(30, 5), kColours[Normal]) << "the first frame shows the icon";
    EXPECT_TRUE(ResourceImageCache::isDecoded(files.paths[Normal]));
    EXPECT_EQ(files.decoded(), 1) << "only the state drawn is decoded";

    // Each state, at both ratios, pixel for pixel as with the images decoded up front.
    const State states[] = { Normal, Over, Down, Hold, Disabled };
    for (State state : states) {
        for (qreal ratio : { 1.0, 2.0 }) {
            SCOPED_TRACE(testing::Message() << "state " << state << " ratio " << ratio);
            putInState(button, state);
            putInState(reference, state);
            const QImage mine = rendered(button, ratio);
            EXPECT_EQ(mine, rendered(reference, ratio));
            EXPECT_EQ(mine.pixelColor(int(30 * ratio), int(5 * ratio)), kColours[state]);
        }
    }
    EXPECT_EQ(files.decoded(), 5);
}

TEST(ButtonImages, AStateSetFromFilesIsSizedWithoutDecodingAndAMissingFileDrawsNothing)
{
    IconFiles files;
    auto set = std::make_shared<GXPartsImage>();
    set->setNormal(ResourceImage::fromFile(files.paths[Normal]));
    set->setGrayout(ResourceImage::fromFile(files.dir.filePath(QStringLiteral("missing.png"))));
    GXHUDButton button;
    button.setPartsImage(set);
    button.resize(40, 30);
    EXPECT_EQ(button.sizeHint().height(), std::max(button.fontMetrics().height() + 8, 10));
    EXPECT_EQ(set->normalResource().size(), QSize(12, 10));
    EXPECT_EQ(files.decoded(), 0);

    EXPECT_EQ(rendered(button, 2).pixelColor(40, 30), kColours[Normal]);
    button.setEnabled(false);
    // A missing file draws nothing for its state, as a null image did.
    const QImage disabled = rendered(button, 1);
    EXPECT_EQ(disabled.pixelColor(20, 15), disabled.pixelColor(6, 15)) << "only the background";
    EXPECT_TRUE(set->grayout().isNull());
}
