/*
 * Builds the dark player pane: the movie on top, then the slider with its time, the row of
 * buttons, and an empty holder for the frame strip. The constructor makes the widgets as children
 * of the pane or of its movie view, so Qt deletes them with it, and the getters hand them out for
 * a controller to wire up. Apart from painting its background, the code only acts again when
 * initLiaisonButton binds the layout print button to an action of the host.
 */
#include "addons/moviecapture/MovieCapturePlayerView.h"

#include "addons/moviecapture/MovieCaptureAVPlayerView.h"
#include "addons/moviecapture/MovieCaptureSlider.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "common/ui/InterfaceFont.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The key is read as Latin-1, so only plain string-table names belong here, not text to be shown.
QString text(const char* key)
{
    return MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key));
}

// A template because the row mixes GXActionButton and GXHUDButton, which must look alike and still
// come back as their own type.
template <class Button>
Button* actionButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    // A captioned button; the icon of an action control replaces it when one is bound.
    button->setText(text(caption));
    button->setBordered(true);
    // Reads the caption back from the button, so it has to follow setText.
    button->setAccessibleName(button->text());
    // Reached with Tab but not focused by a click, so clicking a button leaves the keyboard focus
    // where it was, for instance on the slider.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(96, 24);
    // Starts disabled: nothing is captured or selected yet, and the controller's
    // updateStripButtons enables it later.
    button->setEnabled(false);
    return button;
}

} // namespace

MovieCapturePlayerView::MovieCapturePlayerView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlayerView"));
    m_movieCenteringView = new GXCenteringView(this);
    m_movieCenteringView->setObjectName(QStringLiteral("movieCenteringView"));
    m_movieCenteringView->setAccessibleName(text("IDS_A11Y_MOVIE"));
    // The movie view is a child of the centring view, which is then told to treat it as its
    // target.
    m_avPlayerView = new MovieCaptureAVPlayerView(m_movieCenteringView);
    m_movieCenteringView->setTargetView(m_avPlayerView);
    // A movie is fitted, never shown above its natural size, and not scrolled by hand.
    m_movieCenteringView->setMargin(10);
    m_movieCenteringView->setScale(1.0);
    m_movieCenteringView->setMaxScale(1.0);
    m_movieCenteringView->setHandScroll(false);
    m_movieCenteringView->setFit(true);
    // The same grey that paintEvent fills the pane with, so no edge shows between the movie area
    // and its surroundings. Change both together.
    QPalette dark = m_movieCenteringView->viewport()->palette();
    dark.setColor(QPalette::Window, QColor(32, 32, 36));
    dark.setColor(QPalette::Base, QColor(32, 32, 36));
    m_movieCenteringView->viewport()->setPalette(dark);
    m_movieCenteringView->setFrameShape(QFrame::NoFrame);

    // The slider takes over the cell through the unique_ptr; movieSliderCell() lends a plain
    // pointer that must not be deleted.
    m_movieSlider = new MovieCaptureSlider(std::make_unique<MovieCaptureSliderCell>(), this);
    m_movieSlider->setObjectName(QStringLiteral("playerMovieSlider"));
    m_movieSlider->setToolTip(text("TOOLTIP_MOVIE_SLIDER"));
    m_movieSlider->setAccessibleName(m_movieSlider->toolTip());
    m_movieSlider->setFocusPolicy(Qt::StrongFocus);
    m_playTimeText = new QLabel(this);
    m_playTimeText->setObjectName(QStringLiteral("playTimeText"));
    m_playTimeText->setStyleSheet(QStringLiteral("color: rgb(215,215,215);"));
    // Fixed-pitch digits, a fixed width and right alignment keep the time from shifting while it
    // runs.
    m_playTimeText->setFont(interfaceFixedFont(12));
    m_playTimeText->setFixedWidth(96);
    m_playTimeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Time zero (value 0 at scale 600), shown until the controller writes a real time.
    m_playTimeText->setText(MovieCaptureUtility::labelForCurrentTime({0, 600, 1, 0}));

    m_layoutPrintButton = actionButton<GXActionButton>(this, "layoutPrintButton", "IDS_ACTION_LAYOUT_PRINT");
    m_mendraButton = actionButton<GXHUDButton>(this, "mendraButton", "IDS_ACTION_CORRECT");
    m_mixButton = actionButton<GXHUDButton>(this, "mixButton", "IDS_ACTION_MIX");
    m_sortButton = actionButton<GXHUDButton>(this, "sortButton", "IDS_ACTION_SORT");
    m_saveAsButton = actionButton<GXHUDButton>(this, "saveAsButton", "IDS_MENU_SAVE");
    m_printButton = actionButton<GXHUDButton>(this, "printButton", "IDS_MENU_PRINT");

    // Left empty here: the controller puts its own layout with the grid of frames into it.
    m_thumbnailPlaceHolderView = new QWidget(this);
    m_thumbnailPlaceHolderView->setObjectName(QStringLiteral("thumbnailPlaceHolderView"));
    m_thumbnailPlaceHolderView->setFixedHeight(kStripHeight);

    auto* sliderRow = new QHBoxLayout;
    sliderRow->setContentsMargins(12, 4, 12, 0);
    sliderRow->addWidget(m_movieSlider, 1);
    sliderRow->addWidget(m_playTimeText, 0, Qt::AlignTop);
    // As high as the slider's base part and aligned to the top, so the time stays level with that
    // part even when the slider is taller.
    m_playTimeText->setFixedHeight(MovieCaptureSliderCell::kBaseHeight);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(12, 2, 12, 4);
    buttonRow->setSpacing(6);
    // The list type is spelled out because the buttons have two different classes, from which no
    // common type would be deduced.
    for (QWidget* button : std::initializer_list<QWidget*> {m_layoutPrintButton, m_mendraButton, m_mixButton, m_sortButton})
        buttonRow->addWidget(button);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_saveAsButton);
    buttonRow->addWidget(m_printButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The only row with a stretch, so extra height goes to the movie while the strip keeps its 150
    // pixels.
    layout->addWidget(m_movieCenteringView, 1);
    layout->addLayout(sliderRow);
    layout->addLayout(buttonRow);
    layout->addWidget(m_thumbnailPlaceHolderView);
}

MovieCaptureSliderCell* MovieCapturePlayerView::movieSliderCell() const
{
    return m_movieSlider->cell();
}

// Goes from host to liaison interface to list of controls to the one wanted; a null host or a
// failure at any of these steps leaves the button untouched.
void MovieCapturePlayerView::initLiaisonButton(IDiraVudeInterface* host)
{
    auto* liaison = host ? host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")) : nullptr;
    if (!liaison)
        return;
    QList<std::shared_ptr<ActionControl>> controls;
    // Zero means success here; any other result drops the list.
    if (liaison->enumActionControl(&controls) != 0)
        return;
    if (auto control = GXActionButton::findActionControl(controls, QStringLiteral("MovieLayoutPrint")))
        m_layoutPrintButton->applyActionControl(control);
}

// Paints back to front: the pane, the darker strip over it, then a line along the strip's top
// edge.
void MovieCapturePlayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(32, 32, 36));
    // The holder is a direct child, so its geometry is already in this widget's coordinates.
    const QRect strip = m_thumbnailPlaceHolderView->geometry();
    painter.fillRect(strip, QColor(22, 22, 25));
    painter.setPen(QColor(12, 12, 14));
    painter.drawLine(strip.topLeft(), strip.topRight());
}
