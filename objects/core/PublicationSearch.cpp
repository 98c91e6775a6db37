/*
 * Searches a publication for text, one match per call. findFirst sets the text and the list of
 * pages, and findNext resumes from the saved position. On each page it first searches the visible
 * text objects depth first, with the master page's objects first when shown. It then searches the
 * files opened by the TextWindow lines of the page's scripts, when a file reader and a window
 * opener are given. The position is held in pageEntry_, lastObject_, lastFile_ and lastEnd_, the
 * offset after the last match. A match brings its page up through changePage. When the pages run
 * out the position resets, so the next call starts over.
 */
#include "objects/core/PublicationSearch.h"

#include "messages/Messages.h"
#include "messages/NamedMessage.h"
#include "objects/buttons/TTomeletButton.h"
#include "objects/core/ObjectScripts.h"
#include "objects/core/ObjectTree.h"
#include "objects/core/PlayerText.h"
#include "objects/core/RectangleFlash.h"
#include "objects/inputs/ItemListObject.h"
#include "objects/inputs/TTomeletEditField.h"
#include "objects/text/TBaseArticle.h"
#include "objects/text/TTomeletText.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace tomelet {
namespace {

// The control that shows the object's text while its page is on show; none for objects
// without searchable text and for text objects of pages away.
TSpecialWPRichText* liveControl(TTomeletObj& object) {
    // Both calls may give none while the object's page is away.
    if (auto* text = dynamic_cast<TTomeletText*>(&object)) return text->WPLabel();
    if (auto* article = dynamic_cast<TBaseArticle*>(&object)) return article->Article();
    return nullptr;
}

bool holdsRichText(const TTomeletObj& object) {
    return dynamic_cast<const TTomeletText*>(&object) || dynamic_cast<const TBaseArticle*>(&object);
}

bool holdsText(const TTomeletObj& object) {
    return holdsRichText(object) || dynamic_cast<const TTomeletEditField*>(&object) ||
           dynamic_cast<const ItemListObject*>(&object) ||
           dynamic_cast<const TTomeletButton*>(&object);
}

// -1 means no match from `from` on.
int findText(TTomeletObj& object, const std::string& text, int from) {
    if (auto* label = dynamic_cast<TTomeletText*>(&object)) return label->find(text, from);
    if (auto* article = dynamic_cast<TBaseArticle*>(&object)) return article->find(text, from);
    return -1;
}

std::optional<std::size_t> findItem(const ItemListObject& list, const std::string& text,
                                    std::size_t from) {
    // The scan starts at `from` and ignores case when testing for the text inside each entry.
    for (std::size_t index = from; index < list.entries().count(); ++index)
        if (containsIgnoreCase(list.entries().text(index), text)) return index;
    return std::nullopt;
}

// The visible objects with text of one background, depth first; objects in hidden groups
// and containers are hidden with them.
void collectTexts(const QWidget& background, std::vector<TTomeletObj*>& objects) {
    findInTree(background, [&](TTomeletObj& object) {
        // isVisibleTo also counts hidden groups and containers between the object and the
        // background.
        if (holdsText(object) && object.isVisibleTo(&background)) objects.push_back(&object);
        return false;
    });
}

std::vector<TTomeletObj*> searchedObjects(const TTLPageList& pages, int index) {
    std::vector<TTomeletObj*> objects;
    const TTomeletBackground& background = pages.page(index)->background();
    // The master page's objects are collected before the page's own.
    if (index > 0 && background.ShowMasterPage()) collectTexts(pages.masterBackground(), objects);
    collectTexts(background, objects);
    return objects;
}

// The TextWindow lines of a page: in its enter and exit scripts, then in the scripts of its
// objects in object order.
std::vector<TextWindowCall> pageTextWindows(const TTLPageList& pages, int index) {
    const TTomeletBackground& background = pages.page(index)->background();
    // The order is the enter script, then the exit script, then each object's kept scripts in
    // depth-first order.
    std::vector<TextWindowCall> calls = textWindowCalls(background.EnterAction());
    const auto add = [&calls](std::string_view script) {
        for (TextWindowCall& call : textWindowCalls(script))
            calls.push_back(std::move(call));
    };
    add(background.ExitAction());
    findInTree(background, [&add](TTomeletObj& object) {
        for (const std::string& script : actionScripts(object))
            add(script);
        return false;
    });
    return calls;
}

} // namespace

