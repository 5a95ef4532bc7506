/*
 * Turns the rows carried by a notification into display lines and paints them in a list view. A
 * notification goes through displayLines(), which checks and formats the values, to setInfoList(),
 * which stores the lines and rebuilds the model with one item per line. The model supplies the row
 * count and the text for screen readers; the delegate and the tooltips read the stored lines by
 * row number, so list and model must keep the same order. The controller owns the panel unless
 * something else deletes it first, and an event filter refits the list on each resize.
 */
#include "app/leftpane/InfoViewController.h"

#include "app/leftpane/InfoImageCell.h"
#include "app/leftpane/InfoTextCell.h"
#include "app/common/DialogLook.h"
#include "app/common/HostBundle.h"

#include "controls/appearance/GXBasicWindowColors.h"

#include "platform/core/Bundle.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

constexpr int kLineRole = Qt::UserRole + 1;
constexpr float kValueIndent = 10;
constexpr float kRightInset = 5;
constexpr int kLineSpacing = 5;
constexpr quint32 kStarCount = 5;
// The list's distance from the panel's left edge.
constexpr int kPanelInset = 6;

// A name found in neither bundle yields a transparent 16 by 16 image, so the row keeps its spacing
// without a picture.
QImage starImage(const char* name)
{
    // The application's images, else the shared ones of the common framework.
    for (const auto& bundle : { platform::Bundle::mainBundle(), platform::Bundle::bundleWithIdentifier(QStringLiteral("org.lumeno.kslmqcommon")) }) {
        if (!bundle)
            continue;
        const QString path = bundle->pathForResource(QLatin1String(name));
        if (!path.isEmpty())
            return QImage(path);
    }
    QImage blank(16, 16, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

// Painting and the tooltip check both build their cell here, so they use the same text and font.
// An unset isTitle counts as a value line and is indented.
InfoTextCell textCell(const InfoViewController::Line& line)
{
    InfoTextCell cell;
    cell.setStrValue(line.value.toString());
    if (!line.isTitle.value_or(false))
        cell.setOriginXAdjustValue(kValueIndent);
    cell.setRightEndAdjustValue(kRightInset);
    return cell;
}

InfoImageCell imageCell(const InfoViewController::Line& line)
{
    InfoImageCell cell;
    cell.setImageStar(starImage("InformationView_Rating_Star_Enable_N.png"));
    cell.setImageBlank(starImage("InformationView_Rating_Star_Disable_N.png"));
    // The maximum has to come before the rate, which the cell clamps to the maximum it has at that
    // moment.
    cell.setImageMaxCount(kStarCount);
    // Negative numbers are raised to 0 before the cast: -1 as a quint32 would be 4294967295, which
    // the cell would clamp to five filled stars.
    cell.setRate(quint32(std::max(0, line.value.toInt())));
    cell.setOriginXAdjustValue(kValueIndent);
    cell.setRightEndAdjustValue(kRightInset);
    return cell;
}

// Draws each line with its cell; rows are never selected.
class InfoLineDelegate : public QStyledItemDelegate {
public:
    explicit InfoLineDelegate(const InfoViewController* owner, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_owner(owner)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        // This copy keeps the list's data alive for as long as the reference to the line below is
        // used.
        const QList<InfoViewController::Line> lines = m_owner->infoList();
        if (row < 0 || row >= lines.size())
            return;
        const InfoViewController::Line& line = lines.at(row);
        // A line of another type paints nothing. The base class is not called, so no selection or
        // focus look of the style appears either.
        if (line.type == QLatin1String("Rate"))
            imageCell(line).drawWithFrame(*painter, option.rect);
        else if (line.type == QLatin1String("String"))
            textCell(line).drawWithFrame(*painter, option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const int text = int(std::ceil(QFontMetricsF(InfoTextCell().font()).height()));
        // The height does not depend on the row, as the view's uniform item sizes require. A font
        // 14 high gives max(14, 16) + 5 = 21.
        return QSize(option.rect.width(), std::max(text, 16) + kLineSpacing);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem&, const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const QString tip = m_owner->toolTipForRow(index.row());
        // Hiding on an empty tip removes one still showing from a row the pointer has just left.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view);
        return true;
    }

private:
    const InfoViewController* m_owner;
};

// Accepts only real strings: the number 5 gives an empty string, not "5", although QVariant could
// convert it.
QString stringValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Tests the stored type rather than whether it converts, so the string "3" and a bool do not count
// as numbers.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Date texts are not parsed and give nullopt. A plain QDate becomes the start of that day in local
// time.
std::optional<QDateTime> dateValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return std::nullopt;
}

} // namespace

InfoViewController::InfoViewController()
{
    m_infoView = new QWidget;
    m_infoView->setObjectName(QStringLiteral("oInfoView"));
    DialogLook::apply(m_infoView);
    QPalette palette = m_infoView->palette();
    palette.setColor(QPalette::Base, GXBasicWindowColors::baseColor());
    m_infoView->setPalette(palette);
    m_tableView = new QListView(m_infoView);
    m_tableView->setObjectName(QStringLiteral("oInfoTableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab reaches the lines and a screen reader reads them under the panel's name; nothing in
    // it is chosen or changed.
    m_tableView->setFocusPolicy(Qt::TabFocus);
    m_tableView->setAccessibleName(HostBundle::text("InformationViewName"));
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setUniformItemSizes(true);
    m_tableView->setPalette(palette);
    m_model = new QStandardItemModel(m_tableView);
    m_tableView->setModel(m_model);
    m_tableView->setItemDelegate(new InfoLineDelegate(this, m_tableView));
    // The margins between the list and the panel's edges, kept when the panel changes size.
    m_topMargin = 4;
    m_bottomMargin = 4;
    // This resize comes before the event filter is installed, so the first fit is called by hand,
    // after the list and both margins exist.
    m_infoView->resize(200, 100);
    adjustInfoView();
    // The callback captures this, so the destructor has to remove the observer.
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(kNotification), nullptr, [this](const platform::Notification& n) { updateInfoView(n); }, this);
    // Re-fitted whenever the panel's size changes.
    class Fitter : public QObject {
    public:
        explicit Fitter(InfoViewController* owner, QObject* parent)
            : QObject(parent)
            , m_owner(owner)
        {
        }
        // Returns false so that the panel still handles the event itself.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                m_owner->adjustInfoView();
            return false;
        }

    private:
        InfoViewController* m_owner;
    };
    m_infoView->installEventFilter(new Fitter(this, m_infoView));
}

InfoViewController::~InfoViewController()
{
    // Removed before the panel goes, so that no notification reaches a deleted list. The panel
    // pointer is null when a parent widget has already deleted it, and deleting null does nothing.
    platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
    delete m_infoView.data();
}

QWidget* InfoViewController::infoView() const
{
    return m_infoView.data();
}

// Shortens the locale's long pattern: "dddd, MMMM d, yyyy" loses "dddd, " and then has its month
// cut, giving "MMM d, yyyy".
QString InfoViewController::mediumDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Without the weekday and whatever separates it from the date.
    format.remove(QRegularExpression(QStringLiteral("d{4}[,\\s\\.]*")));
    format.remove(QRegularExpression(QStringLiteral("[,\\s]*d{4}$")));
    format.replace(QRegularExpression(QStringLiteral("M{4}")), QStringLiteral("MMM"));
    return format.trimmed();
}

