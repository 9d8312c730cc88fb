#pragma once

#include "Core/ZuvoFoundation/Error.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <string>

namespace zuvo {

/// A tagged union that is an error: its case name is `Error::caseName()`, and the error that
/// the held case carries in its `error` field (if any) is its cause.
template <class Union>
class TaggedError : public Error, public TaggedUnion<Union> {
public:
    std::string caseName() const override { return TaggedUnion<Union>::caseName(); }
    const Error* cause() const override { return carriedError(this->cases()); }
};

}  // namespace zuvo
