// A name field of the person screens: the registered persons drop down as the user types
// (with their faces, so that two of one name can be told apart); Return, Tab or leaving the
// field hands the typed name, or the person picked from the list, to `onNamed` on the next
// pass of the event loop; Escape restores the text and names nothing.
#pragma once

#include "controls/text/GXComplementTextField.h"

#include <functional>
#include <optional>

class PersonNameField : public GXComplementTextField, public GXComplementTextFieldDelegate {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& text, std::optional<qint64> pickedPersonId)>;

    explicit PersonNameField(QWidget* parent = nullptr);

    void setOnNamed(Handler handler) { m_onNamed = std::move(handler); }
    // The registered persons from the catalog, with their primary faces at 20 pixels.
    static QList<std::shared_ptr<GXComplementItem>> registeredCandidates();
    void refreshCandidates() { setComplementItems(registeredCandidates()); }
    // Hands over what the field holds now (for Return).
    void commit();

    void complementTextFieldDidItemSelect(GXComplementTextField* field,
                                          const std::shared_ptr<GXComplementItem>& item) override;
    void complementTextFieldDidEndEditing(GXComplementTextField* field, const QString& text) override;

private:
    Handler m_onNamed;
    std::optional<qint64> m_picked;
};
