/*
 * Holds the text, style and shape of one text box on a page and turns them into stored records, a
 * drawn view and an editing session. Records come in through a project dictionary or a layout's
 * attributes, and go out through controlInfo, which writes a single string-based form. One flag
 * decides the shape: a straight box draws through a TextView, a ring through an ArcTextView, and
 * prepareDrawing has to run after that flag changes so that the matching view exists. While the
 * box is typed into, the shared palette serves it; when editing ends, the record is compared with
 * the stored one and written only if it differs. Anchor handling splits the same way, with rings
 * going to ArcTextBoxOperations and straight boxes to the base class.
 */
#include "editor/objects/TextBoxViewController.h"

#include "platform/core/ClassRegistry.h"

#include "editor/helper/EditGeometry.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/SolidColorArchive.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/objects/ArcTextBoxOperations.h"
#include "editor/objects/ArcTextView.h"
#include "editor/objects/TextBoxOperatorController.h"
#include "editor/objects/TextView.h"
#include "editor/page/EditPageManagerBase.h"

#include "controls/appearance/GXBasicColors.h"
#include "platform/core/GeometryStrings.h"
#include "platform/graphics/FontLookup.h"
#include "platform/undo/UndoManager.h"

#include <QPainter>
#include <QRawFont>

// Registered so that the insert menu offers text boxes only where this class is built.
LUMENO_REGISTER_CLASS(TextBoxViewController, PageObjectControllerBase)

using namespace textkeys;
using namespace editkeys;

namespace {

// Writes a flag the way the records keep it, as the string "1" or "0", so that controlInfo can be
// compared with a stored record value by value.
QString flag(bool on)
{
    return QString::asprintf("%d", on ? 1 : 0);
}

// Stored flags and numbers are strings; a number stored by another writer still reads.
bool boolValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Trimming comes first, because the letter test below looks at the first character only.
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return false;
    // One letter decides for words: "YES", "true" and "t" are true, while "NO" and "false" fall
    // through to the number test, fail to parse and come out as 0, so false.
    const QChar c = s.at(0);
    if (c == u'Y' || c == u'y' || c == u'T' || c == u't')
        return true;
    // A fraction counts as set: "0.5" and "1.000000" are true, "0" and "0.000000" are false.
    return s.toDouble() != 0 || s.toLongLong() != 0;
}

// Reads a whole number from a string or a numeric variant. Text that is no integer is read as a
// double and cut off, so "2" gives 2, "2.000000" also gives 2 and "12.7" gives 12. Empty or
// non-numeric text gives 0, which is why callers can pass the value of an absent key.
int intValue(const QVariant& v)
{
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    return ok ? i : int(v.toString().trimmed().toDouble());
}

// Accepts a live QColor as well as archived bytes. Callers test the result before assigning, so a
// colour that gives no value leaves the current one in place.
std::optional<QColor> colorValue(const QVariant& v)
{
    if (v.canConvert<QColor>() && v.typeId() == QMetaType::QColor)
        return v.value<QColor>();
    return SolidColorArchive::colorFromArchive(v.toByteArray());
}

} // namespace

TextBoxViewController::TextBoxViewController() = default;

// The palette holds its box by raw pointer, so a box destroyed during editing has to take the
// palette down itself. Both conditions matter: the palette may already be serving another box, and
// that session must not be closed. Nothing is written to the page's data from here.
TextBoxViewController::~TextBoxViewController()
{
    if (isPageObjectEditing())
        if (TextBoxOperatorController* palette = TextBoxOperatorController::shared(); palette
            && palette->textBoxViewController() == this) {
            palette->hide();
            palette->settingTextBoxOperatorForHide();
        }
}

void TextBoxViewController::initWithFrame(const QRectF& controlFrame, const QRectF& pageFrame,
                                          IEditPageManager* pageManager, qint32 objectType)
{
    PageObjectControllerBase::initWithFrame(controlFrame, pageFrame, pageManager, objectType);
    m_requiredInputMesg = ResourceSelector::frameworkLocalizedString(QStringLiteral("RequiredInputOfTextBox"));
}

EditPageManagerBase* TextBoxViewController::editPageManager() const
{
    // Yields null without a page manager, as in createTextBoxInfo, and also when the manager is of
    // another type. Callers have to test the result.
    return dynamic_cast<EditPageManagerBase*>(pageManager());
}

