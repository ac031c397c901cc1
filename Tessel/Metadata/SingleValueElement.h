#pragma once

// What the element kinds holding one value object share (a simple value, a reference,
// a collection): the value, null or present, and its local-set bytes.

#include "Tessel/DataIO/DataSink.h"
#include "Tessel/Metadata/Element.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace Tessel::Metadata {

// `Value` is a Types::SimpleDataType (or a class derived from it).
template <typename Value>
class SingleValueElement : public Element {
public:
    bool isNull() const noexcept override { return !value_; }

    void clear() override { replace(nullptr); }

    std::size_t valueSize() const override { return value_ ? value_->serializedSize() : 0; }

    void writeValue(DataIO::DataSink& sink) const override {
        if (value_)
            value_->write(sink);
    }

protected:
    explicit SingleValueElement(ElementDescription description) : Element(std::move(description)) {}

    // The value, or null.
    const Value* held() const noexcept { return value_.get(); }
    Value* held() noexcept { return value_.get(); }

    // Takes `value` over (null clears the element) and tells the set.
    void replace(std::unique_ptr<Value> value) {
        value_ = std::move(value);
        valueChanged();
    }

private:
    std::unique_ptr<Value> value_;
};

} // namespace Tessel::Metadata
