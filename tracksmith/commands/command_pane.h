// A pane of a document window that carries out commands for the child frame
// and answers their enabled and checked state.
#pragma once

namespace aerolane::tracksmith {

class CommandPane {
public:
    virtual ~CommandPane() = default;
    virtual bool HandlesCommand(int id) const = 0;
    virtual bool IsCommandEnabled(int id) const = 0;
    virtual bool IsCommandChecked(int id) const = 0;
    virtual bool ExecuteCommand(int id) = 0;

protected:
    CommandPane() = default;
    CommandPane(const CommandPane&) = default;
    CommandPane& operator=(const CommandPane&) = default;
};

}  // namespace aerolane::tracksmith
