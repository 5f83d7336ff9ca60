// The hub's main switch as its menu item sees it.
#pragma once

namespace aerolane::nexus {

class MainSwitchControl {
public:
    virtual ~MainSwitchControl() = default;
    virtual bool IsOn() const = 0;
    virtual void Toggle() = 0;
};

}  // namespace aerolane::nexus
