/*
 * Builds a vertical stack of title view, body placeholder and jump control without margins or
 * gaps, all three children of this widget. Changing the body later just hands a view to the
 * placeholder, so the layout stays as built.
 */
#include "addons/calendar/views/CalendarMainViewController.h"

#include "addons/calendar/views/CalendarColors.h"
#include "addons/calendar/views/CalendarJumpControlViewController.h"
#include "addons/calendar/views/CalendarTitleView.h"

#include "common/contract/PlaceHolderView.h"

#include <QVBoxLayout>

CalendarMainViewController::CalendarMainViewController(QWidget* parent)
    : QWidget(parent)
    , m_titleView(new CalendarTitleView(this))
    , m_main(new PlaceHolderView(this))
    , m_jump(new CalendarJumpControlViewController(this))
{
    setObjectName(QStringLiteral("CalendarMainView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleView);
    // The stretch factor gives the body the spare height.
    layout->addWidget(m_main, 1);
    layout->addWidget(m_jump);
}

void CalendarMainViewController::setMainView(QWidget* view)
{
    m_main->setDisplayView(view);
}
