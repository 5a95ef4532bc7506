// The text box page object (type 32): a piece of the user's text with its style, kept under
// the "textboxData_" keys of the object record. A box is straight (horizontal lines, or
// vertical columns running right to left) and drawn by a TextView, or circular (its text on
// an arc of a ring about the page centre) and drawn by an ArcTextView. Text is typed into the
// input box of the text palette while the box is being edited; the record changes only when
// editing ends, as one undo step.
#pragma once

#include "editor/model/PageObjectControllerBase.h"
#include "workdocs/svg/SVGClipPathEntry.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>

class ArcTextView;
class EditPageManagerBase;
class QAction;
class TextView;

namespace textkeys {
inline const QString kInputString = QStringLiteral("textboxData_inputString");
inline const QString kFontName = QStringLiteral("textboxData_fontName");
inline const QString kFontSize = QStringLiteral("textboxData_fontSize");
inline const QString kFontColor = QStringLiteral("textboxData_fontColor");
inline const QString kBold = QStringLiteral("textboxData_bold");
inline const QString kItalic = QStringLiteral("textboxData_italic");
inline const QString kOutline = QStringLiteral("textboxData_outline");
inline const QString kShadow = QStringLiteral("textboxData_shadow");
inline const QString kAlignment = QStringLiteral("textboxData_alignment");
inline const QString kValignment = QStringLiteral("textboxData_valignment");
inline const QString kWritingMode = QStringLiteral("textboxData_writingMode");
inline const QString kBackgroundColor = QStringLiteral("textboxData_backgroundColor");
inline const QString kOpacity = QStringLiteral("textboxData_opacity");
inline const QString kFill = QStringLiteral("textboxData_fill");
inline const QString kIsCircular = QStringLiteral("textboxData_iscircular");
inline const QString kIsReverse = QStringLiteral("textboxData_isreverse");
inline const QString kDefaultAlignment = QStringLiteral("textboxData_defaultAlignment");
} // namespace textkeys

// What the views draw: the text with the box's font and effects. `sideways` lists the runs
// (start, length) that lie sideways in a vertical column.
struct TextBoxAttributedString {
    QString text;
    QFont font;
    QColor color;
    bool outline = false;
    bool shadow = false;
    bool noLigatures = false;
    // Qt::AlignLeft, AlignHCenter or AlignRight; none for vertical writing.
    Qt::Alignment alignment = Qt::AlignLeft;
    bool verticalForms = false;
    QList<QPair<int, int>> sideways;
};

class TextBoxViewController : public PageObjectControllerBase {
public:
    static constexpr qint32 kObjType = 32;
    static constexpr quint32 kAlignmentNotSet = 100;
    static constexpr int kMenuHorizontal = 2;
    static constexpr int kMenuHorizontal2 = 4;
    static constexpr int kMenuVertical = 8;
    static constexpr int kMenuCircular = 16;
    // Shadow of the text in page points.
    static constexpr qreal kShadowOffset = 1.8;
    static constexpr qreal kShadowBlur = 4.0;

    TextBoxViewController();
    ~TextBoxViewController() override;

    void initWithFrame(const QRectF& controlFrame, const QRectF& pageFrame, IEditPageManager* pageManager,
                       qint32 objectType) override;

    // ---- Records ---------------------------------------------------------------------------
    QVariantMap controlInfo() const override;
    void setControlInfoWithProject(const QVariantMap& info) override;
    void setControlInfoWithLayout(const QVariantMap& info) override;
    // The record of a layout's text element: a detached box with that frame takes the
    // element's attributes.
    static QVariantMap createTextBoxInfo(const QVariantMap& layoutInfo, const QVariantMap& attributes,
                                         const QString& pageId);
    // The box of a stored record on a page.
    static std::unique_ptr<TextBoxViewController> createForPage(const QVariantMap& info, const QRectF& frame,
                                                                const QRectF& pageFrame, IEditPageManager* page);
    // The style carried to the next box: no text, frame, ids or direction.
    static std::optional<QVariantMap> createDefaultInfo(const std::optional<QVariantMap>& info);
    static QVariantMap mergeDefaultInfo(const std::optional<QVariantMap>& defaults, const QVariantMap& target);
    // The record of a box drawn in add mode from `start` to `end`; none when it cannot be made.
    static std::optional<QVariantMap> createInfoToAdd(int menuID, const QPointF& start, const QPointF& end,
                                                      const QSizeF& pageSize);

