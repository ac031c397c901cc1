#pragma once

// The message of the exception an action raises, for tests of error paths.

#include <string>
#include <utility>

namespace Tessel::TestSupport {

// Runs `action`; returns the message of the `Exception` it throws, or "(nothing thrown)".
// An exception of another type passes through, failing the test.
template <typename Exception, typename Action>
std::wstring thrownMessage(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const Exception& exception) {
        return exception.message();
    }
    return L"(nothing thrown)";
}

} // namespace Tessel::TestSupport
