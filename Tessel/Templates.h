#pragma once

// Small templates shared across the libraries: a checked shared pointer and the
// failure path of enforcement checks.

#include "Tessel/Exceptions.h"

#include <memory>
#include <string>
#include <utility>

namespace Tessel::Templates {

// Tag naming the thread-safe (atomic) reference count, the only policy offered.
struct LockedCounter {};

// Shared ownership of a T. Dereferencing an empty pointer throws
// Exceptions::Assertion with the message "px_ != 0".
template <typename T, typename Counter = LockedCounter>
class SharedPtr {
public:
    SharedPtr() = default;
    explicit SharedPtr(T* pointer) : px_(pointer) {}
    SharedPtr(std::shared_ptr<T> pointer) : px_(std::move(pointer)) {}
    template <typename U>
    SharedPtr(const SharedPtr<U, Counter>& other) : px_(other.shared()) {}
    template <typename U>
    SharedPtr(SharedPtr<U, Counter>&& other) noexcept : px_(std::move(other.px_)) {}

    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }
    T* get() const noexcept { return px_.get(); }
    explicit operator bool() const noexcept { return px_ != nullptr; }
    void reset() noexcept { px_.reset(); }
    const std::shared_ptr<T>& shared() const noexcept { return px_; }

    friend bool operator==(const SharedPtr& a, const SharedPtr& b) { return a.px_ == b.px_; }
    friend bool operator!=(const SharedPtr& a, const SharedPtr& b) { return a.px_ != b.px_; }

private:
    T* checked() const {
        if (!px_)
            throw Exceptions::Assertion(L"px_ != 0", __FILE__, __LINE__);
        return px_.get();
    }

    template <typename U, typename C>
    friend class SharedPtr;

    std::shared_ptr<T> px_;
};

// Throws E whose message is `expression` + ": " + `message`, at file and line.
template <typename E>
[[noreturn]] void enforcementFailed(const std::wstring& expression, const std::wstring& message,
                                    const char* file, int line) {
    throw E(expression + L": " + message, file, line);
}

} // namespace Tessel::Templates

// Raises `ExceptionType` through enforcementFailed when `condition` is false; the
// message is the condition's text, ": " and `message`.
#define TESSEL_ENFORCE(condition, ExceptionType, message)                                          \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::Tessel::Templates::enforcementFailed<ExceptionType>(L"" #condition, message,         \
                                                                  __FILE__, __LINE__);             \
    } while (false)
