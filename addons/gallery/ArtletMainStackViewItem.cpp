/*
 * Draws the rule beside a group's caption by adding a thin frame as a child of the title label. An
 * event filter on the label calls titleViewFrameDidChange again whenever the caption may have
 * moved or changed.
 */
#include "addons/gallery/ArtletMainStackViewItem.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

namespace {

constexpr int kLineGap = 10;

// Keeps the title's rule line in place whenever the title is resized or shows a new text.
class RuleFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Paint is watched as well because a new text can change the caption's width without
        // resizing the label.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Paint || event->type() == QEvent::Show)
            ArtletMainStackViewItem::titleViewFrameDidChange(qobject_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

std::unique_ptr<GXTitleThumbnailViewItem> ArtletMainStackViewItem::newItem() const
{
    return std::make_unique<ArtletMainStackViewItem>(prototypeSize());
}

void ArtletMainStackViewItem::loadNib(QWidget* view)
{
    GXTitleThumbnailViewItem::loadNib(view);
    QWidget* title = titleView();
    if (!title)
        return;
    auto* line = new QFrame(title);
    line->setObjectName(QStringLiteral("titleRule"));
    line->setFrameShape(QFrame::NoFrame);
    line->setStyleSheet(QStringLiteral("background: rgb(110,110,110);"));
    // The title owns the filter, so both go away together.
    title->installEventFilter(new RuleFollower(title));
    titleViewFrameDidChange(title);
}

void ArtletMainStackViewItem::titleViewFrameDidChange(QWidget* titleView)
{
    auto* label = qobject_cast<QLabel*>(titleView);
    auto* line = titleView ? titleView->findChild<QFrame*>(QStringLiteral("titleRule")) : nullptr;
    if (!label || !line)
        return;
    // With a left edge of 0 and a text 80 wide, the line starts at 90 and fills the remaining 210
    // of a 300 wide label; a caption too long for the label leaves a width of 0.
    const int x = label->contentsRect().left() + label->fontMetrics().horizontalAdvance(label->text()) + kLineGap;
    const QRect wanted(x, label->height() / 2, std::max(0, label->width() - x), 1);
    // Moving the line can cause another paint of the title, which leads back here; the comparison
    // ends that cycle.
    if (line->geometry() != wanted)
        line->setGeometry(wanted);
}
