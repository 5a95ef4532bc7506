// The modal dialog in which the user picks the theme of a print project, its paper size and
// orientation, and whether the photos are placed automatically. It serves a new project (no
// data manager: OK copies the theme into the new project folder) and a theme change of the
// open project (OK saves the project, moves its theme data aside for undo and copies the new
// theme in; the caller rebuilds the pages).
#pragma once

#include "common/ui/ModalWindowController.h"
#include "editor/view/CastViewItemInfo.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class EditDataManagerBase;
class ProjectDataEvacuater;
class ProjectFileManager;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class ThemeListDialogController : public ModalWindowController {
public:
    static inline const QString kUnsetPaperSize = QStringLiteral("Unset_PaperSize_Id");
    static inline const QString kUnsetOrientation = QStringLiteral("Unset_Orientation_Id");
    // Below this many free bytes a theme is not applied.
    static constexpr qint64 kMinimumFreeBytes = 10'000'000;

    struct Choice {
        QString name;
        QString display;
    };
    struct PaperChoice {
        Choice size;
        QList<Choice> orientations;
    };
    struct ThemeItem {
        QString themeId;
        QString name;
        QImage image;
        QVariantMap themeInfo;
        QList<PaperChoice> paperSizeList;
    };

    ThemeListDialogController();
    ~ThemeListDialogController() override;

    void setDataManager(EditDataManagerBase* dataManager) { m_dataManager = dataManager; }
    void setProjectFileManager(ProjectFileManager* files) { m_projectFileManager = files; }
    void setImageFilePaths(const QStringList& paths) { m_imageFilePaths = paths; }
    void setIsDisplayCast(bool display) { m_isDisplayCast = display; }

    // Builds the window and its lists (once), then runs it modally.
    void showWindow() override;
    void windowDidLoad();

    // The user's choices, as the list and the pop-ups make them.
    void selectTheme(int index);
    void selectPaperSize(int index);
    void selectPaperOrientation(int index);
    // False while the dialog stays open (no paper chosen).
    bool okButtonAction();
    void cancelButtonAction();

    const QList<ThemeItem>& themeItems() const { return m_items; }
    QString selectedThemeID() const { return m_selectedThemeID; }
    const Choice& selectedPaperSize() const { return m_selectedPaperSize; }
    const Choice& selectedPaperOrientation() const { return m_selectedPaperOrientation; }
    bool selectedPaperOrientationBool() const { return m_selectedPaperOrientationBool; }
    bool isAutoLayout() const { return m_isAutoLayout; }
    bool isChanged() const { return m_isChanged; }
    quint32 error() const { return m_error; }
    // The paper sizes the pop-up offers for the selected theme, the unset entry first.
    const QList<PaperChoice>& paperSizeChoices() const { return m_paperSizes; }
    const QList<Choice>& orientationChoices() const { return m_orientations; }

    QListWidget* themeListView() const { return m_themeList; }
    QComboBox* paperSizePopup() const { return m_paperPopup; }
    QComboBox* paperOrientationPopup() const { return m_orientationPopup; }
    QCheckBox* autoLayoutButton() const { return m_autoLayout; }
    QPushButton* okButton() const { return m_okButton; }

    // ---- The cast list: the people of the project's photos and their priorities ------------
    // Loaded and saved even when the list is hidden.
    void loadCastList();
    // Writes the priorities into the project's layout information and counts the use.
    void saveCastList();
    bool isChangedCastGroup() const;
    const QList<CastViewItemInfo>& castItems() const { return m_castItems; }
    // The priority pop-up of a person changed.
    void setCastGroup(int index, int group);
    const QStringList& personGroups() const { return m_personGroups; }
    QListWidget* castListView() const { return m_castList; }
    QPushButton* helpButton() const { return m_helpButton; }
    // Opens the web manual's page on choosing a theme and the main people.
    void helpButtonAction();

    // Free space test of the startup volume; tests put a full disk here.
    using FreeSpace = std::function<bool(qint64 bytes)>;
    static void setFreeSpaceForTesting(FreeSpace check);

private:
    void buildWindow();
    void loadThemeItems();
    void getCurrentThemeInfo();
    void setDefaultValue(const QString& themeId, const QString& paperSize, const QString& orientation);
    void paperSizeDidChange();
    void refreshPopups();
    bool isChangedTheme() const;
    void apply();
    void writeAddOnSettingsFile();
    QString localized(const QString& key) const;
    Choice unsetSize() const;
    static Choice unsetOrientation();

    EditDataManagerBase* m_dataManager = nullptr;
    ProjectFileManager* m_projectFileManager = nullptr;
    QStringList m_imageFilePaths;
    bool m_isDisplayCast = false;
    bool m_loaded = false;

    QList<ThemeItem> m_items;
    QList<PaperChoice> m_paperSizes;
    QList<Choice> m_orientations;
    QString m_selectedThemeID;
    Choice m_selectedPaperSize;
    Choice m_selectedPaperOrientation;
    bool m_selectedPaperOrientationBool = false;
    bool m_isAutoLayout = true;
    QString m_currentThemeId, m_currentPaperSize, m_currentPaperOrientation;
    QString m_lastThemeId;
    bool m_isChanged = false;
    quint32 m_error = 0;
    bool m_updating = false;
    // Kept for a roll-back when the new theme cannot be written after the move aside.
    std::shared_ptr<ProjectDataEvacuater> m_evacuater;

    QListWidget* m_themeList = nullptr;
    QComboBox* m_paperPopup = nullptr;
    QComboBox* m_orientationPopup = nullptr;
    QCheckBox* m_autoLayout = nullptr;
    QPushButton* m_okButton = nullptr;
    QLabel* m_guidance = nullptr;
    QStringList m_personGroups;
    QList<CastViewItemInfo> m_castItems;
    QListWidget* m_castList = nullptr;
    QPushButton* m_helpButton = nullptr;
};