QString InfoViewController::mediumTimeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Takes the zone with the blanks before it and any brackets: "h:mm:ss AP t" becomes "h:mm:ss
    // AP", and "HH:mm:ss (t)" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
    return format.trimmed();
}

QList<InfoViewController::Line> InfoViewController::displayLines(const QVariantList& rows, const QLocale& locale)
{
    QList<Line> lines;
    for (const QVariant& item : rows) {
        const QVariantMap row = item.toMap();
        lines.append({ stringValue(row.value(QStringLiteral("Title"))), QStringLiteral("String"), true });
        const QString type = row.value(QStringLiteral("Type")).toString();
        const QVariant value = row.value(QStringLiteral("Value"));
        // This empty text line stands unless a branch below finds a value of the right kind; an
        // unknown type leaves it as it is.
        Line valueLine { QString(), QStringLiteral("String"), false };
        if (type == QLatin1String("String")) {
            valueLine.value = stringValue(value);
        } else if (type == QLatin1String("Rate")) {
            if (isNumber(value)) {
                const double number = value.toDouble();
                // The fraction is dropped, not rounded: 4.7 gives 4 stars and 5.9 gives 5. A rate
                // of -1 is accepted and shows 0 stars, while 6 leaves the empty text line.
                const int rate = int(number);
                if (rate >= -1 && rate <= 5 && std::isfinite(number))
                    valueLine = { rate < 0 ? 0 : rate, QStringLiteral("Rate"), std::nullopt };
            }
        } else if (type == QLatin1String("Date") || type == QLatin1String("Time")) {
            if (const auto date = dateValue(value)) {
                // Converted before date and time are split, since the day can change: 23:30 UTC on
                // 1 May is 01:30 on 2 May at UTC+2.
                const QDateTime local = date->toLocalTime();
                valueLine.value = type == QLatin1String("Date") ? locale.toString(local.date(), mediumDateFormat(locale))
                                                                : locale.toString(local.time(), mediumTimeFormat(locale));
            }
        }
        lines.append(valueLine);
    }
    return lines;
}

