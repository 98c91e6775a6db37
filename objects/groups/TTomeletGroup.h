#pragma once

#include "objects/groups/TTomeletRepositor.h"

namespace tomelet {

// Objects moved, shown, hidden and enabled as one. It draws nothing of its own, whatever its
// fill and border keys say, so the page shows around its objects.
class TTomeletGroup final : public TTomeletRepositor {
public:
    TTomeletGroup(QWidget* parent, ObjectEnvironment& environment)
        : TTomeletRepositor(parent, ObjectType::Group, environment) {}

    bool IsTransparent() const override { return true; }

protected:
    bool paintsFrame() const override { return false; }
};

} // namespace tomelet
