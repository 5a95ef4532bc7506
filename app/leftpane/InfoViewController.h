// The information panel below the navigation tree. It shows the rows that the view in the
// right pane sends through the host ("IDiraVudeInfoView"): each row as a heading line with
// its title and an indented value line, the value being text, a date or time in the user's
// locale, or a rating of up to five stars. Each list of rows replaces the last one; rows of
// the wrong shape show as empty lines, never as an error.
#pragma once

#include "platform/core/NotificationCenter.h"

#include <QList>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class QListView;
class QStandardItemModel;
class QWidget;

class InfoViewController {
public:
    static constexpr const char* kNotification = "Notification_InfoView_updateInfoView";
    static constexpr const char* kRowsKey = "updateInfoViewArray";

    // One line of the panel: the text (or, for a rating, the number of stars), its type
    // ("String" or "Rate"), and whether it is a heading (unset for a rating).
    struct Line {
        QVariant value;
        QString type;
        std::optional<bool> isTitle;
        bool operator==(const Line& other) const = default;
    };

    InfoViewController();
    ~InfoViewController();
    InfoViewController(const InfoViewController&) = delete;
    InfoViewController& operator=(const InfoViewController&) = delete;

    // The lines of a list of rows.
    static QList<Line> displayLines(const QVariantList& rows, const QLocale& locale = QLocale());
    // The medium date and time styles of a locale (the long style without weekday and time
    // zone, with short month names).
    static QString mediumDateFormat(const QLocale& locale);
    static QString mediumTimeFormat(const QLocale& locale);

    void updateInfoView(const platform::Notification& notification);
    void adjustInfoView();
    QWidget* infoView() const;
    QListView* infoTableView() const { return m_tableView; }
    QList<Line> infoList() const { return m_infoList; }
    void setInfoList(const QList<Line>& lines);
    // The tooltip of a line: its full text when the row's cell cuts it off; empty otherwise.
    QString toolTipForRow(int row) const;

private:
    QPointer<QWidget> m_infoView;
    QListView* m_tableView = nullptr;
    QStandardItemModel* m_model = nullptr;
    QList<Line> m_infoList;
    float m_topMargin = 0;
    float m_bottomMargin = 0;
    platform::ObserverId m_observer = 0;
};
