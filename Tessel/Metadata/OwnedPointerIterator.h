/*
 * Wraps a vector's constant iterator and turns the unique_ptr it stands on into a plain pointer.
 * Moves and comparisons go straight to the wrapped iterator, so the vector's rules apply:
 * reallocation invalidates it, and two iterators can be compared only within the same vector.
 */
#pragma once

// Iteration over a sequence of owning pointers that hands out plain pointers, so
// callers walk the objects without seeing (or taking) their ownership.

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace Tessel::Metadata {

// Constness covers the owning pointers, not the objects: callers cannot reseat or release an
// element but can modify it. Dereferencing returns the pointer by value, which is why reference is
// a plain T*.
template <typename T>
class OwnedPointerIterator {
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;

public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    OwnedPointerIterator() = default;
    explicit OwnedPointerIterator(Base base) : base_(base) {}

    T* operator*() const { return base_->get(); }
    // The offset counts from the current position and is not checked against the end.
    T* operator[](difference_type offset) const { return base_[offset].get(); }

    OwnedPointerIterator& operator++() {
        ++base_;
        return *this;
    }
    OwnedPointerIterator operator++(int) { return OwnedPointerIterator(base_++); }
    OwnedPointerIterator& operator--() {
        --base_;
        return *this;
    }
    OwnedPointerIterator operator--(int) { return OwnedPointerIterator(base_--); }
    OwnedPointerIterator& operator+=(difference_type offset) {
        base_ += offset;
        return *this;
    }
    OwnedPointerIterator& operator-=(difference_type offset) {
        base_ -= offset;
        return *this;
    }
    // The iterator is taken by value, so advancing it leaves the caller's own in place.
    friend OwnedPointerIterator operator+(OwnedPointerIterator it, difference_type offset) {
        return it += offset;
    }
    friend OwnedPointerIterator operator-(OwnedPointerIterator it, difference_type offset) {
        return it -= offset;
    }
    friend difference_type operator-(const OwnedPointerIterator& a, const OwnedPointerIterator& b) {
        return a.base_ - b.base_;
    }
    friend bool operator==(const OwnedPointerIterator& a, const OwnedPointerIterator& b) {
        return a.base_ == b.base_;
    }
    friend bool operator!=(const OwnedPointerIterator& a, const OwnedPointerIterator& b) {
        return a.base_ != b.base_;
    }
    friend bool operator<(const OwnedPointerIterator& a, const OwnedPointerIterator& b) {
        return a.base_ < b.base_;
    }

private:
    // The braces value-initialise the base, so two default-constructed iterators compare equal;
    // neither may be dereferenced.
    Base base_{};
};

} // namespace Tessel::Metadata
