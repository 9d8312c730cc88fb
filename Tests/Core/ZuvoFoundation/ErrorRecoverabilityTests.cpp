/*
 * Checks which recoverability class an error reports: its own if it has one, otherwise that of the
 * error it carries, and fatal where the chain ends without one. One small error type plays both
 * the wrapper and the innermost error. A table then covers the classes given to HTTP statuses.
 */
#include "Core/ZuvoFoundation/Error.h"
#include "Core/ZuvoFoundation/Recoverability.h"

#include <gtest/gtest.h>

#include <string>

namespace zuvo {
namespace {

/// An error of a given class, optionally carrying another.
class Classed final : public Error {
public:
    Classed(std::optional<Recoverability> own, ErrorPtr carried = nullptr)
        : own_(own), carried_(std::move(carried)) {}
    std::string typeName() const override { return "Classed"; }
    std::string caseName() const override { return "case"; }
    // Null when nothing is carried. The pointer is still owned by carried_, so it must not be used
    // after this error is gone.
    const Error* cause() const override { return carried_.get(); }
    // Without a class of its own the error falls back to the base's rule, so one type covers both
    // the default and an override.
    Recoverability recoverability() const override { return own_ ? *own_ : Error::recoverability(); }

private:
    std::optional<Recoverability> own_;
    ErrorPtr carried_;
};

TEST(ErrorRecoverabilityTests, AnErrorIsAsRecoverableAsWhatItCarriesAndFatalWithoutOne) {
    auto transient = makeError(Classed(Recoverability::transient));
    auto connectivity = makeError(Classed(Recoverability::connectivity));

    EXPECT_EQ(GenericError("x", 1, "y").recoverability(), Recoverability::fatal);
    EXPECT_FALSE(GenericError("x", 1, "y").isRecoverable());
    EXPECT_EQ(Classed(std::nullopt).recoverability(), Recoverability::fatal);
    EXPECT_EQ(Classed(std::nullopt, transient).recoverability(), Recoverability::transient);
    // Through two wrappers to the innermost.
    auto wrapper = makeError(Classed(std::nullopt, connectivity));
    EXPECT_EQ(Classed(std::nullopt, wrapper).recoverability(), Recoverability::connectivity);
    EXPECT_TRUE(Classed(std::nullopt, wrapper).isRecoverable());
    // An error that knows its own class is not overruled by what it carries.
    EXPECT_EQ(Classed(Recoverability::fatal, transient).recoverability(), Recoverability::fatal);
}

TEST(ErrorRecoverabilityTests, HttpStatusesThatMayPassAreTransient) {
    struct Case {
        int status;
        Recoverability expected;
    };
    // Server errors from 500 to 599 are transient, and so are 408 and 429. The rows for 499 and
    // 600 pin the edges of the range; 0 and -1 show that numbers that are no status count as
    // fatal.
    const Case cases[] = {
        {500, Recoverability::transient}, {503, Recoverability::transient}, {599, Recoverability::transient},
        {408, Recoverability::transient}, {429, Recoverability::transient}, {600, Recoverability::fatal},
        {404, Recoverability::fatal},     {403, Recoverability::fatal},     {499, Recoverability::fatal},
        {200, Recoverability::fatal},     {0, Recoverability::fatal},       {-1, Recoverability::fatal},
    };
    for (const auto& c : cases) EXPECT_EQ(httpStatusRecoverability(c.status), c.expected) << c.status;
}

}  // namespace
}  // namespace zuvo
