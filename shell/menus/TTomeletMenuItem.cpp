/*
 * Builds the menu item tree and keeps each raw caption paired with its upper-cased copy.
 */
#include "shell/menus/TTomeletMenuItem.h"

#include "platform/CodePage.h"

namespace tomelet {

TTomeletMenuItem::TTomeletMenuItem(std::string name, MenuKind kind, std::size_t index,
                                   TTomeletMenuItem* parent)
    : name_(std::move(name)), kind_(kind), index_(index), parent_(parent), caption_(name_) {}

TTomeletMenuItem& TTomeletMenuItem::addChild(std::unique_ptr<TTomeletMenuItem> child) {
    children_.push_back(std::move(child));
    return *children_.back();
}

void TTomeletMenuItem::setRawCaption(std::string raw) {
    // Upper-cased before raw is moved from.
    upperRawCaption_ = upper(raw);
    rawCaption_ = std::move(raw);
}

bool containsVariableReference(std::string_view text) {
    const std::size_t open = text.find('[');
    return open != std::string_view::npos && text.find(']', open) != std::string_view::npos;
}

} // namespace tomelet