int TextBoxViewController::pageState() const
{
    const EditPageManagerBase* page = editPageManager();
    return page ? page->pageState() : 0;
}

// ---- Derived values --------------------------------------------------------------------------

bool TextBoxViewController::isWritingModeTbRl() const
{
    return m_writingModeObj && intValue(*m_writingModeObj) != 0;
}

float TextBoxViewController::opacity() const
{
    // An opacity that was never set means fully opaque; controlInfo then writes that default out
    // as "1.000000".
    return m_opacityObj ? m_opacityObj->toFloat() : 1.0f;
}

bool TextBoxViewController::isFill() const
{
    return m_fillObj && intValue(*m_fillObj) != 0;
}

bool TextBoxViewController::isEditable() const
{
    // Without a page or its data manager the box counts as not editable.
    const EditPageManagerBase* page = editPageManager();
    return page && page->dataManager() && page->dataManager()->textEditEnabled();
}

QString TextBoxViewController::textToDisplay() const
{
    // The prompt is only handed out for display and never copied into m_userText, so an empty box
    // is still stored with empty text. Outside the editing state an empty box shows nothing.
    if (m_userText.isEmpty() && pageState() == EditPageManagerBase::kStateEditing)
        return m_requiredInputMesg;
    return m_userText;
}

// ---- Records ---------------------------------------------------------------------------------

QVariantMap TextBoxViewController::controlInfo() const
{
    // Writes flags as "0" or "1" and fractions with six decimals, so a size of 12 becomes
    // "12.000000". Values that were never set are written with their defaults. showInnerOperator
    // compares this map with the stored one, so a change of format here makes unchanged boxes look
    // edited.
    QVariantMap info {
        { kInputString, m_userText },
        { kFontName, m_fontName },
        { kFontSize, QString::asprintf("%f", double(m_fontSize)) },
        { kFontColor, SolidColorArchive::archivedData(m_fontColor) },
        { kBold, flag(m_isBold) },
        { kItalic, flag(m_isItalic) },
        { kOutline, flag(m_isOutline) },
        { kShadow, flag(m_isShadow) },
        { kAlignment, QString::asprintf("%u", m_alignmentType) },
        { kValignment, QString::asprintf("%u", m_valignmentType) },
        { kWritingMode, flag(isWritingModeTbRl()) },
        { kBackgroundColor, SolidColorArchive::archivedData(bgColor()) },
        { kOpacity, QString::asprintf("%f", double(opacity())) },
        { kFill, flag(isFill()) },
        { kIsCircular, flag(m_isCircular) },
        { kIsReverse, flag(m_isReverse) },
    };
    // Inserting a whole map replaces equal keys, so the base class has the last word on any key
    // both of them write.
    info.insert(PageObjectControllerBase::controlInfo());
    return info;
}

void TextBoxViewController::setControlInfoWithProject(const QVariantMap& info)
{
    // Works as a partial update: a key missing from the dictionary leaves its member as it was, so
    // a caller may pass just the values that change.
    PageObjectControllerBase::setControlInfoWithProject(info);
    if (info.contains(kInputString))
        m_userText = info.value(kInputString).toString();
    if (info.contains(kFontName))
        m_fontName = info.value(kFontName).toString();
    if (info.contains(kFontSize))
        m_fontSize = float(info.value(kFontSize).toString().toDouble());
    if (info.contains(kFontColor))
        if (const auto c = colorValue(info.value(kFontColor)))
            m_fontColor = *c;
    if (info.contains(kBold))
        m_isBold = boolValue(info.value(kBold));
    if (info.contains(kItalic))
        m_isItalic = boolValue(info.value(kItalic));
    if (info.contains(kOutline))
        m_isOutline = boolValue(info.value(kOutline));
    if (info.contains(kShadow))
        m_isShadow = boolValue(info.value(kShadow));
    if (info.contains(kAlignment))
        m_alignmentType = quint32(intValue(info.value(kAlignment)));
    if (info.contains(kValignment))
        m_valignmentType = quint32(intValue(info.value(kValignment)));
    if (info.contains(kWritingMode))
        m_writingModeObj = info.value(kWritingMode).toString();
    if (info.contains(kBackgroundColor))
        if (const auto c = colorValue(info.value(kBackgroundColor)))
            m_bgColorObj = *c;
    if (info.contains(kOpacity))
        m_opacityObj = info.value(kOpacity).toString();
    if (info.contains(kFill))
        m_fillObj = info.value(kFill).toString();
    if (info.contains(kIsCircular))
        m_isCircular = boolValue(info.value(kIsCircular));
    if (info.contains(kIsReverse))
        m_isReverse = boolValue(info.value(kIsReverse));
    // Has to come last, since the circular and reverse flags read above decide which view is built
    // and which arc is reported.
    prepareDrawing();
}

