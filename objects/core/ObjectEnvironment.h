#pragma once

#include "package/LocalisedTexts.h"
#include "package/PublicationKeys.h"
#include "package/PublicationValues.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tomelet {

class ImageCache;
class Package;
class VariableStore;

// Run flags of an object's event script.
namespace ObjectRunFlag {
inline constexpr std::uint8_t RefusesPageChange = 1;
inline constexpr std::uint8_t FromWebBrowser = 2;
// Runs at once, inside the event, with input suspended; otherwise the run is posted.
inline constexpr std::uint8_t Immediate = 4;
} // namespace ObjectRunFlag

// What page objects need of the publication that holds them. The publication window
// provides it; tests provide a stand-in.
class ObjectEnvironment {
public:
    virtual ~ObjectEnvironment() = default;

    virtual VariableStore& variables() = 0;
    virtual ImageCache& images() = 0;
    // Where the publication's files are: its entries, and the disk beside it.
    virtual Package& package() = 0;
    // The publication's caption for the runtime's own menus and buttons.
    virtual std::string localisedText(LocalisedText id) const = 0;
    // LINKCOLOR: the colour of links in rich text.
    virtual Colour linkColour() const = 0;
    // Runs `script` to its end as the event script of the object `name` of `objectType`.
    virtual void runObjectScript(std::string_view script, std::uint8_t flags, std::uint8_t source,
                                 int objectType, std::string_view name) = 0;
    // Whether the publication's subroutine script has the label `label`.
    virtual bool hasSubroutine(std::string_view) const { return false; }
    // Runs the subroutine `label` to its end as a run of its own.
    virtual void runSubroutine(std::string_view, std::uint8_t) {}
    // From the window's creation to its first paint, and once closing has begun, hover and
    // size events run no scripts.
    virtual bool objectEventsSuppressed() const = 0;
    // SHOWMARQUEE: whether buttons take the keyboard focus and show it.
    virtual bool showMarquee() const = 0;
    // The publication was started by another one, which may have left values behind.
    virtual bool chainedStart() const = 0;
};

} // namespace tomelet
