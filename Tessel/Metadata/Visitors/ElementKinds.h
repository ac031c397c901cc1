#pragma once

// The six kinds of element that the element visitors tell apart.

namespace Tessel::Metadata {
class SimpleElement;
class ArrayElement;
class BatchElement;
class ReferenceElement;
class ArrayReferenceElement;
class BatchReferenceElement;
} // namespace Tessel::Metadata
