/*
 * Keeps the publication's floating windows (picture, text, browser and custom windows) in one
 * list, opening them from script commands and cleaning up after them. Each opening command first
 * looks for an open window of the same name and brings it forward instead of opening another.
 * Otherwise it builds a TFloatingWindowForm through createForm, sizes and places it, appends a
 * record and shows it. Every form reports its close to windowClosing, which drops the record. A
 * custom window's object then goes back to its page. A variable subscription forwards changes to
 * custom-window objects and text windows.
 */
#include "windows/FloatingWindowList.h"

#include "engine/IntegerArgument.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "messages/NamedMessage.h"
#include "objects/core/FindObject.h"
#include "objects/core/ObjectTree.h"
#include "objects/core/PlayerText.h"
#include "objects/core/PublicationFile.h"
#include "objects/core/TTomeletObj.h"
#include "objects/text/LiveText.h"
#include "objects/text/TextWindowCalls.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"
#include "windows/CustomWindowKeys.h"
#include "windows/DialogAnswering.h"
#include "windows/MovedObject.h"
#include "windows/PublicationPicture.h"
#include "windows/ScreenPlacement.h"
#include "windows/TFloatingArticle.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

namespace tomelet {
namespace {

// The titled frame shared by picture, text, browser and sizeable custom windows; each caller adds
// its own buttons.
constexpr Qt::WindowFlags TitledFrame =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;

// The frame of a custom window, from its options: the first of NoBorder, ToolWindow and
// Sizeable found wins; none gives a fixed dialog frame.
struct CustomFrame {
    Qt::WindowFlags flags;
    bool toolWindow = false;
    bool sizeable = false;
    bool borderless = false;
};

// Options match as case-insensitive substrings, so "Sizeable NoBorder" is borderless because
// NoBorder is tested first. NoCloseBtn then strips the close, system-menu and min/max hints from
// whichever frame was chosen.
CustomFrame customFrame(std::string_view options) {
    CustomFrame frame;
    if (containsIgnoreCase(options, "NoBorder")) {
        frame.flags = Qt::Window | Qt::FramelessWindowHint;
        frame.borderless = true;
    } else if (containsIgnoreCase(options, "ToolWindow")) {
        frame.flags =
            Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        frame.toolWindow = true;
    } else if (containsIgnoreCase(options, "Sizeable")) {
        frame.flags = TitledFrame | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        frame.sizeable = true;
    } else {
        frame.flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (containsIgnoreCase(options, "NoCloseBtn"))
        frame.flags &=
            ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    return frame;
}

Colour buttonFaceColour() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    // Packs the palette's button colour as blue·65536 + green·256 + red: pure red gives 255, pure
    // blue 16711680.
    return Colour(face.blue()) * 65536 + Colour(face.green()) * 256 + Colour(face.red());
}

std::string missingFileError(std::string_view file) {
    return namedMessage(file, MessageId::ThisFileDoesNotExist);
}

int variableNumber(VariableStore& variables, const std::string& name) {
    return integerArgument(variables.LookupVariable(name));
}

} // namespace

// The subscription lasts for the list's whole life. The lookup handed to CustomWindowKeys returns
// the background of an open custom window and null for any other window.
FloatingWindowList::FloatingWindowList(FloatingWindowHost host)
    : host_(std::move(host)),
      subscription_(host_.variables.subscribe(
          [this](std::string_view name, std::optional<std::string_view> value) {
              variableChanged(name, value);
          })),
      keys_(std::make_unique<CustomWindowKeys>(
          [this](const QWidget& window) -> QWidget* {
              for (const FloatingWindowRec& open : windows_)
                  if (open.form.data() == &window && !open.form->closed()) return open.background;
              return nullptr;
          },
          host_.help)) {}

FloatingWindowList::~FloatingWindowList() {
    // Set first, so windowClosing, which runs for each window closed below, runs no scripts,
    // writes no variables and gives no objects back.
    destroying_ = true;
    // Unsubscribed before the windows close, so no variable change reaches variableChanged during
    // teardown.
    host_.variables.unsubscribe(subscription_);
    closeEverything();
}

TFloatingWindowForm& FloatingWindowList::createForm(FloatingKind kind, std::string name,
                                                    int options, std::string_view title,
                                                    Qt::WindowFlags frame) {
    // The publication window is the form's parent; the list keeps only a raw pointer to the form
    // in windows_.
    auto* form = new TFloatingWindowForm(host_.window, kind, std::move(name), options);
    // A fixed-position form keeps the flags its constructor gave it, so the frame passed in is
    // ignored.
    if (!(options & FloatingOption::FixedPosition)) form->setWindowFlags(frame);
    form->setWindowTitle(toQString(title));
    // Every form reports its close here, and that is the only path by which records leave
    // windows_.
    form->onClosing = [this](TFloatingWindowForm& closing) { windowClosing(closing); };
    return *form;
}

TFloatingWindowForm* FloatingWindowList::find(std::string_view name) const {
    // Names match case-insensitively, and only among forms not yet closed. A picture or text
    // window is named by its file, a custom window by its object, and a browser window by an empty
    // name.
    for (const FloatingWindowRec& window : windows_)
        if (window.form && !window.form->closed() && equalsIgnoreCase(window.form->name(), name))
            return window.form;
    return nullptr;
}

std::vector<TFloatingWindowForm*> FloatingWindowList::windows() const {
    std::vector<TFloatingWindowForm*> open;
    for (const FloatingWindowRec& window : windows_)
        if (window.form && !window.form->closed()) open.push_back(window.form);
    return open;
}

std::vector<QWidget*> FloatingWindowList::customBackgrounds() const {
    std::vector<QWidget*> backgrounds;
    for (const FloatingWindowRec& window : windows_)
        if (window.background && window.form && !window.form->closed())
            backgrounds.push_back(window.background);
    return backgrounds;
}

void FloatingWindowList::bringForward(TFloatingWindowForm& form) {
    // While any exclusive window is open, a window brought forward does not stay on top of it.
    if (exclusiveCount_ > 0) form.setStayOnTop(false);
    if (form.isMinimized()) form.showNormal();
    form.raise();
    // Only a top-level form is activated; any other form is just raised.
    if (form.isWindow()) form.activateWindow();
}

void FloatingWindowList::place(TFloatingWindowForm& form, int x, int y) {
    QWidget& owner = *host_.window;
    const TTLPageList& pages = host_.pages();
    // A fixed-position form is placed in the owner's coordinates, relative to the page area, or
    // the whole window when the page is centred. Other forms are placed in screen coordinates from
    // the page origin, and placeFloatingWindow returns both their size and their position.
    if (form.has(FloatingOption::FixedPosition)) {
        const QPoint pageOrigin = pages.mapTo(&owner, pages.pageArea().topLeft());
        const QRect centreArea =
            host_.pageCentred() ? owner.rect() : QRect(pageOrigin, pages.pageArea().size());
        form.move(placeFixedWindow(form.size(), x, y, pageOrigin, centreArea));
        return;
    }
    // Falls back to the primary screen when the owner has no screen yet.
    QScreen* screen = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
    const QRect placed =
        placeFloatingWindow(form.size(), x, y, pageScreenOrigin(pages), screen->availableGeometry(),
                            screen->virtualGeometry());
    form.resize(placed.size());
    form.move(placed.topLeft());
}

void FloatingWindowList::showWindow(TFloatingWindowForm& form) {
    // A form stays on top only as a top-level, non-exclusive window, and only while no exclusive
    // window is open.
    form.setStayOnTop(form.isWindow() && !form.has(FloatingOption::Exclusive) &&
                      exclusiveCount_ == 0);
    form.show();
    // Fixed-position forms are raised without being activated.
    if (form.has(FloatingOption::FixedPosition)) {
        form.raise();
        return;
    }
    form.raise();
    form.activateWindow();
}

std::string FloatingWindowList::ImageWindow(std::string_view title, int x, int y,
                                            std::string_view file) {
    if (TFloatingWindowForm* open = find(file)) {
        bringForward(*open);
        return {};
    }
    const QImage picture = publicationPicture(host_.images, file);
    // Any failure to get the picture is reported as a missing file.
    if (picture.isNull()) return missingFileError(file);
    TFloatingWindowForm& form =
        createForm(FloatingKind::Image, std::string(file), 0, title,
                   TitledFrame | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(picture));
    label->resize(picture.size());
    scroller->setWidget(label);
    form.setContent(scroller);
    // The form takes the picture's size before placing, so the placement works with the real size.
    form.resize(picture.size());
    place(form, x, y);
    // Smaller, with scroll bars, but never larger than the picture.
    form.setMaximumSize(form.size());
    // Picture and text windows record no background and no moved object.
    windows_.push_back({&form, nullptr, nullptr});
    showWindow(form);
    return {};
}

std::string FloatingWindowList::TextWindow(std::string_view title, int x, int y, int width,
                                           int height, std::string_view file,
                                           std::string_view options) {
    if (TFloatingWindowForm* open = find(file)) {
        bringForward(*open);
        return {};
    }
    const std::optional<std::string> bytes = readPublicationFile(host_.package, file);
    // A file that cannot be read from the package is reported as missing.
    if (!bytes) return missingFileError(file);
    const bool wordWrap = containsIgnoreCase(options, "WORDWRAP");
    TFloatingWindowForm& form =
        createForm(FloatingKind::Text, std::string(file), wordWrap ? FloatingOption::WordWrap : 0,
                   title, TitledFrame | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto* text = new TFloatingArticle(&form);
    text->loadContent(*bytes);
    // Variables in the text show their values, and variableChanged keeps them current afterwards.
    showVariables(*text->document(), host_.variables);
    // Measured before finishLayout applies word wrap. The result is used for any width or height
    // given as 0 or less.
    const QSize fitting = text->fittingSize();
    text->finishLayout(wordWrap);
    form.setContent(text);
    form.resize(width > 0 ? width : fitting.width(), height > 0 ? height : fitting.height());
    place(form, x, y);
    windows_.push_back({&form, nullptr, nullptr});
    showWindow(form);
    return {};
}

TSpecialWPRichText* FloatingWindowList::showTextWindow(const TextWindowCall& call) {
    // The file is expanded once, and the same expanded text names the window that find looks up
    // below.
    const std::string file = host_.variables.ExpandVariables(call.file);
    // Any error text from TextWindow gives null. An already open window is brought forward, and
    // its content is returned.
    if (!TextWindow(host_.variables.ExpandVariables(call.title), call.x, call.y, call.width,
                    call.height, file, call.options)
             .empty())
        return nullptr;
    TFloatingWindowForm* form = find(file);
    // Null when the content is not a TSpecialWPRichText.
    return form ? dynamic_cast<TSpecialWPRichText*>(form->content()) : nullptr;
}

TFloatingWindowForm& FloatingWindowList::addBrowserWindow(std::string_view title,
                                                          QSize clientSize) {
    TFloatingWindowForm& form =
        createForm(FloatingKind::Browser, {}, 0, title,
                   TitledFrame | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    form.resize(clientSize);
    place(form, -1, -1);
    // Stays on top unless an exclusive window is open; the window is recorded here but not shown.
    form.setStayOnTop(exclusiveCount_ == 0);
    windows_.push_back({&form, nullptr, nullptr});
    return form;
}

std::string FloatingWindowList::CustomWindow(std::string_view title, int x, int y,
                                             std::string_view objectName,
                                             std::string_view options) {
    if (TFloatingWindowForm* open = find(objectName)) {
        bringForward(*open);
        return {};
    }
    // The object is looked up on the current pages. Its own name, not the text given, then names
    // the window and its variables.
    const ObjectReference found = FindObject(host_.pages(), {}, objectName);
    if (!found) return namedMessage(objectName, MessageId::ObjectDoesNotExist);
    TTomeletObj& object = *found.object;
    const std::string name = object.name();

    const bool fixed = containsIgnoreCase(options, "FIXEDPOS");
    int flags = 0;
    CustomFrame frame;
    // FIXEDPOS overrides the frame options, Exclusive and NoCloseBtn; only "@" still applies after
    // it.
    if (fixed) {
        flags = FloatingOption::FixedPosition;
    } else {
        frame = customFrame(options);
        if (containsIgnoreCase(options, "Exclusive")) flags |= FloatingOption::Exclusive;
        if (containsIgnoreCase(options, "NoCloseBtn")) flags |= FloatingOption::NoCloseButton;
    }
    // An "@" anywhere in the options keeps the window open against closeByName and closeAll,
    // though closeEverything still closes it.
    if (containsIgnoreCase(options, "@")) flags |= FloatingOption::KeptOpen;
    const std::string caption = frame.toolWindow ? " " + std::string(title) : std::string(title);
    TFloatingWindowForm& form = createForm(FloatingKind::Custom, name, flags, caption, frame.flags);

    // The background fills the form, acts as the object's page, and is painted in the system
    // button colour.
    auto* background = new TTomeletBackground(&form, host_.images, false);
    BackgroundLook look;
    look.colour = buttonFaceColour();
    background->setLook(look);
    form.resize(object.size());
    background->setGeometry(form.rect());
    background->setPageArea(form.rect());
    // The last flag is set only for a borderless window whose object holds other objects.
    auto* moved =
        new MovedObject(object, *background, &form, frame.borderless && object.holdsObjects());
    // On each resize, the background and its page area follow the form and the moved object fills
    // again.
    form.onResized = [background, moved](TFloatingWindowForm& resized) {
        background->setGeometry(resized.rect());
        background->setPageArea(resized.rect());
        moved->fill();
    };
    // Only Sizeable and fixed-position windows keep a changeable size.
    if (!fixed && !frame.sizeable) form.setFixedSize(form.size());
    place(form, x, y);
    windows_.push_back({&form, background, moved});

    // The form may close, or be deleted, during the open subroutine or the event loop, so the
    // guard is checked before each later use.
    QPointer<TFloatingWindowForm> guard = &form;
    const bool exclusive = (flags & FloatingOption::Exclusive) != 0;
    // Nobody could close a modal window on a headless display: it opens as an ordinary one.
    const bool modal = exclusive && dialogsCanBeAnswered();
    if (exclusive && !modal)
        reportUnansweredDialog(toQString(title), QString::fromUtf8("exclusive window"),
                               "not modal");
    // Publishes the native window id as <name>.WinHandle for scripts; windowClosing clears it.
    host_.variables.SetVariable(name + ".WinHandle", std::to_string(form.winId()));
    object.setVisibleState(true);
    // The object is made visible and entered before the window appears.
    object.ObjPageEnter();
    object.ObjRepaint(std::nullopt);
    QEventLoop loop;
    // A modal exclusive window takes stay-on-top from every other floating window and becomes
    // application modal. It then blocks in a local event loop that is handed to the form.
    if (modal) {
        ++exclusiveCount_;
        for (TFloatingWindowForm* other : windows())
            if (other != &form) other->setStayOnTop(false);
        form.setExclusiveLoop(&loop);
        form.setWindowModality(Qt::ApplicationModal);
    }
    showWindow(form);
    if (exclusive) host_.exclusiveWindow(static_cast<std::intptr_t>(form.winId()));
    if (host_.runSubroutine) host_.runSubroutine(name + "_OnOpen");
    // Track sizes are read after _OnOpen, so the subroutine can set them.
    if (guard) readTrackSizes(form);
    // The loop is skipped when the form is gone or already closed by _OnOpen.
    if (modal && guard && !guard->closed()) loop.exec();
    return {};
}

void FloatingWindowList::readTrackSizes(TFloatingWindowForm& form) {
    const std::string& name = form.name();
    VariableStore& variables = host_.variables;
    const int minimumWidth = variableNumber(variables, name + "_MinWidth");
    const int minimumHeight = variableNumber(variables, name + "_MinHeight");
    // Both values must be positive for either to apply: 200 and 0 leave the minimum unchanged.
    if (minimumWidth + minimumHeight > 0 && minimumWidth > 0 && minimumHeight > 0)
        form.setMinimumSize(minimumWidth, minimumHeight);
    const int maximumWidth = variableNumber(variables, name + "_MaxWidth");
    const int maximumHeight = variableNumber(variables, name + "_MaxHeight");
    if (maximumWidth + maximumHeight > 0 && maximumWidth > 0 && maximumHeight > 0)
        form.setMaximumSize(maximumWidth, maximumHeight);
}

void FloatingWindowList::closeByName(std::string_view name) {
    TFloatingWindowForm* form = find(name);
    // Unknown names and kept-open windows are ignored without an error.
    if (!form || form->has(FloatingOption::KeptOpen)) return;
    form->closedByCommand = true;
    form->closeNow();
}

void FloatingWindowList::closeAll(const std::function<bool(FloatingKind)>& kinds) {
    for (TFloatingWindowForm* form : windows()) {
        // Skips windows of other kinds, windows already closing, and kept-open ones.
        if (!kinds(form->kind()) || form->closing || form->has(FloatingOption::KeptOpen)) continue;
        // Marked as closing now, so a second closeAll before the queued close runs posts nothing
        // more.
        form->closing = true;
        form->closedByCommand = true;
        QPointer<TFloatingWindowForm> posted = form;
        // The close is queued to the event loop instead of running inside the caller; the QPointer
        // drops it if the form has gone by then.
        QMetaObject::invokeMethod(
            form,
            [posted] {
                if (posted) posted->closeNow();
            },
            Qt::QueuedConnection);
    }
}

void FloatingWindowList::closeEverything() {
    for (TFloatingWindowForm* form : windows()) {
        // publicationEnding makes windowClosing leave the moved object where it is.
        form->publicationEnding = true;
        form->closeNow();
    }
}

void FloatingWindowList::windowClosing(TFloatingWindowForm& form) {
    // A form that is not in the list is ignored.
    const auto at =
        std::find_if(windows_.begin(), windows_.end(),
                     [&form](const FloatingWindowRec& window) { return window.form == &form; });
    if (at == windows_.end()) return;
    // Copied, because the record is erased below and its fields are still needed after that.
    const FloatingWindowRec closing = *at;
    if (form.kind() == FloatingKind::Custom) {
        // _OnClose runs while the record is still in the list.
        if (!destroying_ && host_.runSubroutine) host_.runSubroutine(form.name() + "_OnClose");
        if (!destroying_) host_.variables.SetVariable(form.name() + ".WinHandle", "");
    }
    // Searched again instead of reusing `at`, because the subroutine can open or close windows and
    // change windows_.
    windows_.erase(
        std::find_if(windows_.begin(), windows_.end(),
                     [&form](const FloatingWindowRec& window) { return window.form == &form; }));
    // The object goes back to the pages only while the publication keeps playing.
    if (closing.moved && !form.publicationEnding && !destroying_)
        closing.moved->giveBack(host_.pages());
    if (form.has(FloatingOption::Exclusive) && !destroying_) host_.exclusiveWindow(0);
    if (form.exclusive()) {
        form.setWindowModality(Qt::NonModal);
        // When the last exclusive window goes, every top-level floating window stays on top again.
        if (--exclusiveCount_ == 0)
            for (TFloatingWindowForm* other : windows())
                if (other->isWindow()) other->setStayOnTop(true);
    }
}

void FloatingWindowList::windowOrderChanged(bool onTop) {
    // Applies to every open window, whether or not an exclusive window is open.
    for (TFloatingWindowForm* form : windows())
        form->setStayOnTop(onTop);
}

void FloatingWindowList::publicationMinimised(bool minimised) {
    // Only showing stay-on-top windows are hidden and remembered. Restoring shows exactly those,
    // skipping any that closed in the meantime.
    if (minimised) {
        for (TFloatingWindowForm* form : windows())
            if (form->stayOnTop() && form->isVisible()) {
                hiddenWithPublication_.emplace_back(form);
                form->hide();
            }
        return;
    }
    for (const QPointer<TFloatingWindowForm>& form : hiddenWithPublication_)
        if (form && !form->closed()) form->show();
    hiddenWithPublication_.clear();
}

void FloatingWindowList::timerPause(std::string_view resume) {
    // Only objects directly on custom-window backgrounds are paused, since picture and text
    // windows hold no objects.
    for (QWidget* background : customBackgrounds())
        for (TTomeletObj* object : directObjects(*background))
            object->ObjTimerPause(resume);
}

void FloatingWindowList::variableChanged(std::string_view bracketName,
                                         std::optional<std::string_view> value) {
    // Changes reach the objects placed directly on each open custom window's background.
    for (QWidget* background : customBackgrounds())
        for (TTomeletObj* object : directObjects(*background))
            object->ObjVarChanged(bracketName, value);
    // A text window's text shows variables as a text object does, and follows them too.
    for (TFloatingWindowForm* form : windows())
        if (auto* text = dynamic_cast<TFloatingArticle*>(form->content()))
            followVariable(*text->document(), host_.variables, bracketName);
}

} // namespace tomelet
