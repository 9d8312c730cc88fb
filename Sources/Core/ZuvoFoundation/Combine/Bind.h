#pragma once

#include "Core/ZuvoFoundation/Combine/CurrentValueSubject.h"
#include "Core/ZuvoFoundation/Combine/ValueSubject.h"

namespace zuvo {

/// Binds `subject` and `other` both ways: afterwards both hold `subject`'s value
/// and a send on either side reaches the other. The echo ends because values coming back from
/// `other` pass a duplicate filter. Cancelling the handle ends both directions.
template <class T>
    requires std::equality_comparable<T>
AnyCancellable bind(const std::shared_ptr<CurrentValueSubject<T>>& subject,
                    const std::shared_ptr<CurrentValueSubject<T>>& other) {
    auto forward = subject->eraseToAnyPublisher().subscribe(other);
    auto backward = other->eraseToAnyPublisher().dropFirst(1).removeDuplicates().subscribe(subject);
    auto handles = std::make_shared<std::pair<AnyCancellable, AnyCancellable>>(std::move(forward), std::move(backward));
    return AnyCancellable([handles] {
        handles->first.cancel();
        handles->second.cancel();
    });
}

template <class T>
    requires std::equality_comparable<T>
AnyCancellable bind(const ValueSubject<T>& subject, const ValueSubject<T>& other) {
    return bind(subject.subject(), other.subject());
}

}  // namespace zuvo