void TextBoxViewController::setControlInfoWithLayout(const QVariantMap& info)
{
    // Unlike the project variant, this does not build a view; createTextBoxInfo needs only the
    // values.
    applyLayoutAttributes(info);
}

// Translates a layout's attribute names and number codes into the members that project records
// use. Absent attributes change nothing, apart from the alignment, which is settled at the end.
void TextBoxViewController::applyLayoutAttributes(const QVariantMap& info)
{
    if (info.contains(kObjectID))
        setControlID(info.value(kObjectID).toString());
    if (info.contains(QStringLiteral("textValue")))
        m_userText = info.value(QStringLiteral("textValue")).toString();
    if (info.contains(QStringLiteral("color")))
        if (const auto c = colorValue(info.value(QStringLiteral("color"))))
            m_fontColor = *c;
    if (info.contains(QStringLiteral("background-color")))
        if (const auto c = colorValue(info.value(QStringLiteral("background-color")))) {
            // A background colour in a layout also turns the fill on, because the colour and the
            // fill flag are separate values and isFill looks only at the flag.
            m_bgColorObj = *c;
            m_fillObj = QStringLiteral("1");
        }
    if (info.contains(QStringLiteral("font-family")))
        m_fontName = info.value(QStringLiteral("font-family")).toString();
    if (info.contains(QStringLiteral("font-size")))
        m_fontSize = info.value(QStringLiteral("font-size")).toFloat();
    // Style and weight are codes, not flags: 2 means italic or bold, and any other number clears
    // the trait.
    if (info.contains(QStringLiteral("font-style")))
        m_isItalic = intValue(info.value(QStringLiteral("font-style"))) == 2;
    if (info.contains(QStringLiteral("font-weight")))
        m_isBold = intValue(info.value(QStringLiteral("font-weight"))) == 2;
    if (info.contains(QStringLiteral("text-align"))) {
        // The layout's numbering differs from the box's own: 2 is right in both, but centre is 3
        // in the layout and 1 here, and left is 1 there and 0 here. Any other code leaves the
        // alignment open until the writing mode is known.
        switch (intValue(info.value(QStringLiteral("text-align")))) {
        case 1: m_alignmentType = 0; break;
        case 2: m_alignmentType = 2; break;
        case 3: m_alignmentType = 1; break;
        default: m_alignmentType = kAlignmentNotSet; break;
        }
    }
    if (info.contains(QStringLiteral("vertical-align"))) {
        const int v = intValue(info.value(QStringLiteral("vertical-align")));
        // Shifts the layout's 1, 2, 3 to 0, 1, 2; anything else becomes 0.
        m_valignmentType = v == 3 ? 2 : v == 2 ? 1 : 0;
    }
    if (info.contains(QStringLiteral("text-effect"))) {
        const int effect = intValue(info.value(QStringLiteral("text-effect")));
        // The effect is a bit mask: 1 is outline, 2 is shadow, and 3 switches on both.
        m_isOutline = effect & 1;
        m_isShadow = effect & 2;
    }
    // Layout code 2 is vertical writing. It is kept as "1" so that isWritingModeTbRl reads it like
    // a project value.
    if (info.contains(QStringLiteral("writing-mode")))
        m_writingModeObj = intValue(info.value(QStringLiteral("writing-mode"))) == 2 ? QStringLiteral("1")
                                                                                   : QStringLiteral("0");
    if (info.contains(QStringLiteral("opacity")))
        m_opacityObj = info.value(QStringLiteral("opacity")).toString();
    // No check for the key is needed, since an absent value reads as 0 and leaves the shape alone.
    // Code 1 makes a ring, 2 a reversed ring.
    const int circular = intValue(info.value(QStringLiteral("text-circular")));
    if (circular == 1 || circular == 2) {
        m_isCircular = true;
        m_isReverse = circular == 2;
    }
    // Waits until the writing mode has been read, because the default depends on it: a vertical
    // box without an alignment gets 2, a horizontal one 0.
    if (m_alignmentType == kAlignmentNotSet)
        m_alignmentType = isWritingModeTbRl() ? 2 : 0;
}

