#pragma once

#include "objects/core/TTomeletObj.h"

#include <functional>

namespace tomelet {

// An object that holds objects: the notifications it hears reach its children too, its
// enabled state is theirs, its anchored children dock inside it, and FindObject and the
// hot-key search enter it.
class TTomeletRepositor : public TTomeletObj {
public:
    using TTomeletObj::TTomeletObj;

    bool holdsObjects() const override { return true; }
    void placeAt(const QRect& geometry) override;
    // Every object held takes the holder's new state, even one disabled on its own.
    void setEnabledState(bool enabled) override;

    // Where anchored children dock, in the holder's coordinates.
    virtual QRect alignmentArea() const { return rect(); }
    void alignChildren();
    // The holder has its new size: its children dock again, and what the class does beyond.
    virtual void holderResized();

    void ObjInit() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    void ObjPageLeave() override;
    void ObjPageEnter() override;
    void ObjRepaint(const std::optional<QRect>& area) override;
    void ObjLayout() override;
    void ObjParentResized() override;
    void ObjHostNotify(int code) override;
    void ObjTimerPause(std::string_view resume) override;

protected:
    void forEachChild(const std::function<void(TTomeletObj&)>& notify);
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace tomelet