PublicationSearch::PublicationSearch(ObjectPlaces places) : places_(std::move(places)) {}

// An empty scope or "CURRENT" means the current page, if valid. "ALL" means pages 1 onward,
// leaving out page 0. Anything else is a list of page titles separated by "|".
SearchResult PublicationSearch::findFirst(std::string text, std::string_view scope) {
    text_ = std::move(text);
    pages_.clear();
    missingTitle_.reset();
    const TTLPageList& pages = places_.pages;
    if (scope.empty() || equalsIgnoreCase(scope, "CURRENT")) {
        if (pages.validIndex(pages.PageIndex())) pages_.push_back(pages.PageIndex());
    } else if (equalsIgnoreCase(scope, "ALL")) {
        for (int index = 1; index < pages.count(); ++index)
            pages_.push_back(index);
    } else {
        // For "Intro|Index", the first pass takes 0..5, giving "Intro". The next starts at 6, and
        // find's npos is clamped to 11, giving "Index". Then start becomes 12 and the loop ends.
        // The first unknown title stops parsing, and pages found before it stay listed.
        std::size_t start = 0;
        while (!missingTitle_ && start <= scope.size()) {
            const std::size_t end = std::min(scope.find('|', start), scope.size());
            const std::string_view title = scope.substr(start, end - start);
            const int index = pages.indexOfName(title);
            if (index < 0)
                missingTitle_ = std::string(title);
            else
                pages_.push_back(index);
            start = end + 1;
        }
    }
    // The position is cleared so the search begins at the first listed page.
    restart();
    return findNext();
}

SearchResult PublicationSearch::findNext() {
    // Without text there is nothing to search, and an empty result comes back.
    if (text_.empty()) return {};
    const TTLPageList& pages = places_.pages;
    // Moving to the next page clears lastObject_, so that page's objects start at offset 0.
    for (; pageEntry_ < pages_.size(); ++pageEntry_, lastObject_ = nullptr) {
        const int page = pages_[pageEntry_];
        if (!pages.validIndex(page)) continue;
        // When the last match was in a file, this page's objects are already done.
        if (!lastFile_) {
            const std::vector<TTomeletObj*> objects = searchedObjects(pages, page);
            auto next = objects.begin();
            int from = 0;
            // The list is built afresh on every call. When the last object is still in it, the
            // search resumes inside that object at lastEnd_; otherwise the page starts from its
            // first object.
            if (const auto last = std::find(objects.begin(), objects.end(), lastObject_.data());
                lastObject_ && last != objects.end()) {
                next = last;
                from = lastEnd_;
            }
            // Objects after the resumed one are searched from offset 0.
            for (; next != objects.end(); ++next, from = 0) {
                if (const std::optional<int> end = matchEnd(**next, page, from)) {
                    lastObject_ = *next;
                    lastEnd_ = *end;
                    return {SearchResult::Kind::Found, {}};
                }
            }
        }
        // Without both a file reader and a window opener, TextWindow files are skipped.
        if (!places_.showTextWindow || !places_.readFile) continue;
        const std::vector<TextWindowCall> files = pageTextWindows(pages, page);
        std::size_t file = lastFile_.value_or(0);
        // Only the file the last match was in resumes at lastEnd_; later files start at 0.
        for (int from = lastFile_ ? lastEnd_ : 0; file < files.size(); ++file, from = 0) {
            if (const std::optional<int> end = textWindowMatchEnd(files[file], page, from)) {
                lastObject_ = nullptr;
                lastFile_ = file;
                lastEnd_ = *end;
                return {SearchResult::Kind::Found, {}};
            }
        }
        // Once this page's files are done, the next page starts with its objects again.
        lastFile_.reset();
    }
    // The missing title is copied before the reset. After the reset, the next findNext wraps to
    // the first listed page.
    const std::optional<std::string> missing = missingTitle_;
    restart();
    if (missing)
        return {SearchResult::Kind::Failed, namedMessage(*missing, MessageId::PageDoesNotExist)};
    return {};
}