    // ---- Views -------------------------------------------------------------------------------
    // Makes or swaps the view for straight or circular drawing.
    void prepareDrawing() override;
    PageObjectViewBase* controlView() const override;
    TextView* textView() const { return m_textView.get(); }
    ArcTextView* arcTextView() const { return m_arcTextView.get(); }
    // Whether a page point lies on the box: the turned rectangle, or the ring sector.
    bool hitTest(const QPointF& pagePoint) const;
    // Draws the box on its page (page points, origin at the page's top left).
    void drawOnPage(QPainter& painter) const;
    void setControlFrame(const QRectF& frame) override;

    // ---- Style -------------------------------------------------------------------------------
    TextBoxAttributedString attributedStringFromString(const QString& text) const;
    // Runs of characters below U+0100 or U+2026: these lie sideways in a vertical column.
    static QList<QPair<int, int>> sidewaysRuns(const QString& text);
    static bool isSideways(char32_t c) { return c < 0x100 || c == 0x2026; }
    // The font with the box's bold and italic, where the font has such faces, at `size` units
    // of the painter (page points on the page, pixels in the input box).
    QFont displayFont(qreal size) const;
    // The point size that lays text out at `units` painter units per em.
    static qreal pointSizeForUnits(qreal units);

    bool isEmpty() const override { return m_userText.isEmpty(); }
    bool isEditable() const override;
    QString textToDisplay() const;
    QColor bgColor() const { return m_bgColorObj.value_or(QColor(Qt::white)); }
    float opacity() const;
    bool isFill() const;
    bool isWritingModeTbRl() const;
    // The page state of the page manager; 0 without one.
    int pageState() const;
    EditPageManagerBase* editPageManager() const;

