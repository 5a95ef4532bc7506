/*
 * Builds a real project from a sample theme, renders its first page through WorkPagePreview and
 * compares a few pixels with the colours expected. WorkManager lays out the pages once; each case
 * then rewrites the slot dictionaries of the first page's record in place and renders again. The
 * detailed layout gives the first slot's frame in page units, which is scaled to picture pixels to
 * find where to sample.
 */
#include "editor/main/WorkPagePreview.h"

#include "templates/utility/TemplateUtility.h"
#include "workdocs/manager/WorkManager.h"
#include "workdocs/tests/WorkFixtures.h"

#include "platform/undo/UndoManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first page's picture with every slot holding a photo whose left half is red and right half
// blue, placed by the page document with the given angle and crop: the picture must show the kept
// part of the photo, turned, in the first slot's frame.
TEST(TopPagePreview, SlotsShowTheirCropAndTurn)
{
    QTemporaryDir dir;
    const QString theme = workfixtures::sampleTheme("PhotoLayoutPrint");
    ASSERT_FALSE(theme.isEmpty()) << "the sample themes are not staged";
    const QString project = dir.filePath("project");
    ASSERT_TRUE(workfixtures::copyTheme(theme, project));
    const QStringList photos = workfixtures::addPhotos(project, 4);
    QImage halves(120, 80, QImage::Format_RGB32);
    halves.fill(Qt::red);
    for (int y = 0; y < 80; ++y)
        for (int x = 60; x < 120; ++x)
            halves.setPixelColor(x, y, Qt::blue);
    const QString photo = project + "/work/srcimage/halves.png";
    ASSERT_TRUE(halves.save(photo));

    // Declared before the WorkManager that is given its address, so it is destroyed after it.
    platform::UndoManager undo;
    undo.setGroupsByEvent(false);
    WorkManager work;
    work.setProjectFolderPath(project);
    work.setUndoManager(&undo);
    const QString sub = "PL_Basic";
    // A design that could not be created becomes an empty list here, which the next assertion
    // catches.
    const QStringList ids = work.createDesign(workfixtures::defaultLayout(theme), photos, TemplateUtility::kPhotoLayout,
                                              &sub, TemplateUtility::kNewWork, true, true, 0)
                                .value_or(QStringList());
    ASSERT_FALSE(ids.isEmpty());
    const WKXPageRecordPtr record = work.pageInfos().value(ids.front());
    ASSERT_TRUE(record && record->slotInfos && !record->slotInfos->isEmpty());
    const WKXLayoutAnalysis* layout = work.detailedLayoutInfo(ids.front());
    ASSERT_TRUE(layout);
    QRectF frame;
    // The frame.isEmpty() test makes the first image slot win. Its rotation must be zero because
    // the samples are taken in an upright rectangle.
    for (const WKXLayerRecord& item : layout->drawingInfoList)
        if (item.control && item.control->type == WKXControlRecord::kImageSlot && frame.isEmpty()) {
            ASSERT_EQ(item.control->rotate, 0.f) << "the sample layout's first slot stands upright";
            frame = QRectF(item.control->origin, item.control->size);
        }
    ASSERT_FALSE(frame.isEmpty());
    const int longer = 600;
    const qreal scale = longer / std::max(record->tree->pageSize().width(), record->tree->pageSize().height());
    // Takes a point as fractions of the frame, rounds it to whole page units and then scales it to
    // a pixel.
    auto at = [&](const QImage& image, qreal fx, qreal fy) {
        return image.pixelColor((frame.topLeft() + QPointF(frame.width() * fx, frame.height() * fy)).toPoint() * scale);
    };
    // Sums the differences of the three channels. Pure red against pure blue gives 510, so a limit
    // of 90 allows for blending yet keeps the two apart.
    auto near = [](const QColor& c, const QColor& want) {
        return std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue()) < 90;
    };

    struct Case {
        const char* what;
        int angle;
        QVariantMap crop;
        // An invalid colour skips that side: with red left and blue right, the top and bottom
        // points lie on the seam at half the width.
        QColor left, right, top, bottom; // at a fifth of the frame from each side
    };
    const QVariantMap none { { "top", 0 }, { "bottom", 0 }, { "left", 0 }, { "right", 0 } };
    // A crop of 5000 removes half the side, so 10000 stands for all of it. Angles turn
    // anticlockwise: at 90 the blue right half comes to the top.
    const Case cases[] = {
        { "as placed", 0, none, Qt::red, Qt::blue, QColor(), QColor() },
        { "the left half cropped away", 0, { { "top", 0 }, { "bottom", 0 }, { "left", 5000 }, { "right", 0 } }, Qt::blue,
          Qt::blue, Qt::blue, Qt::blue },
        { "the right half cropped away", 0, { { "top", 0 }, { "bottom", 0 }, { "left", 0 }, { "right", 5000 } }, Qt::red,
          Qt::red, Qt::red, Qt::red },
        { "turned half round", 180, none, Qt::blue, Qt::red, QColor(), QColor() },
        { "turned a quarter", 90, none, QColor(), QColor(), Qt::blue, Qt::red },
        { "turned three quarters", 270, none, QColor(), QColor(), Qt::red, Qt::blue },
    };
    for (const Case& c : cases) {
        // Filling every slot alike avoids having to match a dictionary to the frame found above.
        // The inserts replace all three values, so nothing carries over from the case before.
        for (QVariantMap& slot : *record->slotInfos) {
            slot.insert("xlink:href", photo);
            slot.insert("angle", c.angle);
            slot.insert("tqv:crop", c.crop);
        }
        const QImage image = WorkPagePreview::imageOfTopPage(work, longer);
        ASSERT_FALSE(image.isNull());
        const std::pair<QColor, QPointF> checks[] = { { c.left, { 0.2, 0.5 } }, { c.right, { 0.8, 0.5 } },
                                                      { c.top, { 0.5, 0.2 } }, { c.bottom, { 0.5, 0.8 } } };
        for (const auto& [want, where] : checks) {
            if (want.isValid()) {
                EXPECT_TRUE(near(at(image, where.x(), where.y()), want))
                    << c.what << " at " << where.x() << "," << where.y() << ": "
                    << at(image, where.x(), where.y()).name().toStdString();
            }
        }
    }
}

} // namespace
