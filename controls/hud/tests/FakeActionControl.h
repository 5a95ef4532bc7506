// An action control with attributes given in code and a selection rule of the test's choice;
// either query can be made to fail.
#pragma once

#include "common/contract/ActionControl.h"

#include <QColor>
#include <QImage>

#include <functional>
#include <memory>

class FakeActionControl : public ActionControl {
public:
    explicit FakeActionControl(QVariantMap attributes)
        : m_attributes(std::move(attributes))
    {
    }

    StatusCode attributes(QVariantMap* out) const override
    {
        if (!out)
            return kStatusInvalidArgument;
        ++attributeCalls;
        if (failAttributes || (failAttributesAfter >= 0 && attributeCalls > failAttributesAfter))
            return kStatusFailure;
        *out = m_attributes;
        return kStatusOK;
    }

    StatusCode canExecute(const QVariantList& selection, bool* result) override
    {
        ++canExecuteCalls;
        lastSelection = selection;
        if (failCanExecute)
            return kStatusFailure;
        *result = rule(selection);
        return kStatusOK;
    }

    bool failAttributes = false;
    // Answers this many attribute queries, then fails (-1: never).
    int failAttributesAfter = -1;
    mutable int attributeCalls = 0;
    bool failCanExecute = false;
    // By default the action runs on any non-empty selection.
    std::function<bool(const QVariantList&)> rule = [](const QVariantList& s) { return !s.isEmpty(); };
    int canExecuteCalls = 0;
    QVariantList lastSelection;

private:
    QVariantMap m_attributes;
};

inline QImage solidImage(const QColor& colour, QSize size = {40, 36})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A control of `kind` for `liaison`, captions "<liaison> caption" and "<liaison> entry",
// with the five state icons in five distinct colours.
inline std::shared_ptr<FakeActionControl> makeControl(const QString& kind, const QString& liaison,
                                                      const QString& toolTip = {})
{
    QVariantMap a;
    a.insert(ActionControl::kControlType, kind);
    if (!liaison.isNull())
        a.insert(ActionControl::kLiaisonActionType, liaison);
    a.insert(ActionControl::kCaption, liaison + QStringLiteral(" caption"));
    a.insert(ActionControl::kSubCaption, liaison + QStringLiteral(" entry"));
    if (!toolTip.isEmpty())
        a.insert(ActionControl::kToolTip, toolTip);
    a.insert("IconImage", solidImage(QColor(200, 0, 0)));
    a.insert("IconImageMouseOver", solidImage(QColor(0, 200, 0)));
    a.insert("IconImageButtonDown", solidImage(QColor(0, 0, 200)));
    a.insert("IconImageHold", solidImage(QColor(200, 200, 0)));
    a.insert("IconImageDisable", solidImage(QColor(60, 60, 60)));
    a.insert("SubIconImage", solidImage(QColor(0, 200, 200), {16, 16}));
    return std::make_shared<FakeActionControl>(a);
}
