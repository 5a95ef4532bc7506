// The modal dialog in which the user gives the shown page, or every page, one of the four kinds
// of background the project's theme offers: a pattern, a solid colour (a preset or any colour),
// one of the project's photos, or none. It opens with the shown page's background selected and
// reports whether the choice differs from it.
#pragma once

#include "common/ui/ModalWindowController.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/view/ThumbnailViewItemInfo.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class GXColorMatrix;
class GXColorWell;
class QButtonGroup;
class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class BackgroundSelectDialogController : public ModalWindowController {
public:
    // The kinds as the radio rows' tags.
    enum Kind { kPattern = 0, kSolid = 1, kUser = 2, kNone = 3 };
    static constexpr qint32 kNoPresetColorTag = EditDataManagerBase::kNoPresetColorTag;

    struct CurrentBackground {
        QString file;
        std::optional<QColor> color;
        QString imagePath;
        qint32 defaultColorTag = kNoPresetColorTag;
    };
    // The image arrives on the list's icon once decoded.
    struct PictureThumbnail {
        QString fileFullPath;
        QImage image;
    };

    BackgroundSelectDialogController();
    ~BackgroundSelectDialogController() override;

    void setDataManager(EditDataManagerBase* dataManager) { m_dataManager = dataManager; }
    void setProjectFolderPath(const QString& path) { m_projectFolderPath = path; }
    void setCurrentBackground(const CurrentBackground& current) { m_current = current; }
    // The project's photos in material order.
    void setMaterials(const QStringList& paths) { m_materials = paths; }

    void showWindow() override;
    void windowDidLoad();

    // The kind row chosen; rows the theme lacks cannot be chosen.
    void backgroundTypeAction(int tag);
    // 0 the preset colours, 1 any colour.
    void doDefaultOrOptionColorMatrix(int tag);
    void okButtonAction();
    void cancelButtonAction();

    int backgroundType() const { return m_backgroundType; }
    QString selectedBackgroundFileName() const { return m_selectedFile; }
    std::optional<QColor> selectedBackgroundColor() const { return m_selectedColor; }
    // Null unless a photo background was chosen.
    QString selectedBackgroundImageFileName() const { return m_selectedImage; }
    qint32 selectedDefaultColorTag() const { return m_selectedDefaultColorTag; }
    bool isChanged() const { return m_isChanged; }
    bool forSinglePage() const { return m_forSinglePage; }
    const QList<ThumbnailViewItemInfo>& patterns() const { return m_patterns; }
    const QList<PictureThumbnail>& pictures() const { return m_pictures; }
    bool offersKind(int tag) const;

    QRadioButton* kindButton(int tag) const;
    QListWidget* patternListView() const { return m_patternList; }
    QListWidget* pictureListView() const { return m_pictureList; }
    QRadioButton* presetColorButton() const { return m_presetRow; }
    QRadioButton* freeColorButton() const { return m_freeRow; }
    GXColorMatrix* colorMatrix() const { return m_matrix; }
    GXColorWell* colorWell() const { return m_well; }
    QStackedWidget* kindPages() const { return m_pages; }
    QCheckBox* changeAllPageButton() const { return m_allPages; }
    QPushButton* okButton() const { return m_okButton; }

private:
    // OK only while the kind shown holds a choice: the dialog never shows a tile as if chosen
    // and then takes OK as nothing.
    void updateOkButton();
    void buildWindow();
    void loadLists();
    void deactivateColorPanel();

    EditDataManagerBase* m_dataManager = nullptr;
    QString m_projectFolderPath;
    CurrentBackground m_current;
    QStringList m_materials;
    QString m_solidName, m_userName, m_noneName;
    QList<ThumbnailViewItemInfo> m_patterns;
    QList<PictureThumbnail> m_pictures;
    bool m_loaded = false;
    // The shown page's solid colour is a preset.
    bool m_selectedDefaultColor = true;
    int m_backgroundType = kPattern;
    QString m_selectedFile;
    std::optional<QColor> m_selectedColor;
    QString m_selectedImage;
    qint32 m_selectedDefaultColorTag = 0;
    bool m_isChanged = false;
    bool m_forSinglePage = true;

    QButtonGroup* m_kinds = nullptr;
    QStackedWidget* m_pages = nullptr;
    QListWidget* m_patternList = nullptr;
    QListWidget* m_pictureList = nullptr;
    QRadioButton* m_presetRow = nullptr;
    QRadioButton* m_freeRow = nullptr;
    GXColorMatrix* m_matrix = nullptr;
    GXColorWell* m_well = nullptr;
    QCheckBox* m_allPages = nullptr;
    QPushButton* m_okButton = nullptr;
    // Set when the dialog goes: thumbnails still being decoded are dropped.
    std::shared_ptr<std::atomic<bool>> m_cancelThumbnails;
};
