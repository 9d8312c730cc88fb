#pragma once

#include "Core/ZuvoFoundation/Combine/AnyPublisher.h"
#include "Core/ZuvoFoundation/Combine/ValueType.h"

namespace zuvo {

/// Read-only stream of one-shot events; it has no current value.
template <class T>
class Event : public AnyPublisher<T>, public EventType {
public:
    explicit Event(AnyPublisher<T> impl) : AnyPublisher<T>(std::move(impl)) {}
};

}  // namespace zuvo
