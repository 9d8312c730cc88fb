/*
 * Renders a decoding error as a case name and as a readable message. What the detail holds depends
 * on the kind: the parser's text, the quoted key, or the expected type.
 */
#include "Packages/ZuvoProvider/DecodingError.h"

namespace zuvo {

std::string DecodingError::caseName() const {
    switch (kind_) {
        case Kind::dataCorrupted: return "dataCorrupted";
        case Kind::keyNotFound: return "keyNotFound";
        case Kind::typeMismatch: return "typeMismatch";
        case Kind::valueNotFound: return "valueNotFound";
    }
    // The switch covers each enumerator, so this is reached only by a value outside the enum.
    return "dataCorrupted";
}

std::string DecodingError::localizedDescription() const {
    switch (kind_) {
        case Kind::dataCorrupted: return "The data is not valid JSON: " + detail_;
        case Kind::keyNotFound: return "No value for the key " + detail_ + " at " + path_ + ".";
        case Kind::typeMismatch: return "Expected " + detail_ + " at " + path_ + ".";
        case Kind::valueNotFound: return "Expected " + detail_ + " at " + path_ + " but found null.";
    }
    return detail_;
}

}  // namespace zuvo
