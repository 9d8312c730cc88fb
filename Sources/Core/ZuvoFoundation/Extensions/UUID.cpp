/*
 * Generates a random UUID with libuuid and formats it.
 */
#include "Core/ZuvoFoundation/Extensions/UUID.h"

#include <uuid/uuid.h>

namespace zuvo {

std::string makeUUIDString() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    // 36 characters plus the terminating null.
    char text[37];
    uuid_unparse_upper(uuid, text);
    return text;
}

}  // namespace zuvo
