/*
 * Turns clicks on the page buttons into moves of one current page number and has the derived
 * preview follow. A button action checks the bounds, changes the number and calls pageDidChange,
 * which brings the guides and buttons up to date before the derived class's hooks run. The page
 * bar is optional: its widgets stay null until makePageBar has run, so the methods that touch them
 * later test for null. The base setters of the page numbers only store them, so setPageNumber and
 * setEnabledPageButton must follow to show a new value.
 */
#include "printplugin/preview/PreviewControllerBase.h"

#include "printplugin/base/PrintHelperBundle.h"

#include "controls/hud/GXHUDButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

PreviewControllerBase::PreviewControllerBase(QObject* parent)
    : QObject(parent)
{
}

PreviewControllerBase::~PreviewControllerBase()
{
    // The guarded pointer is null if a parent widget has already destroyed the view, and the
    // delete then does nothing.
    delete m_view.data();
}

QWidget* PreviewControllerBase::view()
{
    // Made here and not in the constructor, where the derived class's makeView could not be
    // reached yet. If the view was destroyed elsewhere, the pointer is null again and a new one is
    // made.
    if (!m_view)
        m_view = makeView();
    return m_view;
}

QWidget* PreviewControllerBase::makePageBar(QWidget* parent, bool groupTips)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("pageBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Appended to the tip's key, not its text: PageDownPanelToolTipHead becomes
    // PageDownPanelToolTipHeadGroup.
    const QString suffix = groupTips ? QStringLiteral("Group") : QString();
    auto button = [&](const char* image, const char* tip, const char* name) {
        auto* b = new GXHUDButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setPartsImage(PrintHelperBundle::partsImage(QLatin1String(image)));
        b->setToolTip(PrintHelperBundle::localizedString(QLatin1String(tip) + suffix));
        b->setFixedSize(24, 20);
        return b;
    };
    m_firstPageButton = button("Preview_Button_MoveHead", "PageDownPanelToolTipHead", "firstPageButton");
    m_previousPageButton = button("Preview_Button_MoveBack", "PageDownPanelToolTipBack", "previousPageButton");
    m_nextPageButton = button("Preview_Button_MoveForward", "PageDownPanelToolTipNext", "nextPageButton");
    m_lastPageButton = button("Preview_Button_MoveTail", "PageDownPanelToolTipTail", "lastPageButton");
    m_currentGuide = new QLabel(bar);
    m_currentGuide->setObjectName(QStringLiteral("currentPageNumberGuide"));
    m_currentGuide->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_currentGuide->setMinimumWidth(28);
    m_slashImage = new QLabel(QStringLiteral("/"), bar);
    m_totalGuide = new QLabel(bar);
    m_totalGuide->setObjectName(QStringLiteral("totalPageNumberGuide"));
    m_totalGuide->setMinimumWidth(28);
    row->addStretch(1);
    row->addWidget(m_firstPageButton);
    row->addWidget(m_previousPageButton);
    row->addWidget(m_currentGuide);
    row->addWidget(m_slashImage);
    row->addWidget(m_totalGuide);
    row->addWidget(m_nextPageButton);
    row->addWidget(m_lastPageButton);
    row->addStretch(1);
    connect(m_firstPageButton, &QAbstractButton::clicked, this, [this] { firstPageButtonAction(); });
    connect(m_previousPageButton, &QAbstractButton::clicked, this, [this] { previousPageButtonAction(); });
    connect(m_nextPageButton, &QAbstractButton::clicked, this, [this] { nextPageButtonAction(); });
    connect(m_lastPageButton, &QAbstractButton::clicked, this, [this] { lastPageButtonAction(); });
    return bar;
}

void PreviewControllerBase::setPageNumber()
{
    if (m_currentGuide)
        m_currentGuide->setText(QString::number(m_currentPageNumber));
    if (m_totalGuide)
        m_totalGuide->setText(QString::number(m_totalPageNumber));
}

// On page 1 of 3 only next and last are enabled, on page 2 all four, and on page 1 of 1 none.
void PreviewControllerBase::setEnabledPageButton()
{
    auto set = [](GXHUDButton* button, bool enabled) {
        if (button && button->isEnabled() != enabled)
            button->setEnabled(enabled);
    };
    set(m_firstPageButton, m_currentPageNumber > 1);
    set(m_previousPageButton, m_currentPageNumber > 1);
    set(m_nextPageButton, m_currentPageNumber < m_totalPageNumber);
    set(m_lastPageButton, m_currentPageNumber < m_totalPageNumber);
}

void PreviewControllerBase::pageDidChange()
{
    setPageNumber();
    setEnabledPageButton();
    // The hook runs before updatePreview, so a derived class can adjust its state to the new page
    // before the preview is drawn.
    currentPageDidChange();
    updatePreview();
}

void PreviewControllerBase::firstPageButtonAction()
{
    if (m_currentPageNumber >= 2) {
        m_currentPageNumber = 1;
        pageDidChange();
    }
}

void PreviewControllerBase::previousPageButtonAction()
{
    // The numbers are unsigned, so without this bound a step back from 0 would wrap to a huge page
    // number.
    if (m_currentPageNumber >= 2) {
        --m_currentPageNumber;
        pageDidChange();
    }
}

void PreviewControllerBase::nextPageButtonAction()
{
    if (m_currentPageNumber < m_totalPageNumber) {
        ++m_currentPageNumber;
        pageDidChange();
    }
}

void PreviewControllerBase::lastPageButtonAction()
{
    // A total of 0 also stops here, so the current page never moves down to it.
    if (m_currentPageNumber < m_totalPageNumber) {
        m_currentPageNumber = m_totalPageNumber;
        pageDidChange();
    }
}

void PreviewControllerBase::setPageControlsHidden(bool hidden)
{
    for (QWidget* w : std::initializer_list<QWidget*> {m_firstPageButton, m_previousPageButton, m_nextPageButton,
                                                       m_lastPageButton, m_currentGuide, m_totalGuide, m_slashImage})
        if (w)
            w->setHidden(hidden);
}
