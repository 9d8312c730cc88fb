/*
 * Recognises the hardware once from uname and the simulator variable, then answers later reads
 * from a copy kept under a mutex until refresh() drops it.
 */
#include "Packages/ZuvoUI/Common/Device.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <string>

namespace zuvo {

Device& Device::current() {
    static Device device;
    return device;
}

Model Device::model() const {
    std::lock_guard lock(mutex_);
    // Whatever comes out is kept, even unrecognized; a failed uname leaves machine absent, which
    // recognize() turns into unrecognized.
    if (!model_) {
        std::optional<std::string> machine;
        struct utsname info {};
        if (uname(&info) == 0) machine = std::string(info.machine);
        std::optional<std::string> simulated;
        if (const char* value = std::getenv("SIMULATOR_MODEL_IDENTIFIER")) simulated = std::string(value);
        model_ = Model::recognize(machine ? std::optional<std::string_view>(*machine) : std::nullopt,
                                  simulated ? std::optional<std::string_view>(*simulated) : std::nullopt);
    }
    return *model_;
}

bool Device::isIphoneFamily() const {
    DeviceType t = type();
    return t == DeviceType::iphoneSE || t == DeviceType::iphone;
}

void Device::refresh() {
    std::lock_guard lock(mutex_);
    model_.reset();
}

}  // namespace zuvo
