#include "shell/PublicationMenus.h"

#include "objects/painting/KeyedPicture.h"
#include "platform/CodePage.h"
#include "platform/qt/QtShortcuts.h"
#include "shell/MenuLook.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace tomelet {
namespace {

constexpr int LargestPicture = 64;
// How a disabled item's picture shows: at 75 of 255.
constexpr qreal DisabledPictureOpacity = 75.0 / 255.0;

QString qText(std::string_view text) {
    return QString::fromStdString(toUtf8(text));
}

QPixmap faded(const QPixmap& picture) {
    QPixmap result(picture.size());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(DisabledPictureOpacity);
    painter.drawPixmap(0, 0, picture);
    return result;
}

} // namespace

PublicationMenus::PublicationMenus(const PublicationModel& model, VariableStore& variables,
                                   ImageCache& images, QWidget& window)
    : model_(model, variables), images_(images), look_(std::make_unique<MenuLook>()),
      actions_(model_.itemCount(), nullptr) {
    if (!model_.mainItems().empty()) {
        menuBar_ = std::make_unique<QMenuBar>(&window);
        // The desktop's own menu bar would show neither pictures nor our look.
        menuBar_->setNativeMenuBar(false);
        addItems(model_.mainItems(), *menuBar_, true);
    }
    if (!model_.trayItems().empty()) {
        trayMenu_ = std::make_unique<QMenu>();
        trayMenu_->setStyle(look_.get());
        addItems(model_.trayItems(), *trayMenu_, false);
    }
    model_.setChangeListener(
        [this](const TTomeletMenuItem& item, unsigned changes) { show(item, changes); });
}

PublicationMenus::~PublicationMenus() {
    model_.setChangeListener({});
    // Menus before the submenus their actions open, and the style last.
    menuBar_.reset();
    trayMenu_.reset();
    submenus_.clear();
}

void PublicationMenus::addItems(const MenuModel::Items& items, QWidget& menu, bool inMenuBar) {
    for (const std::unique_ptr<TTomeletMenuItem>& item : items) {
        QAction* action = createAction(*item, menu, inMenuBar);
        actions_[item->index()] = action;
        menu.addAction(action);
        show(*item, MenuItemChange::Caption | MenuItemChange::Checked | MenuItemChange::Visible |
                        MenuItemChange::Enabled);
    }
}

QAction* PublicationMenus::createAction(TTomeletMenuItem& item, QWidget& menu, bool inMenuBar) {
    if (!item.children().empty()) {
        auto& submenu = *submenus_.emplace_back(std::make_unique<QMenu>());
        submenu.setStyle(look_.get());
        addItems(item.children(), submenu, false);
        QAction* action = submenu.menuAction();
        if (!inMenuBar) setPicture(*action, item, menu);
        return action;
    }
    auto* action = new QAction(&menu);
    if (item.isSeparator()) {
        action->setSeparator(true);
        return action;
    }
    if (item.shortcut != 0) action->setShortcut(keySequenceOf(item.shortcut));
    // Pictures show in the menus' picture column, which the menu bar has not.
    if (!inMenuBar) setPicture(*action, item, menu);
    connect(action, &QAction::triggered, this, [this, action, &item] {
        // Qt toggled the check mark of any item that shows one; the model decides.
        action->setChecked(item.checked);
        const std::size_t index = item.index();
        // After the menu has closed and its event returned, as the choice of a menu item
        // comes: the script may end the publication and these menus with it.
        QMetaObject::invokeMethod(
            this, [this, index] { model_.click(model_.item(index)); }, Qt::QueuedConnection);
    });
    return action;
}

void PublicationMenus::setPicture(QAction& action, const TTomeletMenuItem& item, QWidget& menu) {
    if (item.imageFile.empty()) return;
    const QImage picture = loadKeyedPicture(images_, item.imageFile, item.imageTransparentColour);
    if (picture.isNull()) return;
    QPixmap pixmap = QPixmap::fromImage(picture);
    if (pixmap.width() > LargestPicture || pixmap.height() > LargestPicture)
        pixmap = pixmap.scaled(LargestPicture, LargestPicture, Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    QIcon icon(pixmap);
    icon.addPixmap(faded(pixmap), QIcon::Disabled);
    action.setIcon(icon);
    action.setIconVisibleInMenu(true);
    MenuLook::widenPictureColumn(menu, pixmap.size());
}

void PublicationMenus::show(const TTomeletMenuItem& item, unsigned changes) {
    QAction* action = actions_[item.index()];
    if (!action) return;
    // A separator is its line alone: the style would draw a caption beside the line.
    if ((changes & MenuItemChange::Caption) && !item.isSeparator())
        action->setText(qText(item.caption()));
    if (changes & MenuItemChange::Checked) {
        // A check variable may check an item that the user cannot check.
        action->setCheckable(item.checkable || item.checked);
        action->setChecked(item.checked);
    }
    if (changes & MenuItemChange::Visible) action->setVisible(item.visible);
    if (changes & MenuItemChange::Enabled) action->setEnabled(item.enabled);
}

void PublicationMenus::setInputEnabled(bool enabled) {
    if (menuBar_) menuBar_->setEnabled(enabled);
    if (trayMenu_) trayMenu_->setEnabled(enabled);
}

} // namespace tomelet
