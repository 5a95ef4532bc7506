// What the data model asks of the material list of the edit screen: the project's images in
// display order and their in-use marks.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class UndoManager;
}

class IMaterialList {
public:
    virtual ~IMaterialList() = default;
    // Full paths of the materials in display order.
    virtual QStringList settingMaterialItemOrder() const = 0;
    virtual int materialCount() const = 0;
    // -1 when the list has no thumbnail of that path.
    virtual int indexOfThumbnail(const QString& path) const = 0;
    virtual void removeThumbnails(const QStringList& paths) = 0;
    // The materials of these paths are marked as used.
    virtual void setRegistrationMarksWithPathArray(const QStringList& paths) = 0;
    // The project's undo manager, not owned.
    virtual void setUndoManager(platform::UndoManager* undoManager) = 0;
    // Makes items of the paths; with `isDoAdd` the addition is one undo step and the items
    // are selected with the focus on `focusIndex` of them (negative: none).
    virtual void addThumbnails(const QStringList& paths, bool isDoAdd, int focusIndex) { (void)paths, (void)isDoAdd, (void)focusIndex; }
    // The paths of the last addition that became items, and those that could not be read.
    virtual QStringList validImages() const { return {}; }
    virtual QStringList invalidImages() const { return {}; }
    virtual void clearAddedImages() {}
    // The pictures of these materials read again (their files were rewritten).
    virtual void reloadThumbnails(const QStringList& paths) { (void)paths; }
    bool hasInvalidImage() const { return !invalidImages().isEmpty(); }
    // The list holds 1000 or more materials.
    virtual bool isMaterialImageNumberExceedLimit() const { return materialCount() > 999; }
};
