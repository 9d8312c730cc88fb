#pragma once

// A host links the kit's static archives, so the kit cannot tell at run time where it was
// installed; the host's compiler can. Installed, this header sits in <prefix>/include/Zuvo/
// and the kit's resources in <prefix>/share/zuvo/Resources: each source file of the host that
// includes <Zuvo/Zuvo.h> adds that folder to the places the kit looks in, so a prefix that was
// moved before the host was built still finds its resources.

#include "Core/Bundle/Bundle.h"

#include <filesystem>

namespace zuvo::detail {
namespace {

[[maybe_unused]] const bool kitResourcesBesideHeadersAdded = Bundle::addKitCandidate(
    (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "share" / "zuvo" / "Resources").string());

}  // namespace
}  // namespace zuvo::detail