// Converts a layout's box into a project record by filling a temporary box and reading it back, so
// the conversion shares its rules with controlInfo. The temporary box has no page manager, so code
// reached from here must cope with a null page.
QVariantMap TextBoxViewController::createTextBoxInfo(const QVariantMap& layoutInfo, const QVariantMap& attributes,
                                                     const QString& pageId)
{
    TextBoxViewController box;
    const QRectF frame(platform::pointFromString(layoutInfo.value(kObjectOrigin).toString()),
                       platform::sizeFromString(layoutInfo.value(kObjectSize).toString()));
    box.initWithFrame(frame, QRectF(), nullptr, kObjType);
    box.setControlRotation(layoutInfo.value(kObjectRotate).toFloat());
    box.setPageID(pageId);
    box.setEntryName(layoutInfo.value(kObjectEntryName).toString());
    box.setControlInfoWithLayout(attributes);
    return box.controlInfo();
}

// Builds a live box from a project record. The frame is set before the record is applied, because
// applying it ends in prepareDrawing, which may build an arc view from the page frame.
std::unique_ptr<TextBoxViewController> TextBoxViewController::createForPage(const QVariantMap& info,
                                                                           const QRectF& frame,
                                                                           const QRectF& pageFrame,
                                                                           IEditPageManager* page)
{
    auto box = std::make_unique<TextBoxViewController>();
    box->initWithFrame(frame, pageFrame, page, kObjType);
    box->setEntryName(info.value(kObjectEntryName).toString());
    box->setControlInfoWithProject(info);
    return box;
}

// Reduces a box's record to the style that the next new box should start with. Identity, position,
// text, writing mode and shape belong to the one box and are dropped.
std::optional<QVariantMap> TextBoxViewController::createDefaultInfo(const std::optional<QVariantMap>& info)
{
    if (!info)
        return std::nullopt;
    QVariantMap d = *info;
    // The alignment is saved under a neutral key before both original keys are removed, and which
    // one is saved depends on the writing mode. A horizontal box with alignment "1" leaves a
    // default of "1", which mergeDefaultInfo puts under the vertical alignment key if the new box
    // writes vertically.
    const QString& from = boolValue(d.value(kWritingMode)) ? kValignment : kAlignment;
    if (d.contains(from))
        d.insert(kDefaultAlignment, d.value(from));
    for (const QString& key : { kObjectEntryName, kObjectID, kObjectPageID, kObjectType, kObjectOrigin, kObjectSize,
                                kObjectRotate, kInputString, kWritingMode, kAlignment, kValignment, kIsCircular,
                                kIsReverse })
        d.remove(key);
    return d;
}

QVariantMap TextBoxViewController::mergeDefaultInfo(const std::optional<QVariantMap>& defaults,
                                                    const QVariantMap& target)
{
    if (!defaults)
        return target;
    QVariantMap t = target;
    const int alignment = defaults->contains(kDefaultAlignment) ? intValue(defaults->value(kDefaultAlignment)) : 0;
    // The target's writing mode, not that of the box the defaults came from, picks the key that
    // receives the alignment. Without a saved alignment it becomes "0".
    t.insert(boolValue(t.value(kWritingMode)) ? kValignment : kAlignment, QString::asprintf("%d", alignment));
    // The defaults replace equal keys in the target. Its position, text and shape survive because
    // createDefaultInfo has taken those keys out.
    t.insert(*defaults);
    // The neutral key is only a carrier between the two functions and must not end up in a box's
    // record.
    t.remove(kDefaultAlignment);
    return t;
}

