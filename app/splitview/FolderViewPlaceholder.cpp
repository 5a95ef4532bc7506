#include "app/splitview/FolderViewPlaceholder.h"

#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"
#include "app/splitview/AddOnViewController.h"

#include "common/contract/ActionControl.h"
#include "common/contract/PlaceHolderView.h"
#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXColorMaker.h"
#include "controls/appearance/GXFontColors.h"

#include "common/util/FileUtility.h"
#include "platform/core/PropertyList.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The empty folder area: the view's background with a short note in its middle.
class EmptyFolderArea : public QWidget {
public:
    explicit EmptyFolderArea(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), GXBasicWindowColors::areaBackgroundColor());
        painter.setPen(GXColorMaker::grey(150));
        painter.setFont(interfaceFont(12));
        painter.drawText(rect(), Qt::AlignCenter, HostBundle::text("FolderView_Empty"));
    }
};

} // namespace

FolderViewPlaceholder::FolderViewPlaceholder(DiraVudeController& host)
    : m_host(host)
{
    m_frame = new QWidget;
    m_frame->setObjectName(QStringLiteral("oFolderViewFrame"));
    m_controlView = new QWidget;
    m_controlView->setObjectName(QStringLiteral("folderControlView"));
    m_addOnViewController = std::make_unique<AddOnViewController>(host, *this);
}

FolderViewPlaceholder::~FolderViewPlaceholder()
{
    m_addOnViewController.reset();
    delete m_frame.data();
    delete m_controlView.data();
}

QWidget* FolderViewPlaceholder::view() const
{
    return m_frame.data();
}

QWidget* FolderViewPlaceholder::controlView() const
{
    return m_controlView.data();
}

void FolderViewPlaceholder::setPlaceViews()
{
    const auto defaults = platform::PropertyList::readDictionaryFile(m_host.defaultSettingsFilePath());
    m_actionButtonInfo = defaults ? defaults->value(QStringLiteral("DefaultSettings")).toMap().value(QStringLiteral("ActionButtonInfo")).toMap()
                                  : QVariantMap();
    auto* layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_folderPlace = new PlaceHolderView(m_frame);
    m_folderPlace->setObjectName(QStringLiteral("oFolderViewPlace"));
    m_folderPlace->setDisplayView(makeFolderArea());
    layout->addWidget(m_folderPlace, 1);
    QWidget* area = m_addOnViewController->addOnView();
    area->setFixedHeight(AddOnViewController::kAreaHeight);
    layout->addWidget(area);
    m_addOnViewController->setActionButton();
    m_addOnViewController->setButtonEnabled(false);
    fillControlView(m_controlView);
}

QWidget* FolderViewPlaceholder::makeFolderArea()
{
    return new EmptyFolderArea;
}

bool FolderViewPlaceholder::canAccessFolder(const QString& path, int mode, bool showAlert)
{
    const QFileInfo info(path);
    qint32 message = 0;
    if (!info.exists() || !info.isDir())
        message = kMessageNotAFolder;
    else if (!FileUtility::hasPermission(path, mode))
        message = kMessageAccessDenied;
    if (message && showAlert)
        m_host.showMessageWithID(message, m_host.mainWindow());
    return message == 0;
}

bool FolderViewPlaceholder::readsFileContent(const ActionControl* control)
{
    QVariantMap attributes;
    if (!control || control->attributes(&attributes) != kStatusOK)
        return false;
    static const QStringList kContentCommands { QStringLiteral("Mendra"), QStringLiteral("Effect"),
                                                QStringLiteral("PDFEdit"), QStringLiteral("OCRLink") };
    return kContentCommands.contains(attributes.value(QLatin1String(ActionControl::kLiaisonActionType)).toString());
}