    const QString& userText() const { return m_userText; }
    void setUserText(const QString& text) { m_userText = text; }
    const QString& fontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size) { m_fontSize = size; }
    const QColor& fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color) { m_fontColor = color; }
    const std::optional<QColor>& bgColorObj() const { return m_bgColorObj; }
    void setBgColorObj(const std::optional<QColor>& color) { m_bgColorObj = color; }
    bool isBold() const { return m_isBold; }
    void setIsBold(bool on) { m_isBold = on; }
    bool isItalic() const { return m_isItalic; }
    void setIsItalic(bool on) { m_isItalic = on; }
    bool isOutline() const { return m_isOutline; }
    void setIsOutline(bool on) { m_isOutline = on; }
    bool isShadow() const { return m_isShadow; }
    void setIsShadow(bool on) { m_isShadow = on; }
    quint32 alignmentType() const { return m_alignmentType; }
    void setAlignmentType(quint32 type) { m_alignmentType = type; }
    quint32 valignmentType() const { return m_valignmentType; }
    void setValignmentType(quint32 type) { m_valignmentType = type; }
    const std::optional<QString>& isWritingModeTbRlObj() const { return m_writingModeObj; }
    void setIsWritingModeTbRlObj(const std::optional<QString>& mode) { m_writingModeObj = mode; }
    const std::optional<QString>& opacityObj() const { return m_opacityObj; }
    void setOpacityObj(const std::optional<QString>& value) { m_opacityObj = value; }
    const std::optional<QString>& isFillObj() const { return m_fillObj; }
    void setIsFillObj(const std::optional<QString>& value) { m_fillObj = value; }
    bool isCircular() const { return m_isCircular; }
    void setIsCircular(bool on) { m_isCircular = on; }
    bool isReverse() const { return m_isReverse; }
    void setIsReverse(bool on) { m_isReverse = on; }
    const QString& requiredInputMesg() const { return m_requiredInputMesg; }
    // The layout's opacity of the text (not of the background).
    float viewOpacity() const { return m_viewOpacity; }
    void setViewOpacity(float opacity) { m_viewOpacity = opacity; }
    // The page's clip paths over the box, in its own coordinates.
    void setViewClipPaths(const SVGClipPathList& list) { m_viewClipPaths = list; }

    // The last arc a radial move accepted.
    float validStartAngle() const { return m_validStartAngle; }
    float validEndAngle() const { return m_validEndAngle; }
    bool validIsReverse() const { return m_validIsReverse; }
    void setValidArc(float start, float end, bool reverse)
    {
        m_validStartAngle = start;
        m_validEndAngle = end;
        m_validIsReverse = reverse;
    }

    // ---- Editing -------------------------------------------------------------------------------
    bool isEditing() const { return isPageObjectEditing(); }
    bool editStateChanging() const { return m_editStateChanging; }
    // Starts or ends typing into the box through the text palette; ending stores the box
    // when it changed (one undo step) and makes its style the project's default.
    void setPageObjectEditing(bool editing) override;
    void showInnerOperator(bool show) override;
    void endTextBoxEditing();

    // ---- Rings on the canvas (straight boxes behave as every object) ----------------------------
    int hitTestToAnchor(const QPointF& scaledPoint) const override;
    QCursor cursorWithAnchor(int anchorType) const override;
    void drawAnchor(QPainter& painter) const override;
    std::optional<OperationResult> anchorOperationResult(int anchorType, const QPointF& start,
                                                         const QPointF& end) override;
    void doAnchorOperation(int anchorType, const OperationResult& result, bool forDisplay,
                           QPainter* painter = nullptr) override;
    bool acceptsArrowKey() const override;
    void rotate90() override;
    // Called by the palette after each change while editing.
    void redraw();

    // ---- Context menu ----------------------------------------------------------------------------
    // A right-click on the box: the hover frame goes to it and the information panel is
    // cleared; a box the user may edit joins the selection as its primary object and has a
    // menu. Otherwise the selection is cleared (unless `commandKey`) and there is no menu.
    bool wantsContextMenu(bool commandKey);
    // Of the edit menu, a box offers only cut, copy, paste, delete, order and align, and
    // those only where text editing is allowed; a ring cannot be aligned. The tags are the
    // actions' data.
    void setupMenuItems(const QList<QAction*>& items) const;

private:
    void applyLayoutAttributes(const QVariantMap& info);
    bool isRing() const { return m_isCircular && m_arcTextView; }

    std::unique_ptr<TextView> m_textView;
    std::unique_ptr<ArcTextView> m_arcTextView;
    QString m_requiredInputMesg;
    QString m_userText;
    QString m_fontName = QStringLiteral("Helvetica");
    float m_fontSize = 12;
    QColor m_fontColor = Qt::black;
    std::optional<QColor> m_bgColorObj;
    bool m_isBold = false;
    bool m_isItalic = false;
    bool m_isOutline = false;
    bool m_isShadow = false;
    bool m_editStateChanging = false;
    quint32 m_alignmentType = kAlignmentNotSet;
    quint32 m_valignmentType = 0;
    std::optional<QString> m_writingModeObj;
    std::optional<QString> m_opacityObj;
    std::optional<QString> m_fillObj;
    bool m_isCircular = false;
    bool m_isReverse = false;
    float m_validStartAngle = 0;
    float m_validEndAngle = 0;
    bool m_validIsReverse = false;
    float m_viewOpacity = 1;
    SVGClipPathList m_viewClipPaths;
};
