#pragma once

#include "objects/groups/TTomeletRepositor.h"

#include <QSize>
#include <optional>
#include <string>

namespace tomelet {

// A framed panel whose objects move with it and may dock to its edges inside its border and
// margins. It runs its size script when a later change gives it a new size, and its hover
// scripts while it is enabled.
class TTomeletContainer final : public TTomeletRepositor {
public:
    TTomeletContainer(QWidget* parent, ObjectEnvironment& environment)
        : TTomeletRepositor(parent, ObjectType::Container, environment) {}

    int VertMargin() const { return vertMargin_; }
    void setVertMargin(int margin);
    int HorzMargin() const { return horzMargin_; }
    void setHorzMargin(int margin);
    const std::string& SizeAction() const { return sizeAction_; }

    void setLook(const ObjectLook& look) override;
    QRect alignmentArea() const override;
    void holderResized() override;
    void ObjInit() override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void mouseEntered() override;
    void mouseLeft() override;

private:
    int vertMargin_ = 0;
    int horzMargin_ = 0;
    std::string sizeAction_;
    // Known from ObjInit on: the sizes of loading never run the size script.
    std::optional<QSize> rememberedSize_;
};

} // namespace tomelet
