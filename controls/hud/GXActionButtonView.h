// A row of action buttons that scrolls sideways, one button at a time, when it is too narrow
// for all of them: an arrow at each end and, between them, a strip that shows as many
// buttons (all of one size, with a fixed gap) as fit. The row is filled with
// setActionButtonList(), or, for a row whose owner placed the buttons in it as children,
// by awakeFromNib(). Buttons of the row that are not shown stay in the strip, hidden; the
// row owns them from then on. A button deleted by someone else leaves the row.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class GXActionButtonAreaView;
class GXActionButtonSideButton;

class GXActionButtonView : public QWidget {
    Q_OBJECT
public:
    explicit GXActionButtonView(QWidget* parent = nullptr);
    ~GXActionButtonView() override;

    // Takes the children placed in the row by its owner as its buttons, counts and arranges.
    void awakeFromNib();
    // Replaces the buttons; the first shown index stays, as far as the new list allows.
    void setActionButtonList(const QList<QWidget*>& buttons);
    QList<QWidget*> actionButtons() const;
    // Wide enough for every button, without the arrows having to scroll.
    QSize sizeHint() const override;

    // How many buttons fit; true when that number changed. Lowers the first shown index so
    // that the row stays full.
    bool calcDispCount();
    // Places the shown buttons in the strip and shows or hides the arrows.
    void arrangeObjects();
    // Scroll by one button.
    void leftButtonAction();
    void rightButtonAction();
    // After a resize: arranges again when the number of buttons that fit changed.
    void frameDidChange();
    // Scrolls as little as needed for the button at `index` to be shown.
    void showButtonAt(int index);
    // Hides every button of the strip.
    void delObjectsFromSuperView();
    // Collects the row's children other than the arrows and the strip, in order, as its
    // buttons and moves them into the strip.
    void createActionButtonListFromXib();

    int baseButtonIndex() const { return m_iBaseBtn; }
    int displayButtonCount() const { return m_iDispBtnCount; }
    GXActionButtonSideButton* leftBtn() const { return m_leftBtn; }
    GXActionButtonSideButton* rightBtn() const { return m_rightBtn; }
    GXActionButtonAreaView* areaView() const { return m_areaView; }

    double actionButtonWidth() const { return m_actionButtonWidth; }
    void setActionButtonWidth(double width) { m_actionButtonWidth = width; }
    double actionButtonHeight() const { return m_actionButtonHeight; }
    void setActionButtonHeight(double height) { m_actionButtonHeight = height; }
    double actionButtonMargin() const { return m_actionButtonMargin; }
    void setActionButtonMargin(double margin) { m_actionButtonMargin = margin; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Tab and Shift+Tab go through every button of the row in its order, scrolling the row to
    // the one that takes the keyboard, and leave it past either end.
    bool focusNextPrevChild(bool next) override;
    // Tab from outside the row enters it at its first button (Shift+Tab at its last), scrolled
    // in, not at the first one the scrolled row happens to show.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first (or last) button of the row that Tab may give the keyboard; -1 when none.
    int endButton(bool first) const;
    // How many buttons of the current size fit into the strip.
    int fittingCount() const;
    void layoutChrome();
    void watchButtons();
    void unwatchButtons();
    void buttonDestroyed(QObject* object);

    GXActionButtonSideButton* m_leftBtn;
    GXActionButtonSideButton* m_rightBtn;
    GXActionButtonAreaView* m_areaView;
    QList<QPointer<QWidget>> m_actionButtons;
    int m_iBaseBtn = 0;
    int m_iDispBtnCount = 0;
    double m_actionButtonWidth = 90;
    double m_actionButtonHeight = 70;
    double m_actionButtonMargin = 4;
    bool m_hidingButtons = false;
    // The row itself moves the keyboard from button to button.
    bool m_movingFocus = false;
};