void InfoViewController::setInfoList(const QList<Line>& lines)
{
    // Stored before the model changes, because the delegate looks its lines up here by row number.
    m_infoList = lines;
    m_model->clear();
    for (int i = 0; i < m_infoList.size(); ++i) {
        auto* item = new QStandardItem;
        item->setData(i, kLineRole);
        // What the line says, for screen readers (the delegate draws the line itself).
        const Line& line = m_infoList.at(i);
        // A rating gets no item text; its number of stars exists only in the stored line.
        if (line.type == QLatin1String("String"))
            item->setText(line.value.toString());
        item->setEditable(false);
        item->setSelectable(false);
        m_model->appendRow(item);
    }
    m_tableView->viewport()->update();
}

void InfoViewController::updateInfoView(const platform::Notification& notification)
{
    // A notification without the rows key yields an empty list, which clears the panel.
    setInfoList(displayLines(notification.userInfo.value(QLatin1String(kRowsKey)).toList()));
}

QString InfoViewController::toolTipForRow(int row) const
{
    if (row < 0 || row >= m_infoList.size() || m_infoList.at(row).type != QLatin1String("String"))
        return {};
    const Line& line = m_infoList.at(row);
    const InfoTextCell cell = textCell(line);
    // The same insets as a value line's cell: a viewport 194 wide leaves 194 - 10 - 5 = 179 for
    // the text.
    const double available = m_tableView->viewport()->width() - kValueIndent - kRightInset;
    if (QFontMetricsF(cell.font()).horizontalAdvance(cell.strValue()) > available)
        return cell.strValue();
    return {};
}

void InfoViewController::adjustInfoView()
{
    // The list is a child of the panel and dies with it, so this check covers the list pointer as
    // well.
    if (!m_infoView)
        return;
    // Qt's top-left coordinates: the top margin is the list's y.
    const QRect fitted(kPanelInset, int(m_topMargin), std::max(0, m_infoView->width() - kPanelInset),
                       std::max(0, m_infoView->height() - int(m_topMargin) - int(m_bottomMargin)));
    // A panel of 200 by 100 gives the list x 6, y 4, width 194 and height 92. Panels smaller than
    // the margins give a size of 0, never a negative one.
    if (m_tableView->geometry() != fitted)
        m_tableView->setGeometry(fitted);
}
