/*
 * Tests a base class that gives a type holding a variant its case name, case index and typed
 * access to the payload, and an error version of it that also finds the carried error. Shape, a
 * comparable value, and Failure, an error, are the sample unions. Each keeps a private caseNames
 * array and a cases_ variant and befriends TaggedUnion so that the base can reach them. Both lists
 * must stand in the same order, because a name is matched to its case by position.
 */
#include "Core/ZuvoFoundation/TaggedError.h"
#include "Core/ZuvoFoundation/TaggedUnion.h"

#include <gtest/gtest.h>

#include <concepts>

#include <string>
#include <string_view>
#include <variant>

namespace zuvo {
namespace {

class Shape : public TaggedUnion<Shape> {
public:
    struct Circle {
        double radius;
        friend bool operator==(const Circle&, const Circle&) = default;
    };
    struct Label {
        std::string text;
        friend bool operator==(const Label&, const Label&) = default;
    };
    struct Empty {
        friend bool operator==(const Empty&, const Empty&) = default;
    };

    static Shape circle(double radius) { return Shape(Circle{radius}); }
    static Shape label(std::string text) { return Shape(Label{std::move(text)}); }
    static Shape empty() { return Shape(Empty{}); }

    // Comparing the variants checks the case first and then the payload. That needs an operator==
    // on each payload type, even on Empty, which has no members.
    friend bool operator==(const Shape& a, const Shape& b) { return a.cases_ == b.cases_; }

private:
    template <class Case>
    explicit Shape(Case held) : cases_(std::move(held)) {}
    static constexpr std::string_view caseNames[] = {"circle", "label", "empty"};
    friend TaggedUnion<Shape>;
    std::variant<Circle, Label, Empty> cases_;
};

// An error union with the three situations cause() has to handle: an error carried by pointer, one
// held by value and none. The payload member is named `error` in both carrying cases.
class Failure final : public TaggedError<Failure> {
public:
    struct Wrapped {
        ErrorPtr error;
    };
    struct Inline {
        GenericError error;
    };
    struct Plain {};

    static Failure wrapped(ErrorPtr error) { return Failure(Wrapped{std::move(error)}); }
    static Failure inlined(GenericError error) { return Failure(Inline{std::move(error)}); }
    static Failure plain() { return Failure(Plain{}); }

    std::string typeName() const override { return "Failure"; }

private:
    template <class Case>
    explicit Failure(Case held) : cases_(std::move(held)) {}
    static constexpr std::string_view caseNames[] = {"wrapped", "inline", "plain"};
    // Friendship is not inherited, so TaggedError<Failure> gets no access from this line; the
    // private names and variant are reached through TaggedUnion<Failure>.
    friend TaggedUnion<Failure>;
    std::variant<Wrapped, Inline, Plain> cases_;
};

// The answers expected for one shape. `name` also becomes the suffix of the test's name, so it has
// to be unique and made of characters that gtest accepts there.
struct ShapeCase {
    const char* name;
    Shape shape;
    std::size_t index;
    bool isCircle, isLabel, isEmpty;
};

class ShapeCaseTests : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeCaseTests, NamesAndFindsTheCaseItHolds) {
    const auto& c = GetParam();
    EXPECT_EQ(c.shape.caseName(), c.name);
    EXPECT_EQ(c.shape.caseIndex(), c.index);
    EXPECT_EQ(c.shape.is<Shape::Circle>(), c.isCircle);
    EXPECT_EQ(c.shape.is<Shape::Label>(), c.isLabel);
    EXPECT_EQ(c.shape.is<Shape::Empty>(), c.isEmpty);
    // `get` answers exactly where `is` does.
    EXPECT_EQ(c.shape.get<Shape::Circle>() != nullptr, c.isCircle);
    EXPECT_EQ(c.shape.get<Shape::Label>() != nullptr, c.isLabel);
    EXPECT_EQ(c.shape.get<Shape::Empty>() != nullptr, c.isEmpty);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapeCaseTests,
                         ::testing::Values(ShapeCase{"circle", Shape::circle(2), 0, true, false, false},
                                           ShapeCase{"label", Shape::label("a"), 1, false, true, false},
                                           ShapeCase{"empty", Shape::empty(), 2, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TaggedUnionTests, GetGivesThePayloadAndAMutableOneCanBeMovedOut) {
    const Shape circle = Shape::circle(2.5);
    ASSERT_NE(circle.get<Shape::Circle>(), nullptr);
    EXPECT_EQ(circle.get<Shape::Circle>()->radius, 2.5);

    Shape label = Shape::label(std::string(64, 'x'));
    // Moving the text out empties the payload but does not change the case: the union still holds
    // a Label afterwards.
    std::string taken = std::move(label.get<Shape::Label>()->text);
    EXPECT_EQ(taken.size(), 64u);
    EXPECT_TRUE(label.is<Shape::Label>());
}

// A union without an equality of its own gets none from the base (which would call any two equal).
static_assert(!std::equality_comparable<Failure>);

TEST(TaggedUnionTests, EqualityComparesCaseAndPayload) {
    EXPECT_EQ(Shape::circle(1), Shape::circle(1));
    EXPECT_NE(Shape::circle(1), Shape::circle(2));
    EXPECT_NE(Shape::label("1"), Shape::circle(1));
    EXPECT_EQ(Shape::empty(), Shape::empty());
}

TEST(TaggedErrorTests, CaseNameIsTheErrorsAndItsCauseIsTheCarriedError) {
    auto inner = makeError(GenericError("Net", 7, "no route"));
    auto wrapped = Failure::wrapped(inner);
    // Reading through the base class shows that the virtual caseName() and cause() give the
    // union's answers.
    const Error& asError = wrapped;
    EXPECT_EQ(asError.caseName(), "wrapped");
    EXPECT_EQ(asError.description(), "Failure.wrapped");
    EXPECT_EQ(asError.cause(), inner.get());
    EXPECT_EQ(asError.fullDescription(), "Failure.wrapped: Net.7: no route");

    auto inlined = Failure::inlined(GenericError("Disk", 2, "full"));
    ASSERT_NE(inlined.cause(), nullptr);
    // cause() points at the error inside the union, not at a copy, so the pointer lasts only as
    // long as `inlined` holds that payload.
    EXPECT_EQ(inlined.cause(), &inlined.get<Failure::Inline>()->error);
    EXPECT_EQ(inlined.fullDescription(), "Failure.inline: Disk.2: full");

    EXPECT_EQ(Failure::plain().cause(), nullptr);
    // A null pointer in a carrying case counts as no cause, just like a case that carries nothing.
    EXPECT_EQ(Failure::wrapped(nullptr).cause(), nullptr);
}

}  // namespace
}  // namespace zuvo
