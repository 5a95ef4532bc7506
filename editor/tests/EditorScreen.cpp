/*
 * Takes a view from an empty project to a shown screen, then drives it with synthetic mouse input.
 * createThemedProject builds on createProject, and openScreen needs a view prepared by one of
 * them. The canvas helpers work in viewport pixels, and viewportPoint converts page positions to
 * them. A failed assertion leaves just the helper it stands in, so callers must check for it
 * before using the results.
 */
#include "editor/tests/EditorScreen.h"

#include "editor/tests/EditorPhotos.h"

#include "editor/main/PrintMainBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/view/EditViewBase.h"
#include "templates/theme/ThemeUtility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace edittest {

void createProject(EditViewBase& view, PrintMainBase& main)
{
    view.setPrintMain(&main);
    view.initialize();
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
}

void createThemedProject(EditViewBase& view, PrintMainBase& main, const QString& themeAddOn, QString* project)
{
    ASSERT_NO_FATAL_FAILURE(createProject(view, main));
    const QString folder = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq();
    // Set before the theme is looked up, so the caller has the folder even if a later assertion
    // fails.
    if (project)
        *project = folder;
    const QString theme = sampleTheme(themeAddOn);
    ASSERT_FALSE(theme.isEmpty()) << themeAddOn.toStdString();
    ThemeUtility themes;
    const auto themeInfo = themes.getThemeFromDirectory(theme);
    ASSERT_TRUE(themeInfo);
    quint32 error = 0;
    ASSERT_TRUE(themes.copyTheme(&*themeInfo, folder, &error));
}

void openScreen(EditViewBase& view, QWidget& window, const QSize& size, EditViewBaseController** screen)
{
    QWidget* page = nullptr;
    QWidget* control = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(view.createView(&window, &page, &control, &menu), kStatusOK);
    // The host takes a screen only with its view, its control view and its menu.
    ASSERT_TRUE(page && control && menu);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the page view the spare height; the control view below has no stretch.
    column->addWidget(page, 1);
    column->addWidget(control);
    window.resize(size);
    window.show();
    *screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    ASSERT_TRUE(*screen);
    (*screen)->startCreateWorkshopView();
    QApplication::processEvents();
}

void saveShot(QWidget* widget, const QString& name, bool settle)
{
    const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR");
    if (dir.isEmpty() || !widget)
        return;
    if (settle)
        QApplication::processEvents();
    widget->grab().save(dir + QLatin1Char('/') + name + (name.endsWith(QLatin1String(".png")) ? QString() : QStringLiteral(".png")));
}

QPushButton* buttonNamed(QDialog* dialog, const QString& objectName)
{
    return dialog->findChild<QPushButton*>(objectName);
}

// The text must match exactly, with any mnemonic ampersand: "&OK" is not found as "OK".
QPushButton* buttonWithText(QDialog* dialog, const QString& text)
{
    for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void clickIndicator(QDialog* dialog, const char* objectName)
{
    auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(objectName));
    ASSERT_TRUE(button) << objectName;
    // Six pixels from the left edge at half height meets the indicator in a left-to-right layout;
    // the middle of a wide button could lie beyond its label, where a click does nothing.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

QPoint viewportPoint(PageScrollView* canvas, const QPointF& pagePoint)
{
    // With the page's corner at (20, 10) and scale 0.5, page point (100, 60) becomes (70, 40).
    return (canvas->pageRectInViewport().topLeft() + pagePoint * canvas->scale()).toPoint();
}

void editSlot(PageScrollView* canvas, SlotViewController* slot)
{
    // Computed once, so both clicks land on the same pixel even if the first one changes the
    // slot's frame.
    const QPoint centre = viewportPoint(canvas, slot->controlFrame().center());
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, centre);
}

void dragOnCanvas(PageScrollView* canvas, const QPoint& from, const QPoint& to)
{
    QWidget* viewport = canvas->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 5; ++i) {
        // The real divisor matters, as i / 5 would be 0 until the last step. QPoint rounds the
        // scaled offset to whole pixels: a drag 12 to the right moves by 2, 5, 7, 10 and 12. The
        // last move is already at `to`, so the release adds no distance.
        const QPointF p = from + (to - from) * (i / 5.0);
        // No button caused the move, but the left one is reported as held, which is how a handler
        // tells a drag from hovering.
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

} // namespace edittest
