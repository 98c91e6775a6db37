#pragma once

#include "pages/BackgroundLook.h"
#include "tests/support/ObjectFixture.h"

#include <algorithm>
#include <string>

namespace tomelet::testing {

// Shapes on a white page, over a green rectangle where a test places one, so the pictures show
// what the shapes let through and hit tests know what lies below.
class ShapeFixture : public ObjectFixture {
protected:
    ShapeFixture() { page().setLook(BackgroundLook{}); }

    TTomeletObj& placeBelow(QRect area) {
        ObjectDefinition below = definition(ObjectType::Rectangle, "Below", area);
        below.fillColour = 0x00C000;
        below.lineWidth = 0;
        return create(below);
    }
};

// A case's description as a test name.
inline std::string caseName(std::string description) {
    std::replace(description.begin(), description.end(), ' ', '_');
    std::replace(description.begin(), description.end(), '-', '_');
    return description;
}

} // namespace tomelet::testing
