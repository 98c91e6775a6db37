/*
 * Declares the WindowProvider that the engine reads and writes the window system variables
 * through. Every getter and setter forwards to the TWorkForm it holds, and nothing is cached, so
 * each read sees the window as it is at that moment. Only a reference is kept, so the window must
 * outlive this object.
 */
#pragma once

#include "engine/SystemVariableProviders.h"

namespace tomelet {

class TWorkForm;

// The window's system variables ([WindowLeft], [ClientWidth], [PubWidth], [WindowState],
// [WindowOrder], [PubTitle], [AppTitle], [WinHandle], ...) read from and written to the
// publication window.
class WindowVariables final : public WindowProvider {
public:
    // Keeps a reference and does not own the window.
    explicit WindowVariables(TWorkForm& window) : window_(window) {}

    int left() const override;
    int top() const override;
    int width() const override;
    int height() const override;
    int clientWidth() const override;
    int clientHeight() const override;
    int pageAreaWidth() const override;
    int pageAreaHeight() const override;
    int clientScreenLeft() const override;
    int clientScreenTop() const override;
    bool applicationMinimized() const override;
    bool maximized() const override;
    WindowOrder order() const override;
    std::string caption() const override;
    std::string applicationTitle() const override;
    std::uint64_t handle() const override;
    std::string focusedObject() const override;

    void setLeft(int value) override;
    void setTop(int value) override;
    void setWidth(int value) override;
    void setHeight(int value) override;
    void setClientWidth(int value) override;
    void setClientHeight(int value) override;
    void setPageAreaWidth(int value) override;
    void setPageAreaHeight(int value) override;
    void requestState(WindowStateRequest request) override;
    void setOrder(WindowOrder order) override;
    void setCaption(const std::string& caption) override;
    void setApplicationTitle(const std::string& title) override;

private:
    TWorkForm& window_;
};

} // namespace tomelet
