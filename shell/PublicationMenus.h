#pragma once

#include "shell/menus/MenuModel.h"

#include <QObject>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tomelet {

class ImageCache;
class MenuLook;
class VariableStore;

// The publication's menus as the window shows them: the main menu as a menu bar, the tray
// menu as a pop-up menu, each item a Qt action that follows the item's caption, check mark,
// states, shortcut and picture. A chosen item runs its script once the menu has closed.
class PublicationMenus final : public QObject {
public:
    PublicationMenus(const PublicationModel& model, VariableStore& variables, ImageCache& images,
                     QWidget& window);
    ~PublicationMenus() override;

    MenuModel& model() { return model_; }
    // Null when the publication has no main menu.
    QMenuBar* menuBar() const { return menuBar_.get(); }
    // Null when the publication has no tray menu.
    QMenu* trayMenu() const { return trayMenu_.get(); }
    QAction* action(const TTomeletMenuItem& item) const { return actions_[item.index()]; }
    // The input lock: every item stops taking input, keeping its own enabled state.
    void setInputEnabled(bool enabled);

private:
    void addItems(const MenuModel::Items& items, QWidget& menu, bool inMenuBar);
    QAction* createAction(TTomeletMenuItem& item, QWidget& menu, bool inMenuBar);
    void setPicture(QAction& action, const TTomeletMenuItem& item, QWidget& menu);
    void show(const TTomeletMenuItem& item, unsigned changes);

    MenuModel model_;
    ImageCache& images_;
    std::unique_ptr<MenuLook> look_;
    std::unique_ptr<QMenuBar> menuBar_;
    std::unique_ptr<QMenu> trayMenu_;
    // The submenus, owned here; a menu's actions are owned by it.
    std::vector<std::unique_ptr<QMenu>> submenus_;
    std::vector<QAction*> actions_;
};

} // namespace tomelet