// Makes the record for a box drawn by dragging from start to end; the menu item decides between
// straight, vertical and circular. No value means that the drag gave no usable shape and nothing
// should be added.
std::optional<QVariantMap> TextBoxViewController::createInfoToAdd(int menuID, const QPointF& start,
                                                                   const QPointF& end, const QSizeF& pageSize)
{
    QVariantMap info;
    bool reverse = false;
    if (menuID == kMenuCircular) {
        const auto arc = ArcTextBoxOperations::createArcInfo(start, end, pageSize, &reverse);
        if (!arc)
            return std::nullopt;
        info = *arc;
    } else {
        const QRectF r = NSMakeRectWithTwoPoints(start, end);
        // A drag without width or height, such as a plain click, adds no box.
        if (r.isEmpty())
            return std::nullopt;
        info.insert(kObjectOrigin, platform::stringFromPoint(r.topLeft()));
        info.insert(kObjectSize, platform::stringFromSize(r.size()));
        info.insert(kObjectRotate, QString::asprintf("%f", 0.0));
    }
    info.insert(kObjectType, QString::asprintf("%u", unsigned(kObjType)));
    info.insert(kInputString, QString());
    info.insert(kFontName, QStringLiteral("Helvetica"));
    info.insert(kFontSize, QString::asprintf("%f", 12.0));
    info.insert(kFontColor, SolidColorArchive::archivedData(Qt::black));
    // The fill starts as off, so the white background colour stored below does not make a new box
    // opaque by itself.
    for (const QString& key : { kBold, kItalic, kOutline, kShadow, kValignment, kFill })
        info.insert(key, QStringLiteral("0"));
    // A vertical box starts with alignment 2, the same default that applyLayoutAttributes uses.
    info.insert(kAlignment, menuID == kMenuVertical ? QStringLiteral("2") : QStringLiteral("0"));
    info.insert(kWritingMode, menuID == kMenuVertical ? QStringLiteral("1") : QStringLiteral("0"));
    info.insert(kBackgroundColor, SolidColorArchive::white());
    info.insert(kOpacity, QString::asprintf("%f", 1.0));
    info.insert(kIsCircular, menuID == kMenuCircular ? QStringLiteral("1") : QStringLiteral("0"));
    info.insert(kIsReverse, flag(menuID == kMenuCircular && reverse));
    return info;
}

// ---- Views -----------------------------------------------------------------------------------

void TextBoxViewController::setControlFrame(const QRectF& frame)
{
    PageObjectControllerBase::setControlFrame(frame);
    // The arc's geometry is derived from the frame, so it is worked out again after each change.
    if (m_arcTextView)
        m_arcTextView->prepareDrawing();
}

// Makes sure that exactly one of the two views exists, matching the circular flag. An existing
// view of the right kind is kept, so repeated calls are cheap; when the flag changes, the other
// view is destroyed, and pointers obtained from controlView go stale.
void TextBoxViewController::prepareDrawing()
{
    if (m_isCircular) {
        if (!m_arcTextView)
            m_arcTextView = std::make_unique<ArcTextView>(pageFrame(), this);
        m_arcTextView->prepareDrawing();
        m_textView.reset();
        // The angles are read from the arc view, so its preparation has to come first.
        setValidArc(m_arcTextView->startAngle(), m_arcTextView->endAngle(), m_isReverse);
    } else {
        if (!m_textView)
            m_textView = std::make_unique<TextView>(this);
        m_arcTextView.reset();
    }
}

PageObjectViewBase* TextBoxViewController::controlView() const
{
    if (m_arcTextView)
        return m_arcTextView.get();
    return m_textView.get();
}

bool TextBoxViewController::hitTest(const QPointF& pagePoint) const
{
    if (m_arcTextView)
        return m_arcTextView->hitTest(pagePoint);
    return m_textView && m_textView->hitTest(pagePoint);
}

void TextBoxViewController::drawOnPage(QPainter& painter) const
{
    painter.save();
    // Remembers the caller's transform, zoom included, so that the ring branch can return to it.
    const QTransform page = painter.transform();
    painter.translate(controlFrame().topLeft());
    painter.rotate(controlRotation());
    // The clip paths are set while the painter stands at the box's turned corner. QPainter keeps a
    // clip where it was set, so the transform change below does not move it.
    PageObjectViewBase::clipPainter(painter, m_viewClipPaths);
    if (m_arcTextView) {
        // A ring draws itself in page coordinates around its own centre, so the box's shift and
        // rotation must not apply to it.
        painter.setTransform(page);
        m_arcTextView->draw(painter);
    } else if (m_textView) {
        m_textView->draw(painter);
    }
    painter.restore();
}

void TextBoxViewController::redraw()
{
    // A style change can alter the arc's layout, so it is refreshed before the canvas repaints.
    // Without a palette no repaint is requested here.
    if (m_arcTextView)
        m_arcTextView->prepareDrawing();
    if (TextBoxOperatorController* palette = TextBoxOperatorController::shared())
        palette->redrawCanvas();
}

