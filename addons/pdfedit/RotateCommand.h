// Turns the selected pages by `angle` degrees (the controller turns by -90, a quarter turn
// clockwise); a full turn wraps to 0. The undo gives each turned page its former angle back,
// found by identity.
#pragma once

#include "addons/pdfedit/PDFCommand.h"

#include <QList>

class RotateCommand : public PDFCommand {
public:
    explicit RotateCommand(double angle) : m_angle(angle) { }

    void execute(GXCollectionView* list) override;
    void undo() override;

    double angle() const { return m_angle; }
    const QList<double>& oldAngleArray() const { return m_oldAngleArray; }

private:
    static void refresh(GXCollectionView* list, const GXCollectionViewItemObjectPtr& object);

    double m_angle = 0;
    QList<double> m_oldAngleArray;
    GXObjectList m_rotated;
};
