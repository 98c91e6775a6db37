#pragma once

#include "package/PublicationValues.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tomelet {

enum class MenuKind : std::uint8_t { Main, Tray };

// The action sources of the scripts menu items run.
namespace MenuActionSource {
inline constexpr std::uint8_t MainMenu = 23;
inline constexpr std::uint8_t TrayMenu = 24;
} // namespace MenuActionSource

// What of an item changed, for whoever shows it.
namespace MenuItemChange {
inline constexpr unsigned Caption = 1;
inline constexpr unsigned Checked = 2;
inline constexpr unsigned Visible = 4;
inline constexpr unsigned Enabled = 8;
} // namespace MenuItemChange

// One item of the main or the tray menu as the publication defines it, with the states
// scripts change. The one who shows it keeps its own control per `index()`.
class TTomeletMenuItem final {
public:
    TTomeletMenuItem(std::string name, MenuKind kind, std::size_t index, TTomeletMenuItem* parent);

    const std::string& name() const { return name_; }
    MenuKind kind() const { return kind_; }
    // Depth-first, counted over the main menu and then the tray menu.
    std::size_t index() const { return index_; }
    TTomeletMenuItem* parent() const { return parent_; }
    const std::vector<std::unique_ptr<TTomeletMenuItem>>& children() const { return children_; }
    TTomeletMenuItem& addChild(std::unique_ptr<TTomeletMenuItem> child);

    const std::string& caption() const { return caption_; }
    bool isSeparator() const { return caption_ == "-"; }
    // MENUTEXT= as written, kept only when it refers to variables.
    const std::string& rawCaption() const { return rawCaption_; }
    bool captionHasVariables() const { return !rawCaption_.empty(); }
    // The raw caption upper-cased, for the test of every variable change.
    const std::string& upperRawCaption() const { return upperRawCaption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    void setRawCaption(std::string raw);

    std::string action;
    std::string checkVariable;
    std::string imageFile;
    Colour imageTransparentColour = ImageOwnTransparentColour;
    std::uint16_t shortcut = 0;
    bool visible = true;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;

    std::uint8_t actionSource() const {
        return kind_ == MenuKind::Main ? MenuActionSource::MainMenu : MenuActionSource::TrayMenu;
    }

private:
    std::string name_;
    MenuKind kind_;
    std::size_t index_;
    TTomeletMenuItem* parent_;
    std::string caption_;
    std::string rawCaption_;
    std::string upperRawCaption_;
    std::vector<std::unique_ptr<TTomeletMenuItem>> children_;
};

// A text refers to variables when a "[" has a "]" after it.
bool containsVariableReference(std::string_view text);

} // namespace tomelet