// ---- Style -----------------------------------------------------------------------------------

QFont TextBoxViewController::displayFont(qreal size) const
{
    // Falls back to the default user font when the stored name is not found. The size is then set
    // again in converted units, and a size of 0 or less counts as 12.
    QFont font = platform::FontLookup::fontWithName(m_fontName, size).value_or(platform::FontLookup::defaultUserFont(size));
    font.setPointSizeF(pointSizeForUnits(size > 0 ? size : 12));
    quint32 traits = 0;
    if (m_isBold)
        traits |= platform::FontLookup::kBold;
    if (m_isItalic)
        traits |= platform::FontLookup::kItalic;
    // Traits are converted before the hinting preference is set, because the conversion returns a
    // new font that replaces this one.
    if (traits)
        font = platform::FontLookup::convertTraits(font, traits);
    // The page is laid out in points at one point per unit, on any painter.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

qreal TextBoxViewController::pointSizeForUnits(qreal units)
{
    // Text is laid out at the default resolution, not at one unit per point.
    static const qreal unitsPerPoint = [] {
        // Measures how many pixels a 72 point font really gets. At 96 dots per inch that is 96, so
        // the ratio is 1.333 and 12 units become 9 points, which again render 12 pixels high. The
        // ratio is measured once per run, on first use, and falls back to 1 if no pixel size is
        // available.
        QFont probe;
        probe.setPointSizeF(72);
        const qreal pixels = QRawFont::fromFont(probe).pixelSize();
        return pixels > 0 ? pixels / 72 : 1.0;
    }();
    return units / unitsPerPoint;
}

// Finds the stretches of characters for which isSideways holds, as pairs of start and length.
QList<QPair<int, int>> TextBoxViewController::sidewaysRuns(const QString& text)
{
    QList<QPair<int, int>> runs;
    int start = -1;
    // Runs one step past the end so that a run reaching the last character is closed too. In a
    // text of three characters whose last two are sideways, the step at index 3 appends the pair
    // 1, 2.
    for (int i = 0; i <= text.size(); ++i) {
        // Surrogates are left out because half of a pair is not a character that could be
        // classified on its own.
        const bool inRun = i < text.size() && isSideways(text.at(i).unicode()) && !text.at(i).isSurrogate();
        if (inRun && start < 0)
            start = i;
        if (!inRun && start >= 0) {
            runs.append({ start, i - start });
            start = -1;
        }
    }
    return runs;
}

TextBoxAttributedString TextBoxViewController::attributedStringFromString(const QString& text) const
{
    TextBoxAttributedString a;
    a.text = text;
    a.font = displayFont(m_fontSize);
    a.color = m_fontColor;
    a.outline = m_isOutline;
    a.noLigatures = m_isCircular;
    // A ring takes precedence over the writing mode: a circular box that is also marked vertical
    // is set as horizontal text along the arc.
    if (m_isCircular || !isWritingModeTbRl()) {
        a.shadow = m_isShadow;
        a.alignment = m_alignmentType == 2 ? Qt::AlignRight : m_alignmentType == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
    } else {
        a.shadow = m_isShadow;
        a.verticalForms = true;
        a.noLigatures = true;
        // Positions refer to this exact text, so the runs have to be computed again whenever the
        // text changes.
        a.sideways = sidewaysRuns(text);
    }
    // The flag is added to the existing strategy, so other style choices of the font are kept.
    if (a.noLigatures)
        a.font.setStyleStrategy(QFont::StyleStrategy(a.font.styleStrategy() | QFont::PreferNoShaping));
    return a;
}

// ---- Editing ---------------------------------------------------------------------------------

void TextBoxViewController::setPageObjectEditing(bool editing)
{
    // A repeated call with the same state does nothing, so several paths may end the editing
    // without storing twice.
    if (editing == isPageObjectEditing())
        return;
    // Stays set for as long as the base class carries out the switch, and is cleared again before
    // returning.
    m_editStateChanging = true;
    PageObjectControllerBase::setPageObjectEditing(editing);
    m_editStateChanging = false;
}

void TextBoxViewController::endTextBoxEditing()
{
    if (isPageObjectEditing())
        setPageObjectEditing(false);
}

void TextBoxViewController::showInnerOperator(bool show)
{
    TextBoxOperatorController* palette = TextBoxOperatorController::shared();
    if (show) {
        if (!palette) {
            // With no palette there is nothing to type into, so the editing flag is taken back.
            setEditingFlag(false);
            return;
        }
        if (palette->textBoxViewController() == this)
            return;
        // The previous box is ended while the palette still points to it, because the hiding
        // branch below closes the palette only for the box it serves. Assigning the new box first
        // would make that test fail.
        if (TextBoxViewController* previous = palette->textBoxViewController())
            previous->setPageObjectEditing(false);
        // The box has to be assigned before its text and style are loaded, and the controls are
        // filled before they are shown.
        palette->setTextBoxViewController(this);
        palette->setEnableHScroller(m_isCircular);
        palette->setTextBoxInfo();
        palette->show();
        palette->redrawCanvas();
        return;
    }
    // Only the palette calls depend on serving this box; the storing below runs either way.
    if (palette && palette->textBoxViewController() == this) {
        palette->hide();
        palette->settingTextBoxOperatorForHide();
        palette->redrawCanvas();
    }
    EditPageManagerBase* page = editPageManager();
    EditDataManagerBase* data = page ? page->dataManager() : nullptr;
    if (!data)
        return;
    const QVariantMap info = controlInfo();
    const auto stored = data->dictionaryObjectInfo(controlID(), pageID());
    // An unchanged box is not written, so opening and closing it leaves no undo step. A box with
    // no stored record yet counts as changed.
    if (stored && *stored == info)
        return;
    // The style of the box just edited becomes the default for new boxes, but only when something
    // changed.
    data->setDefTextInfo(createDefaultInfo(info));
    platform::UndoManager* undo = data->undoManager();
    // Grouping makes everything the update registers a single undo step. The same pointer is
    // tested at both ends so that the calls stay balanced.
    if (undo)
        undo->beginUndoGrouping();
    page->updatePageObjectInfo(this);
    if (undo)
        undo->endUndoGrouping();
    page->updatePageThumbnail();
}

// ---- Rings on the canvas ------------------------------------------------------------------------

int TextBoxViewController::hitTestToAnchor(const QPointF& scaledPoint) const
{
    if (!isRing())
        return PageObjectControllerBase::hitTestToAnchor(scaledPoint);
    if (!wantsTracker())
        return kAnchorNone;
    const float s = CommonEditHelper::pageScale();
    // An unselected ring can be grabbed only as a whole, within its border area; the separate
    // handles count once it is selected.
    if (!isPageObjectSelected())
        return ArcTextBoxOperations::handles(*m_arcTextView, s).borderForHitTest.contains(scaledPoint) ? kAnchorBody
                                                                                                      : kAnchorNone;
    return ArcTextBoxOperations::hitTestToAnchor(*m_arcTextView, s, scaledPoint);
}

QCursor TextBoxViewController::cursorWithAnchor(int anchorType) const
{
    if (!isRing())
        return PageObjectControllerBase::cursorWithAnchor(anchorType);
    static const Qt::CursorShape shapes[] = { Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                              Qt::SizeFDiagCursor };
    // Dragging the body of a ring turns it instead of moving it, so the rotation cursor is shown.
    if (anchorType == kAnchorBody)
        return PageObjectControllerBase::cursorWithAnchor(kAnchorRotation);
    const int index = ArcTextBoxOperations::cursorIndex(*m_arcTextView, anchorType);
    // The index comes from the ring's geometry; anything outside the four shapes gets the plain
    // arrow.
    return index >= 0 && index < 4 ? QCursor(shapes[index]) : QCursor(Qt::ArrowCursor);
}

void TextBoxViewController::drawAnchor(QPainter& painter) const
{
    // Nothing while the box is being typed into.
    if (!wantsTracker())
        return;
    if (!isRing())
        return PageObjectControllerBase::drawAnchor(painter);
    if (isPageObjectSelected())
        ArcTextBoxOperations::drawAnchor(painter, *m_arcTextView, CommonEditHelper::pageScale());
}

// Works out what a drag from start to end would do, without changing the box itself, though it may
// shrink the page's selection. No value means the drag has no effect, and then the selection stays
// as it is.
std::optional<PageObjectControllerBase::OperationResult>
TextBoxViewController::anchorOperationResult(int anchorType, const QPointF& start, const QPointF& end)
{
    if (!isRing())
        return PageObjectControllerBase::anchorOperationResult(anchorType, start, end);
    const QVariantMap r = ArcTextBoxOperations::anchorOperationResult(*this, anchorType, start, end);
    if (r.isEmpty())
        return std::nullopt;
    // Only one ring reshapes at a time; a turn takes the other selected rings along.
    if (EditPageManagerBase* page = editPageManager()) {
        // Objects are collected first and unselected afterwards, so the selection is not changed
        // while it is being walked. With two rings and a straight box selected, dragging this
        // ring's body drops only the straight box, while dragging one of its handles drops the
        // other ring too.
        QList<PageObjectControllerBase*> others;
        for (PageObjectControllerBase* o : page->selectedObjects()) {
            const auto* text = dynamic_cast<const TextBoxViewController*>(o);
            if (o != this && (anchorType != kAnchorBody || !text || !text->isCircular()))
                others.append(o);
        }
        if (!others.isEmpty())
            page->unselectObjects(others, false);
    }
    OperationResult out;
    // Results carry degrees, while the ring operations work in radians; doAnchorOperation converts
    // back.
    if (r.contains(ArcTextBoxOperations::kRotate))
        out.rotate = GetDegrees(r.value(ArcTextBoxOperations::kRotate).toDouble());
    if (r.contains(ArcTextBoxOperations::kRadialResize))
        out.radialResize = r.value(ArcTextBoxOperations::kRadialResize).toSizeF();
    if (r.contains(ArcTextBoxOperations::kRadialTranslate))
        out.radialTranslate = r.value(ArcTextBoxOperations::kRadialTranslate).toDouble();
    return out;
}

void TextBoxViewController::doAnchorOperation(int anchorType, const OperationResult& result, bool forDisplay,
                                              QPainter* painter)
{
    if (!isRing()) {
        // A straight box does not take a ring's result.
        if (!result.radialResize && !result.radialTranslate)
            PageObjectControllerBase::doAnchorOperation(anchorType, result, forDisplay, painter);
        return;
    }
    QVariantMap r;
    if (result.rotate)
        r.insert(ArcTextBoxOperations::kRotate, GetRadians(*result.rotate));
    if (result.radialResize)
        r.insert(ArcTextBoxOperations::kRadialResize, *result.radialResize);
    if (result.radialTranslate)
        r.insert(ArcTextBoxOperations::kRadialTranslate, *result.radialTranslate);
    if (r.isEmpty())
        return;
    // The final drop changes the box; the display case below only draws a preview and leaves the
    // box untouched.
    if (!forDisplay) {
        ArcTextBoxOperations::doAnchorOperation(*this, anchorType, r);
        return;
    }
    QRectF frame;
    float rotation = 0;
    bool reverse = false;
    // The preview needs a painter and a valid result. Frame, rotation and direction go to local
    // variables, from which the outline is computed.
    if (!painter || !ArcTextBoxOperations::operationResult(*this, anchorType, r, &frame, &rotation, &reverse))
        return;
    const auto sector = ArcTextView::getArchParameter(m_arcTextView->center(), frame, rotation, reverse);
    if (!sector)
        return;
    const QPainterPath outline = ArcTextView::getArchPath(m_arcTextView->center(), CommonEditHelper::pageScale(), *sector);
    painter->save();
    // The half opacity multiplies with the background's own, so a fill at 0.8 is previewed at 0.4.
    painter->setOpacity(0.5);
    if (isFill()) {
        QColor bg = bgColor();
        // setAlphaF expects a value from 0 to 1, and a stored opacity is not limited when it is
        // read.
        bg.setAlphaF(std::clamp(opacity(), 0.f, 1.f));
        painter->fillPath(outline, bg);
    }
    // The wide grey line goes first, so that it shows on both sides of the thin line drawn over
    // it.
    painter->strokePath(outline, QPen(GXBasicColors::grayoutColor(), 3));
    painter->strokePath(outline, QPen(GXBasicColors::selectColor(), 1));
    painter->restore();
}

bool TextBoxViewController::acceptsArrowKey() const
{
    // Arrow keys never move a ring.
    return !m_isCircular && PageObjectControllerBase::acceptsArrowKey();
}

void TextBoxViewController::rotate90()
{
    if (!isRing())
        return PageObjectControllerBase::rotate90();
    ArcTextBoxOperations::rotate90(*this);
}
