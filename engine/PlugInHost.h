#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// What plug-ins may ask of the publication window. The player implements it with its pages,
// objects and dialogs.
class PlugInHost {
public:
    virtual ~PlugInHost() = default;

    // The handle plug-ins receive for the publication window.
    virtual std::intptr_t windowHandle() const = 0;
    // The titles of pages 1 to last.
    virtual std::vector<std::string> pageTitles() const = 0;
    // The window handle of the object of that name; 0 when it has none or does not exist.
    virtual std::uint64_t objectWindowHandle(std::string_view objectName) const = 0;
    // The message dialog with the error title, an OK button and the alert picture.
    virtual void showMessage(std::string_view text) = 0;
    // The page of that title drawn into the window's page image: the address of a
    // TomeletImage describing it, valid until the next call. None when no page has the title.
    virtual std::optional<std::intptr_t> renderPageImage(std::string_view pageTitle) = 0;
};

} // namespace tomelet
