#pragma once

namespace tomelet {

struct CommandCall;
struct ObjectPlaces;
struct ObjectReference;

// ArticleJumpTo: shows the article's page when another is current, then scrolls the bookmark
// to the top. A chain of linked articles shows the first box that holds the bookmark.
// Objects of other classes and unknown bookmarks take no notice.
void articleJumpTo(CommandCall& call, const ObjectReference& found, const ObjectPlaces& places);

} // namespace tomelet
