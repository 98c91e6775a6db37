#pragma once

#include "package/PublicationModel.h"
#include "shell/menus/TTomeletMenuItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tomelet {

class VariableStore;

// The publication's main and tray menus: their items built from the publication text, the
// captions that follow variables, the check states mirrored into variables, and the clicks
// that run item scripts. Whoever shows the menus listens for the items' changes.
class MenuModel final {
public:
    using Items = std::vector<std::unique_ptr<TTomeletMenuItem>>;
    using ScriptRunner =
        std::function<void(std::string_view script, std::string_view name, std::uint8_t source)>;
    using ChangeListener = std::function<void(const TTomeletMenuItem& item, unsigned changes)>;

    // Captions that refer to variables are evaluated at once; the menus follow every
    // variable change announced by `variables` from here on.
    MenuModel(const PublicationModel& model, VariableStore& variables);
    ~MenuModel();
    MenuModel(const MenuModel&) = delete;
    MenuModel& operator=(const MenuModel&) = delete;

    const Items& mainItems() const { return main_; }
    const Items& trayItems() const { return tray_; }
    // Every item, depth-first, the main menu first: item(i).index() == i.
    std::size_t itemCount() const { return all_.size(); }
    TTomeletMenuItem& item(std::size_t index) const { return *all_[index]; }

    void setScriptRunner(ScriptRunner runner) { runScript_ = std::move(runner); }
    void setChangeListener(ChangeListener listener) { changed_ = std::move(listener); }

    // Once after loading: a checked item with a check variable sets it to "Checked"; an
    // unchecked one clears it only in a chained publication, so that a variable carried over
    // from the publication before is not lost otherwise.
    void prepare(bool chained);
    // Every caption that refers to variables, evaluated anew.
    void evaluateCaptions();

    // The first item of that name, depth-first through the main menu, then the tray menu.
    TTomeletMenuItem* findItem(std::string_view name) const;
    // After the platform toggled a checkable item: the check variable follows, then the
    // item's script runs. The script may end the publication and these menus with it:
    // nothing of them is used once it has started.
    void click(TTomeletMenuItem& item);
    // The four menu-item commands' change; a separator stays as it is.
    void setVisible(TTomeletMenuItem& item, bool visible);
    void setEnabled(TTomeletMenuItem& item, bool enabled);

    // The variable-changed notification: `bracketName` upper-cased in brackets, the value
    // when it is known.
    void variableChanged(std::string_view bracketName, std::optional<std::string_view> value);

private:
    void build(const std::vector<MenuItemDefinition>& definitions, MenuKind kind,
               TTomeletMenuItem* parent, Items& topLevel);
    void announce(const TTomeletMenuItem& item, unsigned changes) const;
    void setChecked(TTomeletMenuItem& item, bool checked);
    void refreshCaption(TTomeletMenuItem& item);

    VariableStore& variables_;
    Items main_;
    Items tray_;
    std::vector<TTomeletMenuItem*> all_;
    // Marks the items a change of the variable `bracketName` concerns, depth-first.
    void follow(TTomeletMenuItem& item, std::string bracketName);
    void variableChanged(TTomeletMenuItem& item, std::string_view bracketName,
                         std::optional<std::string_view> value);

    // The items a variable change may concern: those with a check variable or a caption
    // that refers to variables, depth-first.
    std::vector<TTomeletMenuItem*> following_;
    // The same items by the upper-cased bracketed names they hold: every "[" of a caption up
    // to the "]" after it, and the check variable. A name announced with brackets only at
    // its ends is found there; any other is looked for in every caption.
    std::unordered_map<std::string, std::vector<TTomeletMenuItem*>> followingByName_;
    ScriptRunner runScript_;
    ChangeListener changed_;
    int subscription_;
};

} // namespace tomelet
