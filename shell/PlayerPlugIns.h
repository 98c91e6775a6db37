#pragma once

#include "engine/PlugInHost.h"
#include "engine/PlugIns.h"

#include <QImage>
#include <tomelet/plugin.h>

namespace tomelet {

class EffectTarget;
class Interpreter;
class Package;
class TWorkForm;
struct TransitionCall;

// The plug-ins of the publication window: loaded from each publication's package, told of
// the window's events, and answered from its pages and objects.
class PlayerPlugIns final : public PlugInHost {
public:
    PlayerPlugIns(TWorkForm& window, Interpreter& interpreter, Package& package);
    ~PlayerPlugIns() override;
    PlayerPlugIns(const PlayerPlugIns&) = delete;
    PlayerPlugIns& operator=(const PlayerPlugIns&) = delete;

    // After a publication was loaded into the window: its type-11 files and plug-ins on disk,
    // the plug-ins loaded (those of a publication before stay), then message 9 to all.
    void publicationLoaded();
    PlugIns& plugIns() { return plugIns_; }

    // PlugInHost
    std::intptr_t windowHandle() const override;
    std::vector<std::string> pageTitles() const override;
    std::uint64_t objectWindowHandle(std::string_view objectName) const override;
    void showMessage(std::string_view text) override;
    std::optional<std::intptr_t> renderPageImage(std::string_view pageTitle) override;

private:
    // A page transition whose effect a plug-in registered; none for other names.
    std::optional<bool> playEffect(const TransitionCall& call, EffectTarget& target);

    TWorkForm& window_;
    Interpreter& interpreter_;
    Package& package_;
    PlugIns plugIns_;
    QImage pageImage_;
    TomeletImage pageImageView_{};
};

} // namespace tomelet
