// What the preferences window asks of each of its panes: show a settings part, make a new
// part from the pane's controls, and show the pane's default part.
#pragma once

#include <memory>

namespace platform {
class Object;
}

class ISettingsController {
public:
    virtual ~ISettingsController() = default;
    // A pane takes only an object of exactly its settings class and ignores anything else.
    virtual void setViewItemElements(const std::shared_ptr<platform::Object>& settings) = 0;
    virtual std::shared_ptr<platform::Object> viewItemElements() = 0;
    virtual void revertDefaultSettings(const std::shared_ptr<platform::Object>& settings) = 0;
};
