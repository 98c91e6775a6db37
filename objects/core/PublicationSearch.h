#pragma once

#include "objects/core/ObjectCommands.h"
#include "objects/text/TextWindowCalls.h"

#include <QPointer>
#include <optional>
#include <string>
#include <vector>

namespace tomelet {

class TTomeletObj;

// What a search step came to. `error`, for [LastError], is set only when the scope named a
// page that does not exist.
struct SearchResult {
    enum class Kind { Found, NotFound, Failed };
    Kind kind = Kind::NotFound;
    std::string error;
};

// The search of the publication's texts: page after page of a scope, on each page the
// master objects it shows and then its own, each visible object by the text it shows: text
// objects, articles, edit fields, list items and button captions. A match on another page
// makes that page current; the match is selected and scrolled into view, the item picked,
// or the button flashed. Then the text files that TextWindow lines of the page's scripts and
// of its objects' scripts name, in a text window that opens on a match.
// After the last match the next search begins at the start again.
class PublicationSearch {
public:
    explicit PublicationSearch(ObjectPlaces places);

    // `scope`: empty or "CURRENT" the current page, "ALL" every page but the master page,
    // otherwise page titles between "|", in that order.
    SearchResult findFirst(std::string text, std::string_view scope);
    // From the last match on; from the start when there was none.
    SearchResult findNext();
    const std::string& text() const { return text_; }

private:
    std::optional<int> matchEnd(TTomeletObj& object, int page, int from);
    std::optional<int> richTextMatchEnd(TTomeletObj& object, int page, int from);
    std::optional<int> textWindowMatchEnd(const TextWindowCall& call, int page, int from);
    // Makes `page` current for a match there; false where nothing may change the page.
    bool showPage(int page);
    void restart();

    ObjectPlaces places_;
    std::string text_;
    std::vector<int> pages_;
    // The first scope title that names no page; the search ends where it stands.
    std::optional<std::string> missingTitle_;
    std::size_t pageEntry_ = 0;
    QPointer<TTomeletObj> lastObject_;
    // The text window file of the page that held the last match, by its place in the page's.
    std::optional<std::size_t> lastFile_;
    int lastEnd_ = 0;
};

} // namespace tomelet