// Where the next search in the object goes on: after the match in a text, at the item after
// the found one, past a button's caption.
std::optional<int> PublicationSearch::matchEnd(TTomeletObj& object, int page, int from) {
    if (holdsRichText(object)) return richTextMatchEnd(object, page, from);
    if (auto* field = dynamic_cast<TTomeletEditField*>(&object)) {
        const int found = field->find(text_, from);
        // The page is brought up before selecting. showPage fails for a page away when no
        // changePage is given.
        if (found < 0 || !showPage(page)) return std::nullopt;
        // The length is counted in the Qt string's units so it fits the field's positions. A match
        // at 4 of a 3-unit text returns 7.
        const int length = int(toQString(text_).size());
        field->selectFound(found, length);
        return found + length;
    }
    if (auto* list = dynamic_cast<ItemListObject*>(&object)) {
        const std::optional<std::size_t> found = findItem(*list, text_, std::size_t(from));
        if (!found || !showPage(page)) return std::nullopt;
        list->pickItem(*found);
        // Returning the item index plus one makes the next search start at the following item.
        return int(*found) + 1;
    }
    // Only objects passing holdsText are collected. With rich text, edit fields and lists handled
    // above, the object left here is a button.
    auto& button = dynamic_cast<TTomeletButton&>(object);
    // A button matches at most once: after its match returned 1, any later offset skips it.
    if (from > 0 || !containsIgnoreCase(button.shownCaption(), text_) || !showPage(page))
        return std::nullopt;
    RectangleFlash::start(button);
    return 1;
}

// An object of a page away is searched through a live control made for the time of the
// search, as the page's coming would make it; a match there brings the page, whose own
// control then shows the match.
std::optional<int> PublicationSearch::richTextMatchEnd(TTomeletObj& object, int page, int from) {
    // For a page away, a control is made for the search by ObjPageEnter when none lives, and is
    // removed again by ObjPageLeave. A match changes the page, and the text is searched again in
    // the page's own control.
    if (page != places_.pages.PageIndex()) {
        const bool temporary = liveControl(object) == nullptr;
        if (temporary) object.ObjPageEnter();
        const int found = findText(object, text_, from);
        if (temporary) object.ObjPageLeave();
        if (found < 0 || !places_.changePage) return std::nullopt;
        places_.changePage(page);
    }
    if (findText(object, text_, from) < 0) return std::nullopt;
    // The end offset is the end of the live control's selection.
    return liveControl(object)->textCursor().selectionEnd();
}

// The file is searched before its window opens; a match brings its page, opens the window
// and selects the match there.
std::optional<int> PublicationSearch::textWindowMatchEnd(const TextWindowCall& call, int page,
                                                         int from) {
    // A file that cannot be read yields no match.
    const std::optional<std::string> bytes = places_.readFile(call.file);
    if (!bytes) return std::nullopt;
    const QString text = toQString(text_);
    // A parentless control loaded with the file's bytes is searched first. Only on a match is the
    // page shown, the window opened and the search repeated there, so the match is selected in the
    // shown window.
    TSpecialWPRichText searched(nullptr);
    searched.loadContent(*bytes);
    if (searched.find(text, from) < 0 || !showPage(page)) return std::nullopt;
    TSpecialWPRichText* shown = places_.showTextWindow(call);
    if (!shown || shown->find(text, from) < 0) return std::nullopt;
    return shown->textCursor().selectionEnd();
}

bool PublicationSearch::showPage(int page) {
    // The current page needs no change.
    if (page == places_.pages.PageIndex()) return true;
    if (!places_.changePage) return false;
    places_.changePage(page);
    return true;
}

// The text, the page list and missingTitle_ stay as they are; only the position returns to the
// start.
void PublicationSearch::restart() {
    pageEntry_ = 0;
    lastObject_ = nullptr;
    lastFile_.reset();
    lastEnd_ = 0;
}

} // namespace tomelet
