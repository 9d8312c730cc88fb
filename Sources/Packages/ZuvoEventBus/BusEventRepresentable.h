#pragma once

#include <memory>

namespace zuvo {

/// Marker of every record that travels on an event bus. The bus routes by the record's exact
/// dynamic type.
class BusEventRepresentable {
public:
    virtual ~BusEventRepresentable() = default;
};

using BusEventPtr = std::shared_ptr<const BusEventRepresentable>;

}  // namespace zuvo
