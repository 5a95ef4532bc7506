// The text palette of the edit screen and the input box it owns. While a text box is being
// edited, its text is typed into the input box laid over the box on the canvas, and the small
// palette below the input box sets the font, the size (5 to 100), the colour, bold and italic
// (where the font has such faces), outline, shadow and the alignment. Every change goes
// straight into the box and redraws it; the box stores itself when editing ends, which
// happens when the keyboard focus leaves the input box and the palette for anything but the
// colour dialog. One palette exists per edit screen; it serves one box at a time.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "editor/objects/TextInputView.h"

class PageScrollView;
class QButtonGroup;
class QFontComboBox;
class QFrame;
class QSpinBox;
class QToolButton;
class TextBoxViewController;
class TextInputView;

class TextBoxOperatorController : public QObject {
public:
    static constexpr int kMinFontSize = 5;
    static constexpr int kMaxFontSize = 100;
    static constexpr int kPanelWidth = 185;
    static constexpr int kCollapsedHeight = 60;
    static constexpr int kExpandedHeight = 90;

    explicit TextBoxOperatorController(PageScrollView* canvas);
    ~TextBoxOperatorController() override;

    // The palette of the edit screen; null while none exists.
    static TextBoxOperatorController* shared();

    TextBoxViewController* textBoxViewController() const { return m_box; }
    void setTextBoxViewController(TextBoxViewController* box) { m_box = box; }
    // Loads the box's text and style into the controls and the input box, and focuses it.
    void setTextBoxInfo();
    void setEnableHScroller(bool enable);
    // Places and shows the input box and the palette; hiding commits a composition first.
    void show();
    void hide();
    void settingTextBoxOperatorForHide();
    void redrawCanvas();

    // The input box's rectangle on the canvas (viewport pixels) for the box served: the box
    // itself (moved into the page), or for an arc a strip at the top of the page.
    QRectF inputViewRect() const;
    // How the input box shows a box that writes vertically; no view for other boxes.
    VerticalTextField verticalTextField() const;
    void updateInputBoxViewPosition();
    // Scrolls the canvas so that the whole input box shows; false when it is larger than the
    // visible area.
    bool moveVisibleRect();
    // The zoom at which the input box would just fit the visible area; 0 when it fits.
    double fittingScale() const;
    void setStringForInputBox();
    void textDidChange();

    void changeFontSize(int size);
    void changeFontSizeUp();
    void changeFontSizeDown();
    void changeFontName(const QString& family);
    void changeFontColor(const QColor& color);
    // 0, 1, 2: the first, second and third alignment button.
    void changeAlignment(int index);
    void changeBoldMask(bool on);
    void changeItalicMask(bool on);
    void changeOutline(bool on);
    void changeShadow(bool on);
    void changePaletteHeight(bool expand);

    // Whether the font's family has a bold or an italic face.
    static bool canConvertToBold(const QFont& font);
    static bool canConvertToItalic(const QFont& font);

    QWidget* panel() const { return m_panel; }
    TextInputView* inputView() const { return m_input.data(); }
    // Whether a point of the canvas' viewport lies on the input box or the palette.
    bool coversViewportPoint(const QPoint& point) const;
    QWidget* inputBoxBaseView() const { return m_inputBox; }
    QFontComboBox* fontNamePopUpButton() const { return m_fontName; }
    QSpinBox* fontSizeField() const { return m_fontSize; }
    QToolButton* boldButton() const { return m_bold; }
    QToolButton* italicButton() const { return m_italic; }
    QToolButton* alignmentButton(int index) const;
    bool isExpanded() const { return m_expanded; }

private:
    void buildPanel();
    void refreshAlignmentButtons();
    void refreshStyleButtons();
    void applyAndRedraw();
    void focusChanged(QWidget* old, QWidget* now);

    PageScrollView* m_canvas;
    TextBoxViewController* m_box = nullptr;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_inputBox;
    QPointer<TextInputView> m_input;
    QFontComboBox* m_fontName = nullptr;
    QSpinBox* m_fontSize = nullptr;
    QToolButton* m_sizeDown = nullptr;
    QToolButton* m_sizeUp = nullptr;
    QToolButton* m_color = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_outline = nullptr;
    QToolButton* m_shadow = nullptr;
    QToolButton* m_align[3] = {};
    QToolButton* m_showButton = nullptr;
    QToolButton* m_hideButton = nullptr;
    QFrame* m_separator = nullptr;
    bool m_enableHScroller = false;
    bool m_expanded = false;
    bool m_loading = false;
};
