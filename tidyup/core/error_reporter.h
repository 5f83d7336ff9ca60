// Where the clean-up reports a failure to the user.
#pragma once

namespace aerolane::tidyup {

class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;

    virtual void ShowError(const char* text) = 0;
};

}  // namespace aerolane::tidyup
