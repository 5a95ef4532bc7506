// The edit screen as the tests set it up: a project of a sample theme, opened in a window as
// the host shows an add-on's view, and the helpers that drive its modal dialogs. The functions
// that assert are void: call them under ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <QSize>
#include <QString>

class EditViewBase;
class PageScrollView;
class QPoint;
class QPointF;
class SlotViewController;
class EditViewBaseController;
class PrintMainBase;
class QAbstractButton;
class QDialog;
class QPushButton;
class QWidget;

namespace edittest {

// Initialises `view` for `main` and creates its project.
void createProject(EditViewBase& view, PrintMainBase& main);
// The same, then copies the first sample theme of
// `themeAddOn` into it; `project` (may be null) receives the project folder.
void createThemedProject(EditViewBase& view, PrintMainBase& main, const QString& themeAddOn, QString* project = nullptr);
// The view's screen in `window`, page view over control view, shown at `size` and built.
void openScreen(EditViewBase& view, QWidget& window, const QSize& size, EditViewBaseController** screen);

// Saves a picture of `widget` as `name` (".png" added when missing) into the folder that
// LUMENO_EDITOR_SHOT_DIR names, after handling the pending events when `settle`; nothing
// without the folder.
void saveShot(QWidget* widget, const QString& name, bool settle = false);

// The dialog's push button of that object name, or of that text; null when there is none.
QPushButton* buttonNamed(QDialog* dialog, const QString& objectName);
QPushButton* buttonWithText(QDialog* dialog, const QString& text);
// Clicks the check box or radio button of that object name on its indicator, where it reacts.
void clickIndicator(QDialog* dialog, const char* objectName);

// The canvas's viewport point of a point on its page.
QPoint viewportPoint(PageScrollView* canvas, const QPointF& pagePoint);
// Two clicks in the slot: the first selects it, the second puts it into editing mode.
void editSlot(PageScrollView* canvas, SlotViewController* slot);
// A left-button drag across the canvas's viewport, in five moves.
void dragOnCanvas(PageScrollView* canvas, const QPoint& from, const QPoint& to);

} // namespace edittest
