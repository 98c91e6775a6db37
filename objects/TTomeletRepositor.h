#pragma once

#include "objects/TTomeletObj.h"

#include <functional>

namespace tomelet {

// An object that holds objects: the notifications it hears reach its children too, and
// FindObject and the hot-key search enter it.
class TTomeletRepositor : public TTomeletObj {
public:
    using TTomeletObj::TTomeletObj;

    bool holdsObjects() const override { return true; }

    void ObjInit() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    void ObjPageLeave() override;
    void ObjPageEnter() override;
    void ObjRepaint(const std::optional<QRect>& area) override;
    void ObjLayout() override;
    void ObjHostNotify(int code) override;

private:
    void forEachChild(const std::function<void(TTomeletObj&)>& notify);
};

// Objects drawn and moved as one; the page shows around them.
class TTomeletGroup final : public TTomeletRepositor {
public:
    TTomeletGroup(QWidget* parent, ObjectEnvironment& environment)
        : TTomeletRepositor(parent, ObjectType::Group, environment) {}

    bool IsTransparent() const override { return true; }

protected:
    bool paintsFrame() const override { return false; }
};

// A framed area whose objects move with it.
class TTomeletContainer final : public TTomeletRepositor {
public:
    TTomeletContainer(QWidget* parent, ObjectEnvironment& environment)
        : TTomeletRepositor(parent, ObjectType::Container, environment) {}
};

} // namespace tomelet
